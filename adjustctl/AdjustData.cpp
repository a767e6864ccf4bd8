#include "adjustctl/AdjustData.h"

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

namespace {
// A refusal inside a transaction: thrown to roll it back, returned as Refused.
struct Refused {
    QString text;
};

template <class T> sys::Result<T> InTransaction(db::Connection& cnn, const std::function<T()>& work) {
    T value{};
    try {
        cnn.Transaction([&] { value = work(); });
    } catch (const Refused& r) {
        return sys::Result<T>::Refused(r.text);
    }
    return sys::Result<T>::Done(std::move(value));
}
} // namespace

QString ChangedElsewhereText() {
    return QStringLiteral("课表已在别处被修改，本次没有做任何调整。已重新读取课表。");
}

namespace {
// A lesson as stored: its slot and its plan row's class, teacher and model.
struct Stored {
    Slot slot;
    QString classId, teacherId, modelId;
};

std::optional<Stored> ReadStored(db::Connection& cnn, const QString& kcbId) {
    db::Recordset rs =
        cnn.Query(QStringLiteral("select kcb.星期, kcb.课节, info_jxjh.bj_id, info_jxjh.js_id, "
                                 "info_jxjh.xn_id from kcb join info_jxjh on info_jxjh.id = "
                                 "kcb.jxjh_id where kcb.id = ?"),
                  {kcbId});
    if (rs.Eof()) return std::nullopt;
    return Stored{{SlotNumber(rs.Fields(0).toInt()), SlotNumber(rs.Fields(1).toInt())},
                  rs.Fields(2).toString(),
                  rs.Fields(3).toString(),
                  rs.Fields(4).toString()};
}

// The first lesson (in the order written) of the class (kind Class) or the
// teacher in the slot of the model; "" for none. The plan rows of that class
// or teacher lead (their index), then their lessons.
QString LessonAt(db::Connection& cnn, GridKind kind, const QString& id, const QString& modelId,
                 const Slot& slot) {
    if (id.isEmpty()) return QString();
    const QString who = kind == GridKind::Class ? QStringLiteral("bj_id") : QStringLiteral("js_id");
    return cnn
        .Scalar(
            QStringLiteral("select kcb.id from info_jxjh join kcb on kcb.jxjh_id = info_jxjh.id where "
                           "info_jxjh.%1 = ? and +info_jxjh.xn_id = ? and +kcb.星期 = ? and +kcb.课节 = ? "
                           "order by kcb.rowid limit 1")
                .arg(who),
            {id, modelId, slot.day, slot.period})
        .toString();
}

// True when the lesson's class or its teacher has another lesson in its slot
// of its model.
bool DoubleBooked(db::Connection& cnn, const QString& kcbId) {
    const QString others = QStringLiteral(
        "(select count(*) from info_jxjh as op join kcb as o on o.jxjh_id = op.id where op.%1 = mp.%1 and "
        "+op.xn_id = mp.xn_id and +o.星期 = me.星期 and +o.课节 = me.课节 and o.id <> me.id)");
    return cnn.Scalar(QStringLiteral("select ") + others.arg(QStringLiteral("bj_id")) +
                          QStringLiteral(" + ") + others.arg(QStringLiteral("js_id")) +
                          QStringLiteral(" from kcb as me join info_jxjh as mp on mp.id = me.jxjh_id "
                                         "where me.id = ?"),
                      {kcbId})
               .toInt() > 0;
}
} // namespace

sys::Result<QString> InsertLesson(db::Connection& cnn, const QString& planId, const Slot& slot) {
    return InTransaction<QString>(cnn, [&] {
        db::Recordset plan =
            cnn.Query(QStringLiteral("select xn_id, bj_id, js_id from info_jxjh where id=?"), {planId});
        if (plan.Eof() || plan.Fields(0).Value().isNull())
            throw Refused{QStringLiteral("这条教学计划已不存在，不能排课。")};
        const QString model = plan.Fields(0).toString();
        const sys::Result<school::WeekShape> week = school::ReadWeekShape(cnn, model);
        if (!week) throw Refused{week.message()};
        if (const sys::Status s = CheckPlace(week.value(), slot); !s.ok()) throw Refused{s.message()};
        if (school::RemainingLessons(cnn, planId) <= 0)
            throw Refused{QStringLiteral("这门课的课时已全部排入课表，不能再排。")};
        // the analysis showed the class and the teacher free there
        if (!LessonAt(cnn, GridKind::Class, plan.Fields(1).toString(), model, slot).isEmpty() ||
            !LessonAt(cnn, GridKind::Teacher, plan.Fields(2).toString(), model, slot).isEmpty())
            throw Refused{ChangedElsewhereText()};
        return school::InsertLesson(cnn, planId, slot.day, slot.period);
    });
}

sys::Status MoveLessons(db::Connection& cnn, GridKind kind, const ShownCell& source,
                        const ShownCell& target) {
    return InTransaction<sys::None>(cnn, [&] {
        // the source lesson, still where it was shown
        const std::optional<Stored> moved = ReadStored(cnn, source.kcbId);
        if (!moved || !(moved->slot == source.slot)) throw Refused{ChangedElsewhereText()};
        QString other = target.kcbId;
        if (!other.isEmpty()) {
            // the target's lesson, still there
            const std::optional<Stored> there = ReadStored(cnn, other);
            if (!there || !(there->slot == target.slot) || there->modelId != moved->modelId)
                throw Refused{ChangedElsewhereText()};
        } else {
            // an empty cell: still no lesson of the grid's class or teacher there
            const QString& whose = kind == GridKind::Class ? moved->classId : moved->teacherId;
            if (!LessonAt(cnn, kind, whose, moved->modelId, target.slot).isEmpty())
                throw Refused{ChangedElsewhereText()};
            // in the teacher grid the class's own lesson there gives way
            if (kind == GridKind::Teacher)
                other = LessonAt(cnn, GridKind::Class, moved->classId, moved->modelId, target.slot);
        }
        const sys::Result<school::WeekShape> week = school::ReadWeekShape(cnn, moved->modelId);
        if (!week) throw Refused{week.message()};
        const sys::Result<std::vector<LessonMove>> moves =
            PlanMove(week.value(), source.kcbId, source.slot, target.slot, other);
        if (!moves.ok()) throw Refused{moves.message()};
        for (const LessonMove& mv : moves.value())
            if (school::MoveLesson(cnn, mv.kcbId, mv.to.day, mv.to.period) == 0)
                throw Refused{ChangedElsewhereText()};
        for (const LessonMove& mv : moves.value())
            if (DoubleBooked(cnn, mv.kcbId)) throw Refused{ChangedElsewhereText()};
        return sys::None{};
    });
}

sys::Status DeleteLesson(db::Connection& cnn, const ShownCell& shown) {
    return InTransaction<sys::None>(cnn, [&] {
        const std::optional<Stored> stored = ReadStored(cnn, shown.kcbId);
        if (!stored || !(stored->slot == shown.slot)) throw Refused{ChangedElsewhereText()};
        cnn.Execute(QStringLiteral("delete from kcb where id=?"), {shown.kcbId});
        return sys::None{};
    });
}

} // namespace adjust
