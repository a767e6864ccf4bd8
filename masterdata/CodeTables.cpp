/*
 * Keeps the five code tables' descriptions and runs their statements: table and field names come
 * from a CodeTable and are put into the SQL text, while every value goes in as a parameter. Change
 * and delete run inside db::Write, where db::RequireRecord looks the value up first and the
 * statement then acts on the one row that firstId picks.
 */
#include "masterdata/CodeTables.h"

#include "shell/Helpers.h"
#include "db/Recordset.h"
#include "db/Write.h"

#include <QStringList>

const std::vector<CodeTable>& CodeTables() {
    // Built once on the first call; the order is the order of the pages, so callers index it by
    // page number.
    static const std::vector<CodeTable> t = {
        {QStringLiteral("职务信息"), QStringLiteral("dm_zwjb"), QStringLiteral("职务级别")},
        {QStringLiteral("职称信息"), QStringLiteral("dm_zc"), QStringLiteral("职称")},
        {QStringLiteral("分类信息"), QStringLiteral("dm_fl"), QStringLiteral("分类")},
        {QStringLiteral("级别信息"), QStringLiteral("dm_jb"), QStringLiteral("级别")},
        {QStringLiteral("教研组信息"), QStringLiteral("dm_jyz"), QStringLiteral("教研组")},
    };
    return t;
}

bool CodeValueExists(db::Connection& cnn, const CodeTable& t, const QString& value) {
    return cnn.Scalar(QStringLiteral("select count(*) from %1 where %2 = ?").arg(t.table, t.field), {value})
               .toInt() > 0;
}

QString AddCodeValue(db::Connection& cnn, const CodeTable& t, const QString& value) {
    const QString id = CreateGUIDEx();
    cnn.Execute(QStringLiteral("insert into %1 (id, %2) values (?, ?)").arg(t.table, t.field), {id, value});
    return id;
}

namespace {
// When several rows hold the same value, order by rowid picks the one stored first, so change and
// delete touch only that row.
db::Variant firstId(db::Connection& cnn, const CodeTable& t, const QString& value) {
    return cnn.Scalar(
        QStringLiteral("select id from %1 where %2 = ? order by rowid limit 1").arg(t.table, t.field),
        {value});
}
} // namespace

QString CodeValueName(const CodeTable& t, const QString& value) {
    return QStringLiteral("%1“%2”").arg(t.field, value);
}

sys::Status ChangeCodeValue(db::Connection& cnn, const CodeTable& t, const QString& oldValue,
                            const QString& newValue) {
    return db::Write(cnn, [&] {
        // Runs before firstId, so a value that has vanished ends the write with Gone instead of
        // updating no row at all.
        db::RequireRecord(cnn, {t.table, oldValue, CodeValueName(t, oldValue), t.field});
        cnn.Execute(QStringLiteral("update %1 set %2 = ? where id = ?").arg(t.table, t.field),
                    {newValue, firstId(cnn, t, oldValue)});
    });
}

sys::Status DeleteCodeValue(db::Connection& cnn, const CodeTable& t, const QString& value) {
    return db::Write(cnn, [&] {
        db::RequireRecord(cnn, {t.table, value, CodeValueName(t, value), t.field});
        cnn.Execute(QStringLiteral("delete from %1 where id = ?").arg(t.table), {firstId(cnn, t, value)});
    });
}

QStringList CodeValues(db::Connection& cnn, const QString& table, const QString& field) {
    QStringList r;
    // There is no order by, so the values come in whatever order the database returns them.
    db::Recordset rs = cnn.Query(QStringLiteral("select %1 from %2").arg(field, table));
    for (; !rs.Eof(); rs.MoveNext())
        r << rs[0].toString();
    return r;
}
