// The connection: its string, opening with a clear reason for every refusal,
// statements, transactions and creating a new file.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Statement.h"
#include "sys/Errno.h"
#include "sys/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

int g_busyTimeoutMs = 5000;

QString sqliteText(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("database error");
}

QString pathText(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The engine copies the log into the file and removes it (with its index)
// only at the close of the last connection, which it knows by getting the
// file to itself. Two programs closing at the same moment each find the
// other still there, and both leave the log. Their closes are therefore
// taken in turn, by a lock on the file's folder: the second then finds the
// first gone. A close waits its turn for kCloseTurnWaitMs at most (a turn
// that takes longer is another program's trouble) and then goes on without.
constexpr int kCloseTurnWaitMs = 10000;
class CloseTurn {
  public:
    explicit CloseTurn(const QByteArray& file) {
        if (file.isEmpty()) return;
        const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(file)).absolutePath());
        fd_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int waited = 0; fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0; waited += 5) {
            if (errno != EWOULDBLOCK || waited >= kCloseTurnWaitMs) {
                ::close(fd_);
                fd_ = -1;
            } else {
                ::usleep(5000);
            }
        }
    }
    ~CloseTurn() {
        if (fd_ >= 0) ::close(fd_); // and the turn with it
    }
    CloseTurn(const CloseTurn&) = delete;
    CloseTurn& operator=(const CloseTurn&) = delete;

  private:
    int fd_ = -1;
};

} // namespace

void detail::CloseHandle::operator()(sqlite3* h) const {
    if (h && sqlite3_close_v2(h) != SQLITE_OK) sys::LogError(QStringLiteral("关闭数据库"), sqliteText(h));
}

QString QuoteIdent(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString QuoteText(const QString& value) {
    QString q = value;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// ---- connection string --------------------------------------------------------

ConnectionString ConnectionString::parse(const QString& text) {
    ConnectionString cs;
    const int n = text.size();
    int i = 0;
    auto bad = [](const QString& part) {
        return DbError(DbError::Kind::BadConnectionString,
                       QStringLiteral("连接字符串格式错误：") + part.trimmed());
    };
    while (i < n) {
        const int eq = text.indexOf(QLatin1Char('='), i);
        const int semi = text.indexOf(QLatin1Char(';'), i);
        if (eq < 0 || (semi >= 0 && semi < eq)) { // a part without "="
            const QString part = text.mid(i, semi < 0 ? n - i : semi - i);
            if (!part.trimmed().isEmpty()) throw bad(part);
            if (semi < 0) break;
            i = semi + 1;
            continue;
        }
        const QString key = text.mid(i, eq - i).trimmed().toLower();
        int j = eq + 1;
        while (j < n && text[j] == QLatin1Char(' '))
            ++j;
        QString value;
        if (j < n && (text[j] == QLatin1Char('"') || text[j] == QLatin1Char('\''))) {
            const QChar quote = text[j++];
            bool closed = false;
            while (j < n) {
                if (text[j] == quote) {
                    if (j + 1 < n && text[j + 1] == quote) { // a doubled quote stands for one
                        value += quote;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                value += text[j++];
            }
            if (!closed) throw bad(text.mid(i));
            while (j < n && text[j] == QLatin1Char(' '))
                ++j;
            if (j < n && text[j] != QLatin1Char(';')) throw bad(text.mid(i));
        } else {
            const int end = text.indexOf(QLatin1Char(';'), j);
            value = text.mid(eq + 1, (end < 0 ? n : end) - eq - 1);
            j = end < 0 ? n : end;
        }
        i = j + 1;
        if (key == QLatin1String("provider"))
            cs.provider = value.trimmed();
        else if (key == QLatin1String("data source"))
            cs.dataSource = value.trimmed();
        else if (key.endsWith(QLatin1String("database password")))
            cs.password = value;
    }
    if (!cs.provider.isEmpty() && cs.provider.compare(QLatin1String("sqlcipher"), Qt::CaseInsensitive) != 0)
        throw DbError(DbError::Kind::BadConnectionString,
                      QStringLiteral("不支持的数据提供程序：") + cs.provider);
    if (cs.dataSource.isEmpty())
        throw DbError(DbError::Kind::BadConnectionString, QStringLiteral("连接字符串中没有数据库文件。"));
    return cs;
}

QString ConnectionString::quoteValue(const QString& value) {
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) &&
                       !value.contains(QLatin1Char('\'')) && value.trimmed() == value;
    if (plain) return value;
    QString q = value;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString Connection::MakeConnectionString(const QString& path, const QString& password) {
    return QStringLiteral("provider=sqlcipher;data source=") + ConnectionString::quoteValue(path) +
           QStringLiteral(";database password=") + ConnectionString::quoteValue(password) +
           QStringLiteral(";persist security info=false;");
}

// ---- opening ----------------------------------------------------------------------

namespace {

[[noreturn]] void refuse(DbError::Kind kind, const QString& text) {
    throw DbError(kind, text);
}

// What the file system says before the database is touched: nothing here writes.
void checkFile(const QString& path) {
    const QFileInfo fi(path);
    const QString folder = fi.absolutePath();
    const QByteArray f8 = QFile::encodeName(folder);
    const QByteArray p8 = QFile::encodeName(path);
    if (::faccessat(AT_FDCWD, f8.constData(), X_OK, AT_EACCESS) != 0 && errno == EACCES)
        refuse(DbError::Kind::NoPermission,
               QStringLiteral("没有权限访问数据库所在的文件夹“%1”。").arg(pathText(folder)));
    if (fi.isDir())
        refuse(DbError::Kind::Missing,
               QStringLiteral("“%1”是一个文件夹，不是数据库文件。请把这个文件夹移走或改名，"
                              "再把数据库文件放在这里。")
                   .arg(pathText(path)));
    if (!fi.exists())
        refuse(DbError::Kind::Missing, QStringLiteral("找不到数据库文件“%1”。").arg(pathText(path)));
    if (::faccessat(AT_FDCWD, p8.constData(), R_OK | W_OK, AT_EACCESS) != 0)
        refuse(DbError::Kind::NoPermission,
               QStringLiteral("没有权限读写数据库文件“%1”。").arg(pathText(path)));
    // the database keeps its log files beside itself
    if (::faccessat(AT_FDCWD, f8.constData(), W_OK, AT_EACCESS) != 0)
        refuse(DbError::Kind::NoPermission,
               QStringLiteral("没有权限在数据库所在的文件夹“%1”中写入。").arg(pathText(folder)));
    if (fi.size() == 0)
        refuse(DbError::Kind::Empty,
               QStringLiteral("数据库文件“%1”是空文件，不是本系统的数据库。").arg(pathText(path)));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        refuse(DbError::Kind::Unreadable,
               QStringLiteral("无法读取数据库文件“%1”：%2").arg(pathText(path), f.errorString()));
    if (f.read(16) == QByteArray("SQLite format 3\0", 16))
        refuse(DbError::Kind::NotEncrypted,
               QStringLiteral("数据库文件“%1”没有加密，不是本系统的数据库。").arg(pathText(path)));
}

// The reason a first read failed, as the user is told it.
[[noreturn]] void refuseRead(int rc, bool keyAccepted, const QString& path, sqlite3* h) {
    const QString p = pathText(path);
    // what the system said, when the engine failed reading or creating a file
    const int err =
        h && ((rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_CANTOPEN) ? sqlite3_system_errno(h) : 0;
    if ((rc & 0xff) == SQLITE_FULL || sys::IsDiskFull(err))
        refuse(DbError::Kind::Full,
               QStringLiteral("无法打开数据库文件“%1”：%2，数据库旁边的日志文件无法建立或写入。"
                              "数据库中的内容没有任何改动。请腾出磁盘空间后再启动程序。")
                   .arg(p, sys::ErrnoText(err ? err : ENOSPC)));
    if (err != 0)
        refuse(DbError::Kind::Unreadable,
               QStringLiteral("无法打开数据库文件“%1”：%2。数据库中的内容没有任何改动。")
                   .arg(p, sys::ErrnoText(err)));
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        refuse(DbError::Kind::InUse, QStringLiteral("数据库文件“%1”正被其他程序使用，请稍后再试。").arg(p));
    case SQLITE_PERM:
    case SQLITE_READONLY:
        refuse(DbError::Kind::NoPermission, QStringLiteral("没有权限读写数据库文件“%1”。").arg(p));
    case SQLITE_NOTADB:
        if (!keyAccepted)
            refuse(DbError::Kind::WrongPasswordOrDamaged,
                   QStringLiteral("数据库密码错误或数据库文件已损坏：“%1”").arg(p));
        [[fallthrough]];
    case SQLITE_CORRUPT:
        refuse(DbError::Kind::Damaged, QStringLiteral("数据库文件“%1”已损坏，无法打开。").arg(p));
    default:
        refuse(DbError::Kind::Unreadable, QStringLiteral("无法打开数据库文件“%1”：%2").arg(p, sqliteText(h)));
    }
}

// Pages of the encrypted file: each page is encrypted and signed on its own,
// at a cost per page, so larger pages make writing many rows cheaper.
constexpr int kPageSize = 4096, kOlderPageSize = 1024;

QByteArray cipherPageSize(int bytes) {
    return "PRAGMA cipher_page_size = " + QByteArray::number(bytes);
}

// Runs a statement on a handle that is not yet the connection's; returns its rc
// and the first column of its first row.
int firstValue(sqlite3* h, const char* sql, QByteArray* value = nullptr) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(h, sql, -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(raw, sqlite3_finalize);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        if (value) *value = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void setPragma(sqlite3* h, const char* sql, const QString& path) {
    char* err = nullptr;
    const int rc = sqlite3_exec(h, sql, nullptr, nullptr, &err);
    const QString msg = err ? QString::fromUtf8(err) : sqliteText(h);
    if (err) sqlite3_free(err);
    if (rc != SQLITE_OK) {
        switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            refuseRead(rc, true, path, h);
        default:
            break;
        }
        refuse(DbError::Kind::Unreadable,
               QStringLiteral("无法设置数据库文件“%1”：%2").arg(pathText(path), msg));
    }
}

// Tells, while a statement is prepared, what it writes: the engine names the
// database of every row it may insert, change or delete ("temp" for the TEMP
// tables), a BEGIN and a PRAGMA. Allows everything.
int noteWrites(void* writes, int action, const char* a1, const char*, const char* database, const char*) {
    auto* w = static_cast<detail::Writes*>(writes);
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (database && std::strcmp(database, "temp") == 0)
            w->temp = true;
        else
            w->file = true;
        break;
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        w->control = true;
        if (a1 && std::strcmp(a1, "BEGIN") == 0) w->begin = true;
        break;
    case SQLITE_PRAGMA:
        w->pragma = true;
        if (database && std::strcmp(database, "temp") == 0) w->tempPragma = true;
        break;
    default:
        break;
    }
    return SQLITE_OK;
}

} // namespace

Connection::~Connection() {
    Close();
}

void Connection::Close() {
    if (db_) {
        // Statements still prepared would keep the handle from closing (and
        // the log from being copied into the file); they are finalized here
        // and know it through alive_.
        sqlite3* h = db_.get();
        while (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr))
            sqlite3_finalize(st);
    }
    alive_.reset();
    if (db_) {
        const CloseTurn turn(filePath_);
        db_.reset(); // rolls back what is open; the last connection to the file copies its log into it
    }
    txDepth_ = 0;
}

// The handle is opened: statements may be prepared on it from now on.
void Connection::adopt(DbHandle h, const QString& path) {
    sqlite3_set_authorizer(h.get(), noteWrites, &writes_);
    sqlite3_commit_hook(h.get(), beforeCommit, this);
    db_ = std::move(h);
    path_ = path;
    alive_ = std::make_shared<const bool>(true);
    fileChanges_ = 0;
    fileChecks_ = 0;
    writeHeld_ = false;
    checkNextCommit_ = false;
    committed_ = false;
    refusal_.reset();
}

void Connection::CheckFile() {
    checkPath(false);
}

void Connection::checkCommitted() {
    checkPath(true);
}

// Whether the path still names the file opened (its device and inode), said
// before a commit (nothing saved) or after it (saved, in the file opened).
void Connection::checkPath(bool committed) {
    if (!db_ || filePath_.isEmpty()) return;
    ++fileChecks_;
    struct stat st {};
    int err = ENOENT; // nothing at the path, or another file
    if (::stat(filePath_.constData(), &st) != 0) {
        if (errno != ENOTDIR) err = errno;
    } else if (static_cast<uint64_t>(st.st_dev) == fileDevice_ &&
               static_cast<uint64_t>(st.st_ino) == fileInode_) {
        return;
    }
    const QString path = pathText(path_);
    if (err != ENOENT && !committed)
        throw DbError(DbError::Kind::Unreadable,
                      QStringLiteral("无法确认数据库文件“%1”仍是打开的那个文件：%2。本次修改没有保存。")
                          .arg(path, sys::ErrnoText(err)));
    if (err != ENOENT)
        throw DbError(DbError::Kind::Unreadable,
                      QStringLiteral("本次修改已写进程序打开的数据库文件，但无法确认“%1”仍是那个文件：%2。"
                                     "请关闭程序后重新启动，再查看这次修改是否还在。")
                          .arg(path, sys::ErrnoText(err)));
    if (!committed)
        throw DbError(DbError::Kind::Replaced,
                      QStringLiteral("数据库文件“%1”已被删除或被另一个文件替换（例如从备份恢复），"
                                     "程序打开的已不是这个文件。本次修改没有保存。请关闭程序后重新启动。")
                          .arg(path));
    throw DbError(
        DbError::Kind::CommittedAway,
        QStringLiteral("数据库文件“%1”在保存本次修改的过程中被删除或被另一个文件替换（例如从备份恢复）。"
                       "本次修改写进了程序打开的那个文件，而那个文件已不在这个位置（已被删除或移走），"
                       "现在“%1”中的数据没有本次修改，本次修改没有保存在这个文件中。"
                       "请关闭程序后重新启动。")
            .arg(path));
}

int Connection::beforeCommit(void* self) {
    auto* c = static_cast<Connection*>(self);
    c->committed_ = false;
    // TEMP tables alone, and a transaction that never held the file's write lock, are not checked
    if (!c->writeHeld_ && !c->checkNextCommit_) return 0;
    try {
        c->CheckFile();
    } catch (const DbError& e) {
        c->refusal_ = std::make_unique<DbError>(e);
        return 1; // the engine rolls the transaction back
    }
    c->committed_ = true;
    if (c->commitHook_) {
        try {
            c->commitHook_();
        } catch (const std::exception& e) {
            sys::LogError(QStringLiteral("提交时的回调"), QString::fromUtf8(e.what()));
        }
    }
    return 0;
}

void Connection::afterCommit() {
    if (refusal_) {
        const DbError e = *refusal_;
        refusal_.reset();
        committed_ = false;
        rollbackQuietly(); // the engine has rolled it back already
        throw e;
    }
    if (committed_ && sqlite3_get_autocommit(db_.get())) {
        committed_ = false;
        writeHeld_ = false;
        checkCommitted();
    }
}

void Connection::rollbackQuietly() {
    writeHeld_ = false;
    if (!db_ || sqlite3_get_autocommit(db_.get())) return; // nothing open
    char* err = nullptr;
    if (sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, &err) != SQLITE_OK)
        sys::LogError(QStringLiteral("撤销事务"), err ? QString::fromUtf8(err) : sqliteText(db_.get()));
    if (err) sqlite3_free(err);
}

void Connection::checkHeld() {
    try {
        CheckFile();
    } catch (...) {
        rollbackQuietly();
        throw;
    }
    writeHeld_ = true;
}

void Connection::beginOwn() {
    if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QStringLiteral("执行 SQL 语句失败"));
    checkHeld();
}

void Connection::commitOwn() {
    if (sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        afterCommit(); // a refusal of the check inside the commit
        try {
            fail(QStringLiteral("执行 SQL 语句失败"));
        } catch (...) {
            rollbackQuietly();
            throw;
        }
    }
    writeHeld_ = false;
    afterCommit();
}

void Connection::Open(const QString& connectionString) {
    Close();
    const ConnectionString cs = ConnectionString::parse(connectionString);
    const QString path = cs.dataSource;
    if (path == QLatin1String(":memory:")) {
        sqlite3* raw = nullptr;
        const int rc =
            sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
        DbHandle h(raw);
        if (rc != SQLITE_OK)
            refuse(DbError::Kind::Unreadable, QStringLiteral("无法建立内存数据库：%1").arg(sqliteText(raw)));
        RegisterSqlFunctions(raw);
        filePath_.clear();
        adopt(std::move(h), path);
        return;
    }
    checkFile(path);

    const QByteArray p8 = QFile::encodeName(path);
    const QByteArray key = cs.password.toUtf8();
    sqlite3* raw = nullptr;
    DbHandle h(nullptr);
    QByteArray tables;
    int rc = SQLITE_NOTADB;
    // Files made by this version have pages of kPageSize bytes, older ones
    // pages of 1024; which one a file has shows only in whether its first
    // page decrypts, so an older file is opened at the second try.
    for (const int pageSize : {kPageSize, kOlderPageSize}) {
        if (rc != SQLITE_NOTADB) break;
        raw = nullptr;
        rc = sqlite3_open_v2(p8.constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
        h.reset(raw);
        if (rc != SQLITE_OK) refuseRead(rc, false, path, raw);
        // before the first read, so that a file another program holds is reported as in use
        if (sqlite3_busy_timeout(raw, g_busyTimeoutMs) != SQLITE_OK)
            refuseRead(sqlite3_errcode(raw), false, path, raw);
        if (sqlite3_key(raw, key.constData(), key.size()) != SQLITE_OK)
            refuse(DbError::Kind::Unreadable,
                   QStringLiteral("无法设置数据库文件“%1”的密码：%2").arg(pathText(path), sqliteText(raw)));
        setPragma(raw, cipherPageSize(pageSize).constData(), path);
        // With an encrypted file a wrong key only shows at the first read.
        rc = firstValue(raw, "SELECT count(*) FROM sqlite_master", &tables);
    }
    if (rc != SQLITE_OK) refuseRead(rc, false, path, raw);
    if (tables.toLongLong() == 0)
        refuse(DbError::Kind::NoSchema,
               QStringLiteral("数据库文件“%1”中没有任何数据表，不是本系统的数据库。").arg(pathText(path)));
    // A quick integrity check catches damaged pages behind a good first page.
    QByteArray verdict;
    rc = firstValue(raw, "PRAGMA quick_check", &verdict);
    if (rc != SQLITE_OK) refuseRead(rc, true, path, raw);
    if (verdict != "ok") refuseRead(SQLITE_CORRUPT, true, path, raw);

    setPragma(raw, "PRAGMA journal_mode=WAL", path);
    setPragma(raw, "PRAGMA synchronous=FULL", path);
    setPragma(raw, "PRAGMA foreign_keys=OFF", path);
    // Every page read from the encrypted file is decrypted and checked once
    // and then kept: a school's whole database (a few MB) stays in the cache,
    // and a scheduling run's pages are not written out and read back midway.
    setPragma(raw, "PRAGMA cache_size=-65536", path);
    // The log is copied back into the file less often: a page that successive
    // writes change (a scheduling run rewrites most of the timetable) is then
    // copied once instead of after every write. Each commit is still synced.
    setPragma(raw, "PRAGMA wal_autocheckpoint=2048", path);
    RegisterSqlFunctions(raw);
    // The file as it is named now, to tell later whether the path still
    // names it; the engine confirms that this is the file it has open.
    filePath_ = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    struct stat st {};
    int moved = 0;
    if (::stat(filePath_.constData(), &st) != 0 ||
        sqlite3_file_control(raw, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved)
        refuse(DbError::Kind::Replaced,
               QStringLiteral("数据库文件“%1”在打开时被删除或替换了，请重新启动程序。").arg(pathText(path)));
    fileDevice_ = static_cast<uint64_t>(st.st_dev);
    fileInode_ = static_cast<uint64_t>(st.st_ino);
    adopt(std::move(h), path);
}

void Connection::SetDefaultBusyTimeout(int ms) {
    g_busyTimeoutMs = ms;
}
int Connection::DefaultBusyTimeout() {
    return g_busyTimeoutMs;
}

void Connection::SetBusyTimeout(int ms) {
    if (db_ && sqlite3_busy_timeout(db_.get(), ms) != SQLITE_OK) fail(QStringLiteral("无法设置等待时间"));
}

namespace {

// The name after prefix in the engine's message, or "" when it says something else.
QString nameAfter(const QString& msg, const QString& prefix) {
    return msg.startsWith(prefix) ? msg.mid(prefix.size()).trimmed() : QString();
}

// A table or column the statement names that the file does not have, in the
// user's words; "" for any other message.
QString missingObject(const QString& msg) {
    QString name = nameAfter(msg, QStringLiteral("no such table:"));
    if (!name.isEmpty()) return QStringLiteral("数据库中缺少数据表“%1”，无法完成这项操作。").arg(name);
    name = nameAfter(msg, QStringLiteral("no such column:"));
    if (!name.isEmpty()) return QStringLiteral("数据库中缺少字段“%1”，无法完成这项操作。").arg(name);
    static const QString table = QStringLiteral("table "), column = QStringLiteral(" has no column named ");
    const int at = msg.indexOf(column);
    if (msg.startsWith(table) && at > table.size())
        return QStringLiteral("数据库的数据表“%1”中缺少字段“%2”，无法完成这项操作。")
            .arg(msg.mid(table.size(), at - table.size()), msg.mid(at + column.size()).trimmed());
    return QString();
}

} // namespace

void Connection::fail(const QString& what) const {
    sqlite3* h = db_.get();
    const int rc = h ? sqlite3_errcode(h) & 0xff : SQLITE_ERROR;
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw DbError(
            DbError::Kind::Busy,
            QStringLiteral("数据库正被其他程序使用，请稍后再试（%1：%2）。").arg(what, sqliteText(h)));
    // what the system said, when the engine failed reading or writing a file
    const int err = rc == SQLITE_IOERR || rc == SQLITE_CANTOPEN ? sqlite3_system_errno(h) : 0;
    if (rc == SQLITE_FULL || sys::IsDiskFull(err))
        throw DbError(DbError::Kind::Full,
                      QStringLiteral("%1：数据库文件“%2”无法写入。本次修改没有保存，数据库中的内容没有改变。"
                                     "请腾出磁盘空间后再试。")
                          .arg(sys::ErrnoText(err ? err : ENOSPC), pathText(path_)));
    if (err != 0)
        throw DbError(DbError::Kind::Sql, QStringLiteral("%1：读写数据库文件“%2”时出错：%3。")
                                              .arg(what, pathText(path_), sys::ErrnoText(err)));
    const QString missing = missingObject(sqliteText(h));
    if (!missing.isEmpty()) throw DbError(DbError::Kind::Sql, missing);
    throw DbError(DbError::Kind::Sql, what + QStringLiteral("：") + sqliteText(h));
}

// ---- statements ---------------------------------------------------------------------

Statement::Statement(Connection& cnn, const QString& sql, const Params& params) : cnn_(cnn) {
    prepare(sql);
    try {
        bind(params);
    } catch (...) {
        sqlite3_finalize(st_);
        st_ = nullptr;
        throw;
    }
}

Statement::Statement(Connection& cnn, const QString& sql) : cnn_(cnn) {
    prepare(sql);
}

void Statement::prepare(const QString& sql) {
    Connection& cnn = cnn_;
    sqlite3* db = cnn.db_.get();
    if (!db) throw DbError(DbError::Kind::NotOpen, QStringLiteral("数据库连接没有打开。"));
    const QByteArray u = sql.toUtf8();
    const char* tail = nullptr;
    cnn.writes_ = detail::Writes{};
    if (sqlite3_prepare_v2(db, u.constData(), u.size(), &st_, &tail) != SQLITE_OK)
        cnn.fail(QStringLiteral("SQL 语句错误"));
    if (!st_) throw DbError(DbError::Kind::Sql, QStringLiteral("SQL 语句为空。"));
    alive_ = cnn.alive_;
    // Rows of TEMP tables alone are the connection's own, not the file's; a
    // PRAGMA changes settings, no rows; BEGIN, COMMIT and the like write
    // nothing themselves.
    const detail::Writes w = cnn.writes_;
    const bool readonly = sqlite3_stmt_readonly(st_);
    writesFile_ = !readonly && !w.pragma && !w.control && (w.file || !w.temp);
    // a PRAGMA that may write the file (user_version, …; not only settings)
    pragmaWrites_ = !readonly && w.pragma && !w.tempPragma;
    control_ = w.control;
    static const QRegularExpression locking(QStringLiteral("^\\s*BEGIN\\s+(IMMEDIATE|EXCLUSIVE)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    locks_ = w.begin && locking.match(sql).hasMatch();
    // One statement only: anything after it (but blanks and a ';') is refused.
    if (tail) {
        QByteArray rest = QByteArray(tail).trimmed();
        while (rest.startsWith(';'))
            rest = rest.mid(1).trimmed();
        if (!rest.isEmpty()) {
            sqlite3_finalize(st_);
            st_ = nullptr;
            throw DbError(DbError::Kind::Sql, QStringLiteral("一次只能执行一条 SQL 语句。"));
        }
    }
}

void Statement::bind(const Params& params) {
    const int wanted = sqlite3_bind_parameter_count(st_);
    if (wanted != static_cast<int>(params.size()))
        throw DbError(DbError::Kind::Sql, QStringLiteral("SQL 语句的参数个数不符：需要 %1 个，给出 %2 个。")
                                              .arg(wanted)
                                              .arg(params.size()));
    if (texts_.size() < params.size()) texts_.resize(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        const int idx = static_cast<int>(i + 1);
        const Variant& p = params[i];
        int rc = SQLITE_OK;
        switch (p.type()) {
        case Variant::Type::Null:
            rc = sqlite3_bind_null(st_, idx);
            break;
        case Variant::Type::Integer:
            rc = sqlite3_bind_int64(st_, idx, p.Integer());
            break;
        case Variant::Type::Double:
            rc = sqlite3_bind_double(st_, idx, p.Double());
            break;
        case Variant::Type::Text: {
            // replaced only now: until this bind the mark still points at the old bytes
            QByteArray& t = texts_[i];
            t = p.Text().toUtf8();
            rc = sqlite3_bind_text64(st_, idx, t.constData(), static_cast<sqlite3_uint64>(t.size()),
                                     SQLITE_STATIC, SQLITE_UTF8);
            break;
        }
        }
        if (rc != SQLITE_OK) cnn_.fail(QStringLiteral("SQL 参数 %1 无法绑定").arg(idx));
    }
}

void Statement::Rebind(const Params& params) {
    if (alive_.expired()) throw DbError(DbError::Kind::NotOpen, QStringLiteral("数据库连接已经关闭。"));
    // reset only repeats the last step's error, which Step has already thrown;
    // bind sets every mark again, so nothing is left of the last values
    sqlite3_reset(st_);
    finishOwn();
    bind(params);
}

Statement::~Statement() {
    if (!st_ || alive_.expired()) return;
    sqlite3_reset(st_);
    try {
        finishOwn();
    } catch (const std::exception& e) {
        sys::LogError(QStringLiteral("结束语句"), QString::fromUtf8(e.what()));
    }
    sqlite3_finalize(st_);
}

// A write left before its end is kept, as the engine keeps the rows a
// statement outside a transaction wrote before it was reset.
void Statement::finishOwn() {
    if (!ownTx_) return;
    ownTx_ = false;
    cnn_.commitOwn();
}

bool Statement::Step() {
    if (alive_.expired()) throw DbError(DbError::Kind::NotOpen, QStringLiteral("数据库连接已经关闭。"));
    if (!writesFile_ && !control_ && !pragmaWrites_) {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        cnn_.fail(QStringLiteral("执行 SQL 语句失败"));
    }
    Connection& cnn = cnn_;
    sqlite3* db = cnn.db_.get();
    if (sqlite3_get_autocommit(db)) cnn.writeHeld_ = false; // whatever was open has ended
    if (!sqlite3_stmt_busy(st_) && writesFile_ && sqlite3_get_autocommit(db)) {
        cnn.beginOwn();
        ownTx_ = true;
    }
    // a PRAGMA that writes the file commits on its own: that commit is checked
    cnn.checkNextCommit_ = pragmaWrites_ && sqlite3_get_autocommit(db);
    cnn.committed_ = false;
    cnn.refusal_.reset();
    const int before = sqlite3_total_changes(db);
    const int rc = sqlite3_step(st_);
    cnn.checkNextCommit_ = false;
    if (writesFile_) cnn.fileChanges_ += sqlite3_total_changes(db) - before;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const bool own = ownTx_;
        ownTx_ = false;
        try {
            cnn.afterCommit(); // a commit refused by its check is told as that
            cnn.fail(QStringLiteral("执行 SQL 语句失败"));
        } catch (...) {
            if (own) cnn.rollbackQuietly();
            throw;
        }
    }
    if (sqlite3_get_autocommit(db)) {
        cnn.writeHeld_ = false; // a COMMIT, RELEASE or ROLLBACK ended the transaction
        cnn.afterCommit();      // the check after a commit
    } else if (!cnn.writeHeld_ && (locks_ || writesFile_ || pragmaWrites_)) {
        // the first check of a write transaction, once it holds the write lock
        cnn.checkHeld();
    }
    if (ownTx_ && rc == SQLITE_DONE) {
        ownTx_ = false;
        cnn.commitOwn();
    }
    return rc == SQLITE_ROW;
}

void Statement::Run() {
    while (Step()) {
    }
}

int Statement::ColumnCount() const {
    return sqlite3_column_count(st_);
}
QString Statement::ColumnName(int i) const {
    return QString::fromUtf8(sqlite3_column_name(st_, i));
}
QString Statement::ColumnDeclType(int i) const {
    const char* d = sqlite3_column_decltype(st_, i);
    return d ? QString::fromUtf8(d) : QString();
}
int64_t Statement::ColumnInt(int i) const {
    return sqlite3_column_int64(st_, i);
}

Variant Statement::Column(int i) const {
    switch (sqlite3_column_type(st_, i)) {
    case SQLITE_INTEGER:
        return Variant(static_cast<int64_t>(sqlite3_column_int64(st_, i)));
    case SQLITE_FLOAT:
        return Variant(sqlite3_column_double(st_, i));
    case SQLITE_NULL:
        return Variant();
    default:
        return Variant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i)),
                                         sqlite3_column_bytes(st_, i)));
    }
}

QByteArrayView Statement::ColumnText(int i) const {
    if (sqlite3_column_type(st_, i) != SQLITE_TEXT) return QByteArrayView();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
    return QByteArrayView(text, sqlite3_column_bytes(st_, i));
}

// ---- running ------------------------------------------------------------------------

int64_t Connection::Execute(const QString& sql, const Params& params) {
    Statement st(*this, sql, params);
    st.Run();
    return sqlite3_changes(db_.get());
}

Recordset Connection::Query(const QString& sql, const Params& params) {
    Recordset rs;
    rs.Open(*this, sql, params);
    return rs;
}

Variant Connection::Scalar(const QString& sql, const Params& params) {
    Statement st(*this, sql, params);
    if (!st.Step() || st.ColumnCount() == 0) return Variant();
    Variant v = st.Column(0);
    st.Run();
    return v;
}

bool Connection::Probe(const QString& sql) {
    if (!db_) return false;
    const QByteArray u = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db_.get(), u.constData(), u.size(), &raw, nullptr);
    sqlite3_finalize(raw);
    return rc == SQLITE_OK && raw != nullptr;
}

int64_t Connection::LastInsertRowId() const {
    return db_ ? sqlite3_last_insert_rowid(db_.get()) : 0;
}

Connection::ChangeMark Connection::Changes() {
    if (!db_) return ChangeMark{};
    // never throws: a version that cannot be read counts as unknown (-1)
    int64_t others = -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_.get(), "PRAGMA data_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        others = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return ChangeMark{fileChanges_, others};
}

void Connection::Transaction(const std::function<void()>& work) {
    if (!db_) throw DbError(DbError::Kind::NotOpen, QStringLiteral("数据库连接没有打开。"));
    if (txDepth_ > 0) { // nested: part of the outer transaction
        work();
        return;
    }
    Execute(QStringLiteral("BEGIN IMMEDIATE"));
    ++txDepth_;
    try {
        work();
    } catch (...) {
        --txDepth_;
        rollbackQuietly();
        throw;
    }
    --txDepth_;
    try {
        Execute(QStringLiteral("COMMIT"));
    } catch (...) {
        rollbackQuietly();
        throw;
    }
}

void Connection::Begin() {
    if (!db_) throw DbError(DbError::Kind::NotOpen, QStringLiteral("数据库连接没有打开。"));
    if (txDepth_ > 0) throw DbError(DbError::Kind::Sql, QStringLiteral("事务已经开始。"));
    Execute(QStringLiteral("BEGIN IMMEDIATE"));
    ++txDepth_;
}

bool Connection::Commit() {
    if (!db_ || txDepth_ == 0) return false;
    txDepth_ = 0;
    if (sqlite3_get_autocommit(db_.get())) return false; // the engine rolled it back
    try {
        Execute(QStringLiteral("COMMIT"));
    } catch (...) {
        Rollback();
        throw;
    }
    return true;
}

void Connection::Rollback() {
    txDepth_ = 0;
    rollbackQuietly();
}

void Connection::SetSynchronousFull(bool full) {
    Execute(full ? QStringLiteral("PRAGMA synchronous=FULL") : QStringLiteral("PRAGMA synchronous=NORMAL"));
}

DurabilityScope::~DurabilityScope() {
    try {
        c_.SetSynchronousFull(true);
    } catch (const std::exception& e) {
        sys::LogError(QStringLiteral("恢复 synchronous=FULL"), QString::fromUtf8(e.what()));
    }
}

void Connection::Create(const QString& path, const QString& password, const QString& schemaSql) {
    if (QFileInfo::exists(path))
        throw DbError(DbError::Kind::Sql, QStringLiteral("数据库文件“%1”已经存在。").arg(pathText(path)));
    sqlite3* raw = nullptr;
    const QByteArray p8 = QFile::encodeName(path);
    const int orc =
        sqlite3_open_v2(p8.constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle h(raw);
    if (orc != SQLITE_OK)
        throw DbError(DbError::Kind::Unreadable,
                      QStringLiteral("无法创建数据库文件“%1”：%2").arg(pathText(path), sqliteText(raw)));
    const QByteArray key = password.toUtf8();
    int rc = key.isEmpty() ? SQLITE_OK : sqlite3_key(raw, key.constData(), key.size()); // none: a plain file
    char* err = nullptr;
    if (rc == SQLITE_OK && !key.isEmpty())
        rc = sqlite3_exec(raw, cipherPageSize(kPageSize).constData(), nullptr, nullptr, &err);
    const QByteArray sql = schemaSql.toUtf8();
    if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, &err);
    if (rc == SQLITE_OK) rc = sqlite3_exec(raw, sql.constData(), nullptr, nullptr, &err);
    const QString msg = err ? QString::fromUtf8(err) : sqliteText(raw);
    if (err) sqlite3_free(err);
    h.reset();
    // the file is encrypted, and still only its owner may read it
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (rc != SQLITE_OK) {
        QFile::remove(path);
        QFile::remove(path + "-wal");
        QFile::remove(path + "-shm");
        throw DbError(DbError::Kind::Sql, QStringLiteral("建立数据库结构失败：") + msg);
    }
}

} // namespace db
