// Opening the restrictions window on 学科限定 (window, course list, period
// grid) and on 教师限定 for a generated school of 60 classes, 120 teachers
// and 20 courses.
#include "bench/BenchSchool.h"
#include "constraints/windows/ConstraintsCommands.h"
#include "bench/BenchWindows.h"
#include "shell/Commands.h"
#include "shell/Globals.h"
#include "shell/Helpers.h"
#include "tools/InitDb.h"
#include "tests/support/SchoolGen.h"
#include "constraints/windows/frmSZ.h"
#include "sys/System.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Holds the generated 60-class school in a temporary directory for one benchmark run, and sets the
// global model selection the restriction commands read. The destructor undoes this setup.
struct School {
    QTemporaryDir tmp;
    School() {
        schoolgen::SchoolShape shape = benchschool::Shape(60);
        // Set before the school is generated, so the generated week uses this evening value rather
        // than the default from benchschool::Shape.
        shape.evening = 1;
        const schoolgen::School s = benchschool::Open(tmp, Cnn, shape);
        // fill up to 120 teachers and 20 courses
        Cnn.Transaction([&] {
            // Inserts only the shortfall from s.teachers up to 120. If the generated school
            // already has 100 teachers, this adds 代课老师100 to 代课老师119. If it has 120 or more, it
            // adds none.
            for (int i = s.teachers; i < 120; ++i)
                Cnn.Execute(
                    "insert into info_js (id, 姓名, 简码, 职称, 职务级别, 教研组) values (?,?,?,?,?,?)",
                    {CreateGUIDEx(), QStringLiteral("代课老师%1").arg(i), "", "一级", "教师", ""});
            // The same top-up for courses, counted from schoolgen::Courses(). These are
            // placeholder rows that only lengthen the lists the window shows.
            for (int i = static_cast<int>(schoolgen::Courses().size()); i < 20; ++i)
                Cnn.Execute("insert into info_kc (id, 课程名, 课程简称, 简码, 教研组) values (?,?,?,?,?)",
                            {CreateGUIDEx(), QStringLiteral("选修%1").arg(i), "", "", ""});
        });
        // The name must be 生成课表 followed by the seed the school was generated with, so the
        // commands open the generated model.
        S_Xn = "2026-2027";
        S_Xq = "1";
        S_PkName = QStringLiteral("生成课表%1").arg(shape.seed);
        // Clears the registry and then registers the constraints commands, so RunCommand can find
        // M_Xk and M_Jsxd by name.
        ClearCommands();
        RegisterConstraintsCommands();
    }
    // Unloads the windows while the connection they read from is still open.
    ~School() {
        ui::UnloadAll();
        Cnn.Close();
        sys::SetProgramDir(QString());
    }
};

// Each timed pass runs the command, lets queued events finish the window's filling, and reads its
// list sizes. The untimed unload makes the next pass open a fresh window instead of reusing a
// loaded one.
void open(benchmark::State& state, const char* item) {
    School school;
    int rows = 0;
    for (auto _ : state) {
        RunCommand(QString::fromLatin1(item));
        QApplication::processEvents();
        frmSZ& f = ui::Instance<frmSZ>();
        // Sums the two lists and the two grids' Count(1), so "rows" reports how much the window
        // filled.
        rows = f.lstXk->Count() + f.LstJs->Count() + f.kjXk->Count(1) + f.kjJs->Count(1);
        state.PauseTiming();
        ui::UnloadAll();
        state.ResumeTiming();
    }
    // Taken from the last pass, since every pass opens the same model.
    state.counters["rows"] = rows;
}

void BM_OpenCourseRestrictions(benchmark::State& state) {
    open(state, "M_Xk");
}
void BM_OpenTeacherRestrictions(benchmark::State& state) {
    open(state, "M_Jsxd");
}

} // namespace

BENCHMARK(BM_OpenCourseRestrictions)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OpenTeacherRestrictions)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    return benchschool::RunWindowBenchmarks(argc, argv);
}
