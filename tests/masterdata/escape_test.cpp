// Esc in the editors it closes: with a drop-down list open it closes the list
// only; with input not yet saved it asks first (敬告, 否 the default) and 否
// keeps the window and the input; with nothing unsaved (at opening, after a
// save) it closes the window as before.
#include "shell/Commands.h"
#include "shell/windows/ShellCommands.h"
#include "shell/windows/frmJhTx.h"
#include "masterdata/windows/MasterdataCommands.h"
#include "masterdata/windows/frmDmxx.h"
#include "masterdata/windows/frmJbxx.h"
#include "masterdata/windows/frmJxjh.h"
#include "tests/support/SchoolRows.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

class Escape : public testdb::SchoolTest {
  protected:
    void SetUp() override {
        SetUpModel("2026-09-01", "2027-01-20");
        for (auto [t, f, v] : {std::tuple{"dm_jb", "级别", "高中"}, {"dm_fl", "分类", "普通"}})
            schoolrows::Insert(QString::fromUtf8(t), {QString::fromUtf8(f)}, {QString::fromUtf8(v)});
        const QString bj = schoolrows::Add(schoolrows::Class{"高一(1)班", "高中", "1", "理", "普通"});
        const QString zhang = schoolrows::Add(schoolrows::Teacher{.name = "张三"});
        schoolrows::Add(schoolrows::Teacher{.name = "李四"});
        AddPlan(AddCourse("数学"), bj, zhang, 4);
        ClearCommands();
        RegisterMasterdataCommands();
        RegisterModelCommands();
    }
};

// The window a command opened, made the active one.
template <class W> W& opened(const char* command) {
    EXPECT_TRUE(RunCommand(QString::fromLatin1(command))) << command;
    W& w = ui::Instance<W>();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    return w;
}

void pick(QComboBox* c, const QString& text) {
    c->setCurrentIndex(c->findText(text));
}

// One editor: how the user leaves input in it, what the input is, a
// drop-down list of it (none in the code tables), and its save.
struct Editor {
    const char* name;
    std::function<QWidget*()> open;
    std::function<void()> type;
    std::function<QStringList()> input;
    std::function<QComboBox*()> list;
    std::function<void()> save;
};

std::vector<Editor> editors() {
    return {
        {"基本信息 (a class half filled in)", [] { return &opened<frmJbxx>("M_Bjxx"); },
         [] {
             frmJbxx& f = ui::Instance<frmJbxx>();
             f.txtBjName->setText("高三(2)班");
             pick(f.cmbBjJb, "高中");
         },
         [] {
             frmJbxx& f = ui::Instance<frmJbxx>();
             return QStringList{f.txtBjName->text(), f.cmbBjJb->currentText()};
         },
         [] { return ui::Instance<frmJbxx>().cmbBjNj; },
         [] {
             frmJbxx& f = ui::Instance<frmJbxx>();
             pick(f.cmbBjNj, "3");
             pick(f.cmbBjFl, "普通");
             f.txtBjRs->setText("40");
             f.cmdBjOk->click();
         }},
        {"教学计划 (a teacher put on a row)", [] { return &opened<frmJxjh>("M_Jxjh"); },
         [] {
             frmJxjh& f = ui::Instance<frmJxjh>();
             f.TrvBj->ClickNode(f.TrvBj->Root(0));
             f.lstJxjh->SetSelectedItem(f.lstJxjh->Item(0));
             pick(f.cmbJs, "李四");
             f.cmdJs->click();
         },
         [] {
             frmJxjh& f = ui::Instance<frmJxjh>();
             return QStringList{f.lstJxjh->Count() ? ui::ListView::SubItem(f.lstJxjh->Item(0), 6)
                                                   : QString()};
         },
         [] { return ui::Instance<frmJxjh>().cmbJs; }, [] { ui::Instance<frmJxjh>().Cmdok->click(); }},
        {"代码信息 (a value typed)",
         [] { return &opened<frmDmxx>("M_Zw"); },
         [] { ui::Instance<frmDmxx>().txtZwJb->setText("校长"); },
         [] { return QStringList{ui::Instance<frmDmxx>().txtZwJb->text()}; },
         {},
         [] { ui::Instance<frmDmxx>().NiceButton6->click(); }},
        {"填写计划 (a model's name changed)", [] { return &opened<frmJhTx>("M_PkJh"); },
         [] { ui::Instance<frmJhTx>().Pkname->setText("新课表"); },
         [] { return QStringList{ui::Instance<frmJhTx>().Pkname->text()}; },
         [] { return ui::Instance<frmJhTx>().cmbXq; }, [] { ui::Instance<frmJhTx>().NiceButton1->click(); }},
    };
}

void esc(QWidget* to) {
    QTest::keyClick(to, Qt::Key_Escape);
}

// Closed, and unloaded when its deletion comes.
void expectClosed(QPointer<QWidget> w) {
    EXPECT_FALSE(w && w->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

// Esc answered with 是: the window closes and its input goes.
void escDropping(QWidget* w) {
    ui::msgtest::QueueAnswer(ui::vbYes);
    esc(w);
    expectClosed(w);
}

} // namespace

TEST_F(Escape, ADropDownListOpenClosesOnlyTheList) {
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.name);
        if (!e.list) continue; // the code tables have none
        QWidget* w = e.open();
        e.type();
        const QStringList typed = e.input();
        QComboBox* list = e.list();
        const int chosen = list->currentIndex();
        list->showPopup();
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        ui::msgtest::Clear();
        esc(popup);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(ui::msgtest::Shown().empty()); // nothing asked
        EXPECT_EQ(list->currentIndex(), chosen);
        EXPECT_EQ(e.input(), typed);
        escDropping(w);
    }
}

TEST_F(Escape, UnsavedInputIsNotDroppedWithoutAsking) {
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.name);
        QWidget* w = e.open();
        e.type();
        const QStringList typed = e.input();
        ui::msgtest::Clear();
        esc(w); // answered with the default, 否
        ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
        const ui::MsgRecord asked = ui::msgtest::Shown().front();
        EXPECT_EQ(asked.text, ui::kDiscardInputQuestion);
        EXPECT_EQ(asked.title, "敬告");
        EXPECT_EQ(asked.style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(e.input(), typed);
        escDropping(w);
    }
}

TEST_F(Escape, NothingUnsavedClosesAtOnce) {
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.name);
        for (const bool saved : {false, true}) {
            SCOPED_TRACE(saved ? "after a save" : "as opened");
            QWidget* w = e.open();
            if (saved) {
                e.type();
                e.save();
                w->activateWindow();
                QApplication::setActiveWindow(w);
            }
            ui::msgtest::Clear();
            esc(w);
            EXPECT_TRUE(ui::msgtest::Shown().empty());
            expectClosed(w);
        }
    }
}
