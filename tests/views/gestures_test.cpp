// The timetable windows under the user's own mouse and keys: the events
// reach the widgets (a tab, a tree's node and expand mark, a list's row and
// heading) and the window shows what they name.
//   指定课表: the week of the highlighted node after a tab change, after the
//   menu command and after catching up with a change elsewhere.
//   课表查询: a heading click sorts the answers, a second one reverses them.
//   课表复用: the rows clicked are the models copied.
#include "tests/support/Gestures.h"
#include "tests/support/Headings.h"
#include "tests/views/QuerySchool.h"
#include "tests/views/TimetableFixture.h"
#include "views/windows/ViewsCommands.h"

#include "shell/Commands.h"
#include "shell/MainMenus.h"
#include "sys/System.h"
#include "views/windows/frmCx.h"
#include "views/windows/frmKB.h"
#include "views/windows/frmKbFy.h"
#include "ui/Forms.h"
#include "ui/ListView.h"
#include "ui/MsgBox.h"
#include "ui/TreeView.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <vector>

namespace {

// ---- 指定课表 ----------------------------------------------------------------------------

class SingleByMouse : public TimetableTest {
  protected:
    frmKB& Open(const char* command) {
        EXPECT_TRUE(RunCommand(command));
        frmKB& w = ui::Instance<frmKB>();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        return w;
    }
    // The node the tree highlights: current and selected; none otherwise.
    static QString Highlighted(const ui::TreeView* t) {
        const QTreeWidgetItem* n = t->currentItem();
        return n && n->isSelected() ? ui::TreeView::Text(n) : QString();
    }
    // Opens a root by its expand mark and clicks the node under it, with the mouse.
    static void Pick(ui::TreeView* t, int root, const QString& node) {
        if (!t->Root(root)->isExpanded()) gesture::ClickExpandMark(t, t->Root(root));
        ASSERT_TRUE(t->Root(root)->isExpanded());
        ui::TreeNode* n = Find(t, node);
        ASSERT_NE(n, nullptr) << node.toStdString();
        gesture::ClickRow(t, n);
    }
};

// Ctrl+V, 李四 picked: her week. The class tab, then the teacher tab again,
// and the menu commands: her week each time, never her node over an empty
// grid. The class page keeps its own node and week the same way.
TEST_F(SingleByMouse, ATabChangeOrTheMenuCommandShowsTheHighlightedNodesWeek) {
    Example();
    frmKB& w = Open("M_ZdJsKb");
    const WeekCells li{{{5, 2}, "语文\r高一(1)班"}};
    const WeekCells c1{{{1, 1}, "数学(张三)"}, {{2, 3}, "数学(张三)"}, {{5, 2}, "语文(李四)"}};
    EXPECT_TRUE(Cells(*w.MSF).empty()); // nothing highlighted yet
    Pick(w.TrvJs, 0, "李四--(:)");
    ASSERT_EQ(Cells(*w.MSF), li);

    // the class page highlights nothing yet: an empty grid
    gesture::ClickTab(w.SSTab1, 1);
    EXPECT_EQ(w.windowTitle(), "班级课表");
    EXPECT_TRUE(Highlighted(w.TrvBj).isEmpty());
    EXPECT_TRUE(Cells(*w.MSF).empty());
    gesture::ClickTab(w.SSTab1, 0);
    EXPECT_EQ(w.windowTitle(), "教师课表");
    EXPECT_EQ(Highlighted(w.TrvJs), "李四--(:)");
    EXPECT_EQ(Cells(*w.MSF), li);

    gesture::ClickTab(w.SSTab1, 1);
    Pick(w.TrvBj, 0, "高一(1)班");
    ASSERT_EQ(Cells(*w.MSF), c1);
    const struct Step {
        const char* how;
        std::function<void()> go;
        const WeekCells& week;
        const char* highlighted;
    } steps[] = {
        {"tab 教师", [&] { gesture::ClickTab(w.SSTab1, 0); }, li, "李四--(:)"},
        {"tab 班级", [&] { gesture::ClickTab(w.SSTab1, 1); }, c1, "高一(1)班"},
        {"指定教师课表", [&] { Open("M_ZdJsKb"); }, li, "李四--(:)"},
        {"指定教师课表 again", [&] { Open("M_ZdJsKb"); }, li, "李四--(:)"},
        {"指定班级课表", [&] { Open("M_ZDBjKb"); }, c1, "高一(1)班"},
        {"the toolbar's 指定课表", [&] { RunCommand(ToolbarCommand("M_bjZhkb")); }, li, "李四--(:)"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.how);
        s.go();
        EXPECT_EQ(Highlighted(w.SSTab1->currentIndex() == 0 ? w.TrvJs : w.TrvBj), s.highlighted);
        EXPECT_EQ(Cells(*w.MSF), s.week);
    }
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

// Brought forward by its command after a change elsewhere, the window reads
// its trees again: each page's node is highlighted again, with its week as
// it now is; a node that is gone leaves nothing highlighted over an empty grid.
TEST_F(SingleByMouse, AfterCatchingUpEachPageShowsItsNodesWeekAsItNowIs) {
    Example();
    frmKB& w = Open("M_ZDBjKb");
    Pick(w.TrvBj, 0, "高一(1)班");
    gesture::ClickTab(w.SSTab1, 0);
    Pick(w.TrvJs, 0, "李四--(:)");
    ASSERT_EQ(Cells(*w.MSF), (WeekCells{{{5, 2}, "语文\r高一(1)班"}}));

    AddLesson(p2, 4, 4); // another lesson of 李四 in 高一(1)班, written elsewhere
    Open("M_ZdJsKb");
    EXPECT_EQ(Highlighted(w.TrvJs), "李四--(:)");
    EXPECT_EQ(Cells(*w.MSF), (WeekCells{{{5, 2}, "语文\r高一(1)班"}, {{4, 4}, "语文\r高一(1)班"}}));
    gesture::ClickTab(w.SSTab1, 1);
    EXPECT_EQ(Highlighted(w.TrvBj), "高一(1)班");
    EXPECT_EQ(
        Cells(*w.MSF),
        (WeekCells{
            {{1, 1}, "数学(张三)"}, {{2, 3}, "数学(张三)"}, {{5, 2}, "语文(李四)"}, {{4, 4}, "语文(李四)"}}));

    // 李四's lessons gone: her node is gone, nothing is highlighted on her page
    Cnn.Execute("delete from kcb where jxjh_id = ?", {p2});
    Open("M_ZDBjKb");
    EXPECT_EQ(Highlighted(w.TrvBj), "高一(1)班");
    gesture::ClickTab(w.SSTab1, 0);
    EXPECT_EQ(Find(w.TrvJs, "李四--(:)"), nullptr);
    EXPECT_TRUE(Highlighted(w.TrvJs).isEmpty());
    EXPECT_TRUE(Cells(*w.MSF).empty());
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

// The expand marks open and close a root and show nothing else: the week of
// the node highlighted stays.
TEST_F(SingleByMouse, ExpandMarksOpenAndCloseARootOnly) {
    Example();
    frmKB& w = Open("M_ZDBjKb");
    ui::TreeView* t = w.TrvBj;
    ASSERT_EQ(t->RootCount(), 2);
    EXPECT_FALSE(t->Root(1)->isExpanded());
    gesture::ClickExpandMark(t, t->Root(1));
    EXPECT_TRUE(t->Root(1)->isExpanded());
    EXPECT_TRUE(Highlighted(t).isEmpty());
    EXPECT_TRUE(Cells(*w.MSF).empty());
    gesture::ClickRow(t, Find(t, "高二(1)班"));
    const WeekCells c2 = Cells(*w.MSF);
    ASSERT_EQ(c2, (WeekCells{{{2, 1}, "数学(张三)(理)"}, {{8, 5}, "数学(张三)(理)"}}));
    gesture::ClickExpandMark(t, t->Root(0));
    EXPECT_TRUE(t->Root(0)->isExpanded());
    EXPECT_EQ(Highlighted(t), "高二(1)班");
    EXPECT_EQ(Cells(*w.MSF), c2);
    gesture::ClickExpandMark(t, t->Root(0));
    EXPECT_FALSE(t->Root(0)->isExpanded());
    EXPECT_EQ(Cells(*w.MSF), c2);
}

// ---- 课表查询 ----------------------------------------------------------------------------

const QDate kMonday(2026, 9, 7);

class QueryByMouse : public QuerySchool {
  protected:
    void SetUp() override {
        QuerySchool::SetUp();
        ui::msgtest::Enable();
        sys::SetClock([] { return QDateTime(kMonday, QTime(10, 0)); });
        ClearCommands();
        RegisterViewsCommands();
    }
    static QStringList Column(const ui::ListView* l, int c) {
        QStringList out;
        for (int i = 0; i < l->Count(); ++i)
            out << l->Item(i)->text(c);
        return out;
    }
};

// A click on a heading of the answers sorts them by that column, a second
// click on the same place reverses them, and the heading shows which way;
// no column moves under the pointer meanwhile, and each keeps at least its
// designed width. On an empty list a click does nothing.
TEST_F(QueryByMouse, AHeadingClickSortsTheAnswersAndASecondReverses) {
    ASSERT_TRUE(RunCommand("M_SkJs"));
    frmCx& f = ui::Instance<frmCx>();
    QHeaderView* h = f.lstCx->header();
    gesture::ClickHeading(f.lstCx, 2);
    EXPECT_EQ(f.lstCx->Count(), 0);
    EXPECT_EQ(f.lstCx->SortColumn(), -1);
    EXPECT_FALSE(h->isSortIndicatorShown());

    QTest::mouseClick(f.cmdCx, Qt::LeftButton); // Monday, the whole day: four lessons, by teacher
    QApplication::processEvents();              // the list fits its columns once it is filled
    ASSERT_EQ(Column(f.lstCx, 5), (QStringList{"", "李老师", "张老师", "张老师"}));
    ASSERT_EQ(Column(f.lstCx, 2).first(), "高一(3)班"); // the query's order is not the class order
    const int designed[] = {800, 700, 1000, 1000, 1000, 1000, 800};
    std::vector<int> left;
    for (int c = 0; c < f.lstCx->ColumnCount(); ++c) {
        EXPECT_GE(f.lstCx->columnWidth(c), ui::Tw(designed[c])) << c;
        left.push_back(h->sectionViewportPosition(c));
    }

    const struct Click {
        int column;
        bool descending;
        QStringList texts; // the column's texts after the click
    } clicks[] = {
        {2, false, {"高一(1)班", "高一(2)班", "高一(2)班", "高一(3)班"}},
        {2, true, {"高一(3)班", "高一(2)班", "高一(2)班", "高一(1)班"}},
        {6, false, {"1", "1", "1", "3"}},
        {5, true, {"张老师", "张老师", "李老师", ""}}, // names in pinyin order
    };
    // the heading's place as the user saw it before the first click
    const QPoint at(left[2] + f.lstCx->columnWidth(2) / 2, h->height() / 2);
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.column);
        if (c.column == 2)
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
        else
            gesture::ClickHeading(f.lstCx, c.column);
        QApplication::processEvents();
        EXPECT_EQ(Column(f.lstCx, c.column), c.texts);
        EXPECT_TRUE(h->isSortIndicatorShown());
        EXPECT_EQ(h->sortIndicatorSection(), c.column);
        EXPECT_EQ(h->sortIndicatorOrder(), c.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        for (int k = 0; k < f.lstCx->ColumnCount(); ++k)
            EXPECT_EQ(h->sectionViewportPosition(k), left[k]) << k;
    }
    // the rows keep their cells together: 李老师 teaches 高一(2)班
    for (int i = 0; i < f.lstCx->Count(); ++i) {
        if (f.lstCx->Item(i)->text(5) == "李老师") {
            EXPECT_EQ(f.lstCx->Item(i)->text(2), "高一(2)班");
        }
    }
    EXPECT_TRUE(headings::AllWhole(f.lstCx));
    // the question asked again: the answers come in the order the heading shows
    QTest::mouseClick(f.cmdCx, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Column(f.lstCx, 5), clicks[3].texts);
    EXPECT_TRUE(headings::SortedAsMarked(f.lstCx));
    EXPECT_EQ(h->sortIndicatorSection(), 5);
    EXPECT_TRUE(headings::AllWhole(f.lstCx));
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

// ---- 课表复用 ----------------------------------------------------------------------------

class ReuseByMouse : public QuerySchool {
  protected:
    void SetUp() override {
        QuerySchool::SetUp();
        ui::msgtest::Enable();
        ClearCommands();
        RegisterViewsCommands();
        older = AddModel("2025-2026", "2", "旧课表");
        AddPlan(yw, c1, zhang, 3, older); // a second source with one plan row
        first = AddModel("2026-2027", "2", "下学期");
        second = AddModel("2027-2028", "1", "新学年");
    }
    int Plans(const QString& model) {
        return Cnn.Scalar("select count(*) from info_jxjh where xn_id = ?", {model}).toInt();
    }
    static ui::ListItem* Row(const ui::ListView* l, const QString& name) {
        for (int i = 0; i < l->Count(); ++i)
            if (ui::ListView::SubItem(l->Item(i), 2) == name) return l->Item(i);
        return nullptr;
    }
    QString older, first, second;
};

// The source and the destination clicked with the mouse are the ones copied;
// the keys move the destination as a click does.
TEST_F(ReuseByMouse, TheRowsClickedAreTheModelsCopied) {
    ASSERT_TRUE(RunCommand("M_KbFy"));
    frmKbFy& f = ui::Instance<frmKbFy>();
    ASSERT_NE(Row(f.LstYJxjh, "旧课表"), nullptr);
    ASSERT_NE(Row(f.LstMdJxjh, "新学年"), nullptr);
    gesture::ClickRow(f.LstYJxjh, Row(f.LstYJxjh, "旧课表"));
    gesture::ClickRow(f.LstMdJxjh, Row(f.LstMdJxjh, "新学年"));
    EXPECT_EQ(ui::ListView::SubItem(f.LstYJxjh->SelectedItem(), 2), "旧课表");
    EXPECT_EQ(ui::ListView::SubItem(f.LstMdJxjh->SelectedItem(), 2), "新学年");
    QTest::mouseClick(f.BtnFy, Qt::LeftButton);
    EXPECT_EQ(ui::msgtest::LastText().left(4), "复用成功");
    EXPECT_EQ(f.YXnId, older);
    EXPECT_EQ(f.MdXnId, second);
    EXPECT_EQ(Plans(second), 1);
    EXPECT_EQ(Plans(first), 0);

    // the destinations left: 下学期 alone; the keys pick it, the source stays
    ASSERT_EQ(f.LstMdJxjh->Count(), 1);
    gesture::ClickRow(f.LstYJxjh, Row(f.LstYJxjh, "主课表"));
    f.LstMdJxjh->setFocus();
    QTest::keyClick(f.LstMdJxjh, Qt::Key_Home);
    EXPECT_EQ(ui::ListView::SubItem(f.LstMdJxjh->SelectedItem(), 2), "下学期");
    QTest::mouseClick(f.BtnFy, Qt::LeftButton);
    EXPECT_EQ(f.YXnId, xn);
    EXPECT_EQ(Plans(first), Plans(xn));
    EXPECT_EQ(Plans(second), 1);
}

} // namespace
