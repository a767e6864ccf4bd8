// Every normal end of the program closes the database, so that the file
// alone (the one a school backs up, mails or moves) holds every commit, a
// whole scheduling run included, and no -wal or -shm file is left beside it:
// through the exit function with its test hook, and in a program of its own
// that really ends, by the exit function or by a signal (a desktop logout, a
// closed terminal, Ctrl+C), idle or in the middle of a run.
#include "tests/support/ChildTest.h"
#include "tests/support/SchoolGen.h"
#include "tests/support/SeededRandom.h"
#include "tests/support/TestDb.h"

#include "scheduler/RunSchedule.h"
#include "shell/Globals.h"
#include "shell/ProgramExit.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace {

// The timetable as one line: its number of lessons and a digest of every
// lesson's plan row, weekday and period.
QString Timetable(db::Connection& c) {
    const QString all =
        c.Scalar("select group_concat(x, ',') from (select jxjh_id || '/' || 星期 || '/' || 课节 as x "
                 "from kcb order by 1)")
            .toString();
    return c.Scalar("select count(*) from kcb").toString() + ":" +
           QCryptographicHash::hash(all.toUtf8(), QCryptographicHash::Md5).toHex();
}

// What a copy of the file alone holds, taken into another folder.
QString CopyAlone(const QString& path, const QString& folder) {
    EXPECT_TRUE(QDir().mkpath(folder));
    const QString copy = folder + "/qv_nb";
    EXPECT_TRUE(QFile::copy(path, copy));
    db::Connection c;
    c.Open(db::Connection::MakeConnectionString(copy, testdb::kPassword));
    EXPECT_EQ(c.Scalar("PRAGMA integrity_check").toString(), "ok");
    return Timetable(c);
}

RunInputs Inputs(const QString& xnId) {
    RunInputs in;
    in.xnId = xnId;
    in.xn = "2026-2027";
    in.xq = "1";
    in.options.saveLog = false;
    return in;
}

class ProgramEnd : public testdb::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        schoolgen::SchoolShape shape;
        shape.classes = 20;
        shape.seed = 2026;
        school = schoolgen::Make(Cnn, shape);
        // the school is in the file; what comes next only in its log
        Cnn.Scalar("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    void TearDown() override {
        exittest::Enable(false);
        DbTest::TearDown();
    }
    // Nothing but the file itself lies beside it.
    void expectFileAlone() {
        EXPECT_FALSE(QFile::exists(dbPath() + "-wal"));
        EXPECT_FALSE(QFile::exists(dbPath() + "-shm"));
    }
    schoolgen::School school;
};

TEST_F(ProgramEnd, ExitLeavesTheWholeRunInTheFileAlone) {
    RunState state;
    RunReport report;
    MtRandom rnd(1);
    RunSchedule(Cnn, Inputs(school.xnId), state, report, rnd);
    ASSERT_TRUE(report.Errors().isEmpty()) << report.Errors().join('\n').toStdString();
    const QString run = Timetable(Cnn);
    ASSERT_NE(run.section(':', 0, 0).toInt(), 0);
    // while the program runs, the run stands in the log beside the file
    ASSERT_EQ(CopyAlone(dbPath(), dir() + "/running").section(':', 0, 0), "0");

    exittest::Enable();
    ExitProgram();
    EXPECT_EQ(exittest::Count(), 1);
    EXPECT_FALSE(Cnn.IsOpen());
    expectFileAlone();
    EXPECT_EQ(CopyAlone(dbPath(), dir() + "/ended"), run);
}

// A program of its own on the file: it schedules the school, says what it
// committed and ends as the parent's environment tells it.
TEST(ProgramEndChild, SchedulesAndEnds) {
    const QString path = qEnvironmentVariable("TOLVANE_END_CHILD_DB");
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the child of ProgramEnd.EveryEndOfAProgramClosesTheFile";
    const QString how = qEnvironmentVariable("TOLVANE_END_CHILD_HOW");
    const int sig = qEnvironmentVariableIntValue("TOLVANE_END_CHILD_SIGNAL");
    ExitOnSignals();
    Cnn.Open(db::Connection::MakeConnectionString(path, testdb::kPassword));
    const RunInputs in = Inputs(qEnvironmentVariable("TOLVANE_END_CHILD_MODEL"));
    RunState state;
    MtRandom rnd(static_cast<uint64_t>(sig) + 1);
    RunReport first;
    RunSchedule(Cnn, in, state, first, rnd);
    std::printf("committed %s\n", Timetable(Cnn).toUtf8().constData());
    std::fflush(stdout);
    if (how == "exit") {
        ExitProgram();
    } else if (how == "idle") {
        QCoreApplication::exec(); // until the parent's signal
    } else if (how == "run") {
        // the signal comes while a second run has its transaction and its
        // statements open, and is taken where the run lets events in
        struct Interrupted : RunReport {
            int sig = 0, events = 0;
            void ProcessEvents() override {
                if (++events == 20) ::kill(::getpid(), sig);
                QCoreApplication::processEvents();
            }
        } second;
        second.sig = sig;
        RunSchedule(Cnn, in, state, second, rnd);
    }
    ADD_FAILURE() << "the program went on";
}

TEST_F(ProgramEnd, EveryEndOfAProgramClosesTheFile) {
    Cnn.Close(); // the child is the only program on the file
    struct Case {
        const char* how;
        int signal;
        int exitCode;
    };
    const Case cases[] = {
        {"exit", 0, 0},
        {"idle", SIGTERM, 128 + SIGTERM},
        {"idle", SIGHUP, 128 + SIGHUP},
        {"idle", SIGINT, 128 + SIGINT},
        {"run", SIGTERM, 128 + SIGTERM},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(c.signal));
        QProcess child;
        ASSERT_TRUE(childtest::Start(child, "ProgramEndChild.SchedulesAndEnds",
                                     {{"TOLVANE_END_CHILD_DB", dbPath()},
                                      {"TOLVANE_END_CHILD_MODEL", school.xnId},
                                      {"TOLVANE_END_CHILD_HOW", c.how},
                                      {"TOLVANE_END_CHILD_SIGNAL", QString::number(c.signal)}}));
        // the line that tells what the child committed
        const auto line = [](const QByteArray& out) {
            const qsizetype at = out.indexOf("committed ");
            return at >= 0 && out.indexOf('\n', at) > at ? out.mid(at + 10, out.indexOf('\n', at) - at - 10)
                                                         : QByteArray();
        };
        const QByteArray out =
            childtest::ReadUntil(child, [&](const QByteArray& o) { return !line(o).isEmpty(); });
        ASSERT_FALSE(line(out).isEmpty()) << out.toStdString();
        const QString committed = QString::fromUtf8(line(out));
        ASSERT_NE(committed.section(':', 0, 0), "0");
        if (std::string(c.how) == "idle") ::kill(static_cast<pid_t>(child.processId()), c.signal);
        ASSERT_TRUE(child.waitForFinished(120000));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), c.exitCode);
        EXPECT_FALSE(child.readAllStandardOutput().contains("went on"));
        expectFileAlone();
        EXPECT_EQ(CopyAlone(dbPath(), dir() + QString("/copy%1").arg(++n)), committed);
    }
}

// A program of its own on the file that saves a row, says so, and ends when
// the parent says "go" (as every program of a desktop session does when the
// session ends).
TEST(ProgramEndChild, SavesAndEndsWhenTold) {
    const QString path = qEnvironmentVariable("TOLVANE_TOGETHER_CHILD_DB");
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the child of ProgramEnd.ProgramsEndingTogetherLeaveTheFileAlone";
    Cnn.Open(db::Connection::MakeConnectionString(path, testdb::kPassword));
    Cnn.Execute("insert into dm_jb (id, 级别) values (?, ?)",
                {qEnvironmentVariable("TOLVANE_TOGETHER_CHILD_ROW"), QStringLiteral("高中")});
    std::printf("saved\n");
    std::fflush(stdout);
    char go[8] = {};
    if (std::fgets(go, sizeof go, stdin)) ExitProgram();
    ADD_FAILURE() << "no word to end";
}

// Two programs on one file that end at the same moment: the last one to end
// copies the log into the file and removes it, whichever that is, every time.
TEST_F(ProgramEnd, ProgramsEndingTogetherLeaveTheFileAlone) {
    Cnn.Close(); // only the two children are on the file
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        QProcess a, b;
        int n = 0;
        for (QProcess* child : {&a, &b}) {
            ASSERT_TRUE(
                childtest::Start(*child, "ProgramEndChild.SavesAndEndsWhenTold",
                                 {{"TOLVANE_TOGETHER_CHILD_DB", dbPath()},
                                  {"TOLVANE_TOGETHER_CHILD_ROW", QString("r%1-%2").arg(round).arg(++n)}}));
        }
        for (QProcess* child : {&a, &b})
            ASSERT_TRUE(childtest::ReadUntil(*child, [](const QByteArray& o) {
                            return o.contains("saved\n");
                        }).contains("saved\n"));
        // both told at once
        a.write("go\n");
        b.write("go\n");
        a.waitForBytesWritten();
        b.waitForBytesWritten();
        for (QProcess* child : {&a, &b}) {
            ASSERT_TRUE(child->waitForFinished(120000));
            EXPECT_EQ(child->exitCode(), 0);
        }
        expectFileAlone();
        if (QFile::exists(dbPath() + "-wal")) break; // once is enough to tell
    }
    // the file alone holds every row the programs saved
    ASSERT_TRUE(QDir().mkpath(dir() + "/copy"));
    ASSERT_TRUE(QFile::copy(dbPath(), dir() + "/copy/qv_nb"));
    db::Connection c;
    c.Open(db::Connection::MakeConnectionString(dir() + "/copy/qv_nb", testdb::kPassword));
    EXPECT_EQ(c.Scalar("select count(*) from dm_jb where id like 'r%'").toInt(), 16);
}

} // namespace
