// The combined class and teacher timetables: the layout of the example school,
// the condition rebuild, the model without weekdays, the order of bands and
// rows, and lessons that have no column or no band value.
#include "tests/views/TimetableFixture.h"

#include "shell/Commands.h"
#include "views/CombinedTimetable.h"
#include "views/windows/frmBjKb.h"
#include "shell/windows/frmFind.h"
#include "views/windows/frmJsKb.h"
#include "grid/FlexGrid.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"
#include "ui/Guard.h"
#include "db/Recordset.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <random>

namespace {

using grid::Span;

// Fixture over the timetable school that opens the combined windows through their registered
// commands, drives the condition dialog of 查询 and reads the grid back as plain maps and lists.
class Combined : public TimetableTest {
  protected:
    // Only expects the command to succeed, so a failed command still goes on to the lookup; a
    // second Open of the same command gives back the window already open, as the model test near
    // the end checks.
    template <class W> W& Open(const char* command) {
        EXPECT_TRUE(RunCommand(command));
        return ui::Instance<W>();
    }
    // Runs 查询 with the terms given to the condition dialog (none: cancelled).
    void Find(ZhKbWindow& w, std::vector<cond::Term> terms, bool confirm = true) {
        // The driver has to be queued before the click on cmdFind, because the modal dialog that
        // click opens is handed to it; the terms are copied into the lambda so they outlive this
        // call.
        ui::modaltest::QueueDriver("frmFind", [terms, confirm](QWidget* d) {
            auto& f = *static_cast<frmFind*>(d);
            for (const cond::Term& t : terms)
                f.S_W->AddTerm(t);
            // Confirming clicks Cmdok; otherwise cmdQuit cancels, which the condition test uses to
            // check that nothing is rebuilt.
            QTest::mouseClick(confirm ? f.Cmdok : f.cmdQuit, Qt::LeftButton);
        });
        QTest::mouseClick(w.cmdFind, Qt::LeftButton);
    }
    // Every non-empty scrolling cell of a row, by column.
    static std::map<int, QString> Lessons(const grid::FlexGrid& g, int row) {
        std::map<int, QString> m;
        // Starts at column 1 because column 0 holds the labels; cells that trim to empty are
        // skipped, so the " " strip of a class band row and the "" strip of a teacher band row
        // both drop out, while lesson texts are kept untrimmed.
        for (int c = 1; c < g.Cols(); ++c)
            if (!g.TextMatrix(row, c).trimmed().isEmpty()) m[c] = g.TextMatrix(row, c);
        return m;
    }
    static QStringList Labels(const grid::FlexGrid& g) {
        QStringList l;
        // Starts at row 2, below the two fixed heading rows, and includes the empty last row,
        // which is why the expected label lists end with "".
        for (int r = 2; r < g.Rows(); ++r)
            l << g.TextMatrix(r, 0);
        return l;
    }
};

TEST_F(Combined, ClassTimetableOfTheExample) {
    Example();
    // Example gives 4 + 4 periods a day, so Kjs is 8 and the grid has seven day groups of eight
    // columns even though only five weekdays exist. A lesson on day d, period p lands in column 1
    // + (d-1)*8 + (p-1): day 3 period 2 gives 18, day 2 period 5 gives 13, day 5 period 8 gives
    // 40.
    frmBjKb& w = Open<frmBjKb>("M_bjZhkb");
    const grid::FlexGrid& g = *w.MSF;
    EXPECT_EQ(w.windowTitle(), "班级综合课表");
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w.Kjs, 8);
    EXPECT_EQ(g.Cols(), 1 + 7 * 8);
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(g.FixedCols(), 1);
    // Each band row is labelled from 级别 and 年级, for example "高中 1年级", and its classes follow it
    // one row each.
    EXPECT_EQ(Labels(g), QStringList({"高中 1年级", "高一(1)班", "高中 2年级", "高二(1)班", ""}));

    // header
    EXPECT_EQ(g.TextMatrix(0, 0), "");
    EXPECT_EQ(g.TextMatrix(1, 0), "班级");
    EXPECT_TRUE(g.CellFontBold(1, 0));
    EXPECT_EQ(g.TextMatrix(0, 1), "星    期    一");
    EXPECT_EQ(g.TextMatrix(0, 56), "星    期    日");
    // Row 1 numbers the periods within each day: column 9 is period 1 of the second day, column 16
    // its period 8.
    EXPECT_EQ(g.TextMatrix(1, 9), "1");
    EXPECT_EQ(g.TextMatrix(1, 16), "8");
    EXPECT_TRUE(g.CellFontBold(1, 16));
    // The span reads as start row, start column, rows, columns: column 3 lies in the first day's
    // group, which merges columns 1 to 8 of row 0; column 50 lies in the Sunday group, 49 to 56.
    EXPECT_EQ(g.MergedSpan(0, 3), (Span{0, 1, 1, 8}));
    EXPECT_EQ(g.MergedSpan(0, 50), (Span{0, 49, 1, 8}));
    EXPECT_EQ(g.MergedSpan(0, 0), (Span{0, 0, 1, 1}));
    EXPECT_EQ(g.MergedSpan(1, 3), (Span{1, 3, 1, 1}));
    EXPECT_EQ(g.CellAlignment(0, 5), Qt::AlignCenter);
    EXPECT_EQ(g.CellBackColor(0, 5), QColor(128, 128, 255));
    EXPECT_EQ(g.CellForeColor(0, 5), QColor(255, 255, 128));
    EXPECT_EQ(g.CellBackColor(1, 5), QColor(128, 128, 255));
    EXPECT_EQ(g.GridColor(), QColor(160, 160, 255));

    // band rows: bold centred label, one merged strip of blanks
    for (int r : {2, 4}) {
        EXPECT_TRUE(g.CellFontBold(r, 0));
        EXPECT_EQ(g.CellAlignment(r, 0), Qt::AlignCenter);
        EXPECT_EQ(g.TextMatrix(r, 30), " ");
        EXPECT_EQ(g.MergedSpan(r, 30), (Span{r, 1, 1, 56}));
        EXPECT_EQ(g.CellBackColor(r, 30), QColor(173, 178, 206));
    }
    // class rows: right-aligned names, the lessons at their columns
    EXPECT_EQ(g.CellAlignment(3, 0), Qt::AlignRight | Qt::AlignVCenter);
    // Cell text is the course and the teacher separated by \r; row 3 is 高一(1)班, which has no
    // stream.
    EXPECT_EQ(Lessons(g, 3),
              (std::map<int, QString>{{1, "数学\r张三"}, {13, "语文\r李四"}, {18, "数学\r张三"}}));
    // 高二(1)班 has stream 理, so the teacher's name carries "(理)".
    EXPECT_EQ(Lessons(g, 5), (std::map<int, QString>{{2, "数学\r张三(理)"}, {40, "数学\r张三(理)"}}));
    EXPECT_EQ(g.MergedSpan(3, 5), (Span{3, 5, 1, 1}));
    EXPECT_EQ(g.CellBackColor(3, 1), g.BackColor());
    // column 0 below row 0 in the heading colours, the empty last row included
    for (int r = 1; r < g.Rows(); ++r)
        EXPECT_EQ(g.CellBackColor(r, 0), QColor(128, 128, 255)) << r;
    EXPECT_EQ(g.CellForeColor(6, 0), QColor(255, 255, 128));

    // sizes: as designed, or larger where a text needs it
    EXPECT_EQ(g.ColWidth(0), 1600);
    EXPECT_EQ(g.ColWidth(56), 800); // no lesson
    EXPECT_GT(g.ColWidth(2), 800);  // 张三(理)
    for (int r = 0; r < g.Rows(); ++r)
        EXPECT_GE(g.RowHeight(r), 500) << r;
    ExpectWholeTexts(g, 1);
    EXPECT_TRUE(g.WordWrap());
    // DisplayText shows the stored \r as a line break.
    EXPECT_EQ(grid::FlexGrid::DisplayText(g.TextMatrix(5, 2)), "数学\n张三(理)");
}

TEST_F(Combined, TeacherTimetableOfTheExample) {
    Example();
    frmJsKb& w = Open<frmJsKb>("M_JsZhkb");
    const grid::FlexGrid& g = *w.MSF;
    EXPECT_EQ(w.windowTitle(), "教师综合课表");
    EXPECT_EQ(g.Cols(), 57);
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 0), "教师");
    // Teacher bands are the teaching groups, so each teacher sits under 数学组 or 语文组.
    EXPECT_EQ(Labels(g), QStringList({"数学组", "张三", "语文组", "李四", ""}));
    // Unlike the class window, whose strip holds " ", the teacher band strip is empty.
    EXPECT_EQ(g.TextMatrix(2, 20), "");
    EXPECT_EQ(g.MergedSpan(2, 20), (Span{2, 1, 1, 56}));
    EXPECT_EQ(g.CellBackColor(2, 20), QColor(173, 178, 206));
    // A teacher's cell names the class instead of the teacher, with the stream appended for
    // 高二(1)班.
    EXPECT_EQ(Lessons(g, 3), (std::map<int, QString>{{1, "数学\r高一(1)班"},
                                                     {2, "数学\r高二(1)班(理)"},
                                                     {18, "数学\r高一(1)班"},
                                                     {40, "数学\r高二(1)班(理)"}}));
    EXPECT_EQ(Lessons(g, 5), (std::map<int, QString>{{13, "语文\r高一(1)班"}}));
    EXPECT_GE(g.RowHeight(5), 500);
    // Lesson rows grow to at least 500, but the empty last row keeps the default height.
    EXPECT_EQ(g.RowHeight(6), grid::FlexGrid::DefaultRowHeight); // the empty last row
    ExpectWholeTexts(g, 1);
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

TEST_F(Combined, ConditionRebuildsTheGrid) {
    Example();
    frmBjKb& w = Open<frmBjKb>("M_bjZhkb");
    const grid::FlexGrid& g = *w.MSF;

    // No lesson falls on day 7, so only the two heading rows and the empty last row remain, while
    // the 57 columns stay.
    Find(w, {{cond::Join::And, "星期", cond::Op::Equal, "7"}});
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Cols(), 57);
    EXPECT_EQ(g.TextMatrix(0, 1), "星    期    一");
    EXPECT_EQ(g.TextMatrix(2, 0), "");

    // The day-7 term of the previous query does not carry over: both classes come back, but 李四's
    // 语文 at column 13 is filtered out.
    Find(w, {{cond::Join::And, "教师姓名", cond::Op::Equal, "张三"}});
    EXPECT_EQ(Labels(g), QStringList({"高中 1年级", "高一(1)班", "高中 2年级", "高二(1)班", ""}));
    EXPECT_EQ(Lessons(g, 3), (std::map<int, QString>{{1, "数学\r张三"}, {18, "数学\r张三"}}));

    // cancelled: unchanged
    Find(w, {{cond::Join::And, "星期", cond::Op::Equal, "7"}}, false);
    // After the cancel the grid still has the seven rows of the 张三 query.
    EXPECT_EQ(g.Rows(), 7);

    // confirmed without terms: every lesson
    Find(w, {});
    EXPECT_EQ(Lessons(g, 3).size(), 3u);

    // a class name with a quote is a quoted literal of the condition
    Find(w, {{cond::Join::And, "班级", cond::Op::Equal, "O'Neil班"}});
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

TEST_F(Combined, TeacherConditionOnOneClass) {
    Example();
    frmJsKb& w = Open<frmJsKb>("M_JsZhkb");
    // Only 张三 teaches 高二(1)班, so 李四 and the whole 语文组 band drop out.
    Find(w, {{cond::Join::And, "班级", cond::Op::Equal, "高二(1)班"}});
    EXPECT_EQ(Labels(*w.MSF), QStringList({"数学组", "张三", ""}));
    EXPECT_EQ(Lessons(*w.MSF, 3),
              (std::map<int, QString>{{2, "数学\r高二(1)班(理)"}, {40, "数学\r高二(1)班(理)"}}));
}

// Without Example there are no weekdays: Kjs is 0 and the class grid is only the label column. The
// class window stays silent, while the teacher window warns and leaves its three rows blank.
TEST_F(Combined, ModelWithoutWeekdays) {
    frmBjKb& bj = Open<frmBjKb>("M_bjZhkb");
    EXPECT_EQ(bj.Kjs, 0);
    EXPECT_EQ(bj.MSF->Cols(), 1);
    EXPECT_EQ(bj.MSF->Rows(), 3);
    EXPECT_EQ(bj.MSF->TextMatrix(1, 0), "班级");
    EXPECT_TRUE(ui::msgtest::Shown().empty());

    frmJsKb& js = Open<frmJsKb>("M_JsZhkb");
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].text, "您可能还未设置上课时间");
    EXPECT_EQ(ui::msgtest::Shown()[0].title, "提示");
    EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbInformation);
    EXPECT_EQ(js.MSF->Rows(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < js.MSF->Cols(); ++c)
            EXPECT_EQ(js.MSF->TextMatrix(r, c), "");

    Find(js, {});
    // The teacher window repeats the warning at every confirmed 查询, so there are now two.
    EXPECT_EQ(ui::msgtest::Shown().size(), 2u); // again at every confirmed 查询
}

TEST_F(Combined, BandsAndRowsInPinyinOrderIdsAside) {
    // One day of one morning period and no afternoon, so the last argument of LoadZhKb below is 1,
    // the periods per day.
    AddDays(1, 1, 0);
    const QString kc = AddCourse("数学"), js = AddTeacher("周老师", "数学组");
    // classes and teachers entered out of order; two classes share a name
    const QStringList names{"张班", "安班", "李班", "安班"};
    for (const QString& n : names)
        AddLesson(AddPlan(kc, AddClass(n, "高中", "1", ""), js), 1, 1);
    AddLesson(AddPlan(kc, AddClass("初一班", "初中", "1", ""), js), 1, 1);
    for (const char* t : {"赵老师", "陈老师", "艾老师"})
        AddLesson(AddPlan(kc, c1 = AddClass("甲班", "高中", "2", ""), AddTeacher(t, "语文组")), 1, 1);

    // " 1=1 " is a condition that matches every lesson.
    const auto bands = views::LoadZhKb(Cnn, views::ClassKind(), xn, " 1=1 ", 1);
    // Three bands: 初中 1年级 sorts before 高中 1年级 and 高中 2年级 by pinyin, not by insertion order.
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[0].label, "初中 1年级");
    EXPECT_EQ(bands[1].label, "高中 1年级");
    QStringList order;
    for (const auto& e : bands[1].rows)
        order << e.name;
    // Pinyin order 安, 李, 张 rather than the order the classes were added; the two 安班 rows stay
    // separate.
    EXPECT_EQ(order, QStringList({"安班", "安班", "李班", "张班"}));
    // Rows sharing a name are ordered by id.
    EXPECT_LT(bands[1].rows[0].id, bands[1].rows[1].id);

    const auto teachers = views::LoadZhKb(Cnn, views::TeacherKind(), xn, " 1=1 ", 1);
    // Two teacher bands, 数学组 and 语文组; index 1 is 语文组, whose teachers sort as 艾, 陈, 赵.
    ASSERT_EQ(teachers.size(), 2u);
    order.clear();
    for (const auto& e : teachers[1].rows)
        order << e.name;
    EXPECT_EQ(order, QStringList({"艾老师", "陈老师", "赵老师"}));
}

// Lessons without a column are not drawn; their class keeps its row.
TEST_F(Combined, LessonsOutsideTheWeekAreSkipped) {
    AddDays(5);
    const QString kc = AddCourse("数学"), js = AddTeacher("张三", "数学组");
    const QString bj = AddClass("高一(1)班", "高中", "1", "");
    const QString plan = AddPlan(kc, bj, js);
    struct Case {
        db::Variant day, period;
    };
    // Each of these lessons has a day outside 1 to 7, a period outside 1 to 8, or a null, so none
    // maps to a column.
    for (const Case& c :
         std::vector<Case>{{0, 1}, {8, 1}, {-1, 2}, {1, 0}, {1, 9}, {2, -3}, {nullptr, 1}, {1, nullptr}})
        AddLesson(plan, c.day, c.period);
    // Day 7 period 8 gives 1 + 6*8 + 7 = 56, the last column.
    AddLesson(plan, 7, 8); // the last column
    for (const auto* kind : {&views::ClassKind(), &views::TeacherKind()}) {
        const auto bands = views::LoadZhKb(Cnn, *kind, xn, " 1=1 ", 8);
        ASSERT_EQ(bands.size(), 1u);
        ASSERT_EQ(bands[0].rows.size(), 1u);
        // The class or teacher keeps its row with exactly the one lesson that has a column.
        ASSERT_EQ(bands[0].rows[0].cells.size(), 1u);
        EXPECT_EQ(bands[0].rows[0].cells[0].col, 56);
    }
    frmBjKb& w = Open<frmBjKb>("M_bjZhkb");
    EXPECT_EQ(Lessons(*w.MSF, 3), (std::map<int, QString>{{56, "数学\r张三"}}));
}

// A class without 级别/年级 and a teacher without 教研组 keep their lessons.
TEST_F(Combined, MissingBandValuesKeepTheirRows) {
    AddDays(5);
    const QString kc = AddCourse("数学");
    const QString nullTeacher = AddTeacher("无组老师", nullptr), emptyTeacher = AddTeacher("空组老师", "");
    AddLesson(AddPlan(kc, AddClass("无级班", nullptr, nullptr, ""), nullTeacher), 1, 1);
    AddLesson(AddPlan(kc, AddClass("空级班", "", "", ""), emptyTeacher), 1, 2);

    frmBjKb& bj = Open<frmBjKb>("M_bjZhkb");
    // A null or empty 级别 and 年级 both give the label " 年级"; each class still gets its own band.
    EXPECT_EQ(Labels(*bj.MSF), QStringList({" 年级", "无级班", " 年级", "空级班", ""}));
    EXPECT_EQ(Lessons(*bj.MSF, 3), (std::map<int, QString>{{1, "数学\r无组老师"}}));
    EXPECT_EQ(Lessons(*bj.MSF, 5), (std::map<int, QString>{{2, "数学\r空组老师"}}));

    frmJsKb& js = Open<frmJsKb>("M_JsZhkb");
    // A null or empty 教研组 gives an empty band label, and the teacher's lesson stays in place.
    EXPECT_EQ(Labels(*js.MSF), QStringList({"", "无组老师", "", "空组老师", ""}));
    EXPECT_EQ(Lessons(*js.MSF, 3), (std::map<int, QString>{{1, "数学\r无级班"}}));
}

// The one query of a fill gives what the queries per band, per class and per
// lesson list give: the same rows under the same bands, the same cells.
TEST_F(Combined, OneQueryGivesWhatTheQueriesPerBandAndRowGive) {
    // Five days of 3 + 3 periods give 6 periods a day; the fixed seed keeps the random school the
    // same on every run.
    AddDays(5, 3, 3);
    std::mt19937 rng(7);
    // Days 0 to 8 and periods 0 to 7 include values outside the week, so skipped lessons are
    // exercised too.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<QString> teachers, courses;
    for (int t = 0; t < 6; ++t)
        teachers.push_back(
            AddTeacher(QStringLiteral("师%1").arg(t),
                       t % 3 ? db::Variant(QStringLiteral("组%1").arg(t % 3)) : db::Variant()));
    for (int k = 0; k < 4; ++k)
        courses.push_back(AddCourse(QStringLiteral("课%1").arg(k)));
    for (int g = 1; g <= 3; ++g)
        for (int i = 0; i < 3; ++i) {
            // Classes 0 and 2 of a grade share a name, every class but the first gets stream 理,
            // and grade 3 has a null 级别.
            const QString bj =
                AddClass(QStringLiteral("%1-%2班").arg(g).arg(i % 2),
                         g == 3 ? db::Variant() : db::Variant("高中"), QString::number(g), i ? "理" : "");
            for (const QString& kc : courses) {
                const QString plan = AddPlan(kc, bj, teachers[pick(0, 5)]);
                for (int n = 0; n < 4; ++n)
                    AddLesson(plan, pick(0, 8), pick(0, 7));
            }
        }
    using Cells = std::map<int, QString>;
    using Rows = std::map<QString, Cells>; // "band|name|id"
    for (const auto* kind : {&views::ClassKind(), &views::TeacherKind()}) {
        Rows one;
        for (const auto& b : views::LoadZhKb(Cnn, *kind, xn, " 1=1 ", 6))
            for (const auto& e : b.rows) {
                Cells& cells = one[b.label + "|" + e.name + "|" + e.id];
                for (const auto& c : e.cells)
                    cells[c.col] = c.text;
            }
        // the queries per band, per row and per lesson, bands matched with IS NULL
        Rows many;
        // The lesson table text takes the condition through arg, and its query takes xn as the
        // first parameter.
        const QString table = kind->lessonTable.arg(" 1=1 ");
        db::Recordset bands =
            Cnn.Query("select distinct " + kind->bandCols.join(",") + " from " + table, {xn});
        for (; !bands.Eof(); bands.MoveNext()) {
            QStringList match, labels;
            db::Params params{xn};
            for (int i = 0; i < kind->bandCols.size(); ++i) {
                labels << bands[i].toString();
                // A null band value is matched with "is null", since "=?" with a null parameter
                // matches no row.
                if (bands[i].isNull()) {
                    match << kind->bandCols[i] + " is null";
                } else {
                    match << kind->bandCols[i] + "=?";
                    params.push_back(bands[i]);
                }
            }
            db::Recordset rows = Cnn.Query("select distinct " + kind->nameCol + "," + kind->idCol + " from " +
                                               table + " where " + match.join(" and "),
                                           params);
            for (; !rows.Eof(); rows.MoveNext()) {
                Cells& cells =
                    many[kind->bandLabel(labels) + "|" + rows[0].toString() + "|" + rows[1].toString()];
                db::Recordset ls = Cnn.Query("select * from " + table + " where " + kind->idCol + "=? and " +
                                                 match.join(" and ") + " order by kcb_order",
                                             [&] {
                                                 db::Params p = params;
                                                 // The id is inserted right after xn to follow the
                                                 // order of the placeholders: the table's own, then
                                                 // idCol, then the band values.
                                                 p.insert(p.begin() + 1, rows[1]);
                                                 return p;
                                             }());
                for (; !ls.Eof(); ls.MoveNext()) {
                    const int col = views::ZhKbColumn(6, ls["星期"].toInt(), ls["课节"].toInt());
                    // Only positive columns are kept, matching what the single query draws.
                    if (col > 0)
                        cells[col] =
                            views::LessonText(ls["课程名"].toString(), ls[kind->secondCol].toString(),
                                              ls["文理类型"].toString());
                }
            }
        }
        // Both maps must agree on every key and every cell text.
        EXPECT_EQ(one, many);
        // At least six rows guard against both sides being empty and comparing equal.
        EXPECT_GE(one.size(), 6u);
    }
}

TEST_F(Combined, OtherModelsStayOutAndASecondOpenShowsTheTimetableAsItIsNow) {
    Example();
    const QString other = AddModel("2026-2027", "2", "别的");
    // This lesson belongs to another model and must not appear in the window of the current one.
    AddLesson(AddPlan(AddCourse("美术"), c1, li, other), 4, 4);
    frmBjKb& w = Open<frmBjKb>("M_bjZhkb");
    EXPECT_EQ(Lessons(*w.MSF, 3).size(), 3u);
    AddLesson(p2, 4, 4);
    // The second run brings the open window forward and refills it, so the lesson added after
    // opening is shown.
    EXPECT_EQ(&Open<frmBjKb>("M_bjZhkb"), &w); // brought forward, caught up
    EXPECT_EQ(Lessons(*w.MSF, 3).size(), 4u);
}

TEST_F(Combined, AConditionTheDatabaseRefusesIsReported) {
    Example();
    frmBjKb& w = Open<frmBjKb>("M_bjZhkb");
    w.MSFIni();
    // Display alone lets the database error escape; under ui::Guard the same call shows one 警告
    // message and leaves the grid enabled.
    EXPECT_THROW(w.Display("no_such_column = 1"), db::DbError);
    ui::Guard([&] { w.Display("no_such_column = 1"); });
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, "警告");
    EXPECT_TRUE(w.MSF->isEnabled());
}

TEST_F(Combined, CommandsAskForAModelFirst) {
    Example();
    // With no model chosen and a guard that declines, each of the four commands refuses to open.
    S_Xn.clear();
    SetModelGuard([] { return false; });
    EXPECT_FALSE(RunCommand("M_bjZhkb"));
    EXPECT_FALSE(RunCommand("M_JsZhkb"));
    EXPECT_FALSE(RunCommand("M_ZdJsKb"));
    EXPECT_FALSE(RunCommand("M_ZDBjKb"));
    // The guard is reset so later tests run without it.
    SetModelGuard(nullptr);
}

} // namespace
