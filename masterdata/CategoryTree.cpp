/*
 * Builds a category tree level by level from one table. Each level runs a distinct select of one
 * column, filtered by the parent node's condition. Each value becomes a node with its shown text,
 * a key chained onto the parent's key, and a condition tag that ANDs the node's own term onto the
 * parent's.
 */
#include "masterdata/CategoryTree.h"

#include "db/Recordset.h"

#include <QSet>

QString TrvQuote(const QString& value) {
    return db::QuoteText(value);
}

// A name containing "format" is lowercased and cut before " as ", so the condition uses the
// expression rather than its alias: "Format(d) AS m" gives "format(d)".
QString TrvColumn(const QString& name) {
    if (!name.contains(QStringLiteral("format"), Qt::CaseInsensitive)) return name;
    QString c = name.toLower();
    const int as = c.indexOf(QStringLiteral(" as "));
    if (as >= 0) c = c.left(as);
    return c;
}

QString TrvKeyPart(const QString& value) {
    QString v = value;
    // Backslashes are doubled before '$' becomes "\d"; the other order would double the backslash
    // of "\d". So "a$b" gives "a\db", and no value can add a '$' separator to a key.
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('$'), QStringLiteral("\\d"));
    return v;
}

TrvNodeSpec TrvMakeNode(const QString& title, const QString& name, const QString& value, bool first,
                        const QString& parentKey, const cond::Where& parentTag) {
    TrvNodeSpec n;
    n.text = title + QLatin1Char(':') + value;
    const QString col = TrvColumn(name);
    // An empty value stands for both '' and NULL, matching how the level's rows merge them.
    const QString term = value.isEmpty() ? QStringLiteral("(%1='' or %1 is null)").arg(col)
                                         : col + QLatin1Char('=') + TrvQuote(value);
    if (first) {
        n.key = QLatin1Char('$') + TrvKeyPart(value);
        n.tag = cond::Where::OfTreeNode(term);
    } else {
        // A child's key puts its value first, then the parent's key: value "x" under "$y" gives
        // "x$$y".
        n.key = TrvKeyPart(value) + QLatin1Char('$') + parentKey;
        n.tag = cond::Where::OfTreeNode(term + QStringLiteral(" and ") + parentTag.Sql());
    }
    return n;
}

QString TrvLevelSql(const QString& name, const QString& table, const cond::Where& parentTag) {
    QString sql = QStringLiteral("select distinct ") + name + QStringLiteral(" from ") + table;
    if (!parentTag.Sql().isEmpty()) sql += QStringLiteral(" where ") + parentTag.Sql();
    return sql;
}

std::vector<TrvNodeSpec> TrvLoadLevel(db::Connection& cnn, const QString& title, const QString& table,
                                      const QString& name, bool first, const QString& parentKey,
                                      const cond::Where& parentTag) {
    // The first level ignores the parent tag and lists the whole table.
    db::Recordset rs = cnn.Query(TrvLevelSql(name, table, first ? cond::Where() : parentTag));
    std::vector<TrvNodeSpec> nodes;
    bool emptySeen = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString v = rs[0].toString(); // NULL reads as ""
        if (v.isEmpty()) {
            if (emptySeen) continue; // NULL and "" are one node
            emptySeen = true;
        }
        nodes.push_back(TrvMakeNode(title, name, v, first, parentKey, parentTag));
    }
    return nodes;
}
