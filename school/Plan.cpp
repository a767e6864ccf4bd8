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
            "select id, bj_id, js_id, kc_id, 每周课时, 剩余课时, js, bj, kc, jxjh, lp, bs, lj, 文理类型, "
            "姓名, 课程名, "
            "班级, 年级, 级别, 优先级, lpcs, lpjs, 教研组, 分类 from ("
            "select p.id as id, p.bj_id as bj_id, p.js_id as js_id, p.kc_id as kc_id, p.每周课时 as "
            "每周课时, "
            // counted through the index on kcb.jxjh_id, row by row
            "p.每周课时 - (select count(*) from kcb where kcb.jxjh_id = p.id) as 剩余课时, "
            "coalesce(sjs.不排课节, '') as js, coalesce(sbj.不排课节, '') as bj, coalesce(skc.不排课节, '') "
            "as kc, "
            "coalesce(sjh.不排课节, '') as jxjh, coalesce(sjs.是否连排, 0) as lp, "
            "iif(val(skc.同时排班数) = 0, %1, skc.同时排班数) as bs, "
            "iif(val(skc.连上节数) = 0, %1, skc.连上节数) as lj, "
            "b.文理类型 as 文理类型, t.姓名 as 姓名, k.课程名 as 课程名, b.班级 as 班级, b.年级 as 年级, "
            "b.级别 as 级别, skc.优先级 as 优先级, sjh.lpcs as lpcs, sjh.lpjs as lpjs, t.教研组 as 教研组, "
            "b.分类 as 分类 ")
            .arg(noLimit) +
        PlanJoin() +
        QStringLiteral(
            // the first restriction row of each teacher, course, class and plan
            // row, looked up row by row through their indexes, so that a few
            // plan rows cost the same in a small school and a large one
            "left join sz_js sjs on sjs.rowid = (select min(rowid) from sz_js where js_id = p.js_id and "
            "xn_id = ?) "
            "left join sz_kc skc on skc.rowid = (select min(rowid) from sz_kc where kc_id = p.kc_id and "
            "xn_id = ?) "
            "left join sz_bj sbj on sbj.rowid = (select min(rowid) from sz_bj where bj_id = p.bj_id and "
            "xn_id = ?) "
            "left join sz_jxjh sjh on sjh.rowid = (select min(rowid) from sz_jxjh where jxjh_id = p.id) "
            "where p.xn_id = ?) q where 剩余课时 > 0");
    if (!where.trimmed().isEmpty()) sql += QStringLiteral(" and (") + where + QStringLiteral(")");
    return sql;
}

int RemainingLessons(db::Connection& cnn, const QString& jxjhId) {
    const db::Variant v = cnn.Scalar(
        QStringLiteral(
            "select 每周课时 - (select count(*) from kcb where jxjh_id = info_jxjh.id) from info_jxjh "
            "where id = ?"),
        {jxjhId});
    return v.isNull() ? 0 : v.toInt();
}

} // namespace school
