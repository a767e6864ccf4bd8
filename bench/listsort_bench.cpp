// A heading sort of a large record list: 排课设置 (教学计划限定) lists the
// 3 120 plan rows of a generated school of 208 classes and 15 courses, and
// a click on the heading 教师姓名 sorts them by the teachers' names
// (Chinese, in pinyin order); each click reverses the order. Then clicks
// that take turns on 教师姓名 and 课程名, each sorting by another column than
// the click before. Beside them, the same rows listed anew (the node clicked
// again), with and without a sort.
#include "bench/BenchSchool.h"
#include "bench/BenchWindows.h"
#include "constraints/windows/ConstraintsCommands.h"
#include "constraints/windows/frmJxjhSz.h"
#include "shell/Commands.h"
#include "shell/Globals.h"
#include "tests/support/Gestures.h"
#include "ui/Forms.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCourse = 1;      // the column 课程名
constexpr int kTeacherName = 2; // the column 教师姓名

struct PlanRows {
    QTemporaryDir tmp;
    frmJxjhSz* f = nullptr;
    int rows = 0;
    PlanRows() {
        const schoolgen::SchoolShape shape = benchschool::Shape(208);
        rows = benchschool::Open(tmp, Cnn, shape).planRows;
        // one 分类 for every class, so that the tree's first node holds every row
        Cnn.Execute("update info_bj set 分类 = '普通'");
        S_Xn = "2026-2027";
        S_Xq = "1";
        S_PkName = QStringLiteral("生成课表%1").arg(shape.seed);
        ClearCommands();
        RegisterConstraintsCommands();
        RunCommand(QStringLiteral("M_Kcxd"));
        f = &ui::Instance<frmJxjhSz>();
        gesture::Activate(f);
        relist();
    }
    ~PlanRows() {
        ui::UnloadAll();
        Cnn.Close();
        sys::SetProgramDir(QString());
    }
    void relist() {
        gesture::ClickNode(f->TrvKc, f->TrvKc->Root(0));
        QApplication::processEvents(); // the columns fitted to the rows
    }
};

void BM_HeadingSortOfPlanRows(benchmark::State& state) {
    PlanRows p;
    for (auto _ : state)
        gesture::ClickHeading(p.f->lstKc, kTeacherName);
    state.counters["rows"] = p.f->lstKc->Count();
}

void BM_HeadingSortByTwoColumns(benchmark::State& state) {
    PlanRows p;
    int column = kCourse;
    for (auto _ : state) {
        column = column == kCourse ? kTeacherName : kCourse;
        gesture::ClickHeading(p.f->lstKc, column);
    }
    state.counters["rows"] = p.f->lstKc->Count();
}

void BM_RelistSortedPlanRows(benchmark::State& state) {
    PlanRows p;
    gesture::ClickHeading(p.f->lstKc, kTeacherName);
    for (auto _ : state)
        p.relist();
    state.counters["rows"] = p.f->lstKc->Count();
}

void BM_RelistPlanRows(benchmark::State& state) {
    PlanRows p;
    for (auto _ : state)
        p.relist();
    state.counters["rows"] = p.f->lstKc->Count();
}

} // namespace

BENCHMARK(BM_HeadingSortOfPlanRows)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_HeadingSortByTwoColumns)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RelistSortedPlanRows)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RelistPlanRows)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    return benchschool::RunWindowBenchmarks(argc, argv);
}
