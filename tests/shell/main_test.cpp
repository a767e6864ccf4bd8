/*
 * Tests the main window of the shell against a test database, with one logged-in user and a fixed
 * clock. The covered areas are the status-bar panels fed by two timers, the designed menu bar and
 * toolbar, how toolbar keys and menu items reach registered commands and how each path handles a
 * thrown error, closing through the exit routine, the startup step that adds columns to sz_jxjh,
 * the timetable check, and the Chinese locale. Each test starts with exit recording on and
 * cleared, a user logged in, the clock pinned, and the shell commands registered. TearDown empties
 * the command registry and turns exit recording off before the database fixture goes away.
 */
#include "tests/support/TestDb.h"
#include "shell/windows/ShellCommands.h"
#include <QPushButton>
#include <QDialogButtonBox>
#include <QDateEdit>
#include <QCalendarWidget>

#include "shell/Commands.h"
#include "shell/Helpers.h"
#include "shell/KcbCheck.h"
#include "shell/MainMenus.h"
#include "shell/ProgramExit.h"
#include "shell/Rights.h"
#include "shell/windows/RightsApply.h"
#include "tests/shell/ShellTestUtil.h"
#include "shell/windows/frmMain.h"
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
#include <QToolButton>

using namespace shelltestutil;

class MainWindow : public testdb::DbTest {
  protected:
    // DbTest::SetUp must run first so that Cnn exists for AddUser and LogIn. Clearing exittest
    // makes Count() start at zero in every test. The clock is pinned before any window is made,
    // and the login-time panel in the first test reads this fixed 14:05:07.
    void SetUp() override {
        DbTest::SetUp();
        exittest::Enable();
        exittest::Clear();
        LogIn(AddUser("张三", "pw"), "张三");
        sys::SetClock([] { return QDateTime(QDate(2026, 9, 1), QTime(14, 5, 7)); });
        // Without this, MenuClick and menu triggers would find no command for the shell keys.
        RegisterShellCommands();
    }
    void TearDown() override {
        // Registered lambdas capture locals of the finished test, such as ran, so the registry is
        // emptied before those locals die.
        ClearCommands();
        exittest::Enable(false);
        DbTest::TearDown();
    }
    QStringList columns(const QString& table) {
        QStringList out;
        for (db::Recordset rs = Cnn.Query(QString("PRAGMA table_info(%1)").arg(table)); !rs.Eof();
             rs.MoveNext())
            out << rs["name"].toString();
        return out;
    }
};

// Panel 4 uses a 12-hour clock with the Chinese AM/PM texts: 14:05:07 shows as 下午 02:05:07, and
// 00:09:03 shows as 上午 12:09:03, because hour 0 is written as 12.
TEST_F(MainWindow, StatusBarWelcomeLoginTimeAndClock) {
    frmMain& w = ui::Instance<frmMain>();
    EXPECT_EQ(w.windowTitle(), "Tolvane");
    EXPECT_EQ(w.PanelText(1), "欢迎您回来，亲爱的[张三]，您的用户级别为:普通用户");
    EXPECT_EQ(w.PanelText(3),
              "登陆时间:2026/9/1 14:05:07"); // the Chinese general form, whatever the machine's
    EXPECT_EQ(w.Timer1->interval(), 1000);
    EXPECT_EQ(w.Timer2->interval(), 50);
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_TRUE(w.Timer2->isActive());
    // The tick handler is called directly, so the panel reflects the pinned clock without waiting
    // a second for the timer.
    w.Timer1_Timer();
    EXPECT_EQ(w.PanelText(4), "下午 02:05:07");
    sys::SetClock([] { return QDateTime(QDate(2026, 9, 1), QTime(0, 9, 3)); });
    w.Timer1_Timer();
    EXPECT_EQ(w.PanelText(4), "上午 12:09:03");
}

// Each Timer2 tick adds one character of the slogan, and a cycle lasts 100 ticks. With L
// characters, ticks 1..L show left(1)..left(L), ticks L+1..100 keep the whole slogan, and tick 101
// starts again at left(1).
TEST_F(MainWindow, SloganTypedInOneCharacterPerTickInCyclesOfHundred) {
    frmMain& w = ui::Instance<frmMain>();
    const QString s = frmMain::Slogan;
    const int L = s.size();
    // At 100 characters or more, the cycle would restart before the whole slogan was ever shown,
    // so the rest of the test needs L below 100.
    ASSERT_LT(L, 100);
    EXPECT_EQ(w.PanelText(2), "");
    w.Timer2_Timer();
    EXPECT_EQ(w.PanelText(2), s.left(1));
    for (int i = 2; i <= L; ++i)
        w.Timer2_Timer();
    EXPECT_EQ(w.PanelText(2), s);
    for (int i = L + 1; i <= 100; ++i)
        w.Timer2_Timer();
    EXPECT_EQ(w.PanelText(2), s);
    w.Timer2_Timer(); // tick 101: a new cycle
    EXPECT_EQ(w.PanelText(2), s.left(1));
    w.Timer2_Timer();
    EXPECT_EQ(w.PanelText(2), s.left(2));
}

// The menus and the toolbar as the design lists them: a top-level menu is
// "*name|caption", a separator "name|-", an item "name|caption|shortcut".
TEST_F(MainWindow, MenuBarAndToolbarAreTheDesignedOnes) {
    // Separators carry object names of their own, and an item without a shortcut ends in an empty
    // field after its last bar.
    const QStringList menus = {
        "*M_Xt|系统(&S)",
        "M_User|用户管理|Ctrl+U",
        "M_XnXq|选择学年学期|",
        "M_KbFy|课表复用|",
        "p|-",
        "M_Close|退出|",
        "*M_Jbxx|基本信息(&B)",
        "M_Zw|职务代码信息|Ctrl+Z",
        "M_Zc|职称代码信息|",
        "M_Fl|分类代码信息|",
        "M_Jb|级别代码信息|",
        "M_Jyz|教研组代码信息|",
        "eew|-",
        "M_Jsxx|教师基本信息管理|Ctrl+T",
        "M_Bjxx|班级信息管理|",
        "M_Xkxx|学科基本信息管理|",
        "ees|-",
        "M_Jxjh|教学计划管理|",
        "*M_Szxx|设置信息(&U)",
        "M_PkJh|排课模型设置|",
        "M_Jbsz|上课日期设置|Ctrl+B",
        "M_Qw|期望条件设置|",
        "ss|-",
        "M_Jsxd|教师限定|",
        "M_BjSz|班级限定|",
        "M_Xk|学科限定|Ctrl+K",
        "ddds|-",
        "M_Kcxd|教学计划限定|Ctrl+J",
        "*M_Pk|开始排课(&A)",
        "M_KsPk|自动排课|Ctrl+A",
        "ddd|-",
        "M_KbTz|课表调整|",
        "*M_Kcb|课程表(&K)",
        "M_JsZhkb|教师综合课表|Ctrl+W",
        "M_bjZhkb|班级综合课表|",
        "ppo|-",
        "M_ZdJsKb|指定教师课表|Ctrl+V",
        "M_ZDBjKb|指定班级课表|",
        "yy|-",
        "kcbdel|课表校验|",
        "*M_KbCx|课表查询(&F)",
        "M_KxJs|空闲教师查询|Ctrl+F",
        "M_KxBj|空闲班级查询|",
        "ppo1|-",
        "M_SkJs|上课教师查询|",
        "M_SkBj|上课班级查询|Ctrl+R",
        "*M_Stat|打印与统计(&P)",
        "M_PzhBj|按班级打印综合课表|Ctrl+P",
        "M_PzhJs|按教师打印综合课表|",
        "M_Sjs|教师课时统计|",
        "M_SBj|班级课时统计|",
        "wwq|-",
        "M_Pkc|按课程打印|",
        "M_PjsFl|按教师分类打印|",
        "M_PbjFl|按班级分类打印|",
        "*M_H|帮助(&H)",
        "M_help|帮助主题|F1",
        "M_Con|联系我们|",
        "reww|-",
        "M_Homepage|访问我们的网站|",
        "M_about|关于...|",
    };
    frmMain& w = ui::Instance<frmMain>();
    QStringList shown;
    // Rebuilds the same notation from the live menu bar, top-level menus in order, each followed
    // by its items. PortableText keeps shortcut text such as Ctrl+U independent of the machine's
    // language.
    for (QAction* top : w.menuBar()->actions()) {
        shown << "*" + top->objectName() + "|" + top->text();
        for (QAction* a : top->menu()->actions())
            shown << (a->isSeparator() ? a->objectName() + "|-"
                                       : a->objectName() + "|" + a->text() + "|" +
                                             a->shortcut().toString(QKeySequence::PortableText));
    }
    EXPECT_EQ(shown, menus);

    // caption, key, tool tip, and the menu item whose command the button runs
    const QStringList toolbar = {
        "课表选择|M_XnXq|选择一个课程表|M_XnXq",
        "代码管理|M_Zw|代码信息的维护|M_Zw",
        "基本信息|M_Jsxx|基本信息的维护|M_Jsxx",
        "教学计划|M_Jxjh|教学计划的维护|M_Jxjh",
        "排课模型|M_PkJh|维护课表计划|M_PkJh",
        "时间设置|M_Jbsz|对上课时间进行设置|M_Jbsz",
        "期望设置|M_Qw|对排课的期望条件进行设置|M_Qw",
        "专项限定|M_Jsxd|对教师、课程、班级进行排课限定|M_Jsxd",
        "课程限定|M_Xk|对学科进行排课限定|M_Xk",
        "班级限定|M_BjSz|对班级进行排课限定|M_BjSz",
        "计划限定|M_Kcxd|对教学计划进行排课限定|M_Kcxd",
        "自动排课|M_KsPk|自动化排课|M_KsPk",
        "课表调整|M_KbTz|课表智能化调整|M_KbTz",
        "综合课表|M_JsZhkb|教师综合课表|M_JsZhkb",
        "指定课表|M_bjZhkb|指定教师综合课表|M_ZdJsKb",
        "空闲查询|M_Kxjs|空闲教师查询|M_KxJs",
        "上课查询|M_KxBj|上课教师查询|M_SkJs",
        "退出...|M_Close||M_Close",
    };
    // Key and command can differ. 指定课表 has key M_bjZhkb but runs M_ZdJsKb, 上课查询 has key M_KxBj but
    // runs M_SkJs, and 空闲查询 has key M_Kxjs, which matches the command M_KxJs only when letter case
    // is ignored.
    QStringList buttons;
    for (QAction* a : w.Toolbar1->actions()) {
        // The key is stored in a dynamic property, not in the object name, so this reads
        // kToolbarKeyProperty.
        const QString key = a->property(kToolbarKeyProperty).toString();
        // a button without a tool tip of its own reports its caption without the dots
        QString tip = a->toolTip();
        // For 退出... the reported tip is 退出, which equals the caption with the dots removed, so the
        // tip field is left empty, as the expected list shows.
        if (tip == QString(a->text()).remove("...")) tip.clear();
        buttons << a->text() + "|" + key + "|" + tip + "|" + ToolbarCommand(key);
        // the button reads its caption as written, dots included, also after the
        // rights and the command states have changed the action
        const auto* b = qobject_cast<const QToolButton*>(w.Toolbar1->widgetForAction(a));
        ASSERT_NE(b, nullptr) << key.toStdString();
        EXPECT_EQ(b->text(), a->text());
    }
    EXPECT_EQ(buttons, toolbar);
    // Disabling and re-enabling, as rights handling does, changes the action. The caption must
    // still read with its dots afterwards.
    w.ToolButton("M_Close")->setEnabled(false); // as a right would
    w.ToolButton("M_Close")->setEnabled(true);
    EXPECT_EQ(qobject_cast<const QToolButton*>(w.Toolbar1->widgetForAction(w.ToolButton("M_Close")))->text(),
              "退出...");
}

// Toolbar dispatch is lenient. Keys match commands whatever the letter case, so M_Kxjs and m_KXJS
// both run M_KxJs. An unregistered key does nothing, and a thrown error is swallowed with no
// message box, so ran holds exactly four entries.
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

// The menu path contrasts with the toolbar: the exception's text reaches the user in one critical
// message box.
TEST_F(MainWindow, MenuCommandErrorIsUntrapped) {
    RegisterCommand("M_KsPk", [] { throw std::runtime_error("坏了"); });
    frmMain& w = ui::Instance<frmMain>();
    w.MenuClick("M_KsPk");
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].text, "坏了");
    EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbCritical);
}

// Three exits are checked: the window's close, the 退出 menu item and the 退出 toolbar button. Each
// runs the exit routine once, and exittest records the call instead of ending the process. The
// close event is cancelled, so the window stays visible even though the database is already
// closed.
TEST_F(MainWindow, EveryWayOfClosingRunsExit) {
    frmMain& w = ui::Instance<frmMain>();
    w.show();
    w.close();
    EXPECT_EQ(exittest::Count(), 1);
    EXPECT_FALSE(Cnn.IsOpen()); // the way out closes the database
    EXPECT_TRUE(w.isVisible()); // the close itself is cancelled
    w.MenuItem("M_Close")->trigger();
    EXPECT_EQ(exittest::Count(), 2);
    w.ToolButton("M_Close")->trigger();
    EXPECT_EQ(exittest::Count(), 3);
}

// Four starting states are tried: neither column, lpjs only, lpcs only, and both. Each must end
// with lpjs and lpcs present once. That gives 6 columns, the 4 base columns plus 2, while the
// existing row survives. A second run with values stored must change nothing.
TEST_F(MainWindow, InidhAddsEachMissingColumn) {
    struct Case {
        const char* extra;
    };
    const Case cases[] = {{""}, {", lpjs INTEGER"}, {", lpcs INTEGER"}, {", lpjs INTEGER, lpcs INTEGER"}};
    for (const Case& c : cases) {
        // The fixture database already has sz_jxjh, so each case drops it before recreating it
        // with its own columns.
        Cnn.Execute("DROP TABLE sz_jxjh");
        Cnn.Execute(QString("CREATE TABLE sz_jxjh (id TEXT, jxjh_id TEXT, xn_id TEXT, 不排课节 TEXT%1)")
                        .arg(c.extra));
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
    // Creating the window runs the step. The expected order id, lpcs, lpjs shows that lpcs is
    // added before lpjs.
    Cnn.Execute("CREATE TABLE sz_jxjh (id TEXT)");
    ui::Instance<frmMain>();
    EXPECT_EQ(columns("sz_jxjh"), (QStringList{"id", "lpcs", "lpjs"}));
    // no table: nothing happens, nothing is shown
    Cnn.Execute("DROP TABLE sz_jxjh");
    // Inidh is called directly here because the window was already created above.
    EXPECT_NO_THROW(ui::Instance<frmMain>().Inidh());
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

// There are 7 kcb rows. p1, p1 and p2 point at existing plans; gone, gone and other point at none;
// one row has a NULL plan. That gives 2 + 1 + 1 = 4 rows removed and 3 kept. p2's plan has another
// xn_id, and its row is still kept, so only the plan's existence counts. Running the check again
// removes 0.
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

// With kcb dropped, the check's query fails. The error reaches the user as one critical box rather
// than being swallowed.
TEST_F(MainWindow, KcbCheckFailureIsUntrapped) {
    frmMain& w = ui::Instance<frmMain>();
    Cnn.Execute("DROP TABLE kcb");
    w.MenuItem("kcbdel")->trigger();
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbCritical);
}

// The program reads Chinese whatever the machine's locale: month and day
// names, the AM/PM designators, date pickers, the calendar and Qt's own
// standard buttons.
TEST(ChineseLocale, DatesButtonsAndDialogsReadChinese) {
    // After installation, a default-constructed QLocale is Chinese. Qt's standard buttons read 取消,
    // and a date picker shows no English month. GeneralDateTime writes 2026/12/14 8:25:36, with no
    // leading zero on the month, the day or the hour.
    ui::InstallChineseTranslation();
    const QLocale l;
    EXPECT_EQ(l.language(), QLocale::Chinese);
    EXPECT_EQ(l.monthName(12), "十二月");
    EXPECT_EQ(l.amText(), "上午");
    QDateEdit picker(QDate(2026, 12, 14));
    EXPECT_FALSE(picker.text().contains("Dec")) << picker.text().toStdString();
    EXPECT_TRUE(picker.text().contains("2026")) << picker.text().toStdString();
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().language(), QLocale::Chinese);
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "取消");
    EXPECT_EQ(sys::GeneralDateTime(QDateTime(QDate(2026, 12, 14), QTime(8, 25, 36))), "2026/12/14 8:25:36");
}
