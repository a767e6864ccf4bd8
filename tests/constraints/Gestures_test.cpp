// The constraint windows under the real mouse: a heading click sorts the
// lists of 学科, 教师 and 班级设置 and 排课设置's plan rows (a second click
// reverses them); Ctrl- and Shift-clicks choose the rows 确定 saves; a click
// on a tree's expand mark loads the level below, a click on a node lists its
// rows; the period grids' boxes, weekday headers and part-of-day and
// whole-week boxes answer a click on their box.
#include "tests/constraints/ConstraintsFixture.h"
#include "tests/support/Gestures.h"
#include "tests/support/Headings.h"
#include "constraints/windows/frmJxjhSz.h"
#include "constraints/windows/frmSZ.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <functional>

namespace {

using namespace gesture;

class Gestures : public ConstraintsTest {
  protected:
    void SetUp() override {
        ConstraintsTest::SetUp();
        AddWeek(5, 4, 4, 1);
        // codes (and sizes, and teachers) in another order than the names
        for (auto [name, code] : {std::pair{"化学", "MB"}, {"数学", "ZC"}, {"语文", "AA"}})
            courses << schoolrows::Add(
                schoolrows::Course{QString::fromUtf8(name), {}, QString::fromUtf8(code), {}});
        for (auto [name, code] : {std::pair{"李娜", "ZC"}, {"王芳", "AW"}, {"赵强", "MQ"}})
            teachers << schoolrows::Add(schoolrows::Teacher{.name = QString::fromUtf8(name),
                                                            .code = QString::fromUtf8(code),
                                                            .zc = QStringLiteral("一级"),
                                                            .zwjb = QStringLiteral("教师")});
        for (auto [name, size] : {std::pair{"高一1班", "45"}, {"高一2班", "52"}, {"高一3班", "38"}})
            classes << schoolrows::Add(schoolrows::Class{.name = QString::fromUtf8(name),
                                                         .jb = QStringLiteral("高中"),
                                                         .nj = QStringLiteral("高一"),
                                                         .wl = QStringLiteral("理"),
                                                         .fl = QStringLiteral("普通"),
                                                         .size = QString::fromUtf8(size)});
        plans << AddPlan(courses[0], classes[0], teachers[2], 2)
              << AddPlan(courses[1], classes[1], teachers[0], 5)
              << AddPlan(courses[2], classes[2], teachers[1], 3);
    }
    void TearDown() override {
        for (const QPointer<QWidget>& w : opened)
            if (w) {
                ui::msgtest::QueueAnswer(ui::vbYes); // whatever it holds goes with it
                w->close();
            }
        ui::msgtest::Reset();
        Settle();
        ConstraintsTest::TearDown();
    }
    frmSZ* sz(const char* command) {
        EXPECT_TRUE(RunCommand(command));
        keep(&ui::Instance<frmSZ>());
        return &ui::Instance<frmSZ>();
    }
    frmJxjhSz* jx() {
        EXPECT_TRUE(RunCommand("M_Kcxd"));
        keep(&ui::Instance<frmJxjhSz>());
        return &ui::Instance<frmJxjhSz>();
    }
    void keep(QWidget* w) {
        if (!opened.contains(w)) opened << w;
    }
    static QStringList tags(const ui::ListView* l) {
        QStringList out;
        for (int i = 0; i < l->Count(); ++i)
            out << ui::ListView::TagText(l->Item(i));
        return out;
    }
    static QStringList selectedTags(ui::ListView* l) {
        QStringList out;
        for (ui::ListItem* it : l->SelectedItems())
            out << ui::ListView::TagText(it);
        return out;
    }
    static ui::TreeNode* node(ui::TreeView* t, const QString& text) {
        const auto found = t->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    static QStringList reversed(QStringList l) {
        std::reverse(l.begin(), l.end());
        return l;
    }

    // One multi-select list: how it is opened and filled, a column whose
    // order is not the fill's with its rows in ascending order, and the
    // table 确定 writes with its key column.
    struct ListCase {
        const char* name;
        std::function<ui::ListView*()> open;
        int column;
        QStringList ascending;
        const char *table, *key;
        std::function<KjGrid*()> grid;
        std::function<QPushButton*()> ok;
        std::function<void()> refill; // lists the rows anew (刷新, the node clicked again)
    };
    std::vector<ListCase> lists() {
        const auto szOk = [] { return ui::Instance<frmSZ>().Cmdok; };
        return {
            {"学科设置",
             [this] { return sz("M_Xk")->lstXk; },
             2, // 简码
             {courses[2], courses[0], courses[1]},
             "sz_kc",
             "kc_id",
             [] { return ui::Instance<frmSZ>().kjXk; },
             szOk,
             [] { Press(ui::Instance<frmSZ>().cmdRef); }},
            {"教师设置",
             [this] {
                 frmSZ* f = sz("M_Jsxd");
                 ClickNode(f->TrvJs, f->TrvJs->Root(0));
                 return f->LstJs;
             },
             1, // 简码
             {teachers[1], teachers[2], teachers[0]},
             "sz_js",
             "js_id",
             [] { return ui::Instance<frmSZ>().kjJs; },
             szOk,
             [] { ClickNode(ui::Instance<frmSZ>().TrvJs, ui::Instance<frmSZ>().TrvJs->Root(0)); }},
            {"班级设置",
             [this] {
                 frmSZ* f = sz("M_BjSz");
                 ClickNode(f->TrvBj, f->TrvBj->Root(0));
                 return f->LstBj;
             },
             7, // 人数
             {classes[2], classes[0], classes[1]},
             "sz_bj",
             "bj_id",
             [] { return ui::Instance<frmSZ>().kjBj; },
             szOk,
             [] { ClickNode(ui::Instance<frmSZ>().TrvBj, ui::Instance<frmSZ>().TrvBj->Root(0)); }},
            {"排课设置",
             [this] {
                 frmJxjhSz* f = jx();
                 ClickNode(f->TrvKc, f->TrvKc->Root(0));
                 return f->lstKc;
             },
             2, // 教师姓名
             {plans[1], plans[2], plans[0]},
             "sz_jxjh",
             "jxjh_id",
             [] { return ui::Instance<frmJxjhSz>().kj; },
             [] { return ui::Instance<frmJxjhSz>().Cmdok; },
             [] { ClickNode(ui::Instance<frmJxjhSz>().TrvKc, ui::Instance<frmJxjhSz>().TrvKc->Root(0)); }},
        };
    }

    QStringList courses, teachers, classes, plans;
    QList<QPointer<QWidget>> opened;
};

// A click on a heading orders the rows by that column, a second click on
// the same place reverses them; the heading shows the column and the
// direction, and every heading has room for its caption beside the mark from
// the start, so no column moves under the pointer. The row shown stays the
// row shown. Rows listed anew, however the window lists them, come in the
// order the heading shows.
TEST_F(Gestures, AHeadingClickSortsAndASecondReverses) {
    for (const ListCase& c : lists()) {
        SCOPED_TRACE(c.name);
        ui::ListView* l = c.open();
        ASSERT_EQ(l->Count(), 3);
        ASSERT_NE(tags(l), c.ascending); // the fill's order is another
        QApplication::processEvents();   // the columns fitted to the rows
        QHeaderView* h = l->header();
        EXPECT_TRUE(headings::AllWhole(l));
        std::vector<int> left;
        for (int k = 0; k < l->ColumnCount(); ++k)
            left.push_back(h->sectionViewportPosition(k));
        const QPoint at = HeadingAt(l, c.column);
        ui::ListItem* shown = l->SelectedItem();
        ASSERT_NE(shown, nullptr);
        ClickHeadingAt(l, at);
        EXPECT_EQ(tags(l), c.ascending);
        EXPECT_TRUE(h->isSortIndicatorShown());
        EXPECT_EQ(h->sortIndicatorSection(), c.column);
        EXPECT_EQ(h->sortIndicatorOrder(), Qt::AscendingOrder);
        EXPECT_TRUE(headings::AllWhole(l));
        ClickHeadingAt(l, at);
        EXPECT_EQ(tags(l), reversed(c.ascending));
        EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);
        EXPECT_EQ(l->SelectedItem(), shown);
        for (int k = 0; k < l->ColumnCount(); ++k)
            EXPECT_EQ(h->sectionViewportPosition(k), left[static_cast<size_t>(k)]) << k;
        // rows listed anew (刷新, the node clicked again, the menu command)
        // come in the order the heading shows
        c.refill();
        EXPECT_EQ(tags(l), reversed(c.ascending));
        EXPECT_EQ(h->sortIndicatorSection(), c.column);
        EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);
        EXPECT_EQ(c.open(), l);
        EXPECT_EQ(tags(l), reversed(c.ascending));
        EXPECT_TRUE(headings::SortedAsMarked(l));
        QApplication::processEvents();
        EXPECT_TRUE(headings::AllWhole(l));
        EXPECT_TRUE(ui::msgtest::Shown().empty()) << ui::msgtest::LastText().toStdString();
    }
}

// 排课设置's plan list sorts nothing while it is empty (before a node is
// clicked); once filled, its heading sorts.
TEST_F(Gestures, ThePlanListSortsNothingWhileEmpty) {
    frmJxjhSz* f = jx();
    ASSERT_EQ(f->lstKc->Count(), 0);
    ClickHeading(f->lstKc, 2);
    EXPECT_FALSE(f->lstKc->header()->isSortIndicatorShown());
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    ClickNode(f->TrvKc, f->TrvKc->Root(0));
    ClickHeading(f->lstKc, 2);
    EXPECT_EQ(tags(f->lstKc), (QStringList{plans[1], plans[2], plans[0]}));
}

// Shift+click selects every row from the one clicked before, Ctrl+click
// takes a row out or puts it in; 确定 saves exactly the rows selected.
TEST_F(Gestures, CtrlAndShiftClicksChooseTheRowsSaved) {
    for (const ListCase& c : lists()) {
        SCOPED_TRACE(c.name);
        ui::ListView* l = c.open();
        ASSERT_EQ(l->Count(), 3);
        const QStringList order = tags(l);
        ClickRow(l, l->Item(0));
        ClickRow(l, l->Item(2), Qt::ShiftModifier);
        EXPECT_EQ(selectedTags(l), order);
        ClickRow(l, l->Item(1), Qt::ControlModifier); // out
        EXPECT_EQ(selectedTags(l), (QStringList{order[0], order[2]}));
        ClickBox(c.grid()->Box(2, 3));
        ui::msgtest::Clear();
        Press(c.ok());
        EXPECT_EQ(ui::msgtest::LastText(), "操作成功");
        const QString saved = QStringLiteral("select count(*) from %1 where %2=? and 不排课节='2:3/'")
                                  .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.key));
        EXPECT_EQ(Count(saved, {order[0]}), 1);
        EXPECT_EQ(Count(saved, {order[1]}), 0);
        EXPECT_EQ(Count(saved, {order[2]}), 1);
        // Ctrl+click puts it back in (and shows it): the next save reaches all three
        ClickRow(l, l->Item(1), Qt::ControlModifier);
        EXPECT_EQ(selectedTags(l), order);
        EXPECT_EQ(c.grid()->Encode(), "");
        ClickBox(c.grid()->Box(2, 4));
        Press(c.ok());
        const QString all =
            QStringLiteral("select count(*) from %1 where 不排课节='2:4/'").arg(QString::fromLatin1(c.table));
        EXPECT_EQ(Count(all), 3);
    }
}

// The expand mark loads the next level of a tree; a click on a node of it
// lists the rows under that node.
TEST_F(Gestures, TheExpandMarkLoadsALevelAndANodeClickListsItsRows) {
    Cnn.Execute("update info_js set 职称='高级' where id=?", {teachers[0]});
    Cnn.Execute("update info_bj set 分类='重点' where id=?", {classes[1]});
    struct TreeCase {
        const char* name;
        std::function<std::pair<ui::TreeView*, ui::ListView*>()> open;
        const char *root, *child;
        QStringList listed;
    } cases[] = {
        {"教师设置",
         [this] {
             frmSZ* f = sz("M_Jsxd");
             return std::pair{f->TrvJs, f->LstJs};
         },
         "职务级别:教师",
         "职称:高级",
         {teachers[0]}},
        {"班级设置",
         [this] {
             frmSZ* f = sz("M_BjSz");
             return std::pair{f->TrvBj, f->LstBj};
         },
         "级别:高中",
         "分类:重点",
         {classes[1]}},
        {"排课设置",
         [this] {
             frmJxjhSz* f = jx();
             return std::pair{f->TrvKc, f->lstKc};
         },
         "分类:重点",
         "级别:高中",
         {plans[1]}},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto [tree, list] = c.open();
        ui::TreeNode* root = node(tree, c.root);
        ASSERT_NE(root, nullptr);
        EXPECT_FALSE(root->isExpanded());
        EXPECT_EQ(node(tree, c.child), nullptr); // not loaded before the first expansion
        ClickExpandMark(tree, root);
        EXPECT_TRUE(root->isExpanded());
        ui::TreeNode* child = node(tree, c.child);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->parent(), root);
        ClickNode(tree, child);
        EXPECT_EQ(tree->currentItem(), child);
        EXPECT_EQ(tags(list), c.listed);
        // a second click on the mark closes the node again
        ClickExpandMark(tree, root);
        EXPECT_FALSE(root->isExpanded());
    }
}

// Every box of the four period grids answers a click on its box: a period
// box flips alone; a weekday header sets its row; a part-of-day box sets
// that part of every day; 整周全排 sets the whole week.
TEST_F(Gestures, ThePeriodGridsBoxesAnswerTheMouse) {
    struct GridCase {
        const char* name;
        std::function<KjGrid*()> open;
    } cases[] = {
        {"学科设置",
         [this] {
             frmSZ* f = sz("M_Xk");
             ClickRow(f->lstXk, f->lstXk->Item(0));
             return f->kjXk;
         }},
        {"教师设置",
         [this] {
             frmSZ* f = sz("M_Jsxd");
             ClickNode(f->TrvJs, f->TrvJs->Root(0));
             return f->kjJs;
         }},
        {"班级设置",
         [this] {
             frmSZ* f = sz("M_BjSz");
             ClickNode(f->TrvBj, f->TrvBj->Root(0));
             return f->kjBj;
         }},
        {"排课设置",
         [this] {
             frmJxjhSz* f = jx();
             ClickNode(f->TrvKc, f->TrvKc->Root(0));
             return f->kj;
         }},
    };
    const QString wednesday = "3:1\t2\t3\t4\t5\t6\t7\t8\t9/";
    const QString evenings = "1:9/2:9/3:9/4:9/5:9/";
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        KjGrid* g = c.open();
        ASSERT_EQ(g->Encode(), "");
        ASSERT_TRUE(g->Header(3)->isChecked()); // the row shown ticked every header
        ClickBox(g->Box(1, 2));
        EXPECT_FALSE(g->Box(1, 2)->isChecked());
        EXPECT_EQ(g->Encode(), "1:2/");
        ClickBox(g->Box(1, 2));
        EXPECT_EQ(g->Encode(), "");
        // a header: its row follows it
        ClickBox(g->Header(3));
        EXPECT_FALSE(g->Header(3)->isChecked());
        EXPECT_EQ(g->Encode(), wednesday);
        ClickBox(g->Header(3));
        EXPECT_EQ(g->Encode(), "");
        // 晚上全排 opens unticked: a click ticks it (nothing changes), the next unticks every evening
        ClickBox(g->chkPart(kj::Part::Evening));
        EXPECT_TRUE(g->chkPart(kj::Part::Evening)->isChecked());
        EXPECT_EQ(g->Encode(), "");
        ClickBox(g->chkPart(kj::Part::Evening));
        EXPECT_EQ(g->Encode(), evenings);
        ClickBox(g->chkPart(kj::Part::Evening));
        EXPECT_EQ(g->Encode(), "");
        // 整周全排: every header and box takes its state
        const bool zz = g->chkZZ()->isChecked();
        ClickBox(g->chkZZ());
        EXPECT_EQ(g->chkZZ()->isChecked(), !zz);
        if (zz) { // unticked now: the whole week forbidden
            EXPECT_EQ(g->Encode().count('/'), 5);
            EXPECT_TRUE(g->Encode().startsWith("1:1\t2\t3\t4\t5\t6\t7\t8\t9/"));
        } else {
            EXPECT_EQ(g->Encode(), "");
        }
        for (int d = 1; d <= 7; ++d)
            EXPECT_EQ(g->Header(d)->isChecked(), !zz) << d;
        ClickBox(g->chkZZ());
        EXPECT_EQ(g->Encode(), zz ? QString()
                                  : QString("1:1\t2\t3\t4\t5\t6\t7\t8\t9/2:1\t2\t3\t4\t5\t6\t7\t8\t9/"
                                            "3:1\t2\t3\t4\t5\t6\t7\t8\t9/4:1\t2\t3\t4\t5\t6\t7\t8\t9/"
                                            "5:1\t2\t3\t4\t5\t6\t7\t8\t9/"));
    }
}

} // namespace
