/*
 * Checks the shell's base helpers and its start: GUID text in both forms and the failure value a
 * test hook forces, the pinyin initials of names, ticking or unticking every row of a list, the
 * database path built from a folder, and Main, which either opens the database or refuses with one
 * message box. Tests of Main close the fixture's Cnn first so that Main opens it itself. They swap
 * in their own startup-windows callback through SetStartupWindows and set it back to nullptr
 * afterwards. Message boxes are recorded by ui::msgtest, so a refusal is checked by the count,
 * text and title of what was recorded.
 */
#include "tests/support/FileFaults.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestDb.h"

#include "shell/Globals.h"
#include "shell/Helpers.h"
#include "shell/windows/ListFill.h"
#include "shell/windows/Main.h"
#include "sys/System.h"
#include "ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTreeWidget>
#include <functional>
#include <unistd.h>

class Foundation : public testdb::DbTest {};

TEST(Guid, FormUniquenessAndFailureValue) {
    const QRegularExpression form("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$");
    QSet<QString> seen;
    for (int i = 0; i < 2000; ++i) {
        const QString g = CreateGUIDEx();
        // 38 characters are 32 hex digits, four hyphens and the two braces; CreateGUID gives the
        // same digits in upper case with no braces, as the check below shows.
        ASSERT_EQ(g.size(), 38);
        ASSERT_TRUE(form.match(g).hasMatch()) << g.toStdString();
        seen.insert(g);
    }
    // All 2000 calls must give distinct values, or the set would hold fewer.
    EXPECT_EQ(seen.size(), 2000);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(CreateGUID())
                    .hasMatch());
    // The hook makes both forms return the zero value until it is switched off again, which the
    // test does before it ends so later tests get real GUIDs.
    SetGuidFailureForTest(true);
    EXPECT_EQ(CreateGUID(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(CreateGUIDEx(), "{00000000-0000-0000-0000-000000000000}");
    SetGuidFailureForTest(false);
}

TEST_F(Foundation, FailedGuidMakesTheSecondInsertFailAtTheDatabase) {
    // With the hook on, both rows get the same id, so the first insert goes in and the second must
    // be refused by the database with db::DbError.
    SetGuidFailureForTest(true);
    Cnn.Execute("INSERT INTO dm_zc VALUES (?,?)", {CreateGUIDEx(), "a"});
    EXPECT_THROW(Cnn.Execute("INSERT INTO dm_zc VALUES (?,?)", {CreateGUIDEx(), "b"}), db::DbError);
    SetGuidFailureForTest(false);
}

TEST(PyCode, ExamplesAndTableEdges) {
    struct Case {
        QString in, want;
    };
    const Case cases[] = {
        {"张三", "ZS"},    {"高一(3)班", "GY(3)B"},
        {"王小明", "WXM"}, {"李 四", "L S"},
        {"abc", "ABC"},    {"初一2班", "CY2B"},
        {"亍", "亍"},      {"", ""},
        {"啊", "A"}, // B0A1, first of the table
        {"座", "Z"}, // D7F9, last of level 1
        {"薄", "B"}, // B0A1..: 薄 B1A1 (B)
        {"芭", "B"}, // B0C5, first B
        {"澳", "A"}, // B0C4, last A
        {"哦", "O"},       {"（", "（"},
        {"ａ", "Ａ"},      {"€", "€"},
        {"😀", "??"},       {"語", "Z"} /* GBK D55A falls inside the Z range */,
        {"한", "?"},       {"高三", "GS"},
    };
    for (const Case& c : cases) {
        const QString got = GetPyCode(c.in);
        EXPECT_EQ(got, c.want) << c.in.toStdString() << " -> " << got.toStdString();
        // Each character maps to exactly one output character, so the lengths match; the emoji is
        // two UTF-16 units in a QString, hence its two question marks.
        EXPECT_EQ(got.size(), c.in.size());
    }
}

TEST(CheckAll, FlagOneChecksAnythingElseUnchecks) {
    QTreeWidget list;
    // Called on an empty list first: the test only requires that this returns.
    CheckAllItems(1, &list); // empty list: nothing happens
    for (int i = 0; i < 3; ++i) {
        auto* it = new QTreeWidgetItem(&list, QStringList{QString::number(i)});
        it->setCheckState(0, i == 1 ? Qt::Checked : Qt::Unchecked);
    }
    // Flag 1 ticks every row whatever its state was (row 1 was already ticked); flag 2 then
    // unticks them all.
    CheckAllItems(1, &list);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.topLevelItem(i)->checkState(0), Qt::Checked);
    CheckAllItems(2, &list);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.topLevelItem(i)->checkState(0), Qt::Unchecked);
}

TEST(DbPath, FolderAndFileWithOneSeparator) {
    // A trailing separator on the folder is not doubled, and the root folder gives /qv_nb rather
    // than //qv_nb.
    EXPECT_EQ(DbPathIn("/opt/排课"), "/opt/排课/qv_nb");
    EXPECT_EQ(DbPathIn("/opt/排课/"), "/opt/排课/qv_nb");
    EXPECT_EQ(DbPathIn("/"), "/qv_nb");
    // GetDbPath takes its folder from the program directory set here; it is cleared again at the
    // end so the next test does not see /srv/tolvane.
    sys::SetProgramDir("/srv/tolvane");
    EXPECT_EQ(GetDbPath(), "/srv/tolvane/qv_nb");
    sys::SetProgramDir(QString());
}

TEST_F(Foundation, MainOpensTheDatabaseAndLeavesModelEmpty) {
    // Closed first so that the connection left open afterwards is the one Main opened; a normal
    // start returns 0, shows no box and leaves no model chosen.
    Cnn.Close();
    EXPECT_EQ(Main(), 0);
    EXPECT_TRUE(Cnn.IsOpen());
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    EXPECT_EQ(S_Xn, "");
    EXPECT_FALSE(ModelChosen());
}

TEST_F(Foundation, MainFailsWithTheErrorTextWhenThePasswordIsWrong) {
    Cnn.Close();
    // The settings in dir() now hold a password the test database was not made with.
    EXPECT_TRUE(sys::WriteSetting("DatabasePassword", "another", dir()).ok());
    bool shown = false;
    // An empty startup callback, so a start that got past the database would open no windows; it
    // is reset to nullptr right after Main.
    SetStartupWindows([] {});
    EXPECT_NE(Main(), 0);
    SetStartupWindows(nullptr);
    EXPECT_FALSE(Cnn.IsOpen());
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_TRUE(ui::msgtest::Shown()[0].text.contains("密码")) << ui::msgtest::Shown()[0].text.toStdString();
    EXPECT_EQ(ui::msgtest::Shown()[0].title, "Tolvane");
    EXPECT_FALSE(shown);
}

TEST_F(Foundation, MainFailsWhenTheFileIsMissing) {
    Cnn.Close();
    // With the file gone, Main must refuse with one box whose text has 找不到.
    QFile::remove(dbPath());
    EXPECT_NE(Main(), 0);
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_TRUE(ui::msgtest::Shown()[0].text.contains("找不到"));
}

// Started on a full disk, where the files the database keeps beside itself
// cannot be made: the box names the full disk and says that nothing was
// changed; no window opens.
TEST_F(Foundation, MainOnAFullDiskSaysTheDiskIsFullAndNothingChanged) {
    Cnn.Close();
    testdb::FullDisk disk;
    disk.Fill();
    // started is static so that the capture-free lambda can set it; it is cleared first because a
    // static keeps its value from any earlier run of the test.
    static bool started;
    started = false;
    SetStartupWindows([] { started = true; });
    EXPECT_NE(Main(), 0);
    SetStartupWindows(nullptr);
    EXPECT_FALSE(started);
    EXPECT_FALSE(Cnn.IsOpen());
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    const QString shown = ui::msgtest::Shown()[0].text;
    EXPECT_TRUE(shown.contains("磁盘空间已满")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("数据库中的内容没有任何改动")) << shown.toStdString();
    // The box must describe the full disk in its own words rather than pass on the database
    // library's raw disk I/O error text.
    EXPECT_FALSE(shown.contains("disk I/O")) << shown.toStdString();
}

namespace {
// Returns an empty array when the file cannot be opened, so a missing file and an empty one read
// alike in the before-and-after comparison.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate makes the file exactly b even when it was longer before; an empty b leaves an empty
// file.
void writeBytes(const QString& path, const QByteArray& b) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}
} // namespace

// Every reason a start cannot open the database gets its own message, opens
// nothing, shows no window and leaves the database file as it was.
TEST_F(Foundation, StartRefusalsSayWhatIsWrongAndLeaveTheFileAsItWas) {
    Cnn.Close();
    // A short busy timeout so the case where another program holds the file gives up quickly
    // instead of waiting; it is set back to 5000 at the end.
    db::Connection::SetDefaultBusyTimeout(100);
    // good is a spare copy of the fixture's database, grown below, that every case starts from and
    // that the damage cases cut or overwrite.
    const QString good = dir() + "/good";
    ASSERT_TRUE(QFile::copy(dbPath(), good));
    {
        db::Connection c; // a few rows, so the file spans several pages
        c.Open(db::Connection::MakeConnectionString(good, testdb::kPassword));
        for (int i = 0; i < 200; ++i)
            c.Execute("insert into info_js (id, 姓名) values (?, ?)",
                      {QString::number(i), QString(200, QChar(u'张'))});
    }
    // holder lives outside the cases so the lock it takes in one case lasts through Main and is
    // dropped only by that case's release step.
    db::Connection holder; // another program that holds the file
    // arrange breaks one thing after the fresh start, message is text the box must contain,
    // unprivileged runs Main through testdb::AsOrdinaryUser, and release undoes what arrange holds
    // once Main has returned.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
        bool unprivileged = false;
        std::function<void()> release = [] {};
    };
    const QString p = dbPath();
    const Case cases[] = {
        {"no settings file", [&] { QFile::remove(sys::SettingsPath(dir())); }, "找不到设置文件"},
        {"settings unreadable",
         [&] {
             QFile::remove(sys::SettingsPath(dir()));
             // A folder with the settings file's name stands where the file should be, so the path
             // exists but cannot be read as a file.
             QDir(dir()).mkdir("tolvane.conf");
         },
         "无法读取设置文件"},
        {"no password in the settings", [&] { writeBytes(sys::SettingsPath(dir()), "HomePage=x\n"); },
         "没有数据库密码"},
        {"no database", [&] { QFile::remove(p); }, "找不到数据库文件"},
        {"wrong password", [&] { EXPECT_TRUE(sys::WriteSetting("DatabasePassword", "another", dir()).ok()); },
         "数据库密码错误或数据库文件已损坏"},
        {"first page overwritten",
         [&] {
             QByteArray b = bytesOf(good);
             // The first 4096 bytes are zeroed and the rest of good is kept as it was.
             b.replace(0, 4096, QByteArray(4096, '\0'));
             writeBytes(p, b);
         },
         "数据库密码错误或数据库文件已损坏"},
        {"truncated", [&] { writeBytes(p, bytesOf(good).left(3 * 4096 + 100)); }, "已损坏"},
        {"plain SQLite file",
         [&] {
             QFile::remove(p);
             // A new file made with no password, which Main must report as not encrypted.
             db::Connection::Create(p, QString(), "create table t (x);");
         },
         "没有加密"},
        {"empty file", [&] { writeBytes(p, QByteArray()); }, "空文件"},
        {"no tables",
         [&] {
             QFile::remove(p);
             // Made with the right password but with its only table dropped again, so the file
             // opens yet holds no tables.
             db::Connection::Create(p, testdb::kPassword, "create table t (x); drop table t;");
         },
         "没有任何数据表"},
        {"in use by another program",
         [&] {
             holder.Open(db::Connection::MakeConnectionString(p, testdb::kPassword));
             // Exclusive locking mode plus an open exclusive transaction keep the file locked for
             // as long as holder stays open, so Main cannot use it.
             holder.Execute("PRAGMA locking_mode=EXCLUSIVE");
             holder.Execute("BEGIN EXCLUSIVE");
         },
         "正被其他程序使用", false, [&] { holder.Close(); }},
        {"file without permission",
         [&] {
             // 0x7777 in Qt's permission flags gives every reader, writer and executor access to
             // the folder; the settings file goes to owner 65534 and Main runs as an ordinary
             // user.
             QFile::setPermissions(dir(), QFileDevice::Permissions(0x7777));
             ::chown(QFile::encodeName(sys::SettingsPath(dir())).constData(), 65534, 65534);
         },
         "没有权限读写数据库文件", true},
        {"folder without permission to write",
         [&] {
             // The folder loses every write bit while both files go to owner 65534, so nothing can
             // be created in the folder when Main runs as the ordinary user.
             QFile::setPermissions(dir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther);
             ::chown(QFile::encodeName(sys::SettingsPath(dir())).constData(), 65534, 65534);
             ::chown(QFile::encodeName(p).constData(), 65534, 65534);
         },
         "没有权限在数据库所在的文件夹", true},
        {"folder without permission",
         [&] { QFile::setPermissions(dir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner); },
         "没有权限读取设置文件", true},
    };
    // Before each case the folder is set back to owner-only access, the good database is copied in
    // and the right password written, so no case sees the previous one's damage.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // a fresh program folder for every case
        QFile::setPermissions(dir(), QFileDevice::Permissions(0x7700));
        QFile::remove(p);
        QFile::remove(sys::SettingsPath(dir()));
        QDir(dir()).rmdir("tolvane.conf");
        ASSERT_TRUE(QFile::copy(good, p));
        EXPECT_TRUE(sys::WriteSetting("DatabasePassword", testdb::kPassword, dir()).ok());
        c.arrange();
        // existed and before are taken after arrange, so the check is that Main changes nothing
        // beyond the damage the case itself made.
        const bool existed = QFile::exists(p);
        const QByteArray before = bytesOf(p);
        ui::msgtest::Clear();
        bool started = false;
        // A static pointer lets the capture-free startup lambda reach this case's local flag.
        static bool* startedFlag;
        startedFlag = &started;
        SetStartupWindows([] { *startedFlag = true; });
        int rc = 0;
        if (c.unprivileged)
            testdb::AsOrdinaryUser([&] { rc = Main(); });
        else
            rc = Main();
        SetStartupWindows(nullptr);
        c.release();
        EXPECT_NE(rc, 0);
        EXPECT_FALSE(started);
        EXPECT_FALSE(Cnn.IsOpen());
        ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
        const QString shown = ui::msgtest::Shown()[0].text;
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.message))) << shown.toStdString();
        EXPECT_EQ(ui::msgtest::Shown()[0].title, "Tolvane");
        // Any message that speaks of the database file must also give its path.
        if (shown.contains("数据库文件")) {
            EXPECT_TRUE(shown.contains(p)) << shown.toStdString();
        }
        EXPECT_EQ(QFile::exists(p), existed);
        // A refused start must not have changed a single byte of the file.
        EXPECT_TRUE(bytesOf(p) == before) << "the file was written";
        // Closed again whatever Main did, so the next case starts with no connection.
        Cnn.Close();
    }
    // Permissions restored so the folder is left accessible to its owner after the last case,
    // whichever case changed them.
    QFile::setPermissions(dir(), QFileDevice::Permissions(0x7700));
    db::Connection::SetDefaultBusyTimeout(5000);
}
