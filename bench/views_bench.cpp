// The timetable views on a generated school of 60 classes / 2 400 lessons:
// the combined class and teacher timetables rebuilt in full, and one class's
// week shown by a click on its node.
#include "BenchSchool.h"
#include "BenchWindows.h"
#include "Globals.h"
#include "InitDb.h"
#include "SchoolGen.h"
#include "db/Recordset.h"
#include "frmBjKb.h"
#include "frmJsKb.h"
#include "frmKB.h"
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
    PlacedSchool() {
        const schoolgen::SchoolShape shape;
        school = benchschool::Open(tmp, Cnn, shape);
        // grades as the class tree expects them
        Cnn.Execute("update info_bj set 年级 = case 年级 when '高一' then '1' when '高二' then '2' else '3' end");
        schoolgen::PlaceInPlanOrder(Cnn, school.xnId, shape.morning + shape.afternoon + shape.evening);
        XnId = school.xnId;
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

std::unique_ptr<PlacedSchool> school;
PlacedSchool& School() {
    if (!school) school = std::make_unique<PlacedSchool>();
    return *school;
}

template <class W> void rebuild(benchmark::State& state) {
    School();
    W& w = ui::Instance<W>();
    w.show();
    for (auto _ : state) {
        w.MSFIni();
        w.Display(QStringLiteral(" 1=1 "));
        w.ColorColumn0();
        w.MSF->Refresh();
        QApplication::processEvents();
    }
    state.counters["rows"] = w.MSF->Rows();
    state.counters["cols"] = w.MSF->Cols();
    w.hide();
}

void BM_ClassTimetable(benchmark::State& state) { rebuild<frmBjKb>(state); }
void BM_TeacherTimetable(benchmark::State& state) { rebuild<frmJsKb>(state); }

void BM_SingleClassWeek(benchmark::State& state) {
    School();
    frmKB& w = ui::Instance<frmKB>();
    w.SetPage(1);
    w.show();
    ui::TreeNode* node = w.TrvBj->Root(0) ? ui::TreeView::FirstChild(w.TrvBj->Root(0)) : nullptr;
    if (!node) {
        state.SkipWithError("no class node");
        return;
    }
    for (auto _ : state) {
        w.TrvBj->ClickNode(node);
        QApplication::processEvents();
    }
    int lessons = 0;
    for (int r = 1; r < w.MSF->Rows(); ++r)
        for (int c = 1; c < w.MSF->Cols(); ++c) lessons += !w.MSF->TextMatrix(r, c).isEmpty();
    state.counters["lessons"] = lessons;
    w.hide();
}

} // namespace

BENCHMARK(BM_ClassTimetable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TeacherTimetable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleClassWeek)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchschool::RunWindowBenchmarks(argc, argv, [] { school.reset(); }); }
