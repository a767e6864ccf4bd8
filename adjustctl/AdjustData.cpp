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

std::optional<QString> RestrictionText(db::Connection& cnn, Restriction which, const QString& id,
                                       const QString& modelId) {
    QString sql;
    switch (which) {
    case Restriction::Teacher:
        sql = QStringLiteral("select * from sz_js where js_id=? and xn_id=?");
        break;
    case Restriction::Class:
        sql = QStringLiteral("select * from sz_bj where bj_id=? and xn_id=?");
        break;
    case Restriction::Course:
        sql = QStringLiteral("select * from sz_kc where kc_id=? and xn_id=?");
        break;
    }
    db::Recordset rs = cnn.Query(sql, {id, modelId});
    if (rs.Eof()) return std::nullopt;
    return rs.Fields(QStringLiteral("不排课节")).toString();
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

sys::Result<QString> InsertLesson(db::Connection& cnn, const QString& planId, const Slot& slot) {
    return InTransaction<QString>(cnn, [&] {
        const db::Variant model =
            cnn.Scalar(QStringLiteral("select xn_id from info_jxjh where id=?"), {planId});
        if (model.isNull()) throw Refused{QStringLiteral("这条教学计划已不存在，不能排课。")};
        const sys::Result<school::WeekShape> week = school::ReadWeekShape(cnn, model.toString());
        if (!week) throw Refused{week.message()};
        if (const sys::Status s = CheckPlace(week.value(), slot); !s.ok()) throw Refused{s.message()};
        if (school::RemainingLessons(cnn, planId) <= 0)
            throw Refused{QStringLiteral("这门课的课时已全部排入课表，不能再排。")};
        return school::InsertLesson(cnn, planId, slot.day, slot.period);
    });
}

sys::Status MoveLessons(db::Connection& cnn, const QString& modelId, const QString& srcKcbId,
                        const QString& srcClassId, const Slot& src, const QString& dstKcbId,
                        const Slot& dst) {
    const QString gone = QStringLiteral("要调整的课已不在课表中，未做任何调整。");
    return InTransaction<sys::None>(cnn, [&] {
        // the week of the lesson's own model
        const db::Variant model = cnn.Scalar(
            QStringLiteral(
                "select info_jxjh.xn_id from kcb join info_jxjh on info_jxjh.id=kcb.jxjh_id where kcb.id=?"),
            {srcKcbId});
        if (model.isNull()) throw Refused{gone};
        QString other = dstKcbId;
        if (other.isEmpty()) {
            // the class's own lesson there, found from the class's plan rows
            other = cnn.Scalar(QStringLiteral(
                                   "select kcb.id from info_jxjh join kcb on kcb.jxjh_id=info_jxjh.id "
                                   "where info_jxjh.bj_id=? and +info_jxjh.xn_id=? and +kcb.星期=? and "
                                   "+kcb.课节=? order by kcb.rowid limit 1"),
                               {srcClassId, modelId, dst.day, dst.period})
                        .toString();
        }
        const sys::Result<school::WeekShape> week = school::ReadWeekShape(cnn, model.toString());
        if (!week) throw Refused{week.message()};
        const sys::Result<std::vector<LessonMove>> moves = PlanMove(week.value(), srcKcbId, src, dst, other);
        if (!moves.ok()) throw Refused{moves.message()};
        for (const LessonMove& mv : moves.value())
            if (school::MoveLesson(cnn, mv.kcbId, mv.to.day, mv.to.period) == 0) throw Refused{gone};
        return sys::None{};
    });
}

int64_t DeleteLesson(db::Connection& cnn, const QString& kcbId) {
    return cnn.Execute(QStringLiteral("delete from kcb where id=?"), {kcbId});
}

} // namespace adjust
