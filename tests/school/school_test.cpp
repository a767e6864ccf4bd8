#include "tests/support/SchoolRows.h"
#include "tests/support/TestDb.h"
#include "school/Forbidden.h"
#include "school/Lessons.h"
#include "school/Model.h"
#include "school/Plan.h"
#include "school/Week.h"

#include <gtest/gtest.h>

namespace {

using namespace schoolrows;

// The forbidden-period reader, well-formed and malformed texts: the expected
// answer of each slot, and the parsed reader agrees with the slot reading on
// every slot of a 9 x 12 grid.
TEST(ForbiddenReader, ReadsEveryTextTheWayTheSchedulerDoes) {
    struct Slot {
        int d, p;
        bool forbidden;
    };
    struct Case {
        const char* text;
        std::vector<Slot> checks;
    } cases[] = {
        {"", {{1, 1, false}}},
        {"1:8\t9/3:1/",
         {{1, 8, true}, {1, 9, true}, {3, 1, true}, {1, 1, false}, {2, 8, false}, {3, 10, false}}},
        // a weekday written twice: only its first segment counts
        {"1:2/1:5/", {{1, 2, true}, {1, 5, false}}},
        // the last segment without its '/'
        {"2:/3:4", {{2, 4, false}, {3, 4, true}}},
        // a missing colon: that segment names no weekday
        {"14/2:3/", {{1, 4, false}, {2, 3, true}}},
        {"no periods here", {{1, 1, false}}},
        // entries match whole
        {"1:1\t11/", {{1, 1, true}, {1, 11, true}, {1, 2, false}, {1, 10, false}}},
        // periods beyond any grid are read as written, and do no harm
        {"5:99\t1/", {{5, 99, true}, {5, 1, true}, {5, 2, false}}},
        // a weekday beyond the week
        {"8:1/", {{8, 1, true}, {1, 1, false}}},
        {"1:5\t/", {{1, 5, true}}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const school::ForbiddenPeriods parsed(text);
        for (const Slot& s : c.checks) {
            EXPECT_EQ(school::BpkjForbids(text, s.d, s.p), s.forbidden) << c.text << " " << s.d << "/" << s.p;
            EXPECT_EQ(school::BpkjForbids(text, QString::number(s.d), QString::number(s.p)), s.forbidden);
        }
        for (int d = 1; d <= 9; ++d)
            for (int p = 1; p <= 12; ++p)
                EXPECT_EQ(parsed.Forbids(d, p), school::BpkjForbids(text, d, p))
                    << c.text << " " << d << "/" << p;
        EXPECT_EQ(parsed.Empty(), [&] {
            for (int d = 1; d <= 9; ++d)
                for (int p = 1; p <= 99; ++p)
                    if (school::BpkjForbids(text, d, p)) return false;
            return true;
        }()) << c.text;
    }
}

TEST(ForbiddenReader, SummaryListsEachWeekday) {
    EXPECT_EQ(school::ForbiddenPeriodsSummary(""), "");
    EXPECT_EQ(school::ForbiddenPeriodsSummary("1:2\t3/3:2/"),
              QString::fromUtf8("不排课节:节\r\n 星期1:2节 3节\r\n 星期3:2节 "));
}

class School : public testdb::SchoolTest {};

TEST_F(School, FindsExactlyOneModelOrSaysWhy) {
    const sys::Result<QString> one = school::FindModel(Cnn, {"2026-2027", "1", "主课表"});
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(one.value(), xn);

    const sys::Result<QString> none = school::FindModel(Cnn, {"2026-2027", "1", "副课表"});
    EXPECT_TRUE(none.refused());
    EXPECT_TRUE(none.message().contains("副课表")) << none.message().toStdString();
    EXPECT_EQ(school::ModelIdOrEmpty(Cnn, {"2026-2027", "1", "副课表"}), "");

    EXPECT_TRUE(school::FindModel(Cnn, {}).refused());

    AddModel("2026-2027", "1", "主课表"); // an older file may hold the same names twice
    const sys::Result<QString> two = school::FindModel(Cnn, {"2026-2027", "1", "主课表"});
    EXPECT_TRUE(two.refused());
    EXPECT_TRUE(two.message().contains("多个")) << two.message().toStdString();
    EXPECT_EQ(school::ModelIdOrEmpty(Cnn, {"2026-2027", "1", "主课表"}), "");
}

TEST_F(School, ReadsTheWeekOfTheModel) {
    EXPECT_EQ(school::ReadWeekShape(Cnn, xn).MaxPeriods(), 0); // a model without weekdays
    AddWeek(5, 4, 4, 0);
    Insert("sz_xn_rq", {"xn_id", "上课日期", "上午", "下午", "晚上"},
           {xn, "3", 4, 2, nullptr}); // Wednesday again, shorter
    Insert("sz_xn_rq", {"xn_id", "上课日期", "上午", "下午", "晚上"}, {xn, "9", 4, 4, 0}); // no weekday
    Insert("sz_xn_rq", {"xn_id", "上课日期", "上午", "下午", "晚上"},
           {xn, "6", "x", 2, nullptr}); // text counts 0
    const school::WeekShape w = school::ReadWeekShape(Cnn, xn);
    EXPECT_EQ(w.periods, (std::array<int, 7>{8, 8, 8, 8, 8, 2, 0}));
    EXPECT_EQ(w.TeachingDays(), 6);
    EXPECT_EQ(w.MaxPeriods(), 8);
    struct {
        int d, p;
        bool taught;
    } cases[] = {
        {1, 1, true},  {5, 8, true},  {5, 9, false}, {6, 2, true},  {6, 3, false},
        {7, 1, false}, {0, 1, false}, {8, 1, false}, {1, 0, false}, {2147483647, -2147483647, false}};
    for (const auto& c : cases)
        EXPECT_EQ(w.Teaches(c.d, c.p), c.taught) << c.d << "/" << c.p;
}

TEST_F(School, ReadsWritesAndCountsLessonsThroughTheOneJoin) {
    const QString bj = Add(Class{"高一(1)班", "高中", "高一", "理"});
    const QString bj2 = Add(Class{"高一(2)班", "高中", "高一", "文"});
    const QString js = Add(Teacher{"张三", {}, {}, {}, "数学组"});
    const QString kc = Add(Course{"数学", "数"});
    const QString p1 = AddPlan(kc, bj, js, 3);
    const QString p2 = AddPlan(kc, bj2, "{gone}", 2); // a teacher row that is gone
    const QString other = AddPlan(kc, bj, js, 1, AddModel("2026-2027", "2", "主课表"));
    AddLesson(p1, 2, 1);
    const QString moved = school::InsertLesson(Cnn, p1, 1, 3);
    AddLesson(p2, 1, 1);
    AddLesson(other, 1, 1);
    AddLesson("{no plan}", 1, 2);

    EXPECT_EQ(school::MoveLesson(Cnn, moved, 1, 2), 1);
    EXPECT_EQ(school::MoveLesson(Cnn, "{none}", 1, 2), 0);

    const std::vector<school::Lesson> all = school::ReadLessons(Cnn, xn);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].jxjhId, p2); // 1/1
    EXPECT_EQ(all[0].teacherName, "");
    EXPECT_EQ(all[0].className, "高一(2)班");
    EXPECT_EQ(all[1].kcbId, moved); // 1/2
    EXPECT_EQ(all[1].period, 2);
    EXPECT_EQ(all[2].weekday, 2);
    EXPECT_EQ(all[2].teacherName, "张三");
    EXPECT_EQ(all[2].teacherGroup, "数学组");
    EXPECT_EQ(all[2].courseShort, "数");
    EXPECT_EQ(all[2].wl, "理");
    EXPECT_EQ(all[2].grade, "高一");
    EXPECT_EQ(all[2].level, "高中");
    EXPECT_EQ(school::ReadLessons(Cnn, xn, {bj, {}}).size(), 2u);
    EXPECT_EQ(school::ReadLessons(Cnn, xn, {{}, js}).size(), 2u);
    EXPECT_EQ(school::ReadLessons(Cnn, xn, {bj2, js}).size(), 0u);

    EXPECT_EQ(school::RemainingLessons(Cnn, p1), 1);
    EXPECT_EQ(school::RemainingLessons(Cnn, p2), 1);
    EXPECT_EQ(school::RemainingLessons(Cnn, "{none}"), 0);

    // the remaining plan lists rows with lessons left, narrowed by a condition
    Cnn.Execute("insert into sz_kc (id, kc_id, xn_id, 不排课节, 同时排班数) values ('{r}', ?, ?, '1:1/', 0)",
                {kc, xn});
    db::Recordset rs = Cnn.Query(school::RemainingPlanSql() + " order by id", {xn, xn, xn, xn});
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Fields("剩余课时").toInt(), 1);
    EXPECT_EQ(rs.Fields("kc").toString(), "1:1/");
    EXPECT_EQ(rs.Fields("bs").toInt(), school::kNoLimit);
    EXPECT_EQ(rs.Fields("js").toString(), "");
    db::Recordset narrowed = Cnn.Query(school::RemainingPlanSql("文理类型 = '文'"), {xn, xn, xn, xn});
    ASSERT_EQ(narrowed.RecordCount(), 1);
    EXPECT_EQ(narrowed.Fields("id").toString(), p2);
}

} // namespace
