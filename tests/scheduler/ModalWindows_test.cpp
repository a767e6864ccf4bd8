// The program's modal windows in their own loops, as the program shows them,
// under what the window manager does: minimized, each comes back with its
// input and keeps the main window blocked, 自动排课 also in the middle of a
// run (which goes on to its end); closed, each has asked where it held input,
// and the main window's menu opens again by a click and by its key.
#include "tests/scheduler/SchedFixture.h"
#include "tests/support/CloseBox.h"
#include "tests/support/Gestures.h"
#include "tests/support/WindowManager.h"

#include "scheduler/windows/SchedulerCommands.h"
#include "scheduler/windows/frmAuto.h"
#include "shell/Commands.h"
#include "shell/windows/ShellCommands.h"
#include "shell/windows/frmMain.h"
#include "shell/windows/frmSetUser.h"
#include "shell/windows/frmXn.h"
#include "shell/windows/frmYHGL.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The main window's 系统 menu opened through the window system, by a click on
// its title or by Alt+S, and closed again: true when it opened.
bool SystemMenuOpens(frmMain& m, bool byKey) {
    QMenuBar* bar = m.menuBar();
    QAction* system = bar->actions().value(0);
    if (!system) return false;
    if (byKey) {
        wm::Key(&m, Qt::Key_S, "s", Qt::AltModifier);
    } else {
        QTest::mouseClick(m.windowHandle(), Qt::LeftButton, {},
                          bar->mapTo(&m, bar->actionGeometry(system).center()));
        wm::Settle();
    }
    QWidget* popup = QApplication::activePopupWidget();
    if (popup) {
        popup->close();
        wm::Settle();
    }
    return popup != nullptr;
}

class ModalWindows : public SchedTest {
  protected:
    void SetUp() override {
        SchedTest::SetUp();
        ClearCommands();
        RegisterSchedulerCommands();
        RegisterShellCommands();
        AddDays(5);
        SetQw("无限制", "无限制", 4);
        const QString bj = AddClass("高一(1)班");
        for (int i = 0; i < 4; ++i)
            rows << AddPlan(AddCourse(QString("课%1").arg(i)), bj, AddTeacher(QString("师%1").arg(i)), 4);
        // a user whose rights are all granted, to be unticked
        Cnn.Execute("INSERT INTO e_user (name, pwd, qx, admin) VALUES ('小李', '', '排课管理', 1)");
        const int64_t user = Cnn.LastInsertRowId();
        for (const char* item : {"M_KsPk", "M_User"}) {
            Cnn.Execute("INSERT INTO e_userqx (title, detail, contra, modname) VALUES (?, '', ?, '排课管理')",
                        {QString(item), QString(item)});
            Cnn.Execute("INSERT INTO e_userqxen (qxid, userid, enable) VALUES (?, ?, 1)",
                        {Cnn.LastInsertRowId(), user});
        }
        main = &ui::Instance<frmMain>();
        gesture::Activate(main);
        wm::Settle();
    }
    int Placed() {
        int n = 0;
        for (const QString& r : rows)
            n += Lessons(r);
        return n;
    }
    // Inside the window's loop: the window manager minimizes it; it is still
    // there, shown, with the main window blocked.
    void MinimizedComesBack(QWidget* w) {
        wm::Minimize(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->isMinimized());
        EXPECT_TRUE(ui::IsShownModal(w));
        EXPECT_FALSE(SystemMenuOpens(*main, false)) << "the main window takes a click";
        EXPECT_FALSE(SystemMenuOpens(*main, true)) << "the main window takes a key";
    }
    frmMain* main = nullptr;
    QStringList rows;
};

struct Kind {
    const char* name;
    const char* window;                  // the modal window's object name
    std::function<void()> show;          // the command that shows it, returning when it is closed
    std::function<void(QWidget*)> input; // the user's input in it
    std::function<bool(QWidget*)> holds; // the input is still there
    bool asks;                           // closing asks (input not saved)
};

TEST_F(ModalWindows, MinimizedEachComesBackAndClosedEachFreesTheMainWindow) {
    const auto tree = [](QWidget* w) { return static_cast<frmSetUser*>(w); };
    const Kind kinds[] = {
        {"用户设置, a right unticked", "frmSetUser", [] { ASSERT_TRUE(RunCommand("M_User")); },
         [tree](QWidget* w) {
             frmSetUser* f = tree(w);
             f->TV->expandAll();
             auto found = f->TV->findItems("小李", Qt::MatchExactly | Qt::MatchRecursive);
             ASSERT_FALSE(found.isEmpty());
             gesture::ClickNode(f->TV, found.first());
             ASSERT_GT(f->lstinfo->Count(), 0);
             ASSERT_TRUE(ui::ListView::Checked(f->lstinfo->Item(0)));
             gesture::ClickCheckBox(f->lstinfo, f->lstinfo->Item(0));
         },
         [tree](QWidget* w) { return !ui::ListView::Checked(tree(w)->lstinfo->Item(0)); }, true},
        {"选择排课模型", "frmXn", [] { ShowModelChooser(); }, [](QWidget*) {}, [](QWidget*) { return true; },
         false},
        {"用户管理, a name typed", "frmYHGL",
         [] {
             auto& f = ui::Instance<frmYHGL>();
             ui::ShowModal(&f);
             ui::Unload(&f);
         },
         [](QWidget* w) { gesture::Type(static_cast<frmYHGL*>(w)->txtYHXM, "小王"); },
         [](QWidget* w) { return static_cast<frmYHGL*>(w)->txtYHXM->text() == "小王"; }, true},
        {"自动排课, idle", "frmAuto", [] { ASSERT_TRUE(RunCommand("M_KsPk")); },
         [](QWidget* w) { gesture::ClickBox(static_cast<frmAuto*>(w)->chkJs); },
         [](QWidget* w) { return static_cast<frmAuto*>(w)->chkJs->isChecked(); }, false},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        ui::msgtest::Clear();
        int turns = 0;
        ui::modaltest::QueueLoopDriver(
            k.window, {[&](QWidget* w) {
                           ++turns;
                           wm::Settle();
                           k.input(w);
                           MinimizedComesBack(w);
                       },
                       // the loop goes on, with the input
                       [&](QWidget* w) {
                           ++turns;
                           EXPECT_TRUE(k.holds(w));
                           // the main window minimized and restored with it shown
                           wm::Minimize(main);
                           wm::Restore(main);
                       },
                       [&](QWidget* w) {
                           ++turns;
                           EXPECT_TRUE(w->isVisible());
                           EXPECT_FALSE(w->isMinimized());
                           EXPECT_TRUE(k.holds(w));
                           EXPECT_TRUE(ui::msgtest::Shown().empty()) << ui::msgtest::LastText().toStdString();
                           // the close box: asked where the window holds input, 否 keeps it
                           if (k.asks) {
                               EXPECT_FALSE(closebox::Click(w));
                               EXPECT_EQ(ui::msgtest::LastText(), ui::kDiscardInputQuestion);
                               EXPECT_TRUE(w->isVisible());
                               EXPECT_TRUE(k.holds(w));
                               ui::msgtest::QueueAnswer(ui::vbYes);
                           }
                           EXPECT_TRUE(closebox::Click(w));
                       }});
        k.show();
        EXPECT_EQ(turns, 3) << "the loop ended before the window was closed";
        EXPECT_TRUE(SystemMenuOpens(*main, false)) << "no click reaches the main window";
        gesture::Activate(main); // the window manager gives the main window the keys again
        EXPECT_TRUE(SystemMenuOpens(*main, true)) << "no key reaches the main window";
    }
}

// 自动排课 minimized in the middle of a run: the run goes on to its end, the
// window stays with it, and closes once the run is over.
TEST_F(ModalWindows, TheSchedulerMinimizedDuringARunGoesOn) {
    bool minimized = false;
    int turns = 0;
    ui::modaltest::QueueLoopDriver(
        "frmAuto", {[&](QWidget* w) {
                        ++turns;
                        auto& f = *static_cast<frmAuto*>(w);
                        f.WaitMs = 0;
                        f.RunEventsHook = [&] {
                            if (minimized) return;
                            minimized = true;
                            MinimizedComesBack(&f);
                            EXPECT_TRUE(f.Running());
                            EXPECT_FALSE(closebox::Click(&f)) << "a running scheduler closes";
                        };
                        QTest::mouseClick(f.Cmdok, Qt::LeftButton);
                        f.RunEventsHook = nullptr;
                    },
                    [&](QWidget* w) {
                        ++turns;
                        auto& f = *static_cast<frmAuto*>(w);
                        EXPECT_TRUE(minimized);
                        EXPECT_FALSE(f.Running());
                        EXPECT_EQ(Placed(), 16);
                        const int n = f.lstinfo->model()->rowCount();
                        EXPECT_TRUE(f.lstinfo->model()->index(n - 1, 0).data().toString().startsWith(
                            "本次排课记录共16条，当前完成了16条"));
                        EXPECT_TRUE(closebox::Click(&f));
                    }});
    ASSERT_TRUE(RunCommand("M_KsPk"));
    EXPECT_EQ(turns, 2) << "the loop ended before the window was closed";
    EXPECT_TRUE(SystemMenuOpens(*main, false));
}

} // namespace
