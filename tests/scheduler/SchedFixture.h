/*
 * Gives the scheduler tests scripted randomness, model-building and read-back helpers, and a
 * ready-made placement context. ScriptRandom returns queued values first and then cycles or
 * repeats the lowest. SchedTest's Inputs fixes the run's clock and date, so trace texts and
 * elapsed times can be compared exactly. Ctx builds the state, report, random source and timetable
 * index before the PlaceContext that refers to them, and fills DayKjs the way a run would.
 */
#pragma once
// A model with classes, teachers, courses and plan rows made in a few lines,
// and the helpers the scheduler tests share.
#include "shell/Globals.h"
#include "shell/Helpers.h"
#include "scheduler/Placement.h"
#include "scheduler/RunReport.h"
#include "scheduler/RunSchedule.h"
#include "tests/support/SchoolRows.h"
#include "db/Recordset.h"

#include <deque>
#include <memory>

// Draws from a script; when the script is empty, cycles through the range.
class ScriptRandom : public RandomSource {
  public:
    std::deque<int> script;
    int draws = 0;
    bool constant = false; // after the script: always the lowest value
    int Draw(int lo, int hi) override {
        ++draws;
        // One counter serves every range. After four cycled draws, Draw(1, 3) returns 1 + 4 % 3 =
        // 2.
        if (script.empty()) return constant ? lo : lo + (cycle++ % (hi - lo + 1));
        int v = script.front();
        script.pop_front();
        // Script values outside the range are clamped, so a queued 9 for Draw(0, 2) gives 2.
        return std::clamp(v, lo, hi);
    }

  private:
    int cycle = 0;
};

class SchedTest : public testdb::SchoolTest {
  protected:
    void AddDays(int days, int m = 4, int a = 4, int e = 0) { AddWeek(days, m, a, e); }
    // 是否隔天安排 and 是否连排 are always stored as 0, so only the stream limits and the number of periods
    // vary between tests.
    void SetQw(const QString& wen, const QString& li, const db::Variant& jieshu) {
        Cnn.Execute(
            "insert into sz_qw (id, xn_id, 文科, 理科, 是否隔天安排, 是否连排, 节数) values (?,?,?,?,0,0,?)",
            {CreateGUIDEx(), xn, wen, li, jieshu});
    }
    QString AddClass(const QString& name, const QString& stream = QString(), const QString& fl = "普通",
                     const QString& grade = "高一") {
        return schoolrows::Add(schoolrows::Class{name, "高中", grade, stream, fl});
    }
    QString AddTeacher(const QString& name) { return schoolrows::Add(schoolrows::Teacher{name}); }
    // Counts the kcb rows of a plan row for every model, not only the current one.
    int Lessons(const QString& jxjh) {
        return Cnn.Scalar("select count(*) from kcb where jxjh_id=?", {jxjh}).toInt();
    }
    std::vector<std::pair<int, int>> Slots(const QString& jxjh) {
        std::vector<std::pair<int, int>> out;
        db::Recordset rs =
            Cnn.Query("select 星期, 课节 from kcb where jxjh_id=? order by 星期, 课节", {jxjh});
        for (; !rs.Eof(); rs.MoveNext())
            out.emplace_back(rs[0].toInt(), rs[1].toInt());
        return out;
    }
    // The work item of a plan row as the run would make it (first item).
    WorkItem Item(const QString& jxjh, int lessons = 1) {
        RunReport r;
        WorkList wl = BuildWorkList(Cnn, xn, cond::Where(), 40, r);
        for (WorkItem w : wl.items)
            if (w[wId] == jxjh) {
                // Both the weekly and the remaining lessons are overwritten, so a caller can ask
                // for any lesson count.
                w[wMzks] = w[wSyks] = QString::number(lessons);
                return w;
            }
        // The test is marked failed and gets an empty item.
        ADD_FAILURE() << "no work item";
        return {};
    }
    RunInputs Inputs() {
        RunInputs in;
        in.xnId = xn;
        in.xn = S_Xn;
        in.xq = S_Xq;
        in.name = S_PkName;
        in.now = [] { return QDateTime(QDate(2026, 9, 1), QTime(8, 5, 9)); };
        // Each reading adds one second, so an elapsed time equals the number of readings taken.
        in.seconds = [this] { return clock += 1.0; };
        return in;
    }
    QStringList TraceTexts(const RunReport& r) {
        QStringList out;
        for (const TraceLine& l : r.TraceLines())
            out << l.text;
        return out;
    }

    double clock = 0;
};

// A placement context over a fresh timetable index.
struct Ctx {
    Ctx(db::Connection& cnn, const QString& xnId, RunOptions o = {},
        TimetableMode mode = TimetableMode::Memory)
        : options(o), tt(MakeTimetable(mode, cnn, xnId)),
          ctx{cnn, options, state, report, random, *tt, Expectations::Read(cnn, xnId)} {
        // IsIdle is cleared so that placements run as they would during a run that has not been
        // stopped.
        state.IsIdle = false;
        db::Recordset rs = cnn.Query(
            "select 上课日期, 上午 + 下午 + 晚上 from sz_xn_rq where xn_id=? order by 上课日期", {xnId});
        for (; !rs.Eof(); rs.MoveNext())
            state.DayKjs << rs[0].toString() + '\t' + rs[1].toString();
    }
    RunOptions options;
    RunState state;
    RunReport report;
    ScriptRandom random;
    // options, state, report, random and tt are declared before ctx, so they exist by the time ctx
    // takes references to them.
    std::unique_ptr<Timetable> tt;
    PlaceContext ctx;
};
