/*
 * Tests the placement steps: the weekday list ordered and closed by the row's, the class's and the
 * teacher's lesson counts, the candidate periods of a day ordered by the preferred part of the
 * day, and PreferredPart. PlaceTest then runs PlaceWorkRow on small fixtures in both timetable
 * modes, with scripted draws where the result depends on them, and checks the slots taken, the
 * trace lines, the failure lines with their remaining count, and a stop requested during the run.
 */
#include "tests/scheduler/SchedFixture.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// Gives the weekdays of a day list in its order, for comparing orders.
QStringList weekdays(const std::vector<DayEntry>& d) {
    QStringList out;
    for (const DayEntry& e : d)
        out << e.weekday;
    return out;
}
// Five weekday entries, each tab-joined with 8, as DayListFrom reads them.
const QStringList kWeek{"1\t8", "2\t8", "3\t8", "4\t8", "5\t8"};

TEST(WeekdayOrder, ByPlanRow) {
    auto days = DayListFrom(kWeek);
    // Weekday 1 has two lessons of the row, weekday 3 one: the empty weekdays 2, 4, 5 come first
    // in list order, then 3, then 1; limit 1000 closes none.
    OrderByRow(days, {{1, 2}, {3, 1}}, 1000);
    EXPECT_EQ(weekdays(days), QStringList({"2", "4", "5", "3", "1"}));
    for (const DayEntry& e : days)
        EXPECT_FALSE(e.closed);
    // lj = 2 closes the weekday with two lessons of the row
    days = DayListFrom(kWeek);
    // With limit 2, weekday 1 (two lessons) is last and closed, weekday 3 (one lesson) before it
    // and open.
    OrderByRow(days, {{1, 2}, {3, 1}}, 2);
    EXPECT_TRUE(days[4].closed);
    EXPECT_FALSE(days[3].closed);
    // a counted weekday without an entry is ignored
    days = DayListFrom(kWeek);
    OrderByRow(days, {{7, 3}}, 1);
    EXPECT_EQ(weekdays(days), QStringList({"1", "2", "3", "4", "5"}));
}

TEST(WeekdayOrder, ByClassAndTeacher) {
    auto days = DayListFrom(kWeek);
    // No row counts, so the class counts alone decide the order.
    OrderByRow(days, {}, 1000);
    // class: 8 lessons on Tuesday (full), 3 on Monday, 1 on Thursday
    OrderByClass(days, {{2, 8}, {1, 3}, {4, 1}});
    // Weekdays 3 and 5 have no class lessons; the full Tuesday follows them, ahead of Thursday (1)
    // and Monday (3).
    EXPECT_EQ(weekdays(days), QStringList({"3", "5", "2", "4", "1"}));
    EXPECT_TRUE(days[2].closed); // Tuesday: full, closed, class key 0 (it still takes part in the swaps)
    EXPECT_EQ(days[2].classKey, 0);
    EXPECT_EQ(days[3].classKey, 1);
    EXPECT_EQ(days[4].classKey, 3);
    // a row count keeps a weekday behind: only equal row counts are reordered by the class
    days = DayListFrom(kWeek);
    OrderByRow(days, {{3, 1}}, 1000); // 1 2 4 5 3
    // Monday's two class lessons move it behind 2, 4 and 5, but not behind weekday 3, which keeps
    // its row lesson's place at the end.
    OrderByClass(days, {{1, 2}});
    EXPECT_EQ(weekdays(days), QStringList({"2", "4", "5", "1", "3"}));
    // teacher maximum: m = 2 closes weekdays with two lessons; m = 0 every weekday with one
    days = DayListFrom(kWeek);
    // Weekday 1 has two teacher lessons, weekday 2 one: with m = 2 only weekday 1 closes.
    CloseByTeacher(days, {{1, 2}, {2, 1}}, 2);
    EXPECT_TRUE(days[0].closed);
    EXPECT_FALSE(days[1].closed);
    days = DayListFrom(kWeek);
    CloseByTeacher(days, {{1, 2}, {2, 1}}, 0);
    EXPECT_TRUE(days[0].closed);
    EXPECT_TRUE(days[1].closed);
    // Weekday 3 has no teacher lesson and stays open even with m = 0.
    EXPECT_FALSE(days[2].closed);
}

TEST(CandidateList, HalvesByPreference) {
    std::mt19937 g(7);
    // Adapts std::mt19937 to RandomSource; the checks compare sets of positions, so they hold for
    // any order the 20 rounds draw.
    struct Rng : RandomSource {
        std::mt19937* g;
        int Draw(int lo, int hi) override { return std::uniform_int_distribution<int>(lo, hi)(*g); }
    } rng;
    rng.g = &g;
    auto set = [](std::vector<int> v, size_t from, size_t to) {
        return std::set<int>(v.begin() + from, v.begin() + to);
    };
    for (int round = 0; round < 20; ++round) {
        auto pm = CandidateList(8, DayPart::Afternoon, rng);
        ASSERT_EQ(pm.size(), 8u);
        // With 8 periods, afternoon preference puts 4 to 8 first in some order, then 1 to 3;
        // morning the other way round.
        EXPECT_EQ(set(pm, 0, 5), std::set<int>({4, 5, 6, 7, 8}));
        EXPECT_EQ(set(pm, 5, 8), std::set<int>({1, 2, 3}));
        auto am = CandidateList(8, DayPart::Morning, rng);
        EXPECT_EQ(set(am, 0, 3), std::set<int>({1, 2, 3}));
        EXPECT_EQ(set(am, 3, 8), std::set<int>({4, 5, 6, 7, 8}));
        auto none = CandidateList(8, DayPart::None, rng);
        // No preference alternates: even positions take periods up to 4, odd positions the rest,
        // so period 4 counts with the lower half here but with the afternoon above.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(none[i] <= 4, i % 2 == 0) << i;
        auto n7 = CandidateList(7, DayPart::None, rng);
        ASSERT_EQ(n7.size(), 7u);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(n7[i] <= 4, i % 2 == 0);
        auto pm7 = CandidateList(7, DayPart::Afternoon, rng);
        // With 7 periods the afternoon block is 4 to 7 and the morning block still 1 to 3.
        EXPECT_EQ(set(pm7, 0, 4), std::set<int>({4, 5, 6, 7}));
        auto am7 = CandidateList(7, DayPart::Morning, rng);
        EXPECT_EQ(set(am7, 0, 3), std::set<int>({1, 2, 3}));
        // For 0 to 15 periods and each preference, the list holds each period from 1 to n once; n
        // = 0 gives an empty list.
        for (int n = 0; n <= 15; ++n)
            for (DayPart p : {DayPart::None, DayPart::Morning, DayPart::Afternoon}) {
                auto l = CandidateList(n, p, rng);
                EXPECT_EQ(std::set<int>(l.begin(), l.end()).size(), static_cast<size_t>(n));
                for (int c : l)
                    EXPECT_TRUE(c >= 1 && c <= n);
            }
    }
    // a source that never brings a new period ends the list after 100000 draws
    ScriptRandom stuck;
    stuck.constant = true;
    // Two draws bring new periods, then 100000 bring only repeats before the list gives up,
    // shorter than n.
    auto l = CandidateList(4, DayPart::None, stuck); // always the lowest: 1, then 3, then 1 again ...
    EXPECT_EQ(l, std::vector<int>({1, 3}));
    EXPECT_EQ(stuck.draws, 2 + 100000);
}

TEST(CandidateList, Preference) {
    // The first text applies to "文", the second to "理"; any other subject, the empty one included,
    // gets no preference.
    Expectations qw{"尽量下午排课", "尽量上午排课", "2"};
    EXPECT_EQ(PreferredPart("文", qw), DayPart::Afternoon);
    EXPECT_EQ(PreferredPart("理", qw), DayPart::Morning);
    EXPECT_EQ(PreferredPart("文科", qw), DayPart::None);
    EXPECT_EQ(PreferredPart("", qw), DayPart::None);
    // "无限制" gives no preference.
    EXPECT_EQ(PreferredPart("理", Expectations{"", "无限制", ""}), DayPart::None);
}

class PlaceTest : public SchedTest, public ::testing::WithParamInterface<TimetableMode> {
  protected:
    void SetUp() override {
        SchedTest::SetUp();
        AddDays(5);
        SetQw("无限制", "无限制", 4);
        bj = AddClass("高一(1)班");
        js = AddTeacher("张老师");
        kc = AddCourse("物理");
    }
    QString bj, js, kc;
};

TEST_P(PlaceTest, BlockGoesNextToTheRowsLesson) {
    const QString row = AddPlan(kc, bj, js, 4);
    AddLesson(row, 1, 3);
    WorkItem w = Item(row, 2);
    Ctx c(Cnn, xn, {}, GetParam());
    // The scripted draws are taken in order by the placement's random choices.
    c.random.script = {2, 6};
    PlaceWorkRow(w, c.ctx);
    // lesson 1: Tuesday comes first (the row has a lesson on Monday), candidates 2, 6, ...
    // lesson 2: next to the row's lessons, Monday (before Tuesday in the day list) period 2
    EXPECT_EQ(Slots(row), (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {2, 2}}));
    EXPECT_TRUE(c.report.Failures().isEmpty());
}

TEST_P(PlaceTest, SecondLessonOfBlockTriesBeforeThenAfter) {
    const QString row = AddPlan(kc, bj, js, 2);
    // 33 lessons: 4 weekdays of 8 periods plus Monday period 2.
    const QString filler = AddPlan(AddCourse("自习"), bj, AddTeacher("赵老师"), 33);
    for (int d = 2; d <= 5; ++d)
        for (int p = 1; p <= 8; ++p)
            AddLesson(filler, d, p); // the class is full from Tuesday on
    AddLesson(filler, 1, 2);
    WorkItem w = Item(row, 2);
    Ctx c(Cnn, xn, {}, GetParam());
    // The draw puts lesson 1 on Monday 3; lesson 2 finds Monday 2 taken by the filler and takes
    // period 4 after it.
    c.random.script = {3};
    PlaceWorkRow(w, c.ctx);
    EXPECT_EQ(Slots(row), (std::vector<std::pair<int, int>>{{1, 3}, {1, 4}}));
    const QStringList t = TraceTexts(c.report);
    EXPECT_EQ(t.count("同时间该班级该课程连排判断的分析没有可适合的地方，自动系统被迫放弃该条件"), 0);
    EXPECT_EQ(t.count("+++++++++开始安排该课程第2次排课+++++++++++++++"), 1);
    // lesson 2 ran no strategy 3: the second strategy-1 line is followed by the slot test of period 4
    const int s1 = t.lastIndexOf("同时间该班级该课程连排判断：分析对需连排的课程直接可适合的课节...");
    EXPECT_EQ(t[s1 + 1], "开始进行详细分析...");
    EXPECT_EQ(t.last(), "排课完成");
}

TEST_P(PlaceTest, FailureLinesAndRemainingCount) {
    const QString row = AddPlan(kc, bj, js, 3);
    WorkItem w = Item(row, 3);
    w[wBjName] = "高一(1,2)班"; // a comma reaches the placement whole
    // only Monday periods 1 and 2 are open to the class
    w[wBj] = "1:3\t4\t5\t6\t7\t8/2:1\t2\t3\t4\t5\t6\t7\t8/3:1\t2\t3\t4\t5\t6\t7\t8/4:1\t2\t3\t4\t5\t6\t7\t8/"
             "5:1\t2\t3\t4\t5\t6\t7\t8/";
    Ctx c(Cnn, xn, {}, GetParam());
    PlaceWorkRow(w, c.ctx);
    EXPECT_EQ(Slots(row), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));
    ASSERT_EQ(c.report.Failures().size(), 1);
    // One lesson is left: a failure line in the report with remaining 1, and the same text behind
    // a prefix as the last trace line, coloured Failure.
    EXPECT_EQ(c.report.Failures()[0],
              "班级:高一(1,2)班，课程为:物理，任课教师为:张老师的计划排课失败；剩余课时为:1");
    const TraceLine& last = c.report.TraceLines().back();
    EXPECT_EQ(last.text,
              "排课失败---->班级为高一(1,2)班，课程为:物理，任课教师为:张老师的计划排课失败；剩余课时为:1");
    EXPECT_EQ(last.colour, TraceColour::Failure);
}

TEST_P(PlaceTest, AllClosedFailsRightAfterTheYellowLine) {
    Cnn.Execute("delete from sz_qw"); // no expectation row: a teacher teaches once a day
    const QString row = AddPlan(kc, bj, js, 3);
    // The same teacher has a lesson on every weekday, so with a single lesson a day allowed every
    // weekday is closed and placement fails with all 3 lessons left.
    const QString other = AddPlan(AddCourse("化学"), AddClass("高一(2)班"), js, 5);
    for (int d = 1; d <= 5; ++d)
        AddLesson(other, d, 8);
    WorkItem w = Item(row, 3);
    Ctx c(Cnn, xn, {}, GetParam());
    PlaceWorkRow(w, c.ctx);
    EXPECT_EQ(c.report.Failures().size(), 1);
    EXPECT_EQ(
        TraceTexts(c.report),
        QStringList(
            {"+++++++++开始安排该课程第1次排课+++++++++++++++", "分析课程隔天安排的优先顺序...",
             "查找该课程最佳的排课星期...", "分析最佳排课星期优先级...",
             "分析是否达到了教师一天授课量的上限...", "----------确定该天该班最佳排课位置---------",
             "排课失败---->班级为高一(1)班，课程为:物理，任课教师为:张老师的计划排课失败；剩余课时为:3"}));
    // The sixth trace line, written just before the failure, is coloured DayLoop.
    EXPECT_EQ(c.report.TraceLines()[5].colour, TraceColour::DayLoop);
    EXPECT_EQ(Lessons(row), 0);
}

TEST_P(PlaceTest, StrategyLinesAndTeacherNeighbour) {
    const QString row = AddPlan(kc, bj, js, 1);
    const QString other = AddPlan(AddCourse("化学"), AddClass("高一(2)班"), js, 1);
    // The teacher's only lesson is Monday period 5.
    AddLesson(other, 1, 5);
    WorkItem w = Item(row, 1);
    w[wLp] = "1";
    {
        Ctx c(Cnn, xn, {}, GetParam());
        PlaceWorkRow(w, c.ctx);
        EXPECT_EQ(Slots(row), (std::vector<std::pair<int, int>>{{1, 4}})); // next to the teacher's Monday 5
        const QStringList t = TraceTexts(c.report);
        EXPECT_EQ(t.count("同时间该班级该课程连排判断的分析没有可适合的地方，自动系统被迫放弃该条件"), 0);
        EXPECT_EQ(t.count("需连排的教师直接可适合的课节的分析没有可适合的地方，自动系统被迫放弃该条件"), 0);
        EXPECT_EQ(t.count("分析完成，无可直接适合的课节。"), 0);
    }
    Cnn.Execute("delete from kcb");
    AddLesson(other, 2, 5); // the teacher has nothing on Monday
    {
        Ctx c(Cnn, xn, {}, GetParam());
        PlaceWorkRow(w, c.ctx);
        const QStringList t = TraceTexts(c.report);
        // With the teacher's lesson on Tuesday, that strategy gives up and its no-fit line appears
        // once; the lesson still lands on Monday.
        EXPECT_EQ(t.count("需连排的教师直接可适合的课节的分析没有可适合的地方，自动系统被迫放弃该条件"), 1);
        EXPECT_EQ(t.count("分析完成，无可直接适合的课节。"), 1);
        EXPECT_EQ(Slots(row).front().first, 1);
    }
    // Only the row's own lessons are removed; the teacher keeps Tuesday 5.
    Cnn.Execute("delete from kcb where jxjh_id=?", {row});
    w[wLp] = "0";
    {
        Ctx c(Cnn, xn, {}, GetParam());
        PlaceWorkRow(w, c.ctx);
        const QStringList t = TraceTexts(c.report);
        // With wLp "0" the strategy that gave up above writes no give-up line, and a different
        // strategy line appears once.
        EXPECT_EQ(t.count("需连排的教师直接可适合的课节的分析没有可适合的地方，自动系统被迫放弃该条件"), 0);
        EXPECT_EQ(t.count("同时间无班级、教师冲突：分析对需连排的教师直接可适合的课节..."), 1);
        EXPECT_EQ(Lessons(row), 1);
    }
}

TEST_P(PlaceTest, StopAfterAPlacedLesson) {
    const QString row = AddPlan(kc, bj, js, 3);
    WorkItem w = Item(row, 3);
    // ProcessEvents sets IsIdle, so the run sees a stop request the first time it processes
    // events.
    struct StopReport : RunReport {
        RunState* state = nullptr;
        void ProcessEvents() override { state->IsIdle = true; }
    };
    Ctx c(Cnn, xn, {}, GetParam());
    StopReport stop;
    stop.state = &c.state;
    // Built by hand to put the stopping report in place of c.report while keeping the rest of Ctx.
    PlaceContext ctx{Cnn, c.options, c.state, stop, c.random, *c.tt, c.ctx.expectations};
    PlaceWorkRow(w, ctx);
    // One of three lessons is placed before the stop; no failure is reported for the two left.
    EXPECT_EQ(Lessons(row), 1);
    EXPECT_TRUE(stop.Failures().isEmpty());
    const QStringList t = TraceTexts(stop);
    EXPECT_EQ(t.mid(t.size() - 2), QStringList({"排课完成", "用户终止排课"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, PlaceTest, ::testing::Values(TimetableMode::Memory, TimetableMode::Sql),
                         [](const auto& i) {
                             return i.param == TimetableMode::Memory ? "Index" : "Queries";
                         });

} // namespace
