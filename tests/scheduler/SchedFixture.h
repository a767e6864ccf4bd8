#pragma once
// A model with classes, teachers, courses and plan rows made in a few lines,
// and the helpers the scheduler tests share.
#include "Globals.h"
#include "Helpers.h"
#include "Placement.h"
#include "RunReport.h"
#include "RunSchedule.h"
#include "TestDb.h"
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
        if (script.empty()) return constant ? lo : lo + (cycle++ % (hi - lo + 1));
        int v = script.front();
        script.pop_front();
        return std::clamp(v, lo, hi);
    }

private:
    int cycle = 0;
};

class SchedTest : public testdb::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        xn = AddModel("2026-2027", "1", "主课表");
        XnId = xn;
        S_Xn = "2026-2027";
        S_Xq = "1";
        S_PkName = "主课表";
    }

    QString AddModel(const QString& y, const QString& t, const QString& name) {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into sz_xn (id, 学年, 学期, 排课名称) values (?,?,?,?)", {id, y, t, name});
        return id;
    }
    void AddDays(int days, int m = 4, int a = 4, int e = 0, const QString& model = QString()) {
        for (int d = 1; d <= days; ++d)
            Cnn.Execute("insert into sz_xn_rq (id, xn_id, 上课日期, 上午, 下午, 晚上) values (?,?,?,?,?,?)",
                        {CreateGUIDEx(), model.isEmpty() ? xn : model, QString::number(d), m, a, e});
    }
    void SetQw(const QString& wen, const QString& li, const db::Variant& jieshu) {
        Cnn.Execute("insert into sz_qw (id, xn_id, 文科, 理科, 是否隔天安排, 是否连排, 节数) values (?,?,?,?,0,0,?)",
                    {CreateGUIDEx(), xn, wen, li, jieshu});
    }
    QString AddClass(const QString& name, const QString& stream = QString(), const QString& fl = "普通",
                     const QString& grade = "高一") {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into info_bj (id, 班级, 级别, 年级, 文理类型, 分类) values (?,?,?,?,?,?)",
                    {id, name, "高中", grade, stream, fl});
        return id;
    }
    QString AddTeacher(const QString& name) {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into info_js (id, 姓名) values (?,?)", {id, name});
        return id;
    }
    QString AddCourse(const QString& name) {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into info_kc (id, 课程名) values (?,?)", {id, name});
        return id;
    }
    QString AddPlan(const QString& kc, const QString& bj, const QString& js, int lessons, const QString& model = QString()) {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into info_jxjh (id, kc_id, bj_id, js_id, xn_id, 每周课时) values (?,?,?,?,?,?)",
                    {id, kc, bj, js, model.isEmpty() ? xn : model, lessons});
        return id;
    }
    void AddLesson(const QString& jxjh, int day, int period) {
        Cnn.Execute("insert into kcb (id, jxjh_id, 星期, 课节) values (?,?,?,?)", {CreateGUIDEx(), jxjh, day, period});
    }
    int Lessons(const QString& jxjh) { return Cnn.Scalar("select count(*) from kcb where jxjh_id=?", {jxjh}).toInt(); }
    std::vector<std::pair<int, int>> Slots(const QString& jxjh) {
        std::vector<std::pair<int, int>> out;
        db::Recordset rs = Cnn.Query("select 星期, 课节 from kcb where jxjh_id=? order by 星期, 课节", {jxjh});
        for (; !rs.Eof(); rs.MoveNext()) out.emplace_back(rs[0].toInt(), rs[1].toInt());
        return out;
    }
    // The work item of a plan row as the run would make it (first item).
    WorkItem Item(const QString& jxjh, int lessons = 1) {
        RunReport r;
        WorkList wl = BuildWorkList(Cnn, xn, QString(), 40, r);
        for (WorkItem w : wl.items)
            if (w[wId] == jxjh) {
                w[wMzks] = w[wSyks] = QString::number(lessons);
                return w;
            }
        ADD_FAILURE() << "no work item";
        return {};
    }
    RunInputs Inputs() {
        RunInputs in;
        in.xnId = xn;
        in.xn = S_Xn;
        in.xq = S_Xq;
        in.now = [] { return QDateTime(QDate(2026, 9, 1), QTime(8, 5, 9)); };
        in.seconds = [this] { return clock += 1.0; };
        return in;
    }
    QStringList TraceTexts(const RunReport& r) {
        QStringList out;
        for (const TraceLine& l : r.TraceLines()) out << l.text;
        return out;
    }

    QString xn;
    double clock = 0;
};

// A placement context over a fresh timetable index.
struct Ctx {
    Ctx(db::Connection& cnn, const QString& xnId, RunOptions o = {}, TimetableMode mode = TimetableMode::Memory)
        : options(o), tt(MakeTimetable(mode, cnn, xnId)),
          ctx{cnn, options, state, report, random, *tt, Expectations::Read(cnn, xnId)} {
        state.IsIdle = false;
        db::Recordset rs = cnn.Query("select 上课日期, 上午 + 下午 + 晚上 from sz_xn_rq where xn_id=? order by 上课日期", {xnId});
        for (; !rs.Eof(); rs.MoveNext()) state.DayKjs << rs[0].toString() + '\t' + rs[1].toString();
    }
    RunOptions options;
    RunState state;
    RunReport report;
    ScriptRandom random;
    std::unique_ptr<Timetable> tt;
    PlaceContext ctx;
};
