// Where the work starts in the shell's forms, through the real windows and
// keys: 填写计划 and 用户管理 open adding (no stored record highlighted, the
// fields those of a record to add, the focus in the first field), so that
// typing at once never extends another record's values. In 填写计划 picking
// 添加新记录 after typing keeps what was typed, and the menu command that
// brings it to the front again starts adding without a question, keeping
// the typing. A date typed and not yet read is input: every way out asks.
// 用户管理's question holds on every way out.
#include "tests/support/TestDb.h"

#include "shell/Commands.h"
#include "shell/Globals.h"
#include "shell/ProgramExit.h"
#include "shell/windows/ListFill.h"
#include "shell/windows/ShellCommands.h"
#include "shell/windows/frmJhTx.h"
#include "shell/windows/frmMain.h"
#include "shell/windows/frmYHGL.h"
#include "tests/support/Gestures.h"
#include "tests/support/CloseBox.h"
#include "sys/System.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <tuple>

namespace {

using gesture::Activate;
using gesture::Type;

QWidget* focused() {
    return QApplication::focusWidget();
}

void key(Qt::Key k, Qt::KeyboardModifiers m = {}) {
    QTest::keyClick(focused(), k, m);
}

class WorkStart : public testdb::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        sys::SetClock([] { return QDateTime(QDate(2026, 5, 20), QTime(9, 0)); });
        Cnn.Execute("insert into sz_xn values ('{spring}', '2026-2027', '2', '2027春季', '2027-02-20', "
                    "'2027-07-10')");
        RegisterModelCommands();
    }
    void TearDown() override {
        ClearCommands();
        SetModelGuard(nullptr);
        DbTest::TearDown();
    }
    static QString models() {
        return Cnn
            .Scalar("select group_concat(学年 || '|' || 学期 || '|' || 排课名称 || '|' || 开学时间 || '|' || "
                    "放假时间, ';') from (select * from sz_xn order by 排课名称)")
            .toString();
    }
    static QStringList fields(const frmJhTx& f) {
        return {f.cmbXn->currentText(), f.cmbXq->currentText(), f.Pkname->text(), f.DTS->ShownText(),
                f.DTE->ShownText()};
    }
    static ui::ListItem* row(const frmJhTx& f, const QString& name) {
        for (int i = 0; i < f.lstinfo->Count(); ++i)
            if (ui::ListView::SubItem(f.lstinfo->Item(i), 2) == name) return f.lstinfo->Item(i);
        return nullptr;
    }
    static frmJhTx& openEditor() {
        EXPECT_TRUE(RunCommand("M_PkJh"));
        frmJhTx& f = ui::Instance<frmJhTx>();
        Activate(&f);
        return f;
    }
};

} // namespace

// Opened, 填写计划 is adding: typing at once, by keys only, adds a model and
// changes none.
TEST_F(WorkStart, TheModelEditorOpensAddingAndTypingAtOnceAddsAModel) {
    const QString spring = models();
    frmJhTx& f = openEditor();
    ASSERT_EQ(f.lstinfo->Count(), 2);
    EXPECT_TRUE(IsPlaceholder(f.lstinfo->SelectedItem()));
    EXPECT_EQ(f.lstinfo->currentItem(), f.lstinfo->Item(1));
    EXPECT_EQ(fields(f), (QStringList{"2023-2024", "1", "", "2026-05-20", "2026-05-20"}));
    EXPECT_EQ(focused(), f.cmbXn);

    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Up); // 2027-2028
    key(Qt::Key_Tab);
    key(Qt::Key_Down); // 学期 2
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), f.Pkname);
    Type(focused(), "KC");
    key(Qt::Key_Tab);
    Type(f.DTS, "2027-09-01");
    key(Qt::Key_Tab);
    Type(f.DTE, "2028-01-20");
    key(Qt::Key_Return); // reads the date
    ui::msgtest::Clear();
    key(Qt::Key_Return); // 确定, the default button, from the last field
    EXPECT_EQ(ui::msgtest::LastText(), "添加成功");
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u); // no question: nothing stored is changed
    EXPECT_EQ(models(), spring + ";2027-2028|2|KC|2027-09-01|2028-01-20");
}

// Picking 添加新记录 after typing keeps the typing: it is the model to add.
// The menu command that brings the editor to the front again leaves it
// adding too, with what was typed and without a question.
TEST_F(WorkStart, PickingAddNewRecordOrTheMenuAgainKeepsWhatWasTyped) {
    const QString spring = models();
    const std::vector<std::pair<const char*, std::function<void(frmJhTx&)>>> ways = {
        {"a click on 添加新记录",
         [](frmJhTx& f) { gesture::ClickRow(f.lstinfo, f.lstinfo->Item(f.lstinfo->Count() - 1)); }},
        {"Down onto 添加新记录",
         [](frmJhTx& f) {
             f.lstinfo->setFocus();
             QTest::keyClick(f.lstinfo, Qt::Key_Down);
         }},
        {"排课模型设置 from the menu again", [](frmJhTx&) { ASSERT_TRUE(RunCommand("M_PkJh")); }},
    };
    for (const auto& [name, toAdding] : ways) {
        SCOPED_TRACE(name);
        Cnn.Execute("delete from sz_xn where id <> '{spring}'");
        frmJhTx& f = openEditor();
        gesture::ClickRow(f.lstinfo, row(f, "2027春季"));
        ASSERT_EQ(f.Pkname->text(), "2027春季");
        f.Pkname->setFocus();
        key(Qt::Key_End);
        Type(f.Pkname, "副本");
        f.DTS->setFocus(Qt::TabFocusReason); // entered: its whole date selected
        Type(f.DTS, "2027-02-21");           // typed, not yet read
        const QStringList typed = fields(f);
        ui::msgtest::Clear();
        toAdding(f);
        EXPECT_TRUE(ui::msgtest::Shown().empty()); // nothing is dropped: nothing asks
        EXPECT_TRUE(IsPlaceholder(f.lstinfo->SelectedItem()));
        EXPECT_EQ(fields(f), typed);
        EXPECT_TRUE(f.Unsaved());
        if (QString(name).contains("menu")) {
            EXPECT_EQ(focused(), f.cmbXn);
        }
        f.NiceButton1->click();
        EXPECT_EQ(ui::msgtest::LastText(), "添加成功");
        EXPECT_EQ(ui::msgtest::Shown().size(), 1u);
        EXPECT_EQ(models(), spring + ";2026-2027|2|2027春季副本|2027-02-21|2027-07-10");
        ui::UnloadAll();
    }
}

// A date typed into 开学时间 and not yet read (no Enter, no Tab) is input:
// the close box and the program's 退出 ask, and the default answer keeps the
// window and the typed text. Esc first takes the typing back; then nothing
// is left to lose and Esc closes the window at once.
TEST_F(WorkStart, ADateTypedAndNotYetReadIsInput) {
    exittest::Enable();
    RegisterShellCommands();
    frmMain& main = ui::Instance<frmMain>();
    main.show();
    const std::vector<std::tuple<const char*, std::function<void(frmJhTx&)>, bool>> ways = {
        {"the close box", [](frmJhTx& f) { closebox::Click(&f); }, false},
        {"退出", [&](frmJhTx&) { main.MenuItem("M_Close")->trigger(); }, true},
    };
    for (const auto& [name, way, quits] : ways) {
        SCOPED_TRACE(name);
        frmJhTx& f = openEditor();
        ASSERT_FALSE(f.Unsaved());
        QLineEdit* edit = f.DTS->findChild<QLineEdit*>();
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center()); // selects the whole date
        Type(f.DTS, "2026-10-01");
        ASSERT_TRUE(f.DTS->Typing());
        EXPECT_TRUE(f.Unsaved());
        ui::msgtest::Clear();
        way(f); // 否, the default
        ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
        EXPECT_EQ(ui::msgtest::Shown()[0].text,
                  quits ? ui::QuitInputQuestion("填写计划") : ui::kDiscardInputQuestion);
        EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
        EXPECT_EQ(exittest::Count(), 0);
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.DTS->Typing());
        EXPECT_EQ(edit->text(), "2026-10-01");
        // Esc takes the typing back, asking nothing; the next Esc closes
        f.activateWindow();
        QApplication::setActiveWindow(&f);
        ui::msgtest::Clear();
        QTest::keyClick(f.DTS, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(f.DTS->Typing());
        EXPECT_EQ(f.DTS->date(), QDate(2026, 5, 20));
        EXPECT_FALSE(f.Unsaved());
        QTest::keyClick(f.DTS, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(ui::msgtest::Shown().empty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    exittest::Enable(false);
}

// ---- 用户管理 -----------------------------------------------------------------------------

namespace {
class UserManagerStart : public testdb::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        for (const auto& [name, admin] : {std::pair{"root", 0}, {"Tom", 1}})
            Cnn.Execute("insert into e_user (name, pwd, qx, admin) values (?,?,'排课管理',?)",
                        {QString::fromLatin1(name), sys::HashPassword("pw", 1000), admin});
    }
    static QString names() {
        return Cnn.Scalar("select group_concat(name, ',') from (select name from e_user order by id)")
            .toString();
    }
};
} // namespace

// Opened, 用户管理 is adding: no user highlighted, the fields empty, the focus
// in 用户姓名. Typed at once by keys only, 添加用户 adds that user and
// changes none.
TEST_F(UserManagerStart, OpensAddingAndTypingAtOnceAddsAUser) {
    frmYHGL& f = ui::Instance<frmYHGL>();
    Activate(&f);
    EXPECT_EQ(f.lstUserXI->SelectedItem(), nullptr);
    EXPECT_EQ(f.TV->selectedItems().size(), 0);
    for (QLineEdit* box : {f.txtYHBH, f.txtYHXM, f.txtYHMM})
        EXPECT_EQ(box->text(), "");
    EXPECT_EQ(focused(), f.txtYHXM);
    EXPECT_TRUE(f.txtYHBH->isReadOnly()); // the number is the stored user's

    Type(focused(), "KC");
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), f.txtYHMM);
    Type(focused(), "pw");
    key(Qt::Key_Tab);
    key(Qt::Key_Down); // 管理权限: 排课管理
    key(Qt::Key_Tab);
    key(Qt::Key_Down); // 用户权限: 普通用户
    ui::msgtest::Clear();
    key(Qt::Key_Return); // 添加用户, the default button, from the last field
    EXPECT_EQ(ui::msgtest::LastText(), "添加用户成功!");
    EXPECT_EQ(names(), "root,Tom,KC");
}

// 用户管理's question holds on every way out while its fields hold input:
// 返回, Esc, the close box and the program's way out ask, 否 (the default)
// keeps the window and the input, 是 lets it go.
TEST_F(UserManagerStart, EveryWayOutAsksWhileTheFieldsHoldInput) {
    const struct {
        const char* name;
        std::function<void(frmYHGL&)> leave;
        bool quits;
    } ways[] = {
        {"返回", [](frmYHGL& f) { QTest::mouseClick(f.NBtFh, Qt::LeftButton); }, false},
        {"Esc", [](frmYHGL& f) { QTest::keyClick(f.txtYHXM, Qt::Key_Escape); }, false},
        {"the close box", [](frmYHGL& f) { closebox::Click(&f); }, false},
        {"the program's way out", [](frmYHGL&) { ui::AskBeforeQuitting(); }, true},
    };
    for (const auto& way : ways) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (yes ? ", 是" : ", 否"));
            frmYHGL& f = ui::Instance<frmYHGL>();
            Activate(&f);
            Type(f.txtYHXM, "小李");
            ui::msgtest::Clear();
            ui::msgtest::QueueAnswer(yes ? ui::vbYes : ui::msgtest::DefaultButton);
            way.leave(f);
            ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
            EXPECT_EQ(ui::msgtest::Shown()[0].text,
                      way.quits ? ui::QuitInputQuestion("用户管理") : ui::kDiscardInputQuestion);
            EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
            if (!way.quits) {
                EXPECT_EQ(f.isVisible(), !yes);
            }
            EXPECT_EQ(f.txtYHXM->text(), "小李");
            ui::UnloadAll();
        }
        // nothing typed: it goes without a question
        frmYHGL& f = ui::Instance<frmYHGL>();
        Activate(&f);
        ui::msgtest::Clear();
        way.leave(f);
        EXPECT_TRUE(ui::msgtest::Shown().empty());
        if (!way.quits) {
            EXPECT_FALSE(f.isVisible());
        }
        ui::UnloadAll();
    }
}
