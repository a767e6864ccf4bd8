/*
 * Tests the start-up splash and the about box. Each splash test queues a driver for "FrmSplash"
 * and then calls ShowSplash, so the driver's checks run while the splash is up. The fade and the
 * closing are driven by calling the timer handlers directly instead of waiting on real time. The
 * about box is built directly, and its system information button is checked against the
 * SystemInfoProgram setting. The last test runs Main with the start-up windows hooked in, to check
 * the order of the splash and the log-in window.
 */
#include "tests/support/TestDb.h"

#include "shell/windows/FrmAbout.h"
#include "shell/windows/FrmSplash.h"
#include "shell/Globals.h"
#include "shell/Version.h"
#include "sys/System.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Adds nothing to DbTest; the tests use its dir() to hold settings and a script file.
class Splash : public testdb::DbTest {};

// At start-up SplashShown is still false, so the splash starts both timers and Timer2 (1000 ms)
// closes it on its fourth tick.
TEST_F(Splash, AtStartUpClosesOnTheFourthTickOfItsTimer) {
    ASSERT_FALSE(SplashShown);
    bool drove = false;
    ui::modaltest::QueueDriver("FrmSplash", [&](QWidget* w) {
        auto* s = qobject_cast<FrmSplash*>(w);
        ASSERT_NE(s, nullptr);
        drove = true;
        EXPECT_TRUE(SplashShown);
        EXPECT_EQ(s->Timer1->interval(), 10);
        EXPECT_EQ(s->Timer2->interval(), 1000);
        EXPECT_TRUE(s->Timer1->isActive());
        EXPECT_TRUE(s->Timer2->isActive());
        EXPECT_EQ(s->lblVersion->text(), "版本 Ver " + VersionText());
        // Ticks 1 to 3 must leave the window up; the streamed i names the failing tick.
        for (int i = 1; i <= 3; ++i) {
            s->Timer2_Timer();
            EXPECT_TRUE(s->isVisible()) << i;
        }
        s->Timer2_Timer();
        EXPECT_FALSE(s->isVisible());
    });
    ShowSplash();
    EXPECT_TRUE(drove);
    EXPECT_EQ(ui::modaltest::Shown(), (std::vector<QString>{"FrmSplash"}));
}

// Alpha is 0 after loading and each Timer1 tick adds 10, so tick 1 gives 10 and tick 25 gives 250,
// after which Timer1 stops.
TEST_F(Splash, FadesInToTwoHundredFiftyInStepsOfTen) {
    ui::modaltest::QueueDriver("FrmSplash", [](QWidget* w) {
        auto* s = qobject_cast<FrmSplash*>(w);
        EXPECT_EQ(s->Alpha(), 0); // the load's own step
        EXPECT_EQ(s->Opacity(), 10);
        std::vector<int> alphas;
        // The cap of 30 ticks keeps a timer that never stops from hanging the test.
        for (int i = 0; i < 30 && s->Timer1->isActive(); ++i) {
            s->Timer1_Timer();
            alphas.push_back(s->Alpha());
        }
        ASSERT_GE(alphas.size(), 25u);
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(alphas[i], 10 * (i + 1));
        EXPECT_EQ(s->Alpha(), 250);
        EXPECT_FALSE(s->Timer1->isActive());
        // An alpha of 250 maps to a window opacity of 250/255, about 0.98.
        EXPECT_NEAR(s->windowOpacity(), 250 / 255.0, 0.01);
    });
    ShowSplash();
}

// A click on Image1 closes the splash and stops the closing timer before it fires.
TEST_F(Splash, ClickOnThePictureClosesAtOnce) {
    ui::modaltest::QueueDriver("FrmSplash", [](QWidget* w) {
        auto* s = qobject_cast<FrmSplash*>(w);
        QTest::mouseClick(s->Image1, Qt::LeftButton);
        EXPECT_FALSE(s->isVisible());
        EXPECT_FALSE(s->Timer2->isActive());
    });
    ShowSplash();
}

// The first ShowSplash sets SplashShown, so the second showing starts only the fade and stays
// until clicked.
TEST_F(Splash, ShownAgainItNeverClosesByItself) {
    ui::modaltest::QueueDriver("FrmSplash", [](QWidget* w) { qobject_cast<FrmSplash*>(w)->Image1_Click(); });
    ShowSplash();
    ui::modaltest::QueueDriver("FrmSplash", [](QWidget* w) {
        auto* s = qobject_cast<FrmSplash*>(w);
        EXPECT_FALSE(s->Timer2->isActive());
        EXPECT_EQ(s->Alpha(), 0); // fades in afresh
        EXPECT_TRUE(s->Timer1->isActive());
        EXPECT_TRUE(s->isVisible());
        QTest::mouseClick(s->Image1, Qt::LeftButton);
        EXPECT_FALSE(s->isVisible());
    });
    ShowSplash();
    EXPECT_TRUE(SplashShown);
}

TEST_F(Splash, AboutBoxShowsTitleVersionAndContactText) {
    EXPECT_TRUE(
        sys::WriteSetting("ContactText", "电话：010-12345678\\n邮箱：help@school.example", dir()).ok());
    FrmAbout a;
    EXPECT_EQ(a.windowTitle(), "关于 Tolvane");
    EXPECT_EQ(a.lblTitle->text(), "Tolvane·全智能排课系统");
    EXPECT_EQ(a.lblVersion->text(), "版本 " + VersionText());
    EXPECT_EQ(a.lblDescription->text(), "电话：010-12345678\n邮箱：help@school.example");
    EXPECT_EQ(a.Cmdok->text(), "确定");
    EXPECT_EQ(a.cmdSysInfo->text(), "系统信息(&S)...");
    // VersionText is the major, minor and revision numbers joined by dots.
    EXPECT_EQ(VersionText(),
              QString("%1.%2.%3").arg(VersionMajor()).arg(VersionMinor()).arg(VersionRevision()));
}

TEST_F(Splash, SystemInformationStartsTheProgramOfTheSettingsOrSaysItIsUnavailable) {
    const QString prog = dir() + "/sysinfo";
    struct Case {
        QString setting;
        bool executable;
        bool starts;
    };
    // Only an existing file with the owner's execute bit is started; an empty setting, a missing
    // path and a file that cannot run each give the same message.
    const Case cases[] = {
        {"", false, false},
        {dir() + "/missing", false, false},
        {prog, false, false}, // a file that cannot run
        {prog, true, true},
    };
    // The script is written once, and each case only changes its permissions.
    QFile f(prog);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    for (const Case& c : cases) {
        ui::msgtest::Clear();
        ui::shelltest::Clear();
        QFile::setPermissions(prog, c.executable ? (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
                                                 : (QFile::ReadOwner | QFile::WriteOwner));
        EXPECT_TRUE(sys::WriteSetting("SystemInfoProgram", c.setting, dir()).ok());
        FrmAbout a;
        a.show();
        QTest::mouseClick(a.cmdSysInfo, Qt::LeftButton);
        if (c.starts) {
            EXPECT_TRUE(ui::msgtest::Shown().empty());
            ASSERT_EQ(ui::shelltest::Opened().size(), 1u);
            EXPECT_EQ(ui::shelltest::Opened()[0], prog);
        } else {
            ASSERT_EQ(ui::msgtest::Shown().size(), 1u) << c.setting.toStdString();
            EXPECT_EQ(ui::msgtest::Shown()[0].text, "此时系统信息不可用");
            EXPECT_EQ(ui::msgtest::Shown()[0].title, "Tolvane");
            EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbOKOnly);
            EXPECT_TRUE(ui::shelltest::Opened().empty());
        }
        // Whether the program starts or the message shows, the about box is not closed.
        EXPECT_TRUE(a.isVisible()); // the box stays open
    }
}

#include "shell/windows/Main.h"
#include "shell/windows/frmLogin.h"

TEST_F(Splash, StartUpShowsTheSplashThenTheLogInWindow) {
    // Main is run against a closed connection.
    Cnn.Close();
    // The driver resets this to false and then sets it if any visible frmLogin exists while the
    // splash is up.
    bool loginOpenDuringSplash = true;
    ui::modaltest::QueueDriver("FrmSplash", [&](QWidget* w) {
        loginOpenDuringSplash = false;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<frmLogin*>(t) && t->isVisible()) loginOpenDuringSplash = true;
        qobject_cast<FrmSplash*>(w)->Image1_Click();
    });
    // The start-up hook is cleared again after Main so that later tests do not show these windows.
    SetStartupWindows(ShowStartupWindows);
    EXPECT_EQ(Main(), 0);
    SetStartupWindows(nullptr);
    EXPECT_EQ(ui::modaltest::Shown(), (std::vector<QString>{"FrmSplash"}));
    EXPECT_FALSE(loginOpenDuringSplash);
    EXPECT_TRUE(ui::Instance<frmLogin>().isVisible());
    // After the splash, the log-in window is left open but not modal.
    EXPECT_FALSE(ui::IsShownModal(&ui::Instance<frmLogin>()));
}
