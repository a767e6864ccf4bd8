// The master-data windows under the real mouse: every gesture their lists,
// trees, grid and splitter take, delivered as the event itself to the
// viewport, the header or the bar, and what the window then shows.
#include "masterdata/windows/MasterdataCommands.h"
#include "masterdata/windows/frmDmxx.h"
#include "masterdata/windows/frmJbxx.h"
#include "masterdata/windows/frmJxjh.h"
#include "shell/Commands.h"
#include "shell/Globals.h"
#include "shell/windows/ListFill.h"
#include "tests/masterdata/TwoPrograms.h"
#include "tests/support/Gestures.h"
#include "tests/support/Headings.h"
#include "tests/support/TestDb.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <functional>

using ui::ListView;

namespace {

class Gestures : public testdb::DbTest {
  protected:
    void SetUp() override {
        testdb::DbTest::SetUp();
        Cnn.Execute("insert into sz_xn values ('{m1}', '2026-2027', '1', '甲', '2026-09-01', '2027-01-20')");
        S_Xn = "2026-2027";
        S_Xq = "1";
        S_PkName = "甲";
        Cnn.Execute("insert into dm_zwjb values ('{z1}', '校长')");
        Cnn.Execute("insert into dm_zc values ('{c1}', '教授')");
        Cnn.Execute("insert into dm_zc values ('{c2}', '讲师')");
        Cnn.Execute("insert into dm_jyz values ('{y1}', '语文组')");
        Cnn.Execute("insert into dm_jb values ('{j1}', '初中')");
        Cnn.Execute("insert into dm_fl values ('{f1}', '重点')");
        for (const char* c : {"('{b1}', '初一(1)班', '初中', '1', '', '重点', '', 'CY1', 40)",
                              "('{b2}', '初一(2)班', '初中', '1', '', '普通', '', 'CY2', 38)",
                              "('{b3}', '初二(1)班', '初中', '2', '', '重点', '', 'CE1', 45)"})
            Cnn.Execute(QStringLiteral("insert into info_bj values %1").arg(QString::fromUtf8(c)));
        for (const char* t : {"('{t1}', '赵六', 'ZL', '教授', '校长', '语文组')",
                              "('{t2}', '王五', 'WW', '讲师', '校长', '语文组')",
                              "('{t3}', '李四', 'LS', '教授', '校长', '语文组')"})
            Cnn.Execute(QStringLiteral("insert into info_js values %1").arg(QString::fromUtf8(t)));
        for (const char* k :
             {"('{k1}', '语文', '语', 'YW', '语文组')", "('{k2}', '数学', '数', 'SX', '语文组')",
              "('{k3}', '英语', '英', 'YY', '语文组')"})
            Cnn.Execute(QStringLiteral("insert into info_kc values %1").arg(QString::fromUtf8(k)));
        for (const char* p :
             {"('{p1}', '{k1}', '{b1}', '{t1}', '{m1}', 9)", "('{p2}', '{k2}', '{b1}', '{t2}', '{m1}', 10)",
              "('{p3}', '{k3}', '{b1}', '{t3}', '{m1}', 2)"})
            Cnn.Execute(QStringLiteral("insert into info_jxjh values %1").arg(QString::fromUtf8(p)));
        ClearCommands();
        RegisterMasterdataCommands();
    }
    // The window a command opened, at a usual screen size, made the active one.
    template <class W> W& open(const char* command) { return mdtest::OpenedAtUsualSize<W>(command); }
    static QStringList column(const ListView* l, int c) {
        QStringList r;
        for (int i = 0; i < l->Count(); ++i)
            r << l->Item(i)->text(c);
        return r;
    }
    static ui::ListItem* row(ListView* l, const QString& text) {
        for (int i = 0; i < l->Count(); ++i)
            if (ListView::Text(l->Item(i)) == text) return l->Item(i);
        return nullptr;
    }
    // The plan grid listed for 初一(1)班 through its class list.
    frmJxjh& planOfFirstClass() {
        frmJxjh& f = open<frmJxjh>("M_Jxjh");
        gesture::ClickNode(f.TrvBj, f.TrvBj->Root(0));
        gesture::ClickRow(f.LstBj, row(f.LstBj, "初一(1)班"));
        EXPECT_EQ(f.lstJxjh->Count(), 3);
        return f;
    }
};

} // namespace

// 基本信息's lists keep the one order of names: a click on a heading sorts
// nothing and shows no sort mark.
TEST_F(Gestures, AHeadingClickInBasicInformationLeavesTheOrder) {
    struct Case {
        const char* command;
        std::function<ListView*(frmJbxx&)> list;
        std::function<void(frmJbxx&)> fill;
    } cases[] = {
        {"M_Jsxx", [](frmJbxx& f) { return f.LstJs; },
         [](frmJbxx& f) { gesture::ClickNode(f.TrvJs, f.TrvJs->Root(0)); }},
        {"M_Xkxx", [](frmJbxx& f) { return f.lstKc; }, [](frmJbxx&) {}},
        {"M_Bjxx", [](frmJbxx& f) { return f.LstBj; },
         [](frmJbxx& f) { gesture::ClickNode(f.TrvBj, f.TrvBj->Root(0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        frmJbxx& f = open<frmJbxx>(c.command);
        c.fill(f);
        ListView* l = c.list(f);
        ASSERT_EQ(l->Count(), 3);
        QList<QStringList> before;
        for (int k = 0; k < l->ColumnCount(); ++k)
            before << column(l, k);
        for (const int k : {0, 1, 1, 2}) {
            gesture::ClickHeading(l, k);
            for (int j = 0; j < l->ColumnCount(); ++j)
                EXPECT_EQ(column(l, j), before[j]) << "after a click on heading " << k;
            EXPECT_FALSE(l->header()->isSortIndicatorShown());
        }
    }
}

// 教学计划's class list and plan grid sort on a heading click, by the texts
// of that column; a second click on the same place reverses them, and no
// column moves meanwhile: each heading has room for its caption beside the
// mark. Rows listed anew (a node or a class clicked again, 刷新, rows 加入计划
// adds) come in the order the heading shows.
TEST_F(Gestures, AHeadingClickInTheTeachingPlanSortsAndASecondReverses) {
    frmJxjh& f = planOfFirstClass();
    const auto classesAgain = [&f] { gesture::ClickNode(f.TrvBj, f.TrvBj->Root(0)); };
    struct Case {
        const char* list;
        ListView* l;
        int column;
        QStringList ascending;
        std::function<void()> refill;
    } cases[] = {
        {"LstBj by 班级", f.LstBj, 0, {"初二(1)班", "初一(1)班", "初一(2)班"}, classesAgain},
        {"LstBj by 人数",
         f.LstBj,
         7,
         {"38", "40", "45"},
         [&] {
             gesture::Press(f.NiceButton2); // 刷新: the tree anew, the lists emptied
             classesAgain();
         }},
        {"lstJxjh by 课程名",
         f.lstJxjh,
         5,
         {"数学", "英语", "语文"},
         [&] {
             classesAgain();
             gesture::ClickRow(f.LstBj, row(f.LstBj, "初一(1)班"));
         }},
        {"lstJxjh by 每周课时, as texts",
         f.lstJxjh,
         7,
         {"10", "2", "9"},
         [&] { gesture::ClickRow(f.LstBj, row(f.LstBj, "初一(1)班")); }},
    };
    QApplication::processEvents(); // the columns fitted to the rows
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_TRUE(headings::AllWhole(c.l)); // room for the mark before any sort
        QHeaderView* h = c.l->header();
        std::vector<int> left;
        for (int k = 0; k < c.l->ColumnCount(); ++k)
            left.push_back(h->sectionViewportPosition(k));
        const QPoint at = gesture::HeadingAt(c.l, c.column);
        // the direction belongs to the list: a first click on this column
        // may reverse the one a click on another column left
        gesture::ClickHeadingAt(c.l, at);
        QStringList got = column(c.l, c.column);
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        ASSERT_TRUE(got == c.ascending || got == descending) << got.join(',').toStdString();
        const QStringList first = got;
        gesture::ClickHeadingAt(c.l, at);
        got = column(c.l, c.column);
        EXPECT_EQ(got, first == c.ascending ? descending : c.ascending);
        EXPECT_TRUE(h->isSortIndicatorShown());
        EXPECT_EQ(h->sortIndicatorSection(), c.column);
        EXPECT_TRUE(headings::AllWhole(c.l));
        for (int k = 0; k < c.l->ColumnCount(); ++k)
            EXPECT_EQ(h->sectionViewportPosition(k), left[static_cast<size_t>(k)]) << k;
        // listed anew: the same rows in the order the heading shows
        c.refill();
        EXPECT_EQ(column(c.l, c.column), got);
        EXPECT_TRUE(headings::SortedAsMarked(c.l));
        EXPECT_EQ(h->sortIndicatorSection(), c.column);
        QApplication::processEvents();
        EXPECT_TRUE(headings::AllWhole(c.l));
    }
    // the rows keep their cells together: 语文 is still 赵六's with 9 lessons
    ui::ListItem* yw = nullptr;
    for (int i = 0; i < f.lstJxjh->Count(); ++i)
        if (ListView::SubItem(f.lstJxjh->Item(i), 5) == "语文") yw = f.lstJxjh->Item(i);
    ASSERT_NE(yw, nullptr);
    EXPECT_EQ(ListView::SubItem(yw, 6), "赵六");
    EXPECT_EQ(ListView::SubItem(yw, 7), "9");
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    // rows 加入计划 adds to the sorted grid (英语 for the two other classes,
    // with no lessons yet) go where the heading's order puts them
    gesture::ClickCheckBox(f.lstKc, row(f.lstKc, "英语"));
    gesture::Press(f.NiceButton1);
    ASSERT_EQ(f.lstJxjh->Count(), 5);
    EXPECT_TRUE(headings::SortedAsMarked(f.lstJxjh));
    const QStringList lessons = column(f.lstJxjh, 7);
    EXPECT_TRUE(lessons == (QStringList{"", "", "10", "2", "9"}) ||
                lessons == (QStringList{"9", "2", "10", "", ""}))
        << lessons.join(',').toStdString();
}

// 基本信息: a click on the expand mark of a tree node loads its next level, a
// click on a node lists its rows, and a click on a row shows it in the fields.
TEST_F(Gestures, BasicInformationTreeAndListUnderTheMouse) {
    frmJbxx& f = open<frmJbxx>("M_Jsxx");
    ui::TreeNode* level = f.TrvJs->Root(0);
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->isExpanded());
    gesture::ClickExpandMark(f.TrvJs, level);
    EXPECT_TRUE(level->isExpanded());
    ASSERT_EQ(level->childCount(), 2); // 职称:教授 and 职称:讲师
    EXPECT_EQ(f.LstJs->Count(), 0);    // opening lists nothing
    ui::TreeNode* lecturer = nullptr;
    for (int i = 0; i < level->childCount(); ++i)
        if (ui::TreeView::Text(level->child(i)) == "职称:讲师") lecturer = level->child(i);
    ASSERT_NE(lecturer, nullptr);
    gesture::ClickNode(f.TrvJs, lecturer);
    EXPECT_EQ(column(f.LstJs, 0), QStringList{"王五"});
    gesture::ClickNode(f.TrvJs, level);
    ASSERT_EQ(column(f.LstJs, 0), (QStringList{"李四", "王五", "赵六"}));
    gesture::ClickRow(f.LstJs, f.LstJs->Item(2));
    EXPECT_EQ(f.LstJs->SelectedItem(), f.LstJs->Item(2));
    EXPECT_EQ(f.txtJsName->text(), "赵六");
    EXPECT_EQ(f.txtJsJm->text(), "ZL");
    EXPECT_EQ(f.cmbZc->currentText(), "教授");
    EXPECT_EQ(f.JsSearch.FindPos, 3);
    // a row clicked over a name typed asks first; 否, the default, keeps it
    f.txtJsName->setText("赵六六");
    gesture::ClickRow(f.LstJs, f.LstJs->Item(0));
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::LastText(), ui::kReplaceInputQuestion);
    EXPECT_EQ(f.txtJsName->text(), "赵六六");
    EXPECT_EQ(f.LstJs->SelectedItem(), f.LstJs->Item(2));
    // the class page: the course page's classes under 初中, by the mouse
    gesture::ClickTab(f.Stab, 2);
    ui::TreeNode* jb = f.TrvBj->Root(0);
    gesture::ClickExpandMark(f.TrvBj, jb);
    ASSERT_EQ(jb->childCount(), 2); // 分类:重点, 分类:普通
    gesture::ClickNode(f.TrvBj, jb->child(0));
    EXPECT_FALSE(f.LstBj->Count() == 0);
    gesture::ClickRow(f.LstBj, f.LstBj->Item(0));
    EXPECT_EQ(f.txtBjName->text(), ListView::Text(f.LstBj->Item(0)));
}

// 代码信息: a click on a value row puts it in the box.
TEST_F(Gestures, CodeTableRowsUnderTheMouse) {
    frmDmxx& f = open<frmDmxx>("M_Zc");
    ASSERT_EQ(f.lstZc->Count(), 3);
    ui::ListItem* lecturer = row(f.lstZc, "讲师");
    gesture::ClickRow(f.lstZc, lecturer);
    EXPECT_EQ(f.lstZc->SelectedItem(), lecturer);
    EXPECT_EQ(f.txtZc->text(), "讲师");
    gesture::ClickRow(f.lstZc, f.lstZc->Item(2)); // 添加新记录: nothing typed, the box emptied
    EXPECT_TRUE(f.txtZc->text().isEmpty());
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

// 教学计划: a class ticked off by its check box is left out of 加入计划, and
// the tick shows no other class's rows; Ctrl- and Shift-clicks select the
// plan rows the teacher and the lessons go to; a right click opens 复制.
TEST_F(Gestures, TeachingPlanUnderTheMouse) {
    frmJxjh& f = open<frmJxjh>("M_Jxjh");
    ui::TreeNode* level = f.TrvBj->Root(0);
    gesture::ClickExpandMark(f.TrvBj, level);
    ASSERT_EQ(level->childCount(), 2); // 分类:重点 and 分类:普通
    gesture::ClickNode(f.TrvBj, level);
    ASSERT_EQ(f.LstBj->Count(), 3);
    EXPECT_EQ(f.lstJxjh->Count(), 3); // the stored rows of the listed classes
    // a course ticked and a class ticked off, by their check boxes
    gesture::ClickCheckBox(f.lstKc, row(f.lstKc, "数学"));
    EXPECT_TRUE(ListView::Checked(row(f.lstKc, "数学")));
    gesture::ClickCheckBox(f.LstBj, row(f.LstBj, "初一(2)班"));
    EXPECT_FALSE(ListView::Checked(row(f.LstBj, "初一(2)班")));
    EXPECT_TRUE(ListView::Checked(row(f.LstBj, "初二(1)班")));
    QTest::mouseClick(f.NiceButton1, Qt::LeftButton); // 加入计划
    QStringList classes;
    for (int i = 0; i < f.lstJxjh->Count(); ++i)
        if (ListView::TagText(f.lstJxjh->Item(i)).isEmpty()) classes << ListView::Text(f.lstJxjh->Item(i));
    EXPECT_EQ(classes, QStringList{"初二(1)班"}); // 初一(1)班 has 数学 already
    // a tick taken off and put back with rows unsaved in the grid: the grid stays, nothing asks
    const int rows = f.lstJxjh->Count();
    ui::msgtest::Clear();
    gesture::ClickCheckBox(f.LstBj, row(f.LstBj, "初一(2)班"));
    gesture::ClickCheckBox(f.LstBj, row(f.LstBj, "初一(2)班"));
    EXPECT_EQ(f.lstJxjh->Count(), rows);
    EXPECT_TRUE(ui::msgtest::Shown().empty());

    // Shift-click selects the rows from the one clicked before, Ctrl-click
    // takes a row out of the selection or adds one
    ASSERT_EQ(f.lstJxjh->Count(), 4);
    gesture::ClickRow(f.lstJxjh, f.lstJxjh->Item(1));
    gesture::ClickRow(f.lstJxjh, f.lstJxjh->Item(3), Qt::ShiftModifier);
    EXPECT_EQ(f.lstJxjh->SelectedItems(),
              (QList<ui::ListItem*>{f.lstJxjh->Item(1), f.lstJxjh->Item(2), f.lstJxjh->Item(3)}));
    gesture::ClickRow(f.lstJxjh, f.lstJxjh->Item(2), Qt::ControlModifier);
    EXPECT_EQ(f.lstJxjh->SelectedItems(), (QList<ui::ListItem*>{f.lstJxjh->Item(1), f.lstJxjh->Item(3)}));
    f.txtMzks->setText("7");
    QTest::mouseClick(f.cmdKs, Qt::LeftButton);
    QStringList lessons;
    for (int i = 0; i < f.lstJxjh->Count(); ++i)
        lessons << ListView::SubItem(f.lstJxjh->Item(i), 7);
    EXPECT_EQ(lessons[1], "7");
    EXPECT_EQ(lessons[3], "7");
    EXPECT_NE(lessons[0], "7");
    EXPECT_NE(lessons[2], "7");

    // a right click on a row opens the menu 复制
    EXPECT_FALSE(f.pop->isVisible());
    gesture::RightClick(f.lstJxjh->viewport(), f.lstJxjh->visualItemRect(f.lstJxjh->Item(1)).center());
    EXPECT_TRUE(f.pop->isVisible());
    f.pop->close();
    ui::msgtest::Reset();
}

// Dragging the bar between 选择班级 and 选择课程 to the right widens the class
// frame and the tree and class list inside it, narrows the course frame and
// its list, and leaves the lower half where it was.
TEST_F(Gestures, TheTeachingPlanSplitterFollowsADrag) {
    frmJxjh& f = open<frmJxjh>("M_Jxjh");
    const int classWidth = f.Frabj->width(), courseWidth = f.Frakc->width();
    const QRect lower = f.FraJxjh->geometry();
    const int gap = f.Frabj->x() + f.Frabj->width() + (f.Frakc->x() - f.Frabj->x() - f.Frabj->width()) / 2;
    gesture::Drag(f.Res->lblResizer(), QPoint(gap, f.Res->height() / 2), QPoint(60, 0));
    EXPECT_EQ(f.Frabj->width(), classWidth + 60);
    EXPECT_EQ(f.Frakc->width(), courseWidth - 60);
    EXPECT_NEAR(ui::ToTwips(f.ResBj->width()), ui::ToTwips(f.Frabj->width()) - 25, 15);
    EXPECT_NEAR(ui::ToTwips(f.lstKc->width()), ui::ToTwips(f.Frakc->width()) - 25, 15);
    EXPECT_EQ(f.FraJxjh->geometry(), lower);
}
