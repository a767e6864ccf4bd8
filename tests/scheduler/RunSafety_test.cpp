// What a run keeps and what it leaves alone: one transaction per run (a stop,
// a database error and a killed program), one run at a time per database
// file, the teacher maximum and its notes in the trace, the run log that
// cannot be written, and the bound on the lessons a plan row asks for.
#include "tests/scheduler/SchedFixture.h"
#include "tests/support/ChildTest.h"
#include "tests/support/FileFaults.h"
#include "tests/support/FullDisk.h"

#include "scheduler/RunLock.h"
#include "db/Write.h"
#include "school/Model.h"
#include "sys/System.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

class SafetyTest : public SchedTest {
  protected:
    void SetUp() override {
        SchedTest::SetUp();
        AddDays(5);
    }
    // Five classes, eight courses, one teacher per course: 160 lessons.
    void MakeSchool(int lessonsPerRow = 4) {
        for (int c = 0; c < 5; ++c)
            classes << AddClass(QString("高一(%1)班").arg(c + 1));
        for (int k = 0; k < 8; ++k) {
            const QString kc = AddCourse(QString("课%1").arg(k)), js = AddTeacher(QString("师%1").arg(k));
            for (const QString& bj : classes)
                rows << AddPlan(kc, bj, js, lessonsPerRow);
        }
    }
    // The model's timetable as (row, weekday, period, id) texts, sorted.
    QStringList Timetable(db::Connection& c) {
        QStringList out;
        db::Recordset rs =
            c.Query("select jxjh_id || '/' || 星期 || '/' || 课节 || '/' || id from kcb order by 1");
        for (; !rs.Eof(); rs.MoveNext())
            out << rs[0].toString();
        return out;
    }
    // The school, scheduled once: the timetable a later run must leave as it was.
    QStringList Scheduled() {
        SetQw("无限制", "无限制", 8);
        MakeSchool();
        RunSchedule(Cnn, Inputs(), state, report, random);
        const QStringList t = Timetable(Cnn);
        EXPECT_EQ(t.size(), 160 - report.Failures().size());
        return t;
    }
    std::unique_ptr<db::Connection> Outside(const QString& path = QString()) {
        auto c = std::make_unique<db::Connection>();
        c->Open(db::Connection::MakeConnectionString(path.isEmpty() ? dbPath() : path, testdb::kPassword));
        return c;
    }
    QStringList classes, rows;
    RunState state;
    RunReport report;
    ScriptRandom random;
};

TEST(TeacherMaximum, WholePartOfTheLeadingNumber) {
    struct Case {
        const char* text;
        int m;
    } cases[] = {{"2.5", 2}, {"2", 2}, {" 3", 3},  {"4节", 4}, {"0.9", 0},
                 {"0", 0},   {"", 0},  {"abc", 0}, {"-2", 0},  {"12", 12}};
    for (const Case& c : cases)
        EXPECT_EQ(TeacherMaximum(QString::fromUtf8(c.text)), c.m) << c.text;
}

TEST_F(SafetyTest, TeacherMaximumTwoPointFiveAllowsTwoLessonsADay) {
    SetQw("无限制", "无限制", "2.5");
    const QString js = AddTeacher("张老师");
    const QString r = AddPlan(AddCourse("数学"), AddClass("高一(1)班"), js, 12);
    RunSchedule(Cnn, Inputs(), state, report, random);
    EXPECT_EQ(Lessons(r), 10); // five days, two a day
    EXPECT_EQ(Cnn.Scalar("select max(n) from (select count(*) as n from kcb group by 星期)").toInt(), 2);
    EXPECT_EQ(report.Failures().size(), 2);
    EXPECT_FALSE(TraceTexts(report).contains(NoDailyMaximumLine()));
}

TEST_F(SafetyTest, TraceSaysWhenNoDailyMaximumIsSet) {
    const QString row = AddPlan(AddCourse("数学"), AddClass("高一(1)班"), AddTeacher("张老师"), 6);
    struct Case {
        const char* jieshu; // nullptr: no expectation row
        bool note;
        int placed;
    } cases[] = {{nullptr, true, 5}, {"0", true, 5},  {"", true, 5},
                 {"节", true, 5},    {"1", false, 5}, {"3", false, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jieshu ? c.jieshu : "no row");
        Cnn.Execute("delete from sz_qw");
        if (c.jieshu) SetQw("无限制", "无限制", QString::fromUtf8(c.jieshu));
        RunReport r;
        RunSchedule(Cnn, Inputs(), state, r, random);
        const QStringList t = TraceTexts(r);
        ASSERT_GE(t.size(), 2);
        EXPECT_EQ(Lessons(row), c.placed); // the rule stays: no maximum, one lesson a day
        if (c.note) {
            // the first line, in the trace's plain colour, before the delete
            EXPECT_EQ(t[0], NoDailyMaximumLine());
            EXPECT_EQ(r.TraceLines()[0].colour, TraceColour::Default);
            EXPECT_FALSE(r.TraceLines()[0].bold);
            EXPECT_TRUE(t[1].startsWith("正在删除:"));
            EXPECT_EQ(t.count(NoDailyMaximumLine()), 1);
        } else {
            EXPECT_FALSE(t.contains(NoDailyMaximumLine()));
            EXPECT_TRUE(t[0].startsWith("正在删除:"));
        }
        // Without a saved expectation row the run's last line says it again,
        // after the rate line, in the window's trace and in the log.
        QFile log(dir() + "/rz.txt");
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray logged = log.readAll();
        if (!c.jieshu) {
            EXPECT_EQ(t.last(), NoExpectationsClosingLine());
            EXPECT_TRUE(
                t[t.size() - 2].startsWith("本次排课记录共6条，当前完成了6条的编排工作，其中有1条编排失败"));
            EXPECT_EQ(logged, RunLogBytes(r.TraceLines(), r.Failures()));
            EXPECT_TRUE(logged.contains("\r\n" + NoExpectationsClosingLine().toUtf8() + "\r\n\r\n\r\n"));
        } else {
            EXPECT_TRUE(t.last().startsWith("本次排课记录共"));
            EXPECT_FALSE(t.contains(NoExpectationsClosingLine()));
            EXPECT_FALSE(logged.contains(NoExpectationsClosingLine().toUtf8()));
        }
    }
    EXPECT_TRUE(NoDailyMaximumLine().contains("期望条件设置"));
    // where to set it: the menu, its item and the field as the window shows it
    for (const char* part : {"设置信息", "期望条件设置", "教师一天内不能安排超过", "每位教师每天最多"})
        EXPECT_TRUE(NoExpectationsClosingLine().contains(QString::fromUtf8(part))) << part;
}

// The run log is written whole beside the previous one and put in its place
// when complete: on a full disk or a read-only file system the previous
// rz.txt stays byte for byte, nothing is left beside it, and the message
// names the cause.
TEST_F(SafetyTest, ALogThatCannotBeWrittenLeavesThePreviousOne) {
    testdb::SmallDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    SetQw("无限制", "无限制", 8);
    MakeSchool(); // a log of some hundred kilobytes, larger than the disk's room
    sys::SetProgramDir(disk.Path());
    const QString path = disk.Path() + "/rz.txt";
    ASSERT_EQ(RunLogPath(), path);
    // the previous log, cut where a character of three bytes crosses a page
    const QByteArray before = "\"\r\n" + QByteArray(4094, 'a') + QStringLiteral("课").toUtf8() + "\"\r\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
        f.close();
        ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    for (const testdb::DiskFault& c : testdb::DiskFaults(disk)) {
        SCOPED_TRACE(c.what);
        RunReport r;
        c.in([&] { RunSchedule(Cnn, Inputs(), state, r, random); });
        const QString message =
            QStringLiteral("无法写入日志文件“%1”：%2。之前的日志文件没有改变，仍是上一次排课的日志")
                .arg(path, QString::fromUtf8(c.cause));
        EXPECT_EQ(LogFailureText(path, QString::fromUtf8(c.cause), true), message);
        ASSERT_EQ(r.Errors(), QStringList{message});
        EXPECT_EQ(TraceTexts(r).last(), message);
        EXPECT_EQ(TraceTexts(r).filter("本次排课记录共160条").size(), 1); // the run itself went well
        EXPECT_TRUE(state.IsIdle);
        EXPECT_TRUE(r.ControlsEnabled());
        QFile log(path);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(log.readAll(), before);
        EXPECT_EQ(log.permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rz.txt"});
    }
    // with room again the log is replaced whole
    RunReport r;
    RunSchedule(Cnn, Inputs(), state, r, random);
    EXPECT_TRUE(r.Errors().isEmpty());
    QFile log(path);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), RunLogBytes(r.TraceLines(), r.Failures()));
    sys::SetProgramDir(dir());
}

TEST_F(SafetyTest, StoppedRunCommitsWhatItPlaced) {
    SetQw("无限制", "无限制", 8);
    MakeSchool();
    struct StopAt : RunReport {
        RunState* state = nullptr;
        int items = 0;
        void SetLabel(const QString& t) override {
            RunReport::SetLabel(t);
            if (t.startsWith("正在编排:") && ++items == 30) state->IsIdle = true;
        }
    } stop;
    stop.state = &state;
    RunSchedule(Cnn, Inputs(), state, stop, random);
    EXPECT_FALSE(Cnn.InTransaction());
    auto outside = Outside();
    EXPECT_EQ(outside->Scalar("select count(*) from kcb").toInt(), 30);
    EXPECT_EQ(outside->Scalar("select count(*) from tem_jxjh").toInt(), 160);
    EXPECT_TRUE(TraceTexts(stop).last().startsWith("本次排课记录共160条，当前完成了30条"));
}

TEST_F(SafetyTest, DatabaseErrorMidRunCommitsWhatWasPlaced) {
    SetQw("无限制", "无限制", 8);
    MakeSchool();
    AddLesson(rows[0], 1, 1); // the timetable before: deleted by 重新排课
    // the eighth lesson of the run cannot be written
    Cnn.Execute("create trigger full_disk before insert on kcb when (select count(*) from kcb) >= 7 "
                "begin select raise(abort, '磁盘空间不足'); end");
    RunSchedule(Cnn, Inputs(), state, report, random);
    ASSERT_EQ(report.Errors().size(), 1);
    EXPECT_TRUE(report.Errors()[0].contains("磁盘空间不足"));
    EXPECT_FALSE(Cnn.InTransaction());
    auto outside = Outside();
    EXPECT_EQ(outside->Scalar("select count(*) from kcb").toInt(), 7);
    EXPECT_EQ(outside->Scalar("select count(*) from tem_jxjh").toInt(), 160);
    // the run ends at the error: no rate line praises it; the log holds the trace up to it
    const QStringList t = TraceTexts(report);
    EXPECT_EQ(t.last(), report.Errors()[0]);
    EXPECT_EQ(t.filter("本次排课记录共").size(), 0);
    QFile log(dir() + "/rz.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), RunLogBytes(report.TraceLines(), report.Failures()));
    EXPECT_TRUE(state.IsIdle);
    EXPECT_TRUE(report.ControlsEnabled());

    // an error after which the database itself undoes the transaction: the
    // timetable stays as it was before the run, and the trace says so
    const QStringList before = Timetable(Cnn);
    Cnn.Execute("drop trigger full_disk");
    Cnn.Execute("create trigger undone before insert on kcb when (select count(*) from kcb) >= 3 "
                "begin select raise(rollback, '数据库已损坏'); end");
    RunReport undone;
    RunSchedule(Cnn, Inputs(), state, undone, random);
    ASSERT_EQ(undone.Errors().size(), 1);
    EXPECT_TRUE(undone.Errors()[0].contains("数据库已损坏"));
    EXPECT_TRUE(TraceTexts(undone).contains("数据库撤销了本次排课写入的全部内容，课程表仍是排课前的样子"));
    EXPECT_EQ(TraceTexts(undone).filter("本次排课记录共").size(), 0);
    EXPECT_FALSE(Cnn.InTransaction());
    EXPECT_EQ(Timetable(*Outside()), before);
}

// A run that meets a full disk undoes everything it wrote and says so, in
// Chinese, in the window and in its log: the previous timetable is unchanged.
TEST_F(SafetyTest, FullDiskUndoesTheRunAndSaysTheTimetableIsUnchanged) {
    const QStringList before = Scheduled();
    ASSERT_FALSE(before.isEmpty());
    MakeSchool(); // the next run has twice the lessons to write
    // the database reached through the disk below, and as before afterwards
    const auto reopen = [this] {
        Cnn.Close();
        Cnn.Open(db::Connection::MakeConnectionString(dbPath(), testdb::kPassword));
    };
    {
        testdb::FullDisk disk;
        reopen();
        const int64_t pages = Cnn.Scalar("PRAGMA page_count").toInt();
        struct Case {
            const char* what;
            std::function<void()> fill, empty;
        } cases[] = {
            {"the disk fills up: the commit cannot be written",
             [&] {
                 Cnn.Scalar("PRAGMA wal_checkpoint(TRUNCATE)"); // every commit makes the log longer
                 disk.Fill();
             },
             [&] { disk.Fill(false); }},
            {"the file reaches the size it may have while the run writes",
             [&] { Cnn.Scalar(QString("PRAGMA max_page_count = %1").arg(pages)); },
             [&] { Cnn.Scalar("PRAGMA max_page_count = 1073741823"); }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            QFile::remove(dir() + "/rz.txt");
            RunReport full;
            c.fill();
            RunSchedule(Cnn, Inputs(), state, full, random);
            c.empty();
            ASSERT_EQ(full.Errors(), QStringList({DiskFullText()}));
            EXPECT_TRUE(DiskFullText().contains("之前的课程表没有改变"));
            const QStringList t = TraceTexts(full);
            EXPECT_EQ(t.last(), DiskFullText());
            EXPECT_EQ(full.TraceLines().back().colour, TraceColour::Failure);
            EXPECT_EQ(t.filter("本次排课记录共").size(), 0);
            EXPECT_EQ(t.filter("database", Qt::CaseInsensitive).size(), 0);
            EXPECT_FALSE(Cnn.InTransaction());
            EXPECT_EQ(Timetable(Cnn), before);
            EXPECT_TRUE(state.IsIdle);
            EXPECT_TRUE(full.ControlsEnabled());
            QFile log(dir() + "/rz.txt");
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            const QByteArray bytes = log.readAll();
            EXPECT_EQ(bytes, RunLogBytes(full.TraceLines(), full.Failures()));
            EXPECT_TRUE(bytes.contains(DiskFullText().toUtf8()));
        }
        Cnn.Close();
    }
    reopen();
    EXPECT_EQ(Timetable(Cnn), before);
    EXPECT_EQ(Cnn.Scalar("PRAGMA integrity_check").toString(), "ok");
}

// The database file deleted or replaced by another file while a run
// writes: the run is refused at its commit and undone, says so in its
// window and its log, and claims nothing saved; the file the program has
// open keeps the previous timetable, and the file the path names now holds
// nothing of the run.
TEST_F(SafetyTest, AFileReplacedWhileTheRunWritesUndoesTheRunAndSaysSo) {
    const QStringList before = Scheduled();
    ASSERT_FALSE(before.isEmpty());
    Cnn.Close(); // the file alone holds the timetable: copied for each case
    int n = 0;
    for (const testdb::FileReplacement& c : testdb::FileReplacements()) {
        SCOPED_TRACE(c.what);
        const QString folder = dir() + QString("/case%1").arg(++n), path = folder + "/qv_nb";
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(dbPath(), path));
        ASSERT_TRUE(QFile::copy(dbPath(), folder + "/backup"));
        Cnn.Open(db::Connection::MakeConnectionString(path, testdb::kPassword));
        struct ReplaceAt : RunReport {
            std::function<void()> replace;
            int items = 0;
            void SetLabel(const QString& t) override {
                RunReport::SetLabel(t);
                if (t.startsWith("正在编排:") && ++items == 30) replace();
            }
        } report;
        report.replace = [&] { c.replace(folder, path); };
        RunSchedule(Cnn, Inputs(), state, report, random);
        if (HasFatalFailure()) return;
        ASSERT_EQ(report.Errors(), QStringList{FileReplacedText(path)});
        EXPECT_TRUE(FileReplacedText(path).contains("本次排课的结果没有保存"));
        const QStringList t = TraceTexts(report);
        EXPECT_EQ(t.last(), FileReplacedText(path));
        EXPECT_EQ(t.filter("自动排课工作完成").size(), 0);
        EXPECT_EQ(t.filter("本次排课记录共").size(), 0);
        EXPECT_FALSE(Cnn.InTransaction());
        EXPECT_TRUE(state.IsIdle);
        EXPECT_TRUE(report.ControlsEnabled());
        EXPECT_EQ(Timetable(Cnn), before); // the file the program has open
        QFile log(dir() + "/rz.txt");
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(log.readAll(), RunLogBytes(report.TraceLines(), report.Failures()));
        Cnn.Close();
        switch (c.left) {
        case testdb::FileReplacement::Left::Nothing:
            EXPECT_FALSE(QFile::exists(path));
            break;
        case testdb::FileReplacement::Left::AnotherDatabase:
            EXPECT_EQ(Outside(path)->Scalar("select count(*) from kcb").toInt(), 0);
            break;
        case testdb::FileReplacement::Left::TheBackup:
            EXPECT_EQ(Timetable(*Outside(path)), before);
            break;
        }
    }
    Cnn.Open(db::Connection::MakeConnectionString(dbPath(), testdb::kPassword));
}

// The database file deleted or replaced by another file while the run's
// commit is being written (the connection's commit hook): the results went
// into the file the program has open, and the run says that the file at the
// path does not hold them, in its window and its log; no closing line claims
// a finished run.
TEST_F(SafetyTest, AFileReplacedDuringTheRunsCommitSaysTheResultsAreNotInIt) {
    SetQw("无限制", "无限制", 8);
    MakeSchool();
    Cnn.Close(); // the file alone holds the school, without a timetable: copied for each case
    int n = 0;
    for (const testdb::FileReplacement& c : testdb::FileReplacements()) {
        SCOPED_TRACE(c.what);
        const QString folder = dir() + QString("/commit%1").arg(++n), path = folder + "/qv_nb";
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(dbPath(), path));
        ASSERT_TRUE(QFile::copy(dbPath(), folder + "/backup"));
        Cnn.Open(db::Connection::MakeConnectionString(path, testdb::kPassword));
        int commits = 0;
        Cnn.SetCommitHook([&] {
            ++commits;
            c.replace(folder, path);
        });
        RunReport run;
        RunSchedule(Cnn, Inputs(), state, run, random);
        Cnn.SetCommitHook({});
        if (HasFatalFailure()) return;
        EXPECT_EQ(commits, 1); // the run's one transaction
        ASSERT_EQ(run.Errors(), QStringList{FileCommittedAwayText(path)});
        const QStringList t = TraceTexts(run);
        EXPECT_EQ(t.last(), FileCommittedAwayText(path));
        EXPECT_EQ(run.TraceLines().back().colour, TraceColour::Failure);
        EXPECT_EQ(t.filter("自动排课工作完成").size(), 0);
        EXPECT_EQ(t.filter("本次排课记录共").size(), 0);
        EXPECT_FALSE(Cnn.InTransaction());
        EXPECT_TRUE(state.IsIdle);
        EXPECT_TRUE(run.ControlsEnabled());
        // the run's lessons are in the file the program has open ...
        EXPECT_EQ(Timetable(Cnn).size(), 160 - run.Failures().size());
        QFile log(dir() + "/rz.txt");
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(log.readAll(), RunLogBytes(run.TraceLines(), run.Failures()));
        Cnn.Close();
        // ... and none in the one the path names
        if (c.left == testdb::FileReplacement::Left::Nothing)
            EXPECT_FALSE(QFile::exists(path));
        else
            EXPECT_EQ(Outside(path)->Scalar("select count(*) from kcb").toInt(), 0);
    }
    Cnn.Open(db::Connection::MakeConnectionString(dbPath(), testdb::kPassword));
}

// Nothing is shown while the run holds the file: a run that an error ends
// after its start, or that finds its model deleted by another program, tells
// it once its transaction has ended, and another program then writes at
// once. A model deleted since the window showed it gets nothing written.
TEST_F(SafetyTest, ErrorsAreShownOnlyOnceTheFileIsFree) {
    const QStringList before = Scheduled();
    const QString pkName = S_PkName;
    struct Case {
        const char* what;
        std::function<void(db::Connection&)> meanwhile; // another program, before the run
        QString error;                                  // what the run shows
        bool timetableKept;                             // the timetable as before the run
    };
    const Case cases[] = {
        {"the work list's table missing", [](db::Connection& c) { c.Execute("drop table tem_jxjh"); },
         "数据库中缺少数据表“tem_jxjh”", false},
        {"the model deleted", [this](db::Connection& c) { c.Execute("delete from sz_xn where id=?", {xn}); },
         db::GoneText(school::ModelName({S_Xn, S_Xq, pkName})), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // a copy of the file as it was after the first run
        Cnn.Close();
        const QString path = dir() + "/" + c.what;
        ASSERT_TRUE(QFile::copy(dbPath(), path));
        Cnn.Open(db::Connection::MakeConnectionString(path, testdb::kPassword));
        auto other = Outside(path);
        c.meanwhile(*other);
        other->SetBusyTimeout(0);
        struct Watched : RunReport {
            db::Connection* other = nullptr;
            QStringList written; // "yes" when the other program could write as the box came
            void ShowError(const QString& text) override {
                RunReport::ShowError(text);
                try {
                    other->Execute("insert into dm_jb (id, 级别) values ('the other program', 'x')");
                    other->Execute("delete from dm_jb where id='the other program'");
                    written << "yes";
                } catch (const std::exception& e) {
                    written << QString::fromUtf8(e.what());
                }
            }
        } watched;
        watched.other = other.get();
        RunSchedule(Cnn, Inputs(), state, watched, random);
        ASSERT_EQ(watched.Errors().size(), 1) << watched.Errors().join('\n').toStdString();
        EXPECT_TRUE(watched.Errors()[0].contains(c.error)) << watched.Errors()[0].toStdString();
        EXPECT_EQ(watched.written, QStringList{"yes"});
        EXPECT_FALSE(Cnn.InTransaction());
        EXPECT_TRUE(TraceTexts(watched).filter("自动排课工作完成").isEmpty());
        if (c.timetableKept) {
            EXPECT_EQ(Timetable(*other), before);
        }
        EXPECT_TRUE(state.IsIdle);
        EXPECT_TRUE(watched.ControlsEnabled());
    }
    Cnn.Close();
    Cnn.Open(db::Connection::MakeConnectionString(dbPath(), testdb::kPassword));
}

TEST_F(SafetyTest, SecondRunOnTheSameFileIsRefused) {
    SetQw("无限制", "无限制", 8);
    MakeSchool();
    AddLesson(rows[0], 1, 1);
    const QStringList before = Timetable(Cnn);

    // held by another run (this program or another one): refused, nothing written
    {
        RunLock other(dbPath());
        ASSERT_TRUE(other.Held());
        RunReport refused;
        RunInputs in = Inputs();
        RunSchedule(Cnn, in, state, refused, random);
        ASSERT_EQ(refused.Errors().size(), 1);
        EXPECT_TRUE(refused.Errors()[0].startsWith("另一个自动排课正在使用这个数据库"))
            << refused.Errors()[0].toStdString();
        EXPECT_EQ(TraceTexts(refused), QStringList({refused.Errors()[0]}));
        EXPECT_TRUE(state.IsIdle);
        EXPECT_TRUE(refused.ControlsEnabled());
        EXPECT_EQ(Timetable(Cnn), before);
        EXPECT_EQ(Cnn.Scalar("select count(*) from tem_jxjh").toInt(), 0);
        EXPECT_FALSE(QFile::exists(dir() + "/rz.txt"));
        EXPECT_FALSE(RunLock(dbPath()).Held());
    }

    // a second run started while one runs, on a connection of its own
    using Self = std::remove_pointer_t<decltype(this)>;
    struct Nested : RunReport {
        Self* t = nullptr;
        std::unique_ptr<RunReport> second;
        bool logThen = true;
        void ProcessEvents() override {
            if (second) return;
            second = std::make_unique<RunReport>();
            auto c = t->Outside();
            RunState st;
            ScriptRandom rnd;
            RunSchedule(*c, t->Inputs(), st, *second, rnd);
            logThen = QFile::exists(t->dir() + "/rz.txt");
        }
    } nested;
    nested.t = this;
    RunSchedule(Cnn, Inputs(), state, nested, random);
    ASSERT_TRUE(nested.second);
    ASSERT_EQ(nested.second->Errors().size(), 1);
    EXPECT_TRUE(nested.second->Errors()[0].startsWith("另一个自动排课正在使用这个数据库"));
    EXPECT_FALSE(nested.logThen);
    EXPECT_TRUE(nested.Errors().isEmpty());
    EXPECT_EQ(Cnn.Scalar("select count(*) from kcb").toInt(), 160 - nested.Failures().size());
    EXPECT_EQ(Cnn.Scalar("select count(*) from tem_jxjh").toInt(), 160);
    EXPECT_TRUE(RunLock(dbPath()).Held()); // released at the end of the run
}

TEST_F(SafetyTest, RunThatDoesNotStartLeavesThePreviousLog) {
    SetQw("无限制", "无限制", 8);
    MakeSchool();
    RunSchedule(Cnn, Inputs(), state, report, random);
    QFile log(dir() + "/rz.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray before = log.readAll();
    log.close();
    ASSERT_TRUE(before.endsWith("\"\r\n"));
    const QStringList timetable = Timetable(Cnn);

    struct Case {
        const char* name;
        const char* refusal; // the start of the message
        std::function<void()> hold, release;
    };
    std::unique_ptr<RunLock> lock;
    std::unique_ptr<db::Connection> writer;
    const Case cases[] = {
        {"another run holds the file", "另一个自动排课正在使用这个数据库",
         [&] { lock = std::make_unique<RunLock>(dbPath()); }, [&] { lock.reset(); }},
        {"another program writes the database", "另一个程序正在写入这个数据库",
         [&] {
             writer = Outside();
             writer->Begin();
             writer->Execute("delete from kcb");
             Cnn.SetBusyTimeout(50);
         },
         [&] {
             writer->Rollback();
             writer.reset();
             Cnn.SetBusyTimeout(db::Connection::DefaultBusyTimeout());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.hold();
        RunReport refused;
        RunSchedule(Cnn, Inputs(), state, refused, random);
        c.release();
        ASSERT_EQ(refused.Errors().size(), 1);
        EXPECT_TRUE(refused.Errors()[0].startsWith(QString::fromUtf8(c.refusal)))
            << refused.Errors()[0].toStdString();
        EXPECT_EQ(TraceTexts(refused), QStringList({refused.Errors()[0]}));
        EXPECT_TRUE(state.IsIdle);
        EXPECT_TRUE(refused.ControlsEnabled());
        EXPECT_FALSE(Cnn.InTransaction());
        EXPECT_EQ(Timetable(Cnn), timetable);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(log.readAll(), before);
        log.close();
    }
}

// The child half of KilledRunLeavesThePreviousTimetable: a run in a program
// of its own that says when it is well under way and then waits there,
// inside its transaction, until it is killed.
TEST(ChildRun, PlacesUntilKilled) {
    const QString path = qEnvironmentVariable("TOLVANE_CHILD_RUN_DB");
    if (path.isEmpty()) GTEST_SKIP() << "runs only as the child of KilledRunLeavesThePreviousTimetable";
    db::Connection c;
    c.Open(db::Connection::MakeConnectionString(path, testdb::kPassword));
    struct Slow : RunReport {
        int events = 0;
        void ProcessEvents() override {
            if (++events < 300) return;
            std::fputs("mid-run\n", stdout);
            std::fflush(stdout);
            for (;;)
                ::pause(); // until the parent kills it
        }
    } slow;
    RunInputs in;
    in.xnId = qEnvironmentVariable("TOLVANE_CHILD_RUN_MODEL");
    in.xn = "2026-2027";
    in.xq = "1";
    in.options.saveLog = false;
    RunState st;
    ScriptRandom rnd;
    RunSchedule(c, in, st, slow, rnd);
}

TEST_F(SafetyTest, KilledRunLeavesThePreviousTimetable) {
    const QStringList before = Scheduled();
    ASSERT_FALSE(before.isEmpty());
    const QString workBefore =
        Cnn.Scalar("select group_concat(ord, ',') from (select ord from tem_jxjh order by ord)").toString();

    QProcess child;
    ASSERT_TRUE(childtest::Start(child, "ChildRun.PlacesUntilKilled",
                                 {{"TOLVANE_CHILD_RUN_DB", dbPath()}, {"TOLVANE_CHILD_RUN_MODEL", xn}}));
    const QByteArray out =
        childtest::ReadUntil(child, [](const QByteArray& o) { return o.contains("mid-run"); });
    ASSERT_TRUE(out.contains("mid-run")) << out.toStdString();

    // while the child runs, a run here is refused and writes nothing
    RunReport refused;
    RunSchedule(Cnn, Inputs(), state, refused, random);
    ASSERT_EQ(refused.Errors().size(), 1);
    EXPECT_TRUE(refused.Errors()[0].startsWith("另一个自动排课正在使用这个数据库"));

    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    Cnn.Close();
    auto fresh = Outside();
    EXPECT_EQ(fresh->Scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(Timetable(*fresh), before);
    EXPECT_EQ(fresh->Scalar("select group_concat(ord, ',') from (select ord from tem_jxjh order by ord)")
                  .toString(),
              workBefore);
    // the lock went with the killed program
    RunReport again;
    RunSchedule(*fresh, Inputs(), state, again, random);
    EXPECT_TRUE(again.Errors().isEmpty());
    EXPECT_EQ(fresh->Scalar("select count(*) from kcb").toInt(), 160 - again.Failures().size());
    EXPECT_NE(Timetable(*fresh), before);
}

TEST_F(SafetyTest, PlanRowNeverAsksForMoreThanTheWeekHolds) {
    SetQw("无限制", "无限制", 8);
    const QString bj = AddClass("高一(1)班"), js = AddTeacher("张老师");
    const QString huge = AddPlan(AddCourse("数学"), bj, js, 2147483647);
    RunSchedule(Cnn, Inputs(), state, report, random);
    EXPECT_EQ(Cnn.Scalar("select count(*) from tem_jxjh").toInt(), 40);
    EXPECT_EQ(Lessons(huge), 40);
    EXPECT_EQ(
        report.Failures(),
        QStringList({"班级:高一(1)班，课程为:数学，任课教师为:张老师的计划每周课时超过了每周的课节数40，"
                     "排课失败；剩余课时为:2147483607"}));
    EXPECT_TRUE(TraceTexts(report).last().startsWith(
        "本次排课记录共41条，当前完成了41条的编排工作，其中有1条编排失败"));

    // blocks count their lessons: 45 asked in blocks of two, 40 listed, 5 beyond
    Cnn.Execute("delete from kcb");
    Cnn.Execute("update info_jxjh set 每周课时 = 45 where id = ?", {huge});
    Cnn.Execute(
        "insert into sz_jxjh (id, jxjh_id, xn_id, 不排课节, lpjs, lpcs) values ('p', ?, ?, '', 2, 30)",
        {huge, xn});
    RunReport r;
    WorkList wl = BuildWorkList(Cnn, xn, "", 40, r);
    int lessons = 0;
    for (const WorkItem& w : wl.items)
        lessons += w[wSyks].toInt();
    EXPECT_EQ(wl.items.size(), 20u);
    EXPECT_EQ(lessons, 40);
    ASSERT_EQ(wl.orphans.size(), 1u);
    EXPECT_EQ(wl.orphans[0].remaining, 5);
    // a week without periods lists nothing
    wl = BuildWorkList(Cnn, xn, "", 0, r);
    EXPECT_TRUE(wl.items.empty());
    ASSERT_EQ(wl.orphans.size(), 1u);
    EXPECT_EQ(wl.orphans[0].remaining, 45);
    EXPECT_EQ(WeekPeriods({"1\t8", "2\t8", "3\t7.5", "4\t", "5"}), 23);
}

} // namespace
