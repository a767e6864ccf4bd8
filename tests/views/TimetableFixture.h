#pragma once
// A small school for the timetable views: one model with weekdays of 4 + 4
// periods, two classes (高一(1)班 without stream, 高二(1)班 理), two teachers in
// two teaching groups, three plan rows and lessons at known slots. The
// commands of the views are registered; message boxes and modal windows go
// through their test hooks.
#include "shell/Commands.h"
#include "shell/Globals.h"
#include "tests/support/SchoolRows.h"
#include "sys/Guid.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"
#include "grid/FlexGrid.h"
#include "ui/TreeView.h"

#include <QFontMetrics>
#include <gtest/gtest.h>
#include <map>
#include <utility>

// Every text of the grid from row `from` on is whole: wrapped inside its
// column (where it breaks) it is no wider than the column and no higher than
// its row. Cells merged with others are left out.
inline void ExpectWholeTexts(const grid::FlexGrid& g, int from) {
    QFont bold = g.font();
    bold.setBold(true);
    for (int r = from; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c) {
            const QString text = grid::FlexGrid::DisplayText(g.TextMatrix(r, c));
            const grid::Span s = g.MergedSpan(r, c);
            if (text.trimmed().isEmpty() || s.rows > 1 || s.cols > 1) continue;
            const QFontMetrics fm(g.CellFontBold(r, c) ? bold : g.font());
            const QRect need =
                fm.boundingRect(QRect(0, 0, g.columnWidth(c) - 4, 1 << 20), Qt::TextWordWrap, text);
            EXPECT_LE(need.width(), g.columnWidth(c) - 4) << text.toStdString();
            EXPECT_LE(need.height(), g.rowHeight(r) - 2) << text.toStdString();
        }
}

void RegisterViewsCommands();

class TimetableTest : public testdb::SchoolTest {
  protected:
    void SetUp() override {
        SchoolTest::SetUp();
        ClearCommands();
        RegisterViewsCommands();
        ui::msgtest::Enable();
        ui::modaltest::Enable();
    }

    // The example: weekdays 1-5 (4 + 4), the classes, teachers, plan rows and lessons.
    void Example() {
        AddDays(5);
        c1 = AddClass("高一(1)班", "高中", "1", "");
        c2 = AddClass("高二(1)班", "高中", "2", "理");
        zhang = AddTeacher("张三", "数学组");
        li = AddTeacher("李四", "语文组");
        const QString math = AddCourse("数学"), chinese = AddCourse("语文");
        p1 = AddPlan(math, c1, zhang);
        p2 = AddPlan(chinese, c1, li);
        p3 = AddPlan(math, c2, zhang);
        AddLesson(p1, 1, 1);
        AddLesson(p1, 3, 2);
        AddLesson(p2, 2, 5);
        AddLesson(p3, 1, 2);
        AddLesson(p3, 5, 8);
    }

    void AddDays(int days, int m = 4, int a = 4, int e = 0, int first = 1) {
        schoolrows::AddWeekdays(xn, first, days, m, a, e);
    }
    QString AddClass(const QString& name, const db::Variant& jb, const db::Variant& nj,
                     const QString& stream) {
        return schoolrows::Add(schoolrows::Class{name, jb, nj, stream, "普通"});
    }
    QString AddTeacher(const QString& name, const db::Variant& group, const QString& zwjb = QString(),
                       const QString& zc = QString()) {
        return schoolrows::Add(schoolrows::Teacher{.name = name, .zc = zc, .zwjb = zwjb, .group = group});
    }
    // A plan row of 4 lessons a week.
    QString AddPlan(const QString& kc, const QString& bj, const QString& js,
                    const QString& model = QString()) {
        return SchoolTest::AddPlan(kc, bj, js, 4, model);
    }

    // The lessons the week of 指定课表 shows: each cell's text by (period, weekday).
    using WeekCells = std::map<std::pair<int, int>, QString>;
    static WeekCells Cells(const grid::FlexGrid& g) {
        WeekCells m;
        for (int r = 1; r < g.Rows(); ++r)
            for (int c = 1; c < g.Cols(); ++c)
                if (!g.TextMatrix(r, c).isEmpty()) m[{r, c}] = g.TextMatrix(r, c);
        return m;
    }
    // The class or teacher node with that text, under any root.
    static ui::TreeNode* Find(const ui::TreeView* t, const QString& text) {
        for (int i = 0; i < t->RootCount(); ++i)
            for (int k = 0; k < t->Root(i)->childCount(); ++k)
                if (ui::TreeView::Text(t->Root(i)->child(k)) == text) return t->Root(i)->child(k);
        return nullptr;
    }

    QString c1, c2, zhang, li, p1, p2, p3;
};
