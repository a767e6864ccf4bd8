// The scheduler window: 开始排课 to the rate line on a generated school of
// 60 classes / 2 400 lessons, with the trace and failure lists shown.
#include "bench/BenchSchool.h"
#include "bench/BenchWindows.h"
#include "shell/Globals.h"
#include "tools/InitDb.h"
#include "tests/support/SchoolGen.h"
#include "scheduler/windows/frmAuto.h"
#include "sys/System.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

static void BM_WindowRun(benchmark::State& state) {
    QTemporaryDir tmp;
    const schoolgen::School s =
        benchschool::Open(tmp, Cnn, benchschool::Shape(static_cast<int>(state.range(0))));
    S_Xn = "2026-2027";
    S_Xq = "1";
    S_PkName = QStringLiteral("生成课表1");
    int rows = 0;
    for (auto _ : state) {
        frmAuto f;
        f.WaitMs = 0; // the half-second wait before a run is not measured
        f.show();
        QTest::mouseClick(f.Cmdok, Qt::LeftButton);
        rows = f.lstinfo->model()->rowCount();
    }
    state.counters["trace_lines"] = rows;
    state.counters["lessons"] = s.lessons;
    Cnn.Close();
    sys::SetProgramDir(QString());
}
BENCHMARK(BM_WindowRun)->Arg(60)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    return benchschool::RunWindowBenchmarks(argc, argv);
}
