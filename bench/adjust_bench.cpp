// The adjustment control on generated schools of 60 and 240 classes (about
// 40 lessons each): picking a class (its week and its plan list), the
// position analysis of a plan item, a right click on a lesson (the analysis
// and the counterpart teacher's week), and the writes of a move without its
// animation. The control is created by class id from a copy of the library,
// as the program creates it. A right click at 240 classes should cost no
// more than 1.2 times one at 60.
#include "adjustctl/AdjustData.h"
#include "bench/BenchSchool.h"
#include "bench/BenchWindows.h"
#include "shell/Globals.h"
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
#include <QFile>
#include <QSet>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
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

// The writes of a move, swapping two lessons of one class back and forth.
void BM_MoveLessons(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)));
    db::Recordset rs =
        Cnn.Query("select kcb.id, bj_id, 星期, 课节 from kcb join info_jxjh on kcb.jxjh_id=info_jxjh.id "
                  "where xn_id=? and 星期=1 and 课节 in (1, 2) order by bj_id, 课节 limit 2",
                  {s.xnId});
    const QString a = rs["id"].toString();
    rs.MoveNext();
    const QString b = rs["id"].toString();
    adjust::ShownCell one{{1, 1}, a}, two{{1, 2}, b};
    for (auto _ : state) {
        const auto done = adjust::MoveLessons(Cnn, adjust::GridKind::Class, one, two);
        if (!done.ok()) state.SkipWithError("the move was refused");
        std::swap(one.slot, two.slot);
    }
    state.counters["lessons"] = s.lessons;
}
BENCHMARK(BM_MoveLessons)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    return benchschool::RunWindowBenchmarks(argc, argv);
}
