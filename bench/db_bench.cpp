// What one committed statement costs: single-statement inserts into kcb.
#include "bench/BenchSchool.h"
#include "shell/Helpers.h"
#include "tools/InitDb.h"
#include "db/Connection.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_KcbSingleInserts(benchmark::State& state) {
    QTemporaryDir tmp;
    db::Connection c;
    benchschool::CreateDatabase(tmp, c);
    const bool full = state.range(1) != 0;
    c.SetSynchronousFull(full);
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i)
            c.Execute("INSERT INTO kcb (id, jxjh_id, 星期, 课节) VALUES (?,?,?,?)",
                      {CreateGUIDEx(), "{00000000-0000-0000-0000-000000000001}", i % 7 + 1, i % 9 + 1});
        state.PauseTiming();
        c.Execute("DELETE FROM kcb");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_KcbSingleInserts)
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv) {
    return benchschool::RunBenchmarks(argc, argv);
}
