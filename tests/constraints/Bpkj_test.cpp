/*
 * Tests the text form of unusable periods and the saving of restriction rows. ChkToBpkj writes
 * each day that has unticked boxes as a segment: the day number, a colon, its unticked period
 * numbers joined by TAB, and a closing slash. BpkjToChk ticks every box back, then unticks those
 * named. BpkjForbids answers for one day and period straight from the text. SaveRestriction
 * inserts, updates, deletes or skips a row of a course, teacher, plan or class table, depending on
 * whether the text and the other fields restrict anything, as RestrictionNeutral judges them.
 */
#include "constraints/Bpkj.h"
#include "shell/Globals.h"
#include "tests/support/TestDb.h"

#include "db/Recordset.h"

#include <gtest/gtest.h>

namespace {

// Five days of nine periods and an empty weekend, the layout the first test encodes.
PeriodGrid grid9() {
    return PeriodGrid::WithPeriods({9, 9, 9, 9, 9, 0, 0});
}
// Takes the 1-based day and period that the texts use and reaches the 0-based boxes.
void untick(PeriodGrid& g, int day, int period) {
    g.days[day - 1][period - 1].ticked = false;
}

TEST(Bpkj, EncodesMondayEightNineAndWednesdayOne) {
    PeriodGrid g = grid9();
    untick(g, 1, 8);
    untick(g, 1, 9);
    untick(g, 3, 1);
    const QString text = ChkToBpkj(g);
    // Days without unticked boxes write no segment, so Tuesday is absent; 6 characters for Monday
    // plus 4 for Wednesday give the size 10.
    EXPECT_EQ(text, QString("1:8\t9/3:1/"));
    EXPECT_EQ(text.size(), 10);

    PeriodGrid back = grid9();
    BpkjToChk(text, back);
    int unticked = 0;
    for (int d = 0; d < 7; ++d)
        for (const PeriodBox& b : back.days[d])
            unticked += b.ticked ? 0 : 1;
    // Decoding restores exactly the three unticked boxes, and Monday's header stays ticked because
    // seven of its boxes are still ticked.
    EXPECT_EQ(unticked, 3);
    EXPECT_FALSE(back.days[0][7].ticked);
    EXPECT_FALSE(back.days[0][8].ticked);
    EXPECT_FALSE(back.days[2][0].ticked);
    EXPECT_TRUE(back.header[0]);

    struct Case {
        const char* d;
        const char* p;
        bool forbidden;
    } cases[] = {{"1", "8", true},  {"1", "9", true},  {"3", "1", true},
                 {"1", "1", false}, {"2", "8", false}, {"3", "10", false}};
    // Day and period are passed as text; the pair 3 and 10 is not forbidden even though
    // Wednesday's segment holds 1.
    for (const Case& c : cases)
        EXPECT_EQ(school::BpkjForbids(text, c.d, c.p), c.forbidden) << c.d << "/" << c.p;
}

TEST(Bpkj, TwoDigitPeriodsMatchWhole) {
    PeriodGrid g = PeriodGrid::WithPeriods({11, 11, 11, 11, 11, 11, 11});
    untick(g, 2, 1);
    untick(g, 2, 10);
    const QString text = ChkToBpkj(g);
    EXPECT_EQ(text, QString("2:1\t10/"));
    EXPECT_EQ(text.size(), 7);
    EXPECT_TRUE(school::BpkjForbids(text, "2", "1"));
    EXPECT_TRUE(school::BpkjForbids(text, "2", "10"));
    // Period 11 begins with 1 yet is not forbidden, because each TAB-separated number is compared
    // whole, not as a prefix.
    EXPECT_FALSE(school::BpkjForbids(text, "2", "11"));
    EXPECT_FALSE(school::BpkjForbids(text, "1", "1"));
}

TEST(Bpkj, AllTickedIsEmptyAndLengthsFollowTheRule) {
    PeriodGrid g = PeriodGrid::WithPeriods({14, 14, 14, 14, 14, 14, 14});
    // With no box unticked no segment is written at all, giving an empty string.
    EXPECT_EQ(ChkToBpkj(g), QString());
    for (auto& row : g.days)
        for (auto& b : row)
            b.ticked = false;
    // All 14 periods unticked: each day writes the day and colon (2), nine one-digit and five
    // two-digit numbers (19), 13 TABs and the slash (1), so 35 characters, times 7 days gives 245.
    EXPECT_EQ(ChkToBpkj(g).size(), 245);
    PeriodGrid g15 = PeriodGrid::WithPeriods({15, 15, 15, 15, 15, 15, 15});
    for (auto& row : g15.days)
        for (auto& b : row)
            b.ticked = false;
    // With 15 periods each day takes 2 + 9 + 12 + 14 + 1 = 38 characters, so 266 for seven days.
    EXPECT_EQ(ChkToBpkj(g15).size(), 266);
}

TEST(Bpkj, SlotReadingOddTexts) {
    // an empty list forbids nothing; a missing closing "/" reads the same
    EXPECT_FALSE(school::BpkjForbids("2:/3:4/", "2", "4"));
    EXPECT_TRUE(school::BpkjForbids("2:/3:4", "3", "4"));
    // a trailing TAB before "/" does no harm; only the first segment counts
    EXPECT_TRUE(school::BpkjForbids("1:5\t/", "1", "5"));
    EXPECT_FALSE(school::BpkjForbids("1:5/1:6/", "1", "6"));
    EXPECT_FALSE(school::BpkjForbids(QString(), "1", "1"));
    // Sunday named for a model without Sunday: never asked, decodes to nothing
    PeriodGrid g = PeriodGrid::WithPeriods({8, 8, 8, 8, 8, 0, 0});
    BpkjToChk("7:1\t2/", g);
    for (int d = 0; d < 5; ++d)
        for (const PeriodBox& b : g.days[d])
            EXPECT_TRUE(b.ticked);
    EXPECT_FALSE(g.header[6]); // a segment for a row without boxes unticks its header
}

TEST(Bpkj, DecodeResetsAndSetsHeaders) {
    PeriodGrid g = PeriodGrid::WithPeriods({3, 3, 0, 0, 0, 0, 0});
    untick(g, 2, 2);
    g.header[1] = false;
    // Decoding first ticks every box and header again, which clears Tuesday's earlier untick and
    // header; the surrounding spaces are ignored, and naming all three Monday boxes unticks
    // Monday's header.
    BpkjToChk(" 1:1\t2\t3/ ", g);
    EXPECT_FALSE(g.header[0]);
    EXPECT_TRUE(g.header[1]);
    EXPECT_TRUE(g.days[1][1].ticked);
    BpkjToChk("1:1\t99/", g); // no box 99: nothing for it
    EXPECT_FALSE(g.days[0][0].ticked);
    EXPECT_TRUE(g.days[0][1].ticked);
    // Monday's header comes back because only one of its three boxes is now unticked.
    EXPECT_TRUE(g.header[0]);
}

TEST(Bpkj, ChangedMorningCountRenamesNothing) {
    // after Monday's morning drops from 4 to 3 a stored 5 is the second afternoon period
    EXPECT_TRUE(school::BpkjForbids("1:5/", "1", "5"));
    PeriodGrid g = PeriodGrid::WithPeriods({7, 0, 0, 0, 0, 0, 0});
    BpkjToChk("1:5/", g);
    // The stored number is a box position within the day: 5 unticks the fifth box, index 4.
    EXPECT_FALSE(g.days[0][4].ticked);
}

// The restriction saving tests run on a database from the DbTest fixture, reached through Cnn.
class RestrictionSave : public testdb::DbTest {};

TEST_F(RestrictionSave, EmptyTextWithNeutralFieldsMeansNoRow) {
    const QString xn = "{00000000-0000-0000-0000-0000000000aa}";
    const QString kc = "{00000000-0000-0000-0000-0000000000c1}";
    auto rows = [&] {
        return Cnn.Query("select 不排课节, 同时排班数, 连上节数 from sz_kc where kc_id=? and xn_id=?",
                         {kc, xn});
    };
    // a limit is kept with an empty text, and saving it again changes nothing
    for (SaveEffect want : {SaveEffect::Inserted, SaveEffect::Updated}) {
        // Only 同时排班数=2 restricts here, so the row is kept; the first pass inserts it and the
        // second finds it and updates it.
        EXPECT_EQ(
            SaveRestriction(Cnn, RestrictionTable::Course, kc, xn, "", {{"同时排班数", 2}, {"连上节数", 0}}),
            want);
        db::Recordset rs = rows();
        ASSERT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs[0].toString(), "");
        EXPECT_EQ(rs[1].toInt(), 2);
    }
    // nothing restricting: the row goes, and a second save stores the same (no row)
    EXPECT_EQ(
        SaveRestriction(Cnn, RestrictionTable::Course, kc, xn, "", {{"同时排班数", 0}, {"优先级", "1000"}}),
        SaveEffect::Deleted);
    EXPECT_EQ(rows().RecordCount(), 0);
    // No row exists and nothing restricts, so nothing is written and the result is Skipped rather
    // than Deleted.
    EXPECT_EQ(
        SaveRestriction(Cnn, RestrictionTable::Course, kc, xn, "", {{"同时排班数", ""}, {"优先级", ""}}),
        SaveEffect::Skipped);
    EXPECT_EQ(rows().RecordCount(), 0);
}

TEST(RestrictionNeutrality, FieldsThatRestrictNothing) {
    struct Case {
        const char* name;
        db::Variant value;
        bool neutral;
    } cases[] = {{"同时排班数", 0, true},  {"同时排班数", "", true}, {"同时排班数", db::Variant(), true},
                 {"同时排班数", 3, false}, {"连上节数", "2", false}, {"优先级", "1000", true},
                 {"优先级", "", true},     {"优先级", 5, false},     {"是否连排", 0, true},
                 {"是否连排", 1, false},   {"lpjs", 0, true},        {"lpjs", 1, false},
                 {"lpcs", 2, false}};
    // Each case passes a single field: 0, empty and null are neutral for 同时排班数, 1000 and empty for
    // 优先级, and 0 for 是否连排 and lpjs, while lpcs 2 still restricts.
    for (const Case& c : cases)
        EXPECT_EQ(RestrictionNeutral({{QString::fromUtf8(c.name), c.value}}), c.neutral) << c.name;
}

TEST_F(RestrictionSave, Rules) {
    const QString xn = "{00000000-0000-0000-0000-0000000000aa}";
    const QString other = "{00000000-0000-0000-0000-0000000000bb}";
    const QString js = "{00000000-0000-0000-0000-0000000000d1}";
    auto count = [&](const QString& x) {
        return Cnn.Scalar("select count(*) from sz_js where js_id=? and xn_id=?", {js, x}).toInt();
    };
    EXPECT_EQ(SaveRestriction(Cnn, RestrictionTable::Teacher, js, xn, "1:1/", {{"是否连排", 1}}),
              SaveEffect::Inserted);
    const QString id = Cnn.Scalar("select id from sz_js where js_id=?", {js}).toString();
    // 38 is the length of a braced GUID text, the same form as the keys above.
    EXPECT_EQ(id.size(), 38);
    // Same teacher and same model, so the row already there is updated in place and keeps its id.
    EXPECT_EQ(SaveRestriction(Cnn, RestrictionTable::Teacher, js, xn, "2:3/", {{"是否连排", 0}}),
              SaveEffect::Updated);
    db::Recordset rs = Cnn.Query("select id, 不排课节, 是否连排 from sz_js where js_id=?", {js});
    EXPECT_EQ(rs[0].toString(), id);
    EXPECT_EQ(rs[1].toString(), "2:3/");
    EXPECT_EQ(rs[2].toInt(), 0);
    // another model is a different key
    EXPECT_EQ(SaveRestriction(Cnn, RestrictionTable::Teacher, js, other, "4:1/", {}), SaveEffect::Inserted);
    // an empty text keeps a row whose 课节连排 is ticked, and deletes it when unticked
    EXPECT_EQ(SaveRestriction(Cnn, RestrictionTable::Teacher, js, xn, "", {{"是否连排", 1}}),
              SaveEffect::Updated);
    EXPECT_EQ(count(xn), 1);
    EXPECT_EQ(SaveRestriction(Cnn, RestrictionTable::Teacher, js, xn, "", {{"是否连排", 0}}),
              SaveEffect::Deleted);
    EXPECT_EQ(count(xn), 0);
    EXPECT_EQ(count(other), 1);
    // two rows: the first (the one the scheduler reads) is updated
    Cnn.Execute("insert into sz_js (id, js_id, xn_id, 不排课节, 是否连排) values ('a', ?, ?, '1:1/', 0)",
                {js, xn});
    Cnn.Execute("insert into sz_js (id, js_id, xn_id, 不排课节, 是否连排) values ('b', ?, ?, '1:2/', 0)",
                {js, xn});
    EXPECT_EQ(SaveRestriction(Cnn, RestrictionTable::Teacher, js, xn, "3:3/", {}), SaveEffect::Updated);
    EXPECT_EQ(Cnn.Scalar("select 不排课节 from sz_js where id='a'").toString(), "3:3/");
    EXPECT_EQ(Cnn.Scalar("select 不排课节 from sz_js where id='b'").toString(), "1:2/");
    // and "no restriction" removes them all, so no older row comes forward
    EXPECT_EQ(SaveRestriction(Cnn, RestrictionTable::Teacher, js, xn, "", {}), SaveEffect::Deleted);
    EXPECT_EQ(count(xn), 0);
    // plan rows and classes
    EXPECT_EQ(SaveRestriction(Cnn, RestrictionTable::Plan, "p1", xn, "1:1/", {{"lpjs", 2}, {"lpcs", 1}}),
              SaveEffect::Inserted);
    EXPECT_EQ(Cnn.Scalar("select lpjs from sz_jxjh where jxjh_id='p1'").toInt(), 2);
    // Called with the text only, so nothing but 不排课节 is given for the sz_bj row.
    EXPECT_EQ(SaveRestriction(Cnn, RestrictionTable::Class, "b1", xn, "5:8/"), SaveEffect::Inserted);
    EXPECT_EQ(Cnn.Scalar("select 不排课节 from sz_bj where bj_id='b1'").toString(), "5:8/");
    // a field of another table never reaches the statement
    EXPECT_THROW(SaveRestriction(Cnn, RestrictionTable::Class, "b1", xn, "5:8/", {{"lpjs", 1}}),
                 std::invalid_argument);
}

} // namespace
