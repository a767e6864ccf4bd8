#include "tests/support/TestDb.h"
#include "shell/windows/ShellCommands.h"

#include "shell/windows/WindowCommands.h"

#include <QStringList>
#include <QWidget>

namespace {
// A tabbed window that records what is done to it, in order.
class Tabbed : public QWidget, public TabbedWindow {
  public:
    QStringList log;
    int page = -1;
    void SetPage(int p) override {
        page = p;
        log << QString("page %1 visible=%2").arg(p).arg(isVisible());
    }
    void TabClick(int prev) override {
        log << QString("tab %1 page=%2 visible=%3").arg(prev).arg(page).arg(isVisible());
    }
    void showEvent(QShowEvent*) override { log << "shown"; }
};
} // namespace

TEST(TabbedOpen, PageThenTabProcedureThenShowOnEveryUse) {
    Tabbed w;
    OpenOnPage(&w, 2);
    EXPECT_EQ(w.log, (QStringList{"page 2 visible=0", "tab 0 page=2 visible=0", "shown"}));
    EXPECT_TRUE(w.isVisible());
    w.log.clear();
    OpenOnPage(&w, 0); // already shown: page and tab procedure run again
    EXPECT_EQ(w.log, (QStringList{"page 0 visible=1", "tab 0 page=0 visible=1"}));
}

TEST(TabbedOpen, PageOnlySkipsTheTabProcedure) {
    Tabbed w;
    OpenPageOnly(&w, 0);
    EXPECT_EQ(w.log, (QStringList{"page 0 visible=0", "shown"}));
    EXPECT_TRUE(w.isVisible());
}

TEST(TabbedOpen, WindowWithoutTabProcedureIsAProgrammingError) {
    QWidget w;
    EXPECT_THROW(OpenOnPage(&w, 1), std::logic_error);
    EXPECT_FALSE(w.isVisible());
}

// ---- the commands of the main window ---------------------------------------------
#include "shell/windows/DesktopOpen.h"
#include "shell/windows/FrmAbout.h"
#include "shell/windows/FrmSplash.h"
#include "shell/Globals.h"
#include "shell/Helpers.h"
#include "tests/shell/ShellTestUtil.h"
#include "shell/windows/frmMain.h"
#include "sys/System.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {
// A query window that records what the presets do, in order.
class Query : public QWidget, public QueryWindow {
  public:
    QStringList log;
    void SetQueryCaption(const QString& c) override {
        log << QString("caption %1 visible=%2").arg(c).arg(isVisible());
    }
    void SetOption(const QString& n, bool v) override { log << QString("%1=%2").arg(n).arg(v); }
};

// Stands in for the model chooser: answers from a queue, as a user would.
std::vector<bool> g_chooserAnswers;
int g_chooserShown = 0;
bool fakeChooser() {
    ++g_chooserShown;
    DlgOk = false;
    if (g_chooserAnswers.empty()) return false;
    const bool ok = g_chooserAnswers.front();
    g_chooserAnswers.erase(g_chooserAnswers.begin());
    if (ok) {
        S_Xn = "2026-2027";
        S_Xq = "第一学期";
        S_PkName = "正式";
        DlgOk = true;
    }
    return DlgOk;
}
} // namespace

class CommandTest : public testdb::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        g_chooserAnswers.clear();
        g_chooserShown = 0;
        SetModelGuard(fakeChooser);
    }
    void TearDown() override {
        SetModelGuard(nullptr);
        ClearCommands();
        DbTest::TearDown();
    }
    void addModel(bool withWeekday) {
        const QString id = CreateGUIDEx();
        Cnn.Execute("INSERT INTO sz_xn (id, 学年, 学期, 排课名称) VALUES (?,?,?,?)",
                    {id, "2026-2027", "第一学期", "正式"});
        Cnn.Execute("INSERT INTO sz_xn (id, 学年, 学期, 排课名称) VALUES (?,?,?,?)",
                    {CreateGUIDEx(), "2026-2027", "第一学期", "草稿"});
        if (withWeekday)
            Cnn.Execute("INSERT INTO sz_xn_rq (id, xn_id, 上课日期, 上午, 下午, 晚上) VALUES (?,?,1,4,3,0)",
                        {CreateGUIDEx(), id});
    }
};

TEST_F(CommandTest, GuardCancelledRunsNothingConfirmedRunsTheCommand) {
    int runs = 0;
    RegisterCommand(
        "M_Jxjh", [&] { ++runs; }, true);
    g_chooserAnswers = {false};
    EXPECT_FALSE(RunCommand("M_Jxjh"));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(g_chooserShown, 1);
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    g_chooserAnswers = {true};
    EXPECT_TRUE(RunCommand("m_jxjh"));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(S_Xn, "2026-2027");
    // a chosen model: no question
    EXPECT_TRUE(RunCommand("M_Jxjh"));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(g_chooserShown, 2);
    // an unguarded command never asks
    RegisterCommand("M_KbFy", [&] { ++runs; });
    ClearCurrentModel();
    EXPECT_TRUE(RunCommand("M_KbFy"));
    EXPECT_EQ(g_chooserShown, 2);
}

TEST_F(CommandTest, PageCommandsRunTheirTabProcedureEachTimeAndDatesOnlySetThePage) {
    Tabbed sz, jbsz;
    RegisterPageCommand(
        "M_Xk", [&] { return &sz; }, 0, true);
    RegisterPageCommand(
        "M_Jsxd", [&] { return &sz; }, 1, true);
    RegisterPageCommand(
        "M_Jbsz", [&] { return &jbsz; }, 0, true, false);
    RegisterPageCommand(
        "M_Qw", [&] { return &jbsz; }, 1, true);
    g_chooserAnswers = {true};
    ASSERT_TRUE(RunCommand("M_Xk"));
    ASSERT_TRUE(RunCommand("M_Jsxd"));
    EXPECT_EQ(sz.log, (QStringList{"page 0 visible=0", "tab 0 page=0 visible=0", "shown", "page 1 visible=1",
                                   "tab 0 page=1 visible=1"}));
    ASSERT_TRUE(RunCommand("M_Qw"));
    jbsz.log.clear();
    ASSERT_TRUE(RunCommand("M_Jbsz")); // back on page 0 without the tab procedure
    EXPECT_EQ(jbsz.page, 0);
    EXPECT_EQ(jbsz.log, (QStringList{"page 0 visible=1"}));
    // no model and the chooser cancelled: the window is not touched
    ClearCurrentModel();
    jbsz.log.clear();
    EXPECT_FALSE(RunCommand("M_Jbsz"));
    EXPECT_TRUE(jbsz.log.isEmpty());
}

TEST_F(CommandTest, KbTzNeedsTeachingWeekdays) {
    addModel(false);
    // cancelled chooser: nothing, no message
    EXPECT_FALSE(KbTzCheck());
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    // chosen in the chooser, but the model has no weekday
    g_chooserAnswers = {true};
    EXPECT_FALSE(KbTzCheck());
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].text, "您当前选择的学年学期没有任何设置，请选择一个正确的排课");
    EXPECT_EQ(ui::msgtest::Shown()[0].title, "提示");
    EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbInformation);
    // a model already chosen sets DlgOk itself
    DlgOk = false;
    EXPECT_FALSE(KbTzCheck());
    EXPECT_TRUE(DlgOk);
    EXPECT_EQ(g_chooserShown, 2);
}

TEST_F(CommandTest, KbTzOpensForAModelWithWeekdaysOnly) {
    addModel(true);
    S_Xn = "2026-2027";
    S_Xq = "第一学期";
    S_PkName = "正式";
    EXPECT_TRUE(KbTzCheck());
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    S_PkName = "草稿"; // same year and term, another timetable without weekdays
    EXPECT_FALSE(KbTzCheck());
    S_PkName = "正式' OR '1'='1";
    EXPECT_FALSE(KbTzCheck());
}

TEST_F(CommandTest, QueryPresetsShowThenCaptionThenTrueThenFalse) {
    struct Case {
        const char* menu;
        QStringList log;
    };
    const Case cases[] = {
        {"M_KxJs", {"caption 空闲教师查询 visible=1", "OptWk=1", "OptJs=1", "OptYk=0", "OptBj=0"}},
        {"M_KxBj", {"caption 空闲班级查询 visible=1", "OptWk=1", "OptBj=1", "OptYk=0", "OptJs=0"}},
        {"M_SkJs", {"caption 上课教师查询 visible=1", "OptYk=1", "OptJs=1", "OptWk=0", "OptBj=0"}},
        {"M_SkBj", {"caption 上课班级查询 visible=1", "OptYk=1", "OptBj=1", "OptWk=0", "OptJs=0"}},
    };
    Query q;
    RegisterQueryCommands([&] { return &q; });
    g_chooserAnswers = {true};
    for (const Case& c : cases) {
        q.log.clear();
        ASSERT_TRUE(RunCommand(c.menu));
        EXPECT_EQ(q.log, c.log) << c.menu;
    }
}

TEST_F(CommandTest, ToolbarButtonsRunTheirTableCommands) {
    shelltestutil::LogIn(shelltestutil::AddUser("u", "pw"), "u");
    for (const char* n : {"M_ZdJsKb", "M_bjZhkb", "M_SkJs", "M_KxBj", "M_KxJs", "M_Jbsz"})
        RegisterCommand(n, [] {});
    Query q;
    Tabbed kb, jbsz;
    RegisterQueryCommands([&] { return &q; });
    RegisterPageCommand(
        "M_ZdJsKb", [&] { return &kb; }, 0, true);
    RegisterPageCommand(
        "M_ZDBjKb", [&] { return &kb; }, 1, true);
    RegisterPageCommand(
        "M_Jbsz", [&] { return &jbsz; }, 0, true, false);
    g_chooserAnswers = {true};
    frmMain& w = ui::Instance<frmMain>();
    w.Toolbar1_ButtonClick("M_BJZHKB"); // 指定课表: the teacher page of the single timetable
    EXPECT_EQ(kb.page, 0);
    w.Toolbar1_ButtonClick("m_kxbj"); // 上课查询: preset to 上课教师查询
    EXPECT_EQ(q.log.value(0), "caption 上课教师查询 visible=1");
    jbsz.SetPage(1);
    w.Toolbar1_ButtonClick("M_Jbsz"); // 时间设置 as the menu item
    EXPECT_EQ(jbsz.page, 0);
    EXPECT_FALSE(jbsz.log.join(",").contains("tab"));
}

namespace {
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

// 查看日志 tells a missing log from one that exists but cannot be read, and
// says where that one is.
TEST_F(CommandTest, LogFileMissingOrUnreadable) {
    const QString log = dir() + "/rz.txt";
    const QString missing = QStringLiteral("日志读取失败，可能您还未生成日志");
    OpenFileOrSay(log, missing);
    EXPECT_EQ(ui::msgtest::LastText(), missing);
    QDir().mkpath(log); // a log that cannot be read as a file
    OpenFileOrSay(log, missing);
    EXPECT_TRUE(ui::msgtest::LastText().contains(QDir::toNativeSeparators(log)))
        << ui::msgtest::LastText().toStdString();
    EXPECT_NE(ui::msgtest::LastText(), missing);
    EXPECT_EQ(ui::msgtest::Shown().back().title, "提示");
    EXPECT_TRUE(ui::shelltest::Opened().empty());
}

TEST_F(CommandTest, HelpHomePageAboutAndExitCommands) {
    RegisterShellCommands();
    for (const char* n : {"M_Close", "kcbdel", "M_help", "M_Con", "M_Homepage", "M_about"})
        EXPECT_TRUE(CommandRegistered(n)) << n;
    // help and home page: opened by the desktop, or the user is told why not
    const QString guide = dir() + "/help.html";
    struct Case {
        const char* what;
        const char* command;
        std::function<void()> prepare;
        bool desktopOpens;
        const char* says; // part of the message, "" for none
    } cases[] = {
        {"help missing", "M_help", [] {}, true, "找不到帮助文件"},
        {"help present", "M_help", [&] { writeFile(guide, "<html/>"); }, true, ""},
        {"help, nothing opens it", "M_help", [] {}, false, "没有可以打开它的程序"},
        {"help unreadable", "M_help",
         [&] {
             QFile::remove(guide);
             QDir().mkpath(guide);
         },
         true, "不能被读取"},
        {"no address set", "M_Homepage", [] {}, true, "没有设置网站的网址"},
        {"address", "M_Homepage",
         [&] { EXPECT_TRUE(sys::WriteSetting("HomePage", "https://school.example/tolvane", dir()).ok()); },
         true, ""},
        {"no browser", "M_Homepage", [] {}, false, "https://school.example/tolvane"},
    };
    for (const Case& c : cases) {
        ui::msgtest::Clear();
        ui::shelltest::Clear();
        c.prepare();
        ui::shelltest::SetResult(c.desktopOpens);
        ASSERT_TRUE(RunCommand(c.command)) << c.what;
        if (*c.says == 0) {
            EXPECT_TRUE(ui::msgtest::Shown().empty()) << c.what;
            ASSERT_EQ(ui::shelltest::Opened().size(), 1u) << c.what;
        } else {
            ASSERT_EQ(ui::msgtest::Shown().size(), 1u) << c.what;
            EXPECT_EQ(ui::msgtest::Shown()[0].title, "提示") << c.what;
            EXPECT_TRUE(ui::msgtest::Shown()[0].text.contains(QString::fromUtf8(c.says)))
                << c.what << ": " << ui::msgtest::Shown()[0].text.toStdString();
        }
    }
    EXPECT_EQ(ui::shelltest::Opened().back(), "https://school.example/tolvane");
    ui::shelltest::SetResult(true);
    // the about box and the splash, modal
    SplashShown = true;
    ui::modaltest::QueueDriver("FrmAbout", [](QWidget* w) {
        auto* a = qobject_cast<FrmAbout*>(w);
        ASSERT_NE(a, nullptr);
        a->Cmdok->click();
    });
    ui::modaltest::QueueDriver("FrmSplash", [](QWidget* w) {
        auto* s = qobject_cast<FrmSplash*>(w);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->Timer2->isActive()); // from the menu it waits for a click
        s->Image1_Click();
        EXPECT_FALSE(s->isVisible());
    });
    ASSERT_TRUE(RunCommand("M_Con"));
    ASSERT_TRUE(RunCommand("M_about"));
    EXPECT_EQ(ui::modaltest::Shown(), (std::vector<QString>{"FrmAbout", "FrmSplash"}));
}

// 帮助主题, 访问我们的网站 and 查看日志 start the desktop's opener and go on:
// an opener that fails, or none at all, is told in a box that names the file
// or the address, when it answers or at once. Here the opener is a script of
// the test's.
TEST_F(CommandTest, TheDesktopOpenersFailureIsToldWithThePathOrAddress) {
    RegisterShellCommands();
    const QString bin = dir() + "/bin";
    QDir().mkpath(bin);
    const QString guide = dir() + "/help.html", log = dir() + "/rz.txt", asked = dir() + "/asked";
    writeFile(guide, "<html/>");
    writeFile(log, "log");
    EXPECT_TRUE(sys::WriteSetting("HomePage", "https://school.example/tolvane", dir()).ok());
    auto opener = [&](const char* body) {
        if (!*body) {
            QFile::remove(bin + "/xdg-open");
            return;
        }
        writeFile(bin + "/xdg-open",
                  QByteArray("#!/bin/sh\nprintf '%s' \"$1\" > '") + asked.toUtf8() + "'\n" + body + "\n");
        QFile::setPermissions(bin + "/xdg-open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // only the test's opener can be found, and the desktop is really asked
    struct Restore {
        QByteArray path = qgetenv("PATH");
        ~Restore() {
            qputenv("PATH", path);
            ui::shelltest::Enable(true);
            ui::shelltest::SetAnswerWait(ui::kDesktopOpenerWaitMs);
        }
    } restore;
    qputenv("PATH", bin.toUtf8());
    ui::shelltest::Enable(false);
    // an opener's failure is its answer however slowly the machine runs it
    ui::shelltest::SetAnswerWait(-1);
    struct Case {
        const char* what;
        const char* opener; // script body, "" for no opener at all
        std::function<void()> run;
        QString target, says; // what the opener is given; a part of the message, "" for none
    } cases[] = {
        {"help opened", "exit 0", [] { RunCommand("M_help"); }, guide, ""},
        {"help, no method", "echo 'xdg-open: no method available for opening' >&2; exit 3",
         [] { RunCommand("M_help"); }, guide, QDir::toNativeSeparators(guide)},
        {"home page opened", "exit 0", [] { RunCommand("M_Homepage"); }, "https://school.example/tolvane",
         ""},
        {"home page, no browser", "exit 4", [] { RunCommand("M_Homepage"); },
         "https://school.example/tolvane", "https://school.example/tolvane"},
        {"log, no method", "exit 3", [&] { OpenFileOrSay(log, "missing"); }, log,
         QDir::toNativeSeparators(log)},
        {"log, no opener", "", [&] { OpenFileOrSay(log, "missing"); }, "", QDir::toNativeSeparators(log)},
        {"home page, no opener", "", [] { RunCommand("M_Homepage"); }, "", "https://school.example/tolvane"},
    };
    const auto openersEnd = [] {
        QElapsedTimer waited;
        waited.start();
        // the bound only stops an opener that never ends
        while (ui::DesktopOpenersRunning() > 0 && waited.elapsed() < 300000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(ui::DesktopOpenersRunning(), 0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::msgtest::Clear();
        QFile::remove(asked);
        opener(c.opener);
        c.run();
        openersEnd();
        QFile a(asked);
        EXPECT_EQ(a.open(QIODevice::ReadOnly) ? QString::fromUtf8(a.readAll()) : QString(), c.target);
        if (c.says.isEmpty()) {
            EXPECT_TRUE(ui::msgtest::Shown().empty());
        } else {
            ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
            EXPECT_EQ(ui::msgtest::Shown()[0].title, "提示");
            EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbInformation);
            EXPECT_TRUE(ui::msgtest::Shown()[0].text.contains(c.says))
                << ui::msgtest::Shown()[0].text.toStdString();
            EXPECT_TRUE(ui::msgtest::Shown()[0].text.contains("xdg-open"));
        }
    }

    // An opener that does not answer: the command returns at once and the
    // window goes on taking its events; the failure it answers with later
    // is told then.
    const QString release = dir() + "/release";
    opener(QByteArray("while [ ! -e '" + release.toUtf8() + "' ]; do sleep 0.05; done; exit 3").constData());
    ui::msgtest::Clear();
    frmMain& w = ui::Instance<frmMain>();
    ASSERT_TRUE(w.MenuItem("M_help")->isEnabled());
    w.MenuItem("M_help")->trigger();
    EXPECT_EQ(ui::DesktopOpenersRunning(), 1);
    bool eventTaken = false;
    QTimer::singleShot(0, &w, [&] { eventTaken = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(eventTaken);
    EXPECT_EQ(ui::DesktopOpenersRunning(), 1); // still no answer
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    writeFile(release, "");
    openersEnd();
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_TRUE(ui::msgtest::Shown()[0].text.contains(QDir::toNativeSeparators(guide)));
}

TEST_F(CommandTest, HelpGuideIsInstalledBesideTheProgram) {
    // the build copies it beside the program
    const QString guide = QString(TOLVANE_APP_DIR) + "/help.html";
    QFile f(guide);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << guide.toStdString();
    const QString text = QString::fromUtf8(f.readAll());
    for (const char* must :
         {"登录", "选择学年学期", "教学计划管理", "上课日期设置", "自动排课", "课表调整", "打印与统计"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(must))) << must;
}
