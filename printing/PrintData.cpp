/*
 * Builds the SQL text and the small reads that the print sheets start from. TbKb and TbJh wrap one
 * shared plan-column list and the plan join into subqueries aliased tt, each taking the model id
 * through a single '?'. The check-list queries feed ReadList, and CourseList resolves the model
 * before it lists courses. GetKjs reduces a WeekShape to the period counts that size a sheet's
 * blocks. BindTjIds must run on a connection before any query built with TjWhere, because that
 * condition reads the temporary table BindTjIds fills.
 */
#include "printing/PrintData.h"

#include "db/Recordset.h"
#include "school/Lessons.h"
#include "school/Model.h"
#include "school/NameOrder.h"
#include "school/Plan.h"
#include "school/Week.h"

namespace printing {

namespace {
// The plan row's columns the print layouts and their range condition read.
QString PlanColumns() {
    // The list ends in a comma, so every caller must append at least one more column before the
    // join text.
    return QStringLiteral(
        "p.id as id,p.bj_id as bj_id,p.js_id as js_id,p.kc_id as kc_id,p.每周课时 as 每周课时,"
        "b.文理类型 as 文理类型,t.姓名 as 姓名,k.课程名 as 课程名,b.年级 as 年级,"
        "t.教研组 as 教研组,b.班级 as 班级,b.级别 as 级别,b.分类 as 分类,");
}
} // namespace

QString TbKb() {
    // The left join keeps plan rows without lessons: a plan row with three placed lessons gives
    // three rows, and one with none gives a single row with Null 星期 and 课节.
    return QStringLiteral("(select ") + PlanColumns() + QStringLiteral("kcb.星期 as 星期,kcb.课节 as 课节 ") +
           school::PlanJoin() + QStringLiteral("left join kcb on p.id=kcb.jxjh_id where p.xn_id=?) as tt");
}

QString TbJh() {
    // each plan row's lessons counted through the lesson table's plan index,
    // NULL where none is placed
    return QStringLiteral("(select ") + PlanColumns() +
           QStringLiteral("(select nullif(count(*),0) from kcb where kcb.jxjh_id=p.id) as con ") +
           school::PlanJoin() + QStringLiteral("where p.xn_id=?) as tt");
}

QHash<QString, std::vector<school::Lesson>> LessonsByEntity(db::Connection& cnn, const QString& xnId,
                                                            bool classes) {
    QHash<QString, std::vector<school::Lesson>> by;
    // Lessons are moved out of the vector ReadLessons returns, which lives until the loop ends;
    // each keeps ReadLessons' order within its bucket, and an empty id gets its own bucket keyed
    // "".
    for (school::Lesson& l : school::ReadLessons(cnn, xnId)) {
        const QString id = classes ? l.bjId : l.jsId;
        by[id].push_back(std::move(l));
    }
    return by;
}

bool HasTimetable(db::Connection& cnn, const QString& xnId) {
    // Only existence matters, so limit 1 stops at the first matching lesson.
    db::Recordset rs = cnn.Query(QStringLiteral("select 1") + school::LessonJoin() +
                                     QStringLiteral("where info_jxjh.xn_id=? limit 1"),
                                 {xnId});
    return !rs.Eof();
}

QString NoTimetableText() {
    return QStringLiteral("当前排课模型还没有课表。请先用“开始排课”菜单中的“自动排课”排出课表，再来打印。");
}

QString ClassListQuery() {
    // distinct folds a class's many lessons into one row; the inner query also exposes 级别, 年级 and
    // 班级 so ClassOrderBy can sort outside it, and bj_id as the last key keeps two classes with the
    // same label in a fixed order.
    return QStringLiteral("select bj_id, a from (select distinct info_jxjh.bj_id as bj_id,"
                          "info_bj.级别||' '||info_bj.年级||'年级 '||info_bj.班级 as a,info_bj.级别 as "
                          "级别,info_bj.年级 as 年级,"
                          "info_bj.班级 as 班级") +
           school::LessonJoin() + QStringLiteral("where info_jxjh.xn_id=?) order by ") +
           school::ClassOrderBy() + QStringLiteral(",bj_id");
}

QString TeacherListQuery() {
    return QStringLiteral(
               "select js_id, a from (select distinct info_jxjh.js_id as js_id,"
               "info_js.教研组||' '||info_js.姓名 as a,info_js.教研组 as 教研组,info_js.姓名 as 姓名") +
           school::LessonJoin() + QStringLiteral("where info_jxjh.xn_id=?) order by ") +
           school::NameOrderBy(QStringList{QStringLiteral("教研组"), QStringLiteral("姓名")}) +
           QStringLiteral(",js_id");
}

std::vector<ListEntry> ReadList(db::Connection& cnn, const QString& query, const QString& xnId) {
    std::vector<ListEntry> out;
    db::Recordset rs = cnn.Query(query, {xnId});
    for (; !rs.Eof(); rs.MoveNext())
        out.push_back(ListEntry{rs[0].toString(), rs[1].toString(), false});
    return out;
}

sys::Result<std::vector<CourseItem>> CourseList(db::Connection& cnn, const school::ModelKey& model) {
    using R = sys::Result<std::vector<CourseItem>>;
    const sys::Result<school::Model> found = school::FindModel(cnn, model);
    // When the model cannot be resolved, its status is passed on unchanged and no course query
    // runs.
    if (!found) return R::From(found);
    std::vector<CourseItem> out;
    db::Recordset rs =
        cnn.Query(QStringLiteral("select distinct info_kc.课程名 as 课程名,info_kc.教研组 as 教研组") +
                      school::LessonJoin() + QStringLiteral("where info_jxjh.xn_id=? order by ") +
                      school::NameOrderBy(QStringList{QStringLiteral("课程名"), QStringLiteral("教研组")}),
                  {found.value().id});
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString name = rs["课程名"].toString();
        // A row whose 课程名 reads empty is skipped, so it never reaches the list.
        if (name.isEmpty()) continue;
        // 教研组 "理科" and 课程名 "物理" give the label "理科 物理".
        out.push_back(CourseItem{rs["教研组"].toString() + ' ' + name, name});
    }
    return R::Done(std::move(out));
}

const std::array<QString, school::kDaysOfWeek>& WeekdayNames() {
    // The lambda runs once, on the first call; later calls return the same array.
    static const std::array<QString, school::kDaysOfWeek> names = [] {
        std::array<QString, school::kDaysOfWeek> n;
        for (int d = 1; d <= school::kDaysOfWeek; ++d)
            n[size_t(d - 1)] = school::WeekdayName(d);
        return n;
    }();
    return names;
}

PeriodCounts GetKjs(const school::WeekShape& week) {
    PeriodCounts p;
    p.hasWeekdays = week.TeachingDays() > 0;
    p.swMax = week.MaxMorning();
    p.xwMax = week.MaxAfternoon();
    p.wsMax = week.MaxEvening();
    // kjs is the largest daily total, not the sum of the three maxima: days of 4+3+0 and 3+4+2
    // give maxima 4, 4 and 2 (sum 10) but kjs 9.
    p.kjs = week.MaxPeriods();
    for (int d = 1; d <= school::kDaysOfWeek; ++d)
        p.taught[size_t(d - 1)] = week.Periods(d) > 0;
    return p;
}

QString TjWhere(const QString& column) {
    // The leading blank lets callers append the text directly after " where".
    return QStringLiteral(" ") + column + QStringLiteral(" in (select id from temp.tj_ids)");
}

void BindTjIds(db::Connection& cnn, const QStringList& ids) {
    // The table is reused across binds, and the delete drops the previous page's ids so they
    // cannot leak into this selection.
    cnn.Execute(QStringLiteral("create temp table if not exists tj_ids (id text)"));
    cnn.Execute(QStringLiteral("delete from temp.tj_ids"));
    constexpr qsizetype chunk = 400; // well within the engine's limit on a statement's parameters
    // 1000 ids run three inserts of 400, 400 and 200; an empty list runs none, leaving the table
    // empty so TjWhere matches nothing.
    for (qsizetype i = 0; i < ids.size(); i += chunk) {
        const qsizetype n = std::min(chunk, ids.size() - i);
        QStringList marks;
        db::Params values;
        for (qsizetype k = 0; k < n; ++k) {
            marks << QStringLiteral("(?)");
            values.emplace_back(ids[i + k]);
        }
        cnn.Execute(QStringLiteral("insert into temp.tj_ids (id) values ") + marks.join(','), values);
    }
}

} // namespace printing
