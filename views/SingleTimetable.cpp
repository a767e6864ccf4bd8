/*
 * Reads what the single-class and single-teacher week views need: the grade roots and teacher
 * names for their trees, the grid's row count and shaded rows, and the lesson texts. Most queries
 * select from lessonTable, a derived table whose one parameter is the model id. Callers therefore
 * pass modelId first, before any parameters of text they append after it.
 */
#include "views/SingleTimetable.h"

#include "views/CombinedTimetable.h"
#include "db/Recordset.h"
#include "school/Lessons.h"
#include "school/NameOrder.h"
#include "school/Week.h"

#include <QHash>
#include <algorithm>
#include <stdexcept>

namespace views {

namespace {
// The model's lesson table; the model id as its one parameter.
const QString& lessonTable() {
    // The text ends with the derived table's alias, so anything appended after it, such as
    // GradeValues' where clause, filters the derived rows.
    static const QString t =
        QStringLiteral(
            " (SELECT info_jxjh.id,info_bj.班级, info_bj.级别, info_bj.年级, info_bj.文理类型,info_bj.分类, "
            "info_kc.课程名, info_js.姓名 as 教师姓名, info_jxjh.每周课时,kcb.星期,kcb.课节, kcb.rowid as "
            "kcb_order") +
        school::LessonJoin() + QStringLiteral("where info_jxjh.xn_id=?) as tem ");
    return t;
}
} // namespace

const std::vector<GradeRoot>& GradeRoots() {
    static const std::vector<GradeRoot> r{
        {QStringLiteral("初一"), QStringLiteral("初中"), QStringLiteral("1")},
        {QStringLiteral("初二"), QStringLiteral("初中"), QStringLiteral("2")},
        {QStringLiteral("初三"), QStringLiteral("初中"), QStringLiteral("3")},
        {QStringLiteral("初四"), QStringLiteral("初中"), QStringLiteral("4")},
        {QStringLiteral("高一"), QStringLiteral("高中"), QStringLiteral("1")},
        {QStringLiteral("高二"), QStringLiteral("高中"), QStringLiteral("2")},
        {QStringLiteral("高三"), QStringLiteral("高中"), QStringLiteral("3")},
    };
    return r;
}

std::optional<QStringList> GradeValues(db::Connection& cnn, const QString& modelId, const QString& column,
                                       const QString& jb, const QString& nj) {
    static const QStringList columns{QStringLiteral("班级"),     QStringLiteral("级别"),
                                     QStringLiteral("年级"),     QStringLiteral("文理类型"),
                                     QStringLiteral("分类"),     QStringLiteral("课程名"),
                                     QStringLiteral("教师姓名"), QStringLiteral("每周课时"),
                                     QStringLiteral("星期"),     QStringLiteral("课节")};
    // The column name is spliced into the SQL, so only these names are accepted and anything else
    // throws invalid_argument.
    if (!columns.contains(column)) throw std::invalid_argument("unknown column of the lesson table");
    db::Recordset rs;
    rs.Open(cnn,
            QStringLiteral("select distinct ") + column + QStringLiteral(" from ") + lessonTable() +
                QStringLiteral("where 级别=? and 年级=?"),
            {modelId, jb, nj});
    // nullopt only when no lesson matches. Matching lessons whose values are all empty give an
    // empty list instead.
    if (rs.Eof()) return std::nullopt;
    QStringList values;
    for (; !rs.Eof(); rs.MoveNext())
        if (const QString v = rs[0].toString(); !v.isEmpty()) values << v;
    school::SortNames(values);
    return values;
}

QStringList TeacherNodes(db::Connection& cnn, const QString& modelId) {
    db::Recordset names;
    // Empty names are dropped before sorting, so a lesson with no teacher adds no node.
    names.Open(cnn, QStringLiteral("select distinct 教师姓名 from ") + lessonTable(), {modelId});
    QStringList list;
    for (; !names.Eof(); names.MoveNext())
        if (const QString n = names[0].toString(); !n.isEmpty()) list << n;
    // Without any teacher the titles query is not run.
    if (list.isEmpty()) return {};
    school::SortNames(list);

    // the titles of the first teacher row of each name
    db::Recordset titles;
    titles.Open(
        cnn,
        QStringLiteral("select 姓名, 职务级别, 职称 from info_js where 姓名 in (select 教师姓名 from ") +
            lessonTable() + QStringLiteral(") order by rowid"),
        {modelId});
    QHash<QString, QString> titleOf;
    for (; !titles.Eof(); titles.MoveNext()) {
        const QString n = titles[0].toString();
        if (!titleOf.contains(n))
            titleOf.insert(n, QStringLiteral("(") + titles[1].toString() + QStringLiteral(":") +
                                  titles[2].toString() + QStringLiteral(")"));
    }
    QStringList out;
    out.reserve(list.size());
    for (const QString& n : list)
        out << n + QStringLiteral("--") + titleOf.value(n, QStringLiteral("(:)"));
    return out;
}

QString TeacherOfNode(const QString& nodeText) {
    const int at = nodeText.indexOf(QStringLiteral("--"));
    // With no "--", for example a plain name, the whole text is returned.
    return at < 0 ? nodeText : nodeText.left(at);
}

ZdKbShape ReadZdKbShape(db::Connection& cnn, const QString& modelId, const school::WeekShape& week) {
    const int kjs = week.MaxPeriods();
    // only lessons beyond Kjs can add rows: found through the slot index
    const int beyond =
        int(cnn.Scalar(QStringLiteral("select max(kcb.课节) from kcb join info_jxjh on "
                                      "info_jxjh.id = kcb.jxjh_id where kcb.星期 in "
                                      "(1,2,3,4,5,6,7) and kcb.课节 > ? and +info_jxjh.xn_id = ?"),
                       {kjs, modelId})
                .toInt());
    ZdKbShape s;
    // At least one row even when Kjs is 0 and no lesson exists. With Kjs 8 and a lesson in period
    // 10, beyond is 10 and the grid has 10 rows.
    s.rows = std::max({kjs, beyond, 1});
    // Without teaching days the defaults 0 and -1 stay, and nothing is shaded.
    if (week.TeachingDays() > 0) {
        const int am = week.MaxMorning(), pm = week.MaxAfternoon();
        // With largest 上午 4, largest 下午 3 and 8 rows, rows 5 to 7 are shaded. A largest 上午 of 0
        // still starts at row 1.
        s.shadeFrom = std::max(1, am + 1);
        s.shadeTo = std::min(s.rows, am + pm);
    }
    return s;
}

std::vector<ZdKbCell> LoadWeek(db::Connection& cnn, WeekOf of, const QString& modelId, const QString& name) {
    const school::LessonFilter filter = of == WeekOf::Class ? school::LessonFilter::ClassNamed(name)
                                                            : school::LessonFilter::TeacherNamed(name);
    std::vector<ZdKbCell> out;
    for (const school::Lesson& l : school::ReadLessons(cnn, modelId, filter)) {
        // Lessons outside the grid's columns, or with no usable period, are dropped rather than
        // placed.
        if (l.weekday < 1 || l.weekday > school::kDaysOfWeek || l.period < 1) continue;
        const QString text = of == WeekOf::Teacher ? LessonText(l.courseName, l.className, l.wl)
                                                   : l.courseName + QLatin1Char('(') + l.teacherName +
                                                         QLatin1Char(')') + StreamMark(l.wl);
        // Cells are appended in the order ReadLessons returns them, so several can share one
        // period and weekday.
        out.push_back(ZdKbCell{l.period, l.weekday, text});
    }
    return out;
}

const QStringList& ZdKbHeadings() {
    // Built once on first call. The headings are column 0's label followed by one weekday name per
    // day.
    static const QStringList h = [] {
        QStringList l{QStringLiteral("节/周")};
        for (int d = 1; d <= school::kDaysOfWeek; ++d)
            l << school::WeekdayName(d);
        return l;
    }();
    return h;
}

} // namespace views
