#include "tools/InitDb.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "sys/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

namespace {
QString settingIn(const QString& dir, const char* key) {
    const QString saved = sys::ProgramDir();
    sys::SetProgramDir(dir);
    const QString v = sys::Setting(key);
    sys::SetProgramDir(saved);
    return v;
}

// Notes the rights of every file SQLite opens right after it has opened it,
// before anything could narrow them: the database files through the open of
// the default file system layer, the shared-memory file when it is mapped.
// Installed as the default layer while it lives; everything else passes.
class CreationModes {
  public:
    CreationModes() {
        real_ = sqlite3_vfs_find(nullptr);
        watch_ = *real_;
        watch_.zName = "tolvane-creation-modes";
        watch_.xOpen = &CreationModes::open;
        sqlite3_vfs_register(&watch_, 1);
    }
    ~CreationModes() {
        sqlite3_vfs_unregister(&watch_);
        sqlite3_vfs_register(real_, 1);
    }
    // file name (without its folder) -> rights at creation
    static std::map<QString, int>& Modes() {
        static std::map<QString, int> m;
        return m;
    }

  private:
    static void note(const QString& path) {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0)
            Modes().emplace(QFileInfo(path).fileName(), int(st.st_mode & 0777));
    }
    static int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        const int rc = real_->xOpen(real_, name, f, flags, outFlags);
        if (rc != SQLITE_OK || !name || !f->pMethods) return rc;
        note(QString::fromUtf8(name));
        paths()[f] = QString::fromUtf8(name);
        if (!realMethods_) {
            realMethods_ = f->pMethods;
            methods_ = *f->pMethods;
            methods_.xShmMap = &CreationModes::shmMap;
        }
        if (f->pMethods == realMethods_) f->pMethods = &methods_;
        return rc;
    }
    static int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p) {
        const int rc = realMethods_->xShmMap(f, page, size, extend, p);
        note(paths()[f] + QStringLiteral("-shm"));
        return rc;
    }
    static std::map<sqlite3_file*, QString>& paths() {
        static std::map<sqlite3_file*, QString> m;
        return m;
    }
    static inline sqlite3_vfs* real_ = nullptr;
    static inline const sqlite3_io_methods* realMethods_ = nullptr;
    static inline sqlite3_io_methods methods_{};
    sqlite3_vfs watch_{};
};
} // namespace

// The database, the rights file and their companion files are their owner's
// alone from the moment they exist, whatever the process's file mask; the
// mask is the caller's again afterwards.
TEST(InitDb, CreatesEveryDatabaseFileForItsOwnerOnly) {
    QTemporaryDir tmp;
    const mode_t saved = ::umask(022); // the usual mask: without care files would be 0644
    CreationModes::Modes().clear();
    sys::SetPasswordIterations(1000);
    {
        CreationModes watch;
        const sys::Status r = InitDb(tmp.path(), "admin", "pw");
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
    }
    sys::SetPasswordIterations(0);
    EXPECT_EQ(::umask(saved), mode_t(022));
    const std::map<QString, int> modes = CreationModes::Modes();
    for (const char* f :
         {"qv_nb", "qv_nb-wal", "qv_nb-shm", "rights.dat", "rights.dat-wal", "rights.dat-shm"})
        EXPECT_TRUE(modes.count(f)) << f;
    for (const auto& [file, mode] : modes)
        EXPECT_EQ(mode, 0600) << file.toStdString();
    for (const QString& f : QDir(tmp.path()).entryList(QDir::Files))
        EXPECT_EQ(QFileInfo(tmp.path() + '/' + f).permissions() & 0x0077, 0) << f.toStdString();
}

TEST(InitDb, CreatesDatabaseSettingsAdminAndRightsFile) {
    QTemporaryDir tmp;
    sys::SetPasswordIterations(1000);
    const sys::Status r = InitDb(tmp.path(), " 管理员甲 ", "black or white");
    sys::SetPasswordIterations(0);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();

    const QString pw = settingIn(tmp.path(), "DatabasePassword");
    // at least 128 bits: 26^28 > 2^128
    EXPECT_TRUE(QRegularExpression("^[a-z]{28,}$").match(pw).hasMatch()) << pw.toStdString();
    EXPECT_EQ(QFileInfo(sys::SettingsPath(tmp.path())).permissions() & 0x0077, 0); // owner only
    EXPECT_EQ(QFile::permissions(sys::SettingsPath(tmp.path())),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);

    db::Connection c;
    c.Open(db::Connection::MakeConnectionString(tmp.path() + "/qv_nb", pw));
    db::Recordset u = c.Query("SELECT * FROM e_user");
    ASSERT_EQ(u.RecordCount(), 1);
    EXPECT_EQ(u["name"].toString(), "管理员甲");
    EXPECT_EQ(u["admin"].toInt(), 0);
    EXPECT_EQ(u["qx"].toString(), "排课管理");
    const QString hash = u["pwd"].toString();
    EXPECT_FALSE(hash.contains("black"));
    EXPECT_TRUE(hash.startsWith("pbkdf2-sha256$1000$"));
    EXPECT_TRUE(sys::VerifyPassword("black or white", hash));
    EXPECT_FALSE(sys::VerifyPassword("black or whitE", hash));

    const int items = c.Scalar("SELECT count(*) FROM e_userqx WHERE modname='排课管理'").toInt();
    EXPECT_EQ(items, RightItems().size());
    EXPECT_GT(items, 40);
    EXPECT_EQ(c.Scalar("SELECT count(*) FROM e_userqxen WHERE enable=1 AND userid=?", {u["id"]}).toInt(),
              items);
    EXPECT_EQ(c.Scalar("SELECT title FROM e_userqx WHERE contra='M_KsPk'").toString(), "自动排课");

    db::Connection rights;
    rights.Open(db::Connection::MakeConnectionString(tmp.path() + "/rights.dat",
                                                     settingIn(tmp.path(), "RightsFilePassword")));
    EXPECT_EQ(rights.Scalar("SELECT count(*) FROM e_userqx").toInt(), items);
    db::Connection wrong;
    EXPECT_THROW(wrong.Open(db::Connection::MakeConnectionString(tmp.path() + "/rights.dat", pw)),
                 db::DbError);

    // a second run refuses to touch the existing database
    const sys::Status again = InitDb(tmp.path(), "x", "y");
    EXPECT_TRUE(again.refused());
    EXPECT_EQ(settingIn(tmp.path(), "DatabasePassword"), pw);
}

TEST(InitDb, DefaultHashIsStrong) {
    const QString h = sys::HashPassword("pw");
    EXPECT_TRUE(h.startsWith("pbkdf2-sha256$600000$"));
    EXPECT_NE(h, sys::HashPassword("pw")); // salted
    EXPECT_FALSE(sys::VerifyPassword("pw", "pw"));
}

TEST(InitDb, ToolAndProgramEndToEnd) {
    QTemporaryDir tmp;
    QFile pwf(tmp.path() + "/pw");
    ASSERT_TRUE(pwf.open(QIODevice::WriteOnly));
    pwf.write("secret\n");
    pwf.close();
    QProcess p;
    p.start(INITDB_EXE, {"--dir", tmp.path() + "/inst", "--admin-name", "admin", "--admin-password-file",
                         tmp.path() + "/pw"});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(tmp.path() + "/inst/qv_nb"));
    p.start(INITDB_EXE, {"--dir", tmp.path() + "/inst", "--admin-name", "admin", "--admin-password-file",
                         tmp.path() + "/pw"});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_NE(p.exitCode(), 0);
}

// A password file stands for a run without a terminal: an empty one (or one
// without a name beside it) ends the tool with a message, never with a prompt.
TEST(InitDb, EmptyPasswordFileFailsWithoutPrompting) {
    QTemporaryDir tmp;
    struct Case {
        const char* content;
        bool withName;
    } cases[] = {{"", true}, {"\n", true}, {"\r\nsecond line", true}, {"secret\n", false}};
    for (const Case& c : cases) {
        QFile pwf(tmp.path() + "/pw");
        ASSERT_TRUE(pwf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        pwf.write(c.content);
        pwf.close();
        QStringList args{"--dir", tmp.path() + "/inst", "--admin-password-file", tmp.path() + "/pw"};
        if (c.withName)
            args << "--admin-name"
                 << "admin";
        QProcess p;
        p.start(INITDB_EXE, args);
        ASSERT_TRUE(p.waitForStarted());
        p.write("typed\ntyped\ntyped\n"); // a prompt would read these
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_NE(p.exitCode(), 0) << c.content;
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty()) << c.content; // no prompt was written
        EXPECT_FALSE(QString::fromUtf8(p.readAllStandardError()).isEmpty()) << c.content;
        EXPECT_FALSE(QFile::exists(tmp.path() + "/inst/qv_nb")) << c.content;
    }
}

// Without a password file the tool asks on its input. The end of the input
// (no input at all, Ctrl+D, the end of a file) ends it at once with a message
// that names it; an empty answer is asked again.
TEST(InitDb, EndOfInputStopsTheQuestionsAtOnce) {
    QTemporaryDir tmp;
    const QString endMessage = QStringLiteral("输入已结束");
    const struct Case {
        const char* what;
        QByteArray input;
        const char* before; // said before the end of the input
    } cases[] = {
        {"no input at all", "", ""},
        {"the name, then nothing", "admin\n", ""},
        {"an empty name, then nothing", "\n", "用户名不能为空。"},
        {"a password once, then nothing", "admin\nsecret\n", ""},
        {"an empty password twice, then nothing", "admin\n\n\n", "密码不能为空。"},
        {"a name without the end of its line", "admin", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess p;
        p.start(INITDB_EXE, {"--dir", tmp.path() + "/inst"});
        ASSERT_TRUE(p.waitForStarted());
        p.write(c.input);
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_NE(p.exitCode(), 0);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(err.contains(endMessage)) << err.toStdString();
        EXPECT_EQ(err.count(endMessage), 1) << err.toStdString();
        EXPECT_EQ(err.count(QStringLiteral("不能为空")), QString::fromUtf8(c.before).isEmpty() ? 0 : 1)
            << err.toStdString();
        EXPECT_FALSE(QFile::exists(tmp.path() + "/inst/qv_nb"));
    }
    // answers on the input go through as before
    QProcess p;
    p.start(INITDB_EXE, {"--dir", tmp.path() + "/inst"});
    ASSERT_TRUE(p.waitForStarted());
    p.write("\nadmin\nsecret\nsecret\n"); // an empty name is asked again
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(tmp.path() + "/inst/qv_nb"));
}
