// Every window with a tree shows what the highlighted node names, however
// the node was reached: after a click, the arrows, Home/End and opening a
// node with the keyboard show the same records as a click on the node the
// keys moved to, and the keys stay in the tree.
#include "tests/views/TimetableFixture.h"

#include "constraints/windows/ConstraintsCommands.h"
#include "constraints/windows/frmJxjhSz.h"
#include "constraints/windows/frmSZ.h"
#include "masterdata/windows/MasterdataCommands.h"
#include "masterdata/windows/frmJbxx.h"
#include "masterdata/windows/frmJxjh.h"
#include "shell/windows/ShellCommands.h"
#include "shell/windows/frmSetUser.h"
#include "shell/windows/frmYHGL.h"
#include "views/windows/frmKB.h"
#include "grid/FlexGrid.h"
#include "ui/ListView.h"
#include "ui/TreeView.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Every text of the lists, row by row.
QStringList texts(std::initializer_list<const ui::ListView*> lists) {
    QStringList t;
    for (const ui::ListView* l : lists)
        for (int i = 0; i < l->Count(); ++i)
            for (int c = 0; c < l->ColumnCount(); ++c)
                t << l->Item(i)->text(c);
    return t;
}

QStringList cells(const grid::FlexGrid* g) {
    QStringList t;
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 1; c < g->Cols(); ++c)
            t << g->TextMatrix(r, c);
    return t;
}

// The user's click on a node, with the mouse.
void click(ui::TreeView* t, ui::TreeNode* n) {
    t->scrollToItem(n);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n).center());
}

class TreeWindows : public TimetableTest {
  protected:
    void SetUp() override {
        TimetableTest::SetUp();
        RegisterMasterdataCommands();
        RegisterConstraintsCommands();
        RegisterUserCommands();
        AddDays(5);
        // three first-level values in every category tree, each with rows of its own
        const QString c1 = schoolrows::Add(schoolrows::Class{"初一(1)班", "初中", "1", "", "普通"});
        const QString c2 = schoolrows::Add(schoolrows::Class{"高一(1)班", "高中", "1", "理", "重点"});
        const QString c3 = schoolrows::Add(schoolrows::Class{"高二(1)班", "高中", "2", "文", "重点"});
        const QString c4 = schoolrows::Add(schoolrows::Class{"职一(1)班", "职高", "1", "", "实验"});
        const QString li = AddTeacher("李娜", "语文组", "一般", "一级");
        const QString liu = AddTeacher("刘洋", "数学组", "中层", "高级");
        const QString wang = AddTeacher("王芳", "英语组", "高层", "特级");
        const QString yw = AddCourse("语文"), sx = AddCourse("数学"), yy = AddCourse("英语");
        AddLesson(AddPlan(yw, c1, li), 1, 1);
        AddLesson(AddPlan(sx, c2, liu), 2, 2);
        AddLesson(AddPlan(yy, c3, wang), 3, 3);
        AddLesson(AddPlan(sx, c4, liu), 4, 4);
        for (auto [name, qx, admin] : {std::tuple{"root", "排课管理", 0},
                                       {"李娜", "排课管理", 1},
                                       {"刘洋", "教务", 1},
                                       {"王芳", "总务", 1},
                                       {"赵敏", "总务", 1}})
            Cnn.Execute("insert into e_user (name, pwd, qx, admin) values (?, 'x', ?, ?)",
                        {QString::fromUtf8(name), QString::fromUtf8(qx), admin});
    }
};

using Check = std::function<void(ui::TreeView*)>;

// A window opened by its command, its tree checked while it stands open.
std::function<void(const Check&)> command(const char* item, std::function<ui::TreeView*()> tree) {
    return [item, tree](const Check& check) {
        ASSERT_TRUE(RunCommand(QString::fromLatin1(item))) << item;
        check(tree());
    };
}

} // namespace

TEST_F(TreeWindows, TheKeysShowWhatAClickOnTheHighlightedNodeShows) {
    const auto expandAll = [](ui::TreeView* t) { t->expandAll(); };
    struct Case {
        const char* window;
        std::function<void(const Check&)> open;
        std::function<QStringList()> shown;
        std::function<void(ui::TreeView*)> prepare = {}; // before the first click
        std::function<ui::TreeNode*(ui::TreeView*)> first = [](ui::TreeView* t) { return t->Root(0); };
    } cases[] = {
        {"指定课表 教师", command("M_ZdJsKb", [] { return ui::Instance<frmKB>().TrvJs; }),
         [] { return cells(ui::Instance<frmKB>().MSF); }, expandAll,
         [](ui::TreeView* t) { return t->Root(0)->child(0); }},
        {"指定课表 班级", command("M_ZDBjKb", [] { return ui::Instance<frmKB>().TrvBj; }),
         [] { return cells(ui::Instance<frmKB>().MSF); }, expandAll,
         [](ui::TreeView* t) { return t->Root(0)->child(0); }},
        {"基本信息 教师", command("M_Jsxx", [] { return ui::Instance<frmJbxx>().TrvJs; }),
         [] { return texts({ui::Instance<frmJbxx>().LstJs}); }},
        {"基本信息 班级", command("M_Bjxx", [] { return ui::Instance<frmJbxx>().TrvBj; }),
         [] { return texts({ui::Instance<frmJbxx>().LstBj}); }},
        {"教学计划", command("M_Jxjh", [] { return ui::Instance<frmJxjh>().TrvBj; }),
         [] {
             return texts({ui::Instance<frmJxjh>().LstBj, ui::Instance<frmJxjh>().lstJxjh});
         }},
        {"设置 教师", command("M_Jsxd", [] { return ui::Instance<frmSZ>().TrvJs; }),
         [] { return texts({ui::Instance<frmSZ>().LstJs}); }},
        {"设置 班级", command("M_BjSz", [] { return ui::Instance<frmSZ>().TrvBj; }),
         [] { return texts({ui::Instance<frmSZ>().LstBj}); }},
        {"教学计划限定", command("M_Kcxd", [] { return ui::Instance<frmJxjhSz>().TrvKc; }),
         [] { return texts({ui::Instance<frmJxjhSz>().lstKc}); }},
        {"用户设置",
         [](const Check& check) {
             ui::modaltest::QueueDriver("frmSetUser",
                                        [check](QWidget* w) { check(static_cast<frmSetUser*>(w)->TV); });
             ASSERT_TRUE(RunCommand("M_User"));
         },
         [] { return texts({ui::Instance<frmSetUser>().lstinfo}); }},
        {"用户管理",
         [](const Check& check) {
             ui::modaltest::QueueDriver("frmSetUser", [](QWidget* w) {
                 for (QAction* a : static_cast<frmSetUser*>(w)->Tbar->actions())
                     if (a->text() == "用户管理") a->trigger();
             });
             ui::modaltest::QueueDriver("frmYHGL",
                                        [check](QWidget* w) { check(static_cast<frmYHGL*>(w)->TV); });
             ASSERT_TRUE(RunCommand("M_User"));
         },
         [] { return texts({ui::Instance<frmYHGL>().lstUserXI}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        c.open([&](ui::TreeView* t) {
            ASSERT_NE(t, nullptr);
            QWidget* w = t->window();
            w->activateWindow();
            QApplication::setActiveWindow(w);
            t->setFocus();
            if (c.prepare) c.prepare(t);
            ASSERT_GE(t->topLevelItemCount(), 1);
            click(t, c.first(t));
            QStringList before = c.shown();
            // each step moves to another node and shows what a click on it shows
            struct Step {
                const char* keys;
                std::vector<Qt::Key> press;
                bool showsOther; // what the node before showed differs
            } steps[] = {{"Down", {Qt::Key_Down}, true},
                         {"End", {Qt::Key_End}, true},
                         {"Home", {Qt::Key_Home}, false},
                         {"Right Down", {Qt::Key_Right, Qt::Key_Down}, false}};
            for (const Step& s : steps) {
                SCOPED_TRACE(s.keys);
                ui::TreeNode* from = t->currentItem();
                for (Qt::Key k : s.press)
                    QTest::keyClick(t, k);
                EXPECT_TRUE(t->hasFocus()); // the keys stay in the tree
                ui::TreeNode* at = t->currentItem();
                ASSERT_NE(at, nullptr);
                ASSERT_NE(at, from);
                EXPECT_TRUE(at->isSelected());
                const QStringList byKeys = c.shown();
                if (s.showsOther) {
                    EXPECT_NE(byKeys, before);
                }
                click(t, at);
                EXPECT_EQ(c.shown(), byKeys);
                before = byKeys;
            }
        });
    }
}

// 指定课表: a press on one class or teacher, moved to another and released
// there, shows the week of the node released on, as a click on it does; the
// keypad's Enter clicks the highlighted node as the main Enter does.
TEST_F(TreeWindows, TheSingleTimetableShowsTheWeekOfTheNodeADragEndsOn) {
    struct Case {
        const char* tree;
        const char* command;
        std::function<ui::TreeView*()> view;
    } cases[] = {
        {"教师", "M_ZdJsKb", [] { return ui::Instance<frmKB>().TrvJs; }},
        {"班级", "M_ZDBjKb", [] { return ui::Instance<frmKB>().TrvBj; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        ASSERT_TRUE(RunCommand(QString::fromLatin1(c.command)));
        ui::TreeView* t = c.view();
        grid::FlexGrid* g = ui::Instance<frmKB>().MSF;
        QWidget* w = t->window();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        t->setFocus();
        t->expandAll();
        // the first two classes or teachers, each with a week of its own
        std::vector<ui::TreeNode*> leaves;
        for (QTreeWidgetItem* n = t->topLevelItem(0); n && leaves.size() < 2; n = t->itemBelow(n))
            if (n->childCount() == 0) leaves.push_back(n);
        ASSERT_EQ(leaves.size(), 2u);
        ui::TreeNode *from = leaves[0], *to = leaves[1];
        click(t, to);
        const QStringList week = cells(g);
        click(t, from);
        ASSERT_NE(cells(g), week);
        const QPoint a = t->visualItemRect(from).center(), b = t->visualItemRect(to).center();
        QTest::mousePress(t->viewport(), Qt::LeftButton, {}, a);
        QTest::mouseMove(t->viewport(), b);
        QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, b);
        EXPECT_EQ(t->currentItem(), to);
        EXPECT_TRUE(to->isSelected());
        EXPECT_EQ(cells(g), week);
        // the keypad's Enter shows the highlighted node's week again
        g->Clear();
        ASSERT_NE(cells(g), week);
        QTest::keyClick(t, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(cells(g), week);
        ui::UnloadAll();
    }
}
