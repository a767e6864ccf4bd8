// The scheduler window: states before, during and after a run, the stop, the
// refusal to close, the range through the condition dialog, the clear and the log.
#include "tests/scheduler/SchedFixture.h"
#include "scheduler/windows/SchedulerCommands.h"

#include "shell/Commands.h"
#include "scheduler/windows/TraceListModel.h"
#include "scheduler/windows/frmAuto.h"
#include "scheduler/RunLock.h"
#include "shell/windows/frmFind.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"
#include "db/Write.h"
#include "school/Model.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstdio>

namespace {

class AutoWindow : public SchedTest {
  protected:
    void SetUp() override {
        SchedTest::SetUp();
        ClearCommands();
        RegisterSchedulerCommands();
        AddDays(5);
        SetQw("无限制", "无限制", 4);
        const QString key = AddClass("高一(1)班", "", "重点"), plain = AddClass("高一(2)班", "", "普通");
        for (int i = 0; i < 4; ++i) {
            const QString kc = AddCourse(QString("课%1").arg(i)), js = AddTeacher(QString("师%1").arg(i));
            keyRows << AddPlan(kc, key, js, 4);
            plainRows << AddPlan(kc, plain, js, 4);
        }
    }
    void Open(const std::function<void(frmAuto&)>& driver, int waitMs = 0) {
        ui::modaltest::QueueDriver("frmAuto", [driver, waitMs](QWidget* w) {
            auto& f = *static_cast<frmAuto*>(w);
            f.WaitMs = waitMs;
            driver(f);
        });
        ASSERT_TRUE(RunCommand("M_KsPk"));
    }
    static std::vector<QWidget*> Others(frmAuto& f) {
        return {f.cmdFind,  f.cmdRz, f.Cmdok, f.cmdQuit, f.Opt1,  f.Opt2,  f.Chk,
                f.cmdClear, f.chkJs, f.chkKc, f.chkJh,   f.chkbj, f.chkLp, f.chkMax};
    }
    int Placed(const QStringList& rows) {
        int n = 0;
        for (const QString& r : rows)
            n += Lessons(r);
        return n;
    }
    QStringList keyRows, plainRows;
};

TEST_F(AutoWindow, OpensIdleWithEverythingEnabled) {
    bool ran = false;
    Open([&](frmAuto& f) {
        ran = true;
        EXPECT_EQ(f.windowTitle(), "自动排课");
        EXPECT_TRUE(ui::IsShownModal(&f));
        EXPECT_TRUE(f.Opt1->isChecked());
        EXPECT_FALSE(f.Opt2->isChecked());
        EXPECT_TRUE(f.Chk->isChecked());
        for (QCheckBox* c : {f.chkJs, f.chkKc, f.chkbj, f.chkJh, f.chkLp, f.chkMax})
            EXPECT_FALSE(c->isChecked());
        EXPECT_EQ(f.chkJs->text(), "忽略教师排课限定");
        EXPECT_EQ(f.chkMax->text(), "忽略同时最多班级上课限制");
        EXPECT_EQ(f.Chk->text(), "完成排课后保存日志");
        EXPECT_EQ(f.Cmdok->text(), "开始排课");
        EXPECT_EQ(f.cmdStop->text(), "终止排课");
        EXPECT_EQ(f.Fra->title(), "排课进度");
        EXPECT_EQ(f.Lab->text(), "进度");
        EXPECT_EQ(f.Probar->value(), 0);
        EXPECT_EQ(f.lstinfo->model()->rowCount(), 0);
        EXPECT_EQ(f.Lst->model()->rowCount(), 0);
        for (QWidget* w : Others(f))
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(f.cmdStop->isEnabled());
        EXPECT_TRUE(f.State.IsIdle);
        EXPECT_EQ(f.State.RangeWhere, "");
        // 终止排课 before any run changes nothing; 开始排课 still runs normally
        QTest::mouseClick(f.cmdStop, Qt::LeftButton);
        QTest::mouseClick(f.Cmdok, Qt::LeftButton);
        EXPECT_EQ(Placed(keyRows) + Placed(plainRows), 32);
        EXPECT_FALSE(f.cmdStop->isEnabled());
        const int rows = f.lstinfo->model()->rowCount();
        ASSERT_GT(rows, 100);
        EXPECT_TRUE(f.TraceModel()->Text(rows - 1).startsWith("本次排课记录共32条，当前完成了32条"));
        const QModelIndex bold = f.lstinfo->model()->index(1, 0);
        EXPECT_TRUE(bold.data().toString().startsWith("**正在编排:[班级为"));
        EXPECT_TRUE(bold.data(Qt::FontRole).value<QFont>().bold());
        EXPECT_EQ(bold.data(Qt::ForegroundRole).value<QColor>(), QColor(0xB3, 0xFF, 0x9E));
        EXPECT_EQ(f.Lab->text(), "");
        EXPECT_EQ(f.Probar->value(), 0);
        EXPECT_TRUE(f.Fra->title().startsWith("排课进度-->当前用时:0时0分")) << f.Fra->title().toStdString();
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(ui::modaltest::Shown().back(), "frmAuto");
    EXPECT_TRUE(QFile::exists(dir() + "/rz.txt"));
}

TEST_F(AutoWindow, WaitRunStopCloseAndContinue) {
    Open(
        [&](frmAuto& f) {
            bool checkedWait = false, checkedRun = false;
            QTimer::singleShot(0, &f, [&] { // fires at the first event processing: the wait
                // the half-second wait: everything disabled, 终止排课 included, no closing
                checkedWait = true;
                for (QWidget* w : Others(f))
                    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
                EXPECT_FALSE(f.cmdStop->isEnabled());
                EXPECT_FALSE(f.close());
                EXPECT_TRUE(f.isVisible());
            });
            f.RunEventsHook = [&] {
                if (checkedRun) return;
                checkedRun = true;
                for (QWidget* w : Others(f))
                    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
                EXPECT_TRUE(f.cmdStop->isEnabled());
                EXPECT_TRUE(f.Running());
                QTest::mouseClick(f.cmdStop, Qt::LeftButton);
                EXPECT_TRUE(f.State.IsIdle);
                // a stop requested: still running, still no closing (close box or Esc)
                EXPECT_FALSE(f.close());
                QTest::keyClick(&f, Qt::Key_Escape);
                EXPECT_TRUE(f.isVisible());
            };
            QTest::mouseClick(f.Cmdok, Qt::LeftButton);
            EXPECT_TRUE(checkedWait);
            EXPECT_TRUE(checkedRun);
            EXPECT_FALSE(f.Running());
            for (QWidget* w : Others(f))
                EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
            EXPECT_FALSE(f.cmdStop->isEnabled());
            const int placed = Placed(keyRows) + Placed(plainRows);
            EXPECT_GE(placed, 1);
            EXPECT_LT(placed, 32);
            const int rows = f.lstinfo->model()->rowCount();
            EXPECT_TRUE(f.TraceModel()->Text(rows - 1).startsWith("本次排课记录共32条，当前完成了1条"))
                << f.TraceModel()->Text(rows - 1).toStdString();
            EXPECT_FALSE(f.TraceModel()->Text(rows - 2).startsWith("自动排课工作完成"));

            // 继续排课 places the rest and keeps what the stopped run placed
            f.RunEventsHook = nullptr;
            f.Opt2->setChecked(true);
            QTest::mouseClick(f.Cmdok, Qt::LeftButton);
            EXPECT_EQ(Placed(keyRows) + Placed(plainRows), 32);
            const int rows2 = f.lstinfo->model()->rowCount();
            EXPECT_TRUE(f.TraceModel()->Text(rows2 - 2).contains("选择的是[继续排课]"));
            EXPECT_EQ(f.Lst->model()->rowCount(), 0);
            // idle again: Esc closes
            QTest::keyClick(&f, Qt::Key_Escape);
            EXPECT_FALSE(f.isVisible());
        },
        500);
}

TEST_F(AutoWindow, RunRefusedWhileAnotherRunsOnTheFile) {
    bool ran = false;
    Open([&](frmAuto& f) {
        ran = true;
        RunLock other(dbPath());
        ASSERT_TRUE(other.Held());
        ui::msgtest::Clear();
        QTest::mouseClick(f.Cmdok, Qt::LeftButton);
        ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
        EXPECT_EQ(ui::msgtest::Shown()[0].title, "警告");
        EXPECT_TRUE(ui::msgtest::Shown()[0].text.startsWith("另一个自动排课正在使用这个数据库"));
        EXPECT_EQ(Placed(keyRows) + Placed(plainRows), 0);
        EXPECT_TRUE(f.State.IsIdle);
        EXPECT_FALSE(f.Running());
        for (QWidget* w : Others(f))
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(QFile::exists(dir() + "/rz.txt"));
    });
    EXPECT_TRUE(ran);
}

// Another program deletes the model between 开始排课 and the run: the run
// finds it gone inside its transaction, writes nothing (its 重新排课 delete
// included) and says so by name under 警告; never 自动排课工作完成.
TEST_F(AutoWindow, AModelDeletedAfterTheClickGetsNothingWritten) {
    bool ran = false;
    Open([&](frmAuto& f) {
        ran = true;
        // the same run on a model that is there succeeds, as before
        QTest::mouseClick(f.Cmdok, Qt::LeftButton);
        ASSERT_EQ(Placed(keyRows) + Placed(plainRows), 32);
        ASSERT_TRUE(ui::msgtest::Shown().empty()) << ui::msgtest::LastText().toStdString();
        const QString timetable =
            Cnn.Scalar("select group_concat(id) from (select id from kcb order by id)").toString();

        db::Connection other;
        other.Open(db::Connection::MakeConnectionString(dbPath(), testdb::kPassword));
        f.RunStartHook = [&] { other.Execute("delete from sz_xn where id=?", {xn}); };
        QTest::mouseClick(f.Cmdok, Qt::LeftButton);
        ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
        EXPECT_EQ(ui::msgtest::Shown()[0].title, "警告");
        EXPECT_EQ(ui::msgtest::Shown()[0].text, db::GoneText(school::ModelName({S_Xn, S_Xq, S_PkName})));
        EXPECT_EQ(other.Scalar("select group_concat(id) from (select id from kcb order by id)").toString(),
                  timetable);
        const int rows = f.lstinfo->model()->rowCount();
        ASSERT_GT(rows, 0);
        EXPECT_EQ(f.TraceModel()->Text(rows - 1), ui::msgtest::Shown()[0].text);
        for (int i = 0; i < rows; ++i)
            EXPECT_FALSE(f.TraceModel()->Text(i).startsWith("自动排课工作完成"));
        EXPECT_TRUE(f.State.IsIdle);
        for (QWidget* w : Others(f))
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        f.RunStartHook = nullptr;
    });
    EXPECT_TRUE(ran);
}

// The database file restored from a backup (renamed over it) while the run
// writes: the window says in a box and at the end of its trace that the run
// saved nothing, and no closing line claims a finished run.
TEST_F(AutoWindow, ARunWhoseFileWasReplacedSaysItSavedNothing) {
    Cnn.Scalar("PRAGMA wal_checkpoint(TRUNCATE)");
    ASSERT_TRUE(QFile::copy(dbPath(), dir() + "/backup"));
    bool ran = false;
    Open([&](frmAuto& f) {
        ran = true;
        // replaced at the run's first event processing inside its
        // transaction, while it places its lessons: the commit is still to come
        bool replaced = false;
        f.RunEventsHook = [&] {
            if (replaced || !Cnn.InTransaction()) return;
            replaced = true;
            EXPECT_EQ(std::rename(QFile::encodeName(dir() + "/backup").constData(),
                                  QFile::encodeName(dbPath()).constData()),
                      0);
        };
        ui::msgtest::Clear();
        QTest::mouseClick(f.Cmdok, Qt::LeftButton);
        f.RunEventsHook = nullptr;
        ASSERT_TRUE(replaced) << "the run processed no events before its commit";
        ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
        EXPECT_EQ(ui::msgtest::Shown()[0].title, "警告");
        EXPECT_EQ(ui::msgtest::Shown()[0].text, FileReplacedText(dbPath()));
        const int rows = f.lstinfo->model()->rowCount();
        EXPECT_EQ(f.TraceModel()->Text(rows - 1), FileReplacedText(dbPath()));
        int items = 0;
        for (int r = 0; r < rows; ++r) {
            items += f.TraceModel()->Text(r).startsWith("**正在编排:");
            EXPECT_FALSE(f.TraceModel()->Text(r).startsWith("自动排课工作完成")) << r;
            EXPECT_FALSE(f.TraceModel()->Text(r).startsWith("本次排课记录共")) << r;
        }
        EXPECT_EQ(items, 32); // the run went on to its end, and was refused at its commit
        EXPECT_TRUE(f.State.IsIdle);
        EXPECT_TRUE(f.Cmdok->isEnabled());
        EXPECT_EQ(Placed(keyRows) + Placed(plainRows), 0); // nothing in the file the program has open
    });
    EXPECT_TRUE(ran);
    db::Connection restored;
    restored.Open(db::Connection::MakeConnectionString(dbPath(), testdb::kPassword));
    EXPECT_EQ(restored.Scalar("select count(*) from kcb").toInt(), 0);
}

// The database file deleted while the run's commit is being written (the
// connection's commit hook): the window says in a box and at the end of its
// trace that the results went into the file the program opened, not the one
// at the path, and no closing line claims a finished run.
TEST_F(AutoWindow, ARunWhoseFileWasDeletedDuringItsCommitSaysTheResultsAreNotThere) {
    bool ran = false;
    Open([&](frmAuto& f) {
        ran = true;
        int commits = 0;
        Cnn.SetCommitHook([&] {
            ++commits;
            EXPECT_TRUE(QFile::remove(dbPath()));
        });
        ui::msgtest::Clear();
        QTest::mouseClick(f.Cmdok, Qt::LeftButton);
        Cnn.SetCommitHook({});
        EXPECT_EQ(commits, 1);
        ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
        EXPECT_EQ(ui::msgtest::Shown()[0].title, "警告");
        EXPECT_EQ(ui::msgtest::Shown()[0].text, FileCommittedAwayText(dbPath()));
        const int rows = f.lstinfo->model()->rowCount();
        EXPECT_EQ(f.TraceModel()->Text(rows - 1), FileCommittedAwayText(dbPath()));
        for (int r = 0; r < rows; ++r) {
            EXPECT_FALSE(f.TraceModel()->Text(r).startsWith("自动排课工作完成")) << r;
            EXPECT_FALSE(f.TraceModel()->Text(r).startsWith("本次排课记录共")) << r;
        }
        EXPECT_TRUE(f.State.IsIdle);
        EXPECT_TRUE(f.Cmdok->isEnabled());
        EXPECT_EQ(Placed(keyRows) + Placed(plainRows), 32); // in the file the program has open
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(QFile::exists(dbPath()));
}

TEST_F(AutoWindow, FailureListAndNoWeekdays) {
    Cnn.Execute("delete from sz_xn_rq");
    AddDays(1, 1, 2, 0); // three periods for 32 lessons
    Open([&](frmAuto& f) {
        QTest::mouseClick(f.Cmdok, Qt::LeftButton);
        EXPECT_GT(f.Lst->model()->rowCount(), 0);
        EXPECT_TRUE(f.FailureModel()->Text(0).startsWith("班级:高一("));
        const int rows = f.lstinfo->model()->rowCount();
        EXPECT_TRUE(f.TraceModel()->Text(rows - 1).contains("排课质量较差"));
        // a model without teaching weekdays deletes nothing and says so
        Cnn.Execute("delete from sz_xn_rq");
        const int before = Placed(keyRows) + Placed(plainRows);
        ui::msgtest::Clear();
        QTest::mouseClick(f.Cmdok, Qt::LeftButton);
        EXPECT_EQ(Placed(keyRows) + Placed(plainRows), before);
        ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
        EXPECT_EQ(ui::msgtest::Shown()[0].title, "警告");
        EXPECT_EQ(ui::msgtest::Shown()[0].text,
                  "当前排课模型没有设置上课日期，无法排课，请先进行上课日期设置");
        EXPECT_EQ(f.lstinfo->model()->rowCount(), 1);
        EXPECT_FALSE(f.cmdStop->isEnabled());
        EXPECT_TRUE(f.Cmdok->isEnabled());
    });
}

// A newcomer who saved no expectation conditions reads at the end of the
// trace, right above the failures, why each teacher got one lesson a day.
TEST_F(AutoWindow, WithoutExpectationsTheLastLineSaysWhereToSetThem) {
    Cnn.Execute("delete from sz_qw");
    Open([&](frmAuto& f) {
        QTest::mouseClick(f.Cmdok, Qt::LeftButton);
        // eight lessons per teacher, one a day on five days: failures
        EXPECT_GT(f.Lst->model()->rowCount(), 0);
        const int rows = f.lstinfo->model()->rowCount();
        EXPECT_EQ(f.TraceModel()->Text(0), NoDailyMaximumLine());
        EXPECT_TRUE(f.TraceModel()->Text(rows - 2).startsWith("本次排课记录共"));
        EXPECT_EQ(f.TraceModel()->Text(rows - 1), NoExpectationsClosingLine());
        // shown: the list is scrolled to its end
        const QModelIndex last = f.lstinfo->model()->index(rows - 1, 0);
        EXPECT_TRUE(f.lstinfo->viewport()->rect().intersects(f.lstinfo->visualRect(last)));
    });
}

// At the window's opening size the closing note of a run without saved
// expectations is read whole: no line of the trace is wider than the list,
// each is as tall as its text wrapped at the list's width, and the note is in
// view, on several lines.
TEST_F(AutoWindow, TheClosingNoteIsReadWholeWithoutScrollingSideways) {
    Cnn.Execute("delete from sz_qw");
    Open([&](frmAuto& f) {
        const QSize opening = f.size();
        QTest::mouseClick(f.Cmdok, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(f.size(), opening);
        QListView* l = f.lstinfo;
        const int rows = l->model()->rowCount();
        ASSERT_EQ(f.TraceModel()->Text(rows - 1), NoExpectationsClosingLine());
        const QRect view = l->viewport()->rect();
        EXPECT_EQ(l->horizontalScrollBar()->maximum(), 0);
        const int margin = l->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, l) + 1;
        for (int r = 0; r < rows; ++r) {
            SCOPED_TRACE(f.TraceModel()->Text(r).toStdString());
            const QModelIndex i = l->model()->index(r, 0);
            EXPECT_LE(l->sizeHintForIndex(i).width(), view.width());
            // the text laid out in the row's width needs no more than the row's height
            QFont font = l->font();
            font.setBold(i.data(Qt::FontRole).value<QFont>().bold());
            QTextLayout layout(f.TraceModel()->Text(r), font);
            QTextOption wrap;
            wrap.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(wrap);
            layout.beginLayout();
            qreal height = 0;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(l->visualRect(i).width() - 2 * margin);
                EXPECT_LE(line.naturalTextWidth(), l->visualRect(i).width() - 2 * margin);
                height += line.height();
            }
            layout.endLayout();
            EXPECT_LE(qCeil(height), l->visualRect(i).height());
        }
        const QRect note = l->visualRect(l->model()->index(rows - 1, 0));
        EXPECT_TRUE(view.contains(note)) << note.y() << " " << note.bottom() << " in " << view.bottom();
        EXPECT_GE(note.height(), 2 * QFontMetrics(l->font()).height());
    });
}

TEST_F(AutoWindow, RangeThroughTheConditionDialogAndClear) {
    for (const QString& r : keyRows + plainRows)
        AddLesson(r, 1, 1);
    Open([&](frmAuto& f) {
        ui::modaltest::QueueDriver("frmFind", [](QWidget* w) {
            auto& d = *static_cast<frmFind*>(w);
            QStringList cols;
            for (const cond::Column& c : d.S_W->Columns())
                cols << c.name;
            EXPECT_EQ(cols, QStringList({"级别", "年级", "分类", "文理类型", "姓名", "课程名", "班级"}));
            d.S_W->AddTerm({cond::Join::And, "分类", cond::Op::Equal, "重点"});
            QTest::mouseClick(d.Cmdok, Qt::LeftButton);
        });
        QTest::mouseClick(f.cmdFind, Qt::LeftButton);
        EXPECT_EQ(f.State.RangeWhere, "分类 = '重点'");
        // a cancelled dialog keeps the range
        ui::modaltest::QueueDriver("frmFind", [](QWidget* w) {
            QTest::mouseClick(static_cast<frmFind*>(w)->cmdQuit, Qt::LeftButton);
        });
        QTest::mouseClick(f.cmdFind, Qt::LeftButton);
        EXPECT_EQ(f.State.RangeWhere, "分类 = '重点'");

        const QString question =
            "您当前要清除课程表，这样，库中的所有本学年，您选定的课程表将永久被删除，真的要这样做么？";
        ui::msgtest::Clear();
        ui::msgtest::QueueAnswer(ui::msgtest::DefaultButton); // one Enter: 否, nothing deleted
        QTest::mouseClick(f.cmdClear, Qt::LeftButton);
        ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
        EXPECT_EQ(ui::msgtest::Shown()[0].text, question);
        EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
        EXPECT_EQ(ui::msgtest::Shown()[0].title, ui::AppTitle); // no title of its own
        EXPECT_EQ(Placed(keyRows), 4);

        ui::msgtest::Clear();
        ui::msgtest::QueueAnswer(ui::vbYes);
        QTest::mouseClick(f.cmdClear, Qt::LeftButton);
        EXPECT_EQ(Placed(keyRows), 0);
        EXPECT_EQ(Placed(plainRows), 4);
        ASSERT_EQ(ui::msgtest::Shown().size(), 2u);
        EXPECT_EQ(ui::msgtest::Shown()[1].text, "删除完成!");
        EXPECT_EQ(ui::msgtest::Shown()[1].style, ui::vbInformation);
        EXPECT_EQ(ui::msgtest::Shown()[1].title, "提示");
        EXPECT_EQ(f.lstinfo->model()->rowCount(), 0);

        // a run within the range names it
        QTest::mouseClick(f.Cmdok, Qt::LeftButton);
        EXPECT_EQ(Placed(keyRows), 16);
        EXPECT_EQ(Placed(plainRows), 4);
        const int rows = f.lstinfo->model()->rowCount();
        EXPECT_TRUE(f.TraceModel()->Text(rows - 2).contains("排课的范围选择的是[分类 = '重点']"));
    });
    // opened again: no range, 重新排课, empty lists
    Open([&](frmAuto& f) {
        EXPECT_EQ(f.State.RangeWhere, "");
        EXPECT_TRUE(f.Opt1->isChecked());
        EXPECT_EQ(f.lstinfo->model()->rowCount(), 0);
        // the clear without a range deletes every lesson of this model only
        const QString other = AddModel("2025-2026", "2", "旧");
        const QString orow = AddPlan(AddCourse("旧"), AddClass("旧班"), AddTeacher("旧师"), 1, other);
        AddLesson(orow, 1, 1);
        ui::msgtest::QueueAnswer(ui::vbYes);
        QTest::mouseClick(f.cmdClear, Qt::LeftButton);
        EXPECT_EQ(Placed(keyRows) + Placed(plainRows), 0);
        EXPECT_EQ(Lessons(orow), 1);
    });
}

TEST_F(AutoWindow, Log) {
    Open([&](frmAuto& f) {
        ui::msgtest::Clear();
        QTest::mouseClick(f.cmdRz, Qt::LeftButton);
        ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
        EXPECT_EQ(ui::msgtest::Shown()[0].text, "日志读取失败，可能您还未生成日志");
        EXPECT_EQ(ui::msgtest::Shown()[0].title, "提示");
        EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbInformation);
        EXPECT_TRUE(ui::shelltest::Opened().empty());
        f.Chk->setChecked(false);
        QTest::mouseClick(f.Cmdok, Qt::LeftButton);
        EXPECT_FALSE(QFile::exists(dir() + "/rz.txt"));
        f.Chk->setChecked(true);
        f.Opt2->setChecked(true);
        QTest::mouseClick(f.Cmdok, Qt::LeftButton);
        ASSERT_TRUE(QFile::exists(dir() + "/rz.txt"));
        ui::msgtest::Clear();
        QTest::mouseClick(f.cmdRz, Qt::LeftButton);
        EXPECT_TRUE(ui::msgtest::Shown().empty());
        ASSERT_EQ(ui::shelltest::Opened().size(), 1u);
        EXPECT_EQ(ui::shelltest::Opened()[0], dir() + "/rz.txt");
    });
}

} // namespace

namespace {

TEST_F(AutoWindow, BehindTheModelGuard) {
    ClearCurrentModel();
    int asked = 0;
    SetModelGuard([&] {
        ++asked;
        return false;
    });
    EXPECT_FALSE(RunCommand("M_KsPk"));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(ui::modaltest::Shown().empty());
    SetModelGuard(nullptr);
}

} // namespace
