/*
 * Reads and saves the teaching plan of one school year: info_jxjh rows, each tied to a class, a
 * course and a teacher. PlanRowsSql gives a joined view with names, whose one parameter (the year
 * id) comes before any caller's parameters; listing, totals and column lists all select from it.
 * SavePlanRows first checks, inside db::Write, that the year and every row, class, course and
 * teacher it refers to still exist. Only then does it insert or update, so a missing reference
 * means nothing is written.
 */
#include "masterdata/TeachingPlan.h"

#include "shell/Helpers.h"
#include "masterdata/MasterRecords.h"
#include "shell/ListRows.h"
#include "db/Write.h"

#include <QSet>

PlanView PlanRowsSql(const QString& xnId) {
    // Left joins keep a plan row even when its class, course or teacher row is missing. The alias
    // tem lets callers select from the view and add their own where clause.
    return PlanView{
        QStringLiteral(
            "(select info_jxjh.id as id, info_jxjh.bj_id as bj_id, info_jxjh.js_id as js_id, "
            "info_jxjh.kc_id as kc_id, info_bj.班级 as 班级, info_bj.级别 as 级别, info_bj.年级 as 年级, "
            "info_bj.文理类型 as 文理类型, info_bj.分类 as 分类, info_kc.课程名 as 课程名, "
            "info_js.姓名 as 教师姓名, info_jxjh.每周课时 as 每周课时 "
            "from info_jxjh left join info_kc on info_kc.id = info_jxjh.kc_id "
            "left join info_js on info_js.id = info_jxjh.js_id "
            "left join info_bj on info_bj.id = info_jxjh.bj_id "
            "where info_jxjh.xn_id = ?) tem"),
        {xnId}};
}

std::vector<PlanRow> ListPlanRows(db::Connection& cnn, const QString& xnId, const QString& condition,
                                  const db::Params& params) {
    const PlanView v = PlanRowsSql(xnId);
    db::Params all = v.params;
    // The view's year placeholder comes first in the text, so the caller's parameters for
    // condition are appended after it.
    all.insert(all.end(), params.begin(), params.end());
    db::Recordset rs =
        cnn.Query(QStringLiteral("select * from ") + v.sql + QStringLiteral(" where ") + condition, all);
    std::vector<PlanRow> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        PlanRow r;
        r.id = rs[0].toString();
        r.bjId = rs[1].toString();
        r.jsId = rs[2].toString();
        r.kcId = rs[3].toString();
        r.bj = rs[4].toString();
        r.jb = rs[5].toString();
        r.nj = rs[6].toString();
        r.wllx = rs[7].toString();
        r.fl = rs[8].toString();
        r.kc = rs[9].toString();
        r.js = rs[10].toString();
        r.mzks = rs[11].toString();
        rows.push_back(r);
    }
    return rows;
}

double PlanRowsTotal(const std::vector<PlanRow>& rows) {
    // Each 每周课时 text counts by its leading number: "4" and "2.5" sum to 6.5, and a text without a
    // number adds 0.
    double t = 0;
    for (const PlanRow& r : rows)
        t += LeadingNumber(r.mzks);
    return t;
}

double TeacherWeeklyTotal(db::Connection& cnn, const QString& xnId, const QString& jsId) {
    const PlanView v = PlanRowsSql(xnId);
    db::Params p = v.params;
    p.push_back(jsId);
    // Sums every plan row of the teacher in this year, not only the rows the list shows.
    return cnn
        .Scalar(QStringLiteral("select sum(每周课时) as con from ") + v.sql +
                    QStringLiteral(" where js_id = ?"),
                p)
        .toDouble();
}

bool ValidWeeklyLessons(const QString& text) {
    bool ok = false;
    // The text is trimmed first, so " 5 " is valid; "0", "100" and "2.5" are not.
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 99;
}

// The first row missing a teacher or a lesson count refuses the whole save.
sys::Status CheckPlanRows(const std::vector<PlanSaveRow>& rows) {
    for (const PlanSaveRow& r : rows)
        if (r.jsName.isEmpty() || r.mzks.isEmpty())
            return sys::Status::Refused(QStringLiteral("教师或课时必需添写完整"));
    return sys::Status::Done();
}

QStringList PlanColumns(db::Connection& cnn, const QString& xnId) {
    const PlanView v = PlanRowsSql(xnId);
    return ListColumns(cnn, v.sql, v.params).mid(3); // after bj_id, js_id and kc_id
}

db::Recordset AllCourses(db::Connection& cnn) {
    return ListRows(cnn, QStringLiteral("info_kc"), QStringLiteral("1=1"));
}

std::vector<TeacherChoice> PlanTeachers(db::Connection& cnn, TeacherFilter filter, const QString& value) {
    QString where;
    db::Params params;
    if (filter == TeacherFilter::Group) where = QStringLiteral("教研组 = ?");
    if (filter == TeacherFilter::Code)
        where = QStringLiteral("简码 = ? COLLATE NOCASE"); // letter case ignored
    // The value is bound only when a filter adds a placeholder, which keeps the counts of
    // placeholders and parameters equal. Any other filter lists all teachers.
    if (where.isEmpty())
        where = QStringLiteral("1=1");
    else
        params.push_back(value);
    db::Recordset rs = ListRows(cnn, QStringLiteral("info_js"), where, params);
    std::vector<TeacherChoice> out;
    for (; !rs.Eof(); rs.MoveNext())
        out.push_back({rs[QStringLiteral("id")].toString(), rs[QStringLiteral("姓名")].toString(),
                       rs[QStringLiteral("简码")].toString()});
    return out;
}

QStringList TeacherGroups(db::Connection& cnn) {
    QStringList out;
    // Distinct values in the order the database returns them, taken from the teachers rather than
    // from the group code table.
    for (db::Recordset rs = cnn.Query(QStringLiteral("select distinct 教研组 from info_js")); !rs.Eof();
         rs.MoveNext())
        out << rs[0].toString();
    return out;
}

void DeletePlanRows(db::Connection& cnn, const QStringList& ids) {
    // All the deletes share one transaction. Empty ids stand for rows that were never stored and
    // are skipped.
    cnn.Transaction([&] {
        for (const QString& id : ids)
            if (!id.isEmpty()) cnn.Execute(QStringLiteral("delete from info_jxjh where id = ?"), {id});
    });
}

QString PlanRowName(const QString& banji, const QString& course, const QString& teacher) {
    // Blank parts are left out and the rest joined by one space: ("高一1班", "", " 赵强") gives
    // 教学计划“高一1班 赵强”.
    QStringList parts;
    for (const QString& p : {banji, course, teacher})
        if (!p.trimmed().isEmpty()) parts << p.trimmed();
    return QStringLiteral("教学计划“%1”").arg(parts.join(QLatin1Char(' ')));
}

namespace {
bool stored(db::Connection& cnn, const char* table, const QString& id) {
    return !id.isEmpty() && db::RecordExists(cnn, QString::fromLatin1(table), id);
}

// The names of what is gone, as one subject of a sentence: the first few,
// then how many there are in all.
QString goneNames(const QStringList& names) {
    constexpr int kNamed = 5;
    if (names.size() <= kNamed) return names.join(QStringLiteral("、"));
    // For example, seven names give the first five joined by 、 followed by 等7项.
    return names.mid(0, kNamed).join(QStringLiteral("、")) + QStringLiteral("等%1项").arg(names.size());
}
} // namespace

sys::Result<bool> SavePlanRows(db::Connection& cnn, const school::Model& model,
                               std::vector<PlanSaveRow>& rows, PlanRowsGone* gone) {
    PlanRowsGone found;
    std::vector<QString> ids(rows.size());
    sys::Result<bool> r = db::Write(cnn, [&] {
        db::RequireRecord(cnn, {QStringLiteral("sz_xn"), model.id, school::ModelName(model.key)});
        found = {};
        QStringList names;
        QSet<QString> teachersChecked;
        for (size_t i = 0; i < rows.size(); ++i) {
            const PlanSaveRow& row = rows[i];
            // A stored row is checked by its own id. A new row is checked by its class and course,
            // the ids it inserts besides the teacher.
            if (!row.id.isEmpty()) {
                if (!stored(cnn, "info_jxjh", row.id)) {
                    names << PlanRowName(row.bjName, row.kcName, row.jsName);
                    found.rows.push_back(i);
                }
            } else {
                const bool classThere = stored(cnn, "info_bj", row.bjId);
                const bool courseThere = stored(cnn, "info_kc", row.kcId);
                if (!classThere) names << MasterRecordName(MasterTable::Classes, row.bjName);
                if (!courseThere) names << MasterRecordName(MasterTable::Courses, row.kcName);
                if (!classThere || !courseThere) found.rows.push_back(i);
            }
            // Each distinct teacher id is looked up once, however many rows use it, and this
            // applies to stored and new rows alike.
            if (!teachersChecked.contains(row.jsId)) {
                teachersChecked.insert(row.jsId);
                if (!stored(cnn, "info_js", row.jsId)) {
                    names << MasterRecordName(MasterTable::Teachers, row.jsName);
                    found.teacherIds << row.jsId;
                }
            }
        }
        names.removeDuplicates();
        // Every check runs before the first write, so one missing reference stops the whole save,
        // and all the missing ones are named together.
        if (!names.isEmpty()) throw db::Refusal(db::GoneText(goneNames(names)), true);

        bool inserted = false;
        for (size_t i = 0; i < rows.size(); ++i) {
            const PlanSaveRow& row = rows[i];
            const double n = LeadingNumber(row.mzks);
            // A whole count is stored as an integer and any other count as a double: "4" gives 4
            // and "4.5" gives 4.5.
            const db::Variant lessons = n == static_cast<double>(static_cast<int64_t>(n))
                                            ? db::Variant(static_cast<int64_t>(n))
                                            : db::Variant(n);
            if (row.id.isEmpty()) {
                ids[i] = CreateGUIDEx();
                cnn.Execute(QStringLiteral("insert into info_jxjh (id, kc_id, bj_id, js_id, xn_id, 每周课时) "
                                           "values (?,?,?,?,?,?)"),
                            {ids[i], row.kcId, row.bjId, row.jsId, model.id, lessons});
                inserted = true;
            } else {
                ids[i] = row.id;
                // A stored row keeps its class and course; only the teacher and the lesson count
                // change.
                cnn.Execute(QStringLiteral("update info_jxjh set js_id = ?, 每周课时 = ? where id = ?"),
                            {row.jsId, lessons, row.id});
            }
        }
        return inserted;
    });
    if (gone) *gone = r.gone() ? found : PlanRowsGone{};
    // the new rows keep their ids only once they are stored: a second 确定 updates them
    if (r.ok())
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].id = ids[i];
    return r;
}
