#include "adjustctl/AdjustData.h"

#include "db/Statement.h"
#include "db/Write.h"
#include "school/Forbidden.h"
#include "school/Lessons.h"
#include "school/Plan.h"

#include <functional>
#include <limits>

namespace adjust {

int SlotNumber(int64_t v) {
    return v >= 1 && v <= std::numeric_limits<int>::max() ? static_cast<int>(v) : 0;
}

db::Recordset ComboRows(db::Connection& cnn, const QString& fields, const QString& table,
                        const QString& condition, const db::Params& params, const QString& orderBy) {
    QString sql = QStringLiteral("select distinct ") + fields + QStringLiteral(" from ") + table +
                  QStringLiteral(" where ") + condition;
    if (!orderBy.isEmpty()) sql += QStringLiteral(" order by ") + orderBy;
    return cnn.Query(sql, params);
}

db::Recordset PlanRows(db::Connection& cnn, const QString& xnId, bool classList, const QString& id) {
    return cnn.Query(
        school::RemainingPlanSql(classList ? QStringLiteral("bj_id = ?") : QStringLiteral("js_id = ?")),
        {xnId, xnId, xnId, xnId, id});
}

std::vector<Slot> BlockingLessons(db::Connection& cnn, const QString& modelId, const QString& classId,
                                  const QString& teacherId, const std::optional<Slot>& slot) {
    // Each part starts from the plan rows of one teacher or one class (their
    // index; "+" keeps the model's index out of it) and reaches their lessons
    // through kcb's plan-row index, so the cost follows that teacher's and
    // that class's lessons, not the size of the school.
    const QString lessons = QStringLiteral("select kcb.星期, kcb.课节 from info_jxjh join kcb on kcb.jxjh_id "
                                           "= info_jxjh.id where +info_jxjh.xn_id = ? and ");
    QString classPart = lessons + QStringLiteral("info_jxjh.bj_id = ?");
    db::Params params{modelId, classId};
    if (slot) {
        classPart += QStringLiteral(
            " and exists (select 1 from info_jxjh as busy join kcb as b on b.jxjh_id = busy.id where "
            "busy.js_id = "
            "info_jxjh.js_id and +busy.xn_id = info_jxjh.xn_id and +b.星期 = ? and +b.课节 = ?)");
        params.push_back(slot->day);
        params.push_back(slot->period);
    }
    params.push_back(modelId);
    params.push_back(teacherId);
    db::Recordset rs = cnn.Query(
        classPart + QStringLiteral(" union all ") + lessons + QStringLiteral("info_jxjh.js_id = ?"), params);
    std::vector<Slot> out;
    for (; !rs.Eof(); rs.MoveNext())
        out.push_back(Slot{SlotNumber(rs.Fields(0).toInt()), SlotNumber(rs.Fields(1).toInt())});
    return out;
}

std::optional<RestrictionRow> ReadRestriction(db::Connection& cnn, Restriction which, const QString& id,
                                              const QString& modelId) {
    const char* sql = nullptr;
    switch (which) {
    case Restriction::Teacher:
        sql = "select sz_js.不排课节, info_js.姓名 from sz_js left join info_js on info_js.id = sz_js.js_id "
              "where sz_js.js_id=? and sz_js.xn_id=?";
        break;
    case Restriction::Class:
        sql = "select sz_bj.不排课节, info_bj.班级 from sz_bj left join info_bj on info_bj.id = sz_bj.bj_id "
              "where sz_bj.bj_id=? and sz_bj.xn_id=?";
        break;
    case Restriction::Course:
        sql =
            "select sz_kc.不排课节, info_kc.课程名 from sz_kc left join info_kc on info_kc.id = sz_kc.kc_id "
            "where sz_kc.kc_id=? and sz_kc.xn_id=?";
        break;
    }
    db::Recordset rs = cnn.Query(QString::fromUtf8(sql), {id, modelId});
    if (rs.Eof()) return std::nullopt;
    return RestrictionRow{rs.Fields(0).toString(), rs.Fields(1).toString()};
}

QString PlanSummary(const db::Recordset& row) {
    const QString crlf = QStringLiteral("\r\n");
    auto f = [&](const char* name) { return row.Fields(QString::fromUtf8(name)).toString(); };
    auto limitShown = [&](const char* name) {
        const db::Variant v = row.Fields(QString::fromUtf8(name)).Value();
        return !v.isNull() && !v.toString().isEmpty() && v.toDouble() != 0.0;
    };
    QString s = QStringLiteral("课程名:") + f("课程名") + QStringLiteral(":");
    if (!f("优先级").isEmpty()) s += QStringLiteral(" 排课优先级:") + f("优先级");
    s += crlf;
    s += school::ForbiddenPeriodsSummary(f("kc")) + crlf;
    if (limitShown("bs")) s += QStringLiteral("同时排班数:") + f("bs") + crlf;
    if (limitShown("lj")) s += QStringLiteral("每天最上课节数:") + f("lj") + crlf;
    s += QStringLiteral("班级:") + f("班级") + QStringLiteral(":") + crlf;
    s += school::ForbiddenPeriodsSummary(f("bj")) + crlf;
    s += QStringLiteral("教师:") + f("姓名") + QStringLiteral(":") + crlf;
    s += school::ForbiddenPeriodsSummary(f("js")) + crlf;
    if (limitShown("lp")) s += QStringLiteral("是否连排:是");
    return s;
}

QString ChangedElsewhereText() {
    return QStringLiteral("课表已在别处被修改，本次没有做任何调整。已重新读取课表。");
}

namespace {
// A lesson as stored: its slot and its plan row's class, teacher and model.
struct Stored {
    QString id;
    Slot slot;
    QString classId, teacherId, modelId;
};

// The lessons of these ids as stored (a gone one is missing).
std::vector<Stored> ReadStored(db::Connection& cnn, const QString& kcbId, const QString& otherId) {
    db::Statement st(
        cnn,
        QStringLiteral("select kcb.id, kcb.星期, kcb.课节, info_jxjh.bj_id, info_jxjh.js_id, "
                       "info_jxjh.xn_id from kcb join info_jxjh on info_jxjh.id = kcb.jxjh_id where "
                       "kcb.id in (?, ?)"),
        {kcbId, otherId});
    std::vector<Stored> out;
    while (st.Step())
        out.push_back({st.Column(0).toString(),
                       {SlotNumber(st.ColumnInt(1)), SlotNumber(st.ColumnInt(2))},
                       st.Column(3).toString(),
                       st.Column(4).toString(),
                       st.Column(5).toString()});
    return out;
}
const Stored* Find(const std::vector<Stored>& lessons, const QString& id) {
    for (const Stored& l : lessons)
        if (l.id == id) return &l;
    return nullptr;
}

// The lessons of one class (kind Class) or one teacher in one slot of a
// model, counted on one statement for repeated use. The class's or
// teacher's plan rows lead (their index), then their lessons.
class SlotCount {
  public:
    SlotCount(db::Connection& cnn, GridKind kind)
        : st_(cnn,
              QStringLiteral("select count(*) from info_jxjh join kcb on kcb.jxjh_id = info_jxjh.id where "
                             "info_jxjh.%1 = ? and +info_jxjh.xn_id = ? and +kcb.星期 = ? and +kcb.课节 = ?")
                  .arg(kind == GridKind::Class ? QStringLiteral("bj_id") : QStringLiteral("js_id"))) {}
    // 0 for no class or teacher (an empty id)
    int64_t operator()(const QString& id, const QString& modelId, const Slot& slot) {
        if (id.isEmpty()) return 0;
        st_.Rebind({id, modelId, slot.day, slot.period});
        return st_.Step() ? st_.ColumnInt(0) : 0;
    }

  private:
    db::Statement st_;
};

// The first lesson (in the order written) of the class in the slot of the
// model and its teacher; an empty id for none. The class's plan rows lead
// (their index), then their lessons.
struct ClassLesson {
    QString id, teacherId;
};
ClassLesson ClassLessonAt(db::Connection& cnn, const QString& classId, const QString& modelId,
                          const Slot& slot) {
    if (classId.isEmpty()) return {};
    db::Statement st(
        cnn,
        QStringLiteral("select kcb.id, info_jxjh.js_id from info_jxjh join kcb on kcb.jxjh_id = "
                       "info_jxjh.id where info_jxjh.bj_id = ? and +info_jxjh.xn_id = ? and +kcb.星期 "
                       "= ? and +kcb.课节 = ? order by kcb.rowid limit 1"),
        {classId, modelId, slot.day, slot.period});
    if (!st.Step()) return {};
    return {st.Column(0).toString(), st.Column(1).toString()};
}
} // namespace

sys::Result<QString> InsertLesson(db::Connection& cnn, const QString& planId, const Slot& slot) {
    return db::Write(cnn, [&]() -> QString {
        db::Recordset plan =
            cnn.Query(QStringLiteral("select xn_id, bj_id, js_id from info_jxjh where id=?"), {planId});
        if (plan.Eof() || plan.Fields(0).Value().isNull())
            throw db::Refusal(QStringLiteral("这条教学计划已不存在，不能排课。"));
        const QString model = plan.Fields(0).toString();
        const sys::Result<school::WeekShape> week = school::ReadWeekShape(cnn, model);
        if (!week) throw db::Refusal(week.message());
        if (const sys::Status s = CheckPlace(week.value(), slot); !s.ok()) throw db::Refusal(s.message());
        if (school::RemainingLessons(cnn, planId) <= 0)
            throw db::Refusal(QStringLiteral("这门课的课时已全部排入课表，不能再排。"));
        // the analysis showed the class and the teacher free there
        if (SlotCount(cnn, GridKind::Class)(plan.Fields(1).toString(), model, slot) > 0 ||
            SlotCount(cnn, GridKind::Teacher)(plan.Fields(2).toString(), model, slot) > 0)
            throw db::Refusal(ChangedElsewhereText());
        return school::InsertLesson(cnn, planId, slot.day, slot.period);
    });
}

// Who may be booked twice after a move. A lesson that takes a slot takes it
// from the lesson of its class that was there (the target's lesson in the
// class grid, or the class's lesson the teacher grid found there), or finds
// the class free there, so no class gets a second lesson in a slot; the
// teachers, and the classes of two lessons of two classes, are counted once
// the lessons stand in their new slots.
sys::Status MoveLessons(db::Connection& cnn, GridKind kind, const ShownCell& source,
                        const ShownCell& target) {
    return db::Write(cnn, [&]() -> sys::None {
        // the moved lesson and the target's, still where they were shown
        const std::vector<Stored> stored = ReadStored(cnn, source.kcbId, target.kcbId);
        const Stored* moved = Find(stored, source.kcbId);
        if (!moved || !(moved->slot == source.slot)) throw db::Refusal(ChangedElsewhereText());
        Stored other;
        if (!target.kcbId.isEmpty()) {
            const Stored* there = Find(stored, target.kcbId);
            if (!there || !(there->slot == target.slot)) throw db::Refusal(ChangedElsewhereText());
            other = *there;
        } else {
            // the class's own lesson there, which must still be none in the
            // class grid and none of the teacher's in the teacher grid
            const ClassLesson there = ClassLessonAt(cnn, moved->classId, moved->modelId, target.slot);
            if (!there.id.isEmpty() && (kind == GridKind::Class || there.teacherId == moved->teacherId))
                throw db::Refusal(ChangedElsewhereText());
            other = {there.id, target.slot, moved->classId, there.teacherId, moved->modelId};
        }
        const sys::Result<school::WeekShape> week = school::ReadWeekShape(cnn, moved->modelId);
        if (!week) throw db::Refusal(week.message());
        const sys::Result<std::vector<LessonMove>> moves =
            PlanMove(week.value(), source.kcbId, source.slot, target.slot, other.id);
        if (!moves.ok()) throw db::Refusal(moves.message());
        // each lesson leaves the slot it was shown in, or nothing is written
        for (const LessonMove& mv : moves.value()) {
            const Slot& from = mv.to == source.slot ? target.slot : source.slot;
            if (school::MoveLesson(cnn, mv.kcbId, from.day, from.period, mv.to.day, mv.to.period) == 0)
                throw db::Refusal(ChangedElsewhereText());
        }
        // each lesson alone in its new slot: its teacher's only lesson there,
        // and its class's when the two lessons are of two classes (a swap in
        // the teacher grid, which no analysis allows)
        struct Written {
            const Stored& lesson;
            const Slot& to;
        };
        std::vector<Written> written{{*moved, target.slot}};
        if (!other.id.isEmpty()) written.push_back({other, source.slot});
        SlotCount teacherLessons(cnn, GridKind::Teacher);
        for (const Written& w : written)
            if (teacherLessons(w.lesson.teacherId, moved->modelId, w.to) > 1)
                throw db::Refusal(ChangedElsewhereText());
        if (!other.id.isEmpty() && other.classId != moved->classId) {
            SlotCount classLessons(cnn, GridKind::Class);
            for (const Written& w : written)
                if (classLessons(w.lesson.classId, moved->modelId, w.to) > 1)
                    throw db::Refusal(ChangedElsewhereText());
        }
        return sys::None{};
    });
}

sys::Status DeleteLesson(db::Connection& cnn, const ShownCell& shown) {
    // one statement: the lesson goes only from the slot it was shown in
    if (cnn.Execute(QStringLiteral("delete from kcb where id=? and 星期=? and 课节=?"),
                    {shown.kcbId, shown.slot.day, shown.slot.period}) == 0)
        return sys::Status::Refused(ChangedElsewhereText());
    return sys::Status::Done();
}

} // namespace adjust
