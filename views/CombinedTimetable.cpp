/*
 * Reads the combined timetable of every class or every teacher of a model in one query and shapes
 * it into bands of rows, each row listing the lesson text of its placed slots. ClassKind and
 * TeacherKind supply the SQL and column names that LoadZhKb splices into its select. Rows are
 * grouped first by their band values, then by entity name and id, and cells are appended in kcb
 * row order. Bands and rows are sorted only after reading, and ZhKbColumn and LessonText give each
 * cell its column and text.
 */
#include "views/CombinedTimetable.h"

#include "db/Statement.h"
#include "school/Lessons.h"
#include "school/NameOrder.h"
#include "school/Week.h"

#include <QHash>
#include <algorithm>
#include <numeric>
#include <map>

namespace views {

namespace {
// Values A and B give "A B年级"; a missing value counts as empty text.
QString classBand(const QStringList& v) {
    return v.value(0) + QStringLiteral(" ") + v.value(1) + QStringLiteral("年级");
}
QString teacherBand(const QStringList& v) {
    return v.value(0);
}
} // namespace

// Built once on first use; the members follow ZhKbKind's order, and the inner select binds the
// model id as its only placeholder while %1 takes the condition.
const ZhKbKind& ClassKind() {
    static const ZhKbKind k{
        QStringLiteral(
            " (select * from (SELECT info_jxjh.id,info_jxjh.bj_id,info_bj.班级, info_bj.级别, info_bj.年级, "
            "info_bj.文理类型,info_bj.分类, info_kc.课程名, info_js.姓名 as 教师姓名, info_jxjh.每周课时,"
            "kcb.星期,kcb.课节, kcb.rowid as kcb_order") +
            school::LessonJoin() + QStringLiteral(" where info_jxjh.xn_id=?) as tem where %1) as tt"),
        QStringLiteral(
            "select * from (SELECT info_bj.班级, info_bj.级别, info_bj.年级, info_bj.文理类型,info_bj.分类, "
            "info_kc.课程名, info_js.姓名 as 教师姓名, info_jxjh.每周课时,kcb.星期,kcb.课节") +
            school::LessonJoin() + QStringLiteral(") as tem"),
        {QStringLiteral("级别"), QStringLiteral("年级")},
        QStringLiteral("bj_id"),
        QStringLiteral("班级"),
        QStringLiteral("教师姓名"),
        QStringLiteral("班级"),
        &classBand,
    };
    return k;
}

// The teacher version bands by 教研组, names rows by teacher and puts the class on the lesson's
// second line.
const ZhKbKind& TeacherKind() {
    static const ZhKbKind k{
        QStringLiteral(
            " (select * from (SELECT info_jxjh.id,info_jxjh.js_id,info_bj.班级, info_bj.级别, info_js.教研组,"
            "info_bj.年级, info_bj.文理类型,info_bj.分类, info_kc.课程名, info_js.姓名 as 教师姓名, "
            "info_jxjh.每周课时,kcb.星期,kcb.课节, kcb.rowid as kcb_order") +
            school::LessonJoin() + QStringLiteral(" where info_jxjh.xn_id=?) as ts where %1) as ii"),
        QStringLiteral(
            "select * from (SELECT info_bj.班级, info_bj.级别, info_js.教研组,info_bj.年级, info_bj.文理类型,"
            "info_bj.分类, info_kc.课程名, info_js.姓名 as 教师姓名, info_jxjh.每周课时,kcb.星期,kcb.课节") +
            school::LessonJoin() + QStringLiteral(") as tem"),
        {QStringLiteral("教研组")},
        QStringLiteral("js_id"),
        QStringLiteral("教师姓名"),
        QStringLiteral("班级"),
        QStringLiteral("教师"),
        &teacherBand,
    };
    return k;
}

QString StreamMark(const QString& stream) {
    // Only the first character of the stream is shown, in parentheses.
    return stream.isEmpty() ? QString() : QLatin1Char('(') + stream.left(1) + QLatin1Char(')');
}

QString LessonText(const QString& course, const QString& second, const QString& stream) {
    // Character 13 is a carriage return, splitting the cell into course and second line.
    return course + QChar(13) + second + StreamMark(stream);
}

// Columns start at 1 since column 0 holds the name: with kjs = 8, weekday 2, period 3 gives (2 -
// 1) * 8 + 3 = 11, and weekday 1, period 1 gives 1.
int ZhKbColumn(int kjs, int64_t weekday, int64_t period) {
    if (weekday < 1 || weekday > school::kDaysOfWeek || period < 1 || period > kjs) return -1;
    return static_cast<int>((weekday - 1) * kjs + period);
}

QString DayHeading(int weekday) {
    static const QStringList names{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                   QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"),
                                   QStringLiteral("日")};
    if (weekday < 1 || weekday > school::kDaysOfWeek) return QString();
    // names holds seven entries, indexed from weekday 1.
    return QStringLiteral("星    期    ") + names[weekday - 1];
}

namespace {
// A value as the bands and rows are ordered: Null first, then text in the one
// order of names. Ids are compared as stored.
int compare(const db::Variant& a, const db::Variant& b, bool asId) {
    // Null sorts before any text, and two Nulls are equal.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    return asId ? QString::compare(a.toString(), b.toString())
                : school::CompareNames(a.toString(), b.toString());
}
// Null and text kept apart, as a grouping key.
QString key(const db::Variant& v) {
    // The prefixes keep Null ("\x01") apart from empty text ("\x02"), so they never share a group.
    return v.isNull() ? QStringLiteral("\x01") : QStringLiteral("\x02") + v.toString();
}

struct Entity {
    db::Variant name, id;
    ZhKbEntity out;
};
struct Band {
    std::vector<db::Variant> values;
    std::vector<Entity> rows;
    QHash<QString, size_t> index;
};
} // namespace

std::vector<ZhKbBand> LoadZhKb(db::Connection& cnn, const ZhKbKind& kind, const QString& xnId,
                               const QString& condition, int kjs) {
    // A blank condition becomes " 1=1 ", so the %1 in lessonTable always holds a valid predicate.
    const QString where = condition.trimmed().isEmpty() ? QStringLiteral(" 1=1 ") : condition;
    // only the columns laid out, read straight from the statement
    QStringList cols = kind.bandCols;
    const int bands0 = 0, nBand = int(cols.size());
    // For ClassKind, with two band columns, id sits at 2, name at 3, second at 4, course at 5,
    // stream at 6, day at 7 and period at 8.
    const int idI = nBand, nameI = nBand + 1, secondI = nBand + 2, courseI = nBand + 3, streamI = nBand + 4,
              dayI = nBand + 5, periodI = nBand + 6;
    cols << kind.idCol << kind.nameCol << kind.secondCol << QStringLiteral("课程名")
         << QStringLiteral("文理类型") << QStringLiteral("星期") << QStringLiteral("课节");
    // Ordering by kcb_order appends each row's cells in stored order, so a later lesson in the
    // same column replaces an earlier one when drawn.
    db::Statement st(cnn,
                     QStringLiteral("select ") + cols.join(',') + QStringLiteral(" from ") +
                         kind.lessonTable.arg(where) + QStringLiteral(" order by kcb_order"),
                     {xnId});

    std::vector<Band> bands;
    QHash<QString, size_t> bandIndex;
    while (st.Step()) {
        std::vector<db::Variant> values;
        QString bk;
        for (int i = bands0; i < nBand; ++i) {
            values.push_back(st.Column(i));
            // The QChar(0) separator keeps ("ab","c") and ("a","bc") from forming the same key.
            bk += key(values.back()) + QChar(0);
        }
        auto bi = bandIndex.constFind(bk);
        if (bi == bandIndex.constEnd()) {
            // The index stores a position in bands, which stays valid because bands is only
            // appended to while reading.
            bi = bandIndex.insert(bk, bands.size());
            bands.push_back(Band{values, {}, {}});
        }
        Band& band = bands[*bi];
        const db::Variant name = st.Column(nameI), id = st.Column(idI);
        const QString ek = key(name) + QChar(0) + key(id);
        auto ei = band.index.constFind(ek);
        if (ei == band.index.constEnd()) {
            ei = band.index.insert(ek, band.rows.size());
            // The row is created before the day and period checks, so an entity whose lessons are
            // all unplaced still shows as an empty row.
            band.rows.push_back(Entity{name, id, ZhKbEntity{id.toString(), name.toString(), {}}});
        }
        const db::Variant day = st.Column(dayI), period = st.Column(periodI);
        if (day.isNull() || period.isNull()) continue;
        const int col = ZhKbColumn(kjs, day.toInt(), period.toInt());
        // Lessons outside the grid, e.g. period 9 with kjs = 8, are dropped.
        if (col < 0) continue;
        band.rows[*ei].out.cells.push_back(
            ZhKbCell{col, LessonText(st.Column(courseI).toString(), st.Column(secondI).toString(),
                                     st.Column(streamI).toString())});
    }

    // Bands compare value by value in bandCols order using the order of names.
    std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) {
        for (size_t i = 0; i < a.values.size(); ++i)
            if (int c = compare(a.values[i], b.values[i], false)) return c < 0;
        return false;
    });
    std::vector<ZhKbBand> out;
    out.reserve(bands.size());
    for (Band& b : bands) {
        // The rows are put in order through their positions: each row is
        // moved once, into the result, and never swapped about.
        std::vector<size_t> order(b.rows.size());
        std::iota(order.begin(), order.end(), size_t(0));
        // Positions are sorted instead of rows; equal names fall back to the id text, so the row
        // order is fixed.
        std::sort(order.begin(), order.end(), [&b](size_t i, size_t j) {
            const Entity &x = b.rows[i], &y = b.rows[j];
            if (int c = compare(x.name, y.name, false)) return c < 0;
            return compare(x.id, y.id, true) < 0;
        });
        QStringList labels;
        for (const db::Variant& v : b.values)
            labels << v.toString();
        ZhKbBand zb{kind.bandLabel(labels), {}};
        zb.rows.reserve(b.rows.size());
        for (size_t i : order)
            zb.rows.push_back(std::move(b.rows[i].out));
        out.push_back(std::move(zb));
    }
    return out;
}

} // namespace views
