// Properties that hold whatever the draws, on generated schools, and the
// same answers from the timetable index as from the queries.
#include "tests/support/SchoolGen.h"
#include "tests/support/SeededRandom.h"
#include "tests/scheduler/SchedFixture.h"

#include "sys/System.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// The forbidden periods of a generated school's 不排课节 text, read here on
// their own, not by the reader under test: the generator writes only
// "weekday:period<tab>period/" segments, one per weekday.
std::set<std::pair<int, int>> ForbiddenSlots(const QString& text) {
    // Each pair is weekday and period.
    std::set<std::pair<int, int>> cells;
    // "2:1\t3/" gives (2,1) and (2,3); empty pieces are skipped, so a trailing "/" or an empty
    // text adds nothing.
    for (const QString& segment : text.split('/', Qt::SkipEmptyParts)) {
        const int day = segment.section(':', 0, 0).toInt();
        // Everything after the first colon is the tab-separated period list.
        for (const QString& period : segment.section(':', 1).split('\t', Qt::SkipEmptyParts))
            cells.insert({day, period.toInt()});
    }
    return cells;
}

class PropertyTest : public SchedTest {
  protected:
    // Runs a scalar query with the model id bound as its only parameter.
    int Count(const QString& sql, const QString& model) {
        return static_cast<int>(Cnn.Scalar(sql, {model}).toInt());
    }

    void CheckProperties(const schoolgen::SchoolShape& shape, const schoolgen::School& s,
                         const RunOptions& o) {
        const QString v = KcbView();
        // Wraps the lesson view as subquery k, so the rule queries below can refer to k's columns.
        const QString vk = "(select * from " + v + ") k";
        SCOPED_TRACE(QString("seed %1").arg(shape.seed).toStdString());
        // no class and no teacher in two places at once
        EXPECT_EQ(Count("select count(*) from (select bj_id from " + v +
                            " group by bj_id, 星期, 课节 having count(*) > 1)",
                        s.xnId),
                  0);
        EXPECT_EQ(Count("select count(*) from (select js_id from " + v +
                            " group by js_id, 星期, 课节 having count(*) > 1)",
                        s.xnId),
                  0);
        // no plan row above its weekly lessons
        EXPECT_EQ(Count("select count(*) from info_jxjh p where xn_id = ? and "
                        "(select count(*) from kcb where jxjh_id = p.id) > p.每周课时",
                        s.xnId),
                  0);
        // every lesson on a teaching day within its periods
        EXPECT_EQ(Count("select count(*) from " + v + " where 星期 < 1 or 星期 > " +
                            QString::number(shape.days) + " or 课节 < 1 or 课节 > " +
                            QString::number(shape.morning + shape.afternoon + shape.evening),
                        s.xnId),
                  0);
        // simultaneous classes and lessons per day of a course
        if (!o.ignoreMaxClasses) {
            EXPECT_EQ(
                Count(
                    "select count(*) from (select k.kc_id from " + vk +
                        " join sz_kc z on z.kc_id = k.kc_id "
                        "and z.xn_id = k.xn_id where val(z.同时排班数) > 0 group by k.kc_id, k.星期, k.课节 "
                        "having count(*) > max(z.同时排班数))",
                    s.xnId),
                0);
        }
        // The same per course, class and weekday, against 连上节数.
        if (!o.ignoreDayLimit) {
            EXPECT_EQ(
                Count("select count(*) from (select k.kc_id from " + vk +
                          " join sz_kc z on z.kc_id = k.kc_id "
                          "and z.xn_id = k.xn_id where val(z.连上节数) > 0 group by k.kc_id, k.bj_id, k.星期 "
                          "having count(*) > max(z.连上节数))",
                      s.xnId),
                0);
        }
        // a teacher's lessons per day stay within 节数 where no block can go beside its row
        if (!shape.blocks) {
            // An empty teacherMax reads as 0 and is checked as at most 1 lesson a day.
            const int m = shape.teacherMax.toInt();
            EXPECT_EQ(Count("select count(*) from (select js_id from " + v +
                                " group by js_id, 星期 having count(*) > " + QString::number(m > 0 ? m : 1) +
                                ")",
                            s.xnId),
                      0);
        }
        // no forbidden period used unless its test was switched off
        struct Rule {
            bool off;
            QString sql;
        } rules[] = {
            {o.ignoreTeacher, "select z.不排课节 from sz_js z where z.js_id = k.js_id and z.xn_id = k.xn_id"},
            {o.ignoreCourse, "select z.不排课节 from sz_kc z where z.kc_id = k.kc_id and z.xn_id = k.xn_id"},
            {o.ignoreClass, "select z.不排课节 from sz_bj z where z.bj_id = k.bj_id and z.xn_id = k.xn_id"},
            {o.ignorePlan, "select z.不排课节 from sz_jxjh z where z.jxjh_id = k.id"},
        };
        int checked = 0, forbiddenUsed = 0, restricted = 0;
        for (const Rule& r : rules) {
            // Takes the first matching row by rowid for each lesson of the model.
            db::Recordset rs = Cnn.Query(
                "select k.星期, k.课节, (" + r.sql + " order by z.rowid limit 1) from " + vk, {s.xnId});
            for (; !rs.Eof(); rs.MoveNext()) {
                ++checked;
                const std::set<std::pair<int, int>> cells = ForbiddenSlots(rs[2].toString());
                // restricted and checked run on over all four rules; forbiddenUsed is counted even
                // for a switched-off rule but checked only for the others, then reset.
                if (!cells.empty()) ++restricted;
                if (cells.count({rs[0].toInt(), rs[1].toInt()})) ++forbiddenUsed;
            }
            if (!r.off) {
                EXPECT_EQ(forbiddenUsed, 0) << r.sql.toStdString();
            }
            forbiddenUsed = 0;
        }
        EXPECT_GT(checked, 0);
        // Guards against a pass only because no lesson lay in a restricted row.
        EXPECT_GT(restricted, 0); // the school has forbidden periods where its lessons lie
    }
};

TEST_F(PropertyTest, GeneratedSchoolsManySeeds) {
    struct Variant {
        bool blocks;
        QString max;
        RunOptions o;
        QString wen, li;
    };
    RunOptions relaxed;
    // Teacher, class and simultaneous-class tests off; the properties then skip those checks.
    relaxed.ignoreTeacher = relaxed.ignoreClass = relaxed.ignoreMaxClasses = true;
    RunOptions strictish;
    strictish.ignoreCourse = strictish.ignorePlan = strictish.ignoreDayLimit = true;
    const Variant variants[] = {
        {true, "4", RunOptions{}, "尽量上午排课", "无限制"},
        {false, "3", RunOptions{}, "尽量下午排课", "尽量上午排课"},
        {false, "", relaxed, "无限制", "尽量下午排课"},
        {true, "2", strictish, "尽量上午排课", "尽量下午排课"},
    };
    int runs = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // seed % 4 picks the variant, so seeds 4, 8 and 12 use the first one and each variant runs
        // three times.
        const Variant& var = variants[seed % 4];
        schoolgen::SchoolShape shape;
        // 6, 9 or 12 classes by seed % 3; seeds 5 and 10 also get one evening period.
        shape.classes = 6 + static_cast<int>(seed % 3) * 3;
        shape.seed = seed;
        shape.blocks = var.blocks;
        shape.teacherMax = var.max;
        shape.wenke = var.wen;
        shape.like = var.li;
        if (seed % 5 == 0) shape.evening = 1;
        const schoolgen::School s = schoolgen::Make(Cnn, shape);
        RunInputs in = Inputs();
        in.xnId = s.xnId;
        in.options = var.o;
        in.options.saveLog = false;
        RunState state;
        RunReport report;
        // Seed 7919 times the school seed; the same source goes on into the continued run.
        MtRandom rnd(seed * 7919);
        RunSchedule(Cnn, in, state, report, rnd);
        EXPECT_TRUE(report.Errors().isEmpty());
        const int placed = Count("select count(*) from " + KcbView(), s.xnId);
        // At least more than half the school's lessons must be placed.
        EXPECT_GT(placed, s.lessons / 2);
        CheckProperties(shape, s, in.options);
        // 继续排课 on top never breaks them either
        in.options.rebuild = false;
        RunReport more;
        RunSchedule(Cnn, in, state, more, rnd);
        EXPECT_GE(Count("select count(*) from " + KcbView(), s.xnId), placed);
        CheckProperties(shape, s, in.options);
        ++runs;
    }
    EXPECT_EQ(runs, 12);
}

struct RunRecord {
    std::vector<QString> lessons; // jxjh_id, 星期, 课节 in insertion order
    QStringList trace, failures;
};

class SameAnswersTest : public SchedTest {
  protected:
    // afterRowid keeps only lessons inserted after it; each becomes "jxjh_id/星期/课节" in insertion
    // order.
    RunRecord RunOnce(const QString& model, TimetableMode mode, bool rebuild, uint64_t seed,
                      int64_t afterRowid) {
        RunInputs in = Inputs();
        in.xnId = model;
        in.mode = mode;
        in.options.rebuild = rebuild;
        in.options.saveLog = false;
        RunState state;
        RunReport report;
        MtRandom rnd(seed);
        RunSchedule(Cnn, in, state, report, rnd);
        RunRecord r;
        db::Recordset rs =
            Cnn.Query("select jxjh_id, 星期, 课节 from kcb where rowid > ? order by rowid", {afterRowid});
        for (; !rs.Eof(); rs.MoveNext())
            r.lessons.push_back(rs[0].toString() + '/' + rs[1].toString() + '/' + rs[2].toString());
        for (const TraceLine& l : report.TraceLines())
            r.trace << l.text;
        r.failures = report.Failures();
        return r;
    }
};

TEST_F(SameAnswersTest, IndexAndQueriesPlaceAlike) {
    schoolgen::SchoolShape shape;
    shape.classes = 6;
    shape.seed = 99;
    shape.teacherMax = "3";
    const schoolgen::School s = schoolgen::Make(Cnn, shape);
    // a lesson of another model in the same slots and a lesson whose plan row is gone do not count
    const QString other = AddModel("2025-2026", "1", "旧");
    // 40 lessons fill every weekday and period of the other model.
    const QString orow = AddPlan(AddCourse("旧课"), AddClass("旧班"), AddTeacher("旧师"), 40, other);
    for (int d = 1; d <= 5; ++d)
        for (int p = 1; p <= 8; ++p)
            AddLesson(orow, d, p);
    AddLesson("{no-such-plan-row}", 1, 1);

    // Lessons placed by the runs have rowids above this base.
    const int64_t base = Cnn.Scalar("select max(rowid) from kcb").toInt();
    // Same model, seed and rebuild in both modes, so lessons, failures and trace must match.
    const RunRecord mem = RunOnce(s.xnId, TimetableMode::Memory, true, 5, base);
    const RunRecord sql = RunOnce(s.xnId, TimetableMode::Sql, true, 5, base);
    ASSERT_GT(mem.lessons.size(), 100u);
    EXPECT_EQ(mem.lessons, sql.lessons);
    EXPECT_EQ(mem.failures, sql.failures);
    EXPECT_EQ(mem.trace.size(), sql.trace.size());
    // The traces are compared except for their last two lines, whose count must still match.
    EXPECT_TRUE(mem.trace.mid(0, mem.trace.size() - 2) == sql.trace.mid(0, sql.trace.size() - 2));

    // 继续排课 from a partial timetable: take every third lesson away, run both ways from the same state
    Cnn.Execute("delete from kcb where rowid > ? and rowid % 3 = 0", {base});
    db::Recordset keep = Cnn.Query("select id, jxjh_id, 星期, 课节 from kcb order by rowid");
    // Replays the snapshot with its ids, so both continued runs start from the same rows.
    auto restore = [&] {
        Cnn.Execute("delete from kcb");
        for (keep.MoveFirst(); !keep.Eof(); keep.MoveNext())
            Cnn.Execute("insert into kcb (id, jxjh_id, 星期, 课节) values (?,?,?,?)",
                        {keep[0], keep[1], keep[2], keep[3]});
    };
    restore();
    // Taken after a restore; both continued runs count only lessons inserted above it.
    const int64_t base2 = Cnn.Scalar("select max(rowid) from kcb").toInt();
    const RunRecord mem2 = RunOnce(s.xnId, TimetableMode::Memory, false, 11, base2);
    restore();
    const RunRecord sql2 = RunOnce(s.xnId, TimetableMode::Sql, false, 11, base2);
    ASSERT_GT(mem2.lessons.size(), 10u);
    EXPECT_EQ(mem2.lessons, sql2.lessons);
    EXPECT_EQ(mem2.failures, sql2.failures);
    EXPECT_EQ(mem2.trace.size(), sql2.trace.size());
}

TEST_F(SameAnswersTest, ProgramRandomSourceRepeatsWithAFixedSeed) {
    schoolgen::SchoolShape shape;
    shape.classes = 3;
    const schoolgen::School s = schoolgen::Make(Cnn, shape);
    auto once = [&] {
        // Fixing the seed before each run gives SysRandom the same draws, so both runs must place
        // the same lessons in the same order.
        sys::FixRandomSeed(42);
        SysRandom rnd;
        RunInputs in = Inputs();
        in.xnId = s.xnId;
        in.options.saveLog = false;
        RunState state;
        RunReport report;
        RunSchedule(Cnn, in, state, report, rnd);
        QStringList out;
        db::Recordset rs = Cnn.Query("select jxjh_id || '/' || 星期 || '/' || 课节 from kcb order by rowid");
        for (; !rs.Eof(); rs.MoveNext())
            out << rs[0].toString();
        return out;
    };
    const QStringList a = once(), b = once();
    // The seed is released before the checks, so a failing check cannot leave it fixed.
    sys::UnfixRandomSeed();
    EXPECT_EQ(a, b);
    EXPECT_GT(a.size(), s.lessons / 2);
}

} // namespace
