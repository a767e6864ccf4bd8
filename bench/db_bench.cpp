// What one committed statement costs: single-statement inserts into kcb,
// each with its own check that the path still names the open file (the
// worst case of that check: one per statement); check_share_pct is the
// checks' part of the time, each check timed over many repetitions.
#include "bench/BenchSchool.h"
#include "shell/Helpers.h"
#include "tools/InitDb.h"
#include "db/Connection.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

static void BM_KcbSingleInserts(benchmark::State& state) {
    QTemporaryDir tmp;
    db::Connection c;
    benchschool::CreateDatabase(tmp, c);
    const bool full = state.range(1) != 0;
    c.SetSynchronousFull(full);
    double seconds = 0; // of the inserts alone
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < state.range(0); ++i)
            c.Execute("INSERT INTO kcb (id, jxjh_id, 星期, 课节) VALUES (?,?,?,?)",
                      {CreateGUIDEx(), "{00000000-0000-0000-0000-000000000001}", i % 7 + 1, i % 9 + 1});
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        c.Execute("DELETE FROM kcb");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    constexpr int kRepeat = 100000;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRepeat; ++i)
        c.CheckFile();
    const double check =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kRepeat;
    state.counters["check_us"] = check * 1e6;
    state.counters["check_share_pct"] =
        100.0 * check * static_cast<double>(state.range(0) * state.iterations()) / seconds;
}
BENCHMARK(BM_KcbSingleInserts)
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv) {
    return benchschool::RunBenchmarks(argc, argv);
}
