/*
 * Answers four questions about one date of a model: which teachers or classes have a lesson then
 * and which have none, for a whole day or for one period. QueryKb finds the model, checks its week
 * and term dates, turns the date into a weekday and the period text into a number through
 * NormalizeKj and PeriodOf, then builds one SQL statement for the kind. Busy supplies the subquery
 * of occupied ids for the two free kinds. KindOf, QueryTitle, ListTitle and Layout give each kind
 * its number, titles and grid columns.
 */
#include "views/FreeBusy.h"

#include "shell/Models.h"
#include "db/Statement.h"
#include "school/NameOrder.h"
#include "school/Lessons.h"
#include "school/Model.h"

#include <algorithm>

namespace freebusy {

namespace {

// The ids (js_id or bj_id) of the plan rows with a lesson of the model on the
// weekday (and in the period): one list, read once. A lesson whose teacher
// or class row is missing frees nobody, and one without any (Null) does not
// empty the list.
QString Busy(const QString& planColumn, bool period) {
    // Its placeholders follow the order of QueryKb's params: model id, weekday, then the period
    // only when one is asked for.
    return QStringLiteral("select info_jxjh.") + planColumn +
           QStringLiteral(
               " from kcb join info_jxjh on info_jxjh.id = kcb.jxjh_id where info_jxjh.xn_id = ? and "
               "kcb.星期 = ?") +
           (period ? QStringLiteral(" and kcb.课节 = ?") : QString()) + QStringLiteral(" and info_jxjh.") +
           planColumn + QStringLiteral(" is not null");
}
} // namespace

int KindOf(bool busy, bool teachers) {
    if (busy) return teachers ? BusyTeachers : BusyClasses;
    return teachers ? FreeTeachers : FreeClasses;
}

QString QueryTitle(int kind) {
    switch (kind) {
    case BusyTeachers:
        return QStringLiteral("上课教师查询");
    case BusyClasses:
        return QStringLiteral("上课班级查询");
    case FreeTeachers:
        return QStringLiteral("空闲教师查询");
    case FreeClasses:
        return QStringLiteral("空闲班级查询");
    }
    // An unknown kind gets empty text, as in ListTitle.
    return QString();
}

QString ListTitle(int kind) {
    switch (kind) {
    case BusyTeachers:
        return QStringLiteral("上课教师列表");
    case BusyClasses:
        return QStringLiteral("上课班级列表");
    case FreeTeachers:
        return QStringLiteral("空闲教师列表");
    case FreeClasses:
        return QStringLiteral("空闲班级列表");
    }
    return QString();
}

// Each entry pairs a column name with its width, and an unknown kind gets the empty list; each
// list matches, in count and order, the columns QueryKb selects for its kind.
const std::vector<Column>& Layout(int kind) {
    static const std::vector<Column> lessons{
        {QStringLiteral("级别"), 800},    {QStringLiteral("年级"), 700},
        {QStringLiteral("班级"), 1000},   {QStringLiteral("文理类型"), 1000},
        {QStringLiteral("课程名"), 1000}, {QStringLiteral("教师姓名"), 1000},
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
    case BusyClasses:
        return lessons;
    case FreeTeachers:
        return teachers;
    case FreeClasses:
        return classes;
    }
    return none;
}

namespace {
// The whole number of a text's leading digits, blanks before them skipped;
// -1 when it starts with no digit. Capped far above any period.
int64_t leadingNumber(QStringView t) {
    // For example, "  12a" gives 12, "a1" and empty text give -1, and "0" gives 0.
    qsizetype i = 0;
    while (i < t.size() && t[i].isSpace())
        ++i;
    int64_t n = -1;
    for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i)
        n = std::min<int64_t>((n < 0 ? 0 : n) * 10 + (t[i].unicode() - '0'), 1000000000);
    return n;
}
} // namespace

QString NormalizeKj(const QString& text) {
    const QStringView t = QStringView(text).trimmed();
    int64_t n = leadingNumber(t);
    // A number of two or more digits is cut to its first two characters: "123" gives "12", "07"
    // gives "7", and "0" or "第3节" give empty text.
    if (n >= 10) n = leadingNumber(t.left(2));
    return n <= 0 ? QString() : QString::number(n);
}

int PeriodOf(const QString& text) {
    // Empty normal text reads as -1 and is raised to 0, which callers treat as no period.
    return static_cast<int>(std::max<int64_t>(0, leadingNumber(NormalizeKj(text))));
}

bool PeriodTooLarge(const QString& text, int kjs) {
    return PeriodOf(text) > kjs;
}

int WeekdayOf(const QDate& date) {
    // the day before, counted from Sunday = 1, is the date counted from Monday = 1
    return date.dayOfWeek(); // Qt counts Monday 1 … Sunday 7
}

QString DayRefusal(const school::WeekShape& week, int weekday, int period) {
    const QString day = school::WeekdayName(weekday);
    const int periods = week.Periods(weekday);
    // A period of 0 never passes the next test, so an all-day question is refused only when the
    // day has no lessons.
    if (periods == 0) return QStringLiteral("所选日期是%1，当前排课模型%1不上课，没有课可查询！").arg(day);
    if (period > periods)
        return QStringLiteral("%1只有%2节课，没有第%3节！").arg(day).arg(periods).arg(period);
    return QString();
}

sys::Result<std::vector<QStringList>> QueryKb(db::Connection& cnn, const QueryRequest& r) {
    using R = sys::Result<std::vector<QStringList>>;
    // A kind outside the range is refused with empty text.
    if (r.kind < BusyTeachers || r.kind > FreeClasses) return R::Refused(QString());

    const sys::Result<school::Model> model = school::FindModel(cnn, {r.xn, r.xq, r.pkName});
    if (!model) return R::From(model);
    const sys::Result<school::WeekShape>& week = model.value().week;
    if (!week) return R::From(week); // every question: nothing can be asked of such a week
    const QDate kx = models::ParseDate(model.value().kxsj), fj = models::ParseDate(model.value().fjsj);
    if (!kx.isValid() || !fj.isValid())
        return R::Refused(QStringLiteral("当前排课模型的开学时间或放假时间不是有效的日期，无法查询！"
                                         "请在排课模型中重新设置这两个日期。"));
    // Both the start and the holiday date are included in the range of allowed dates.
    if (!r.date.isValid() || r.date < kx || r.date > fj) return R::Refused(kDateMessage);

    const int d = WeekdayOf(r.date);
    const QString& xnId = model.value().id;

    const int p = PeriodOf(r.period);
    // Without a period the whole day is searched, and the period placeholder is left out of both
    // the query and params.
    const bool period = p > 0;
    if (const QString why = DayRefusal(week.value(), d, p); !why.isEmpty()) return R::Refused(why);
    // All four statements bind model id, weekday and optional period in this order, so one list
    // serves each kind.
    db::Params params{xnId, d};
    if (period) params.emplace_back(p);

    const QString classOrder = school::ClassOrderBy();
    const QString hasLevel =
        QStringLiteral("ifnull(info_bj.级别, '') <> ''"); // a class without 级别 is not listed
    QString sql;
    switch (r.kind) {
    case BusyTeachers:
    case BusyClasses:
        // Busy teachers are ordered by teacher name and busy classes by class order, with
        // kcb.rowid keeping ties in stored order.
        sql = QStringLiteral(
                  "select info_bj.级别, info_bj.年级, info_bj.班级, info_bj.文理类型, info_kc.课程名, "
                  "info_js.姓名, kcb.课节") +
              school::LessonJoin() + QStringLiteral("where info_jxjh.xn_id = ? and kcb.星期 = ?") +
              (period ? QStringLiteral(" and kcb.课节 = ?") : QString()) + QStringLiteral(" and ") +
              hasLevel + QStringLiteral(" order by ") +
              (r.kind == BusyTeachers ? school::NameOrderBy(QStringLiteral("info_js.姓名")) : classOrder) +
              QStringLiteral(", kcb.rowid");
        break;
    case FreeTeachers:
        // Unlike the class queries, free teachers are not filtered by 级别.
        sql = QStringLiteral("select 姓名, 职称, 职务级别, 教研组 from info_js where id not in (") +
              Busy(QStringLiteral("js_id"), period) + QStringLiteral(") order by ") +
              school::NameOrderBy(QStringLiteral("姓名")) + QStringLiteral(", id");
        break;
    case FreeClasses:
        sql = QStringLiteral("select 级别, 年级, 班级, 文理类型 from info_bj where ") + hasLevel +
              QStringLiteral(" and id not in (") + Busy(QStringLiteral("bj_id"), period) +
              QStringLiteral(") order by ") + classOrder + QStringLiteral(", id");
        break;
    }

    std::vector<QStringList> rows;
    db::Statement st(cnn, sql, params);
    // Every column of every row is returned as text, in the order of Layout's columns for the
    // kind.
    const int n = st.ColumnCount();
    while (st.Step()) {
        QStringList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << st.Column(i).toString();
        rows.push_back(std::move(row));
    }
    return R::Done(std::move(rows));
}

} // namespace freebusy
