// A whole scheduling run (重新排课: delete, work list, placement of every
// lesson with its kcb insert, commit, rate line, optionally the run log) on
// generated schools of 60 and 240 classes of 40 lessons each, 5 days x 8
// periods: on the encrypted database file, and the same run on a database
// held in memory, which shows what the file's writes cost. And what the check
// that the database's path still names the open file costs such a run.
#include "bench/BenchSchool.h"
#include "scheduler/RunSchedule.h"
#include "tests/support/SchoolGen.h"
#include "tests/support/SeededRandom.h"
#include "tools/InitDb.h"
#include "sys/System.h"

#include <QCoreApplication>
#include <sqlcipher/sqlite3.h>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

namespace {

void BM_SchedulingRun(benchmark::State& state) {
    QTemporaryDir tmp;
    const bool inMemory = state.range(1) != 0;
    db::Connection c;
    if (inMemory) {
        sys::SetProgramDir(tmp.path());
        c.Open(db::Connection::MakeConnectionString(":memory:", QString()));
        const QByteArray schema = SchemaSql().toUtf8();
        if (sqlite3_exec(c.Handle(), schema.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError("schema");
            return;
        }
    } else {
        benchschool::CreateDatabase(tmp, c);
    }
    schoolgen::SchoolShape shape = benchschool::Shape(static_cast<int>(state.range(0)));
    shape.seed = 2026;
    const schoolgen::School school = schoolgen::Make(c, shape);
    RunInputs in;
    in.xnId = school.xnId;
    in.xn = "2026-2027";
    in.xq = "1";
    in.options.saveLog = state.range(2) != 0;
    in.mode = state.range(3) ? TimetableMode::Sql : TimetableMode::Memory;
    int64_t placed = 0, items = 0, failed = 0, lines = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        RunState rs;
        RunReport report;
        MtRandom rnd(seed++);
        RunSchedule(c, in, rs, report, rnd);
        placed = c.Scalar("select count(*) from kcb").toInt();
        items = c.Scalar("select count(*) from tem_jxjh").toInt();
        failed = report.Failures().size();
        lines = static_cast<int64_t>(report.TraceLines().size());
        if (!report.Errors().isEmpty()) state.SkipWithError(report.Errors().front().toStdString().c_str());
    }
    state.counters["lessons"] = school.lessons;
    state.counters["placed"] = static_cast<double>(placed);
    state.counters["items"] = static_cast<double>(items);
    state.counters["failed_items"] = static_cast<double>(failed);
    state.counters["trace_lines"] = static_cast<double>(lines);
    sys::SetProgramDir(QString());
}
// args: classes, in memory instead of the encrypted file, write rz.txt,
// answer by queries instead of the index. At 60 and 240 classes: the run on
// the file with and without its log, and the same in memory.
BENCHMARK(BM_SchedulingRun)
    ->ArgNames({"classes", "memory", "log", "sql"})
    ->ArgsProduct({{60, 240}, {0, 1}, {0, 1}, {0}})
    ->Args({60, 0, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The checks of each write transaction that the path still names the open
// file (once it holds the write lock, inside its commit and after it), beside
// the run they guard: a whole run at 240 classes on the file, timed, and the
// checks it made, each timed over many repetitions in the same process.
// check_share_pct is their part of the run's time.
void BM_FileCheckShare(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    QTemporaryDir tmp;
    db::Connection c;
    schoolgen::SchoolShape shape = benchschool::Shape(static_cast<int>(state.range(0)));
    shape.seed = 2026;
    const schoolgen::School school = benchschool::Open(tmp, c, shape);
    RunInputs in;
    in.xnId = school.xnId;
    in.xn = "2026-2027";
    in.xq = "1";
    in.options.saveLog = false;
    double runSeconds = 0;
    int64_t checks = 0, runs = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        RunState rs;
        RunReport report;
        MtRandom rnd(seed++);
        const int64_t before = c.FileChecks();
        const auto t0 = Clock::now();
        RunSchedule(c, in, rs, report, rnd);
        runSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        checks += c.FileChecks() - before;
        ++runs;
        if (!report.Errors().isEmpty()) state.SkipWithError(report.Errors().front().toStdString().c_str());
    }
    constexpr int kRepeat = 100000;
    const auto t0 = Clock::now();
    for (int i = 0; i < kRepeat; ++i)
        c.CheckFile();
    const double checkSeconds = std::chrono::duration<double>(Clock::now() - t0).count() / kRepeat;
    const double perRun = runSeconds / static_cast<double>(runs);
    const double checksPerRun = static_cast<double>(checks) / static_cast<double>(runs);
    state.counters["run_ms"] = perRun * 1e3;
    state.counters["checks_per_run"] = checksPerRun;
    state.counters["check_us"] = checkSeconds * 1e6;
    state.counters["check_share_pct"] = 100.0 * checksPerRun * checkSeconds / perRun;
}
BENCHMARK(BM_FileCheckShare)->ArgNames({"classes"})->Arg(240)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return benchschool::RunBenchmarks(argc, argv);
}
