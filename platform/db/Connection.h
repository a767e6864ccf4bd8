#pragma once
// The one way the program reaches its database: an encrypted SQLCipher file,
// opened with an ADO-style connection string, every statement committing on
// its own unless a transaction is asked for.
#include "Variant.h"

#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

using Params = std::vector<Variant>;

class DbError : public std::runtime_error {
public:
    enum class Kind { Missing, Unreadable, WrongPassword, Damaged, BadConnectionString, NotOpen, Sql };
    DbError(Kind k, const QString& text) : std::runtime_error(text.toStdString()), kind_(k), text_(text) {}
    Kind kind() const { return kind_; }
    const QString& text() const { return text_; }

private:
    Kind kind_;
    QString text_;
};

// The parts of a connection string the layer understands:
// "provider=sqlcipher;data source=<path>;database password=<key>;persist security info=false;".
struct ConnectionString {
    QString provider;
    QString dataSource;
    QString password;
    static ConnectionString parse(const QString& text); // throws DbError(BadConnectionString)
};

class Recordset;

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database file; never creates one. On failure nothing
    // stays open and a DbError says which of missing, unreadable, wrong
    // password or damaged file it was.
    void Open(const QString& connectionString);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const QString& Path() const { return path_; }

    // Runs exactly one statement with '?' parameters; returns the rows it changed.
    int64_t Execute(const QString& sql, const Params& params = {});
    // Runs a query and reads its whole result (a static snapshot).
    Recordset Query(const QString& sql, const Params& params = {});
    // First column of the first row, Null when there is none.
    Variant Scalar(const QString& sql, const Params& params = {});
    int64_t LastInsertRowId() const;

    // Runs work inside one transaction: committed when it returns, rolled
    // back when it throws (the exception goes on to the caller).
    void Transaction(const std::function<void()>& work);
    bool InTransaction() const { return txDepth_ > 0; }

    // FULL by default; a long run of many single-statement commits may lower
    // it to NORMAL for its duration (see DurabilityScope).
    void SetSynchronousFull(bool full);

    sqlite3* Handle() const { return db_; }

    // Creates an empty encrypted database file with the key (used by the
    // installer and the tests; the program itself never creates a file).
    static void Create(const QString& path, const QString& password, const QString& schemaSql);
    static QString MakeConnectionString(const QString& path, const QString& password);

private:
    friend class Recordset;
    sqlite3_stmt* prepare(const QString& sql, const Params& params);
    [[noreturn]] void fail(const QString& what) const;

    sqlite3* db_ = nullptr;
    QString path_;
    int txDepth_ = 0;
};

// Lowers the durability of one long run and restores it when it ends.
class DurabilityScope {
public:
    explicit DurabilityScope(Connection& c) : c_(c) { c_.SetSynchronousFull(false); }
    ~DurabilityScope() {
        try {
            c_.SetSynchronousFull(true);
        } catch (...) {
        }
    }

private:
    Connection& c_;
};

} // namespace db
