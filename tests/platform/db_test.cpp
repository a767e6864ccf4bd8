#include "tests/support/TestDb.h"

#include "tests/support/FileFaults.h"
#include "tests/support/FullDisk.h"

#include "db/Statement.h"
#include "db/Write.h"
#include "shell/Globals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

using db::Connection;
using db::DbError;
using db::Recordset;
using db::Variant;

class DbLayer : public testdb::DbTest {};

TEST_F(DbLayer, ProcessRunsSqlCipherAndFileHasNoPlainHeader) {
    Variant v = Cnn.Scalar("PRAGMA cipher_version");
    EXPECT_FALSE(v.toString().isEmpty());
    Cnn.Execute("INSERT INTO dm_zc VALUES (?, ?)", {"{x}", "教授"});
    Cnn.Close();
    QFile f(dbPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(16);
    EXPECT_NE(head, QByteArray("SQLite format 3\0", 16));
    EXPECT_FALSE(f.readAll().contains(QString("教授").toUtf8()));
}

TEST_F(DbLayer, OpenFailuresAreToldApartAndLeaveNothingOpen) {
    Cnn.Close();
    struct Case {
        QString path, password;
        DbError::Kind kind;
    };
    QFile junk(dir() + "/junk");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(100, 'x'));
    junk.close();
    QFile damaged(dir() + "/damaged");
    QFile::copy(dbPath(), dir() + "/damaged");
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    damaged.seek(0);
    damaged.write(QByteArray(4096, '\0'));
    damaged.resize(4096 * 2);
    damaged.close();
    const Case cases[] = {
        {dir() + "/nothing", testdb::kPassword, DbError::Kind::Missing},
        {dir() + "/qv_nb.mdb", testdb::kPassword, DbError::Kind::Missing},
        {dbPath(), "wrong", DbError::Kind::WrongPasswordOrDamaged},
        {dir() + "/junk", testdb::kPassword, DbError::Kind::WrongPasswordOrDamaged},
        {dir() + "/damaged", testdb::kPassword, DbError::Kind::WrongPasswordOrDamaged},
        {dir(), testdb::kPassword, DbError::Kind::Missing},
    };
    for (const Case& c : cases) {
        Connection cnn;
        try {
            cnn.Open(Connection::MakeConnectionString(c.path, c.password));
            ADD_FAILURE() << "opened " << c.path.toStdString();
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.path.toStdString() << ": " << e.what();
            EXPECT_FALSE(e.text().isEmpty());
        }
        EXPECT_FALSE(cnn.IsOpen());
    }
    EXPECT_FALSE(QFile::exists(dir() + "/nothing")); // opening never creates a file
    // a folder in the file's place is named as a folder
    ASSERT_TRUE(QDir(dir()).mkdir("qv_nb_folder"));
    try {
        Connection cnn;
        cnn.Open(Connection::MakeConnectionString(dir() + "/qv_nb_folder", testdb::kPassword));
        ADD_FAILURE() << "opened a folder";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains("是一个文件夹，不是数据库文件")) << e.what();
    }
}

// A file as earlier versions made it: pages of 1024 bytes, and a row that
// is still only in the write-ahead log, as a program that died leaves it.
TEST_F(DbLayer, FilesWithTheEarlierPageSizeStillOpen) {
    const QString old = dir() + "/older";
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(dbPath() + ".made").constData(), &raw,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> h(raw, sqlite3_close);
        const QByteArray key(testdb::kPassword);
        ASSERT_EQ(sqlite3_key(raw, key.constData(), key.size()), SQLITE_OK);
        for (const char* sql :
             {"PRAGMA cipher_page_size = 1024", "PRAGMA journal_mode=WAL",
              "CREATE TABLE dm_zc (id TEXT, 职称 TEXT)", "INSERT INTO dm_zc VALUES ('{a}', '讲师')"})
            ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        ASSERT_TRUE(QFile::exists(dbPath() + ".made-wal"));
        ASSERT_TRUE(QFile::copy(dbPath() + ".made", old));
        ASSERT_TRUE(QFile::copy(dbPath() + ".made-wal", old + "-wal"));
    }
    Connection c;
    c.Open(Connection::MakeConnectionString(old, testdb::kPassword));
    EXPECT_EQ(c.Scalar("PRAGMA cipher_page_size").toInt(), 1024);
    EXPECT_EQ(c.Scalar("select 职称 from dm_zc").toString(), QString("讲师"));
    c.Execute("INSERT INTO dm_zc VALUES (?, ?)", {"{b}", "教授"});
    c.Close();
    c.Open(Connection::MakeConnectionString(old, testdb::kPassword));
    EXPECT_EQ(c.Scalar("select count(*) from dm_zc").toInt(), 2);
    // files made now have pages of 4096 bytes
    EXPECT_EQ(Cnn.Scalar("PRAGMA cipher_page_size").toInt(), 4096);
    // a wrong password is still told as such with either page size
    try {
        Connection wrong;
        wrong.Open(Connection::MakeConnectionString(old, "wrong"));
        ADD_FAILURE() << "opened with a wrong password";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::WrongPasswordOrDamaged);
    }
}

TEST_F(DbLayer, ConnectionStringNamesOurEngine) {
    auto cs = db::ConnectionString::parse(
        "provider=sqlcipher;data source=/a/b/qv_nb;Jet oledb:database password=abc;"
        "persist security info=false;");
    EXPECT_EQ(cs.dataSource, "/a/b/qv_nb");
    EXPECT_EQ(cs.password, "abc");
    EXPECT_THROW(db::ConnectionString::parse("provider=microsoft.jet.oledb.4.0;data source=x"), DbError);
    EXPECT_THROW(db::ConnectionString::parse("provider=sqlcipher"), DbError);
}

TEST_F(DbLayer, ConnectionStringValuesMayHoldSemicolonsEqualsAndQuotes) {
    const QString folder = dir() + "/a;b=c 'd\"";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString password = "k=1;\"x\"; y";
    testdb::CreateDatabase(folder, password);
    const QString cs = Connection::MakeConnectionString(folder + "/qv_nb", password);
    const auto parsed = db::ConnectionString::parse(cs);
    EXPECT_EQ(parsed.dataSource, folder + "/qv_nb");
    EXPECT_EQ(parsed.password, password);
    Connection c;
    c.Open(cs);
    EXPECT_TRUE(c.IsOpen());
    EXPECT_EQ(db::ConnectionString::parse("data source='it''s';database password=a=b").dataSource, "it's");
    EXPECT_EQ(db::ConnectionString::parse("data source=x;database password=a=b").password, "a=b");
    EXPECT_THROW(db::ConnectionString::parse("data source=\"open"), DbError);
}

TEST_F(DbLayer, ParametersKeepQuotesChineseAndNulls) {
    const QString nasty = "O'Brien\"; DROP TABLE info_js; --";
    EXPECT_EQ(Cnn.Execute("INSERT INTO info_js VALUES (?,?,?,?,?,?)",
                          {"{1}", nasty, "张三", Variant(), "", "数学组"}),
              1);
    Recordset rs = Cnn.Query("SELECT * FROM info_js WHERE 姓名=?", {nasty});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs["姓名"].toString(), nasty);
    EXPECT_EQ(rs["简码"].toString(), "张三");
    EXPECT_TRUE(rs["职称"].isNull());
    EXPECT_EQ(rs["职称"].toString(), "");
    EXPECT_EQ(rs.Fields("教研组").toString(), "数学组");
    EXPECT_EQ(rs.FieldName(1), "姓名");
    EXPECT_EQ(Cnn.Scalar("SELECT count(*) FROM info_js").toInt(), 1);
}

TEST_F(DbLayer, ExecuteCountsRowsAndRefusesStackedStatements) {
    for (int i = 0; i < 3; ++i)
        Cnn.Execute("INSERT INTO kcb VALUES (?,?,?,?)", {QString("{%1}").arg(i), "{p}", 1, i + 1});
    EXPECT_EQ(Cnn.Execute("UPDATE kcb SET 星期=2 WHERE 课节>=?", {2}), 2);
    EXPECT_EQ(Cnn.Execute("DELETE FROM kcb WHERE jxjh_id=?", {"{none}"}), 0);
    EXPECT_THROW(Cnn.Execute("DELETE FROM kcb; DELETE FROM info_js"), DbError);
    EXPECT_THROW(Cnn.Execute("DELETE FROM kcb WHERE id=?", {}), DbError); // missing parameter
    EXPECT_THROW(Cnn.Execute("SELEC nonsense"), DbError);
    EXPECT_EQ(Cnn.Scalar("SELECT count(*) FROM kcb").toInt(), 3);
}

TEST_F(DbLayer, NavigationOverSnapshot) {
    for (int i = 1; i <= 3; ++i)
        Cnn.Execute("INSERT INTO kcb VALUES (?,?,?,?)", {QString("{%1}").arg(i), "{p}", 1, i});
    Recordset rs = Cnn.Query("SELECT 课节, 课节 FROM kcb ORDER BY 课节");
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.FieldCount(), 2); // duplicate column names are kept
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].toInt(), 1);
    rs.MoveLast();
    EXPECT_EQ(rs[1].toInt(), 3);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_THROW(rs[0], DbError);
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    Recordset empty = Cnn.Query("SELECT * FROM kcb WHERE 1=0");
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_EQ(empty.FieldCount(), 4);
    EXPECT_THROW(empty.Fields("nope"), DbError);
}

TEST_F(DbLayer, UpdatableRecordsetAddsChangesAndDeletes) {
    Recordset rs;
    rs.OpenTable(Cnn, "e_user", "name=?", {"nobody"});
    EXPECT_TRUE(rs.Eof());
    rs.AddNew();
    rs.SetField("name", "王老师");
    rs.SetField("pwd", "x");
    rs.SetField("admin", 1);
    rs.Update();
    EXPECT_GT(rs["id"].toInt(), 0); // the database assigned the id
    rs.AddNew();
    rs.SetField("name", "李老师");
    rs.Update();
    rs.Close();

    rs.OpenTable(Cnn, "e_user", QString(), {}, "id");
    ASSERT_EQ(rs.RecordCount(), 2);
    rs.SetField("qx", "排课管理");
    rs.Update();
    rs.MoveNext();
    rs.Delete();
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    Recordset check = Cnn.Query("SELECT name, qx FROM e_user");
    ASSERT_EQ(check.RecordCount(), 1);
    EXPECT_EQ(check["qx"].toString(), "排课管理");
    EXPECT_EQ(Cnn.Query("SELECT * FROM e_user WHERE name='王老师'").RecordCount(), 1); // NOCASE column
    Recordset ro = Cnn.Query("SELECT * FROM e_user");
    EXPECT_THROW(ro.AddNew(), DbError);
}

TEST_F(DbLayer, JetFunctionsAndConversions) {
    struct Case {
        const char* sql;
        const char* want;
    };
    const Case cases[] = {
        {"SELECT iif(1>0,'是','否')", "是"},
        {"SELECT iif(null,'a','b')", "b"},
        {"SELECT cint(2.5)", "2"},
        {"SELECT cint(3.5)", "4"},
        {"SELECT cint(-2.5)", "-2"},
        {"SELECT cint('4 节')", "4"},
        {"SELECT int(-2.5)", "-3"},
        {"SELECT int(7.9)", "7"},
        {"SELECT cint(null) IS NULL", "1"},
        {"SELECT 4.0", "4"},
        {"SELECT 2.5", "2.5"},
        {"SELECT val('12abc')", "12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cnn.Scalar(c.sql).toString(), QString(c.want)) << c.sql;
    EXPECT_EQ(db::Val("  -3.5e2x"), -350.0);
    EXPECT_EQ(db::Val("abc"), 0.0);
    EXPECT_EQ(db::Val(""), 0.0);
    EXPECT_EQ(db::CInt(0.5), 0);
    EXPECT_EQ(db::CInt(1.5), 2);
    EXPECT_EQ(Variant("7").toInt(), 7);
    EXPECT_EQ(Variant().toInt(), 0);
    EXPECT_EQ(Variant(4.0).toString(), "4");
}

TEST_F(DbLayer, TransactionRollsBackOnError) {
    EXPECT_THROW(Cnn.Transaction([] {
        Cnn.Execute("INSERT INTO kcb VALUES ('{a}','{p}',1,1)");
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(Cnn.Scalar("SELECT count(*) FROM kcb").toInt(), 0);
    Cnn.Transaction([] { Cnn.Execute("INSERT INTO kcb VALUES ('{a}','{p}',1,1)"); });
    EXPECT_EQ(Cnn.Scalar("SELECT count(*) FROM kcb").toInt(), 1);
}

// The change mark moves with every row of the file written (a delete of a
// whole table, a write rolled back, a commit of another connection on the
// file) and with nothing read; the program's own scratch tables (TEMP) are
// not the file's, so writing them leaves it where it was.
TEST_F(DbLayer, ChangeMarkFollowsEveryWriteOfTheFileAndNoRead) {
    Cnn.Execute("INSERT INTO kcb VALUES ('{a}','{p}',1,1)");
    Connection::ChangeMark m = Cnn.Changes();
    auto moved = [&] {
        const Connection::ChangeMark now = Cnn.Changes();
        const bool changed = !(now == m);
        m = now;
        return changed;
    };
    Cnn.Query("SELECT * FROM kcb");
    EXPECT_EQ(Cnn.Scalar("SELECT count(*) FROM kcb").toInt(), 1);
    EXPECT_FALSE(moved());
    Cnn.Execute("UPDATE kcb SET 课节 = 2");
    EXPECT_TRUE(moved());
    Cnn.Execute("UPDATE kcb SET 课节 = 3 WHERE id = '{none}'");
    EXPECT_FALSE(moved());
    Cnn.Execute("DELETE FROM kcb");
    EXPECT_TRUE(moved());
    EXPECT_THROW(Cnn.Transaction([] {
        Cnn.Execute("INSERT INTO kcb VALUES ('{b}','{p}',1,1)");
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_TRUE(moved());
    // a list of ticked ids in a scratch table, written and rewritten
    Cnn.Execute("create temp table if not exists tj_ids (id text)");
    Cnn.Execute("insert into temp.tj_ids (id) values (?),(?)", {"{a}", "{b}"});
    Cnn.Execute("delete from temp.tj_ids");
    Cnn.Transaction([] {
        Cnn.Execute("insert into tj_ids (id) values ('{c}')");
        Cnn.Execute("update tj_ids set id = '{d}'");
    });
    Cnn.Execute("create temp table if not exists tj_ids (id text)");
    EXPECT_EQ(Cnn.Scalar("select count(*) from temp.tj_ids").toInt(), 1);
    EXPECT_FALSE(moved());
    // the file's rows picked by the scratch list
    Cnn.Execute("INSERT INTO kcb VALUES ('{d}','{p}',1,1)");
    EXPECT_TRUE(moved());
    Cnn.Execute("DELETE FROM kcb WHERE id IN (SELECT id FROM temp.tj_ids)");
    EXPECT_TRUE(moved());
    {
        Connection other;
        other.Open(Connection::MakeConnectionString(dbPath(), testdb::kPassword));
        EXPECT_FALSE(moved());
        other.Execute("create temp table mine (id text)");
        other.Execute("insert into mine values ('x')");
        EXPECT_FALSE(moved());
        other.Execute("INSERT INTO kcb VALUES ('{c}','{p}',1,1)");
    }
    EXPECT_TRUE(moved());
    EXPECT_FALSE(moved());
}

TEST_F(DbLayer, DurabilityIsFullAndLoweredOnlyForAScope) {
    EXPECT_EQ(Cnn.Scalar("PRAGMA synchronous").toInt(), 2);
    EXPECT_EQ(Cnn.Scalar("PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(Cnn.Scalar("PRAGMA foreign_keys").toInt(), 0);
    {
        db::DurabilityScope run(Cnn);
        EXPECT_EQ(Cnn.Scalar("PRAGMA synchronous").toInt(), 1);
    }
    EXPECT_EQ(Cnn.Scalar("PRAGMA synchronous").toInt(), 2);
}

TEST_F(DbLayer, SchemaHasAllTablesInOrder) {
    Recordset t =
        Cnn.Query("SELECT count(*) FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'");
    EXPECT_EQ(t[0].toInt(), 21);
    Recordset rs = Cnn.Query("SELECT * FROM info_jxjh");
    EXPECT_EQ(rs.FieldNames(), QStringList({"id", "kc_id", "bj_id", "js_id", "xn_id", "每周课时"}));
    EXPECT_EQ(Cnn.Query("SELECT * FROM tem_jxjh").FieldCount(), 21);
    EXPECT_EQ(Cnn.Query("SELECT * FROM sz_jxjh").FieldNames().last(), "lpcs");
}

// ---- the file under the connection --------------------------------------------------

namespace {

// The 职称 rows of the database file at path, as another program opening it
// reads them; -1 when there is no file.
int ZcRows(const QString& path) {
    if (!QFile::exists(path)) return -1;
    Connection c;
    c.Open(Connection::MakeConnectionString(path, testdb::kPassword));
    return static_cast<int>(c.Scalar("SELECT count(*) FROM dm_zc").toInt());
}

// Runs a write that must be refused and returns the refusal's kind and text.
std::pair<DbError::Kind, QString> Refusal(const std::function<void()>& write) {
    try {
        write();
    } catch (const DbError& e) {
        return {e.kind(), e.text()};
    }
    ADD_FAILURE() << "the write was done";
    return {DbError::Kind::Sql, QString()};
}

// The 职称 rows in the file the path names after a replacement.
int RowsLeft(const testdb::FileReplacement& r) {
    switch (r.left) {
    case testdb::FileReplacement::Left::Nothing:
        return -1;
    case testdb::FileReplacement::Left::AnotherDatabase:
        return 0;
    case testdb::FileReplacement::Left::TheBackup:
        return 1;
    }
    return -2;
}

// A database file in a folder of its own, open on cnn, holding one 职称 row
// in the backup beside it and two in the file. Returns the file's path.
QString OpenWithBackup(const QString& folder, Connection& cnn) {
    EXPECT_TRUE(QDir().mkpath(folder));
    const QString path = testdb::CreateDatabase(folder);
    cnn.Open(Connection::MakeConnectionString(path, testdb::kPassword));
    cnn.Execute("INSERT INTO dm_zc VALUES ('{a}', '讲师')");
    cnn.Scalar("PRAGMA wal_checkpoint(TRUNCATE)");
    EXPECT_TRUE(QFile::copy(path, folder + "/backup")); // the school's backup, taken now
    cnn.Execute("INSERT INTO dm_zc VALUES ('{b}', '副教授')");
    return path;
}

QString ReplacedText(const QString& path) {
    return QString("数据库文件“%1”已被删除或被另一个文件替换（例如从备份恢复），程序打开的已不是这个"
                   "文件。本次修改没有保存。请关闭程序后重新启动。")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

// A file deleted, replaced by another database (renamed over it) or restored
// from an older copy while the connection is open: every later write, on its
// own or in a transaction, is refused and says why in Chinese; nothing of it
// reaches any file; reading goes on.
TEST_F(DbLayer, WritesAfterTheFileWasDeletedOrReplacedAreRefused) {
    int n = 0;
    for (const testdb::FileReplacement& c : testdb::FileReplacements()) {
        SCOPED_TRACE(c.what);
        const QString folder = dir() + QString("/case%1").arg(++n);
        Connection cnn;
        const QString path = OpenWithBackup(folder, cnn);
        c.replace(folder, path);
        if (HasFatalFailure()) return;
        const Connection::ChangeMark mark = cnn.Changes();

        bool ran = false;
        const std::pair<DbError::Kind, QString> refusals[] = {
            Refusal([&] { cnn.Execute("INSERT INTO dm_zc VALUES ('{c}', '教授')"); }),
            Refusal([&] {
                cnn.Transaction([&] {
                    ran = true;
                    cnn.Execute("INSERT INTO dm_zc VALUES ('{c}', '教授')");
                });
            }),
            Refusal([&] { cnn.Begin(); }),
            Refusal([&] { cnn.Execute("PRAGMA user_version = 7"); }),
            Refusal([&] {
                Recordset rs;
                rs.OpenTable(cnn, "dm_zc");
                rs.AddNew();
                rs.SetField("id", "{c}");
                rs.SetField("职称", "教授");
                rs.Update();
            }),
        };
        for (const auto& [kind, text] : refusals) {
            EXPECT_EQ(kind, DbError::Kind::Replaced);
            EXPECT_EQ(text, ReplacedText(path));
        }
        EXPECT_FALSE(ran);
        EXPECT_FALSE(cnn.InTransaction());
        EXPECT_EQ(cnn.Changes(), mark);
        EXPECT_EQ(cnn.Scalar("SELECT count(*) FROM dm_zc").toInt(),
                  2); // what the windows show stays readable
        EXPECT_EQ(cnn.Scalar("PRAGMA user_version").toInt(), 0);
        cnn.Close();
        EXPECT_EQ(ZcRows(path), RowsLeft(c));
    }
}

namespace {
// The ways a write transaction ends in a commit.
struct Ending {
    const char* what;
    std::function<void(Connection&, const std::function<void()>& writes)> run;
};
const std::vector<Ending>& Endings() {
    static const std::vector<Ending> all = {
        {"Transaction", [](Connection& cnn, const auto& writes) { cnn.Transaction(writes); }},
        {"Begin and Commit",
         [](Connection& cnn, const auto& writes) {
             cnn.Begin();
             writes();
             cnn.Commit();
         }},
        {"a COMMIT statement",
         [](Connection& cnn, const auto& writes) {
             cnn.Execute("BEGIN");
             writes();
             cnn.Execute("COMMIT");
         }},
        {"RELEASE of the outermost savepoint",
         [](Connection& cnn, const auto& writes) {
             cnn.Execute("SAVEPOINT outer_sp");
             cnn.Execute("SAVEPOINT inner_sp");
             writes();
             cnn.Execute("RELEASE inner_sp");
             cnn.Execute("RELEASE outer_sp");
         }},
    };
    return all;
}
} // namespace

// The file replaced after a transaction's writes and before its commit: the
// commit is refused and the transaction rolled back, however it ends (a
// Transaction, the caller's Begin and Commit, a COMMIT statement, RELEASE of
// its outermost savepoint); nothing of it is in the file the connection has
// open, nor in the one the path names.
TEST_F(DbLayer, AFileReplacedBeforeTheCommitRefusesTheWholeTransaction) {
    int n = 0;
    for (const Ending& e : Endings()) {
        for (const testdb::FileReplacement& c : testdb::FileReplacements()) {
            SCOPED_TRACE(std::string(e.what) + ", " + c.what);
            const QString folder = dir() + QString("/commit%1").arg(++n);
            Connection cnn;
            const QString path = OpenWithBackup(folder, cnn);
            const auto [kind, text] = Refusal([&] {
                e.run(cnn, [&] {
                    cnn.Execute("INSERT INTO dm_zc VALUES ('{c}', '教授')");
                    Recordset rs;
                    rs.OpenTable(cnn, "dm_zc");
                    rs.AddNew();
                    rs.SetField("id", "{d}");
                    rs.SetField("职称", "助教");
                    rs.Update();
                    c.replace(folder, path);
                });
            });
            if (HasFatalFailure()) return;
            EXPECT_EQ(kind, DbError::Kind::Replaced);
            EXPECT_EQ(text, ReplacedText(path));
            EXPECT_FALSE(cnn.InTransaction());
            EXPECT_EQ(cnn.Scalar("SELECT count(*) FROM dm_zc").toInt(), 2); // the open file
            cnn.Close();
            EXPECT_EQ(ZcRows(path), RowsLeft(c));
        }
    }
}

// The file replaced while the commit of a large transaction is being written
// (the connection's commit hook: its check before the commit has passed, the
// log not yet written): the write went into the file that was opened, and the
// check after the commit says so instead of reporting it saved; the file the
// path names does not hold it. However the transaction ends, and for a PRAGMA
// that writes the file.
TEST_F(DbLayer, AFileReplacedDuringTheCommitIsToldNotSaved) {
    const auto committedAwayText = [](const QString& path) {
        return QString("数据库文件“%1”在保存本次修改的过程中被删除或被另一个文件替换（例如从备份恢复）。"
                       "本次修改写进了程序打开的那个文件，而那个文件已不在这个位置（已被删除或移走），"
                       "现在“%1”中的数据没有本次修改，本次修改没有保存在这个文件中。请关闭程序后重新启动。")
            .arg(QDir::toNativeSeparators(path));
    };
    std::vector<Ending> endings = Endings();
    endings.push_back({"a write on its own", [](Connection&, const auto& writes) { writes(); }});
    int n = 0;
    for (const Ending& e : endings) {
        for (const testdb::FileReplacement& c : testdb::FileReplacements()) {
            SCOPED_TRACE(std::string(e.what) + ", " + c.what);
            const QString folder = dir() + QString("/during%1").arg(++n);
            Connection cnn;
            const QString path = OpenWithBackup(folder, cnn);
            int hooked = 0;
            cnn.SetCommitHook([&] {
                ++hooked;
                c.replace(folder, path);
            });
            const bool large = std::string(e.what) != "a write on its own";
            const auto [kind, text] = Refusal([&] {
                e.run(cnn, [&] {
                    if (!large) {
                        cnn.Execute("INSERT INTO dm_zc SELECT '{c}', '教授'");
                        return;
                    }
                    // a few MB for the log: 3 000 rows of 1 000 characters
                    db::Statement st(cnn, "INSERT INTO dm_zc VALUES (?, ?)");
                    for (int i = 0; i < 3000; ++i) {
                        st.Rebind({QString("{r%1}").arg(i), QString(1000, QChar(u'课'))});
                        st.Run();
                    }
                });
            });
            cnn.SetCommitHook({});
            if (HasFatalFailure()) return;
            EXPECT_EQ(hooked, 1);
            EXPECT_EQ(kind, DbError::Kind::CommittedAway);
            EXPECT_EQ(text, committedAwayText(path));
            EXPECT_FALSE(cnn.InTransaction());
            // the commit is in the file the connection opened, ...
            EXPECT_EQ(cnn.Scalar("SELECT count(*) FROM dm_zc").toInt(), large ? 3002 : 3);
            cnn.Close();
            // ... not in the one the path names
            EXPECT_EQ(ZcRows(path), RowsLeft(c));
        }
    }
    // a PRAGMA that writes the file, replaced during its own commit
    for (const testdb::FileReplacement& c : testdb::FileReplacements()) {
        SCOPED_TRACE(std::string("a PRAGMA, ") + c.what);
        const QString folder = dir() + QString("/pragma%1").arg(++n);
        Connection cnn;
        const QString path = OpenWithBackup(folder, cnn);
        cnn.SetCommitHook([&] { c.replace(folder, path); });
        const auto [kind, text] = Refusal([&] { cnn.Execute("PRAGMA user_version = 7"); });
        if (HasFatalFailure()) return;
        EXPECT_EQ(kind, DbError::Kind::CommittedAway);
        EXPECT_EQ(text, committedAwayText(path));
        EXPECT_EQ(cnn.Scalar("PRAGMA user_version").toInt(), 7);
    }
}

// A write that waits for another connection's lock while the file is
// replaced: once it holds the lock it finds the file replaced and is
// refused, on its own and in a transaction; the waiting started before.
TEST_F(DbLayer, AWriteWaitingForTheLockWhileTheFileIsReplacedIsRefused) {
    struct Write {
        const char* what;
        std::function<void(Connection&)> run;
    };
    const Write writes[] = {
        {"on its own", [](Connection& cnn) { cnn.Execute("INSERT INTO dm_zc VALUES ('{c}', '教授')"); }},
        {"in a transaction",
         [](Connection& cnn) {
             cnn.Transaction([&] { cnn.Execute("INSERT INTO dm_zc VALUES ('{c}', '教授')"); });
         }},
    };
    int n = 0;
    for (const Write& w : writes) {
        for (const testdb::FileReplacement& c : testdb::FileReplacements()) {
            SCOPED_TRACE(std::string(w.what) + ", " + c.what);
            const QString folder = dir() + QString("/wait%1").arg(++n);
            Connection cnn;
            const QString path = OpenWithBackup(folder, cnn);
            Connection holder; // another program, in the middle of its write
            holder.Open(Connection::MakeConnectionString(path, testdb::kPassword));
            holder.Begin();
            // the engine's busy handler tells when the write waits for the
            // holder's lock, and keeps it waiting until the file is replaced
            struct Busy {
                std::promise<void> waits;
                std::atomic<bool> go = false;
                bool told = false;
            } busy;
            sqlite3_busy_handler(
                cnn.Handle(),
                [](void* p, int) -> int {
                    auto* b = static_cast<Busy*>(p);
                    if (!b->told) {
                        b->told = true;
                        b->waits.set_value();
                    }
                    while (!b->go)
                        std::this_thread::yield();
                    return 1; // try again
                },
                &busy);
            std::future<void> waits = busy.waits.get_future();
            std::pair<DbError::Kind, QString> refusal;
            std::thread waiting([&] { refusal = Refusal([&] { w.run(cnn); }); });
            waits.wait(); // it waits for the holder
            c.replace(folder, path);
            holder.Rollback();
            busy.go = true;
            waiting.join();
            if (HasFatalFailure()) return;
            EXPECT_EQ(refusal.first, DbError::Kind::Replaced);
            EXPECT_EQ(refusal.second, ReplacedText(path));
            EXPECT_FALSE(cnn.InTransaction());
            EXPECT_EQ(cnn.Scalar("SELECT count(*) FROM dm_zc").toInt(), 2);
            holder.Close();
            cnn.Close();
            EXPECT_EQ(ZcRows(path), RowsLeft(c));
        }
    }
}

// The check is made three times per write transaction: once it holds the
// write lock, inside its commit before the commit is written, and after the
// commit; a statement outside a transaction that writes the file has a
// transaction of its own for that, and a PRAGMA that writes the file is
// checked inside and after its own commit. Never for a read, never again
// inside an open transaction, never for the program's own scratch tables or
// a PRAGMA that only changes a setting.
TEST_F(DbLayer, TheFileIsCheckedThreeTimesPerWriteTransactionAndNeverForReads) {
    Cnn.Execute("create temp table scratch (id text)");
    int k = 0;
    const auto insert = [&k] {
        Cnn.Execute("INSERT INTO kcb VALUES (?,'{p}',1,1)", {QString("{%1}").arg(++k)});
    };
    struct Case {
        const char* what;
        std::function<void()> work;
        int checks;
    };
    const Case cases[] = {
        {"queries", [] { Cnn.Query("SELECT * FROM kcb"), Cnn.Scalar("SELECT count(*) FROM kcb"); }, 0},
        {"a statement on its own", insert, 3},
        {"a transaction of three writes and a read",
         [&] {
             Cnn.Transaction([&] {
                 insert();
                 insert();
                 Cnn.Scalar("SELECT count(*) FROM kcb");
                 Cnn.Transaction(insert);
             });
         },
         3},
        {"a transaction the caller ends",
         [&] {
             Cnn.Begin();
             insert();
             insert();
             Cnn.Commit();
         },
         3},
        {"a transaction begun without the lock: checked at its first write",
         [&] {
             Cnn.Execute("BEGIN");
             Cnn.Scalar("SELECT count(*) FROM kcb");
             insert();
             insert();
             Cnn.Execute("COMMIT");
         },
         3},
        {"a transaction ended by RELEASE of its outermost savepoint",
         [&] {
             Cnn.Execute("SAVEPOINT a");
             insert();
             Cnn.Execute("SAVEPOINT b");
             insert();
             Cnn.Execute("RELEASE b");
             Cnn.Execute("RELEASE a");
         },
         3},
        {"a transaction rolled back", [&] { Cnn.Begin(), insert(), Cnn.Rollback(); }, 1},
        {"one prepared write run three times",
         [] {
             db::Statement st(Cnn, "UPDATE kcb SET 课节 = ?");
             for (int i = 1; i <= 3; ++i) {
                 st.Rebind({i});
                 st.Run();
             }
         },
         9},
        {"a PRAGMA that writes the file", [] { Cnn.Execute("PRAGMA user_version = 3"); }, 2},
        {"PRAGMAs that change settings or read",
         [] {
             Cnn.Execute("PRAGMA synchronous = FULL");
             Cnn.Scalar("PRAGMA user_version");
             Cnn.Scalar("PRAGMA wal_checkpoint");
         },
         0},
        {"the scratch table",
         [] {
             Cnn.Execute("insert into temp.scratch values ('x')");
             Cnn.Execute("delete from scratch");
         },
         0},
    };
    for (const Case& c : cases) {
        const int64_t before = Cnn.FileChecks();
        c.work();
        EXPECT_EQ(Cnn.FileChecks() - before, c.checks) << c.what;
    }
    EXPECT_EQ(Cnn.Scalar("SELECT count(*) FROM kcb").toInt(), 10);
    EXPECT_EQ(Cnn.Scalar("PRAGMA user_version").toInt(), 3);
}

// A table or column the file lacks is named in Chinese.
TEST_F(DbLayer, AMissingTableOrColumnIsNamedInChinese) {
    struct Case {
        const char* sql;
        const char* text;
    };
    const Case cases[] = {
        {"select * from kcbx", "数据库中缺少数据表“kcbx”，无法完成这项操作。"},
        {"delete from main.kcbx", "数据库中缺少数据表“main.kcbx”，无法完成这项操作。"},
        {"select nope from kcb", "数据库中缺少字段“nope”，无法完成这项操作。"},
        {"update kcb set 课节 = 1 where k.nope = 1", "数据库中缺少字段“k.nope”，无法完成这项操作。"},
        {"insert into kcb (id, nope) values ('{a}', 1)",
         "数据库的数据表“kcb”中缺少字段“nope”，无法完成这项操作。"},
    };
    for (const Case& c : cases) {
        try {
            Cnn.Execute(c.sql);
            ADD_FAILURE() << c.sql;
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Sql) << c.sql;
            EXPECT_EQ(e.text(), QString::fromUtf8(c.text)) << c.sql;
        }
    }
}

// Opening the file on a full disk, where the files the database keeps beside
// it cannot be made or written: told as a full disk, with the sentence that
// nothing was changed; the file is as it was.
TEST_F(DbLayer, OpeningOnAFullDiskSaysSoAndChangesNothing) {
    Cnn.Execute("INSERT INTO dm_zc VALUES ('{a}', '讲师')");
    // a log left beside a copy of the file, as a program that ended without
    // closing leaves it
    const QString left = dir() + "/left";
    ASSERT_TRUE(QDir().mkpath(left));
    ASSERT_TRUE(QFile::copy(dbPath(), left + "/qv_nb"));
    ASSERT_TRUE(QFile::copy(dbPath() + "-wal", left + "/qv_nb-wal"));
    Cnn.Close();
    ASSERT_FALSE(QFile::exists(dbPath() + "-wal"));
    struct Case {
        const char* what;
        QString path;
    };
    const Case cases[] = {
        {"the log cannot be made", dbPath()},
        {"the index beside the left log cannot be written", left + "/qv_nb"},
    };
    testdb::FullDisk disk;
    disk.Fill();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(c.path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        Connection cnn;
        try {
            cnn.Open(Connection::MakeConnectionString(c.path, testdb::kPassword));
            ADD_FAILURE() << "opened";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Full);
            EXPECT_EQ(e.text(),
                      QString("无法打开数据库文件“%1”：磁盘空间已满，数据库旁边的日志文件无法建立或写入。"
                              "数据库中的内容没有任何改动。请腾出磁盘空间后再启动程序。")
                          .arg(QDir::toNativeSeparators(c.path)));
        }
        EXPECT_FALSE(cnn.IsOpen());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
    }
    disk.Fill(false);
    EXPECT_EQ(ZcRows(left + "/qv_nb"), 1);
    EXPECT_EQ(ZcRows(dbPath()), 1);
}

// A write that meets a full disk says that the disk is full and that nothing
// was saved, on its own and in a transaction; and nothing was.
TEST_F(DbLayer, AWriteOnAFullDiskSaysNothingWasSaved) {
    Cnn.Close();
    testdb::FullDisk disk;
    Cnn.Open(Connection::MakeConnectionString(dbPath(), testdb::kPassword));
    Cnn.Scalar("PRAGMA wal_checkpoint(TRUNCATE)"); // the next commit makes the log longer
    disk.Fill();
    const std::pair<DbError::Kind, QString> refusals[] = {
        Refusal([] { Cnn.Execute("INSERT INTO dm_zc VALUES ('{a}', '讲师')"); }),
        Refusal([] {
            Cnn.Transaction([] {
                Cnn.Execute("INSERT INTO dm_zc VALUES ('{a}', '讲师')");
                Cnn.Execute("INSERT INTO dm_zc VALUES ('{b}', '教授')");
            });
        }),
    };
    for (const auto& [kind, text] : refusals) {
        EXPECT_EQ(kind, DbError::Kind::Full);
        EXPECT_EQ(text,
                  QString("磁盘空间已满：数据库文件“%1”无法写入。本次修改没有保存，数据库中的内容没有改变。"
                          "请腾出磁盘空间后再试。")
                      .arg(QDir::toNativeSeparators(dbPath())));
    }
    EXPECT_FALSE(Cnn.InTransaction());
    disk.Fill(false);
    EXPECT_EQ(Cnn.Scalar("SELECT count(*) FROM dm_zc").toInt(), 0);
    Cnn.Close();
}

// A write refused inside its transaction writes nothing; a record gone is
// told apart, by the name the window gave it; a refusal inside a write that
// is part of another one rolls that one back, and the outer write returns it.
TEST_F(DbLayer, AWriteOntoARecordGoneWritesNothingAndSaysWhichRecord) {
    Cnn.Execute("insert into info_js (id, 姓名) values ('t1', '赵强')");
    const auto count = [] { return Cnn.Scalar("select count(*) from sz_js").toInt(); };
    int written = 0;
    const auto write = [&](const QString& teacher) {
        return db::Write(Cnn, [&] {
            Cnn.Execute("insert into sz_js (id, js_id, 不排课节) values (?, ?, '4:3/')",
                        {QString::number(++written), teacher});
            db::RequireRecord(Cnn, {"info_js", teacher, QStringLiteral("教师“赵强”")});
            return 7;
        });
    };
    const sys::Result<int> done = write("t1");
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(done.value(), 7);
    EXPECT_EQ(count(), 1);
    Cnn.Execute("delete from info_js");
    const sys::Result<int> gone = write("t1");
    EXPECT_TRUE(gone.refused());
    EXPECT_TRUE(gone.gone());
    EXPECT_EQ(gone.message(), "教师“赵强”\n已在其他窗口或另一个程序中被删除，本次没有保存任何数据。");
    EXPECT_EQ(count(), 1);
    // a plain refusal is no record gone
    const sys::Status refused = db::Write(Cnn, [] { throw db::Refusal("不行"); });
    EXPECT_TRUE(refused.refused());
    EXPECT_FALSE(refused.gone());
    // nested: the outer write keeps nothing of either
    const sys::Status outer = db::Write(Cnn, [&] {
        Cnn.Execute("delete from sz_js");
        const sys::Status inner = db::Write(Cnn, [&] { db::RequireRecord(Cnn, {"info_js", "t1", "教师"}); });
        ADD_FAILURE() << "the refusal goes on to the outer write: " << inner.message().toStdString();
    });
    EXPECT_TRUE(outer.gone());
    EXPECT_EQ(count(), 1);
    // other errors go on to the caller, and nothing stays either
    EXPECT_THROW((void)db::Write(Cnn,
                                 [&] {
                                     Cnn.Execute("delete from sz_js");
                                     Cnn.Execute("select * from no_such_table");
                                 }),
                 DbError);
    EXPECT_EQ(count(), 1);
}
