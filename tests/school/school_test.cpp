#include "tests/support/SchoolRows.h"
#include "tests/support/TestDb.h"
#include "school/Forbidden.h"
#include "school/Lessons.h"
#include "school/Model.h"
#include "school/Plan.h"
#include "school/Week.h"

#include <functional>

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

// The one lookup of the current model: no model chosen, one, none with the
// names (deleted or renamed while a window had it), several with the names.
// What it finds is read afresh: id, names, dates and week.
TEST_F(School, FindsExactlyOneModelOrSaysWhy) {
    AddWeek(5, 4, 4, 0);
    const QString renamed = AddModel("2026-2027", "2", "旧课表");
    struct Case {
        const char* name;
        school::ModelKey key;
        std::function<void()> before;
        const char* refusal; // nullptr: found
    } cases[] = {
        {"no model chosen", {}, {}, "还没有选择排课模型"},
        {"one", {"2026-2027", "1", "主课表"}, {}, nullptr},
        {"none with the names", {"2026-2027", "1", "副课表"}, {}, "找不到排课模型“副课表”"},
        {"renamed while shown",
         {"2026-2027", "2", "旧课表"},
         [&] { Cnn.Execute("update sz_xn set 排课名称 = '新课表' where id = ?", {renamed}); },
         "找不到排课模型“旧课表”"},
        {"a quote in the names", {"2026-2027", "1", "主课表' or '1'='1"}, {}, "找不到排课模型"},
        {"several with the names",
         {"2026-2027", "1", "主课表"},
         [&] { AddModel("2026-2027", "1", "主课表"); }, // an older file may hold the names twice
         "有多个排课模型名为“主课表”"},
        {"deleted while shown",
         {"2026-2027", "1", "主课表"},
         [&] { Cnn.Execute("delete from sz_xn where 排课名称 = '主课表'"); },
         "找不到排课模型“主课表”"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) c.before();
        const sys::Result<school::Model> m = school::FindModel(Cnn, c.key);
        if (c.refusal) {
            EXPECT_TRUE(m.refused());
            EXPECT_TRUE(m.message().contains(QString::fromUtf8(c.refusal))) << m.message().toStdString();
            continue;
        }
        ASSERT_TRUE(m.ok()) << m.message().toStdString();
        EXPECT_EQ(m.value().id, xn);
        EXPECT_EQ(m.value().key, c.key);
        ASSERT_TRUE(m.value().week.ok());
        EXPECT_EQ(m.value().week.value().MaxPeriods(), 8);
        EXPECT_EQ(m.value().week.value().TeachingDays(), 5);
    }
}

// The week as stored: NULL and empty parts count 0, a weekday outside 1..7
// is passed over, of a weekday written twice the longer row counts; a part
// beyond what the weekday editor accepts (negative, above 12, not a whole
// number, INT_MAX) is refused with the day, the part and the value, and the
// model found with it says so (FindModelWithWeek).
TEST_F(School, ReadsTheWeekOfTheModelOrSaysWhyNot) {
    const sys::Result<school::WeekShape> none = school::ReadWeekShape(Cnn, xn);
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none.value().MaxPeriods(), 0); // a model without weekdays
    EXPECT_EQ(none.value().TeachingDays(), 0);

    auto day = [&](const db::Variant& d, const db::Variant& m, const db::Variant& a, const db::Variant& e) {
        Insert("sz_xn_rq", {"xn_id", "上课日期", "上午", "下午", "晚上"}, {xn, d, m, a, e});
    };
    AddWeek(5, 4, 4, 0);
    day("3", 4, 2, nullptr);   // Wednesday again, shorter: the longer row counts
    day("9", 4, 4, 0);         // no weekday
    day(" 6", "", 2, nullptr); // an empty and a NULL part count 0
    day("7", 0, 0, 0);         // a day with a row and no period
    day("2", 12, 12, 12);      // Tuesday again, at the editor's maximum
    const sys::Result<school::WeekShape> read = school::ReadWeekShape(Cnn, xn);
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    const school::WeekShape& w = read.value();
    EXPECT_EQ(w.Day(2), (school::DayShape{true, 12, 12, 12}));
    EXPECT_EQ(w.Day(3), (school::DayShape{true, 4, 4, 0}));
    EXPECT_EQ(w.Day(6), (school::DayShape{true, 0, 2, 0}));
    EXPECT_EQ(w.Day(7), (school::DayShape{true, 0, 0, 0}));
    EXPECT_EQ(w.TeachingDays(), 7);
    EXPECT_EQ(w.MaxPeriods(), 36);
    EXPECT_EQ(w.MaxMorning(), 12);
    struct {
        int d, p;
        bool taught;
    } checks[] = {{1, 1, true},  {5, 8, true},  {5, 9, false},  {6, 2, true},
                  {6, 3, false}, {7, 1, false}, {0, 1, false},  {8, 1, false},
                  {1, 0, false}, {2, 36, true}, {2, 37, false}, {2147483647, -2147483647, false}};
    for (const auto& c : checks)
        EXPECT_EQ(w.Teaches(c.d, c.p), c.taught) << c.d << "/" << c.p;

    struct Bad {
        db::Variant value;
        const char* shown;
    } bad[] = {{13, "13"},      {-1, "-1"}, {"4.5", "4.5"}, {"x", "x"}, {2147483647, "2147483647"},
               {10000, "10000"}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.shown);
        Cnn.Execute("delete from sz_xn_rq");
        AddWeek(5, 4, 4, 0);
        day("3", 4, b.value, 0);
        const sys::Result<school::WeekShape> r = school::ReadWeekShape(Cnn, xn);
        ASSERT_TRUE(r.refused());
        EXPECT_TRUE(r.message().contains(QStringLiteral("星期三下午的节数“%1”").arg(b.shown)))
            << r.message().toStdString();
        const sys::Result<school::Model> found = school::FindModel(Cnn, {"2026-2027", "1", "主课表"});
        ASSERT_TRUE(found.ok());
        EXPECT_EQ(found.value().week.message(), r.message());
        const sys::Result<school::Model> usable =
            school::FindModelWithWeek(Cnn, {"2026-2027", "1", "主课表"});
        EXPECT_TRUE(usable.refused());
        EXPECT_EQ(usable.message(), r.message());
    }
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

    EXPECT_EQ(school::MoveLesson(Cnn, moved, 1, 2, 1, 2), 0); // not in that slot: nothing moves
    EXPECT_EQ(school::MoveLesson(Cnn, moved, 1, 3, 1, 2), 1);
    EXPECT_EQ(school::MoveLesson(Cnn, "{none}", 1, 2, 1, 3), 0);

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
    EXPECT_EQ(school::ReadLessons(Cnn, xn, school::LessonFilter::Class(bj)).size(), 2u);
    EXPECT_EQ(school::ReadLessons(Cnn, xn, school::LessonFilter::Teacher(js)).size(), 2u);
    school::LessonFilter both = school::LessonFilter::Class(bj2);
    both.jsId = js;
    EXPECT_EQ(school::ReadLessons(Cnn, xn, both).size(), 0u);
    // by name: every class or teacher of that name, through their plan rows
    EXPECT_EQ(school::ReadLessons(Cnn, xn, school::LessonFilter::ClassNamed("高一(1)班")).size(), 2u);
    EXPECT_EQ(school::ReadLessons(Cnn, xn, school::LessonFilter::TeacherNamed("张三")).size(), 2u);
    EXPECT_EQ(school::ReadLessons(Cnn, xn, school::LessonFilter::ClassNamed("高一(1)班' or '1'='1")).size(),
              0u);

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
