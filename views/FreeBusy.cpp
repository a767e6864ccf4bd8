#include "FreeBusy.h"

#include "Models.h"
#include "db/Recordset.h"

namespace freebusy {

namespace {
constexpr int kInformation = 64;

// The model's lessons: one row per kcb row whose plan row belongs to the
// model, with the plan row's class, course and teacher (empty when their row
// is gone). The model id is the statement's first parameter.
QString LessonTable(const QString& firstColumn) {
    return QStringLiteral("SELECT ") + firstColumn +
           QStringLiteral(", info_jxjh.id, info_bj.班级, info_bj.级别, info_bj.年级, info_bj.文理类型, info_bj.分类, "
                          "info_kc.课程名, info_js.姓名 as 教师姓名, info_jxjh.每周课时, kcb.星期, kcb.课节 "
                          "FROM kcb INNER JOIN info_jxjh ON kcb.jxjh_id = info_jxjh.id "
                          "LEFT OUTER JOIN info_kc ON info_kc.id = info_jxjh.kc_id "
                          "LEFT OUTER JOIN info_bj ON info_bj.id = info_jxjh.bj_id "
                          "LEFT OUTER JOIN info_js ON info_jxjh.js_id = info_js.id "
                          "WHERE info_jxjh.xn_id = ?");
}

// A lesson of the model on the weekday (and in the period) that makes the
// teacher or class of the outer row busy. Keyed on the plan row's own ids,
// so a lesson whose teacher or class row is missing frees nobody else.
QString BusyLesson(const QString& planColumn, const QString& outerId, bool period) {
    return QStringLiteral("select 1 from kcb inner join info_jxjh on kcb.jxjh_id = info_jxjh.id "
                          "where info_jxjh.xn_id = ? and info_jxjh.") +
           planColumn + QStringLiteral(" = ") + outerId + QStringLiteral(" and kcb.星期 = ?") +
           (period ? QStringLiteral(" and kcb.课节 = ?") : QString());
}

QueryResult Refusal(QueryResult::Status s, const QString& text) {
    QueryResult r;
    r.status = s;
    r.message = text;
    r.icon = kInformation;
    return r;
}
} // namespace

int KindOf(bool busy, bool teachers) {
    if (busy) return teachers ? BusyTeachers : BusyClasses;
    return teachers ? FreeTeachers : FreeClasses;
}

QString QueryTitle(int kind) {
    switch (kind) {
    case BusyTeachers: return QStringLiteral("上课教师查询");
    case BusyClasses: return QStringLiteral("上课班级查询");
    case FreeTeachers: return QStringLiteral("空闲教师查询");
    case FreeClasses: return QStringLiteral("空闲班级查询");
    }
    return QString();
}

QString ListTitle(int kind) {
    switch (kind) {
    case BusyTeachers: return QStringLiteral("上课教师列表");
    case BusyClasses: return QStringLiteral("上课班级列表");
    case FreeTeachers: return QStringLiteral("空闲教师列表");
    case FreeClasses: return QStringLiteral("空闲班级列表");
    }
    return QString();
}

const std::vector<Column>& Layout(int kind) {
    static const std::vector<Column> lessons{
        {QStringLiteral("级别"), 800},    {QStringLiteral("年级"), 700},     {QStringLiteral("班级"), 1000},
        {QStringLiteral("文理类型"), 1000}, {QStringLiteral("课程名"), 1000}, {QStringLiteral("教师姓名"), 1000},
        {QStringLiteral("课节"), 800}};
    static const std::vector<Column> teachers{{QStringLiteral("教师姓名"), 1000},
                                              {QStringLiteral("职称"), 1000},
                                              {QStringLiteral("职务级别"), 1000},
                                              {QStringLiteral("教研组"), 1000}};
    static const std::vector<Column> classes{{QStringLiteral("级别"), 800},
                                             {QStringLiteral("年级"), 700},
                                             {QStringLiteral("班级"), 1000},
                                             {QStringLiteral("文理类型"), 1000}};
    static const std::vector<Column> none;
    switch (kind) {
    case BusyTeachers:
    case BusyClasses: return lessons;
    case FreeTeachers: return teachers;
    case FreeClasses: return classes;
    }
    return none;
}

std::optional<int> ReadKjs(db::Connection& cnn, const QString& xnId) {
    const db::Variant con = cnn.Scalar(
        QStringLiteral("select max(cast(上午 as integer) + cast(下午 as integer) + cast(晚上 as integer)) as con "
                       "from sz_xn_rq where xn_id = ?"),
        {xnId});
    if (con.isNull() || con.toString().isEmpty()) return std::nullopt;
    return static_cast<int>(con.toInt());
}

QString NormalizeKj(const QString& text) {
    QString t = text;
    if (db::NumberText(db::Val(t)).size() >= 2) t = db::NumberText(db::Val(t.left(2)));
    const double v = db::Val(t);
    return v == 0.0 ? QString() : db::NumberText(v);
}

bool PeriodTooLarge(const QString& text, int kjs) {
    return !text.trimmed().isEmpty() && db::Val(text) > kjs;
}

int WeekdayOf(const QDate& date) {
    // the day before, counted from Sunday = 1, is the date counted from Monday = 1
    return date.dayOfWeek(); // Qt counts Monday 1 … Sunday 7
}

QueryResult QueryKb(db::Connection& cnn, const QueryRequest& r) {
    if (r.kind < BusyTeachers || r.kind > FreeClasses) return Refusal(QueryResult::Status::NoKind, QString());

    const QDate kx = models::ParseDate(r.kxsj), fj = models::ParseDate(r.fjsj);
    if (!kx.isValid() || !fj.isValid())
        return Refusal(QueryResult::Status::DatesUnreadable,
                       QStringLiteral("当前排课模型的开学时间或放假时间不是有效的日期，无法查询！"
                                      "请在排课模型中重新设置这两个日期。"));
    if (!r.date.isValid() || r.date < kx || r.date > fj) return Refusal(QueryResult::Status::DateOutside, kDateMessage);

    const int d = WeekdayOf(r.date);
    const QString xnId = models::FindModelId(cnn, r.xn, r.xq, r.pkName);
    if (xnId.isEmpty())
        return Refusal(QueryResult::Status::ModelMissing,
                       QStringLiteral("找不到当前的排课模型（它可能已被改名或删除），请重新选择排课模型！"));

    const bool period = !r.period.trimmed().isEmpty();
    const int p = period ? static_cast<int>(db::Val(r.period)) : 0;
    db::Params params{xnId, d};
    if (period) params.emplace_back(p);

    QString sql;
    bool skipNoLevel = true; // rows of a class without 级别 are not listed
    switch (r.kind) {
    case BusyTeachers:
    case BusyClasses:
        sql = QStringLiteral("select id,级别,年级,班级,文理类型,课程名,教师姓名,课节 from (") +
              LessonTable(QStringLiteral("info_js.id as js_id")) + QStringLiteral(") as tem where 星期 = ?") +
              (period ? QStringLiteral(" and 课节 = ?") : QString()) +
              (r.kind == BusyTeachers ? QStringLiteral(" order by 教师姓名") : QStringLiteral(" order by 级别,年级,班级"));
        break;
    case FreeTeachers:
        skipNoLevel = false;
        sql = QStringLiteral("select id,姓名 as 教师姓名,职称,职务级别,教研组 from info_js where not exists (") +
              BusyLesson(QStringLiteral("js_id"), QStringLiteral("info_js.id"), period) +
              QStringLiteral(") order by 姓名");
        break;
    case FreeClasses:
        sql = QStringLiteral("select id,级别,年级,班级,文理类型 from info_bj where not exists (") +
              BusyLesson(QStringLiteral("bj_id"), QStringLiteral("info_bj.id"), period) +
              QStringLiteral(") order by 级别,年级,班级");
        break;
    }

    QueryResult out;
    db::Recordset rs = cnn.Query(sql, params);
    const int n = rs.FieldCount();
    out.rows.reserve(static_cast<size_t>(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext()) {
        if (skipNoLevel && rs[QStringLiteral("级别")].toString().isEmpty()) continue;
        QStringList row;
        for (int i = 1; i < n; ++i) row << rs[i].toString();
        out.rows.push_back(row);
    }
    return out;
}

} // namespace freebusy
