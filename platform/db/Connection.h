#pragma once
// The one way the program reaches its database: an encrypted SQLCipher file,
// opened with an ADO-style connection string, every statement committing on
// its own unless a transaction is asked for.
#include "db/Variant.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

using Params = std::vector<Variant>;

class DbError : public std::runtime_error {
  public:
    enum class Kind {
        Missing,      // no such file (or a folder in its place)
        NoPermission, // the file or its folder may not be read or written
        InUse,        // another program holds the file
        Empty,        // a 0-byte file
        NotEncrypted, // a plain SQLite file
        WrongPasswordOrDamaged,
        Damaged,
        NoSchema,   // a database without tables
        Unreadable, // any other reason the file could not be opened
        BadConnectionString,
        NotOpen,
        Busy,     // a statement waited for a lock in vain
        Full,     // the disk has no room left for a write (or the file reached its size limit)
        Replaced, // the path no longer names the open file: deleted, replaced or restored from a copy
        // a commit went into the open file while the path stopped naming it:
        // the file now at the path does not hold it
        CommittedAway,
        Sql
    };
    DbError(Kind k, const QString& text) : std::runtime_error(text.toStdString()), kind_(k), text_(text) {}
    Kind kind() const { return kind_; }
    const QString& text() const { return text_; }

  private:
    Kind kind_;
    QString text_;
};

// An identifier (table or column name) as SQL text: in double quotes, its
// double quotes doubled.
QString QuoteIdent(const QString& name);
// A text value as one SQL literal: in single quotes, its single quotes doubled.
QString QuoteText(const QString& value);

// The parts of a connection string the layer understands:
// "provider=sqlcipher;data source=<path>;database password=<key>;persist security info=false;".
// A value holding ';', a quote or outer blanks stands in double quotes, its
// double quotes doubled (as ADO writes it); '=' may stand in a value as it is.
struct ConnectionString {
    QString provider;
    QString dataSource;
    QString password;
    static ConnectionString parse(const QString& text); // throws DbError(BadConnectionString)
    // The value as it must stand after "key=".
    static QString quoteValue(const QString& value);
};

class Recordset;
class Statement;

namespace detail {
struct CloseHandle {
    void operator()(sqlite3* h) const;
};
// What the statement being prepared writes, as the engine tells it while
// preparing: rows of TEMP tables, rows elsewhere (the file), a BEGIN, a PRAGMA.
struct Writes {
    bool temp = false;
    bool file = false;
    bool begin = false;
    bool control = false; // a statement that begins or ends a transaction or savepoint
    bool pragma = false;
    bool tempPragma = false; // a PRAGMA of the TEMP database
};
} // namespace detail
using DbHandle = std::unique_ptr<sqlite3, detail::CloseHandle>;

class Connection {
  public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database file; never creates one and writes nothing
    // to a file it refuses. On failure nothing stays open and a DbError says
    // what is wrong: missing, no permission, in use, empty, not encrypted,
    // wrong password or damaged, damaged, without tables, unreadable.
    // The data source ":memory:" opens an empty database held in memory (for
    // measurements).
    void Open(const QString& connectionString);
    // Closes the file: an open transaction is rolled back, statements still
    // prepared on it are finalized (using them later fails as not open), and
    // when no other connection has the file open its write-ahead log is
    // copied into it, so that the file alone holds every commit and no -wal
    // or -shm file is left beside it.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const QString& Path() const { return path_; }

    // Runs exactly one statement with '?' parameters; returns the rows it changed.
    int64_t Execute(const QString& sql, const Params& params = {});
    // Runs a query and reads its whole result (a static snapshot).
    Recordset Query(const QString& sql, const Params& params = {});
    // First column of the first row, Null when there is none.
    Variant Scalar(const QString& sql, const Params& params = {});
    // True when the statement can be prepared (its tables and columns exist);
    // never throws.
    bool Probe(const QString& sql);
    int64_t LastInsertRowId() const;

    // A mark of what the database holds: two equal marks mean that no row of
    // the file was inserted, changed or deleted in between, through this
    // connection or by another one on the same file (a write rolled back
    // still counts). Rows of TEMP tables (the connection's own scratch lists)
    // are not the file's and never move it. Never throws.
    struct ChangeMark {
        int64_t own = -1;    // rows written through this connection
        int64_t others = -1; // the file's version as others commit to it
        bool operator==(const ChangeMark&) const = default;
    };
    ChangeMark Changes();

    // Every write transaction checks that the path still names the file the
    // connection has open: once it holds the write lock (after BEGIN
    // IMMEDIATE returns, or after the first write of a transaction begun
    // without it), again inside its commit just before the engine writes it
    // (however the transaction ends: COMMIT, RELEASE of its outermost
    // savepoint, a statement's own commit) and once more after the commit.
    // A statement outside a transaction that writes the file runs in a
    // transaction of its own for that; a PRAGMA that writes the file is
    // checked inside and after its own commit. When the file was deleted, or
    // another file was moved or renamed into its place meanwhile (also while
    // the write waited for another program's lock), the transaction is
    // rolled back and the write refused with DbError(Replaced), for what it
    // wrote would be lost. When that happened during the commit itself, the
    // write went into the file that was opened, which the path no longer
    // names: DbError(CommittedAway) says so, for the data at the path does
    // not hold it.
    // CheckFile throws the refusal; it does nothing for a database held in
    // memory.
    void CheckFile();
    // How many such checks were made since the connection was opened.
    int64_t FileChecks() const { return fileChecks_; }
    // Called inside every commit of a write transaction on the file, once
    // its check before the commit has passed and before the engine writes
    // the commit to the log: the moment a test replaces the file to show
    // what a replacement during a commit does. Empty: none.
    void SetCommitHook(std::function<void()> hook) { commitHook_ = std::move(hook); }

    // Runs work inside one transaction: committed when it returns, rolled
    // back when it throws (the exception goes on to the caller).
    void Transaction(const std::function<void()>& work);
    bool InTransaction() const { return txDepth_ > 0; }

    // A transaction the caller ends itself, for long work that keeps what it
    // did when it ends early: Begin takes the write lock at once (statements
    // and Transaction calls until Commit or Rollback belong to it); Commit
    // returns false when the engine had already rolled it back after an error.
    void Begin();
    bool Commit();
    void Rollback();

    // FULL by default; a long run of many single-statement commits may lower
    // it to NORMAL for its duration (see DurabilityScope).
    void SetSynchronousFull(bool full);

    // How long a statement waits for a lock another connection holds before
    // it fails as busy: 5 s unless changed (tests shorten it). Applies to
    // connections opened afterwards and to this one.
    static void SetDefaultBusyTimeout(int ms);
    static int DefaultBusyTimeout();
    void SetBusyTimeout(int ms);

    sqlite3* Handle() const { return db_.get(); }

    // Creates an empty encrypted database file with the key (used by the
    // installer and the tests; the program itself never creates a file).
    static void Create(const QString& path, const QString& password, const QString& schemaSql);
    static QString MakeConnectionString(const QString& path, const QString& password);

  private:
    friend class Statement;
    [[noreturn]] void fail(const QString& what) const;
    void adopt(DbHandle h, const QString& path);
    // The file check of a write transaction that holds the write lock: on a
    // refusal the transaction is rolled back before the refusal is thrown.
    void checkHeld();
    // A statement outside a transaction that writes the file: its own
    // transaction, begun with the write lock and checked, and committed with
    // the checks inside and after the commit (rolled back when a check before
    // the commit refuses or the commit fails).
    void beginOwn();
    void commitOwn();
    void rollbackQuietly();
    // The engine's commit hook: the check just before a commit is written.
    // A refusal turns the commit into a rollback and is kept in refusal_ for
    // the statement to throw.
    static int beforeCommit(void* self);
    // After a statement ran: the refusal the engine's commit hook kept, or
    // the check after a commit that was written.
    void afterCommit();
    // The check after a commit: the commit went into the file opened, and
    // the path must still name it.
    void checkCommitted();
    void checkPath(bool committed);

    DbHandle db_;
    QString path_;
    int txDepth_ = 0;
    // Alive while the handle is open: a statement outliving it knows that it
    // was finalized with the handle.
    std::shared_ptr<const bool> alive_;
    detail::Writes writes_;   // filled by the engine while a statement is prepared
    int64_t fileChanges_ = 0; // rows of the file written through this connection
    // The open file as the file system names it: absolute path, device, inode.
    QByteArray filePath_;
    uint64_t fileDevice_ = 0, fileInode_ = 0;
    int64_t fileChecks_ = 0;
    // The open transaction holds the write lock and has passed its file check.
    bool writeHeld_ = false;
    // A PRAGMA that writes the file runs outside a transaction: its own
    // commit is checked.
    bool checkNextCommit_ = false;
    // The engine's commit hook checked a commit (committed_: it went on to be
    // written; refusal_: the check refused it).
    bool committed_ = false;
    std::unique_ptr<DbError> refusal_;
    std::function<void()> commitHook_;
};

// Lowers the durability of one long run and restores it when it ends.
class DurabilityScope {
  public:
    explicit DurabilityScope(Connection& c) : c_(c) { c_.SetSynchronousFull(false); }
    ~DurabilityScope();
    DurabilityScope(const DurabilityScope&) = delete;
    DurabilityScope& operator=(const DurabilityScope&) = delete;

  private:
    Connection& c_;
};

} // namespace db
