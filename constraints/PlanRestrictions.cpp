/*
 * Serves the plan-row restrictions: the listing subquery, checks on the two count fields, reading
 * and saving one row's restriction through SaveRestriction, and a search over listed rows.
 * SaveRows checks the entry first. Only then does it write every selected row inside one db::Write
 * call, requiring the model and each plan record before saving it.
 */
#include "constraints/PlanRestrictions.h"

#include "masterdata/CategoryTree.h"
#include "masterdata/ListSearch.h"
#include "constraints/WeekStructure.h"
#include "db/Recordset.h"
#include "db/Write.h"

namespace plan {

QString JxjhSql(const QString& xnId) {
    // Left joins keep a plan row listed even when its course, teacher or class record is gone; the
    // year id enters the text through TrvQuote, not as a bound parameter.
    return QStringLiteral(
               "(select j.id as id, b.班级 as 班级, k.课程名 as 课程名, s.姓名 as 教师姓名, b.级别 as 级别, "
               "b.年级 as 年级, b.文理类型 as 文理类型, b.分类 as 分类, j.每周课时 as 每周课时 "
               "from info_jxjh j left join info_kc k on j.kc_id = k.id "
               "left join info_js s on j.js_id = s.id left join info_bj b on j.bj_id = b.id "
               "where j.xn_id = %1) tem")
        .arg(TrvQuote(xnId));
}

std::optional<int> LpValue(const QString& text) {
    // Blank means 0; text that week::IsCount rejects with limit 99 gives nullopt, which SaveRows
    // turns into a refusal naming the field.
    if (text.trimmed().isEmpty()) return 0;
    if (!week::IsCount(text, 99)) return std::nullopt;
    return text.trimmed().toInt();
}

std::optional<Stored> ReadStored(db::Connection& cnn, const QString& jxjhId, const QString& xnId) {
    // Reads the first row by rowid, the same row SaveRestriction updates.
    db::Recordset rs =
        cnn.Query(QStringLiteral("select 不排课节, lpjs, lpcs from sz_jxjh where jxjh_id=? and xn_id=? "
                                 "order by rowid limit 1"),
                  {jxjhId, xnId});
    if (rs.Eof()) return std::nullopt;
    return Stored{rs[0].toString(), rs[1].toString(), rs[2].toString()};
}

SaveEffect SaveRow(db::Connection& cnn, const QString& jxjhId, const QString& xnId, const QString& bpkj,
                   int lpjs, int lpcs) {
    return SaveRestriction(
        cnn, RestrictionTable::Plan, jxjhId, xnId, bpkj,
        {{QStringLiteral("lpjs"), int64_t(lpjs)}, {QStringLiteral("lpcs"), int64_t(lpcs)}});
}

sys::Status SaveRows(db::Connection& cnn, const sys::Result<week::ModelTarget>& model,
                     const RowsEntry& entry) {
    // nothing to save onto: a save that writes nothing never says it saved
    if (entry.listed == 0 || entry.selected.empty())
        return sys::Status::Refused(QStringLiteral("请先选择学科!"));
    const std::optional<int> lpjs = LpValue(entry.lpjs);
    if (!lpjs) return sys::Status::Refused(week::kInvalidData, QStringLiteral("txtLpJs"));
    const std::optional<int> lpcs = LpValue(entry.lpcs);
    if (!lpcs) return sys::Status::Refused(week::kInvalidData, QStringLiteral("txtlpcs"));
    if (!model) return week::NoModel(sys::Status::From(model));
    const sys::Status written = db::Write(cnn, [&] {
        week::RequireModel(cnn, model.value());
        for (const ListedRow& row : entry.selected) {
            db::RequireRecord(cnn, {QStringLiteral("info_jxjh"), row.id, row.name});
            SaveRow(cnn, row.id, model.value().id, entry.bpkj, *lpjs, *lpcs);
        }
    });
    if (!written) return written;
    return sys::Status::Done({}, QStringLiteral("操作成功"));
}

void ClearAll(db::Connection& cnn) {
    // Removes rows of every school year, not only the current model's.
    cnn.Execute(QStringLiteral("delete from sz_jxjh"));
}

FindOutcome FindNext(const std::vector<FindRow>& rows, const QStringList& headers, const QString& column,
                     const QString& text, int findPos, bool anySelected) {
    FindOutcome out;
    out.findPos = findPos;
    if (!anySelected) return out;
    out.acted = true;
    const int n = static_cast<int>(rows.size());
    if (!headers.isEmpty() && column == headers.first()) {
        int from = findPos;
        // An out-of-range position restarts at 1, and the position advances one per call wherever
        // the match was: with n = 5 and findPos 5, row 5 is tried and findPos becomes 1.
        if (from <= 0 || from > n) from = 1;
        for (int i = from - 1; i < n; ++i)
            if (rows[i].text.startsWith(text, Qt::CaseInsensitive)) {
                out.select.push_back(i);
                break;
            }
        out.findPos = from + 1 > n ? 1 : from + 1;
        return out;
    }
    // An empty column searches the sub-items and selects the first matching row; findPos is not
    // moved.
    if (column.isEmpty()) {
        for (int i = 0; i < n; ++i) {
            bool hit = false;
            for (const QString& s : rows[i].subs)
                hit = hit || s.startsWith(text, Qt::CaseInsensitive);
            if (hit) {
                out.select.push_back(i);
                break;
            }
        }
        return out;
    }
    const int col = headers.indexOf(column);
    if (col < 0) return out;
    // Any other column selects every row whose upper-cased cell LikeMatch fits against the
    // upper-cased text plus '*'; an unknown column selects nothing.
    const QString pattern = text.toUpper() + QLatin1Char('*');
    for (int i = 0; i < n; ++i) {
        const QString cell = col == 0                        ? rows[i].text
                             : col - 1 < rows[i].subs.size() ? rows[i].subs[col - 1]
                                                             : QString();
        if (LikeMatch(cell.toUpper(), pattern)) out.select.push_back(i);
    }
    return out;
}

} // namespace plan
