// The adjustment control on generated schools of 60 and 240 classes (about
// 40 lessons each): picking a class (its week and its plan list), the
// position analysis of a plan item, a right click on a lesson (the analysis
// and the counterpart teacher's week), the writes of a move without its
// animation, and what the checks of a move cost beside the whole drop on the
// control and beside its data work alone. The control is created by class id
// from a copy of the library, as the program creates it. A right click at 240
// classes should cost no more than 1.2 times one at 60; the checks no more
// than 2 % of an adjustment.
#include "adjustctl/AdjustData.h"
#include "bench/BenchSchool.h"
#include "bench/BenchWindows.h"
#include "shell/Globals.h"
#include "school/Lessons.h"
#include "school/Week.h"
#include "tools/InitDb.h"
#include "tests/support/SchoolGen.h"
#include "com/Control.h"
#include "ui/Guard.h"
#include "com/Registry.h"
#include "db/Recordset.h"
#include "sys/System.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>
#include <stdexcept>

namespace {

// Places every lesson of the model greedily in the first slot where its
// class and its teacher are free.
int FillTimetable(db::Connection& cnn, const QString& xnId, int days, int periods) {
    db::Recordset rs = cnn.Query(
        "select id, bj_id, js_id, 每周课时 from info_jxjh where xn_id=? order by bj_id, kc_id", {xnId});
    QSet<QString> busy;
    int placed = 0;
    cnn.Transaction([&] {
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString id = rs.Fields(0).toString(), bj = rs.Fields(1).toString(),
                          js = rs.Fields(2).toString();
            int left = static_cast<int>(rs.Fields(3).toInt());
            for (int d = 1; d <= days && left > 0; ++d)
                for (int p = 1; p <= periods && left > 0; ++p) {
                    const QString slot = QStringLiteral("|%1|%2").arg(d).arg(p);
                    if (busy.contains(bj + slot) || busy.contains(js + slot)) continue;
                    busy << bj + slot << js + slot;
                    cnn.Execute("insert into kcb (id,jxjh_id,星期,课节) values (?,?,?,?)",
                                {CreateGUIDEx(), id, d, p});
                    --left;
                    ++placed;
                }
        }
    });
    return placed;
}

struct Setup {
    QTemporaryDir tmp;
    std::unique_ptr<QWidget> host;
    QWidget* ctl = nullptr;
    int lessons = 0;

    QString xnId;

    explicit Setup(int classes) {
        const schoolgen::SchoolShape shape = benchschool::Shape(classes);
        const schoolgen::School s = benchschool::Open(tmp, Cnn, shape);
        xnId = s.xnId;
        lessons = FillTimetable(Cnn, s.xnId, shape.days, shape.morning + shape.afternoon + shape.evening);
        S_Xn = "2026-2027";
        S_Xq = "1";
        S_PkName = Cnn.Scalar("select 排课名称 from sz_xn where id=?", {s.xnId}).toString();
        QFile::copy(QStringLiteral(VERDALIS_LIB), tmp.path() + "/libverdalis.so");
        if (!com::RegisterServer(tmp.path() + "/libverdalis.so"))
            throw std::runtime_error("no control library");
        host = std::make_unique<QWidget>();
        ctl = ui::Take(com::CreateControl("{3FFCC596-6C7C-491B-9C62-BEA449494D27}", host.get()));
        host->show();
        if (!com::Invoke(ctl, "QvIni",
                         {QVariant::fromValue(&Cnn), S_Xn, S_Xq, S_PkName,
                          QVariant::fromValue<QObject*>(host.get()), 1}))
            throw std::runtime_error("QvIni failed");
    }
    ~Setup() {
        host.reset();
        Cnn.Close();
        sys::SetProgramDir(QString());
    }
    void PickClass(int i) {
        auto* box = ctl->findChild<QComboBox*>("cmbBj");
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
};

void BM_PickClass(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state)
        s.PickClass(i++ % 60);
    state.counters["lessons"] = s.lessons;
}
BENCHMARK(BM_PickClass)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_AnalysePlanItem(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)));
    s.PickClass(7);
    auto* list = s.ctl->findChild<QTreeWidget*>("lstBj");
    // a plan row with lessons left, or the first one with one lesson freed
    if (list->topLevelItemCount() == 0) {
        Cnn.Execute("delete from kcb where id=(select min(kcb.id) from kcb join info_jxjh on "
                    "kcb.jxjh_id=info_jxjh.id "
                    "join info_bj on info_bj.id=info_jxjh.bj_id where 班级=?)",
                    {s.ctl->findChild<QComboBox*>("cmbBj")->currentText()});
        s.PickClass(7);
    }
    QTreeWidgetItem* it = list->topLevelItem(0);
    for (auto _ : state)
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(it).center());
    state.counters["lessons"] = s.lessons;
}
BENCHMARK(BM_AnalysePlanItem)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_RightClickLesson(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)));
    s.PickClass(7);
    QLabel* cell = s.ctl->findChild<QLabel*>("cmd3(2)");
    for (auto _ : state)
        QTest::mouseClick(cell, Qt::RightButton);
    state.counters["lessons"] = s.lessons;
}
BENCHMARK(BM_RightClickLesson)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Two lessons of one class and two teachers, one after the other on one
// day, that may change places (neither teacher teaches elsewhere in the
// other's period): the first such pair, and its class's index in the class
// combo box.
struct SwapPair {
    adjust::ShownCell one, two;
    QString teacher; // of the first lesson
    int classIndex = -1;
};
SwapPair FindSwap(Setup& s) {
    auto* box = s.ctl->findChild<QComboBox*>("cmbBj");
    db::Recordset rs = Cnn.Query(
        "select kcb.id, bj_id, 星期, 课节, js_id, 班级 from kcb join info_jxjh on "
        "kcb.jxjh_id=info_jxjh.id join info_bj on info_bj.id=bj_id where xn_id=? order by bj_id, 星期, 课节",
        {s.xnId});
    struct Row {
        QString id, cls, teacher, name;
        adjust::Slot slot;
    } prev;
    for (; !rs.Eof(); rs.MoveNext()) {
        const Row row{rs["id"].toString(),
                      rs["bj_id"].toString(),
                      rs["js_id"].toString(),
                      rs["班级"].toString(),
                      {static_cast<int>(rs["星期"].toInt()), static_cast<int>(rs["课节"].toInt())}};
        // the analysis blocks a teacher's own lessons
        if (row.cls == prev.cls && row.slot.day == prev.slot.day && row.slot.period == prev.slot.period + 1 &&
            row.teacher != prev.teacher) {
            const SwapPair p{
                {prev.slot, prev.id}, {row.slot, row.id}, prev.teacher, box->findText(prev.name)};
            if (adjust::MoveLessons(Cnn, adjust::GridKind::Class, p.one, p.two).ok()) {
                // and back
                if (!adjust::MoveLessons(Cnn, adjust::GridKind::Class, {p.two.slot, p.one.kcbId},
                                         {p.one.slot, p.two.kcbId})
                         .ok())
                    throw std::runtime_error("a swap that does not go back");
                return p;
            }
        }
        prev = row;
    }
    throw std::runtime_error("no two lessons that may change places");
}

// The writes of a move, swapping two lessons of one class back and forth.
void BM_MoveLessons(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)));
    SwapPair p = FindSwap(s);
    for (auto _ : state) {
        const auto done = adjust::MoveLessons(Cnn, adjust::GridKind::Class, p.one, p.two);
        if (!done.ok()) state.SkipWithError("the move was refused");
        std::swap(p.one.slot, p.two.slot);
    }
    state.counters["lessons"] = s.lessons;
}
BENCHMARK(BM_MoveLessons)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// What the checks of a move cost beside the adjustment they guard, measured
// in the same run on the same school. Each turn swaps two lessons of one
// class in the class grid four ways and times each, on the thread's CPU clock
// and on the wall clock:
//   bare     the swap without the checks of what was shown: the lesson's model
//            and week, the two updates, in one transaction, as it was written
//            before the checks;
//   checked  the same swap through MoveLessons, back again;
//   reloads  what the control reads after such a drop: the moved lesson's
//            teacher picked (the teacher's week and plan list with their
//            summaries) and the teacher's week once more;
//   drop     the adjustment as the user makes it on the control: a right click
//            on the lesson and its drag onto the other (the analysis, the
//            slide, the checked write and the reloads), there and back.
// The checks cost checked - bare; their share of the data work is
// (checked - bare) / (checked + reloads), of a drop (checked - bare) / drop.
// Apart from them, every write transaction checks three times that the
// database file is still the one opened (once it holds the write lock,
// inside its commit before it is written, and after it): file_checks counts
// them per drop, file_check_us times one over many repetitions in the same
// run, and file_share_drop is their part of a drop.
// The parts interleave, so a machine whose speed drifts slows all alike, and
// the bare and the checked swap take turns at going first.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_MoveChecks(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)));
    SwapPair p = FindSwap(s);
    adjust::ShownCell one = p.one, two = p.two;

    auto bareSwap = [&](const adjust::ShownCell& src, const adjust::ShownCell& dst) {
        Cnn.Transaction([&] {
            const QString model = Cnn.Scalar("select info_jxjh.xn_id from kcb join info_jxjh on "
                                             "info_jxjh.id=kcb.jxjh_id where kcb.id=?",
                                             {src.kcbId})
                                      .toString();
            const sys::Result<school::WeekShape> week = school::ReadWeekShape(Cnn, model);
            if (!week) throw std::runtime_error("no week");
            const auto moves = adjust::PlanMove(week.value(), src.kcbId, src.slot, dst.slot, dst.kcbId);
            if (!moves) throw std::runtime_error("no move");
            for (const adjust::LessonMove& mv : moves.value())
                Cnn.Execute("update kcb set 星期 = ?, 课节 = ? where id = ?",
                            {mv.to.day, mv.to.period, mv.kcbId});
        });
    };
    auto reloads = [&] {
        int64_t n = 0;
        for (int i = 0; i < 2; ++i)
            n += static_cast<int64_t>(
                school::ReadLessons(Cnn, s.xnId, school::LessonFilter::Teacher(p.teacher)).size());
        db::Recordset plan = adjust::PlanRows(Cnn, s.xnId, false, p.teacher);
        for (; !plan.Eof(); plan.MoveNext())
            n += adjust::PlanSummary(plan).size();
        return n;
    };
    s.PickClass(p.classIndex);
    auto cell = [&](const adjust::Slot& at) {
        return s.ctl->findChild<QLabel*>(QStringLiteral("cmd%1(%2)").arg(at.day).arg(at.period - 1));
    };
    QLabel *first = cell(p.one.slot), *second = cell(p.two.slot);
    // how far the first lesson stands from its period: 0 or 1
    auto moved = [&] {
        return Cnn.Scalar("select 课节 from kcb where id=?", {p.one.kcbId}).toInt() - p.one.slot.period;
    };
    auto drop = [&](QLabel* from, QLabel* to) {
        QTest::mouseClick(from, Qt::RightButton);
        QTest::mousePress(from, Qt::LeftButton);
        QTest::mouseMove(to);
        QTest::mouseRelease(to, Qt::LeftButton);
    };

    // CPU and wall time of each part
    struct Part {
        double cpu = 0, wall = 0;
    } bare, checked, reloaded, dropped;
    QElapsedTimer clock;
    clock.start();
    auto timed = [&](Part& part, const auto& work) {
        const double c0 = ThreadCpuSeconds();
        const qint64 w0 = clock.nsecsElapsed();
        work();
        part.cpu += ThreadCpuSeconds() - c0;
        part.wall += static_cast<double>(clock.nsecsElapsed() - w0) * 1e-9;
    };
    int64_t turns = 0, fileChecks = 0;
    for (auto _ : state) {
        // there and back, the bare swap first in one turn, the checked one in the next
        sys::Status done;
        for (int k = 0; k < 2; ++k) {
            if ((turns + k) % 2 == 0)
                timed(bare, [&] { bareSwap(one, two); });
            else
                timed(checked, [&] { done = adjust::MoveLessons(Cnn, adjust::GridKind::Class, one, two); });
            std::swap(one.slot, two.slot);
        }
        timed(reloaded, [&] { benchmark::DoNotOptimize(reloads()); });
        const int64_t before = moved();
        int64_t between = 0;
        const int64_t checksBefore = Cnn.FileChecks();
        timed(dropped, [&] { drop(first, second); });
        between = moved();
        timed(dropped, [&] { drop(second, first); });
        fileChecks += Cnn.FileChecks() - checksBefore;
        const int64_t after = moved();
        if (!done.ok() || before != 0 || between != 1 || after != 0 || !ui::msgtest::Shown().empty()) {
            state.SkipWithError("an adjustment was refused");
            break;
        }
        ++turns;
    }
    if (turns == 0) return;
    const double n = static_cast<double>(turns);
    auto us = [&](double total) { return total / n * 1e6; };
    state.counters["bare_us"] = us(bare.cpu);
    state.counters["checked_us"] = us(checked.cpu);
    state.counters["reloads_us"] = us(reloaded.cpu);
    state.counters["drop_us"] = us(dropped.cpu / 2);
    state.counters["share_data"] = (checked.cpu - bare.cpu) / (checked.cpu + reloaded.cpu);
    state.counters["share_drop"] = (checked.cpu - bare.cpu) / (dropped.cpu / 2);
    state.counters["wall_share_data"] = (checked.wall - bare.wall) / (checked.wall + reloaded.wall);
    state.counters["wall_share_drop"] = (checked.wall - bare.wall) / (dropped.wall / 2);
    constexpr int kRepeat = 100000;
    const double c0 = ThreadCpuSeconds();
    for (int i = 0; i < kRepeat; ++i)
        Cnn.CheckFile();
    const double checkSeconds = (ThreadCpuSeconds() - c0) / kRepeat;
    const double checksPerDrop = static_cast<double>(fileChecks) / (2 * n);
    state.counters["file_checks"] = checksPerDrop;
    state.counters["file_check_us"] = checkSeconds * 1e6;
    state.counters["file_share_drop"] = checksPerDrop * checkSeconds / (dropped.cpu / (2 * n));
}
BENCHMARK(BM_MoveChecks)->Arg(240)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    return benchschool::RunWindowBenchmarks(argc, argv);
}
