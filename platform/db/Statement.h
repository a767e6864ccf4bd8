#pragma once
// One prepared statement, owned: finalized when it goes out of scope. Every
// return code of preparing, binding and stepping is checked; a failure throws
// DbError with the database's own text.
#include "db/Connection.h"

#include <QByteArray>
#include <QByteArrayView>
#include <memory>
#include <vector>

namespace db {

class Statement {
  public:
    // Prepares exactly one statement and binds params to its '?' marks.
    Statement(Connection& cnn, const QString& sql, const Params& params);
    // Prepares exactly one statement for repeated use: its '?' marks get
    // their values from Rebind before each run.
    Statement(Connection& cnn, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Runs the statement again with other values for its '?' marks.
    void Rebind(const Params& params);

    // Steps once: true on a row, false when done.
    bool Step();
    // Steps to the end.
    void Run();

    int ColumnCount() const;
    QString ColumnName(int i) const;
    QString ColumnDeclType(int i) const;
    Variant Column(int i) const;
    int64_t ColumnInt(int i) const;
    // The UTF-8 of a text value, valid until the next step; a null view for
    // a value that is no text.
    QByteArrayView ColumnText(int i) const;

  private:
    void prepare(const QString& sql);
    void bind(const Params& params);
    // Commits the statement's own transaction when it was left before its end.
    void finishOwn();

    Connection& cnn_;
    sqlite3_stmt* st_ = nullptr;
    std::weak_ptr<const bool> alive_; // expired once the connection has closed (and finalized st_)
    bool writesFile_ = false;         // a statement that may write the file (not only TEMP tables)
    bool pragmaWrites_ = false;       // a PRAGMA that may write the file (user_version, …)
    bool control_ = false;            // BEGIN, COMMIT, ROLLBACK, SAVEPOINT or RELEASE
    bool locks_ = false;              // BEGIN IMMEDIATE or EXCLUSIVE: takes the write lock at once
    bool ownTx_ = false;              // runs in a transaction of its own, not yet committed
    // The UTF-8 of the text values bound now: the statement reads them where
    // they are, so they live until they are bound again or it is finalized.
    std::vector<QByteArray> texts_;
};

// The SQL functions of the stored statements (iif, cint, int, val): SqlFunctions.cpp.
void RegisterSqlFunctions(sqlite3* db);

} // namespace db
