/*
 * Converts between a tick-box period grid and the forbidden-period text, and writes one entity's
 * restriction row into one of four tables. ChkToBpkj collects the unticked boxes. BpkjToChk ticks
 * everything, then unticks what the text forbids. SaveRestriction takes the table, key and allowed
 * extra columns from infoOf and refuses any other column name. It then deletes, inserts or
 * updates, depending on whether the text and fields restrict anything and whether a row already
 * exists.
 */
#include "constraints/Bpkj.h"

#include "shell/Helpers.h"
#include "db/Recordset.h"

#include <stdexcept>

// Boxes are numbered from 1 on each weekday, so n = {3, 0, ...} gives Monday boxes "1", "2", "3"
// and an empty Tuesday row.
PeriodGrid PeriodGrid::WithPeriods(const std::array<int, school::kDaysOfWeek>& n) {
    PeriodGrid g;
    for (int d = 0; d < school::kDaysOfWeek; ++d)
        for (int p = 1; p <= n[d]; ++p)
            g.days[d].push_back(PeriodBox{QString::number(p), true});
    return g;
}

void PeriodGrid::TickAll() {
    for (auto& row : days)
        for (auto& b : row)
            b.ticked = true;
    header.fill(true);
}

// Only box ticks decide the text; headers are not read, and a weekday with no unticked box writes
// no segment.
QString ChkToBpkj(const PeriodGrid& grid) {
    QString out;
    for (int d = 0; d < school::kDaysOfWeek; ++d) {
        QString buf;
        for (const PeriodBox& b : grid.days[d])
            if (!b.ticked) buf += b.caption + QChar('\t');
        if (buf.isEmpty()) continue;
        // Drops the TAB after the last caption, so "8\t9\t" becomes "8\t9" and Monday's segment is
        // "1:8\t9/".
        buf.chop(1);
        out += QString::number(d + 1) + QChar(':') + buf + QChar('/');
    }
    return out;
}

void BpkjToChk(const QString& text, PeriodGrid& grid) {
    // Resetting first means a blank text, or a weekday the text does not name, leaves its row
    // fully ticked instead of keeping earlier ticks.
    grid.TickAll();
    if (text.trimmed().isEmpty()) return;
    for (int d = 1; d <= school::kDaysOfWeek; ++d) {
        const QString day = QString::number(d);
        if (!text.contains(day + QChar(':'))) continue; // no segment: the header stays ticked
        auto& row = grid.days[d - 1];
        int unticked = 0;
        for (PeriodBox& b : row)
            if (school::BpkjForbids(text, day, b.caption)) {
                b.ticked = false;
                ++unticked;
            }
        // Four boxes all forbidden give 4 == 4 and an unticked header; an empty row gives 0 == 0
        // and is unticked too.
        grid.header[d - 1] = unticked != static_cast<int>(row.size());
    }
}

namespace {

// The table name, the entity's key column, and the only extra column names SaveRestriction
// accepts.
struct TableInfo {
    const char* table;
    const char* key;
    std::vector<const char*> fields;
};

const TableInfo& infoOf(RestrictionTable t) {
    static const TableInfo plan{"sz_jxjh", "jxjh_id", {"lpjs", "lpcs"}};
    static const TableInfo cls{"sz_bj", "bj_id", {}};
    static const TableInfo teacher{"sz_js", "js_id", {"是否连排"}};
    static const TableInfo course{"sz_kc", "kc_id", {"同时排班数", "连上节数", "优先级"}};
    switch (t) {
    case RestrictionTable::Plan:
        return plan;
    case RestrictionTable::Class:
        return cls;
    case RestrictionTable::Teacher:
        return teacher;
    case RestrictionTable::Course:
        break;
    }
    return course;
}

} // namespace

bool RestrictionNeutral(const std::vector<RestrictionField>& others) {
    for (const RestrictionField& f : others) {
        const QString v = f.value.toString().trimmed();
        // 优先级 is neutral at school::kNoLimit rather than 0; an empty value is neutral for every
        // field.
        if (f.name == QStringLiteral("优先级")) {
            if (!v.isEmpty() && db::Val(v) != school::kNoLimit) return false;
        } else if (!v.isEmpty() && db::Val(v) != 0) {
            return false;
        }
    }
    return true;
}

SaveEffect SaveRestriction(db::Connection& cnn, RestrictionTable table, const QString& entityId,
                           const QString& xnId, const QString& bpkj,
                           const std::vector<RestrictionField>& others) {
    const TableInfo& info = infoOf(table);
    // Only the table's own column names ever reach the statement text.
    for (const RestrictionField& f : others) {
        bool known = false;
        for (const char* n : info.fields)
            if (f.name == QString::fromUtf8(n)) known = true;
        if (!known) throw std::invalid_argument(("unknown restriction field " + f.name).toStdString());
    }
    const QString tbl = QString::fromUtf8(info.table);
    const QString key = QString::fromUtf8(info.key);

    // the first row by insertion order is the one the scheduler reads
    db::Recordset rs =
        cnn.Query(QStringLiteral("select id from %1 where %2=? and xn_id=? order by rowid").arg(tbl, key),
                  {entityId, xnId});
    // The delete removes every row of the entity in this school year, duplicates included.
    if (bpkj.isEmpty() && RestrictionNeutral(others)) {
        if (rs.RecordCount() == 0) return SaveEffect::Skipped;
        cnn.Execute(QStringLiteral("delete from %1 where %2=? and xn_id=?").arg(tbl, key), {entityId, xnId});
        return SaveEffect::Deleted;
    }
    if (rs.RecordCount() == 0) {
        QStringList cols{QStringLiteral("id"), key, QStringLiteral("xn_id"), QStringLiteral("不排课节")};
        // For the plan table the columns become id,jxjh_id,xn_id,不排课节,lpjs,lpcs, matched by six
        // "?" placeholders in the same order.
        db::Params vals{CreateGUIDEx(), entityId, xnId, bpkj};
        for (const RestrictionField& f : others) {
            cols << f.name;
            vals.push_back(f.value);
        }
        cnn.Execute(QStringLiteral("insert into %1 (%2) values (%3)")
                        .arg(tbl, cols.join(','), QStringList(cols.size(), QStringLiteral("?")).join(',')),
                    vals);
        return SaveEffect::Inserted;
    }
    // Only the first row by rowid is changed; later duplicates of the entity keep their values.
    const QString id = rs["id"].toString();
    QStringList sets{QStringLiteral("不排课节=?")};
    db::Params vals{bpkj};
    for (const RestrictionField& f : others) {
        sets << f.name + QStringLiteral("=?");
        vals.push_back(f.value);
    }
    vals.push_back(id);
    cnn.Execute(QStringLiteral("update %1 set %2 where id=?").arg(tbl, sets.join(',')), vals);
    return SaveEffect::Updated;
}
