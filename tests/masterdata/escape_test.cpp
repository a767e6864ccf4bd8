// Input not yet saved in the editors. Esc: with a drop-down list open it
// closes the list only; with input not yet saved it asks first (敬告, 否 the
// default) and 否 keeps the window and the input; with nothing unsaved (at
// opening, after a save) it closes the window as before. The close box and
// the program's 退出 ask as Esc does. A pick by key or click, or a relist,
// that would show something else in place of the input asks too: 否 keeps the
// input and the highlight on what it came from, 是 shows the pick.
#include "shell/Commands.h"
#include "shell/Globals.h"
#include "shell/ProgramExit.h"
#include "shell/windows/ShellCommands.h"
#include "shell/windows/frmJhTx.h"
#include "shell/windows/frmMain.h"
#include "tests/support/CloseBox.h"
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
        {"填写计划 (a model's name changed)",
         [] {
             // it opens adding: the model is picked first
             frmJhTx& f = opened<frmJhTx>("M_PkJh");
             f.lstinfo->ClickItem(f.lstinfo->Item(0));
             return &f;
         },
         [] { ui::Instance<frmJhTx>().Pkname->setText("新课表"); },
         [] { return QStringList{ui::Instance<frmJhTx>().Pkname->text()}; },
         [] { return ui::Instance<frmJhTx>().cmbXq; },
         [] {
             ui::msgtest::QueueAnswer(ui::vbYes); // change the model shown
             ui::Instance<frmJhTx>().NiceButton1->click();
         }},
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

// Esc and the desktop's close (the close box, Alt+F4) ask, 否 the default,
// and 否 keeps the window and its input; 是 closes it.
TEST_F(Escape, UnsavedInputIsNotDroppedWithoutAsking) {
    const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> ways = {
        {"Esc", esc},
        {"the close box", [](QWidget* w) { closebox::Click(w); }},
    };
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.name);
        for (const auto& [way, close] : ways) {
            SCOPED_TRACE(way);
            QWidget* w = e.open();
            e.type();
            const QStringList typed = e.input();
            ui::msgtest::Clear();
            ui::msgtest::QueueAnswer(ui::msgtest::DefaultButton);
            close(w);
            ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
            const ui::MsgRecord asked = ui::msgtest::Shown().front();
            EXPECT_EQ(asked.text, ui::kDiscardInputQuestion);
            EXPECT_EQ(asked.title, "敬告");
            EXPECT_EQ(asked.style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(e.input(), typed);
            ui::msgtest::QueueAnswer(ui::vbYes);
            close(w);
            expectClosed(w);
        }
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

// 退出 and the main window's close with an editor holding input not yet
// saved ask as its close would: 否 keeps the editor, its input and the
// program; 是 ends the program.
TEST_F(Escape, QuittingWithUnsavedInputAsks) {
    exittest::Enable();
    RegisterShellCommands();
    frmMain& main = ui::Instance<frmMain>();
    main.show();
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"退出", [&] { main.MenuItem("M_Close")->trigger(); }},
        {"the main window's close box", [&] { closebox::Click(&main); }},
    };
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.name);
        for (const auto& [way, quit] : ways) {
            SCOPED_TRACE(way);
            exittest::Clear();
            QWidget* w = e.open();
            e.type();
            const QStringList typed = e.input();
            ui::msgtest::Clear();
            quit(); // 否, the default
            ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
            // the question says that ending the program loses the window's
            // input, and that 否 keeps the program and the input
            const QString asked = ui::msgtest::Shown().front().text;
            EXPECT_EQ(asked, ui::QuitInputQuestion(w->windowTitle()));
            for (const char* says : {"退出程序将丢失这些输入", "选“否”则程序继续运行，输入仍保留在窗口中"})
                EXPECT_TRUE(asked.contains(QString::fromUtf8(says))) << says;
            EXPECT_TRUE(asked.contains(w->windowTitle()));
            EXPECT_EQ(exittest::Count(), 0);
            EXPECT_TRUE(main.isVisible());
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(e.input(), typed);
            ui::msgtest::QueueAnswer(ui::vbYes);
            quit();
            EXPECT_EQ(exittest::Count(), 1);
            // the way out closed the database: open again for the next round
            Cnn.Open(db::Connection::MakeConnectionString(dbPath(), testdb::kPassword));
            escDropping(w);
        }
    }
    exittest::Enable(false);
}

namespace {

// The row of a list showing that text.
ui::ListItem* row(ui::ListView* l, const QString& text) {
    for (int i = 0; i < l->Count(); ++i)
        if (ui::ListView::Text(l->Item(i)) == text) return l->Item(i);
    return nullptr;
}

// The key that moves a list's or tree's highlight off its current entry.
void moveOff(QTreeWidget* v) {
    QTreeWidgetItem* at = v->currentItem();
    QTest::keyClick(v, v->itemBelow(at) ? Qt::Key_Down : Qt::Key_Up);
}

// One way of showing something else in place of input not yet saved: the
// window opened on a record or listing, the input left in it, what the input
// is, the list or tree the pick is made in (none for a button), and the key
// or click.
struct Relist {
    const char* name;
    std::function<void()> open;
    std::function<void()> type;
    std::function<QStringList()> input;
    std::function<QTreeWidget*()> view;
    std::function<void()> relist;
    // what 是 shows anew, when it is not the input (the input is left in
    // place, and the rows it came from are gone); none: the input
    std::function<QStringList()> listed = {};
};

QStringList texts(const ui::ListView* l) {
    QStringList t;
    for (int i = 0; i < l->Count(); ++i)
        t << ui::ListView::Text(l->Item(i));
    return t;
}

// 教学计划 or 基本信息's classes on the 高中 node, 高一(1)班 clicked.
template <class W> void onFirstClass(const char* command) {
    ASSERT_TRUE(RunCommand(QString::fromLatin1(command)));
    W& f = ui::Instance<W>();
    f.TrvBj->ClickNode(f.TrvBj->FindKey("$高中"));
    f.LstBj->ClickItem(row(f.LstBj, "高一(1)班"));
}
const auto planOpened = [] { onFirstClass<frmJxjh>("M_Jxjh"); };
const auto classesOpened = [] { onFirstClass<frmJbxx>("M_Bjxx"); };

// 李四 put on the class's stored row.
void planTyped() {
    frmJxjh& f = ui::Instance<frmJxjh>();
    f.lstJxjh->SetSelectedItem(f.lstJxjh->Item(0));
    pick(f.cmbJs, "李四");
    f.cmdJs->click();
}
QStringList planInput() {
    frmJxjh& f = ui::Instance<frmJxjh>();
    QStringList cells;
    for (int i = 0; i < f.lstJxjh->Count(); ++i)
        cells << ui::ListView::Text(f.lstJxjh->Item(i)) + "/" + ui::ListView::SubItem(f.lstJxjh->Item(i), 6);
    return cells;
}

QStringList classInput() {
    frmJbxx& f = ui::Instance<frmJbxx>();
    return {f.txtBjName->text(), f.txtBjRs->text()};
}

std::vector<Relist> relists() {
    const auto plan = [] { return &ui::Instance<frmJxjh>(); };
    const auto classes = [] { return &ui::Instance<frmJbxx>(); };
    const auto models = [] { return &ui::Instance<frmJhTx>(); };
    const auto codes = [] { return &ui::Instance<frmDmxx>(); };
    const auto modelsOpened = [] { ASSERT_TRUE(RunCommand("M_PkJh")); };
    const auto modelTyped = [] { ui::Instance<frmJhTx>().Pkname->setText("新课表"); };
    const auto modelInput = [] { return QStringList{ui::Instance<frmJhTx>().Pkname->text()}; };
    return {
        {"教学计划: another node of the class tree", planOpened, planTyped, planInput,
         [=] { return plan()->TrvBj; }, [=] { moveOff(plan()->TrvBj); }},
        {"教学计划: the next class in the list", planOpened, planTyped, planInput,
         [=] { return plan()->LstBj; }, [=] { moveOff(plan()->LstBj); }},
        {"教学计划: a press dragged to the next class", planOpened, planTyped, planInput,
         [=] { return plan()->LstBj; },
         [=] {
             ui::ListView* l = plan()->LstBj;
             const QPoint from = l->visualItemRect(row(l, "高一(1)班")).center();
             const QPoint to = l->visualItemRect(row(l, "高一(2)班")).center();
             QTest::mousePress(l->viewport(), Qt::LeftButton, {}, from);
             QTest::mouseMove(l->viewport(), to);
             QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, to);
         }},
        {"教学计划: 刷新", planOpened, planTyped, planInput, {}, [=] { plan()->NiceButton2->click(); }},
        {"基本信息: Up or Down in the class list", classesOpened, [=] { classes()->txtBjRs->setText("50"); },
         classInput, [=] { return classes()->LstBj; }, [=] { moveOff(classes()->LstBj); }},
        {"基本信息: a click on another class", classesOpened, [=] { classes()->txtBjRs->setText("50"); },
         classInput, [=] { return classes()->LstBj; },
         [=] {
             ui::ListView* l = classes()->LstBj;
             QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                               l->visualItemRect(row(l, "高一(2)班")).center());
         }},
        {"基本信息: another node of the class tree", classesOpened,
         [=] { classes()->txtBjRs->setText("50"); }, classInput, [=] { return classes()->TrvBj; },
         [=] { moveOff(classes()->TrvBj); }, [=] { return texts(classes()->LstBj); }},
        {"基本信息: 刷新",
         classesOpened,
         [=] { classes()->txtBjRs->setText("50"); },
         classInput,
         {},
         [=] { classes()->cmdBJRef->click(); }},
        {"代码信息: Down in the list",
         [] {
             ASSERT_TRUE(RunCommand("M_Zw"));
             frmDmxx& f = ui::Instance<frmDmxx>();
             f.lstZwJb->ClickItem(f.lstZwJb->Item(0));
         },
         [=] { codes()->txtZwJb->setText("副校长"); }, [=] { return QStringList{codes()->txtZwJb->text()}; },
         [=] { return codes()->lstZwJb; }, [=] { moveOff(codes()->lstZwJb); }},
        {"填写计划: Down in the list", modelsOpened, modelTyped, modelInput,
         [=] { return models()->lstinfo; }, [=] { moveOff(models()->lstinfo); }},
        {"填写计划: 刷新", modelsOpened, modelTyped, modelInput, {}, [=] { models()->NiceButton4->click(); }},
    };
}

} // namespace

// The highlight moved by a key, a click or a drag, or a relist by a button,
// with input not yet saved: asked first; 否 keeps the input and the highlight
// on what it came from, 是 shows what was picked.
TEST_F(Escape, APickThatWouldReplaceUnsavedInputAsks) {
    schoolrows::Insert("dm_jb", {"级别"}, {QStringLiteral("初中")});
    schoolrows::Add(schoolrows::Class{"高一(2)班", "高中", "1", "文", "普通"});
    schoolrows::Add(schoolrows::Class{"初一(1)班", "初中", "1", "", "普通"});
    for (const char* v : {"校长", "主任"})
        schoolrows::Insert("dm_zwjb", {"职务级别"}, {QString::fromUtf8(v)});
    for (const Relist& r : relists()) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (yes ? ", 是" : ", 否"));
            r.open();
            r.type();
            const QStringList typed = r.input();
            const QStringList listed = r.listed ? r.listed() : typed;
            QTreeWidget* view = r.view ? r.view() : nullptr;
            QTreeWidgetItem* shown = view ? view->currentItem() : nullptr;
            ui::msgtest::Clear();
            ui::msgtest::QueueAnswer(yes ? ui::vbYes : ui::msgtest::DefaultButton);
            r.relist();
            ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
            EXPECT_EQ(ui::msgtest::Shown().front().text, ui::kReplaceInputQuestion);
            EXPECT_EQ(ui::msgtest::Shown().front().title, "敬告");
            EXPECT_EQ(ui::msgtest::Shown().front().style,
                      ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
            if (yes) {
                EXPECT_NE(r.listed ? r.listed() : r.input(), listed);
                if (view) {
                    EXPECT_NE(view->currentItem(), shown);
                }
            } else {
                EXPECT_EQ(r.input(), typed);
                if (view) {
                    EXPECT_EQ(view->currentItem(), shown);
                    EXPECT_EQ(view->selectedItems(), QList<QTreeWidgetItem*>{shown});
                }
            }
            ui::UnloadAll();
        }
    }
}
