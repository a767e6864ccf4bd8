// The single timetable view: the teacher and class trees, the grid's rows
// and shading, the lessons of a clicked node, and names that need quoting.
#include "tests/views/TimetableFixture.h"

#include "shell/Commands.h"
#include "views/SingleTimetable.h"
#include "shell/MainMenus.h"
#include "views/windows/frmJsKb.h"
#include "views/windows/frmKB.h"
#include "grid/FlexGrid.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"
#include "ui/TreeView.h"

#include <QApplication>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Tests the single-timetable window frmKB, opened on its teacher page by M_ZdJsKb and on its class
// page by M_ZDBjKb. Each test builds rows through the fixture, opens or reuses the one window
// instance, then reads the trees, the FlexGrid MSF and the tab SSTab1. The tests cover the tree
// entries, focus, caption, the grid's layout and shading, and the cells a node click or a tab
// change shows. They also cover the shape ReadZdKbShape derives from stored weekdays and lessons,
// and names with quotes.
class Single : public TimetableTest {
  protected:
    // A failed command is only recorded, not fatal, and the window instance is returned either
    // way.
    frmKB& Open(const char* command) {
        EXPECT_TRUE(RunCommand(command));
        return ui::Instance<frmKB>();
    }
    // Direct children's texts in tree order, so comparing lists also checks the sort.
    static QStringList Children(const ui::TreeNode* n) {
        QStringList l;
        for (int i = 0; i < n->childCount(); ++i)
            l << ui::TreeView::Text(n->child(i));
        return l;
    }
    static QStringList Roots(const ui::TreeView* t) {
        QStringList l;
        for (int i = 0; i < t->RootCount(); ++i)
            l << ui::TreeView::Text(t->Root(i));
        return l;
    }
};

TEST_F(Single, TreesOfTheExample) {
    Example();
    // The titles of 张三 are taken from his first row, which has none, so his node reads 张三--(:)
    // even though this row has titles.
    AddTeacher("张三", "数学组", "中层", "高级"); // a second row of the name: the first row's titles count
    Cnn.Execute("update info_js set 职务级别='一般', 职称='一级' where id=?", {li});
    // These lessons are in 高四 and 职高 classes, yet the class tree below still lists only 高一 and 高二.
    AddLesson(AddPlan(AddCourse("物理"), AddClass("高四(1)班", "高中", "4", ""), zhang), 1, 3);
    AddLesson(AddPlan(AddCourse("物理"), AddClass("职一班", "职高", "1", ""), zhang), 1, 4);
    frmKB& w = Open("M_ZdJsKb");
    ASSERT_EQ(w.TrvJs->RootCount(), 1);
    EXPECT_EQ(ui::TreeView::Key(w.TrvJs->Root(0)), "Teacher");
    EXPECT_EQ(ui::TreeView::Text(w.TrvJs->Root(0)), "教师");
    // 李四 comes before 张三, following pinyin order rather than insertion order.
    EXPECT_EQ(Children(w.TrvJs->Root(0)), QStringList({"李四--(一般:一级)", "张三--(:)"}));
    EXPECT_EQ(Roots(w.TrvBj), QStringList({"高一", "高二"}));
    // A grade root's key is its own name, while the teacher root's key is the fixed "Teacher".
    EXPECT_EQ(ui::TreeView::Key(w.TrvBj->Root(1)), "高二");
    EXPECT_EQ(Children(w.TrvBj->Root(0)), QStringList({"高一(1)班"}));
    EXPECT_EQ(w.TrvJs->font().family(), "宋体");
    EXPECT_TRUE(w.TrvBj->font().bold());
}

// Each command opens the window with the focus on the tree of its page.
TEST_F(Single, OpensOnTheTreeOfItsPage) {
    Example();
    // The teacher command runs again after the class command, so the focus is checked when the
    // page changes in both directions.
    for (const auto& [command, teachers] :
         {std::pair{"M_ZdJsKb", true}, {"M_ZDBjKb", false}, {"M_ZdJsKb", true}}) {
        frmKB& w = Open(command);
        w.activateWindow();
        // QApplication::focusWidget reports focus only for the active window, so the window is
        // made active first.
        QApplication::setActiveWindow(&w);
        EXPECT_EQ(QApplication::focusWidget(), teachers ? w.TrvJs : w.TrvBj) << command;
    }
}

TEST_F(Single, TabsSetTheCaptionAndLayOutTheGrid) {
    Example();
    frmKB& w = Open("M_ZDBjKb");
    const grid::FlexGrid& g = *w.MSF;
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_EQ(w.windowTitle(), "班级课表");
    // There is one heading row plus eight period rows, and one period column plus seven weekday
    // columns.
    EXPECT_EQ(g.Rows(), 9);
    EXPECT_EQ(g.Cols(), 8);
    EXPECT_EQ(g.TextMatrix(0, 0), "节/周");
    EXPECT_EQ(g.TextMatrix(0, 7), "星期日");
    EXPECT_EQ(g.TextMatrix(8, 0), "8");
    EXPECT_EQ(g.ColWidth(0), 600);
    EXPECT_EQ(g.ColWidth(7), 1600);
    EXPECT_EQ(g.RowHeight(0), 500);
    EXPECT_EQ(g.RowHeight(8), 600);
    EXPECT_EQ(g.CellBackColor(0, 3), QColor(128, 128, 255));
    EXPECT_EQ(g.CellForeColor(5, 0), QColor(255, 255, 128));
    EXPECT_EQ(g.CellAlignment(3, 3), Qt::AlignCenter);
    EXPECT_EQ(g.CellAlignment(0, 3), Qt::AlignCenter);
    EXPECT_EQ(g.CellAlignment(3, 0), Qt::AlignCenter);
    // Only rows 5 through 8 carry the grey background; rows 1 to 4 must not.
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(g.CellBackColor(r, 4) == QColor(239, 239, 239), r >= 5) << r;
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);

    // The same instance w is reused, so its caption and tab switch in place.
    Open("M_ZdJsKb");
    EXPECT_EQ(w.windowTitle(), "教师课表");
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
}

TEST_F(Single, ANodeClickShowsItsWeek) {
    Example();
    frmKB& w = Open("M_ZDBjKb");
    w.TrvBj->ClickNode(Find(w.TrvBj, "高二(1)班"));
    // The class has the stream 理, so each cell ends with the mark (理).
    EXPECT_EQ(Cells(*w.MSF), (std::map<std::pair<int, int>, QString>{{{2, 1}, "数学(张三)(理)"},
                                                                     {{8, 5}, "数学(张三)(理)"}}));
    w.TrvBj->ClickNode(Find(w.TrvBj, "高一(1)班"));
    EXPECT_EQ(Cells(*w.MSF), (std::map<std::pair<int, int>, QString>{
                                 {{1, 1}, "数学(张三)"}, {{2, 3}, "数学(张三)"}, {{5, 2}, "语文(李四)"}}));
    w.TrvJs->ClickNode(Find(w.TrvJs, "张三--(:)"));
    // A teacher's cell joins the course and the class with a carriage return.
    EXPECT_EQ(Cells(*w.MSF), (std::map<std::pair<int, int>, QString>{{{1, 1}, "数学\r高一(1)班"},
                                                                     {{2, 3}, "数学\r高一(1)班"},
                                                                     {{2, 1}, "数学\r高二(1)班(理)"},
                                                                     {{8, 5}, "数学\r高二(1)班(理)"}}));
    ExpectWholeTexts(*w.MSF, 1);
    // a grade root shows the lessons of a class of that name: none
    w.TrvBj->ClickNode(w.TrvBj->Root(0));
    EXPECT_TRUE(Cells(*w.MSF).empty());
    // changing the tab shows the week of the node the page's tree
    // highlights, read afresh; the trees keep their nodes
    w.TrvJs->ClickNode(Find(w.TrvJs, "李四--(:)"));
    const auto li = Cells(*w.MSF);
    EXPECT_FALSE(li.empty());
    w.SSTab1->setCurrentIndex(0);
    EXPECT_EQ(Cells(*w.MSF), li);
    EXPECT_EQ(w.windowTitle(), "教师课表");
    // Changing the tab leaves the teacher tree with its two nodes and adds no duplicates.
    EXPECT_EQ(w.TrvJs->Root(0)->childCount(), 2);
    w.SSTab1->setCurrentIndex(1); // its grade root: the lessons of a class of that name, none
    EXPECT_TRUE(Cells(*w.MSF).empty());
    EXPECT_EQ(w.windowTitle(), "班级课表");
    // None of the clicks or tab changes raised a message box.
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

TEST_F(Single, PeriodRows) {
    struct Case {
        int days, morning, afternoon;
        int lessonPeriod; // 0: no lesson
        int rows, shadeFrom, shadeTo;
    };
    const std::vector<Case> cases{
        {5, 4, 4, 9, 9, 5, 8},  // a lesson beyond the weekday's periods
        {0, 0, 0, 0, 1, 0, -1}, // no weekdays, no lessons: one row "1"
        {0, 0, 0, 3, 3, 0, -1}, // no weekdays, a stored lesson
        {5, 4, 5, 0, 9, 5, 9},  {3, 4, 9, 0, 13, 5, 13},
    };
    // Weekdays and lessons are cleared before each case, so every case starts from nothing.
    for (const Case& c : cases) {
        Cnn.Execute("delete from sz_xn_rq");
        Cnn.Execute("delete from kcb");
        AddDays(c.days, c.morning, c.afternoon);
        if (c.lessonPeriod)
            AddLesson(AddPlan(AddCourse("数学"), AddClass("班", "高中", "1", ""), AddTeacher("师", "组")), 1,
                      c.lessonPeriod);
        const views::ZdKbShape s = views::ReadZdKbShape(Cnn, xn, Week());
        EXPECT_EQ(s.rows, c.rows) << c.days << " " << c.lessonPeriod;
        // A shadeFrom of 0 in a case means no shading, which is checked as an empty range where
        // from exceeds to.
        if (c.shadeFrom) {
            EXPECT_EQ(s.shadeFrom, c.shadeFrom);
            EXPECT_EQ(s.shadeTo, c.shadeTo);
        } else {
            EXPECT_GT(s.shadeFrom, s.shadeTo);
        }
    }
    // the window of the first case
    Cnn.Execute("delete from sz_xn_rq");
    Cnn.Execute("delete from kcb");
    frmKB& w = Open("M_ZdJsKb");
    // With no weekdays and no lessons, the grid has one heading row and one period row labelled
    // "1".
    EXPECT_EQ(w.MSF->Rows(), 2);
    EXPECT_EQ(w.MSF->TextMatrix(1, 0), "1");
    AddDays(5);
    AddLesson(AddPlan(AddCourse("数学"), AddClass("班", "高中", "1", ""), AddTeacher("师", "组")), 2, 9);
    // The tab handler reads the shape again, so the lesson in period 9 shows up without reopening
    // the window: 1 heading row + 9 periods = 10 rows.
    w.SSTab1_Click(0);
    EXPECT_EQ(w.MSF->Rows(), 10);
}

TEST_F(Single, TheLargestMorningOfAllDaysStartsTheShading) {
    AddDays(5, 4, 4);
    // Five days of 4+4 and one day whose morning has 5 periods: the largest morning, 5, sets
    // shadeFrom to 6.
    AddDays(1, 5, 3, 0, 6);
    const views::ZdKbShape s = views::ReadZdKbShape(Cnn, xn, Week());
    EXPECT_EQ(s.rows, 8);
    EXPECT_EQ(s.shadeFrom, 6);
    EXPECT_EQ(s.shadeTo, 8); // 5 + 4 = 9 cut to the rows there are
}

TEST_F(Single, NamesAreBoundNotPasted) {
    AddDays(5);
    // Quotes appear in the plan name, the class and the teacher. Each is bound into the queries,
    // so the cells keep them intact and no message box appears.
    S_PkName = "O'Brien's";
    Cnn.Execute("update sz_xn set 排课名称=? where id=?", {S_PkName, xn});
    const QString bj = AddClass("O'班", "高中", "1", "文"), js = AddTeacher("D'Arcy", "组");
    AddLesson(AddPlan(AddCourse("语文"), bj, js), 3, 2);
    frmKB& w = Open("M_ZdJsKb");
    w.TrvJs->ClickNode(Find(w.TrvJs, "D'Arcy--(:)"));
    EXPECT_EQ(Cells(*w.MSF), (std::map<std::pair<int, int>, QString>{{{2, 3}, "语文\rO'班(文)"}}));
    w.TrvBj->ClickNode(Find(w.TrvBj, "O'班"));
    // The class's stream 文 appears as the mark (文) after the teacher.
    EXPECT_EQ(Cells(*w.MSF), (std::map<std::pair<int, int>, QString>{{{2, 3}, "语文(D'Arcy)(文)"}}));
    EXPECT_EQ(w.MSF->Rows(), 9);
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

// The toolbar's 指定课表 (key M_bjZhkb) opens the teacher page, its 综合课表 the teacher timetable.
TEST_F(Single, ToolbarKeysOpenTheirWindows) {
    Example();
    ASSERT_TRUE(RunCommand(ToolbarCommand("M_bjZhkb")));
    frmKB& w = ui::Instance<frmKB>();
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_EQ(w.windowTitle(), "教师课表");
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(RunCommand(ToolbarCommand("M_JsZhkb")));
    EXPECT_TRUE(ui::Instance<frmJsKb>().isVisible());
    // All four command names, including the toolbar keys, must be registered.
    for (const char* menu : {"M_bjZhkb", "M_JsZhkb", "M_ZdJsKb", "M_ZDBjKb"})
        EXPECT_TRUE(CommandRegistered(menu)) << menu;
}

TEST_F(Single, TeacherNodeNames) {
    // The teacher name is the text before the first "--"; a text without "--" is returned whole.
    EXPECT_EQ(views::TeacherOfNode("张三--(a:b)"), "张三");
    EXPECT_EQ(views::TeacherOfNode("张三"), "张三");
    EXPECT_EQ(views::TeacherOfNode("a--b--c"), "a");
    // GradeValues throws invalid_argument for a column argument that is not one of its accepted
    // names.
    EXPECT_THROW(views::GradeValues(Cnn, xn, "1; drop table kcb", "高中", "1"), std::invalid_argument);
}

} // namespace
