#include "AdjustData.h"

#include "school/Forbidden.h"
#include "sys/Guid.h"

#include <functional>
#include <limits>

namespace adjust {


int SlotNumber(int64_t v) { return v >= 1 && v <= std::numeric_limits<int>::max() ? static_cast<int>(v) : 0; }

int PeriodsPerDay(db::Connection& cnn, const QString& xn, const QString& xq, const QString& pkName) {
    db::Recordset rs = cnn.Query(QStringLiteral("select max(cint(上午)+cint(下午)+cint(晚上)) as maxs") +
                                     QStringLiteral(" from sz_xn_rq inner join sz_xn on sz_xn_rq.xn_id=sz_xn.id "
                                                    "where 学年=? and 学期=? and 排课名称=?"),
                                 {xn, xq, pkName});
    if (rs.Eof()) return 0;
    const db::Variant v = rs.Fields(QStringLiteral("maxs")).Value();
    return v.isNull() ? 0 : static_cast<int>(db::Val(v.toString()));
}

db::Recordset ComboRows(db::Connection& cnn, const QString& fields, const QString& table, const QString& condition,
                        const db::Params& params, const QString& orderField) {
    QString sql = QStringLiteral("select distinct ") + fields + QStringLiteral(" from ") + table +
                  QStringLiteral(" where ") + condition;
    if (!orderField.isEmpty()) sql += QStringLiteral(" order by ") + orderField;
    return cnn.Query(sql, params);
}

db::Recordset WeekLessons(db::Connection& cnn, const QString& xnId, bool classGrid, const QString& id) {
    // from the class's or teacher's plan rows (their index) to their lessons
    const QString sql =
        QStringLiteral("select kcb.id as kcb_id,info_jxjh.bj_id as bj_id,info_jxjh.js_id as js_id,info_jxjh.kc_id as "
                       "kc_id,kcb.星期 as 星期,kcb.课节 as 课节,info_kc.课程简称 as 课程简称,info_js.姓名 as 姓名,"
                       "info_bj.班级 as 班级 from info_jxjh join kcb on kcb.jxjh_id=info_jxjh.id "
                       "left join info_bj on info_bj.id=info_jxjh.bj_id left join info_js on info_js.id=info_jxjh.js_id "
                       "left join info_kc on info_kc.id=info_jxjh.kc_id "
                       "where info_jxjh.%1=? and +info_jxjh.xn_id=? and kcb.课节>0 order by kcb.星期,kcb.课节")
            .arg(classGrid ? QStringLiteral("bj_id") : QStringLiteral("js_id"));
    return cnn.Query(sql, {id, xnId});
}

db::Recordset PlanRows(db::Connection& cnn, const QString& xnId, bool classList, const QString& id) {
    // The plan rows of one class or teacher through their index; each row's
    // placed lessons are counted through kcb's plan-row index.
    const QString sql = QStringLiteral(
        "select p.id as id,p.bj_id as bj_id,p.js_id as js_id,p.kc_id as kc_id,p.每周课时 as 每周课时,p.每周课时-p.placed as 剩余课时,sz_js.不排课节 as js,"
        "sz_bj.不排课节 as bj,sz_kc.不排课节 as kc,sz_kc.优先级 as 优先级,sz_jxjh.不排课节 as jxjh,"
        "iif(sz_js.是否连排 is null , 0 , sz_js.是否连排 ) as lp,"
        "iif(sz_kc.同时排班数=0 or sz_kc.同时排班数 is null , 1000 , sz_kc.同时排班数 ) as bs,"
        "iif(sz_kc.连上节数=0 or sz_kc.连上节数 is null , 1000 , sz_kc.连上节数 ) as lj,info_bj.文理类型 as 文理类型,"
        "info_js.姓名 as 姓名,info_kc.课程名 as 课程名,info_bj.班级 as 班级,info_bj.级别 as 级别,"
        "info_js.教研组 as 教研组,info_bj.年级 as 年级 from "
        "(select info_jxjh.*,(select count(*) from kcb where kcb.jxjh_id=info_jxjh.id) as placed from info_jxjh "
        "where info_jxjh.%1=? and +info_jxjh.xn_id=?) as p "
        "left join info_bj on info_bj.id=p.bj_id left join info_kc on info_kc.id=p.kc_id "
        "left join info_js on info_js.id=p.js_id "
        "left join sz_js on p.xn_id=sz_js.xn_id and sz_js.js_id=p.js_id "
        "left join sz_kc on p.xn_id=sz_kc.xn_id and sz_kc.kc_id=p.kc_id "
        "left join sz_bj on p.xn_id=sz_bj.xn_id and sz_bj.bj_id=p.bj_id "
        "left join sz_jxjh on sz_jxjh.jxjh_id=p.id "
        "where p.每周课时-p.placed>0")
                            .arg(classList ? QStringLiteral("bj_id") : QStringLiteral("js_id"));
    return cnn.Query(sql, {id, xnId});
}

QString SlotCondition(const Slot& s) {
    return QStringLiteral(" 星期=%1 and 课节=").arg(s.day) + QString::number(s.period);
}

std::vector<Slot> BlockingLessons(db::Connection& cnn, const QString& m, const QString& c, const QString& t,
                                  const std::optional<Slot>& slot) {
    // Each part starts from the plan rows of one teacher or one class (their
    // index; "+" keeps the model's index out of it) and reaches their lessons
    // through kcb's plan-row index, so the cost follows that teacher's and
    // that class's lessons, not the size of the school.
    const QString lessons = QStringLiteral(
        "select kcb.星期, kcb.课节 from info_jxjh join kcb on kcb.jxjh_id = info_jxjh.id where +info_jxjh.xn_id = ? and ");
    QString classPart = lessons + QStringLiteral("info_jxjh.bj_id = ?");
    db::Params params{m, c};
    if (slot) {
        classPart += QStringLiteral(
            " and exists (select 1 from info_jxjh as busy join kcb as b on b.jxjh_id = busy.id where busy.js_id = "
            "info_jxjh.js_id and +busy.xn_id = info_jxjh.xn_id and +b.星期 = ? and +b.课节 = ?)");
        params.push_back(slot->day);
        params.push_back(slot->period);
    }
    params.push_back(m);
    params.push_back(t);
    db::Recordset rs = cnn.Query(classPart + QStringLiteral(" union all ") + lessons + QStringLiteral("info_jxjh.js_id = ?"),
                                 params);
    std::vector<Slot> out;
    for (; !rs.Eof(); rs.MoveNext())
        out.push_back(Slot{SlotNumber(rs.Fields(0).toInt()), SlotNumber(rs.Fields(1).toInt())});
    return out;
}

std::optional<QString> RestrictionText(db::Connection& cnn, Restriction which, const QString& id,
                                       const QString& m) {
    QString sql;
    switch (which) {
    case Restriction::Teacher: sql = QStringLiteral("select * from sz_js where js_id=? and xn_id=?"); break;
    case Restriction::Class: sql = QStringLiteral("select * from sz_bj where bj_id=? and xn_id=?"); break;
    case Restriction::Course: sql = QStringLiteral("select * from sz_kc where kc_id=? and xn_id=?"); break;
    }
    db::Recordset rs = cnn.Query(sql, {id, m});
    if (rs.Eof()) return std::nullopt;
    return rs.Fields(QStringLiteral("不排课节")).toString();
}

QString PlanSummary(const db::Recordset& r) {
    const QString crlf = QStringLiteral("\r\n");
    auto f = [&](const char* name) { return r.Fields(QString::fromUtf8(name)).toString(); };
    auto limitShown = [&](const char* name) {
        const db::Variant v = r.Fields(QString::fromUtf8(name)).Value();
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

int64_t PlanLessonsLeft(db::Connection& cnn, const QString& planId) {
    db::Recordset rs = cnn.Query(
        QStringLiteral("select 每周课时-(select count(*) from kcb where jxjh_id=info_jxjh.id) from info_jxjh where id=?"),
        {planId});
    if (rs.Eof()) return 0;
    return rs.Fields(0).toInt();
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
        if (PlanLessonsLeft(cnn, planId) <= 0) throw Refused{QStringLiteral("这门课的课时已全部排入课表，不能再排。")};
        const QString id = CreateGUIDEx();
        cnn.Execute(QStringLiteral("insert into kcb (id,jxjh_id,星期,课节) values (?,?,?,?)"),
                    {id, planId, slot.day, slot.period});
        return id;
    });
}

sys::Status MoveLessons(db::Connection& cnn, const QString& m, const QString& srcKcbId, const QString& srcClassId,
                        const Slot& src, const QString& dstKcbId, const Slot& dst) {
    const QString gone = QStringLiteral("要调整的课已不在课表中，未做任何调整。");
    const QString update = QStringLiteral("update kcb set 星期=?,课节=? where id=?");
    return InTransaction<sys::None>(cnn, [&] {
        QString other = dstKcbId;
        if (other.isEmpty()) {
            db::Recordset rs = cnn.Query(QStringLiteral("select kcb.id from kcb left join info_jxjh on "
                                                        "kcb.jxjh_id=info_jxjh.id where xn_id=? and bj_id=? and  "
                                                        "星期=? and 课节=?"),
                                         {m, srcClassId, dst.day, dst.period});
            if (!rs.Eof()) other = rs.Fields(0).toString();
        }
        if (!other.isEmpty() && cnn.Execute(update, {src.day, src.period, other}) == 0) throw Refused{gone};
        if (cnn.Execute(update, {dst.day, dst.period, srcKcbId}) == 0) throw Refused{gone};
        return sys::None{};
    });
}

int64_t DeleteLesson(db::Connection& cnn, const QString& kcbId) {
    return cnn.Execute(QStringLiteral("delete from kcb where id=?"), {kcbId});
}

} // namespace adjust
