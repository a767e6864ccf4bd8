/*
 * Checks CheckSlot, the test of one weekday and period for a work item, in both TimetableMode
 * values through the test parameter. SetUp builds five days, three classes with a three-lesson
 * plan row each for the same course under three teachers, and a work item from the first row. Run
 * gives every call a fresh Ctx, so the report holds only that call's trace, and checks the trace
 * colours. The tests cover the seven-line trace of an accepted slot, the
 * "weekday:period<tab>period/" restriction texts that stop the trace at a fail line, the
 * RunOptions switches that replace a test by a skipped line, and the two count limits.
 */
#include "tests/scheduler/SchedFixture.h"

#include <gtest/gtest.h>

namespace {

class CheckSlotTest : public SchedTest, public ::testing::WithParamInterface<TimetableMode> {
  protected:
    void SetUp() override {
        SchedTest::SetUp();
        AddDays(5);
        bj = AddClass("高一(1)班");
        bj2 = AddClass("高一(2)班");
        bj3 = AddClass("高一(3)班");
        js = AddTeacher("张老师");
        kc = AddCourse("体育");
        // All three plan rows use the same course kc, so lessons of row2 and row3 count against
        // the item's simultaneous-class limit in SimultaneousClassLimit.
        row = AddPlan(kc, bj, js, 3);
        row2 = AddPlan(kc, bj2, AddTeacher("李老师"), 3);
        row3 = AddPlan(kc, bj3, AddTeacher("王老师"), 3);
        // Only the fixture member item is tested; tests edit its columns before Run, and Run reads
        // the edited item.
        item = Item(row);
    }
    // p is the period and d the weekday: Run("2", "1") fails with the text for weekday 1, period
    // 2.
    QStringList Run(const QString& p, const QString& d, bool ignoreTeacher = false, RunOptions o = {},
                    bool* ok = nullptr) {
        Ctx c(Cnn, xn, o, GetParam());
        const bool r = CheckSlot(p, d, item, ignoreTeacher, c.ctx);
        if (ok) *ok = r;
        QStringList out = TraceTexts(c.report);
        // The opening line is coloured SlotTest and every later line Default, on passing and
        // failing runs alike.
        EXPECT_EQ(c.report.TraceLines().front().colour, TraceColour::SlotTest);
        for (size_t i = 1; i < c.report.TraceLines().size(); ++i)
            EXPECT_EQ(c.report.TraceLines()[i].colour, TraceColour::Default);
        return out;
    }
    QString bj, bj2, bj3, js, kc, row, row2, row3;
    WorkItem item;
};

TEST_P(CheckSlotTest, AcceptedSlotWritesSevenLines) {
    bool ok = false;
    const QStringList t = Run("1", "1", false, {}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(t,
              QStringList({"开始进行详细分析...", "分析教师是否该时间允许排课...",
                           "分析课程是否该时间允许排课...", "分析教学计划是否该时间允许排课...",
                           "分析班级是否该时间允许排课...", "分析一天内该学科是否超过同时最多班级上课限制...",
                           "分析一天内该班在该学科是否超过每天上课数量限制..."}));
    // a work item without restriction rows: empty texts, lp 0, bs and lj 1000
    EXPECT_EQ(item[wJs], "");
    EXPECT_EQ(item[wKc], "");
    EXPECT_EQ(item[wLp], "0");
    EXPECT_EQ(item[wBs], "1000");
    EXPECT_EQ(item[wLj], "1000");
}

TEST_P(CheckSlotTest, TeacherTextAndSwitch) {
    // Weekday 1 forbids period 2, weekday 3 forbids periods 4 and 11: (1,1) and (3,1) pass, (1,2)
    // and (3,11) fail, so "11" is matched whole and not as "1".
    item[wJs] = "1:2/3:4\t11/";
    bool ok = true;
    EXPECT_EQ(Run("1", "1", false, {}, &ok).size(), 7);
    EXPECT_TRUE(ok);
    // A failing test ends the trace at once, here after the teacher test: three lines.
    QStringList t = Run("2", "1", false, {}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(t, QStringList({"开始进行详细分析...", "分析教师是否该时间允许排课...",
                              "=======该课程在星期1的第2节，用户已经对教师设限======="}));
    Run("1", "3", false, {}, &ok);
    EXPECT_TRUE(ok);
    t = Run("11", "3", false, {}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(t.last(), "=======该课程在星期3的第11节，用户已经对教师设限=======");
    // The ignoreTeacher argument, not a RunOptions field, skips the teacher test; its skipped line
    // takes the teacher line's place at index 1.
    t = Run("11", "3", true, {}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(t[1], "精简排课中，对教师设限的详细分析被忽略...");
}

TEST_P(CheckSlotTest, FailLinesAndSwitchesOfEachTest) {
    // Each case pairs a restriction column with the RunOptions member that switches its test off
    // and with the fail and skipped lines it writes.
    struct Case {
        int col;
        bool RunOptions::*flag;
        QString fail, off;
    } cases[] = {
        {wKc, &RunOptions::ignoreCourse, "=======该课程在星期2的第3节，用户已经对课程设限=======",
         "精简排课中，对课程设限的详细分析被忽略..."},
        {wJxjh, &RunOptions::ignorePlan,
         "=======该课程在星期2的第3节，用户已经计划设限=======", "精简排课中，对计划设限的详细分析被忽略..."},
        {wBj, &RunOptions::ignoreClass, "=======该课程在星期2的第3节，用户已经对班级设限=======",
         "精简排课中，对班级设限的详细分析被忽略..."},
    };
    const WorkItem base = item;
    for (const Case& c : cases) {
        item = base;
        // "2:3/" forbids weekday 2, period 3, the slot Run("3", "2") tests.
        item[c.col] = "2:3/";
        bool ok = true;
        QStringList t = Run("3", "2", false, {}, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(t.last(), c.fail);
        RunOptions o;
        // The pointer to member sets just this case's switch, so the other tests still run.
        o.*c.flag = true;
        t = Run("3", "2", false, o, &ok);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(t.contains(c.off));
        // With its test switched off the slot passes and the trace keeps all seven lines, the
        // skipped line in place of the test.
        EXPECT_EQ(t.size(), 7);
    }
    // plan row off, class on: test 3 skipped, test 4 runs (and the other way round)
    item = base;
    RunOptions o;
    o.ignorePlan = true;
    QStringList t = Run("3", "2", false, o);
    EXPECT_EQ(t[3], "精简排课中，对计划设限的详细分析被忽略...");
    EXPECT_EQ(t[4], "分析班级是否该时间允许排课...");
    o = {};
    o.ignoreClass = true;
    t = Run("3", "2", false, o);
    EXPECT_EQ(t[3], "分析教学计划是否该时间允许排课...");
    EXPECT_EQ(t[4], "精简排课中，对班级设限的详细分析被忽略...");
}

TEST_P(CheckSlotTest, AllSwitchedOff) {
    // Every restriction text forbids the tested slot (1,1), and both limits are "0", so only the
    // switches let it pass.
    item[wJs] = item[wKc] = item[wJxjh] = item[wBj] = "1:1/";
    item[wBs] = item[wLj] = "0";
    RunOptions o;
    o.ignoreCourse = o.ignorePlan = o.ignoreClass = o.ignoreDayLimit = o.ignoreMaxClasses = true;
    bool ok = false;
    EXPECT_EQ(
        Run("1", "1", true, o, &ok),
        QStringList({"开始进行详细分析...", "精简排课中，对教师设限的详细分析被忽略...",
                     "精简排课中，对课程设限的详细分析被忽略...", "精简排课中，对计划设限的详细分析被忽略...",
                     "精简排课中，对班级设限的详细分析被忽略...",
                     "精简排课中，同时最多班级上课限制的详细分析被忽略...",
                     "精简排课中，每次连排上课限制的详细分析被忽略..."}));
    EXPECT_TRUE(ok);
}

TEST_P(CheckSlotTest, SimultaneousClassLimit) {
    // Limit 2: one lesson of row2 in weekday 1, period 5 passes; a second one, of row3, makes the
    // slot fail.
    item[wBs] = "2";
    AddLesson(row2, 1, 5);
    bool ok = false;
    Run("5", "1", false, {}, &ok);
    EXPECT_TRUE(ok);
    AddLesson(row3, 1, 5);
    const QStringList t = Run("5", "1", false, {}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(t.size(), 7); // test 6 writes nothing
    EXPECT_EQ(t.last(), "×××××该学科在星期1的第5节，已经超过同时最多班级上课限制×××××");
    RunOptions o;
    o.ignoreMaxClasses = true;
    Run("5", "1", false, o, &ok);
    EXPECT_TRUE(ok);
    // another model's lesson in the slot does not count
    const QString other = AddModel("2026-2027", "2", "别的");
    // A plan row of two lessons in the other model, both put into weekday 1, period 6.
    const QString orow = AddPlan(kc, bj, js, 2, other);
    AddLesson(orow, 1, 6);
    AddLesson(orow, 1, 6);
    Run("6", "1", false, {}, &ok);
    EXPECT_TRUE(ok);
}

TEST_P(CheckSlotTest, PerDayLimit) {
    // Limit 1 with one lesson of the row already on weekday 2: weekday 2 fails and weekday 3
    // passes.
    item[wLj] = "1";
    AddLesson(row, 2, 7);
    bool ok = true;
    QStringList t = Run("1", "2", false, {}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(t.last(), "×××××该班级的该学科在星期2已经超过每次连排上课限制×××××");
    Run("1", "3", false, {}, &ok);
    EXPECT_TRUE(ok);
    RunOptions o;
    o.ignoreDayLimit = true;
    Run("1", "2", false, o, &ok);
    EXPECT_TRUE(ok);
    // 1000 means no limit
    item[wLj] = "1000";
    Run("1", "2", false, {}, &ok);
    EXPECT_TRUE(ok);
}

// Runs every test in both modes; the name lambda gives the suffixes Index and Queries.
INSTANTIATE_TEST_SUITE_P(Modes, CheckSlotTest, ::testing::Values(TimetableMode::Memory, TimetableMode::Sql),
                         [](const auto& i) {
                             return i.param == TimetableMode::Memory ? "Index" : "Queries";
                         });

} // namespace
