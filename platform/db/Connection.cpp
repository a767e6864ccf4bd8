#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "Connection.h"
#include "Recordset.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace db {

namespace {

QString sqliteText(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("database error");
}

// ---- Jet functions the stored SQL uses -------------------------------------

double argNumber(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_TEXT:
        return Val(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    default: return 0.0;
    }
}

bool argTrue(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_NULL) return false;
    return argNumber(v) != 0.0;
}

void fnIif(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_value(ctx, argTrue(argv[0]) ? argv[1] : argv[2]);
}

void fnCint(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, CInt(argNumber(argv[0])));
}

void fnInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, Int(argNumber(argv[0])));
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = argNumber(argv[0]);
    if (d == std::floor(d) && std::fabs(d) < 9e15)
        sqlite3_result_int64(ctx, static_cast<int64_t>(d));
    else
        sqlite3_result_double(ctx, d);
}

void registerFunctions(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "iif", 3, flags, nullptr, fnIif, nullptr, nullptr);
    sqlite3_create_function(db, "cint", 1, flags, nullptr, fnCint, nullptr, nullptr);
    sqlite3_create_function(db, "int", 1, flags, nullptr, fnInt, nullptr, nullptr);
    sqlite3_create_function(db, "val", 1, flags, nullptr, fnVal, nullptr, nullptr);
}

void bindAll(sqlite3_stmt* st, const Params& params) {
    for (size_t i = 0; i < params.size(); ++i) {
        const int idx = static_cast<int>(i + 1);
        const Variant& p = params[i];
        switch (p.type()) {
        case Variant::Type::Null: sqlite3_bind_null(st, idx); break;
        case Variant::Type::Integer: sqlite3_bind_int64(st, idx, std::get<int64_t>(p.raw())); break;
        case Variant::Type::Double: sqlite3_bind_double(st, idx, std::get<double>(p.raw())); break;
        case Variant::Type::Text: {
            QByteArray u = std::get<QString>(p.raw()).toUtf8();
            sqlite3_bind_text(st, idx, u.constData(), u.size(), SQLITE_TRANSIENT);
            break;
        }
        }
    }
}

QString quoteIdent(const QString& s) {
    QString q = s;
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

} // namespace

// ---- connection string --------------------------------------------------------

ConnectionString ConnectionString::parse(const QString& text) {
    ConnectionString cs;
    const QStringList parts = text.split(';', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        int eq = part.indexOf('=');
        if (eq < 0) {
            if (part.trimmed().isEmpty()) continue;
            throw DbError(DbError::Kind::BadConnectionString, QStringLiteral("连接字符串格式错误：") + part.trimmed());
        }
        const QString key = part.left(eq).trimmed().toLower();
        const QString value = part.mid(eq + 1);
        if (key == "provider")
            cs.provider = value.trimmed();
        else if (key == "data source")
            cs.dataSource = value.trimmed();
        else if (key.endsWith("database password"))
            cs.password = value;
    }
    if (!cs.provider.isEmpty() && cs.provider.compare("sqlcipher", Qt::CaseInsensitive) != 0)
        throw DbError(DbError::Kind::BadConnectionString, QStringLiteral("不支持的数据提供程序：") + cs.provider);
    if (cs.dataSource.isEmpty())
        throw DbError(DbError::Kind::BadConnectionString, QStringLiteral("连接字符串中没有数据库文件。"));
    return cs;
}

QString Connection::MakeConnectionString(const QString& path, const QString& password) {
    return QStringLiteral("provider=sqlcipher;data source=") + path + QStringLiteral(";database password=") +
           password + QStringLiteral(";persist security info=false;");
}

// ---- connection -----------------------------------------------------------------

Connection::~Connection() { Close(); }

void Connection::Close() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    txDepth_ = 0;
}

void Connection::Open(const QString& connectionString) {
    Close();
    const ConnectionString cs = ConnectionString::parse(connectionString);
    const QString path = cs.dataSource;
    QFileInfo fi(path);
    if (!fi.exists() || fi.isDir())
        throw DbError(DbError::Kind::Missing, QStringLiteral("找不到数据库文件“%1”。").arg(path));
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadWrite))
            throw DbError(DbError::Kind::Unreadable,
                          QStringLiteral("无法读写数据库文件“%1”：%2").arg(path, f.errorString()));
    }
    sqlite3* h = nullptr;
    const QByteArray p8 = QFile::encodeName(path);
    int rc = sqlite3_open_v2(p8.constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        QString msg = sqliteText(h);
        sqlite3_close_v2(h);
        throw DbError(DbError::Kind::Unreadable, QStringLiteral("无法打开数据库文件“%1”：%2").arg(path, msg));
    }
    const QByteArray key = cs.password.toUtf8();
    sqlite3_key(h, key.constData(), key.size());
    // With an encrypted file a wrong key only shows at the first read.
    char* err = nullptr;
    rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(h);
        const qint64 size = fi.size();
        if (rc == SQLITE_NOTADB && size >= 1024 && size % 1024 == 0)
            throw DbError(DbError::Kind::WrongPassword, QStringLiteral("数据库密码错误，无法打开数据库“%1”。").arg(path));
        throw DbError(DbError::Kind::Damaged, QStringLiteral("数据库文件“%1”已损坏，无法打开。").arg(path));
    }
    // A quick integrity check catches damaged pages behind a good first page.
    sqlite3_stmt* st = nullptr;
    bool healthy = false;
    if (sqlite3_prepare_v2(h, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const char* r = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        healthy = r && QByteArray(r) == "ok";
    }
    sqlite3_finalize(st);
    if (!healthy) {
        sqlite3_close_v2(h);
        throw DbError(DbError::Kind::Damaged, QStringLiteral("数据库文件“%1”已损坏，无法打开。").arg(path));
    }
    sqlite3_exec(h, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(h, 5000);
    registerFunctions(h);
    db_ = h;
    path_ = path;
}

void Connection::fail(const QString& what) const {
    throw DbError(DbError::Kind::Sql, what + QStringLiteral("：") + sqliteText(db_));
}

sqlite3_stmt* Connection::prepare(const QString& sql, const Params& params) {
    if (!db_) throw DbError(DbError::Kind::NotOpen, QStringLiteral("数据库连接没有打开。"));
    const QByteArray u = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, u.constData(), u.size(), &st, &tail) != SQLITE_OK || !st) {
        if (st) sqlite3_finalize(st);
        if (!st && sqlite3_errcode(db_) == SQLITE_OK)
            throw DbError(DbError::Kind::Sql, QStringLiteral("SQL 语句为空。"));
        fail(QStringLiteral("SQL 语句错误"));
    }
    // One statement only: anything after it (but blanks and a ';') is refused.
    if (tail) {
        QByteArray rest = QByteArray(tail).trimmed();
        while (rest.startsWith(';')) rest = rest.mid(1).trimmed();
        if (!rest.isEmpty()) {
            sqlite3_finalize(st);
            throw DbError(DbError::Kind::Sql, QStringLiteral("一次只能执行一条 SQL 语句。"));
        }
    }
    if (sqlite3_bind_parameter_count(st) != static_cast<int>(params.size())) {
        sqlite3_finalize(st);
        throw DbError(DbError::Kind::Sql, QStringLiteral("SQL 语句的参数个数不符：需要 %1 个，给出 %2 个。")
                                              .arg(sqlite3_bind_parameter_count(st))
                                              .arg(params.size()));
    }
    bindAll(st, params);
    return st;
}

int64_t Connection::Execute(const QString& sql, const Params& params) {
    sqlite3_stmt* st = prepare(sql, params);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) fail(QStringLiteral("执行 SQL 语句失败"));
    return sqlite3_changes(db_);
}

Recordset Connection::Query(const QString& sql, const Params& params) {
    Recordset rs;
    rs.Open(*this, sql, params);
    return rs;
}

Variant Connection::Scalar(const QString& sql, const Params& params) {
    Recordset rs = Query(sql, params);
    if (rs.Eof() || rs.FieldCount() == 0) return Variant();
    return rs[0];
}

int64_t Connection::LastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

void Connection::Transaction(const std::function<void()>& work) {
    if (!db_) throw DbError(DbError::Kind::NotOpen, QStringLiteral("数据库连接没有打开。"));
    if (txDepth_ > 0) { // nested: part of the outer transaction
        work();
        return;
    }
    Execute("BEGIN IMMEDIATE");
    ++txDepth_;
    try {
        work();
    } catch (...) {
        --txDepth_;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    --txDepth_;
    try {
        Execute("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Connection::SetSynchronousFull(bool full) {
    Execute(full ? QStringLiteral("PRAGMA synchronous=FULL") : QStringLiteral("PRAGMA synchronous=NORMAL"));
}

void Connection::Create(const QString& path, const QString& password, const QString& schemaSql) {
    if (QFileInfo::exists(path))
        throw DbError(DbError::Kind::Sql, QStringLiteral("数据库文件“%1”已经存在。").arg(path));
    sqlite3* h = nullptr;
    const QByteArray p8 = QFile::encodeName(path);
    if (sqlite3_open_v2(p8.constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        QString msg = sqliteText(h);
        sqlite3_close_v2(h);
        throw DbError(DbError::Kind::Unreadable, QStringLiteral("无法创建数据库文件“%1”：%2").arg(path, msg));
    }
    const QByteArray key = password.toUtf8();
    sqlite3_key(h, key.constData(), key.size());
    char* err = nullptr;
    const QByteArray sql = schemaSql.toUtf8();
    int rc = sqlite3_exec(h, "PRAGMA journal_mode=WAL", nullptr, nullptr, &err);
    if (rc == SQLITE_OK) rc = sqlite3_exec(h, sql.constData(), nullptr, nullptr, &err);
    QString msg = err ? QString::fromUtf8(err) : QString();
    if (err) sqlite3_free(err);
    sqlite3_close_v2(h);
    // the file is encrypted, and still only its owner may read it
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (rc != SQLITE_OK) {
        QFile::remove(path);
        QFile::remove(path + "-wal");
        QFile::remove(path + "-shm");
        throw DbError(DbError::Kind::Sql, QStringLiteral("建立数据库结构失败：") + msg);
    }
}

// ---- recordset --------------------------------------------------------------------

void Recordset::load(Connection& cnn, const QString& sql, const Params& params, bool withRowId) {
    Close();
    sqlite3_stmt* st = cnn.prepare(sql, params);
    const int cols = sqlite3_column_count(st);
    const int first = withRowId ? 1 : 0;
    for (int c = first; c < cols; ++c) {
        names_ << QString::fromUtf8(sqlite3_column_name(st, c));
        const char* decl = sqlite3_column_decltype(st, c);
        declTypes_ << (decl ? QString::fromUtf8(decl) : QString());
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<Variant> row;
        row.reserve(cols - first);
        for (int c = first; c < cols; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(st, c))); break;
            case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st, c)); break;
            case SQLITE_NULL: row.emplace_back(); break;
            default:
                row.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                   sqlite3_column_bytes(st, c)));
            }
        }
        if (withRowId) rowIds_.push_back(sqlite3_column_int64(st, 0));
        rows_.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        names_.clear();
        declTypes_.clear();
        rows_.clear();
        rowIds_.clear();
        cnn.fail(QStringLiteral("读取数据失败"));
    }
    cnn_ = &cnn;
    open_ = true;
    pos_ = 0;
}

void Recordset::Open(Connection& cnn, const QString& sql, const Params& params) {
    load(cnn, sql, params, false);
    updatable_ = false;
}

void Recordset::OpenTable(Connection& cnn, const QString& table, const QString& where, const Params& params,
                          const QString& orderBy) {
    QString sql = QStringLiteral("SELECT rowid, * FROM ") + quoteIdent(table);
    if (!where.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.trimmed().isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
    load(cnn, sql, params, true);
    updatable_ = true;
    table_ = table;
}

void Recordset::Close() {
    open_ = false;
    updatable_ = false;
    names_.clear();
    declTypes_.clear();
    rows_.clear();
    rowIds_.clear();
    dirty_.clear();
    edit_ = Edit::None;
    pos_ = 0;
}

int Recordset::FieldIndex(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const std::vector<Variant>& Recordset::current() const {
    if (!open_) throw DbError(DbError::Kind::NotOpen, QStringLiteral("记录集没有打开。"));
    if (pos_ < 0 || pos_ >= static_cast<long>(rows_.size()))
        throw DbError(DbError::Kind::Sql, QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前记录已被删除。"));
    return rows_[pos_];
}

Field Recordset::Fields(int i) const {
    const auto& row = current();
    if (i < 0 || i >= static_cast<int>(row.size()))
        throw DbError(DbError::Kind::Sql, QStringLiteral("在对应所需名称或序数的集合中，未找到项目：%1").arg(i));
    return Field(names_[i], row[i]);
}

Field Recordset::Fields(const QString& name) const {
    const int i = FieldIndex(name);
    if (i < 0) throw DbError(DbError::Kind::Sql, QStringLiteral("在对应所需名称或序数的集合中，未找到项目：%1").arg(name));
    return Fields(i);
}

void Recordset::AddNew() {
    if (!updatable_) throw DbError(DbError::Kind::Sql, QStringLiteral("记录集是只读的。"));
    if (edit_ != Edit::None) Update();
    rows_.emplace_back(names_.size());
    rowIds_.push_back(0);
    pos_ = static_cast<long>(rows_.size()) - 1;
    dirty_.assign(names_.size(), false);
    edit_ = Edit::Adding;
}

void Recordset::SetField(int i, const Variant& v) {
    if (!updatable_) throw DbError(DbError::Kind::Sql, QStringLiteral("记录集是只读的。"));
    current();
    if (i < 0 || i >= names_.size())
        throw DbError(DbError::Kind::Sql, QStringLiteral("在对应所需名称或序数的集合中，未找到项目：%1").arg(i));
    if (edit_ == Edit::None) {
        edit_ = Edit::Changing;
        dirty_.assign(names_.size(), false);
    }
    rows_[pos_][i] = v;
    dirty_[i] = true;
}

void Recordset::SetField(const QString& name, const Variant& v) {
    const int i = FieldIndex(name);
    if (i < 0) throw DbError(DbError::Kind::Sql, QStringLiteral("在对应所需名称或序数的集合中，未找到项目：%1").arg(name));
    SetField(i, v);
}

void Recordset::Update() {
    if (edit_ == Edit::None) return;
    QStringList cols;
    Params vals;
    for (int i = 0; i < names_.size(); ++i)
        if (dirty_[i]) {
            cols << quoteIdent(names_[i]);
            vals.push_back(rows_[pos_][i]);
        }
    if (edit_ == Edit::Adding) {
        QString sql;
        if (cols.isEmpty())
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdent(table_));
        else
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdent(table_), cols.join(','), QStringList(cols.size(), "?").join(','));
        cnn_->Execute(sql, vals);
        rowIds_[pos_] = cnn_->LastInsertRowId();
        // Read back what the database made of the row (defaults, assigned ids).
        Recordset back;
        back.load(*cnn_, QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid=?").arg(quoteIdent(table_)),
                  {Variant(rowIds_[pos_])}, true);
        if (!back.rows_.empty()) rows_[pos_] = back.rows_.front();
    } else if (!cols.isEmpty()) {
        QStringList sets;
        for (const QString& c : cols) sets << c + "=?";
        vals.push_back(Variant(rowIds_[pos_]));
        cnn_->Execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(quoteIdent(table_), sets.join(',')), vals);
    }
    edit_ = Edit::None;
    dirty_.clear();
}

void Recordset::CancelUpdate() {
    if (edit_ == Edit::Adding) {
        rows_.erase(rows_.begin() + pos_);
        rowIds_.erase(rowIds_.begin() + pos_);
        pos_ = static_cast<long>(rows_.size());
    }
    edit_ = Edit::None;
    dirty_.clear();
}

void Recordset::Delete() {
    if (!updatable_) throw DbError(DbError::Kind::Sql, QStringLiteral("记录集是只读的。"));
    current();
    if (edit_ == Edit::Adding) {
        CancelUpdate();
        return;
    }
    cnn_->Execute(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoteIdent(table_)), {Variant(rowIds_[pos_])});
    rows_.erase(rows_.begin() + pos_);
    rowIds_.erase(rowIds_.begin() + pos_);
    // As in ADO, MoveNext after a Delete reaches the row that followed it.
    --pos_;
    edit_ = Edit::None;
}

} // namespace db
