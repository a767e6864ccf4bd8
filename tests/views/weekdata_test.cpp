// The views' data without a window: the week of one class or one teacher,
// the entries of the trees, and the columns, texts and headings of the
// combined layout.
#include "views/CombinedTimetable.h"
#include "views/SingleTimetable.h"
#include "tests/support/SchoolRows.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

using schoolrows::Add;

class WeekData : public testdb::SchoolTest {
  protected:
    void SetUp() override {
        SchoolTest::SetUp();
        AddWeek(5, 4, 4, 0);
        c1 = Add(schoolrows::Class{.name = "高一(1)班", .jb = "高中", .nj = "1", .wl = "", .fl = "普通"});
        c2 = Add(schoolrows::Class{.name = "高一(2)班", .jb = "高中", .nj = "1", .wl = "文科", .fl = "普通"});
        c3 = Add(schoolrows::Class{.name = "初二(1)班", .jb = "初中", .nj = "2", .wl = "", .fl = "普通"});
        // two teacher rows named 张三: the first one's titles are his
        zhang = Add(schoolrows::Teacher{.name = "张三", .zc = "一级", .zwjb = "教师"});
        Add(schoolrows::Teacher{.name = "张三", .zc = "高级", .zwjb = "组长"});
        li = Add(schoolrows::Teacher{.name = "李四"});
        const QString math = AddCourse("数学"), chinese = AddCourse("语文");
        p1 = AddPlan(math, c1, zhang, 4);
        p2 = AddPlan(chinese, c1, li, 4);
        p3 = AddPlan(math, c2, zhang, 4);
        AddPlan(chinese, c3, li, 4); // a plan row without lessons
    }
    QString c1, c2, c3, zhang, li, p1, p2, p3;
};

using Cell = std::tuple<int, int, QString>; // period, weekday, text
std::vector<Cell> cells(const std::vector<views::ZdKbCell>& week) {
    std::vector<Cell> out;
    for (const views::ZdKbCell& c : week)
        out.emplace_back(c.period, c.weekday, c.text);
    return out;
}

// The lessons of a class read 课程名(教师姓名), those of a teacher 课程名, a
// line break and 班级, each with the class's stream mark; by weekday and
// period, the lessons of one cell in the order they were written (the last
// one is shown); lessons outside the week left out, other models' lessons too.
TEST_F(WeekData, TheWeekOfAClassAndOfATeacher) {
    AddLesson(p1, 1, 1);
    AddLesson(p2, 1, 1); // the same cell, written later
    AddLesson(p3, 5, 8);
    AddLesson(p1, 8, 1); // no weekday 8
    AddLesson(p1, 0, 2); // nor 0
    AddLesson(p1, 3, 0); // no period 0
    AddLesson(p1, 2, 9); // beyond the day's periods: still a lesson of the week
    const QString other = AddModel("2026-2027", "2", "主课表");
    AddLesson(AddPlan(AddCourse("物理"), c1, zhang, 2, other), 4, 4);

    EXPECT_EQ(cells(views::LoadWeek(Cnn, views::WeekOf::Class, xn, "高一(1)班")),
              (std::vector<Cell>{{1, 1, "数学(张三)"}, {1, 1, "语文(李四)"}, {9, 2, "数学(张三)"}}));
    EXPECT_EQ(cells(views::LoadWeek(Cnn, views::WeekOf::Class, xn, "高一(2)班")),
              (std::vector<Cell>{{8, 5, "数学(张三)(文)"}}));
    EXPECT_EQ(cells(views::LoadWeek(Cnn, views::WeekOf::Teacher, xn, "张三")),
              (std::vector<Cell>{{1, 1, QString("数学") + QChar(13) + "高一(1)班"},
                                 {9, 2, QString("数学") + QChar(13) + "高一(1)班"},
                                 {8, 5, QString("数学") + QChar(13) + "高一(2)班(文)"}}));
    EXPECT_TRUE(views::LoadWeek(Cnn, views::WeekOf::Class, xn, "初二(1)班").empty());
    EXPECT_TRUE(views::LoadWeek(Cnn, views::WeekOf::Teacher, xn, "x' or '1'='1").empty());
    EXPECT_EQ(views::LoadWeek(Cnn, views::WeekOf::Class, other, "高一(1)班").size(), 1u);
}

// The trees list only what has lessons in the model: a grade without lessons
// has no entry at all, an empty value counts but is not listed; names come in
// pinyin order and a teacher carries the titles of his first row.
TEST_F(WeekData, TheTreesListWhatHasLessons) {
    EXPECT_TRUE(views::TeacherNodes(Cnn, xn).isEmpty());
    EXPECT_FALSE(views::GradeValues(Cnn, xn, "班级", "高中", "1").has_value());
    AddLesson(p1, 1, 1);
    AddLesson(p3, 2, 1);
    AddLesson(p2, 3, 1);
    EXPECT_EQ(views::TeacherNodes(Cnn, xn), QStringList({"李四--(:)", "张三--(教师:一级)"}));
    EXPECT_EQ(views::TeacherOfNode("张三--(教师:一级)"), "张三");
    EXPECT_EQ(views::TeacherOfNode("王五"), "王五");
    EXPECT_EQ(views::GradeValues(Cnn, xn, "班级", "高中", "1"), QStringList({"高一(1)班", "高一(2)班"}));
    EXPECT_EQ(views::GradeValues(Cnn, xn, "文理类型", "高中", "1"), QStringList({"文科"}));
    EXPECT_FALSE(views::GradeValues(Cnn, xn, "班级", "初中", "2").has_value());
    EXPECT_THROW(views::GradeValues(Cnn, xn, "1=1; drop table kcb", "高中", "1"), std::invalid_argument);
    ASSERT_EQ(views::GradeRoots().size(), 7u);
    EXPECT_EQ(views::GradeRoots()[3].name, "初四");
    EXPECT_EQ(views::GradeRoots()[4].jb, "高中");
}

TEST(ZhKbLayout, ColumnsTextsAndHeadings) {
    struct Case {
        int kjs;
        int64_t weekday, period;
        int col;
    } cases[] = {{6, 1, 1, 1},  {6, 1, 6, 6},  {6, 2, 1, 7},  {6, 7, 6, 42}, {8, 3, 2, 18},
                 {6, 0, 1, -1}, {6, 8, 1, -1}, {6, 1, 0, -1}, {6, 1, 7, -1}, {0, 1, 1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(views::ZhKbColumn(c.kjs, c.weekday, c.period), c.col)
            << c.kjs << " " << c.weekday << " " << c.period;
    EXPECT_EQ(views::LessonText("数学", "张三", "理科"), QString("数学") + QChar(13) + "张三(理)");
    EXPECT_EQ(views::LessonText("数学", "", ""), QString("数学") + QChar(13));
    EXPECT_EQ(views::StreamMark(""), "");
    EXPECT_EQ(views::StreamMark("文"), "(文)");
    EXPECT_EQ(views::DayHeading(1), "星    期    一");
    EXPECT_EQ(views::DayHeading(7), "星    期    日");
    EXPECT_EQ(views::DayHeading(0), "");
    EXPECT_EQ(views::DayHeading(8), "");
    EXPECT_EQ(views::ZdKbHeadings(),
              QStringList({"节/周", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"}));
}

} // namespace
