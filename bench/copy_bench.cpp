// Model reuse: copying the plan and settings of a generated school of
// 60 classes / 2 400 lessons into an empty model, one transaction per copy.
#include "bench/BenchSchool.h"
#include "shell/Globals.h"
#include "tools/InitDb.h"
#include "views/ModelCopy.h"
#include "tests/support/SchoolGen.h"
#include "sys/System.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_ModelCopy(benchmark::State& state) {
    // The school is generated once, outside the loop. Only the copies are timed.
    QTemporaryDir tmp;
    const schoolgen::School s =
        benchschool::Open(tmp, Cnn, benchschool::Shape(static_cast<int>(state.range(0))));
    int n = 0, planRows = 0;
    for (auto _ : state) {
        // Each pass adds a new empty sz_xn row untimed, so every copy goes into a model that has
        // nothing yet. The ++n numbering gives the rows distinct names: 复用1, 复用2, and so on.
        state.PauseTiming();
        const QString dest = CreateGUIDEx();
        Cnn.Execute("insert into sz_xn (id, 学年, 学期, 排课名称) values (?,?,?,?)",
                    {dest, "2027-2028", "1", QStringLiteral("复用%1").arg(++n)});
        state.ResumeTiming();
        const auto r = modelcopy::CopyModel(Cnn, s.xnId, dest);
        // A failed copy stops the run with its message instead of timing further copies.
        if (!r) {
            state.SkipWithError(r.message().toStdString().c_str());
            break;
        }
        // The last copy's count. The source never changes, so each copy should report the same
        // number.
        planRows = r.value().planRows;
    }
    state.counters["plan_rows"] = planRows;
    state.counters["lessons"] = s.lessons;
    Cnn.Close();
    sys::SetProgramDir(QString());
}
BENCHMARK(BM_ModelCopy)->Arg(60)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    return benchschool::RunBenchmarks(argc, argv);
}
