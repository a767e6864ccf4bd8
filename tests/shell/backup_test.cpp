// Backing up and restoring as the README's "Backing up" says, after a Tolvane
// was killed: the changes it committed since the log was last copied into
// the file stand only in qv_nb-wal beside it, so a copy of qv_nb alone lacks
// them. Started once and ended (取消 in the log-in window, or 退出), Tolvane
// copies the log into the file and removes it; a copy of qv_nb and
// tolvane.conf then holds every change, and put back in place as the README
// says it holds every one again, none of the work done after it.
#include "tests/shell/ShellTestUtil.h"
#include "tests/support/ChildTest.h"
#include "tests/support/TestDb.h"

#include "shell/Commands.h"
#include "shell/Globals.h"
#include "shell/ProgramExit.h"
#include "shell/windows/Main.h"
#include "shell/windows/ShellCommands.h"
#include "shell/windows/frmLogin.h"
#include "shell/windows/frmMain.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The rows a program committed, by the prefix of their ids.
int Rows(db::Connection& c, const QString& prefix) {
    return c.Scalar("select count(*) from dm_zc where id like ?", {prefix + "%"}).toInt();
}

// A program of its own on the file: it commits its rows one by one, as
// Tolvane commits every change, says so, and waits to be killed.
TEST(BackupWriter, CommitsAndWaits) {
    const QString path = qEnvironmentVariable("TOLVANE_BACKUP_CHILD_DB");
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the child of Backup.AfterAKillStartAndEndTolvaneOnceThenCopy";
    const QString prefix = qEnvironmentVariable("TOLVANE_BACKUP_CHILD_PREFIX");
    const int rows = qEnvironmentVariableIntValue("TOLVANE_BACKUP_CHILD_ROWS");
    Cnn.Open(db::Connection::MakeConnectionString(path, testdb::kPassword));
    for (int i = 0; i < rows; ++i)
        Cnn.Execute("insert into dm_zc (id, 职称) values (?, ?)", {prefix + QString::number(i), "职称"});
    std::printf("committed %d\n", Rows(Cnn, prefix));
    std::fflush(stdout);
    ::pause(); // until the parent kills it
}

class Backup : public testdb::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        exittest::Enable();
        ClearCommands();
        RegisterShellCommands();
        admin = shelltestutil::AddUser("admin", "pw");
        Cnn.Close(); // the programs below are the only ones on the file
    }
    void TearDown() override {
        SetStartupWindows(nullptr);
        exittest::Enable(false);
        DbTest::TearDown();
    }
    // A program commits rows on the file and is killed, as a crash or a
    // lost power would end it.
    void commitAndKill(const QString& prefix, int rows) {
        QProcess child;
        ASSERT_TRUE(childtest::Start(child, "BackupWriter.CommitsAndWaits",
                                     {{"TOLVANE_BACKUP_CHILD_DB", dbPath()},
                                      {"TOLVANE_BACKUP_CHILD_PREFIX", prefix},
                                      {"TOLVANE_BACKUP_CHILD_ROWS", QString::number(rows)}}));
        // the line that tells what it committed
        const QByteArray told = "committed " + QByteArray::number(rows) + "\n";
        const QByteArray out =
            childtest::ReadUntil(child, [&](const QByteArray& o) { return o.contains(told); });
        EXPECT_TRUE(out.contains(told)) << out.toStdString();
        child.kill();
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    }

    // The rows of each prefix in a copy of the file alone, in a folder of
    // its own.
    std::vector<int> rowsInCopyAlone(const QString& folder, const QStringList& prefixes) {
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(QFile::copy(dbPath(), folder + "/qv_nb"));
        db::Connection c;
        c.Open(db::Connection::MakeConnectionString(folder + "/qv_nb", testdb::kPassword));
        std::vector<int> rows;
        for (const QString& p : prefixes)
            rows.push_back(Rows(c, p));
        return rows;
    }

    // Tolvane started, with its splash and log-in window.
    void start() {
        ui::msgtest::Clear();
        SetStartupWindows(ShowStartupWindows);
        ASSERT_EQ(Main(), 0);
        ASSERT_TRUE(Cnn.IsOpen());
        EXPECT_TRUE(ui::msgtest::Shown().empty());
        EXPECT_TRUE(ui::Instance<frmLogin>().isVisible());
    }

    int64_t admin = 0;
};

TEST_F(Backup, AfterAKillStartAndEndTolvaneOnceThenCopy) {
    struct Case {
        const char* end; // how the started Tolvane is ended
        const char* before;
        const char* after; // rows committed after the backup, then killed
    };
    const Case cases[] = {{"取消 in the log-in window", "a", "b"}, {"退出 after logging in", "c", "d"}};
    QStringList backedUp; // the prefixes of every row a backup must hold
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        ++n;
        backedUp << c.before;
        commitAndKill(c.before, 200);
        // what tells that changes are still in the log: qv_nb-wal beside qv_nb
        ASSERT_GT(QFileInfo(dbPath() + "-wal").size(), 0);
        EXPECT_EQ(rowsInCopyAlone(dir() + QString("/alone%1").arg(n), {c.before}), std::vector<int>{0});

        // 1. start Tolvane once and end it
        start();
        exittest::Clear();
        if (std::string(c.end).starts_with("取消")) {
            ui::Instance<frmLogin>().cmdCancel->click();
        } else {
            frmLogin& login = ui::Instance<frmLogin>();
            login.txtUserName->setText("admin");
            login.txtPassword->setText("pw");
            login.Cmdok->click();
            ASSERT_EQ(UserName, "admin");
            ui::Instance<frmMain>().MenuItem("M_Close")->trigger();
        }
        EXPECT_EQ(exittest::Count(), 1);
        EXPECT_FALSE(Cnn.IsOpen());
        EXPECT_FALSE(QFile::exists(dbPath() + "-wal"));
        EXPECT_FALSE(QFile::exists(dbPath() + "-shm"));
        ui::UnloadAll();

        // 2. copy qv_nb with tolvane.conf
        const QString backup = dir() + QString("/backup%1").arg(n);
        ASSERT_TRUE(QDir().mkpath(backup));
        for (const char* f : {"/qv_nb", "/tolvane.conf"})
            ASSERT_TRUE(QFile::copy(dir() + f, backup + f));

        // later work, in the log of a Tolvane that was killed
        commitAndKill(c.after, 50);
        ASSERT_GT(QFileInfo(dbPath() + "-wal").size(), 0);

        // restoring: every Tolvane has ended; qv_nb-wal and qv_nb-shm
        // deleted; the backup put in place; Tolvane started
        for (const char* f : {"/qv_nb-wal", "/qv_nb-shm"})
            QFile::remove(dir() + f);
        for (const char* f : {"/qv_nb", "/tolvane.conf"}) {
            ASSERT_TRUE(QFile::remove(dir() + f));
            ASSERT_TRUE(QFile::copy(backup + f, dir() + f));
        }
        start();
        for (const QString& p : backedUp)
            EXPECT_EQ(Rows(Cnn, p), 200) << p.toStdString();
        EXPECT_EQ(Rows(Cnn, c.after), 0);
        ui::Instance<frmLogin>().cmdCancel->click();
        ui::UnloadAll();
    }
}

} // namespace
