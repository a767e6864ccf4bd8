// 指定课表 reads the week once for each menu command, tab or node click: the
// command that turns the window to its other page (指定班级课表 on the teacher
// page, 指定教师课表 on the class page, the toolbar's 指定课表), also after a
// change elsewhere that the window catches up with, shows the page's week
// read once, as it now is. The window counts its loads of the week.
#include "tests/support/Gestures.h"
#include "tests/views/TimetableFixture.h"

#include "shell/Commands.h"
#include "shell/MainMenus.h"
#include "shell/windows/DatabaseView.h"
#include "views/windows/frmKB.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"
#include "ui/TreeView.h"

#include <QApplication>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

class WeekOnce : public TimetableTest {
  protected:
    static frmKB& window() { return ui::Instance<frmKB>(); }
    static void command(const QString& name) {
        ASSERT_TRUE(RunCommand(name));
        frmKB& w = window();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
    }
    // The root opened by its expand mark and the node under it clicked.
    static void pick(ui::TreeView* t, const QString& text) {
        ui::TreeNode* n = Find(t, text);
        ASSERT_NE(n, nullptr) << text.toStdString();
        if (!n->parent()->isExpanded()) gesture::ClickExpandMark(t, n->parent());
        gesture::ClickRow(t, n);
    }
};

} // namespace

TEST_F(WeekOnce, EachMenuCommandTabOrNodeClickReadsTheWeekOnce) {
    Example();
    const WeekCells none, li{{{5, 2}, "语文\r高一(1)班"}},
        c1{{{1, 1}, "数学(张三)"}, {{2, 3}, "数学(张三)"}, {{5, 2}, "语文(李四)"}},
        liLater{{{5, 2}, "语文\r高一(1)班"}, {{4, 4}, "语文\r高一(1)班"}};
    struct Step {
        const char* what;
        bool changed; // false: a control that worked before and still does
        std::function<void()> go;
        const char* caption;
        const WeekCells& week;
        int reloads; // loads again after a change elsewhere
    };
    const Step steps[] = {
        {"指定教师课表 opens the window", false, [] { command("M_ZdJsKb"); }, "教师课表", none, 0},
        {"李四 clicked", false, [] { pick(window().TrvJs, "李四--(:)"); }, "教师课表", li, 0},
        {"指定班级课表 on the teacher page", true, [] { command("M_ZDBjKb"); }, "班级课表", none, 0},
        {"高一(1)班 clicked", false, [] { pick(window().TrvBj, "高一(1)班"); }, "班级课表", c1, 0},
        {"指定教师课表 on the class page", true, [] { command("M_ZdJsKb"); }, "教师课表", li, 0},
        {"指定教师课表 on its own page", false, [] { command("M_ZdJsKb"); }, "教师课表", li, 0},
        {"the tab 班级 clicked", false, [] { gesture::ClickTab(window().SSTab1, 1); }, "班级课表", c1, 0},
        {"the toolbar's 指定课表 on the class page", true, [] { command(ToolbarCommand("M_bjZhkb")); },
         "教师课表", li, 0},
        {"指定班级课表, then a lesson of 李四 written elsewhere and 指定教师课表", true,
         [this] {
             command("M_ZDBjKb");
             AddLesson(p2, 4, 4);
         },
         "班级课表", c1, 0},
        {"指定教师课表 after the change: the week as it now is", true, [] { command("M_ZdJsKb"); },
         "教师课表", liLater, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.changed ? "new: " : "control: ") + s.what);
        const int64_t loads = window().WeekLoads();
        const int64_t reloads = DatabaseView::FollowReloads();
        s.go();
        frmKB& w = window();
        EXPECT_EQ(w.WeekLoads() - loads, 1);
        EXPECT_EQ(DatabaseView::FollowReloads() - reloads, s.reloads);
        EXPECT_EQ(w.windowTitle(), s.caption);
        EXPECT_EQ(Cells(*w.MSF), s.week);
    }
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}
