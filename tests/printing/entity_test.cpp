// The per-teacher and per-class week blocks and the course lesson lists,
// read back from the written workbook.
#include "printing/EntitySheets.h"
#include "tests/printing/PrintFixture.h"

#include <algorithm>

using namespace printing;
using printtest::PrintTest;

namespace {

// Gives every test one teacher block layout: Monday has nine periods and Saturday four. Class 1's
// 语文 plan `a` is taught by zs and class 2's 数学 plan `b` by ls. Lessons are placed by weekday then
// period. Lesson(a, 6, 9) lands on Saturday period 9, past Saturday's own four, so each block
// still draws rows for the longest day.
class EntityTest : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        Weekday(1, 4, 4, 1); // nine periods on the longest day
        Weekday(6, 4, 0, 0);
        TwoOfEach("初一1班", "初一2班");
        a = Plan(c1, yw, zs, 3);
        b = Plan(c2, sx, ls, 3);
        Lesson(a, 1, 1);
        Lesson(a, 6, 9);
        Lesson(b, 3, 2);
    }
    // The two teachers in list order, zs then ls; the flags set which ones get a block, and the
    // display text becomes the block title with 任课表 appended.
    std::vector<ListEntry> teachers(bool first = true, bool second = true) const {
        return {ListEntry{zs, QStringLiteral("语文组 张三"), first},
                ListEntry{ls, QStringLiteral("数学组 李四"), second}};
    }
    QString a, b;
    sheet::Sheet s;
};

// Each block is a merged title row, a 课节/星期 heading row and nine period rows, followed by two
// empty rows. Weekday w goes in column w+2 (Monday is C) and period p in row p+2 inside the block.
// The second block therefore starts at row 1+11+2 = 14.
TEST_F(EntityTest, TeacherBlocksOneBelowTheOther) {
    ASSERT_TRUE(ViewJs(Cnn, s, XnId, teachers(), bar).ok());
    const xlsxread::Book x = Written(s);
    EXPECT_EQ(x.text("B1"), QStringLiteral("语文组 张三任课表"));
    EXPECT_TRUE(x.merges.contains("B1:I1"));
    EXPECT_TRUE(x.bold("B1"));
    EXPECT_EQ(x.size("B1"), 21);
    EXPECT_EQ(x.halign("B1"), "center");
    EXPECT_EQ(x.valign("B1"), "center");
    EXPECT_EQ(x.text("B2"), QStringLiteral("课节/星期"));
    const QStringList days{"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    for (int w = 0; w < 7; ++w) {
        const QString ref = sheet::ColumnName(w + 3) + "2";
        EXPECT_EQ(x.text(ref), days[w]);
        EXPECT_EQ(x.halign(ref), "center");
        EXPECT_TRUE(x.bold(ref));
        EXPECT_EQ(x.size(ref), 9);
    }
    for (int p = 1; p <= 9; ++p) {
        const QString ref = QString("B%1").arg(p + 2);
        EXPECT_EQ(x.text(ref), QStringLiteral("第%1节").arg(p));
        EXPECT_TRUE(x.bold(ref));
        EXPECT_EQ(x.size(ref), 9);
        EXPECT_EQ(x.rowHeight(p + 2), 35);
    }
    EXPECT_EQ(x.text("C3"), QStringLiteral("语文(初一1班)"));
    // Saturday is weekday 6, so column 6+2 = H; period 9 is row 9+2 = 11.
    EXPECT_EQ(x.text("H11"), QStringLiteral("语文(初一1班)")); // 星期六 第9节
    EXPECT_EQ(x.border("B2"), "LTRB");
    EXPECT_EQ(x.border("I11"), "LTRB");
    // Borders stop at the last period row (11), so the first gap row stays unbordered.
    EXPECT_EQ(x.border("B12"), "");
    EXPECT_EQ(x.rowHeight(2), 35);
    for (const char* c : {"B", "C", "I"})
        EXPECT_EQ(x.colWidth(c), 12) << c;
    EXPECT_TRUE(x.text("B12").isEmpty());
    EXPECT_TRUE(x.text("B13").isEmpty());
    // the second block: title in row 14, heading in 15, periods from 16
    EXPECT_EQ(x.text("B14"), QStringLiteral("数学组 李四任课表"));
    EXPECT_TRUE(x.merges.contains("B14:I14"));
    EXPECT_EQ(x.size("B14"), 21);
    EXPECT_EQ(x.text("B15"), QStringLiteral("课节/星期"));
    EXPECT_EQ(x.text("B16"), QStringLiteral("第1节"));
    // In the second block, period 2 is row 14+2+1 = 17, and Wednesday is column 3+2 = E.
    EXPECT_EQ(x.text("E17"), QStringLiteral("数学(初一2班)")); // 星期三 第2节
    EXPECT_EQ(x.border("I24"), "LTRB");
    EXPECT_EQ(x.border("I25"), "");
    // The bar's maximum is the number of list items, and its value is back at 0 once the sheets
    // are written.
    EXPECT_EQ(bar.Max(), 2);
    EXPECT_EQ(bar.Value(), 0);
}

// In a class block each lesson cell names the teacher, where a teacher block names the class.
TEST_F(EntityTest, ClassBlocksNameTheTeacher) {
    const std::vector<ListEntry> classes{{c1, QStringLiteral("初中 1年级 初一1班"), true}};
    ASSERT_TRUE(ViewBj(Cnn, s, XnId, classes, bar).ok());
    EXPECT_EQ(s.Text(1, 2), QStringLiteral("初中 1年级 初一1班课程表"));
    EXPECT_EQ(s.Text(3, 3), QStringLiteral("语文(张三)"));
    EXPECT_EQ(s.UsedRows(), 12); // the fixed eleven formatted rows reach row 12
}

// An unchecked entry still advances the bar, but it takes no rows. The checked second teacher is
// therefore drawn from row 1, and nothing starts at row 14.
TEST_F(EntityTest, UncheckedItemsCostAStepButNoBlock) {
    std::vector<int> values; // the bar's value at each change, once its maximum is the item count
    // Only changes made while the maximum equals the item count are recorded, so earlier phases of
    // the bar cannot match.
    bar.SetListener([&](int max, int value) {
        if (max == 2) values.push_back(value);
    });
    ASSERT_TRUE(ViewJs(Cnn, s, XnId, teachers(false, true), bar).ok());
    EXPECT_EQ(s.Text(1, 2), QStringLiteral("数学组 李四任课表"));
    EXPECT_EQ(s.Text(14, 2), QString());
    // the unchecked first item moved the bar to 1 before the second's block
    // took it to 2
    const auto one = std::find(values.begin(), values.end(), 1);
    ASSERT_NE(one, values.end());
    EXPECT_NE(std::find(one, values.end(), 2), values.end());
    EXPECT_EQ(bar.Max(), 2);
}

// Each of these positions falls outside the grid. Period 0 maps to the heading row 2, period 10 to
// gap row 12 and period 12 to the next title row 14. Weekday 8 maps to column J and weekday 0 to
// the label column B.
TEST_F(EntityTest, LessonsOutsideTheBlockAreSkipped) {
    Lesson(a, 1, 0);  // would write into the heading row
    Lesson(a, 1, 10); // past P: would write into the gap or the next block
    Lesson(a, 1, 12);
    Lesson(a, 8, 1); // no such weekday
    Lesson(a, 0, 1); // would write into the label column
    ASSERT_TRUE(ViewJs(Cnn, s, XnId, teachers(), bar).ok());
    EXPECT_EQ(s.Text(2, 2), QStringLiteral("课节/星期"));
    EXPECT_EQ(s.Text(2, 3), QStringLiteral("星期一"));
    EXPECT_EQ(s.Text(12, 3), QString());
    EXPECT_EQ(s.Text(14, 3), QString());
    EXPECT_EQ(s.Text(3, 2), QStringLiteral("第1节"));
    // Nine columns means column I, Sunday, is the rightmost used, so weekday 8 wrote nothing into
    // J.
    EXPECT_EQ(s.UsedColumns(), 9);
}

// With ls's teacher row gone, class 2's Wednesday period 2 lesson is dropped. The weekday headings
// and period labels are still written.
TEST_F(EntityTest, LessonsWithoutATeacherRowAreNotShown) {
    Cnn.Execute("delete from info_js where id=?", {ls});
    const std::vector<ListEntry> classes{{c2, QStringLiteral("初中 1年级 初一2班"), true}};
    ASSERT_TRUE(ViewBj(Cnn, s, XnId, classes, bar).ok());
    // the block is drawn, only the lesson without its teacher row is not
    EXPECT_EQ(s.Text(1, 2), QStringLiteral("初中 1年级 初一2班课程表"));
    EXPECT_EQ(s.Text(2, 5), QStringLiteral("星期三"));
    EXPECT_EQ(s.Text(4, 2), QStringLiteral("第2节"));
    EXPECT_EQ(s.Text(4, 5), QString()); // 星期三 第2节
}

// Without any school days the call is refused with a message, before anything on the sheet is
// cleared or written.
TEST_F(EntityTest, NoWeekdaysLeavesTheSheetAlone) {
    s.Cells(1, 1).SetValue("earlier");
    Cnn.Execute("delete from sz_xn_rq");
    const sys::Status r = ViewJs(Cnn, s, XnId, teachers(), bar);
    EXPECT_TRUE(r.refused());
    EXPECT_EQ(r.message(), QStringLiteral("您还未设置上课日期"));
    EXPECT_EQ(s.Text(1, 1), QStringLiteral("earlier"));
}

// Builds a five-day week with two teachers and two classes. Each test adds its own courses, plans
// and lessons.
class CourseListTest : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        Week(5, 4, 4, 0);
        zs = Teacher("张三", "语文组");
        ls = Teacher("李四", "数学组");
        c1 = Class("1班", "初中", "1");
        c2 = Class("2班", "初中", "2");
    }
    QString zs, ls, c1, c2;
    sheet::Sheet s;
};

// The 语文 list holds three lessons in rows 3 to 5, sorted by teacher then weekday then period. 李四
// (l) sorts before 张三 (z), and 张三's Monday period 2 comes before his Wednesday period 4. Rows 6
// and 7 are left empty, so 化学, which has no lessons, gets its title at row 8 and its heading at
// row 9.
TEST_F(CourseListTest, BlocksOfThreeAndNoLessons) {
    const QString yw = Course("语文", "语文组"), hx = Course("化学", "理化组");
    const QString a = Plan(c1, yw, zs, 3), b = Plan(c2, yw, ls, 3);
    Plan(c1, hx, ls, 2);
    Lesson(b, 2, 1);
    Lesson(a, 3, 4);
    Lesson(a, 1, 2);
    ViewKc(Cnn, s, XnId, {{"语文组 语文", "语文"}, {"理化组 化学", "化学"}}, bar);
    const xlsxread::Book x = Written(s);
    EXPECT_EQ(x.text("B1"), QStringLiteral("语文组 语文"));
    EXPECT_TRUE(x.merges.contains("B1:G1"));
    EXPECT_EQ(x.size("B1"), 20);
    EXPECT_TRUE(x.bold("B1"));
    const QStringList heads{"级别", "年级", "班级", "教师姓名", "星期", "课节"};
    for (int i = 0; i < 6; ++i) {
        const QString ref = sheet::ColumnName(i + 2) + "2";
        EXPECT_EQ(x.text(ref), heads[i]);
        EXPECT_EQ(x.size(ref), 13);
        EXPECT_EQ(x.halign(ref), "center");
    }
    // ordered by teacher name (pinyin), weekday, period
    EXPECT_EQ(x.text("E3"), QStringLiteral("李四"));
    EXPECT_EQ(x.text("D3"), QStringLiteral("2班"));
    EXPECT_EQ(x.text("C3"), QStringLiteral("2"));
    EXPECT_EQ(x.halign("D3"), "center");
    EXPECT_EQ(x.text("E4"), QStringLiteral("张三"));
    // Column F holds the weekday and G the period, so the 张三 row reads Monday, period 2.
    EXPECT_EQ(x.value("F4").toDouble(), 1);
    EXPECT_EQ(x.value("G4").toDouble(), 2);
    EXPECT_EQ(x.text("E5"), QStringLiteral("张三"));
    EXPECT_EQ(x.value("F5").toDouble(), 3);
    EXPECT_EQ(x.border("G5"), "LTRB");
    EXPECT_EQ(x.border("B6"), "");
    EXPECT_TRUE(x.text("B6").isEmpty());
    EXPECT_TRUE(x.text("B7").isEmpty());
    // the second course has no lesson: title in row 8, bordered heading row 9
    // only; printed on a worksheet of its own, from row 1
    EXPECT_EQ(s.Text(8, 2), QStringLiteral("理化组 化学"));
    EXPECT_EQ(s.Text(9, 2), QStringLiteral("级别"));
    // The last argument selects the workbook's second worksheet, where the 化学 list restarts at row
    // 1.
    const xlsxread::Book y = Written(s, QStringLiteral("out.xlsx"), 1);
    EXPECT_EQ(y.sheets, (QStringList{QStringLiteral("语文组 语文"), QStringLiteral("理化组 化学")}));
    EXPECT_EQ(y.text("B1"), QStringLiteral("理化组 化学"));
    EXPECT_TRUE(y.merges.contains("B1:G1"));
    EXPECT_EQ(y.text("B2"), QStringLiteral("级别"));
    EXPECT_EQ(y.border("B2"), "LTRB");
    EXPECT_EQ(y.border("G2"), "LTRB");
    EXPECT_EQ(y.border("B3"), "");
    EXPECT_EQ(s.UsedRows(), 9);
    // heights and widths go to the blocks written, the title rows keep theirs
    EXPECT_GE(x.rowHeight(3), 15);
    EXPECT_GE(y.rowHeight(2), 15);
    EXPECT_GT(x.rowHeight(1), 20);
    EXPECT_EQ(s.RowHeight(3), 15);
    EXPECT_GE(s.RowHeight(9), 15); // the heading row: what its larger font needs
    EXPECT_EQ(s.RowHeight(1), -1);
    EXPECT_EQ(s.RowHeight(8), -1);
    EXPECT_EQ(x.colWidth("A"), -1);
    for (const char* c : {"B", "C", "D", "E", "F", "G"})
        EXPECT_GE(x.colWidth(c), 8) << c;
    EXPECT_EQ(bar.Max(), 12);
}

// The plan's class id is a fresh GUID with no class row behind it. Its Monday period 1 lesson
// still takes row 3, with borders but no text. 2班's period 2 lesson follows in row 4.
TEST_F(CourseListTest, ARowWithoutItsClassStaysEmptyInsideTheBlock) {
    const QString yw = Course("语文", "语文组");
    const QString gone = CreateGUIDEx();
    const QString a = Plan(gone, yw, zs, 2), b = Plan(c2, yw, zs, 2);
    Lesson(a, 1, 1);
    Lesson(b, 1, 2);
    ViewKc(Cnn, s, XnId, {{"语文组 语文", "语文"}}, bar);
    EXPECT_EQ(s.Text(3, 2), QString());
    EXPECT_EQ(s.FormatAt(3, 2).borders, unsigned(sheet::AllEdges));
    EXPECT_EQ(s.Text(4, 4), QStringLiteral("2班"));
}

// The group name itself contains a blank, and the listed item's text still leads ViewKc to the
// course: its one lesson appears in the 班级 column.
TEST_F(CourseListTest, AGroupWithABlankStillFindsItsCourse) {
    const QString yw = Course("语文", "高中 语文组");
    Lesson(Plan(c1, yw, zs, 1), 1, 1);
    const auto listed = CourseList(Cnn, {S_Xn, S_Xq, S_PkName});
    ASSERT_TRUE(listed.ok()) << listed.message().toStdString();
    const std::vector<CourseItem> items = listed.value();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, QStringLiteral("高中 语文组 语文"));
    ViewKc(Cnn, s, XnId, items, bar);
    EXPECT_EQ(s.Text(3, 4), QStringLiteral("1班"));
}

// The item text is the group and course name joined by a blank. An empty group therefore yields "
// 语文", and a course with no name is left out of the list.
TEST_F(CourseListTest, CourseListByTheModelsNames) {
    const QString yw = Course("语文", QString()), none = Course(QString(), "数学组");
    Lesson(Plan(c1, yw, zs, 1), 1, 1);
    Lesson(Plan(c2, none, zs, 1), 1, 2);
    const auto listed = CourseList(Cnn, {S_Xn, S_Xq, S_PkName});
    ASSERT_TRUE(listed.ok()) << listed.message().toStdString();
    std::vector<CourseItem> items = listed.value();
    ASSERT_EQ(items.size(), 1u); // the course without a name is skipped
    EXPECT_EQ(items[0].text, QStringLiteral(" 语文"));
    // not exactly one model with these names: refused, saying why
    const auto other = CourseList(Cnn, {S_Xn, S_Xq, "another"});
    EXPECT_TRUE(other.refused());
    EXPECT_TRUE(other.message().contains("another"));
    // A second sz_xn row with the same three names makes the lookup ambiguous, so the list is
    // refused with a message containing 多个.
    Cnn.Execute("insert into sz_xn (id, 学年, 学期, 排课名称) values ('{twin}', ?, ?, ?)",
                {S_Xn, S_Xq, S_PkName});
    const auto twins = CourseList(Cnn, {S_Xn, S_Xq, S_PkName});
    EXPECT_TRUE(twins.refused());
    EXPECT_TRUE(twins.message().contains("多个"));
}

} // namespace
