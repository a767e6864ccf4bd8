#include "AdjustData.h"

#include "sys/ForbiddenPeriods.h"
#include "sys/Guid.h"

namespace adjust {

namespace {
// The two texts of the remaining-plan table; the model id follows each head.
const char* const kJetHead =
    " (select * from (select temm.id,temm.bj_id,temm.js_id,temm.kc_id,temm.每周课时,temm.剩余课时,sz_js.不排课节 as "
    "js,sz_bj.不排课节 as bj,sz_kc.不排课节 as kc,sz_kc.优先级,sz_jxjh.不排课节 as jxjh,iif(sz_js.是否连排 is null , "
    "0 , sz_js.是否连排 ) as lp,iif(同时排班数=0 or 同时排班数 is null , 1000 , 同时排班数 ) as bs,iif(连上节数=0 or "
    "连上节数 is null , 1000 , 连上节数 ) as lj,文理类型,姓名,课程名,班级,级别,教研组,年级 from ((((select "
    "info_jxjh.*,文理类型,info_js.教研组,年级,姓名,课程名,班级,级别,每周课时-iif(con is null , 0 , con ) as 剩余课时 "
    "from (((info_jxjh  left join info_bj on info_bj.id=info_jxjh.bj_id) left join info_kc on "
    "info_kc.id=info_jxjh.kc_id) left join info_js on info_js.id=info_jxjh.js_id) left join (select "
    "jxjh_id,count(*) as con from kcb group by jxjh_id) as tem on info_jxjh.id=tem.jxjh_id where "
    "每周课时-iif(con is null , 0 , con )>0) as temm left join  sz_js  on temm.xn_id=sz_js.xn_id and "
    "sz_js.js_id=temm.js_id)  left join sz_kc  on temm.xn_id=sz_kc.xn_id and sz_kc.kc_id=temm.kc_id)  left join  "
    "sz_bj   on temm.xn_id=sz_bj.xn_id and sz_bj.bj_id=temm.bj_id)  left join sz_jxjh  on sz_jxjh.jxjh_id=temm.id "
    "where temm.xn_id=";
const char* const kServerHead =
    " (select * from (select temm.id,temm.bj_id,temm.js_id,temm.kc_id,temm.每周课时,temm.剩余课时,sz_js.不排课节 as "
    "js,sz_bj.不排课节 as bj,sz_kc.不排课节 as kc,sz_kc.优先级,sz_jxjh.不排课节 as jxjh,case when sz_js.是否连排 is "
    "null then 0 else sz_js.是否连排 end as lp,case when 同时排班数=0 or 同时排班数 is null then 1000 else 同时排班数 "
    "end as bs,case when 连上节数=0 or 连上节数 is null then 1000 else 连上节数 end as lj,文理类型,姓名,课程名,班级,"
    "级别,教研组,年级 from (select info_jxjh.*,文理类型,info_js.教研组,年级,姓名,课程名,班级,级别,每周课时-case when "
    "con is null then 0 else con end as 剩余课时 from info_jxjh  left join info_bj on info_bj.id=info_jxjh.bj_id "
    "left join info_kc on info_kc.id=info_jxjh.kc_id left join info_js on info_js.id=info_jxjh.js_id left join "
    "(select jxjh_id,count(*) as con from kcb group by jxjh_id) as tem on info_jxjh.id=jxjh_id where 每周课时-case "
    "when con is null then 0 else con end>0) as temm left join  sz_js  on temm.xn_id=sz_js.xn_id and "
    "sz_js.js_id=temm.js_id  left join sz_kc  on temm.xn_id=sz_kc.xn_id and sz_kc.kc_id=temm.kc_id  left join  "
    "sz_bj   on temm.xn_id=sz_bj.xn_id and sz_bj.bj_id=temm.bj_id  left join sz_jxjh  on "
    "sz_jxjh.jxjh_id=temm.id where temm.xn_id=";
const char* const kTail = ") as tt) as pp ";
} // namespace

QString PlanSql(int dataType, const QString& xnId) {
    return QString::fromUtf8(IsJet(dataType) ? kJetHead : kServerHead) + db::QuoteText(xnId) + QString::fromUtf8(kTail);
}

QString FindModelId(db::Connection& cnn, const QString& xn, const QString& xq, const QString& pkName) {
    db::Recordset rs = cnn.Query(QStringLiteral("select * from sz_xn where 学年=? and 学期=? and 排课名称=?"),
                                 {xn, xq, pkName});
    if (rs.Eof()) return QString();
    return rs.Fields(QStringLiteral("id")).toString();
}

int PeriodsPerDay(db::Connection& cnn, int dataType, const QString& xn, const QString& xq, const QString& pkName) {
    const QString value = IsJet(dataType)
                              ? QStringLiteral("max(cint(上午)+cint(下午)+cint(晚上)) as maxs")
                              : QStringLiteral("max(cast(上午 as numeric)+cast(下午 as numeric)+cast(晚上 as numeric)) as maxs");
    db::Recordset rs = cnn.Query(QStringLiteral("select ") + value +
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
    const QString sql = QStringLiteral(
        "select kcb.id as kcb_id,bj_id,js_id,kc_id,星期,课节,课程简称,姓名,班级 from kcb inner join "
        "(select info_jxjh.*,info_kc.课程简称 from (select info_jxjh.*,info_js.姓名 from "
        "(select info_jxjh.*,info_bj.班级 from info_jxjh left join info_bj on info_jxjh.bj_id=info_bj.id) as info_jxjh "
        "left join info_js on info_js.id=info_jxjh.js_id) as info_jxjh "
        "left join info_kc on info_kc.id=info_jxjh.kc_id where info_jxjh.xn_id=?) as info_jxjh "
        "on kcb.jxjh_id=info_jxjh.id where %1=? and 课节>0 order by 星期,课节")
                            .arg(classGrid ? QStringLiteral("bj_id") : QStringLiteral("js_id"));
    return cnn.Query(sql, {xnId, id});
}

db::Recordset PlanRows(db::Connection& cnn, const QString& planSql, bool classList, const QString& id) {
    return cnn.Query(QStringLiteral("select * from ") + planSql + QStringLiteral(" where ") +
                         (classList ? QStringLiteral("bj_id=?") : QStringLiteral("js_id=?")),
                     {id});
}

QString SlotCondition(const Slot& s) {
    return QStringLiteral(" 星期=%1 and 课节=").arg(s.day) + QString::number(s.period);
}

db::Recordset BlockingLessons(db::Connection& cnn, const QString& m, const QString& c, const QString& t,
                              const std::optional<Slot>& slot) {
    const QString head = QStringLiteral("select * from kcb left join info_jxjh on kcb.jxjh_id=info_jxjh.id where ");
    if (!slot)
        return cnn.Query(head + QStringLiteral("(xn_id=? and bj_id=?) or (js_id=? and xn_id=?)"), {m, c, t, m});
    return cnn.Query(head + QStringLiteral("(xn_id=? and bj_id=? and js_id in (select js_id from kcb left join "
                                           "info_jxjh on kcb.jxjh_id=info_jxjh.id where 星期=? and 课节=? and "
                                           "xn_id=?)) or (js_id=? and xn_id=?)"),
                     {m, c, slot->day, slot->period, m, t, m});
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
    s += sys::ForbiddenPeriodsSummary(f("kc")) + crlf;
    if (limitShown("bs")) s += QStringLiteral("同时排班数:") + f("bs") + crlf;
    if (limitShown("lj")) s += QStringLiteral("每天最上课节数:") + f("lj") + crlf;
    s += QStringLiteral("班级:") + f("班级") + QStringLiteral(":") + crlf;
    s += sys::ForbiddenPeriodsSummary(f("bj")) + crlf;
    s += QStringLiteral("教师:") + f("姓名") + QStringLiteral(":") + crlf;
    s += sys::ForbiddenPeriodsSummary(f("js")) + crlf;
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

QString InsertLesson(db::Connection& cnn, const QString& planId, const Slot& slot) {
    QString id;
    cnn.Transaction([&] {
        if (PlanLessonsLeft(cnn, planId) <= 0)
            throw Refusal(QStringLiteral("这门课的课时已全部排入课表，不能再排。"));
        id = CreateGUIDEx();
        cnn.Execute(QStringLiteral("insert into kcb (id,jxjh_id,星期,课节) values (?,?,?,?)"),
                    {id, planId, slot.day, slot.period});
    });
    return id;
}

void MoveLessons(db::Connection& cnn, const QString& m, const QString& srcKcbId, const QString& srcClassId,
                 const Slot& src, const QString& dstKcbId, const Slot& dst) {
    const QString gone = QStringLiteral("要调整的课已不在课表中，未做任何调整。");
    const QString update = QStringLiteral("update kcb set 星期=?,课节=? where id=?");
    cnn.Transaction([&] {
        QString other = dstKcbId;
        if (other.isEmpty()) {
            db::Recordset rs = cnn.Query(QStringLiteral("select kcb.id from kcb left join info_jxjh on "
                                                        "kcb.jxjh_id=info_jxjh.id where xn_id=? and bj_id=? and  "
                                                        "星期=? and 课节=?"),
                                         {m, srcClassId, dst.day, dst.period});
            if (!rs.Eof()) other = rs.Fields(0).toString();
        }
        if (!other.isEmpty() && cnn.Execute(update, {src.day, src.period, other}) == 0) throw Refusal(gone);
        if (cnn.Execute(update, {dst.day, dst.period, srcKcbId}) == 0) throw Refusal(gone);
    });
}

int64_t DeleteLesson(db::Connection& cnn, const QString& kcbId) {
    return cnn.Execute(QStringLiteral("delete from kcb where id=?"), {kcbId});
}

} // namespace adjust
