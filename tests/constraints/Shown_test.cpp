// The restriction windows save what they show. Another node picked in a
// tree lists other rows and shows the first one's stored restriction in the
// grid, so 确定 stores what the grid shows for the row it names; with changes
// not saved the pick asks first, and 否 keeps them, the node and the row.
// 刷新 asks the same for the fields. Every way out of a window that holds
// changes not saved asks, and one that holds none closes at once.
#include "tests/constraints/ConstraintsFixture.h"
#include "tests/support/CloseBox.h"
#include "constraints/windows/frmJbSz.h"
#include "constraints/windows/frmJxjhSz.h"
#include "constraints/windows/frmSZ.h"

#include <QPointer>
#include <QTest>
#include <functional>
#include <vector>

namespace {

class Shown : public ConstraintsTest {
  protected:
    void SetUp() override {
        ConstraintsTest::SetUp();
        AddWeek(5, 4, 4, 1);
    }
    static ui::TreeNode* node(ui::TreeView* t, const QString& text) {
        const auto found = t->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    static QString highlightedTag(ui::ListView* l) { return ui::ListView::TagText(l->SelectedItem()); }
};

// One restriction window's tree: the command, its tree, list and grid, the
// nodes listing the rows a and b (b with Monday's 3rd period stored as
// forbidden), and the 不排课节 stored for a row.
struct TreeCase {
    const char* name;
    const char* command;
    std::function<ui::TreeView*()> tree;
    std::function<ui::ListView*()> list;
    std::function<KjGrid*()> grid;
    std::function<QPushButton*()> ok;
    QString nodeA, nodeB, a, b;
    std::function<QString(const QString&)> stored;
};

TEST_F(Shown, AnotherNodePickedShowsItsFirstRowAndTheSaveStoresWhatIsShown) {
    const QString principal = AddTeacher("王芳", "校长"), teacher = AddTeacher("李娜", "教师");
    const QString senior = AddClass("高一(1)班", "高中", "高一", "理", "重点");
    const QString junior = AddClass("初一(1)班", "初中", "初一", "", "普通");
    const QString course = AddCourse("语文");
    const QString planA = AddPlan(course, senior, principal, 4), planB = AddPlan(course, junior, teacher, 4);
    Cnn.Execute("insert into sz_js (id, js_id, xn_id, 不排课节, 是否连排) values ('{s1}', ?, ?, '1:3/', 0)",
                {teacher, xn});
    Cnn.Execute("insert into sz_bj (id, bj_id, xn_id, 不排课节) values ('{s2}', ?, ?, '1:3/')", {junior, xn});
    Cnn.Execute(
        "insert into sz_jxjh (id, jxjh_id, xn_id, 不排课节, lpjs, lpcs) values ('{s3}', ?, ?, '1:3/', 0, 0)",
        {planB, xn});
    const auto sz = [] { return &ui::Instance<frmSZ>(); };
    const auto plan = [] { return &ui::Instance<frmJxjhSz>(); };
    const auto storedIn = [this](const char* table, const char* column) {
        return [this, table, column](const QString& id) {
            return Text(QStringLiteral("select 不排课节 from %1 where %2=?").arg(table, column), {id});
        };
    };
    const TreeCase cases[] = {
        {"教师设置", "M_Jsxd", [=] { return sz()->TrvJs; }, [=] { return sz()->LstJs; },
         [=] { return sz()->kjJs; }, [=] { return sz()->Cmdok; }, "职务级别:校长", "职务级别:教师", principal,
         teacher, storedIn("sz_js", "js_id")},
        {"班级设置", "M_BjSz", [=] { return sz()->TrvBj; }, [=] { return sz()->LstBj; },
         [=] { return sz()->kjBj; }, [=] { return sz()->Cmdok; }, "级别:高中", "级别:初中", senior, junior,
         storedIn("sz_bj", "bj_id")},
        {"排课设置", "M_Kcxd", [=] { return plan()->TrvKc; }, [=] { return plan()->lstKc; },
         [=] { return plan()->kj; }, [=] { return plan()->Cmdok; }, "分类:重点", "分类:普通", planA, planB,
         storedIn("sz_jxjh", "jxjh_id")},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RunCommand(c.command));
        ui::TreeView* tree = c.tree();
        ui::TreeNode* nodeA = node(tree, c.nodeA);
        ui::TreeNode* nodeB = node(tree, c.nodeB);
        ASSERT_TRUE(nodeA && nodeB);
        tree->ClickNode(nodeA);
        EXPECT_EQ(highlightedTag(c.list()), c.a);
        EXPECT_EQ(c.grid()->Encode(), "");
        c.grid()->Box(1, 1)->click();
        c.grid()->Box(1, 2)->click();
        const QString typed = c.grid()->Encode();
        ASSERT_FALSE(typed.isEmpty());

        ui::msgtest::Clear();
        tree->ClickNode(nodeB); // 否, the default
        ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
        EXPECT_EQ(ui::msgtest::Shown()[0].text, ui::kReplaceInputQuestion);
        EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
        EXPECT_EQ(tree->currentItem(), nodeA);
        EXPECT_EQ(highlightedTag(c.list()), c.a);
        EXPECT_EQ(c.grid()->Encode(), typed);

        ui::msgtest::QueueAnswer(ui::vbYes);
        tree->ClickNode(nodeB);
        EXPECT_EQ(highlightedTag(c.list()), c.b);
        EXPECT_EQ(c.grid()->Encode(), "1:3/"); // what is stored for b
        ui::msgtest::Clear();
        c.ok()->click();
        EXPECT_EQ(ui::msgtest::LastText(), "操作成功");
        EXPECT_EQ(c.stored(c.b), "1:3/");
        EXPECT_EQ(c.stored(c.a), "");
        ui::Instance<frmSZ>().close();
        ui::Instance<frmJxjhSz>().close();
        Settle();
    }
}

// 学科设置's 刷新 with a typed 同时最多安排上课班数 asks; 否 keeps the field, 是
// shows the first course as stored, and 确定 stores that, not the typed value.
TEST_F(Shown, RefreshOverATypedFieldAsks) {
    const QString course = AddCourse("数学");
    ASSERT_TRUE(RunCommand("M_Xk"));
    frmSZ& f = ui::Instance<frmSZ>();
    EXPECT_EQ(highlightedTag(f.lstXk), course);
    EXPECT_EQ(f.txtBs->text(), "0");
    f.txtBs->setText("3");
    ui::msgtest::Clear();
    f.cmdRef->click(); // 否, the default
    EXPECT_EQ(ui::msgtest::LastText(), ui::kReplaceInputQuestion);
    EXPECT_EQ(f.txtBs->text(), "3");
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.cmdRef->click();
    EXPECT_EQ(highlightedTag(f.lstXk), course);
    EXPECT_EQ(f.txtBs->text(), "0");
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "操作成功");
    EXPECT_EQ(Count("select count(*) from sz_kc where 同时排班数='3'"), 0);
}

// Every way out of a constraint window: its 关闭, the close box, Esc and the
// program's 退出. With changes not saved each asks (否 the default keeps the
// window and the changes, 是 lets it go); with none it closes at once.
TEST_F(Shown, EveryWayOutOfAConstraintWindowAsksWhileItHoldsChanges) {
    const QString teacher = AddTeacher("王芳", "校长");
    struct Window {
        const char* name;
        const char* command;
        std::function<kit::ModelWindow*()> window;
        std::function<void()> change;
        std::function<QPushButton*()> close;
    } windows[] = {
        {"教师设置", "M_Jsxd", [] { return &ui::Instance<frmSZ>(); },
         [] {
             frmSZ& f = ui::Instance<frmSZ>();
             f.TrvJs->ClickNode(f.TrvJs->Root(0));
             f.kjJs->Box(1, 1)->click();
         },
         [] { return ui::Instance<frmSZ>().cmdClose; }},
        {"排课设置", "M_Kcxd", [] { return &ui::Instance<frmJxjhSz>(); },
         [] { ui::Instance<frmJxjhSz>().txtLpJs->setText("2"); },
         [] { return ui::Instance<frmJxjhSz>().cmdClose; }},
        {"上课日期设置", "M_Jbsz", [] { return &ui::Instance<frmJbSz>(); },
         [] { ui::Instance<frmJbSz>().chkRq[0]->setChecked(false); },
         [] { return ui::Instance<frmJbSz>().cmdClose; }},
    };
    struct Way {
        const char* name;
        std::function<void(kit::ModelWindow*, QPushButton*)> leave;
        bool quits = false;
    } ways[] = {
        {"关闭", [](kit::ModelWindow*, QPushButton* close) { close->click(); }},
        {"the close box", [](kit::ModelWindow* w, QPushButton*) { closebox::Click(w); }},
        {"Esc", [](kit::ModelWindow* w, QPushButton*) { QTest::keyClick(w, Qt::Key_Escape); }},
        {"退出", [](kit::ModelWindow*, QPushButton*) { EXPECT_FALSE(ui::AskBeforeQuitting()); }, true},
    };
    for (const Window& win : windows) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(win.name) + ", " + way.name);
            ASSERT_TRUE(RunCommand(win.command));
            QPointer<kit::ModelWindow> w = win.window();
            win.change();
            ASSERT_TRUE(w->Unsaved());
            ui::msgtest::Clear();
            way.leave(w, win.close()); // 否, the default
            ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
            EXPECT_EQ(ui::msgtest::Shown()[0].text,
                      way.quits ? ui::QuitInputQuestion(w->windowTitle()) : ui::kDiscardInputQuestion);
            EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(w->Unsaved());
            ui::msgtest::QueueAnswer(ui::vbYes);
            if (way.quits) {
                EXPECT_TRUE(ui::AskBeforeQuitting());
                ui::msgtest::QueueAnswer(ui::vbYes); // the program would end: the window goes too
                w->close();
            } else {
                way.leave(w, win.close());
            }
            EXPECT_FALSE(w && w->isVisible());
            Settle();
            EXPECT_TRUE(w.isNull());
            // nothing to lose: it goes at once
            ui::msgtest::Clear();
            ASSERT_TRUE(RunCommand(win.command));
            w = win.window();
            if (way.quits) {
                EXPECT_TRUE(ui::AskBeforeQuitting());
            } else {
                way.leave(w, win.close());
                EXPECT_FALSE(w && w->isVisible());
            }
            EXPECT_TRUE(ui::msgtest::Shown().empty());
            if (w) w->close();
            Settle();
        }
    }
}

} // namespace
