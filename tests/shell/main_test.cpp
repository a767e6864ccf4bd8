#include "TestDb.h"

#include "Commands.h"
#include "Helpers.h"
#include "KcbCheck.h"
#include "MainMenus.h"
#include "ProgramExit.h"
#include "Rights.h"
#include "RightsApply.h"
#include "ShellTestUtil.h"
#include "frmMain.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

using namespace shelltestutil;

void RegisterShellCommands();

class MainWindow : public testdb::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        exittest::Enable();
        exittest::Clear();
        LogIn(AddUser("张三", "pw"), "张三");
        sys::SetClock([] { return QDateTime(QDate(2026, 9, 1), QTime(14, 5, 7)); });
        RegisterShellCommands();
    }
    void TearDown() override {
        ClearCommands();
        exittest::Enable(false);
        DbTest::TearDown();
    }
    QStringList columns(const QString& table) {
        QStringList out;
        for (db::Recordset rs = Cnn.Query(QString("PRAGMA table_info(%1)").arg(table)); !rs.Eof(); rs.MoveNext())
            out << rs["name"].toString();
        return out;
    }
};

TEST_F(MainWindow, StatusBarWelcomeLoginTimeAndClock) {
    frmMain& w = ui::Instance<frmMain>();
    EXPECT_EQ(w.windowTitle(), "Tolvane");
    EXPECT_EQ(w.PanelText(1), "欢迎您回来，亲爱的[张三]，您的用户级别为:普通用户");
    EXPECT_TRUE(w.PanelText(3).startsWith("登陆时间:")) << w.PanelText(3).toStdString();
    EXPECT_TRUE(w.PanelText(3).endsWith(" 14:05:07"));
    EXPECT_EQ(w.Timer1->interval(), 1000);
    EXPECT_EQ(w.Timer2->interval(), 50);
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_TRUE(w.Timer2->isActive());
    w.Timer1_Timer();
    EXPECT_EQ(w.PanelText(4), QLocale::system().pmText() + " 02:05:07");
    sys::SetClock([] { return QDateTime(QDate(2026, 9, 1), QTime(0, 9, 3)); });
    w.Timer1_Timer();
    EXPECT_EQ(w.PanelText(4), QLocale::system().amText() + " 12:09:03");
}

TEST_F(MainWindow, SloganTypedInOneCharacterPerTickInCyclesOfHundred) {
    frmMain& w = ui::Instance<frmMain>();
    const QString s = frmMain::Slogan;
    const int L = s.size();
    ASSERT_LT(L, 100);
    EXPECT_EQ(w.PanelText(2), "");
    w.Timer2_Timer();
    EXPECT_EQ(w.PanelText(2), s.left(1));
    for (int i = 2; i <= L; ++i) w.Timer2_Timer();
    EXPECT_EQ(w.PanelText(2), s);
    for (int i = L + 1; i <= 100; ++i) w.Timer2_Timer();
    EXPECT_EQ(w.PanelText(2), s);
    w.Timer2_Timer(); // tick 101: a new cycle
    EXPECT_EQ(w.PanelText(2), s.left(1));
    w.Timer2_Timer();
    EXPECT_EQ(w.PanelText(2), s.left(2));
}

TEST_F(MainWindow, MenuBarAndToolbarFollowTheTables) {
    frmMain& w = ui::Instance<frmMain>();
    const QList<QAction*> tops = w.menuBar()->actions();
    QStringList topNames, want;
    for (QAction* a : tops) topNames << a->objectName();
    for (const MenuEntry& e : MainMenuTable())
        if (e.kind == MenuEntry::Menu) want << e.name;
    EXPECT_EQ(topNames, want);
    EXPECT_EQ(topNames.size(), 8);
    // each menu's items in order, with captions and shortcuts
    int menuIndex = -1;
    QList<QAction*> items;
    int pos = 0;
    for (const MenuEntry& e : MainMenuTable()) {
        if (e.kind == MenuEntry::Menu) {
            ++menuIndex;
            EXPECT_EQ(tops[menuIndex]->text(), e.caption);
            items = tops[menuIndex]->menu()->actions();
            pos = 0;
            continue;
        }
        ASSERT_LT(pos, items.size()) << e.name.toStdString();
        QAction* a = items[pos++];
        EXPECT_EQ(a->objectName(), e.name);
        EXPECT_EQ(a->isSeparator(), e.kind == MenuEntry::Separator);
        if (e.kind == MenuEntry::Item) {
            EXPECT_EQ(a->text(), e.caption);
            EXPECT_EQ(a->shortcut(), QKeySequence(e.shortcut)) << e.name.toStdString();
        }
    }
    EXPECT_EQ(w.MenuItem("M_help")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(w.MenuItem("M_about")->text(), "关于...");
    // toolbar
    const QList<QAction*> buttons = w.Toolbar1->actions();
    ASSERT_EQ(buttons.size(), 18);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(buttons[i]->text(), ToolbarTable()[i].caption);
        EXPECT_EQ(buttons[i]->property(kToolbarKeyProperty).toString(), ToolbarTable()[i].key);
    }
    EXPECT_EQ(w.ToolButton("M_Kxjs")->toolTip(), "空闲教师查询");
    EXPECT_EQ(w.ToolButton("M_KxBj")->toolTip(), "上课教师查询");
    EXPECT_EQ(ToolbarTable()[17].caption, "退出...");
}

TEST_F(MainWindow, ToolbarDispatchesByKeyIgnoringLetterCase) {
    QStringList ran;
    for (const char* n : {"M_KxJs", "M_ZdJsKb", "M_SkJs", "M_bjZhkb", "M_KxBj"})
        RegisterCommand(n, [&ran, n] { ran << n; });
    RegisterCommand("M_KsPk", [] { throw std::runtime_error("broken"); });
    frmMain& w = ui::Instance<frmMain>();
    w.Toolbar1_ButtonClick("M_Kxjs");
    w.Toolbar1_ButtonClick("m_KXJS");
    w.Toolbar1_ButtonClick("M_bjZhkb"); // 指定课表 runs 指定教师课表
    w.Toolbar1_ButtonClick("m_kxbj");   // 上课查询 runs 上课教师查询
    w.Toolbar1_ButtonClick("M_Nothing");
    w.Toolbar1_ButtonClick("M_KsPk"); // errors are ignored
    EXPECT_EQ(ran, (QStringList{"M_KxJs", "M_KxJs", "M_ZdJsKb", "M_SkJs"}));
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    // the button itself dispatches through its key
    w.ToolButton("M_bjZhkb")->trigger();
    EXPECT_EQ(ran.last(), "M_ZdJsKb");
}

TEST_F(MainWindow, MenuCommandErrorIsUntrapped) {
    RegisterCommand("M_KsPk", [] { throw std::runtime_error("坏了"); });
    frmMain& w = ui::Instance<frmMain>();
    w.MenuClick("M_KsPk");
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].text, "坏了");
    EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbCritical);
}

TEST_F(MainWindow, EveryWayOfClosingRunsExit) {
    frmMain& w = ui::Instance<frmMain>();
    w.show();
    w.close();
    EXPECT_EQ(exittest::Count(), 1);
    EXPECT_TRUE(w.isVisible()); // the close itself is cancelled
    w.MenuItem("M_Close")->trigger();
    EXPECT_EQ(exittest::Count(), 2);
    w.ToolButton("M_Close")->trigger();
    EXPECT_EQ(exittest::Count(), 3);
}

TEST_F(MainWindow, InidhAddsEachMissingColumn) {
    struct Case {
        const char* extra;
    };
    const Case cases[] = {{""}, {", lpjs INTEGER"}, {", lpcs INTEGER"}, {", lpjs INTEGER, lpcs INTEGER"}};
    for (const Case& c : cases) {
        Cnn.Execute("DROP TABLE sz_jxjh");
        Cnn.Execute(QString("CREATE TABLE sz_jxjh (id TEXT, jxjh_id TEXT, xn_id TEXT, 不排课节 TEXT%1)").arg(c.extra));
        Cnn.Execute("INSERT INTO sz_jxjh (id) VALUES ('r')");
        EnsurePlanRestrictionColumns(Cnn);
        const QStringList cols = columns("sz_jxjh");
        EXPECT_EQ(cols.count("lpcs"), 1) << c.extra;
        EXPECT_EQ(cols.count("lpjs"), 1) << c.extra;
        EXPECT_EQ(cols.size(), 6);
        EXPECT_EQ(Cnn.Scalar("SELECT count(*) FROM sz_jxjh").toInt(), 1);
        Cnn.Execute("UPDATE sz_jxjh SET lpcs = 2, lpjs = 3");
        EnsurePlanRestrictionColumns(Cnn); // a second start changes nothing
        EXPECT_EQ(columns("sz_jxjh").size(), 6);
    }
    // the window's load runs it
    Cnn.Execute("DROP TABLE sz_jxjh");
    Cnn.Execute("CREATE TABLE sz_jxjh (id TEXT)");
    ui::Instance<frmMain>();
    EXPECT_EQ(columns("sz_jxjh"), (QStringList{"id", "lpcs", "lpjs"}));
    // no table: nothing happens, nothing is shown
    Cnn.Execute("DROP TABLE sz_jxjh");
    EXPECT_NO_THROW(ui::Instance<frmMain>().Inidh());
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

TEST_F(MainWindow, KcbCheckRemovesRowsWithoutPlanAndSaysHowMany) {
    Cnn.Execute("INSERT INTO info_jxjh (id, xn_id) VALUES ('p1', 'x1')");
    Cnn.Execute("INSERT INTO info_jxjh (id, xn_id) VALUES ('p2', 'x2')");
    const char* plans[] = {"p1", "p1", "p2", "gone", "gone", "other"};
    for (const char* p : plans)
        Cnn.Execute("INSERT INTO kcb (id, jxjh_id, 星期, 课节) VALUES (?,?,1,1)", {CreateGUIDEx(), p});
    Cnn.Execute("INSERT INTO kcb (id, jxjh_id, 星期, 课节) VALUES (?,NULL,1,1)", {CreateGUIDEx()});
    frmMain& w = ui::Instance<frmMain>();
    ASSERT_TRUE(w.MenuItem("kcbdel")->isEnabled());
    w.MenuItem("kcbdel")->trigger();
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].text, "校验完毕，共修正记录数为：4条");
    EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbOKOnly);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, "Tolvane");
    EXPECT_EQ(Cnn.Scalar("SELECT count(*) FROM kcb").toInt(), 3);
    w.MenuItem("kcbdel")->trigger();
    EXPECT_EQ(ui::msgtest::LastText(), "校验完毕，共修正记录数为：0条");
}

TEST_F(MainWindow, KcbCheckFailureIsUntrapped) {
    frmMain& w = ui::Instance<frmMain>();
    Cnn.Execute("DROP TABLE kcb");
    w.MenuItem("kcbdel")->trigger();
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbCritical);
}
