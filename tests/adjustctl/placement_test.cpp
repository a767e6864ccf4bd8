// The placement rules of the adjustment control without its widgets: the
// verdict of the position analysis for every slot of a week, the decision a
// drop makes, the check of a slot and the updates of a move.
#include "adjustctl/Placement.h"
#include "school/Forbidden.h"

#include <gtest/gtest.h>

using namespace adjust;

namespace {

// Monday to Friday: 8 periods, Wednesday only 6.
school::WeekShape MondayToFriday() {
    // Per-day period counts from Monday to Sunday: Wednesday teaches 6 periods, and Saturday and
    // Sunday teach none.
    return school::WeekShape::Of({8, 8, 6, 8, 8, 0, 0});
}

// A slot whose mark and tooltip override the default verdict that ExpectVerdicts works out.
struct Expect {
    Slot slot;
    CellMark mark;
    QString tip;
};

// Every cell of an 8-period grid: the listed ones as given, the rest usable
// inside the week and blocked with the week's reason outside it.
void ExpectVerdicts(const WeekVerdicts& v, const school::WeekShape& week, const std::vector<Expect>& cells) {
    for (int d = 1; d <= 7; ++d) {
        // Every day must hold 8 verdicts, however many periods the week teaches: Wednesday's (3,7)
        // and (3,8) exist and carry the outside-week verdict.
        ASSERT_EQ(v[d - 1].size(), 8u);
        for (int p = 1; p <= 8; ++p) {
            SCOPED_TRACE(testing::Message() << d << "," << p);
            SlotVerdict want =
                week.Teaches(d, p) ? SlotVerdict{} : SlotVerdict{CellMark::OutsideWeek, OutsideWeekReason()};
            for (const Expect& e : cells)
                if (e.slot == Slot{d, p}) want = SlotVerdict{e.mark, e.tip};
            EXPECT_EQ(v[d - 1][p - 1].mark, want.mark);
            EXPECT_EQ(v[d - 1][p - 1].tip, want.tip);
        }
    }
}

TEST(PlacementTest, AnalysisGivesEverySlotItsVerdict) {
    // Reasons are joined by rule: the teacher's reason is the whole tip, while class and course
    // reasons are each appended as " / " + reason, so a slot with no teacher reason gets a tip
    // that starts with " / ".
    const QString t = TeacherReason(), c = ClassReason(), k = CourseReason();
    struct Case {
        const char* name;
        // The facts are filled in this order: the week, the grid's period count (8), the teacher,
        // class and course restriction texts, the blocking slots and an optional own slot.
        AnalysisFacts facts;
        std::vector<Expect> cells;
    };
    const school::WeekShape week = MondayToFriday();
    // Restriction texts are "day:periods/" segments, with the periods separated by tabs. "3:1\t2/"
    // restricts (3,1) and (3,2), so (3,2), which the class also restricts, gets t + " / " + c. The
    // course names (2,5) twice, yet its reason appears only once.
    const std::vector<Case> cases = {
        {"nothing known: the week usable, the rest blocked", {week, 8, {}, {}, {}, {}, {}}, {}},
        {"the lesson's own slot and a blocking lesson",
         {week, 8, {}, {}, {}, {{2, 3}, {1, 1}}, Slot{1, 1}},
         {{{2, 3}, CellMark::Blocked, ""}, {{1, 1}, CellMark::Analysed, ""}}},
        {"the teacher's reason replaces, class and course add theirs once",
         {week,
          8,
          QStringLiteral("3:1\t2/"),
          QStringLiteral("3:2/5:8/"),
          QStringLiteral("2:5/4:5/2:5/"),
          {},
          {}},
         {{{3, 1}, CellMark::Restricted, t},
          {{3, 2}, CellMark::Restricted, t + " / " + c},
          {{5, 8}, CellMark::Restricted, " / " + c},
          {{2, 5}, CellMark::Restricted, " / " + k},
          {{4, 5}, CellMark::Restricted, " / " + k}}},
        {"a restricted slot that is blocked keeps its reason",
         {week, 8, QStringLiteral("1:4/"), {}, {}, {{1, 4}}, {}},
         {{{1, 4}, CellMark::Blocked, t}}},
        {"a weekday written twice: only its first segment counts",
         {week, 8, {}, QStringLiteral("1:2/1:5/"), {}, {}, {}},
         {{{1, 2}, CellMark::Restricted, " / " + c}}},
        {"restrictions outside the week leave the week's reason",
         {week, 8, QStringLiteral("6:1/3:7\t8/"), {}, {}, {}, {}},
         {}},
        {"empty texts, periods beyond the grid and slots outside it change nothing",
         {week,
          8,
          QString(),
          QStringLiteral("2:9\t10/"),
          QStringLiteral("x"),
          {{0, 1}, {8, 1}, {2, 9}, {2147483647, -5}},
          {}},
         {}},
        {"outside the week a blocking lesson changes nothing; the own slot is still marked",
         {week, 8, {}, {}, {}, {{6, 1}}, Slot{7, 2}},
         {{{7, 2}, CellMark::Analysed, OutsideWeekReason()}}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        ExpectVerdicts(Analyse(cs.facts), week, cs.cells);
    }
}

TEST(PlacementTest, AModelWithoutWeekdaysHasNoCells) {
    // A default WeekShape with 0 periods leaves every day's vector empty, even with a restriction,
    // a blocking slot and an own slot given.
    const WeekVerdicts v =
        Analyse(AnalysisFacts{school::WeekShape{}, 0, QStringLiteral("1:1/"), {}, {}, {{1, 1}}, Slot{1, 1}});
    for (const auto& day : v)
        EXPECT_TRUE(day.empty());
}

TEST(PlacementTest, MarksHaveTheirColours) {
    const struct {
        CellMark mark;
        Colour colour;
        bool drop;
    } cases[] = {
        {CellMark::Plain, Colour::White, false},
        {CellMark::Usable, Colour::Usable, true},
        {CellMark::Restricted, Colour::Restricted, true},
        {CellMark::Blocked, Colour::White, false},
        {CellMark::Analysed, Colour::Analysed, false},
        {CellMark::Changed, Colour::Changed, false},
        {CellMark::OutsideWeek, Colour::OutsideWeek, false},
    };
    for (const auto& c : cases) {
        // Only Usable and Restricted accept a drop; Plain and Blocked share the colour White.
        EXPECT_EQ(BackColour(c.mark), c.colour);
        EXPECT_EQ(AcceptsDrop(c.mark), c.drop);
    }
    // Two colours are pinned to raw values; twoprograms_test compares the back colour of an
    // analysed cell with 0xBDF00F.
    EXPECT_EQ(static_cast<quint32>(Colour::Usable), 0xFAE8DCu);
    EXPECT_EQ(static_cast<quint32>(Colour::Analysed), 0xBDF00Fu);
    // outside the week is a colour of its own
    for (const auto& c : cases)
        if (c.mark != CellMark::OutsideWeek) {
            EXPECT_NE(BackColour(c.mark), Colour::OutsideWeek);
        }

    // painting a grid leaves the cells outside the week as they are, with their reason
    const school::WeekShape week = MondayToFriday();
    // Inside the week the requested mark is kept with an empty tip. Past Wednesday's 6th period,
    // and on Saturday, the result is OutsideWeek whatever mark was asked for.
    EXPECT_EQ(Painted(week, {1, 1}, CellMark::Plain), (SlotVerdict{CellMark::Plain, QString()}));
    EXPECT_EQ(Painted(week, {3, 7}, CellMark::Usable),
              (SlotVerdict{CellMark::OutsideWeek, OutsideWeekReason()}));
    EXPECT_EQ(Painted(week, {6, 1}, CellMark::Blocked),
              (SlotVerdict{CellMark::OutsideWeek, OutsideWeekReason()}));
}

// A restriction text that is not in the stored form is warned about, once,
// naming whose it is and the text; its slots are read as the scheduler reads
// them all the same.
TEST(PlacementTest, MalformedRestrictionTextsAreWarnedAbout) {
    struct Case {
        const char* text;
        // Only the form is judged: "8:1/" passes though 8 is no weekday, and so do "2:/3:4", which
        // has no periods and no final slash, and "1:2//3:4/", which has an empty segment.
        bool wellFormed;
    } cases[] = {
        {"", true},          {"1:2\t3/", true},  {"1:2/1:5/", true}, {"2:/3:4", true},
        {"8:1/", true},      {"14/2:3/", false}, {"x:1/", false},    {"no periods here", false},
        {"1:2//3:4/", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(school::BpkjWellFormed(QString::fromUtf8(c.text)), c.wellFormed) << c.text;

    // Only the teacher text is malformed and the course text is nullopt, so exactly one warning is
    // expected.
    AnalysisFacts f{
        MondayToFriday(), 8, QStringLiteral("14/2:3/"), QStringLiteral("1:1/"), std::nullopt, {}, {}};
    // Names are given in the order teacher, class, course.
    const QStringList warnings =
        MalformedRuleWarnings(f, {QStringLiteral("张老师"), QStringLiteral("高一(1)班"), {}});
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("教师“张老师”的不排课节设置“14/2:3/”格式不正确")))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("教师设置")));
    // whose name is unknown (its row is gone): the kind alone
    EXPECT_TRUE(MalformedRuleWarnings(f)[0].startsWith(QStringLiteral("教师的不排课节设置")));
    // the class's and the course's by their names
    AnalysisFacts g{MondayToFriday(), 8, {}, QStringLiteral("x"), QStringLiteral("1-2"), {}, {}};
    // The class text "x" and the course text "1-2" are both malformed; the class warning comes
    // first, then the course warning.
    const QStringList two =
        MalformedRuleWarnings(g, {{}, QStringLiteral("高一(1)班"), QStringLiteral("语文")});
    ASSERT_EQ(two.size(), 2);
    EXPECT_TRUE(two[0].startsWith(QStringLiteral("班级“高一(1)班”的不排课节设置“x”")))
        << two[0].toStdString();
    EXPECT_TRUE(two[1].startsWith(QStringLiteral("课程“语文”的不排课节设置“1-2”"))) << two[1].toStdString();
    const WeekVerdicts v = Analyse(f);
    // The verdicts are indexed [day − 1][period − 1]: the "2:3/" segment after the malformed one
    // still restricts Tuesday period 3.
    EXPECT_EQ(v[1][2].mark, CellMark::Restricted); // Tuesday 3, read as the scheduler reads it
    EXPECT_EQ(v[0][3].mark, CellMark::Usable);     // "14" names no weekday
    // A well-formed text produces no warning.
    EXPECT_TRUE(
        MalformedRuleWarnings(AnalysisFacts{MondayToFriday(), 8, QStringLiteral("1:2/"), {}, {}, {}, {}})
            .isEmpty());
}

TEST(PlacementTest, DropDecisions) {
    using M = CellMark;
    const struct {
        const char* name;
        DropFacts facts;
        // A plan item is inserted only on a Usable or Restricted cell. A cell drag moves only the
        // analysed cell that still has its lesson, onto a different Usable or Restricted cell in
        // the same grid; every other cell drag ends in Release.
        DropCase want;
    } cases[] = {
        {"a plan item dropped on a usable cell", {M::Usable}, DropCase::Insert},
        {"... on a restricted cell", {M::Restricted}, DropCase::Insert},
        {"... on a blocked cell", {M::Blocked}, DropCase::Ignore},
        {"... on a plain cell", {M::Plain}, DropCase::Ignore},
        {"a cell dropped on itself", {M::Analysed, true, true, M::Analysed, true, true}, DropCase::Release},
        {"the analysed lesson onto a usable cell",
         {M::Usable, true, false, M::Analysed, true, true},
         DropCase::Move},
        {"... onto a restricted cell", {M::Restricted, true, false, M::Analysed, true, true}, DropCase::Move},
        {"... onto a blocked cell", {M::Blocked, true, false, M::Analysed, true, true}, DropCase::Release},
        {"... into the other grid", {M::Usable, true, false, M::Analysed, false, true}, DropCase::Release},
        {"a cell that is not the analysed one",
         {M::Usable, true, false, M::Usable, true, true},
         DropCase::Release},
        {"an analysed cell without its lesson",
         {M::Usable, true, false, M::Analysed, true, false},
         DropCase::Release},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecideDrop(c.facts), c.want) << c.name;
}

TEST(PlacementTest, OnlySlotsOfTheWeekTakeALesson) {
    const school::WeekShape week = MondayToFriday();
    const struct {
        Slot slot;
        bool ok;
    } cases[] = {{{1, 1}, true},  {{5, 8}, true},
                 {{3, 6}, true},  {{3, 7}, false},
                 {{6, 1}, false}, {{7, 8}, false},
                 {{0, 1}, false}, {{1, 0}, false},
                 {{8, 1}, false}, {{2147483647, -2147483647 - 1}, false}};
    for (const auto& c : cases) {
        // Wednesday's 6th period is its last, so (3,6) is accepted and (3,7) is refused. Days 0
        // and 8, period 0, and the extreme int values are refused with a non-empty message, and an
        // empty week refuses even (1,1).
        const sys::Status s = CheckPlace(week, c.slot);
        EXPECT_EQ(s.ok(), c.ok) << c.slot.day << "," << c.slot.period;
        if (!c.ok) {
            EXPECT_TRUE(s.refused());
            EXPECT_FALSE(s.message().isEmpty());
        }
    }
    EXPECT_FALSE(CheckPlace(school::WeekShape{}, {1, 1}).ok());
}

TEST(PlacementTest, AMoveWritesTheLessonInTheWayFirst) {
    const school::WeekShape week = MondayToFriday();
    const struct {
        const char* name;
        Slot from, to;
        QString other;
        std::vector<LessonMove> want; // empty: refused
    } cases[] = {
        {"into a free slot", {1, 1}, {4, 4}, "", {{"a", {4, 4}}}},
        {"a swap", {1, 1}, {1, 2}, "b", {{"b", {1, 1}}, {"a", {1, 2}}}},
        {"into a slot outside the week", {1, 1}, {6, 1}, "", {}},
        {"beyond the day's periods", {1, 1}, {3, 7}, "b", {}},
        {"from outside the week into a free slot", {6, 1}, {1, 3}, "", {{"a", {1, 3}}}},
        {"a swap that would send the other lesson outside the week", {6, 1}, {5, 8}, "b", {}},
        {"a swap from a slot that no grid has", {2147483647, 1}, {5, 8}, "b", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In a swap the other lesson "b" is listed first, moving into the source slot, and "a"
        // follows, moving into the target. A move from outside the week into a free slot is
        // allowed, but a swap that would send "b" to such a slot is refused.
        const auto r = PlanMove(week, "a", c.from, c.to, c.other);
        if (c.want.empty()) {
            EXPECT_TRUE(r.refused());
            EXPECT_FALSE(r.message().isEmpty());
        } else {
            ASSERT_TRUE(r.ok()) << r.message().toStdString();
            EXPECT_EQ(r.value(), c.want);
        }
    }
}

TEST(PlacementTest, LessonKeys) {
    const LessonKey k{"l", "c", "t", "k"};
    // Text joins the four fields with tabs and keeps empty fields, so {"l","c","","k"} gives
    // "l\tc\t\tk", while an empty key gives "".
    EXPECT_EQ(k.Text(), "l\tc\tt\tk");
    EXPECT_EQ(LessonKey{}.Text(), "");
    EXPECT_EQ((LessonKey{"l", "c", "", "k"}.Text()), "l\tc\t\tk");
    // MarkedId for the class grid returns the third field "t", and for the teacher grid the second
    // field "c".
    EXPECT_EQ(k.MarkedId(GridKind::Class), "t");
    EXPECT_EQ(k.MarkedId(GridKind::Teacher), "c");
    EXPECT_EQ(OtherGrid(GridKind::Class), GridKind::Teacher);
    EXPECT_TRUE(LessonKey{}.Empty());
    EXPECT_FALSE(k.Empty());
}

} // namespace
