/*
 * Turns a recordset's columns and a list of user terms into SQL condition text. ColumnsOf and
 * DistinctValues read a copy of the recordset to type each column and offer sample values.
 * BuildWhere finds each term's column, has termSql render the term through QuoteName and the
 * literal helpers, and groups the pieces by their join. A value the user types reaches the text
 * only through QuoteText, NumberLiteral, DateLiteral or LikeEscaped, and a value that fails its
 * column's literal check stops the build with a message.
 */
#include "condbuilder/Condition.h"

#include "db/Connection.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace cond {

namespace {

// The pattern fixes the shape, and the QDate parse rejects impossible days such as 2024-02-30.
bool looksLikeIsoDate(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return re.match(s).hasMatch() && QDate::fromString(s, QStringLiteral("yyyy-MM-dd")).isValid();
}

// Tests substrings in the order shown, so BIGINT gives Integer because INT is tested first, and
// FLOAT, DOUBLE, NUMERIC and DECIMAL give Number. Any other declaration, including an empty one,
// sets *known to false so that the caller decides from the values.
ColumnType fromDeclType(const QString& declIn, bool* known) {
    const QString decl = declIn.toUpper();
    *known = true;
    if (decl.contains("INT")) return ColumnType::Integer;
    if (decl.contains("DATE") || decl.contains("TIME")) return ColumnType::Date;
    if (decl.contains("CHAR") || decl.contains("CLOB") || decl.contains("TEXT")) return ColumnType::Text;
    if (decl.contains("REAL") || decl.contains("FLOA") || decl.contains("DOUB") || decl.contains("NUM") ||
        decl.contains("DEC"))
        return ColumnType::Number;
    *known = false;
    return ColumnType::Text;
}

QString columnLabel(const QString& name) {
    return QStringLiteral("“") + name + QStringLiteral("”");
}

} // namespace

// Scans every row of each field, skipping nulls and empty texts. Example for an undeclared column:
// 3, 7 and null give Integer; 3 and 2.5 give Number; no values at all give Text.
std::vector<Column> ColumnsOf(const db::Recordset& rsIn) {
    db::Recordset rs = rsIn; // a copy: the caller's position stays where it is
    std::vector<Column> cols;
    const int n = rs.FieldCount();
    for (int i = 0; i < n; ++i) {
        bool known = false;
        ColumnType t = fromDeclType(rs.FieldDeclType(i), &known);
        bool anyValue = false, allInt = true, allNum = true, allDate = true;
        if (rs.RecordCount() > 0) {
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                const db::Variant v = rs[i];
                if (v.isNull()) continue;
                if (v.type() == db::Variant::Type::Text && v.toString().isEmpty()) continue;
                anyValue = true;
                if (v.type() != db::Variant::Type::Integer) allInt = false;
                if (!v.isNumber()) allNum = false;
                if (v.type() != db::Variant::Type::Text || !looksLikeIsoDate(v.toString())) allDate = false;
            }
        }
        // The values decide only when the declared type was not recognised. A recognised numeric
        // or date type is never changed, and a declared text column becomes Date only when it has
        // at least one value.
        if (!known) {
            if (anyValue && allInt)
                t = ColumnType::Integer;
            else if (anyValue && allNum)
                t = ColumnType::Number;
            else if (anyValue && allDate)
                t = ColumnType::Date;
            else
                t = ColumnType::Text;
        } else if (t == ColumnType::Text && anyValue && allDate) {
            t = ColumnType::Date;
        }
        cols.push_back({rs.FieldName(i), t});
    }
    return cols;
}

// Values are compared as text, so the integer 1 and the text "1" count once. An out-of-range
// column or an empty recordset gives an empty list, and the scan stops once max values are found.
QStringList DistinctValues(const db::Recordset& rsIn, int column, int max) {
    db::Recordset rs = rsIn;
    QStringList out;
    QSet<QString> seen;
    if (column < 0 || column >= rs.FieldCount() || rs.RecordCount() == 0) return out;
    for (rs.MoveFirst(); !rs.Eof() && out.size() < max; rs.MoveNext()) {
        const QString s = rs[column].toString();
        if (s.isEmpty() || seen.contains(s)) continue;
        seen.insert(s);
        out << s;
    }
    return out;
}

const std::vector<OpInfo>& Operators() {
    static const std::vector<OpInfo> ops = {
        {Op::Equal, QStringLiteral("等于"), true},
        {Op::NotEqual, QStringLiteral("不等于"), true},
        {Op::Greater, QStringLiteral("大于"), true},
        {Op::GreaterEqual, QStringLiteral("大于等于"), true},
        {Op::Less, QStringLiteral("小于"), true},
        {Op::LessEqual, QStringLiteral("小于等于"), true},
        {Op::Contains, QStringLiteral("包含"), true},
        {Op::NotContains, QStringLiteral("不包含"), true},
        {Op::StartsWith, QStringLiteral("开头是"), true},
        {Op::EndsWith, QStringLiteral("结尾是"), true},
        {Op::Like, QStringLiteral("匹配（通配符 %、_）"), true},
        {Op::IsEmpty, QStringLiteral("为空"), false},
        {Op::IsNotEmpty, QStringLiteral("不为空"), false},
    };
    return ops;
}

// An op not in the list falls back to the first entry, Equal.
const OpInfo& OperatorInfo(Op op) {
    for (const OpInfo& o : Operators())
        if (o.op == op) return o;
    return Operators().front();
}

QString JoinCaption(Join j) {
    return j == Join::Or ? QStringLiteral("或者") : QStringLiteral("并且");
}

QString QuoteText(const QString& s) {
    return db::QuoteText(s);
}

// A name stays bare only when it is non-empty, does not start with a digit, is not a listed
// keyword in any letter case, and holds only letters, digits and underscores. Non-Latin letters
// count, so 年龄 stays bare while order, 2nd and first name are quoted.
QString QuoteName(const QString& name) {
    static const QSet<QString> keywords = {
        "ALL",   "AND",   "AS",       "ASC",   "BETWEEN", "BY",        "CASE",    "CAST",   "COLLATE",
        "CROSS", "DESC",  "DISTINCT", "ELSE",  "END",     "ESCAPE",    "EXCEPT",  "EXISTS", "FROM",
        "GLOB",  "GROUP", "HAVING",   "IN",    "INNER",   "INTERSECT", "IS",      "ISNULL", "JOIN",
        "LEFT",  "LIKE",  "LIMIT",    "MATCH", "NATURAL", "NOT",       "NOTNULL", "NULL",   "OFFSET",
        "ON",    "OR",    "ORDER",    "OUTER", "REGEXP",  "RIGHT",     "SELECT",  "THEN",   "UNION",
        "USING", "WHEN",  "WHERE",    "WITH",  "VALUES"};
    bool plain = !name.isEmpty() && !name.at(0).isDigit() && !keywords.contains(name.toUpper());
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == '_')) plain = false;
    return plain ? name : db::QuoteIdent(name);
}

// Accepts, after trimming, only a signed or unsigned decimal number with an optional exponent; a
// value that overflows to infinity gives none. Up to 18 digits fit a long long and are rewritten
// exactly, so +007 gives 7. Other inputs go through double with 17 significant digits, so 1e3
// gives 1000.
std::optional<QString> NumberLiteral(const QString& sIn) {
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString s = sIn.trimmed();
    if (!re.match(s).hasMatch()) return std::nullopt;
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    static const QRegularExpression intRe(QStringLiteral("^[+-]?\\d{1,18}$"));
    if (intRe.match(s).hasMatch()) return QString::number(s.toLongLong());
    return QString::number(d, 'g', 17);
}

// Year, month and day may be separated by -, / or . or written with 年 月 日. Both 2026年9月1日 and
// 2026/9/1 give '2026-09-01', while 2026-2-30 gives none.
std::optional<QString> DateLiteral(const QString& sIn) {
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4})\\s*(?:[-/.]|年)\\s*(\\d{1,2})\\s*(?:[-/.]|月)\\s*(\\d{1,2})\\s*日?$"));
    const auto m = re.match(sIn.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid()) return std::nullopt;
    return QuoteText(d.toString(QStringLiteral("yyyy-MM-dd")));
}

// Escaping works only together with the ESCAPE clause termSql appends. Example: 50%_off becomes
// 50\%\_off, which then matches literally.
QString LikeEscaped(const QString& s) {
    QString out;
    for (const QChar c : s) {
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    return out;
}

namespace {

// One term's SQL, or an error text.
bool termSql(const Column& col, const Term& t, QString* sql, QString* error) {
    const QString name = QuoteName(col.name);
    const bool isText = col.type == ColumnType::Text;
    const QString likeEscape = QStringLiteral(" ESCAPE '\\'");
    switch (t.op) {
    case Op::IsEmpty:
        *sql = isText ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(name)
                      : QStringLiteral("%1 IS NULL").arg(name);
        return true;
    case Op::IsNotEmpty:
        *sql = isText ? QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(name)
                      : QStringLiteral("%1 IS NOT NULL").arg(name);
        return true;
    case Op::Contains:
        *sql = name + " LIKE " + QuoteText('%' + LikeEscaped(t.value) + '%') + likeEscape;
        return true;
    case Op::NotContains:
        *sql = name + " NOT LIKE " + QuoteText('%' + LikeEscaped(t.value) + '%') + likeEscape;
        return true;
    case Op::StartsWith:
        *sql = name + " LIKE " + QuoteText(LikeEscaped(t.value) + '%') + likeEscape;
        return true;
    case Op::EndsWith:
        *sql = name + " LIKE " + QuoteText('%' + LikeEscaped(t.value)) + likeEscape;
        return true;
    // Unlike the other pattern tests, the value is not escaped and no ESCAPE clause is added, so
    // the user's % and _ act as wildcards.
    case Op::Like:
        *sql = name + " LIKE " + QuoteText(t.value);
        return true;
    default:
        break;
    }
    // Only Equal through LessEqual reach this point, and they are the enum's first six values, so
    // the enum value indexes this table directly.
    static const char* symbols[] = {"=", "<>", ">", ">=", "<", "<="};
    const QString sym = QString::fromLatin1(symbols[static_cast<int>(t.op)]);
    QString literal;
    switch (col.type) {
    case ColumnType::Integer:
    case ColumnType::Number: {
        const auto n = NumberLiteral(t.value);
        if (!n) {
            *error = columnLabel(col.name) + QStringLiteral("的值必须是数字：") + t.value;
            return false;
        }
        literal = *n;
        break;
    }
    case ColumnType::Date: {
        const auto d = DateLiteral(t.value);
        if (!d) {
            *error = columnLabel(col.name) + QStringLiteral("的值必须是日期（如 2026-09-01）：") + t.value;
            return false;
        }
        literal = *d;
        break;
    }
    case ColumnType::Text:
        literal = QuoteText(t.value);
        break;
    }
    *sql = name + ' ' + sym + ' ' + literal;
    return true;
}

} // namespace

// Looks up each term's column by exact name, then ignoring letter case. The first term with no
// column or an invalid value stops the build, with error set and where empty. Example: A, and B,
// or C, and D gives ((A and B) or (C and D)). A and B alone gives A and B without parentheses. No
// terms gives an empty where with ok true.
BuildResult BuildWhere(const std::vector<Column>& columns, const std::vector<Term>& terms) {
    BuildResult r;
    std::vector<QStringList> groups;
    for (size_t i = 0; i < terms.size(); ++i) {
        const Term& t = terms[i];
        const Column* col = nullptr;
        for (const Column& c : columns)
            if (c.name == t.column) col = &c;
        if (!col)
            for (const Column& c : columns)
                if (c.name.compare(t.column, Qt::CaseInsensitive) == 0) col = &c;
        if (!col) {
            r.ok = false;
            r.error = QStringLiteral("没有可以查询的列") + columnLabel(t.column) + QStringLiteral("。");
            return r;
        }
        QString sql;
        if (!termSql(*col, t, &sql, &r.error)) {
            r.ok = false;
            return r;
        }
        // Because of the i > 0 test, an Or on the first term still does not start a second group.
        if (groups.empty() || (i > 0 && t.join == Join::Or)) groups.emplace_back();
        groups.back() << sql;
    }
    if (groups.empty()) return r;
    if (groups.size() == 1) {
        r.where = Where(groups.front().join(QStringLiteral(" and ")));
        return r;
    }
    QStringList alts;
    for (const QStringList& g : groups)
        alts << (g.size() > 1 ? '(' + g.join(QStringLiteral(" and ")) + ')' : g.front());
    r.where = Where('(' + alts.join(QStringLiteral(" or ")) + ')');
    return r;
}

} // namespace cond
