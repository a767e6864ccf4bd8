// The wheel over every grid window, as Qt hands a mouse's wheel turn on:
// over the fixed name column, the heading rows and a data cell, at both ends
// of the grid's range, and sideways with Shift or when every row is in view.
// The window lives and its grid scrolls.
#include "tests/views/TimetableFixture.h"

#include "tests/support/Wheel.h"
#include "views/windows/frmBjKb.h"
#include "views/windows/frmJsKb.h"
#include "views/windows/frmKB.h"
#include "ui/TreeView.h"

#include <QScrollBar>
#include <QTest>
#include <functional>
#include <vector>

namespace {

class WheelTest : public TimetableTest {
  protected:
    // Enough rows and columns that the grid scrolls both ways in a small window.
    void ManyClasses() {
        Example();
        for (int i = 2; i <= 30; ++i) {
            const QString c = AddClass(QStringLiteral("高一(%1)班").arg(i), "高中", "1", "");
            AddLesson(AddPlan(AddCourse(QStringLiteral("课%1").arg(i)), c, zhang), 1 + i % 5, 1 + i % 8);
        }
    }

    struct Area {
        const char* name;
        QPoint at;
    };
    // Points over the name column, the heading rows and a data cell, rowGap
    // pixels below the heading rows; with the corner (below the 查询 button
    // that lies over the corner of the combined views) when asked for.
    static std::vector<Area> Areas(grid::FlexGrid* g, int rowGap, bool corner) {
        const QPoint vp = g->viewport()->pos();
        const int fixedH = g->rowHeight(0) + (g->FixedRows() > 1 ? g->rowHeight(1) : 0);
        std::vector<Area> areas = {
            {"name column", vp + QPoint(g->columnWidth(0) / 2, fixedH + rowGap)},
            {"heading rows", vp + QPoint(g->columnWidth(0) + 30, fixedH / 2)},
            {"data cell", vp + QPoint(g->columnWidth(0) + 30, fixedH + rowGap)},
        };
        if (corner) areas.push_back({"corner", vp + QPoint(g->columnWidth(0) / 2, fixedH - 4)});
        return areas;
    }

    // Turns over the three areas of the grid at both ends of its range.
    void TurnEverywhere(QWidget* window, grid::FlexGrid* g) {
        window->showNormal();
        window->resize(520, 360);
        g->resize(std::min(g->width(), 480), std::min(g->height(), 300));
        QApplication::processEvents();
        QScrollBar* v = g->verticalScrollBar();
        QScrollBar* h = g->horizontalScrollBar();
        ASSERT_GT(v->maximum(), 0);
        ASSERT_GT(h->maximum(), 0);
        for (const Area& a : Areas(g, 20, false)) {
            SCOPED_TRACE(a.name);
            v->setValue(0);
            testwheel::Turn(g, a.at, 3); // up at the top
            EXPECT_EQ(v->value(), 0);
            testwheel::Turn(g, a.at, -1);
            EXPECT_GT(v->value(), 0);
            v->setValue(v->maximum());
            testwheel::Turn(g, a.at, -3); // down at the bottom
            EXPECT_EQ(v->value(), v->maximum());
            testwheel::Turn(g, a.at, 1);
            EXPECT_LT(v->value(), v->maximum());
            h->setValue(h->maximum());
            testwheel::Turn(g, a.at, -3, true); // at the right end
            EXPECT_EQ(h->value(), h->maximum());
            testwheel::Turn(g, a.at, 1, true);
            EXPECT_LT(h->value(), h->maximum());
        }
        EXPECT_TRUE(window->isVisible());
    }

    // Sideways from the name column, the heading rows, a data cell and the
    // corner: Shift with the wheel in a grid that scrolls down too, and a
    // plain turn in a grid tall enough for every row.
    void TurnSideways(QWidget* window, grid::FlexGrid* g) {
        const struct Shape {
            const char* name;
            int height; // of the grid, pixels
            Qt::KeyboardModifiers keys;
        } shapes[] = {{"Shift, rows to scroll", 300, Qt::ShiftModifier},
                      {"plain turn, every row in view", 900, Qt::NoModifier}};
        for (const Shape& s : shapes) {
            SCOPED_TRACE(s.name);
            window->showNormal();
            window->resize(520, s.height + 60);
            g->resize(std::min(g->width(), 480), s.height);
            QApplication::processEvents();
            QScrollBar* v = g->verticalScrollBar();
            QScrollBar* h = g->horizontalScrollBar();
            ASSERT_GT(h->maximum(), 0);
            if (s.keys == Qt::NoModifier) {
                ASSERT_EQ(v->maximum(), 0);
            }
            for (const Area& a : Areas(g, 10, true)) {
                SCOPED_TRACE(a.name);
                v->setValue(0);
                h->setValue(0);
                testwheel::Turn(g, a.at, -2, false, s.keys); // towards the user: to the right
                EXPECT_GT(h->value(), 0);
                EXPECT_EQ(v->value(), 0);
                const int right = h->value();
                testwheel::Turn(g, a.at, 1, false, s.keys);
                EXPECT_LT(h->value(), right);
            }
        }
        EXPECT_TRUE(window->isVisible());
    }
};

TEST_F(WheelTest, SidewaysInEveryGridWindow) {
    Example();
    const struct Window {
        const char* name;
        const char* menu;
        std::function<QWidget*()> window;
    } windows[] = {
        {"班级综合课表", "M_bjZhkb", [] { return static_cast<QWidget*>(&ui::Instance<frmBjKb>()); }},
        {"教师综合课表", "M_JsZhkb", [] { return static_cast<QWidget*>(&ui::Instance<frmJsKb>()); }},
        {"指定课表", "M_ZDBjKb",
         [] {
             frmKB& w = ui::Instance<frmKB>();
             w.TrvBj->ClickNode(ui::TreeView::FirstChild(w.TrvBj->Root(0)));
             return static_cast<QWidget*>(&w);
         }},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(RunCommand(w.menu));
        QWidget* window = w.window();
        TurnSideways(window, window->findChild<grid::FlexGrid*>("MSF"));
    }
}

TEST_F(WheelTest, CombinedClassTimetable) {
    ManyClasses();
    ASSERT_TRUE(RunCommand("M_bjZhkb"));
    frmBjKb& w = ui::Instance<frmBjKb>();
    TurnEverywhere(&w, w.MSF);
}

TEST_F(WheelTest, CombinedTeacherTimetable) {
    ManyClasses();
    for (int i = 0; i < 30; ++i)
        AddLesson(AddPlan(AddCourse(QStringLiteral("选修%1").arg(i)), c2,
                          AddTeacher(QStringLiteral("老师%1").arg(i), "数学组")),
                  1 + i % 5, 1 + i % 8);
    ASSERT_TRUE(RunCommand("M_JsZhkb"));
    frmJsKb& w = ui::Instance<frmJsKb>();
    TurnEverywhere(&w, w.MSF);
}

TEST_F(WheelTest, SingleTimetable) {
    Example();
    ASSERT_TRUE(RunCommand("M_ZDBjKb"));
    frmKB& w = ui::Instance<frmKB>();
    w.TrvBj->ClickNode(ui::TreeView::FirstChild(w.TrvBj->Root(0)));
    TurnEverywhere(&w, w.MSF);
}

} // namespace
