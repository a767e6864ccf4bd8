#include "InitDb.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "sys/System.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QString settingIn(const QString& dir, const char* key) {
    const QString saved = sys::ProgramDir();
    sys::SetProgramDir(dir);
    const QString v = sys::Setting(key);
    sys::SetProgramDir(saved);
    return v;
}
} // namespace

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
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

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
    EXPECT_EQ(c.Scalar("SELECT count(*) FROM e_userqxen WHERE enable=1 AND userid=?", {u["id"]}).toInt(), items);
    EXPECT_EQ(c.Scalar("SELECT title FROM e_userqx WHERE contra='M_KsPk'").toString(), "自动排课");

    db::Connection rights;
    rights.Open(db::Connection::MakeConnectionString(tmp.path() + "/rights.dat",
                                                     settingIn(tmp.path(), "RightsFilePassword")));
    EXPECT_EQ(rights.Scalar("SELECT count(*) FROM e_userqx").toInt(), items);
    db::Connection wrong;
    EXPECT_THROW(wrong.Open(db::Connection::MakeConnectionString(tmp.path() + "/rights.dat", pw)), db::DbError);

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
        if (c.withName) args << "--admin-name" << "admin";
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
