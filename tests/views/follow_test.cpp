// The timetable views show the database as it is whenever they are shown:
// opened through their menu item, closed as a user closes them and opened
// again, or brought forward by the menu item while they stand open, after
// 课表调整 moved a lesson and after a scheduling run placed the plan anew.
#include "tests/adjustctl/AdjustFixture.h"

#include "printing/windows/PrintingCommands.h"
#include "printing/windows/frmPrint.h"
#include "scheduler/windows/SchedulerCommands.h"
#include "scheduler/windows/frmAuto.h"
#include "school/Lessons.h"
#include "shell/Commands.h"
#include "shell/windows/DatabaseView.h"
#include "shell/windows/frmMain.h"
#include "views/windows/ViewsCommands.h"
#include "views/windows/frmBjKb.h"
#include "views/windows/frmCx.h"
#include "views/windows/frmJsKb.h"
#include "views/windows/frmKB.h"
#include "grid/FlexGrid.h"
#include "ui/ListView.h"
#include "ui/TreeView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>

using namespace adjtest;

namespace {

const QDate kThursday(2026, 9, 10); // in the model's term

class FollowTest : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        ClearCommands();
        RegisterViewsCommands();
        RegisterSchedulerCommands();
        RegisterPrintingCommands();
    }

    void Menu(const char* item) { ui::Instance<frmMain>().MenuClick(QString::fromLatin1(item)); }

    // 课表调整 as a user works in it: 高一(1)班's 语文 goes from Monday 1 to Thursday 4.
    void MoveInTheAdjustmentWindow() {
        ui::modaltest::QueueDriver("frmKbTz", [this](QWidget* w) {
            ctl = w->findChild<QWidget*>("QV_PkTz");
            ASSERT_NE(ctl, nullptr);
            PickClass1();
            RightClick(Cell(true, 1, 1));
            Drag(Cell(true, 1, 1), Cell(true, 4, 4));
        });
        Menu("M_KbTz");
        ctl = nullptr;
        ASSERT_EQ(Cnn.Scalar("select 星期 * 10 + 课节 from kcb where id = ?", {school.l11}).toInt(), 44);
    }

    // 自动排课 with its own options: 重新排课 of the whole plan.
    void ScheduleAnew() {
        ui::modaltest::QueueDriver("frmAuto", [](QWidget* w) {
            auto& f = *static_cast<frmAuto*>(w);
            f.WaitMs = 0;
            QTest::mouseClick(f.Cmdok, Qt::LeftButton);
        });
        Menu("M_KsPk");
    }

    // What each view shows in a slot of 高一(1)班 or of its teacher 张老师.
    struct View {
        const char* name;
        const char* menu;
        // makes the view show the slot's answer where it needs a click or a question
        std::function<void(QWidget*)> ask;
        // the text the view shows for 高一(1)班's 语文 in (weekday, period), "" for none
        std::function<QString(QWidget*, int, int)> shown;
        std::function<QWidget*()> window;
    };

    static int RowOf(const grid::FlexGrid& g, const QString& label) {
        for (int r = 0; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 0) == label) return r;
        return -1;
    }
    static QString ZhKbCell(QWidget* w, const QString& label, int d, int p) {
        const grid::FlexGrid& g = *w->findChild<grid::FlexGrid*>("MSF");
        const int r = RowOf(g, label);
        return r < 0 ? QString() : g.TextMatrix(r, (d - 1) * 8 + p);
    }
    static void ClickNode(ui::TreeView* tree, const QString& startsWith) {
        for (QTreeWidgetItem* n : tree->findItems(startsWith, Qt::MatchStartsWith | Qt::MatchRecursive))
            if (n->parent()) {
                tree->ClickNode(n);
                return;
            }
        ADD_FAILURE() << "no node " << startsWith.toStdString();
    }

    std::vector<View> Views() {
        return {
            {"班级综合课表", "M_bjZhkb", [](QWidget*) {},
             [](QWidget* w, int d, int p) { return ZhKbCell(w, QStringLiteral("高一(1)班"), d, p); },
             [] { return static_cast<QWidget*>(&ui::Instance<frmBjKb>()); }},
            {"教师综合课表", "M_JsZhkb", [](QWidget*) {},
             [](QWidget* w, int d, int p) {
                 const QString t = ZhKbCell(w, QStringLiteral("张老师"), d, p);
                 return t.contains(QStringLiteral("高一(1)班")) ? t : QString();
             },
             [] { return static_cast<QWidget*>(&ui::Instance<frmJsKb>()); }},
            {"指定班级课表", "M_ZDBjKb",
             [](QWidget* w) {
                 auto& f = *static_cast<frmKB*>(w);
                 ClickNode(f.TrvBj, QStringLiteral("高一(1)班"));
             },
             [](QWidget* w, int d, int p) { return static_cast<frmKB*>(w)->MSF->TextMatrix(p, d); },
             [] { return static_cast<QWidget*>(&ui::Instance<frmKB>()); }},
            {"指定教师课表", "M_ZdJsKb",
             [](QWidget* w) {
                 auto& f = *static_cast<frmKB*>(w);
                 ClickNode(f.TrvJs, QStringLiteral("张老师"));
             },
             [](QWidget* w, int d, int p) {
                 const QString t = static_cast<frmKB*>(w)->MSF->TextMatrix(p, d);
                 return t.contains(QStringLiteral("高一(1)班")) ? t : QString();
             },
             [] { return static_cast<QWidget*>(&ui::Instance<frmKB>()); }},
            {"上课班级查询", "M_SkBj",
             [](QWidget* w) {
                 auto& f = *static_cast<frmCx*>(w);
                 f.Dtp->setDate(kThursday);
                 f.ComKj->setEditText(QStringLiteral("4"));
                 f.cmdCx->click();
             },
             [](QWidget* w, int d, int p) {
                 // the question is Thursday 4: a lesson elsewhere is not in the answer
                 auto& f = *static_cast<frmCx*>(w);
                 if (d != 4 || p != 4) return QString();
                 for (int i = 0; i < f.lstCx->Count(); ++i)
                     if (f.lstCx->Item(i)->text(2) == QStringLiteral("高一(1)班"))
                         return f.lstCx->Item(i)->text(4);
                 return QString();
             },
             [] { return static_cast<QWidget*>(&ui::Instance<frmCx>()); }},
        };
    }
};

// Each view, closed as a user closes it and opened again, or left open and
// brought forward by its menu item (with no new click and no new question),
// shows the lesson where 课表调整 moved it.
TEST_F(FollowTest, AfterAMoveInTheAdjustmentWindow) {
    for (const bool closed : {true, false})
        for (const View& v : Views()) {
            SCOPED_TRACE(testing::Message()
                         << v.name << (closed ? ", closed and opened again" : ", brought forward"));
            Cnn.Execute("update kcb set 星期 = 1, 课节 = 1 where id = ?", {school.l11});
            Menu(v.menu);
            QWidget* w = v.window();
            v.ask(w);
            EXPECT_TRUE(v.shown(w, 4, 4).isEmpty());
            if (closed) {
                w->close(); // as a user closes it
                QApplication::processEvents();
            }
            MoveInTheAdjustmentWindow();
            Menu(v.menu);
            if (closed) {
                w = v.window();
                v.ask(w);
            } else {
                EXPECT_EQ(v.window(), w); // the same window, caught up
            }
            EXPECT_TRUE(v.shown(w, 4, 4).contains(QStringLiteral("语"))) << v.shown(w, 4, 4).toStdString();
            EXPECT_TRUE(v.shown(w, 1, 1).isEmpty());
            w->close();
            QApplication::processEvents();
        }
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

// 显示数据 of the two statistics sheets writes the ticked ids into the
// connection's temporary table only: four open views brought forward after
// it load nothing again. A lesson moved afterwards reloads each of them once.
TEST_F(FollowTest, TheStatisticsSheetsReloadNoView) {
    std::vector<QWidget*> open;
    for (const View& v : Views()) {
        if (QString::fromLatin1(v.menu) == QLatin1String("M_ZdJsKb")) continue; // one single week
        Menu(v.menu);
        open.push_back(v.window());
        v.ask(open.back());
    }
    ASSERT_EQ(open.size(), 4u);
    auto bringForward = [&] {
        for (QWidget* w : open)
            static_cast<ui::FollowingWindow*>(w)->CatchUp(); // as its activation does
    };
    bringForward();
    const int64_t before = DatabaseView::FollowReloads();

    frmPrint& p = ui::Instance<frmPrint>();
    Menu("M_Sjs");
    for (int i = 0; i < p.LstJsTj->Count(); ++i)
        ui::ListView::SetChecked(p.LstJsTj->Item(i), true);
    p.NiceButton1->click();
    EXPECT_GT(p.SpdJsTj->ActiveSheet().UsedRows(), 0);
    Menu("M_SBj");
    for (int i = 0; i < p.LstBjTj->Count(); ++i)
        ui::ListView::SetChecked(p.LstBjTj->Item(i), true);
    p.NiceButton2->click();
    EXPECT_GT(p.SpdBjTj->ActiveSheet().UsedRows(), 0);
    bringForward();
    EXPECT_EQ(DatabaseView::FollowReloads() - before, 0);

    Cnn.Execute("update kcb set 星期 = 4, 课节 = 4 where id = ?", {school.l11});
    bringForward();
    EXPECT_EQ(DatabaseView::FollowReloads() - before, 4);
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

// After a scheduling run every view shows the lessons the run wrote, and
// the class tree lists a class that had no lesson before.
TEST_F(FollowTest, AfterASchedulingRunTheViewsShowTheNewTimetable) {
    const QString c3 = schoolrows::Add(schoolrows::Class{"高一(3)班", "高中", "1", ""});
    schoolrows::Add(schoolrows::Plan{school.k2, c3, school.t2, school.xn, 2});
    Menu("M_bjZhkb");
    Menu("M_ZDBjKb");
    frmKB& single = ui::Instance<frmKB>();
    ui::TreeNode* grade = single.TrvBj->FindKey(QStringLiteral("高一"));
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->childCount(), 1);
    ScheduleAnew();
    const std::vector<school::Lesson> lessons = school::ReadLessons(Cnn, school.xn);
    ASSERT_GE(lessons.size(), 8u);

    frmBjKb& combined = ui::Instance<frmBjKb>();
    Menu("M_bjZhkb");
    int shown = 0;
    for (int r = 2; r < combined.MSF->Rows(); ++r)
        for (int c = 1; c < combined.MSF->Cols(); ++c)
            if (combined.MSF->TextMatrix(r, c).contains(QChar('\r'))) ++shown;
    EXPECT_EQ(shown, int(lessons.size()));
    for (const school::Lesson& l : lessons) {
        SCOPED_TRACE(l.className.toStdString());
        EXPECT_TRUE(ZhKbCell(&combined, l.className, l.weekday, l.period).startsWith(l.courseName));
    }

    Menu("M_ZDBjKb");
    grade = single.TrvBj->FindKey(QStringLiteral("高一"));
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->childCount(), 2); // 高一(3)班 has lessons now
}

// Every window that works on the current model tells why there is none to
// work on, in the words of the one lookup: the model deleted or renamed
// after it was chosen, two models with its names, a week the weekday editor
// would not store.
TEST_F(FollowTest, EveryWindowTellsWhyThereIsNoModelToShow) {
    const struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"renamed after it was chosen",
         [this] { Cnn.Execute("update sz_xn set 排课名称 = '改名了' where id = ?", {school.xn}); },
         "找不到排课模型“测试课表”"},
        {"two models with its names",
         [] {
             schoolrows::Add(schoolrows::Model{"2026-2027", "1", "测试课表", "2026-09-01", "2027-01-20"});
         },
         "有多个排课模型名为“测试课表”"},
        {"a day of 50 morning periods",
         [this] {
             Cnn.Execute("update sz_xn_rq set 上午 = 50 where xn_id = ? and 上课日期 = '2'", {school.xn});
         },
         "星期二上午的节数“50”"},
    };
    // 自动排课 tells it when 开始排课 is pressed
    const char* const windows[] = {"M_bjZhkb", "M_JsZhkb", "M_ZDBjKb", "M_SkBj", "M_KbTz", "M_KsPk"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cnn.Execute("delete from sz_xn where id <> ?", {school.xn});
        Cnn.Execute("update sz_xn set 排课名称 = '测试课表' where id = ?", {school.xn});
        Cnn.Execute("update sz_xn_rq set 上午 = 4 where xn_id = ?", {school.xn});
        c.make();
        for (const char* menu : windows) {
            SCOPED_TRACE(menu);
            ui::msgtest::Clear();
            if (QString(menu) == "M_KsPk")
                ui::modaltest::QueueDriver("frmAuto", [](QWidget* f) {
                    static_cast<frmAuto*>(f)->WaitMs = 0;
                    QTest::mouseClick(static_cast<frmAuto*>(f)->Cmdok, Qt::LeftButton);
                });
            Menu(menu);
            bool told = false;
            for (const auto& m : ui::msgtest::Shown())
                told = told || m.text.contains(QString::fromUtf8(c.reason));
            EXPECT_TRUE(told) << (ui::msgtest::Shown().empty() ? std::string("nothing shown")
                                                               : ui::msgtest::LastText().toStdString());
            ui::UnloadAll();
        }
    }
    EXPECT_TRUE(ui::modaltest::PendingDrivers().empty());
}

} // namespace
