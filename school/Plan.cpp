#include "school/Plan.h"

#include "school/Week.h"

namespace school {

QString PlanJoin() {
    return QStringLiteral(
        "from info_jxjh p left join info_bj b on b.id = p.bj_id left join info_kc k on k.id = p.kc_id "
        "left join info_js t on t.id = p.js_id ");
}

QString RemainingPlanSql(const QString& where) {
    const QString noLimit = NoLimitText();
    QString sql =
        QStringLiteral(
            "select id, bj_id, js_id, kc_id, 每周课时, 剩余课时, js, bj, kc, jxjh, lp, bs, lj, 文理类型, 姓名, 课程名, "
            "班级, 年级, 级别, 优先级, lpcs, lpjs, 教研组, 分类 from ("
            "select p.id as id, p.bj_id as bj_id, p.js_id as js_id, p.kc_id as kc_id, p.每周课时 as 每周课时, "
            // counted through the index on kcb.jxjh_id, row by row
            "p.每周课时 - (select count(*) from kcb where kcb.jxjh_id = p.id) as 剩余课时, "
            "coalesce(sjs.不排课节, '') as js, coalesce(sbj.不排课节, '') as bj, coalesce(skc.不排课节, '') as kc, "
            "coalesce(sjh.不排课节, '') as jxjh, coalesce(sjs.是否连排, 0) as lp, "
            "iif(val(skc.同时排班数) = 0, %1, skc.同时排班数) as bs, "
            "iif(val(skc.连上节数) = 0, %1, skc.连上节数) as lj, "
            "b.文理类型 as 文理类型, t.姓名 as 姓名, k.课程名 as 课程名, b.班级 as 班级, b.年级 as 年级, "
            "b.级别 as 级别, skc.优先级 as 优先级, sjh.lpcs as lpcs, sjh.lpjs as lpjs, t.教研组 as 教研组, "
            "b.分类 as 分类 ")
            .arg(noLimit) +
        PlanJoin() +
        QStringLiteral(
            // the first restriction row of each teacher, course, class and plan row
            "left join (select js_id, min(rowid) as rid from sz_js where xn_id = ? group by js_id) fjs "
            "on fjs.js_id = p.js_id left join sz_js sjs on sjs.rowid = fjs.rid "
            "left join (select kc_id, min(rowid) as rid from sz_kc where xn_id = ? group by kc_id) fkc "
            "on fkc.kc_id = p.kc_id left join sz_kc skc on skc.rowid = fkc.rid "
            "left join (select bj_id, min(rowid) as rid from sz_bj where xn_id = ? group by bj_id) fbj "
            "on fbj.bj_id = p.bj_id left join sz_bj sbj on sbj.rowid = fbj.rid "
            "left join (select jxjh_id, min(rowid) as rid from sz_jxjh group by jxjh_id) fjh "
            "on fjh.jxjh_id = p.id left join sz_jxjh sjh on sjh.rowid = fjh.rid "
            "where p.xn_id = ?) q where 剩余课时 > 0");
    if (!where.trimmed().isEmpty()) sql += QStringLiteral(" and (") + where + QStringLiteral(")");
    return sql;
}

int RemainingLessons(db::Connection& cnn, const QString& jxjhId) {
    const db::Variant v = cnn.Scalar(
        QStringLiteral("select 每周课时 - (select count(*) from kcb where jxjh_id = info_jxjh.id) from info_jxjh "
                       "where id = ?"),
        {jxjhId});
    return v.isNull() ? 0 : v.toInt();
}

} // namespace school
