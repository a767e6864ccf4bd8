// The gestures the shell windows' lists and trees answer, each delivered as
// the real mouse event on the view's viewport or header: 用户设置's heading
// click (a second one reverses), check box, expand mark, node click and
// double click; 选择排课模型's double click; 用户管理's node click;
// 填写计划's row click.
#include "tests/support/TestDb.h"
#include "tests/shell/ListShown.h"

#include "shell/Globals.h"
#include "shell/windows/ShellCommands.h"
#include "shell/windows/frmJhTx.h"
#include "shell/windows/frmSetUser.h"
#include "shell/windows/frmXn.h"
#include "shell/windows/frmYHGL.h"
#include "tests/support/Gestures.h"
#include "tests/support/Headings.h"
#include "sys/System.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace {

using gesture::Activate;

QTreeWidgetItem* find(QTreeWidget* v, const QString& text) {
    for (QTreeWidgetItemIterator it(v); *it; ++it)
        if ((*it)->text(0) == text) return *it;
    return nullptr;
}

class Gestures : public testdb::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        sys::SetClock([] { return QDateTime(QDate(2026, 5, 20), QTime(9, 0)); });
        for (const auto& [name, admin] : {std::pair{"root", 0}, {"a", 1}, {"b", 1}})
            Cnn.Execute("insert into e_user (name, pwd, qx, admin) values (?,?,'排课管理',?)",
                        {QString::fromLatin1(name), sys::HashPassword("pw", 1000), admin});
        for (const auto& [title, detail] : {std::pair{"张", "2"}, {"李", "3"}, {"王", "1"}})
            Cnn.Execute(
                "insert into e_userqx (title, detail, contra, modname) values (?,?,?,'排课管理')",
                {QString::fromUtf8(title), QString::fromLatin1(detail), "M_" + QString::fromLatin1(detail)});
    }
};

} // namespace

// A click on a heading of the rights list sorts it by that column, in the
// order of names (pinyin); a second click on it reverses the order. The
// user's ticks go with their rows.
TEST_F(Gestures, TheRightsListSortsByAHeadingClick) {
    frmSetUser& f = ui::Instance<frmSetUser>();
    Activate(&f);
    f.TV->expandAll();
    gesture::ClickRow(f.TV, find(f.TV, "a"));
    ASSERT_EQ(listshown::Column(f.lstinfo, 0), (QStringList{"张", "李", "王"}));
    gesture::ClickCheckBox(f.lstinfo, f.lstinfo->Item(0)); // 张 ticked
    gesture::ClickHeading(f.lstinfo, 0);
    EXPECT_EQ(listshown::Column(f.lstinfo, 0), (QStringList{"李", "王", "张"}));
    EXPECT_EQ(listshown::Ticks(f.lstinfo), (QList<bool>{false, false, true}));
    EXPECT_TRUE(f.lstinfo->header()->isSortIndicatorShown());
    EXPECT_EQ(f.lstinfo->header()->sortIndicatorSection(), 0);
    gesture::ClickHeading(f.lstinfo, 0);
    EXPECT_EQ(listshown::Column(f.lstinfo, 0), (QStringList{"张", "王", "李"}));
    gesture::ClickHeading(f.lstinfo, 1); // 权限内容
    EXPECT_EQ(listshown::Column(f.lstinfo, 1), (QStringList{"1", "2", "3"}));
    gesture::ClickHeading(f.lstinfo, 1);
    EXPECT_EQ(listshown::Column(f.lstinfo, 1), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(f.lstinfo->header()->sortIndicatorSection(), 1);
    EXPECT_TRUE(headings::AllWhole(f.lstinfo));
    // another user's rights come in the order the heading shows (张's tick
    // given up first), and so do the rights listed after 刷新
    ui::msgtest::QueueAnswer(ui::vbYes);
    gesture::ClickRow(f.TV, find(f.TV, "b"));
    EXPECT_EQ(listshown::Column(f.lstinfo, 1), (QStringList{"3", "2", "1"}));
    QTest::keyClick(&f, Qt::Key_F5);
    f.TV->expandAll();
    gesture::ClickRow(f.TV, find(f.TV, "a"));
    EXPECT_EQ(listshown::Column(f.lstinfo, 1), (QStringList{"3", "2", "1"}));
    EXPECT_TRUE(headings::SortedAsMarked(f.lstinfo));
    EXPECT_EQ(f.lstinfo->header()->sortIndicatorSection(), 1);
    QApplication::processEvents(); // the columns fitted to the rows
    EXPECT_TRUE(headings::AllWhole(f.lstinfo));
}

// A click on a right's check box ticks or unticks it; the ticks are input
// until 保存, which then stores them.
TEST_F(Gestures, ACheckBoxClickTicksARight) {
    frmSetUser& f = ui::Instance<frmSetUser>();
    Activate(&f);
    f.TV->expandAll();
    gesture::ClickRow(f.TV, find(f.TV, "b"));
    ASSERT_EQ(listshown::Ticks(f.lstinfo), (QList<bool>{false, false, false}));
    gesture::ClickCheckBox(f.lstinfo, f.lstinfo->Item(1));
    EXPECT_EQ(listshown::Ticks(f.lstinfo), (QList<bool>{false, true, false}));
    gesture::ClickCheckBox(f.lstinfo, f.lstinfo->Item(2));
    gesture::ClickCheckBox(f.lstinfo, f.lstinfo->Item(2));
    EXPECT_EQ(listshown::Ticks(f.lstinfo), (QList<bool>{false, true, false}));
    ui::msgtest::Clear();
    QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ui::msgtest::LastText(), "保存完毕!");
    EXPECT_EQ(
        Cnn.Scalar("select group_concat(enable, '') from (select enable from e_userqxen where userid = 3 "
                   "order by qxid)")
            .toString(),
        "010");
}

// A click on a node's expand mark opens it, selects it and lists it, as a
// click on the node lists it; a double click on a row of the list opens the
// node it stands for.
TEST_F(Gestures, TheUserTreeAnswersItsExpandMarkAndNodeClicksAndTheListItsDoubleClick) {
    frmSetUser& f = ui::Instance<frmSetUser>();
    Activate(&f);
    QTreeWidgetItem* module = f.TV->topLevelItem(0);
    ASSERT_FALSE(module->isExpanded());
    gesture::ClickExpandMark(f.TV, module);
    EXPECT_TRUE(module->isExpanded());
    EXPECT_EQ(f.TV->currentItem(), module);
    EXPECT_EQ(listshown::Column(f.lstinfo, 0), (QStringList{"管理员", "普通用户", "普通用户"}));
    QTreeWidgetItem* role = find(f.TV, "普通用户");
    gesture::ClickExpandMark(f.TV, role);
    EXPECT_TRUE(role->isExpanded());
    EXPECT_EQ(f.TV->currentItem(), role);
    EXPECT_EQ(listshown::Column(f.lstinfo, 0), (QStringList{"a", "b"}));
    // a click on a node lists it
    gesture::ClickRow(f.TV, find(f.TV, "管理员"));
    EXPECT_EQ(listshown::Column(f.lstinfo, 0), (QStringList{"root"}));
    gesture::ClickRow(f.TV, module);
    // a double click on a row opens the node it stands for
    gesture::DoubleClick(f.lstinfo, f.lstinfo->Item(2));
    EXPECT_EQ(f.TV->currentItem(), role);
    EXPECT_EQ(listshown::Column(f.lstinfo, 0), (QStringList{"a", "b"}));
    gesture::DoubleClick(f.lstinfo, f.lstinfo->Item(1));
    EXPECT_EQ(f.TV->currentItem(), find(f.TV, "b"));
    EXPECT_EQ(listshown::Column(f.lstinfo, 0), (QStringList{"张", "李", "王"}));
}

// 用户管理: a click on a node lists its users and shows the first of them.
TEST_F(Gestures, TheUserManagersNodeClickListsItsUsers) {
    frmYHGL& f = ui::Instance<frmYHGL>();
    Activate(&f);
    gesture::ClickRow(f.TV, f.TV->topLevelItem(0));
    EXPECT_EQ(listshown::Column(f.lstUserXI, 1), (QStringList{"root", "a", "b"}));
    EXPECT_EQ(f.txtYHXM->text(), "root");
    f.TV->expandAll();
    gesture::ClickRow(f.TV, find(f.TV, "普通用户"));
    EXPECT_EQ(listshown::Column(f.lstUserXI, 1), (QStringList{"a", "b"}));
    EXPECT_EQ(f.txtYHXM->text(), "a");
    gesture::ClickRow(f.lstUserXI, f.lstUserXI->Item(1));
    EXPECT_EQ(f.txtYHXM->text(), "b");
}

// 填写计划: a click on a model's row shows it in the fields; a click on
// 添加新记录 then leaves the fields of a model to add.
TEST_F(Gestures, TheModelEditorsRowClickShowsTheModel) {
    Cnn.Execute("insert into sz_xn values ('{a}', '2026-2027', '2', '2027春季', '2027-02-20', '2027-07-10')");
    frmJhTx& f = ui::Instance<frmJhTx>();
    Activate(&f);
    gesture::ClickRow(f.lstinfo, f.lstinfo->Item(0));
    EXPECT_EQ((QStringList{f.cmbXn->currentText(), f.cmbXq->currentText(), f.Pkname->text(),
                           f.DTS->ShownText(), f.DTE->ShownText()}),
              (QStringList{"2026-2027", "2", "2027春季", "2027-02-20", "2027-07-10"}));
    gesture::ClickRow(f.lstinfo, f.lstinfo->Item(1));
    EXPECT_EQ((QStringList{f.cmbXn->currentText(), f.cmbXq->currentText(), f.Pkname->text()}),
              (QStringList{"2023-2024", "1", ""}));
}

// 选择排课模型: a double click on a model chooses it; on a heading row it
// refuses as 确定 does.
TEST_F(Gestures, AModelIsChosenByADoubleClick) {
    Cnn.Execute("insert into sz_xn values ('{a}', '2026-2027', '2', '2027春季', '2027-02-20', '2027-07-10')");
    ui::modaltest::QueueDriver("frmXn", [](QWidget* w) {
        auto* f = static_cast<frmXn*>(w);
        Activate(f);
        ASSERT_EQ(f->lstInfo->Count(), 2);
        gesture::DoubleClick(f->lstInfo, f->lstInfo->Item(0)); // the heading row
        EXPECT_EQ(ui::msgtest::LastText(), "您确定要选择一个排课名称");
        EXPECT_TRUE(f->isVisible());
        gesture::DoubleClick(f->lstInfo, f->lstInfo->Item(1));
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(ShowModelChooser());
    EXPECT_EQ(S_PkName, "2027春季");
    EXPECT_EQ(S_Xq, "2");
}
