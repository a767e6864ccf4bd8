#pragma once
// The condition builder's rules, free of widgets: the columns a recordset
// offers (with the type read from the table or from the values), the
// comparisons, and the condition text built from a list of terms. Every value
// becomes a properly quoted literal of its column's type; nothing the user
// types ever reaches the text unquoted.
#include "condbuilder/Where.h"
#include "db/Recordset.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace cond {

enum class ColumnType { Text, Integer, Number, Date };

struct Column {
    QString name;
    ColumnType type = ColumnType::Text;
};

// The recordset's columns in their order, each with its type: the declared
// type of a table column, otherwise what its values are; a text column whose
// every value is a yyyy-MM-dd date counts as a date column.
std::vector<Column> ColumnsOf(const db::Recordset& rs);
// Distinct non-empty values of one column as text, in first-seen order (at most max).
QStringList DistinctValues(const db::Recordset& rs, int column, int max = 200);

enum class Op {
    Equal,
    NotEqual,
    Greater,
    GreaterEqual,
    Less,
    LessEqual,
    Contains,
    NotContains,
    StartsWith,
    EndsWith,
    Like,
    IsEmpty,
    IsNotEmpty,
};

struct OpInfo {
    Op op;
    QString caption;
    bool needsValue;
};
// Every comparison with its caption, in the order the builder offers them.
const std::vector<OpInfo>& Operators();
const OpInfo& OperatorInfo(Op op);

enum class Join { And, Or }; // 并且 / 或者
QString JoinCaption(Join j);

struct Term {
    Join join = Join::And; // how the term joins the one before it (ignored for the first)
    QString column;
    Op op = Op::Equal;
    QString value;
};

struct BuildResult {
    bool ok = true;
    Where where;   // empty for no terms
    QString error; // the message to show when !ok
};

// Builds the condition: terms joined with "and" bind first; groups split by
// 或者 are joined with "or", each group of several terms in parentheses and
// the whole alternative in parentheses, so that it can stand after "where"
// and on the right of " and ". A term on a column the list does not hold, or
// a value that is not of its column's type, makes the result fail.
BuildResult BuildWhere(const std::vector<Column>& columns, const std::vector<Term>& terms);

// Literals and names in the database's SQL.
QString QuoteText(const QString& s);                    // 'it''s'
QString QuoteName(const QString& name);                 // bare when plain, else "double quoted"
std::optional<QString> NumberLiteral(const QString& s); // canonical number text, or none
std::optional<QString> DateLiteral(const QString& s);   // 'yyyy-MM-dd', or none
QString LikeEscaped(const QString& s);                  // \ % _ escaped with '\'

} // namespace cond
