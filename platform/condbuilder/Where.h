#pragma once
// A condition that may stand after "where": the text the condition builder
// made, a category tree node's stored condition, or a fixed condition written
// in the program's own source. It is carried as this type from where it is
// made to the place that puts it into a statement, which reads it with Sql().
// An empty (or blank) condition means "no condition".
#include <QString>
#include <cstddef>
#include <utility>
#include <vector>

namespace cond {

struct BuildResult;
struct Column;
struct Term;

class Where {
  public:
    Where() = default; // no condition
    // A fixed condition of the program's own source text (a literal only).
    template <std::size_t N> Where(const char (&programText)[N]) : sql_(QString::fromUtf8(programText)) {}
    // The condition a category tree node stores as its tag.
    static Where OfTreeNode(const QString& storedCondition) { return Where(storedCondition); }

    bool IsEmpty() const { return sql_.trimmed().isEmpty(); }
    // The text to put into a statement (also what a tree node stores and
    // what is shown of the condition).
    const QString& Sql() const { return sql_; }

    friend bool operator==(const Where&, const Where&) = default;

  private:
    explicit Where(QString sql) : sql_(std::move(sql)) {}
    friend BuildResult BuildWhere(const std::vector<Column>& columns, const std::vector<Term>& terms);

    QString sql_;
};

} // namespace cond
