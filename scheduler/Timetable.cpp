/*
 * Answers the placement's questions about the current model's placed lessons in two ways that give
 * the same results. SqlTimetable runs one cached prepared query per question over the KcbView
 * derived table. MemoryTimetable reads the model's plan rows and lessons once into hashed counters
 * and is told of each later insertion through Added. Both skip weekdays and periods that are not
 * whole numbers in the same way, and both order day lists by count descending, then weekday
 * ascending. MakeTimetable picks one of the two by mode.
 */
#include "scheduler/Timetable.h"

#include "db/Recordset.h"
#include "school/Lessons.h"
#include "school/Plan.h"

#include <algorithm>
#include <cmath>

namespace {

// Stands for a null column value in intern, so every null id, bj_id, js_id or kc_id maps to one
// shared id rather than to the text a null converts to.
const QString kNullKey = QStringLiteral("\x01<null>");

// The plan rows of a model with the seven range columns (and the row id).
QString planRangeRows() {
    // RangeSnapshotSql starts with "select " (seven characters), and mid(7) drops it so the row id
    // can lead the column list: "select p.id as id, b.级别 as 级别, ...". The query keeps its single
    // model-id parameter.
    return QStringLiteral("select p.id as id, ") + RangeSnapshotSql().mid(7);
}

// A weekday or period as stored: whole numbers only (a text or fraction
// matches no weekday or period number).
bool whole(const db::Variant& v, int64_t& out) {
    if (v.type() == db::Variant::Type::Integer) {
        out = v.Integer();
        return true;
    }
    if (v.type() == db::Variant::Type::Double) {
        const double d = v.Double();
        // Accepts a double only when it is finite and integral: 3.0 gives 3, while 3.5, NaN or
        // infinity give false. The magnitude bound keeps the cast to int64_t in range.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15) {
            out = static_cast<int64_t>(d);
            return true;
        }
    }
    return false;
}

} // namespace

QString KcbView() {
    return QStringLiteral(
               "(select info_jxjh.id as id, info_jxjh.kc_id as kc_id, info_jxjh.bj_id as bj_id, "
               "info_jxjh.js_id as js_id, info_jxjh.xn_id as xn_id, info_jxjh.每周课时 as 每周课时, "
               "kcb.jxjh_id as jxjh_id, kcb.星期 as 星期, kcb.课节 as 课节") +
           school::LessonJoin() + QStringLiteral("where info_jxjh.xn_id = ?) kcb");
}

QString RangeSnapshotSql() {
    return QStringLiteral("select b.级别 as 级别, b.年级 as 年级, b.分类 as 分类, b.文理类型 as 文理类型, "
                          "t.姓名 as 姓名, "
                          "k.课程名 as 课程名, b.班级 as 班级 ") +
           school::PlanJoin() + QStringLiteral("where p.xn_id = ?");
}

int64_t ClearTimetable(db::Connection& cnn, const QString& xnId, const cond::Where& rangeWhere) {
    // The plan rows are wrapped as a derived table so the range condition can name the seven range
    // columns by their aliases; the only bound parameter is the model id inside planRangeRows.
    QString sql = QStringLiteral("delete from kcb where jxjh_id in (select id from (") + planRangeRows() +
                  QStringLiteral(")");
    // An empty condition leaves the subquery unfiltered, so every lesson of every plan row of the
    // model is deleted.
    if (!rangeWhere.IsEmpty()) sql += QStringLiteral(" where (") + rangeWhere.Sql() + QStringLiteral(")");
    sql += QStringLiteral(")");
    return cnn.Execute(sql, {xnId});
}

// ---- SqlTimetable ------------------------------------------------------------------

SqlTimetable::SqlTimetable(db::Connection& cnn, const QString& xnId) : cnn_(cnn), xnId_(xnId) {}
SqlTimetable::~SqlTimetable() = default;

db::Statement& SqlTimetable::ask(Question q, const db::Params& params) {
    // Each question's statement is built and prepared on first use and kept in prepared_, so later
    // calls only rebind parameters. KcbView's model-id placeholder comes first in the text, so
    // callers pass xnId_ before their own values.
    std::unique_ptr<db::Statement>& st = prepared_[q];
    if (!st) {
        const QString count = QStringLiteral("select count(*) from ") + KcbView();
        // This ordering (count descending, then 星期 ascending) is the one MemoryTimetable::ordered
        // reproduces.
        const QString perDay = QStringLiteral(" group by 星期 order by count(*) desc, 星期");
        const QString periods = QStringLiteral("select 课节 from ") + KcbView() + QStringLiteral(" where ");
        QString sql;
        switch (q) {
        case kClassBusy:
            sql = count + QStringLiteral(" where bj_id = ? and 星期 = ? and 课节 = ?");
            break;
        case kTeacherBusy:
            sql = count + QStringLiteral(" where js_id = ? and 星期 = ? and 课节 = ?");
            break;
        case kCourseInSlot:
            sql = count + QStringLiteral(" where kc_id = ? and 星期 = ? and 课节 = ?");
            break;
        case kCourseClassOnDay:
            sql = count + QStringLiteral(" where kc_id = ? and 星期 = ? and bj_id = ?");
            break;
        case kRowDays:
            // Reads kcb directly by jxjh_id rather than through KcbView, so this question takes
            // only the plan row id and no model id.
            sql = QStringLiteral("select 星期, count(*) as n from kcb where jxjh_id = ?") + perDay;
            break;
        case kClassDays:
            sql = QStringLiteral("select 星期, count(*) as n from ") + KcbView() +
                  QStringLiteral(" where bj_id = ?") + perDay;
            break;
        case kTeacherDays:
            sql = QStringLiteral("select 星期, count(*) as n from ") + KcbView() +
                  QStringLiteral(" where js_id = ?") + perDay;
            break;
        case kRowPeriods:
            // id in KcbView is the plan row's id, so this selects that plan row's lessons.
            sql = periods + QStringLiteral("id = ? and 星期 = ? order by 课节");
            break;
        case kTeacherPeriods:
            sql = periods + QStringLiteral("js_id = ? and 星期 = ? order by 课节");
            break;
        case kQuestions:
            break;
        }
        st = std::make_unique<db::Statement>(cnn_, sql);
    }
    st->Rebind(params);
    return *st;
}

int64_t SqlTimetable::count(Question q, const db::Params& params) {
    db::Statement& st = ask(q, params);
    // A query that returns no row counts as zero.
    const int64_t n = st.Step() ? st.Column(0).toInt() : 0;
    st.Run();
    return n;
}

bool SqlTimetable::ClassBusy(const QString& bj, int64_t day, int64_t period) {
    return count(kClassBusy, {xnId_, bj, day, period}) > 0;
}

bool SqlTimetable::TeacherBusy(const QString& js, int64_t day, int64_t period) {
    return count(kTeacherBusy, {xnId_, js, day, period}) > 0;
}

int SqlTimetable::CourseInSlot(const QString& kc, int64_t day, int64_t period) {
    return static_cast<int>(count(kCourseInSlot, {xnId_, kc, day, period}));
}

int SqlTimetable::CourseClassOnDay(const QString& kc, const QString& bj, int64_t day) {
    // The parameter order follows the SQL (course, weekday, class), not the order of the
    // arguments.
    return static_cast<int>(count(kCourseClassOnDay, {xnId_, kc, day, bj}));
}

std::vector<DayCount> SqlTimetable::days(Question q, const db::Params& params) {
    db::Statement& st = ask(q, params);
    std::vector<DayCount> out;
    while (st.Step()) {
        int64_t d = 0;
        // A weekday that is not a whole number is skipped, just as MemoryTimetable::add leaves it
        // uncounted.
        if (!whole(st.Column(0), d)) continue;
        out.push_back(DayCount{d, static_cast<int>(st.Column(1).toInt())});
    }
    return out;
}

std::vector<DayCount> SqlTimetable::RowDays(const QString& jxjh) {
    return days(kRowDays, {jxjh});
}
std::vector<DayCount> SqlTimetable::ClassDays(const QString& bj) {
    return days(kClassDays, {xnId_, bj});
}
std::vector<DayCount> SqlTimetable::TeacherDays(const QString& js) {
    return days(kTeacherDays, {xnId_, js});
}

std::vector<int64_t> SqlTimetable::periods(Question q, const QString& id, int64_t day) {
    db::Statement& st = ask(q, {xnId_, id, day});
    std::vector<int64_t> out;
    while (st.Step()) {
        int64_t p = 0;
        // A period that is not a whole number is dropped, matching the period lists that add never
        // fills for it.
        if (whole(st.Column(0), p)) out.push_back(p);
    }
    return out;
}

std::vector<int64_t> SqlTimetable::RowPeriods(const QString& jxjh, int64_t day) {
    return periods(kRowPeriods, jxjh, day);
}

std::vector<int64_t> SqlTimetable::TeacherPeriods(const QString& js, int64_t day) {
    return periods(kTeacherPeriods, js, day);
}

// ---- MemoryTimetable -------------------------------------------------------------------

MemoryTimetable::MemoryTimetable(db::Connection& cnn, const QString& xnId) {
    // Every plan row of the model is indexed first, even one with no lessons yet, so Added can
    // later resolve its class, teacher and course. Row ids and the three kinds of key share one
    // intern table, but each kind is looked up only in its own maps.
    db::Recordset plans =
        cnn.Query(QStringLiteral("select id, bj_id, js_id, kc_id from info_jxjh where xn_id = ?"), {xnId});
    for (; !plans.Eof(); plans.MoveNext()) {
        PlanKeys k{intern(plans[0]), intern(plans[1]), intern(plans[2]), intern(plans[3])};
        plans_.insert(plans[0].toString(), k);
    }
    db::Recordset rs =
        cnn.Query(QStringLiteral("select id, bj_id, js_id, kc_id, 星期, 课节 from ") + KcbView(), {xnId});
    for (; !rs.Eof(); rs.MoveNext()) {
        PlanKeys k{intern(rs[0]), intern(rs[1]), intern(rs[2]), intern(rs[3])};
        add(k, rs[4], rs[5]);
    }
}

int MemoryTimetable::intern(const db::Variant& v) {
    const QString key = v.isNull() ? kNullKey : v.toString();
    auto it = ids_.constFind(key);
    if (it != ids_.constEnd()) return *it;
    // Ids are dense and given in order of first appearance: the first text seen gets 0, the next
    // new one gets 1.
    const int id = static_cast<int>(ids_.size());
    ids_.insert(key, id);
    return id;
}

int MemoryTimetable::find(const QString& s) const {
    // Text that was never interned gets -1, so questions about an unknown class, teacher, course
    // or plan row answer zero or empty without growing the table.
    return ids_.value(s, -1);
}

void MemoryTimetable::add(const PlanKeys& k, const db::Variant& dayV, const db::Variant& periodV) {
    int64_t day = 0, period = 0;
    if (!whole(dayV, day)) return; // matches no weekday: counted nowhere
    ++rowDays_[k.row][day];
    ++classDays_[k.bj][day];
    ++teacherDays_[k.js][day];
    ++courseClassDay_[Key{k.kc, day, k.bj}];
    // A lesson with a whole weekday but no whole period still counts in the per-day maps and in
    // courseClassDay_, as SQL's per-day counts include it. It goes into no slot counter or period
    // list.
    if (!whole(periodV, period)) return;
    ++classSlot_[Key{k.bj, day, period}];
    ++teacherSlot_[Key{k.js, day, period}];
    ++courseSlot_[Key{k.kc, day, period}];
    // upper_bound keeps each list ascending and places a repeated period after its equals, so
    // RowPeriods and TeacherPeriods return lists without sorting them.
    auto insertSorted = [](std::vector<int64_t>& v, int64_t p) {
        v.insert(std::upper_bound(v.begin(), v.end(), p), p);
    };
    // Period lists use a Key whose third field is always 0, at insertion and at lookup.
    insertSorted(rowPeriods_[Key{k.row, day, 0}], period);
    insertSorted(teacherPeriods_[Key{k.js, day, 0}], period);
}

void MemoryTimetable::Added(const QString& jxjh, int64_t day, int64_t period) {
    auto it = plans_.constFind(jxjh);
    if (it == plans_.constEnd()) return; // not a plan row of the model: not in its view
    // The new lesson goes through the same add as the loaded ones, so later answers match what a
    // fresh query would give.
    add(*it, db::Variant(day), db::Variant(period));
}

int MemoryTimetable::count(const Counts& m, const Key& k) {
    auto it = m.find(k);
    return it == m.end() ? 0 : it->second;
}

bool MemoryTimetable::ClassBusy(const QString& bj, int64_t day, int64_t period) {
    const int e = find(bj);
    return e >= 0 && count(classSlot_, Key{e, day, period}) > 0;
}

bool MemoryTimetable::TeacherBusy(const QString& js, int64_t day, int64_t period) {
    const int e = find(js);
    return e >= 0 && count(teacherSlot_, Key{e, day, period}) > 0;
}

int MemoryTimetable::CourseInSlot(const QString& kc, int64_t day, int64_t period) {
    const int e = find(kc);
    return e < 0 ? 0 : count(courseSlot_, Key{e, day, period});
}

int MemoryTimetable::CourseClassOnDay(const QString& kc, const QString& bj, int64_t day) {
    const int c = find(kc), b = find(bj);
    return c < 0 || b < 0 ? 0 : count(courseClassDay_, Key{c, day, b});
}

std::vector<DayCount> MemoryTimetable::ordered(const DayMaps& m, int ent) {
    std::vector<DayCount> out;
    if (ent < 0) return out;
    auto it = m.find(ent);
    if (it == m.end()) return out;
    // std::map yields weekdays in ascending order, and the stable sort by count descending keeps
    // that order among ties. For example, counts {1:2, 3:4, 5:2} give (3,4), (1,2), (5,2).
    for (const auto& [day, n] : it->second)
        out.push_back(DayCount{day, n});
    std::stable_sort(out.begin(), out.end(),
                     [](const DayCount& a, const DayCount& b) { return a.count > b.count; });
    return out;
}

std::vector<DayCount> MemoryTimetable::RowDays(const QString& jxjh) {
    return ordered(rowDays_, find(jxjh));
}
std::vector<DayCount> MemoryTimetable::ClassDays(const QString& bj) {
    return ordered(classDays_, find(bj));
}
std::vector<DayCount> MemoryTimetable::TeacherDays(const QString& js) {
    return ordered(teacherDays_, find(js));
}

std::vector<int64_t> MemoryTimetable::RowPeriods(const QString& jxjh, int64_t day) {
    const int e = find(jxjh);
    if (e < 0) return {};
    auto it = rowPeriods_.find(Key{e, day, 0});
    // Returns a copy of the stored list, so later Added calls do not change the caller's vector.
    return it == rowPeriods_.end() ? std::vector<int64_t>{} : it->second;
}

std::vector<int64_t> MemoryTimetable::TeacherPeriods(const QString& js, int64_t day) {
    const int e = find(js);
    if (e < 0) return {};
    auto it = teacherPeriods_.find(Key{e, day, 0});
    return it == teacherPeriods_.end() ? std::vector<int64_t>{} : it->second;
}

std::unique_ptr<Timetable> MakeTimetable(TimetableMode mode, db::Connection& cnn, const QString& xnId) {
    // Any mode other than Sql builds the in-memory index, which queries the whole model's plan
    // rows and lessons at construction.
    if (mode == TimetableMode::Sql) return std::make_unique<SqlTimetable>(cnn, xnId);
    return std::make_unique<MemoryTimetable>(cnn, xnId);
}
