// The timetable views on generated schools of 60 and 240 classes (40 lessons
// each): the combined class and teacher timetables rebuilt in full, one
// class's week shown by a click on its node, and the free/busy questions.
#include "bench/BenchSchool.h"
#include "bench/BenchWindows.h"
#include "views/FreeBusy.h"
#include "shell/Globals.h"
#include "tools/InitDb.h"
#include "tests/support/SchoolGen.h"
#include "db/Recordset.h"
#include "views/windows/frmBjKb.h"
#include "views/windows/frmJsKb.h"
#include "views/windows/frmKB.h"
#include "grid/FlexGrid.h"
#include "sys/Guid.h"
#include "sys/System.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"
#include "ui/TreeView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A school whose every lesson is placed: each class's lessons fill its week
// in plan order, day by day.
struct PlacedSchool {
    QTemporaryDir tmp;
    schoolgen::School school;
    int classes;
    explicit PlacedSchool(int n) : classes(n) {
        const schoolgen::SchoolShape shape = benchschool::Shape(n);
        school = benchschool::Open(tmp, Cnn, shape);
        // grades as the class tree expects them
        Cnn.Execute(
            "update info_bj set 年级 = case 年级 when '高一' then '1' when '高二' then '2' else '3' end");
        schoolgen::PlaceInPlanOrder(Cnn, school.xnId, shape.morning + shape.afternoon + shape.evening);
        S_Xn = "2026-2027";
        S_Xq = "1";
        S_PkName = QStringLiteral("生成课表1");
    }
    ~PlacedSchool() {
        ui::UnloadAll();
        Cnn.Close();
        sys::SetProgramDir(QString());
    }
};

// The school of state.range(0) classes; one at a time.
std::unique_ptr<PlacedSchool> placed;
PlacedSchool& School(const benchmark::State& state) {
    const int n = int(state.range(0));
    if (!placed || placed->classes != n) {
        placed.reset(); // closes the one connection before the next school opens it
        placed = std::make_unique<PlacedSchool>(n);
    }
    return *placed;
}

template <class W> void rebuild(benchmark::State& state) {
    School(state);
    W& w = ui::Instance<W>();
    w.show();
    for (auto _ : state) {
        w.MSFIni();
        w.Display(" 1=1 ");
        w.ColorColumn0();
        w.MSF->Refresh();
        QApplication::processEvents();
    }
    state.counters["rows"] = w.MSF->Rows();
    state.counters["cols"] = w.MSF->Cols();
    w.hide();
}

void BM_ClassTimetable(benchmark::State& state) {
    rebuild<frmBjKb>(state);
}
void BM_TeacherTimetable(benchmark::State& state) {
    rebuild<frmJsKb>(state);
}

// A click on the first class (or teacher) node of the single timetable: the
// grid laid out for the model and filled with that class's (teacher's) week.
void singleWeek(benchmark::State& state, bool teacher) {
    School(state);
    frmKB& w = ui::Instance<frmKB>();
    w.SetPage(teacher ? 0 : 1);
    w.show();
    ui::TreeView* tree = teacher ? w.TrvJs : w.TrvBj;
    ui::TreeNode* node = tree->Root(0) ? ui::TreeView::FirstChild(tree->Root(0)) : nullptr;
    if (!node) {
        state.SkipWithError("no node");
        return;
    }
    for (auto _ : state) {
        tree->ClickNode(node);
        QApplication::processEvents();
    }
    int lessons = 0;
    for (int r = 1; r < w.MSF->Rows(); ++r)
        for (int c = 1; c < w.MSF->Cols(); ++c)
            lessons += !w.MSF->TextMatrix(r, c).isEmpty();
    state.counters["lessons"] = lessons;
    w.hide();
}
void BM_SingleClassWeek(benchmark::State& state) {
    singleWeek(state, false);
}
void BM_SingleTeacherWeek(benchmark::State& state) {
    singleWeek(state, true);
}

// One free/busy question on a Monday of the term: in period 3, or over the
// whole day (period "").
void freeBusy(benchmark::State& state, int kind, const QString& period) {
    School(state);
    const freebusy::QueryRequest r{S_Xn, S_Xq, S_PkName, QDate(2026, 9, 7), kind, period};
    size_t rows = 0;
    for (auto _ : state) {
        const auto result = freebusy::QueryKb(Cnn, r);
        if (!result) {
            state.SkipWithError(result.message().toStdString().c_str());
            return;
        }
        rows = result.value().size();
    }
    state.counters["rows"] = double(rows);
}
void BM_FreeTeachersInAPeriod(benchmark::State& state) {
    freeBusy(state, freebusy::FreeTeachers, QStringLiteral("3"));
}
void BM_FreeTeachersAllDay(benchmark::State& state) {
    freeBusy(state, freebusy::FreeTeachers, QString());
}
void BM_FreeClassesInAPeriod(benchmark::State& state) {
    freeBusy(state, freebusy::FreeClasses, QStringLiteral("3"));
}
void BM_BusyTeachersAllDay(benchmark::State& state) {
    freeBusy(state, freebusy::BusyTeachers, QString());
}

} // namespace

// every benchmark of the smaller school first, so each school is made once
#define VIEWS_BENCHMARKS(classes)                                                                            \
    BENCHMARK(BM_ClassTimetable)->Arg(classes)->Unit(benchmark::kMillisecond);                               \
    BENCHMARK(BM_TeacherTimetable)->Arg(classes)->Unit(benchmark::kMillisecond);                             \
    BENCHMARK(BM_SingleClassWeek)->Arg(classes)->Unit(benchmark::kMillisecond);                              \
    BENCHMARK(BM_SingleTeacherWeek)->Arg(classes)->Unit(benchmark::kMillisecond);                            \
    BENCHMARK(BM_FreeTeachersInAPeriod)->Arg(classes)->Unit(benchmark::kMillisecond);                        \
    BENCHMARK(BM_FreeTeachersAllDay)->Arg(classes)->Unit(benchmark::kMillisecond);                           \
    BENCHMARK(BM_FreeClassesInAPeriod)->Arg(classes)->Unit(benchmark::kMillisecond);                         \
    BENCHMARK(BM_BusyTeachersAllDay)->Arg(classes)->Unit(benchmark::kMillisecond)
VIEWS_BENCHMARKS(60);
VIEWS_BENCHMARKS(240);

int main(int argc, char** argv) {
    return benchschool::RunWindowBenchmarks(argc, argv, [] { placed.reset(); });
}
