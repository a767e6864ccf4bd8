// The print sheets on generated schools of 60 classes / 2 400 lessons and of
// 240 classes / 9 600 lessons, every class, teacher and course ticked: each
// sheet's layout, each sheet laid out for both schools in turns (Growth: the
// ratio of their times), and the combined class timetable and the week blocks
// of every class and every teacher laid out and written to .xlsx.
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
#include <chrono>
#include <functional>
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
    std::vector<printing::ListEntry> classes, teachers;
    QStringList classIds, teacherIds;
    std::vector<printing::CourseItem> courses;

    explicit School(int n) {
        const schoolgen::SchoolShape shape = benchschool::Shape(n);
        s = benchschool::Open(tmp, cnn, shape);
        // The last argument is the slot count of one day: morning plus afternoon plus evening.
        schoolgen::PlaceInPlanOrder(cnn, s.xnId, shape.morning + shape.afternoon + shape.evening);
        const sys::Result<school::WeekShape> week = school::ReadWeekShape(cnn, s.xnId);
        // If the week shape can't be read, periods keeps its default value.
        if (week) periods = printing::GetKjs(week.value());
        classes = ticked(printing::ClassListQuery(), classIds);
        teachers = ticked(printing::TeacherListQuery(), teacherIds);
        // The model key must match the generated school's year, term and 生成课表<seed> name, or the
        // course list would describe another model.
        courses = printing::CourseList(cnn, {"2026-2027", "1", QStringLiteral("生成课表%1").arg(shape.seed)})
                      .value();
    }
    // Reads a class or teacher list for the model and ticks every entry. It appends each id to ids
    // in list order. The entries feed the week-block sheets, and the ids feed the combined and
    // count sheets.
    std::vector<printing::ListEntry> ticked(const QString& query, QStringList& ids) {
        std::vector<printing::ListEntry> items = printing::ReadList(cnn, query, s.xnId);
        for (printing::ListEntry& e : items) {
            e.checked = true;
            ids << e.id;
        }
        return items;
    }
    printing::ModelInfo model() const { return printing::ModelInfo{s.xnId, "2026-2027", "1"}; }
};

// The generated school of n classes, made once.
School& school(int n) {
    // Keyed by class count, so the 60-class and 240-class schools are each built once per process.
    // Layout, Growth and LayoutAndWrite then share them. The first lookup happens before a
    // benchmark's loop, so building a school is never timed.
    static std::map<int, std::unique_ptr<School>> schools;
    std::unique_ptr<School>& s = schools[n];
    if (!s) s = std::make_unique<School>(n);
    return *s;
}

// Lays one sheet out.
using LayOut = std::function<void(School&, sheet::Sheet&, printing::Progress&)>;

// Pairs each sheet's name with its layout. Registration walks this table to name the Layout,
// Growth and LayoutAndWrite benchmarks.
const std::vector<std::pair<const char*, LayOut>>& Sheets() {
    static const std::vector<std::pair<const char*, LayOut>> sheets{
        {"CombinedClasses",
         [](School& sc, sheet::Sheet& s, printing::Progress& bar) {
             printing::ViewBjZhKb(sc.cnn, s, sc.model(), sc.periods, sc.classIds, bar);
         }},
        {"CombinedTeachers",
         [](School& sc, sheet::Sheet& s, printing::Progress& bar) {
             printing::ViewJsZhKb(sc.cnn, s, sc.model(), sc.periods, sc.teacherIds, bar);
         }},
        {"TeacherCounts",
         [](School& sc, sheet::Sheet& s, printing::Progress& bar) {
             printing::ViewJsTj(sc.cnn, s, sc.model(), sc.teacherIds, bar);
         }},
        {"ClassCounts",
         [](School& sc, sheet::Sheet& s, printing::Progress& bar) {
             printing::ViewBjTj(sc.cnn, s, sc.model(), sc.classIds, bar);
         }},
        {"CourseLists",
         [](School& sc, sheet::Sheet& s, printing::Progress& bar) {
             printing::ViewKc(sc.cnn, s, sc.s.xnId, sc.courses, bar);
         }},
        {"TeacherWeeks",
         [](School& sc, sheet::Sheet& s, printing::Progress& bar) {
             // ViewJs and ViewBj return a result. Passing its ok() to DoNotOptimize keeps the call
             // from being discarded.
             benchmark::DoNotOptimize(printing::ViewJs(sc.cnn, s, sc.s.xnId, sc.teachers, bar).ok());
         }},
        {"ClassWeeks",
         [](School& sc, sheet::Sheet& s, printing::Progress& bar) {
             benchmark::DoNotOptimize(printing::ViewBj(sc.cnn, s, sc.s.xnId, sc.classes, bar).ok());
         }},
    };
    return sheets;
}

void Layout(benchmark::State& state, const LayOut& layOut) {
    School& sc = school(int(state.range(0)));
    printing::Progress bar;
    for (auto _ : state) {
        // A new sheet on each pass, so rows from the previous layout don't accumulate.
        sheet::Sheet s;
        layOut(sc, s, bar);
        benchmark::DoNotOptimize(s.UsedRows());
    }
    state.counters["classes"] = double(sc.classIds.size());
    state.counters["teachers"] = double(sc.teacherIds.size());
}

void LayoutAndWrite(benchmark::State& state, const LayOut& layOut) {
    School& sc = school(int(state.range(0)));
    printing::Progress bar;
    // Every pass overwrites the same file in the school's temporary directory.
    const QString path = sc.tmp.path() + "/sheet.xlsx";
    for (auto _ : state) {
        sheet::Sheet s;
        layOut(sc, s, bar);
        benchmark::DoNotOptimize(sheet::WriteXlsx(s, path).ok());
    }
}

// The 240-class layout's time over the 60-class layout's, the two laid out in
// turns so that a machine whose speed drifts during the run slows both alike.
void Growth(benchmark::State& state, const LayOut& layOut) {
    School& small = school(60);
    School& large = school(240);
    printing::Progress bar;
    double smallTime = 0, largeTime = 0;
    // Times one layout by hand, because Growth needs the two schools' times apart within one
    // iteration.
    auto timed = [&](School& sc) {
        const auto start = std::chrono::steady_clock::now();
        sheet::Sheet s;
        layOut(sc, s, bar);
        benchmark::DoNotOptimize(s.UsedRows());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        smallTime += timed(small);
        largeTime += timed(large);
    }
    state.counters["ms60"] = 1000 * smallTime / double(state.iterations());
    state.counters["ms240"] = 1000 * largeTime / double(state.iterations());
    // A ratio of about 4 means the layout grows in line with the fourfold class count. For
    // example, 50 ms against 200 ms gives 4, and a larger ratio means faster-than-linear growth.
    state.counters["ratio"] = largeTime / smallTime;
}

// The initializer runs before main, so every benchmark is registered by the time RunBenchmarks
// parses the command line.
const int registered = [] {
    auto add = [](const std::string& what, void (*run)(benchmark::State&, const LayOut&), const LayOut& f) {
        // The closure copies run and f, because the references add receives end with the call,
        // while the registered benchmark lives on.
        benchmark::RegisterBenchmark(what.c_str(), [run, f](benchmark::State& st) { run(st, f); })
            ->Arg(60)
            ->Arg(240)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    };
    for (const auto& [name, layOut] : Sheets()) {
        const std::string n = name;
        add("Layout/" + n, Layout, layOut);
        // Growth has no Arg because it always lays out both schools itself.
        benchmark::RegisterBenchmark(("Growth/" + n).c_str(),
                                     [layOut](benchmark::State& st) { Growth(st, layOut); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
        // Only these three sheets are also timed with the .xlsx write.
        if (n == "CombinedClasses" || n == "TeacherWeeks" || n == "ClassWeeks")
            add("LayoutAndWrite/" + n, LayoutAndWrite, layOut);
    }
    // Only there so that the lambda runs at static initialization. The value itself is never read.
    return 0;
}();

} // namespace

int main(int argc, char** argv) {
    return benchschool::RunBenchmarks(argc, argv);
}
