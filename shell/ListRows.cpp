/*
 * Both queries are built by joining "select * from" with the given source, and the first column of
 * every source is taken as the id, which ListColumns leaves out.
 */
#include "shell/ListRows.h"

QStringList ListColumns(db::Connection& cnn, const QString& source, const db::Params& params) {
    db::Recordset rs =
        cnn.Query(QStringLiteral("select * from ") + source + QStringLiteral(" limit 1"), params);
    QStringList names = rs.FieldNames();
    if (!names.isEmpty()) names.removeFirst();
    return names;
}

db::Recordset ListRows(db::Connection& cnn, const QString& source, const QString& condition,
                       const db::Params& params, const QString& orderBy) {
    return cnn.Query(QStringLiteral("select * from ") + source + QStringLiteral(" where ") + condition +
                         (orderBy.isEmpty() ? QString() : QStringLiteral(" order by ") + orderBy),
                     params);
}
