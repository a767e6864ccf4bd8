/*
 * Checks the period grid of the constraint windows: where each box of a day sits and what it is
 * captioned, how the frame widens past its designed capacity, and how boxes, weekday headers,
 * part-of-day and whole-week toggles change what Encode writes. Most tests drive KjGridModel
 * directly: Build lays out one row per weekday from a WeekShape, the toggles change ticks, and
 * Encode lists the unticked periods as "day:period\tperiod/" segments, one per day. The last test
 * drives the KjGrid widget through its check boxes and compares the same encoding. Positions and
 * sizes are in the geometries' own units, which the widget divides by 15 into pixels.
 */
#include "tests/constraints/ConstraintsFixture.h"
#include "constraints/windows/KjGrid.h"
#include "constraints/KjGridModel.h"

#include <QTest>

namespace {

using kj::KjGridModel;
using kj::Part;

// One weekday and its morning, afternoon and evening periods.
struct DayCounts {
    int day = 0;
    int m = 0, a = 0, e = 0;
};
// Builds a WeekShape whose listed days are taught with the given counts; days left out keep the
// WeekShape's defaults. The weekday number is 1-based, so the day must lie in 1..7 to index days.
school::WeekShape Week(const std::vector<DayCounts>& days) {
    school::WeekShape w;
    for (const DayCounts& d : days)
        w.days[static_cast<size_t>(d.day - 1)] = school::DayShape{true, d.m, d.a, d.e};
    return w;
}

// One laid-out box as the tests compare it: its number within the day, the part of day its tag
// names, and its left edge.
struct Box {
    const char* caption;
    const char* tag;
    double left;
};

// Reads day d's boxes 1..Count(d) in order; the returned captions and tags point into byte arrays
// the static vector holds.
std::vector<Box> row(const KjGridModel& g, int d) {
    std::vector<Box> out;
    for (int k = 1; k <= g.Count(d); ++k) {
        // Never cleared, so every caption read in the run is kept for expectRow's string
        // comparisons.
        static std::vector<QByteArray> keep; // the texts live as long as the test
        keep.push_back(g.Caption(d, k).toUtf8());
        keep.push_back(g.Tag(d, k).toUtf8());
        out.push_back({keep[keep.size() - 2].constData(), keep.back().constData(), g.Left(d, k)});
    }
    return out;
}

// Stops at a count mismatch, then reports each differing field with its 1-based box number.
void expectRow(const KjGridModel& g, int d, const std::vector<Box>& want, const char* what) {
    const std::vector<Box> got = row(g, d);
    ASSERT_EQ(got.size(), want.size()) << what << " day " << d;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_STREQ(got[i].caption, want[i].caption) << what << " day " << d << " box " << i + 1;
        EXPECT_STREQ(got[i].tag, want[i].tag) << what << " day " << d << " box " << i + 1;
        EXPECT_DOUBLE_EQ(got[i].left, want[i].left) << what << " day " << d << " box " << i + 1;
    }
}

// Each case builds a one-day week within the design's capacity, so the boxes sit on the geometry's
// fixed columns. Boxes step by 624 (for example 1134, 1758, 2382), the afternoon and evening start
// at fixed lefts even when the morning is empty, and captions number across the whole day while
// the tag names the part.
TEST(KjGridGeometry, RestrictionAndPlanGridsOnThePartsExamples) {
    struct Case {
        const char* what;
        kj::Geometry geo;
        DayCounts day;
        std::vector<Box> boxes;
    } cases[] = {
        {"subject 4/4/1",
         kj::SubjectGeometry(),
         {1, 4, 4, 1},
         {{"1", "上午", 1134},
          {"2", "上午", 1758},
          {"3", "上午", 2382},
          {"4", "上午", 3006},
          {"5", "下午", 4340.5},
          {"6", "下午", 4964.5},
          {"7", "下午", 5588.5},
          {"8", "下午", 6212.5},
          {"9", "晚上", 7599}}},
        {"teacher 0/2/0",
         kj::TeacherGeometry(),
         {3, 0, 2, 0},
         {{"1", "下午", 4340.5}, {"2", "下午", 4964.5}}},
        {"class 3/0/2",
         kj::ClassGeometry(),
         {5, 3, 0, 2},
         {{"1", "上午", 1134},
          {"2", "上午", 1758},
          {"3", "上午", 2382},
          {"4", "晚上", 7599},
          {"5", "晚上", 8223}}},
        {"plan 3/4/2",
         kj::PlanGeometry(),
         {1, 3, 4, 2},
         {{"1", "上午", 1470},
          {"2", "上午", 2094},
          {"3", "上午", 2718},
          {"4", "下午", 5550.5},
          {"5", "下午", 6174.5},
          {"6", "下午", 6798.5},
          {"7", "下午", 7422.5},
          {"8", "晚上", 9919},
          {"9", "晚上", 10543}}},
        {"plan 0/4/0",
         kj::PlanGeometry(),
         {2, 0, 4, 0},
         {{"1", "下午", 5550.5}, {"2", "下午", 6174.5}, {"3", "下午", 6798.5}, {"4", "下午", 7422.5}}},
        {"plan 4/0/2 first weekday",
         kj::PlanGeometry(),
         {1, 4, 0, 2},
         {{"1", "上午", 1470},
          {"2", "上午", 2094},
          {"3", "上午", 2718},
          {"4", "上午", 3342},
          {"5", "晚上", 9919},
          {"6", "晚上", 10543}}},
    };
    for (const Case& c : cases) {
        KjGridModel g(c.geo);
        g.Build(Week({c.day}));
        expectRow(g, c.day.day, c.boxes, c.what);
        // Within capacity the frame keeps the geometry's designed width, and a freshly built grid
        // has every box ticked, so nothing is encoded.
        EXPECT_DOUBLE_EQ(g.Width(), c.geo.frameWidth) << c.what;
        EXPECT_EQ(g.Encode(), "") << c.what;
    }
}

// Saturday has mornings only and Sunday nothing, so Count gives 4 and 0 for them.
TEST(KjGridGeometry, ModelWithSaturdayMorningsAndNoSunday) {
    KjGridModel g(kj::SubjectGeometry());
    std::vector<DayCounts> days;
    for (int d = 1; d <= 5; ++d)
        days.push_back({d, 4, 4, 1});
    days.push_back({6, 4, 0, 0});
    g.Build(Week(days));
    for (int d = 1; d <= 5; ++d)
        EXPECT_EQ(g.Count(d), 9);
    EXPECT_EQ(g.Count(6), 4);
    EXPECT_EQ(g.Count(7), 0);
    EXPECT_EQ(g.Top(1), 720);
    EXPECT_EQ(g.Top(7), 3330);
    // The fifth row's top differs between the class and subject geometries.
    EXPECT_EQ(kj::ClassGeometry().rowTop[4], 2430);
    EXPECT_EQ(kj::SubjectGeometry().rowTop[4], 2460);
    // unticking 上午全排 unticks the mornings of Monday to Saturday only
    g.Reset();
    // Only days with morning boxes get a segment, and the headers are not touched by a part
    // toggle.
    g.PartToggle(Part::Morning, false);
    EXPECT_EQ(g.Encode(),
              QString("1:1\t2\t3\t4/2:1\t2\t3\t4/3:1\t2\t3\t4/4:1\t2\t3\t4/5:1\t2\t3\t4/6:1\t2\t3\t4/"));
    for (int d = 1; d <= 7; ++d)
        EXPECT_TRUE(g.Header(d));
    EXPECT_FALSE(g.WholeWeek());
    EXPECT_FALSE(g.PartBox(Part::Afternoon));
    // ticking it again ticks the same boxes; 晚上全排 touches the evening only
    g.PartToggle(Part::Morning, true);
    g.PartToggle(Part::Evening, false);
    EXPECT_EQ(g.Encode(), QString("1:9/2:9/3:9/4:9/5:9/"));
}

// When a part has more boxes than the design holds, the next part's column is pushed right by 624
// per box, and the width becomes the last box's right edge plus the geometry's margin. Example:
// subject with 5 evenings gives 7599 + 5·624 − 99 + 303 = 10923; 6 mornings move the afternoon to
// 1134 + 6·624 = 4878, while the evening stays at 7599 because four afternoon boxes still end
// before it.
TEST(KjGridGeometry, BeyondTheDesignTheColumnsMoveAndTheFrameWidens) {
    struct Case {
        const char* what;
        kj::Geometry geo;
        DayCounts day;
        double afternoon, evening, width;
    } cases[] = {
        // designed capacity: five, five and three boxes fit as designed
        {"subject 5/5/3", kj::SubjectGeometry(), {1, 5, 5, 3}, 4340.5, 7599, 9675},
        {"subject 6 mornings", kj::SubjectGeometry(), {1, 6, 4, 1}, 1134 + 6 * 624, 7599, 9675},
        {"subject 5 evenings", kj::SubjectGeometry(), {1, 4, 4, 5}, 4340.5, 7599, 7599 + 5 * 624 - 99 + 303},
        {"plan 6/7/4", kj::PlanGeometry(), {1, 6, 7, 4}, 5550.5, 9919, 12495},
        {"plan 7 mornings",
         kj::PlanGeometry(),
         {1, 7, 7, 4},
         1470 + 7 * 624,
         1470 + 14 * 624,
         1470 + 18 * 624 - 99 + 179},
        {"subject 12/12/12",
         kj::SubjectGeometry(),
         {1, 12, 12, 12},
         1134 + 12 * 624,
         1134 + 24 * 624,
         1134 + 36 * 624 - 99 + 303},
    };
    for (const Case& c : cases) {
        KjGridModel g(c.geo);
        // A second, short day checks that the columns are shared across all days rather than
        // computed per day.
        g.Build(Week({c.day, {2, 1, 1, 1}}));
        EXPECT_DOUBLE_EQ(g.AfternoonLeft(), c.afternoon) << c.what;
        EXPECT_DOUBLE_EQ(g.EveningLeft(), c.evening) << c.what;
        EXPECT_DOUBLE_EQ(g.Width(), c.width) << c.what;
        // no two boxes overlap and every box lies inside the frame
        for (int d = 1; d <= 2; ++d)
            for (int k = 1; k <= g.Count(d); ++k) {
                if (k > 1) {
                    // 624 is a box's 525 width plus the 99 gap, so this holds only if boxes never
                    // overlap.
                    EXPECT_GE(g.Left(d, k), g.Left(d, k - 1) + 525 + 99) << c.what << " box " << k;
                }
                EXPECT_LE(g.Left(d, k) + 525, g.Width()) << c.what << " box " << k;
            }
        // the short day keeps the columns of the long one
        EXPECT_DOUBLE_EQ(g.Left(2, 2), c.afternoon) << c.what;
        EXPECT_DOUBLE_EQ(g.Left(2, 3), c.evening) << c.what;
        EXPECT_EQ(g.Caption(1, g.Count(1)), QString::number(c.day.m + c.day.a + c.day.e)) << c.what;
    }
}

// The constructor's flag sets the whole-week box's initial state: ticked for the subject grid,
// unticked for the teacher grid.
TEST(KjGridToggles, RowWholeWeekResetAndDecode) {
    KjGridModel subject(kj::SubjectGeometry(), true);
    KjGridModel teacher(kj::TeacherGeometry(), false);
    for (KjGridModel* g : {&subject, &teacher})
        g->Build(Week({{1, 4, 4, 1}, {3, 4, 4, 1}}));
    // the window opens with every header unticked
    for (int d = 1; d <= 7; ++d)
        EXPECT_FALSE(subject.Header(d));
    // the first click on 整周全排: the subject grid's box was ticked, the teacher's not
    subject.WholeWeekToggle(!subject.WholeWeek());
    teacher.WholeWeekToggle(!teacher.WholeWeek());
    EXPECT_EQ(subject.Encode(), QString("1:1\t2\t3\t4\t5\t6\t7\t8\t9/3:1\t2\t3\t4\t5\t6\t7\t8\t9/"));
    EXPECT_EQ(teacher.Encode(), "");
    for (int d = 1; d <= 7; ++d) {
        EXPECT_FALSE(subject.Header(d));
        EXPECT_TRUE(teacher.Header(d));
    }
    // a reset ticks headers and boxes and keeps the toggles
    subject.PartToggle(Part::Afternoon, false);
    // Reset restores boxes and headers but leaves the whole-week and part-of-day boxes as they
    // were.
    subject.Reset();
    EXPECT_EQ(subject.Encode(), "");
    EXPECT_FALSE(subject.WholeWeek());
    EXPECT_FALSE(subject.PartBox(Part::Afternoon));
    for (int d = 1; d <= 7; ++d)
        EXPECT_TRUE(subject.Header(d));
    // unticking the 星期三 header clears Wednesday
    subject.SetHeader(3, false);
    EXPECT_EQ(subject.Encode(), QString("3:1\t2\t3\t4\t5\t6\t7\t8\t9/"));
    // a header set to the state it has changes no box
    subject.Reset();
    subject.SetTicked(1, 3, false);
    subject.SetHeader(1, true);
    EXPECT_FALSE(subject.Ticked(1, 3));
    // a header of a day without boxes changes nothing that is encoded
    subject.SetHeader(7, false);
    EXPECT_EQ(subject.Encode(), QString("1:3/"));
}

// Each text is decoded and then encoded again. Unknown periods and repeated weekdays drop out, and
// a day whose every period is forbidden shows its header unticked, including a day with no boxes
// at all.
TEST(KjGridToggles, DecodingAsTheSchedulerReads) {
    struct Case {
        const char* what;
        const char* text;
        const char* encoded; // what the grid shows, encoded again
        bool mondayHeader, sundayHeader;
    } cases[] = {
        {"two boxes", "1:3\t4/", "1:3\t4/", true, true},
        {"whole day", "1:1\t2\t3\t4\t5\t6\t7\t8\t9/", "1:1\t2\t3\t4\t5\t6\t7\t8\t9/", false, true},
        {"day without boxes", "7:2/", "", true, false},
        {"period the day lacks", "1:3\t99/", "1:3/", true, true},
        {"no closing slash", "1:3\t4", "1:3\t4/", true, true},
        {"weekday named twice: the first segment counts", "1:3/1:4/", "1:3/", true, true},
        {"trailing tab", "1:5\t/", "1:5/", true, true},
        {"blanks around", " 1:2/ ", "1:2/", true, true},
        {"empty", "", "", true, true},
    };
    for (const Case& c : cases) {
        KjGridModel g(kj::SubjectGeometry());
        g.Build(Week({{1, 4, 4, 1}}));
        // Unticked beforehand so the check below shows that Decode resets every header before
        // reading.
        g.SetHeader(2, false);
        g.Decode(QString::fromUtf8(c.text));
        EXPECT_EQ(g.Encode(), QString::fromUtf8(c.encoded)) << c.what;
        EXPECT_EQ(g.Header(1), c.mondayHeader) << c.what;
        EXPECT_EQ(g.Header(7), c.sundayHeader) << c.what;
        EXPECT_TRUE(g.Header(2)) << c.what; // the reset ticks every header
        // every box shows exactly what the slot reading forbids
        for (int k = 1; k <= g.Count(1); ++k)
            EXPECT_EQ(!g.Ticked(1, k),
                      school::BpkjForbids(QString::fromUtf8(c.text), "1", QString::number(k)))
                << c.what << " period " << k;
    }
}

// The names give the frame, label and check boxes their object names. Day 2 has 6/4/5 periods, so
// its evening boxes are 11..15.
TEST(KjGridWidget, ControlsFollowTheModelAndClicks) {
    KjNames names{"fraKj", "Label1", "chkXkxq", "chkXk", "chkxkZZ", "chkxkSW", "chkxkxW", "chkxkWs", {}};
    KjGrid grid(names, kj::SubjectGeometry(), true, Qt::white);
    grid.Build(Week({{1, 4, 4, 1}, {2, 6, 4, 5}}));
    EXPECT_EQ(grid.title(), "选择可安排的课节");
    EXPECT_EQ(grid.Count(1), 9);
    ASSERT_NE(grid.Box(2, 15), nullptr);
    EXPECT_EQ(grid.Box(2, 15)->objectName(), "chkXk2");
    EXPECT_EQ(grid.Box(2, 15)->property("Tag").toString(), "晚上");
    // Twips divided by 15 give pixels: 1134/15 is 75 and 720/15 is 48 in integer division, and 525
    // wide gives 35.
    EXPECT_EQ(grid.Box(1, 1)->geometry(), QRect(1134 / 15, 720 / 15, 35, 13));
    // 9675 is the subject design's width, so five evening boxes must make the frame wider than its
    // 645 pixels.
    EXPECT_GT(grid.width(), 9675 / 15); // five evening periods widen the frame
    EXPECT_TRUE(grid.chkZZ()->isChecked());
    for (int d = 1; d <= 7; ++d)
        EXPECT_FALSE(grid.Header(d)->isChecked());
    // clicks: a box alone, a header its row, a part of the day every row
    grid.Reset();
    grid.Box(1, 2)->click();
    EXPECT_EQ(grid.Encode(), QString("1:2/"));
    grid.Header(2)->click();
    EXPECT_FALSE(grid.Box(2, 1)->isChecked());
    grid.Header(2)->click();
    grid.chkPart(Part::Evening)->click(); // ticks it: every evening box ticked
    grid.chkPart(Part::Evening)->click(); // unticks it
    // Monday keeps box 2 from the first click and loses its evening box 9; Tuesday loses its five
    // evening boxes, 11 to 15.
    EXPECT_EQ(grid.Encode(), QString("1:2\t9/2:11\t12\t13\t14\t15/"));
    EXPECT_TRUE(grid.Header(1)->isChecked()); // headers never follow the boxes
    grid.Decode("1:1/");
    EXPECT_FALSE(grid.Box(1, 1)->isChecked());
    EXPECT_TRUE(grid.Box(1, 2)->isChecked());
    // Removes the boxes so a later Build can lay out a new week; until then, Count is 0 and Box
    // returns null.
    grid.ClearBoxes();
    EXPECT_EQ(grid.Count(1), 0);
    EXPECT_EQ(grid.Box(1, 1), nullptr);
}

} // namespace
