/*
 * Sets up a new installation folder, which InitDb drives end to end. It refuses when the database
 * file already exists or the administrator is incomplete, creates the folder and makes both
 * passwords and the administrator's hash before any file is written. Then, under an owner-only
 * umask, it creates the database from the embedded schema and, in one transaction, adds the right
 * items, the administrator and a grant of each right. Last come the settings and the rights file.
 * Any exception after that point removes the database and its -wal and -shm files and is returned
 * as Failed.
 */
#include "tools/InitDb.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "sys/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it lives in this free function, which
// SchemaSql and RightItems call on each use.
static void initResources() {
    Q_INIT_RESOURCE(tolvane_data);
}

namespace {
// While it lives, the files made are their owner's alone from their first
// byte: the database, the rights file and their -journal, -wal and -shm
// files never exist with wider rights, not even for a moment.
class OwnerOnlyFiles {
  public:
    // umask returns the mask it replaces, which is kept to be put back on destruction; the mask is
    // process-wide, so anything created meanwhile by any thread is also owner-only.
    OwnerOnlyFiles() : saved_(::umask(077)) {}
    ~OwnerOnlyFiles() { ::umask(saved_); }
    // Copying is deleted so the saved mask is restored exactly once.
    OwnerOnlyFiles(const OwnerOnlyFiles&) = delete;
    OwnerOnlyFiles& operator=(const OwnerOnlyFiles&) = delete;

  private:
    mode_t saved_;
};
} // namespace

QString SchemaSql() {
    initResources();
    QFile f(QStringLiteral(":/data/schema.sql"));
    // An unreadable resource gives empty text, which is then handed to Create as the schema.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

QList<RightItem> RightItems() {
    initResources();
    QList<RightItem> items;
    QFile f(QStringLiteral(":/data/rights.tsv"));
    if (!f.open(QIODevice::ReadOnly)) return items;
    // Only a '#' in the first column marks a comment; each other non-blank line needs at least
    // three tab-separated fields, and extra fields are ignored.
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
        const QStringList p = line.split('\t');
        // Column 0 fills contra, column 1 title and column 2 detail, following RightItem's member
        // order; trimming also drops a trailing carriage return.
        if (p.size() >= 3) items.append({p[0].trimmed(), p[1].trimmed(), p[2].trimmed()});
    }
    return items;
}

QString RandomLetters(int n) {
    QString s;
    while (s.size() < n) {
        unsigned char b[32];
        // A failed random source gives empty text, which InitDb treats as failure; n of zero or
        // less also gives empty text, since the loop never runs.
        if (!sys::SecureRandom(b, sizeof b)) return {};
        // Bytes 0 to 233 are kept and 234 to 255 dropped, so each letter is equally likely: byte
        // 53 gives 53 % 26 = 1, 'b', while byte 240 is skipped.
        for (unsigned char c : b)
            if (c < 26 * 9 && s.size() < n) s += QChar('a' + c % 26); // unbiased: 234 = 26*9
    }
    return s;
}

void WriteRightsFile(const QString& path, const QString& password) {
    const OwnerOnlyFiles ownerOnly;
    // An older file at the path is removed, so Create always starts an empty database holding only
    // e_userqx.
    QFile::remove(path);
    db::Connection::Create(
        path, password,
        QStringLiteral("CREATE TABLE e_userqx (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT "
                       "COLLATE NOCASE, detail TEXT, contra TEXT COLLATE NOCASE, modname TEXT "
                       "COLLATE NOCASE);"));
    db::Connection c;
    c.Open(db::Connection::MakeConnectionString(path, password));
    c.Transaction([&] { InsertRightItems(c); });
}

void InsertRightItems(db::Connection& c) {
    // Every item gets the same modname, the text InitDb also stores as the administrator's qx.
    for (const RightItem& r : RightItems())
        c.Execute("INSERT INTO e_userqx (title, detail, contra, modname) VALUES (?,?,?,?)",
                  {r.title, r.detail, r.contra, QStringLiteral("排课管理")});
}

sys::Status InitDb(const QString& dirIn, const QString& adminName, const QString& adminPassword) {
    using sys::Status;
    const QString dir = QDir(dirIn).absolutePath();
    const QString dbPath = dir + QStringLiteral("/qv_nb");
    // This check comes before any validation or folder creation, so an existing installation is
    // never touched.
    if (QFileInfo::exists(dbPath))
        return Status::Refused(QStringLiteral("数据库“%1”已经存在，没有做任何改动。").arg(dbPath));
    if (adminName.trimmed().isEmpty() || adminPassword.isEmpty())
        return Status::Refused(QStringLiteral("管理员的用户名和密码都不能为空。"));
    if (!QDir().mkpath(dir)) return Status::Failed(QStringLiteral("无法创建文件夹“%1”。").arg(dir));

    // The secrets and the hash are made before any file exists, so a failed random source leaves
    // the folder as it was.
    const QString dbPassword = RandomLetters(kDatabaseKeyLetters);
    const QString rightsPassword = RandomLetters(16);
    const QString hash = sys::HashPassword(adminPassword);
    if (dbPassword.isEmpty() || rightsPassword.isEmpty() || hash.isEmpty())
        return Status::Failed(QStringLiteral("系统无法产生随机数，没有创建数据库。"));

    const OwnerOnlyFiles ownerOnly; // after the folder, which keeps the usual rights
    try {
        db::Connection::Create(dbPath, dbPassword, SchemaSql());
        db::Connection c;
        c.Open(db::Connection::MakeConnectionString(dbPath, dbPassword));
        c.Transaction([&] {
            InsertRightItems(c);
            c.Execute("INSERT INTO e_user (name, pwd, qx, admin) VALUES (?,?,?,0)",
                      {adminName.trimmed(), hash, QStringLiteral("排课管理")});
            const int64_t uid = c.LastInsertRowId();
            // Each e_userqx row, i.e. every right item just inserted, is enabled for the new user
            // inside the same transaction as the user.
            c.Execute("INSERT INTO e_userqxen (qxid, userid, enable) SELECT id, ?, 1 FROM e_userqx", {uid});
        });
        c.Close();
        // the first setting that cannot be written ends the creation, naming why
        auto write = [&](const char* key, const QString& value) {
            const sys::Status written = sys::WriteSetting(key, value, dir);
            // Turning a failed setting into an exception sends it through the same cleanup as a
            // database error.
            if (!written) throw db::DbError(db::DbError::Kind::Sql, written.message());
        };
        write("DatabasePassword", dbPassword);
        write("RightsFilePassword", rightsPassword);
        auto keep = [&](const char* key, const QString& value) {
            // keep what an administrator already set
            QString saved = sys::ProgramDir();
            sys::SetProgramDir(dir);
            const bool has = !sys::Setting(key).isEmpty();
            sys::SetProgramDir(saved);
            if (!has) write(key, value);
        };
        keep("HomePage", QStringLiteral("https://tolvane.example/"));
        keep("ContactText", QStringLiteral("如有问题，请与学校的信息中心联系。"));
        keep("SystemInfoProgram", QString());
        // WriteRightsFile sets its own owner-only mask and puts back this one's 077 on return; the
        // outer guard restores the original afterwards.
        WriteRightsFile(dir + QStringLiteral("/rights.dat"), rightsPassword);
    } catch (const std::exception& e) {
        // Only the database files are removed here; settings already written and the rights file
        // are not.
        QFile::remove(dbPath);
        QFile::remove(dbPath + "-wal");
        QFile::remove(dbPath + "-shm");
        return Status::Failed(QString::fromUtf8(e.what()));
    }
    return Status::Done({},
                        QStringLiteral("已创建数据库“%1”和管理员“%2”。").arg(dbPath, adminName.trimmed()));
}
