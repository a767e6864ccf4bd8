// The print sheets on generated schools of 60 classes / 2 400 lessons (and of
// 240 for the layouts that grow with the school): the combined class
// timetable laid out and written to .xlsx, and one week block per class for
// every class laid out and written.
#include "bench/BenchSchool.h"
#include "printing/CombinedSheets.h"
#include "printing/EntitySheets.h"
#include "tools/InitDb.h"
#include "tests/support/SchoolGen.h"
#include "printing/StatSheets.h"
#include "sheet/XlsxWriter.h"
#include "sys/System.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// One school for every benchmark, every lesson placed: each class's 40
// lessons fill its 5 × 8 slots.
struct School {
    QTemporaryDir tmp;
    db::Connection cnn;
    schoolgen::School s;
    printing::PeriodCounts periods;
    std::vector<printing::ListEntry> classes;
    QStringList classIds;

    explicit School(int n) {
        const schoolgen::SchoolShape shape = benchschool::Shape(n);
        s = benchschool::Open(tmp, cnn, shape);
        schoolgen::PlaceInPlanOrder(cnn, s.xnId, shape.morning + shape.afternoon + shape.evening);
        const sys::Result<school::WeekShape> week = school::ReadWeekShape(cnn, s.xnId);
        if (week) periods = printing::GetKjs(week.value());
        classes = printing::ReadList(cnn, printing::ClassListQuery(), s.xnId);
        for (printing::ListEntry& e : classes) {
            e.checked = true;
            classIds << e.id;
        }
    }
    printing::ModelInfo model() const { return printing::ModelInfo{s.xnId, "2026-2027", "1"}; }
};

// The school of state.range(0) classes.
School& school(const benchmark::State& state) {
    static std::map<int, std::unique_ptr<School>> schools;
    const int n = int(state.range(0));
    std::unique_ptr<School>& s = schools[n];
    if (!s) s = std::make_unique<School>(n);
    return *s;
}

void BM_CombinedClassSheetLayout(benchmark::State& state) {
    School& sc = school(state);
    printing::Progress bar;
    for (auto _ : state) {
        sheet::Sheet s;
        printing::ViewBjZhKb(sc.cnn, s, sc.model(), sc.periods, sc.classIds, bar);
        benchmark::DoNotOptimize(s.UsedRows());
    }
    state.counters["classes"] = sc.classIds.size();
    state.counters["lessons"] = double(sc.cnn.Scalar("select count(*) from kcb").toInt());
}
BENCHMARK(BM_CombinedClassSheetLayout)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_CombinedClassSheetWrite(benchmark::State& state) {
    School& sc = school(state);
    printing::Progress bar;
    sheet::Sheet s;
    printing::ViewBjZhKb(sc.cnn, s, sc.model(), sc.periods, sc.classIds, bar);
    const QString path = sc.tmp.path() + "/combined.xlsx";
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet::WriteXlsx(s, path).ok());
}
BENCHMARK(BM_CombinedClassSheetWrite)->Arg(60)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_PerClassSheetsLayoutAndWrite(benchmark::State& state) {
    School& sc = school(state);
    printing::Progress bar;
    const QString path = sc.tmp.path() + "/classes.xlsx";
    for (auto _ : state) {
        sheet::Sheet s;
        benchmark::DoNotOptimize(printing::ViewBj(sc.cnn, s, sc.s.xnId, sc.classes, bar).ok());
        benchmark::DoNotOptimize(sheet::WriteXlsx(s, path).ok());
    }
}
BENCHMARK(BM_PerClassSheetsLayoutAndWrite)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ClassStatisticsLayout(benchmark::State& state) {
    School& sc = school(state);
    printing::Progress bar;
    const QString where = printing::TjWhere("bj_id", sc.classIds);
    for (auto _ : state) {
        sheet::Sheet s;
        printing::ViewBjTj(sc.cnn, s, sc.model(), where, bar);
        benchmark::DoNotOptimize(s.UsedRows());
    }
}
BENCHMARK(BM_ClassStatisticsLayout)->Arg(60)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    return benchschool::RunBenchmarks(argc, argv);
}
