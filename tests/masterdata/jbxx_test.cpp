/*
 * Drives the 基本信息 window through the commands that open it on its teacher, course and class pages,
 * the way a user would: typing into fields, picking combo values, clicking rows, tree nodes and
 * buttons, and pressing Enter. Each test then checks three things: the message boxes recorded by
 * ui::msgtest, the rows stored through Cnn, and what the window's lists, trees and combos show.
 * The fixture fills the code tables and registers the masterdata commands before every test, so
 * RunCommand can open the window. An answer to a question box is queued before the click that asks
 * it.
 */
#include "shell/Commands.h"
#include "masterdata/windows/MasterdataCommands.h"
#include "shell/Globals.h"
#include "shell/windows/ListFill.h"
#include "shell/Helpers.h"
#include "masterdata/MasterRecords.h"
#include "tests/support/TestDb.h"
#include "masterdata/windows/frmJbxx.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QTest>
#include <functional>

using ui::ListView;

class Jbxx : public testdb::DbTest {
  protected:
    void SetUp() override {
        testdb::DbTest::SetUp();
        // Each tuple is one value for a two-column code table, with ids "1" to "8" taken from n.
        // This gives two 级别, two 分类 and two 教研组, so cmbBjJb, CmbJyz and cmbKcJyz each offer 2
        // entries. It gives one 职务级别, which is why the teacher tree has the single root "职务级别:校长".
        for (auto [t, f, v] : {std::tuple{"dm_jb", "级别", "初中"},
                               {"dm_jb", "级别", "高中"},
                               {"dm_fl", "分类", "重点"},
                               {"dm_fl", "分类", "普通"},
                               {"dm_zc", "职称", "教授"},
                               {"dm_zwjb", "职务级别", "校长"},
                               {"dm_jyz", "教研组", "语文组"},
                               {"dm_jyz", "教研组", "数学组"}})
            Cnn.Execute(QStringLiteral("insert into %1 values (?, ?)").arg(t, f), {QString::number(++n), v});
        // The command table is emptied and then refilled for each test, so every test starts from
        // the same registered masterdata commands.
        ClearCommands();
        RegisterMasterdataCommands();
    }
    // Returns the one loaded frmJbxx and checks which tab the command switched to: 0 for teachers,
    // 1 for courses, 2 for classes. Running another command reuses the same window while it stays
    // loaded.
    frmJbxx& open(const char* item, int page) {
        EXPECT_TRUE(RunCommand(item));
        frmJbxx& f = ui::Instance<frmJbxx>();
        EXPECT_EQ(f.Stab->currentIndex(), page);
        return f;
    }
    // findText gives -1 for a value the combo doesn't offer, and index -1 leaves no selection. The
    // tests pass "" this way to leave a choice empty.
    static void pick(QComboBox* c, const QString& v) { c->setCurrentIndex(c->findText(v)); }
    // Fills all five fields that the class add checks. The name and head count are typed; 级别, 年级
    // and 分类 are picked.
    void classFields(frmJbxx& f, const char* name, const char* jb, const char* nj, const char* fl,
                     const char* rs) {
        f.txtBjName->setText(QString::fromUtf8(name));
        pick(f.cmbBjJb, QString::fromUtf8(jb));
        pick(f.cmbBjNj, QString::fromUtf8(nj));
        pick(f.cmbBjFl, QString::fromUtf8(fl));
        f.txtBjRs->setText(QString::fromUtf8(rs));
    }
    int64_t count(const char* table) {
        return Cnn.Scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
    }
    // Counter that gives every seeded code value its own id.
    int n = 0;
};

TEST_F(Jbxx, OpensOnEachPageWithHeadersTreesAndValueLists) {
    Cnn.Execute("insert into info_kc values ('{k}', '语文', '语', 'YW', '语文组')");
    Cnn.Execute("insert into info_js values ('{t}', '张三', 'ZS', '教授', '校长', '语文组')");
    frmJbxx& f = open("M_Xkxx", 1);
    EXPECT_EQ(f.windowTitle(), "基本信息");
    ASSERT_EQ(f.lstKc->Count(), 1);
    EXPECT_EQ(f.lstKc->ColumnCount(), 4);
    EXPECT_EQ(f.cmbKcFil->count(), 4);
    EXPECT_EQ(f.cmbKcFil->currentIndex(), -1);
    // Same window, switched to the teacher page. Its list stays empty until a tree node is
    // clicked, even though one teacher is stored.
    open("M_Jsxx", 0);
    EXPECT_EQ(f.LstJs->ColumnCount(), 5);
    EXPECT_EQ(f.LstJs->Count(), 0);
    ASSERT_EQ(f.TrvJs->RootCount(), 1);
    EXPECT_EQ(ui::TreeView::Text(f.TrvJs->Root(0)), "职务级别:校长");
    open("M_Bjxx", 2);
    EXPECT_EQ(f.LstBj->ColumnCount(), 8);
    EXPECT_EQ(f.LstBj->ColumnCaption(7), "人数");
    EXPECT_EQ(f.cmbBjNj->count(), 4);
    ASSERT_EQ(f.cmbBjWlLx->count(), 3);
    EXPECT_EQ(f.cmbBjWlLx->itemText(2), "");
    EXPECT_EQ(f.cmbBjJb->count(), 2);
    EXPECT_EQ(f.CmbJyz->count(), 2);
    EXPECT_EQ(f.cmbKcJyz->count(), 2);
}

TEST_F(Jbxx, ClassAddChecksFieldsDuplicatesAndStoresTheLeadingNumber) {
    frmJbxx& f = open("M_Bjxx", 2);
    // Each step leaves exactly one field empty or invalid, and gives the message expected for it.
    // The required fields are checked in the order name, 级别, 年级, 分类, 人数.
    struct Step {
        const char *name, *jb, *nj, *fl, *rs, *msg;
    } steps[] = {
        {"", "初中", "1", "重点", "40", "请填写班级名称!"},
        {"一班", "", "1", "重点", "40", "请选择级别!"},
        {"一班", "初中", "", "重点", "40", "请选择年级!"},
        {"一班", "初中", "1", "", "40", "请选择分类!"},
        {"一班", "初中", "1", "重点", "", "请填写人数"},
        {" \u3000 ", "初中", "1", "重点", "40", "请填写班级名称!"},
        {"一班", "初中", "1", "重点", "40人", "请输入合法的数据!"},
        {"一班", "初中", "1", "重点", "abc", "请输入合法的数据!"},
        {"一班", "初中", "1", "重点", "1e300", "请输入合法的数据!"},
        {"一班", "初中", "1", "重点", "-1", "请输入合法的数据!"},
        {"一班", "初中", "1", "重点", "40.5", "请输入合法的数据!"},
        {"一班", "初中", "1", "重点", "99999", "请输入合法的数据!"},
    };
    // Every refused step shows a 提示 box and stores nothing, as the count of 0 afterwards confirms.
    for (const Step& s : steps) {
        classFields(f, s.name, s.jb, s.nj, s.fl, s.rs);
        f.cmdBjOk->click();
        EXPECT_EQ(ui::msgtest::LastText(), QString::fromUtf8(s.msg));
        EXPECT_EQ(ui::msgtest::Shown().back().title, "提示");
    }
    EXPECT_EQ(count("info_bj"), 0);
    // The blanks and the leading zero are accepted, and the value is stored as the number 40. 简称
    // is filled from the name as it is typed.
    classFields(f, "一班", "初中", "1", "重点", " 040 ");
    EXPECT_EQ(f.txtBjJc->text(), "一班");
    f.cmdBjOk->click();
    ASSERT_EQ(count("info_bj"), 1);
    EXPECT_EQ(Cnn.Scalar("select 人数 from info_bj").toInt(), 40);
    EXPECT_EQ(Cnn.Scalar("select 文理类型 from info_bj").toString(), "");
    ASSERT_EQ(f.LstBj->Count(), 1);
    EXPECT_EQ(ListView::SubItem(f.LstBj->Item(0), 7), "40"); // the stored value, not the text typed
    EXPECT_TRUE(f.txtBjName->text().isEmpty());
    EXPECT_TRUE(f.txtBjJc->text().isEmpty());
    EXPECT_TRUE(f.txtBjRs->text().isEmpty());
    EXPECT_EQ(f.cmbBjJb->currentText(), "初中"); // the choices stay
    // A head count of 0 is accepted, while -1 and 40.5 were refused above.
    classFields(f, "一班", "初中", "2", "重点", "0");
    f.cmdBjOk->click();
    EXPECT_EQ(Cnn.Scalar("select 人数 from info_bj where 年级 = '2'").toInt(), 0);
    // Same name, 级别 and 年级 as the first class. A different 分类 alone doesn't make it a new record.
    classFields(f, "一班", "初中", "1", "普通", "30");
    f.cmdBjOk->click();
    EXPECT_EQ(ui::msgtest::LastText(), "已有相同的记录!");
    // A name equal to the list's placeholder text is refused without any message box.
    classFields(f, "添加新记录", "初中", "3", "普通", "30");
    const size_t shown = ui::msgtest::Shown().size();
    f.cmdBjOk->click();
    EXPECT_EQ(ui::msgtest::Shown().size(), shown);
    EXPECT_EQ(count("info_bj"), 2);
}

TEST_F(Jbxx, RowClickSetsEveryComboAndUpdateKeepsUniqueness) {
    Cnn.Execute("insert into info_bj values ('{1}', '一班', '初中', '1', '理', '重点', '一', 'YB', 40)");
    // Class 2 has a 级别 that dm_jb doesn't contain, so cmbBjJb can't show it when the row is
    // clicked.
    Cnn.Execute("insert into info_bj values ('{2}', '二班', '停用级别', '2', '', '普通', '二', 'EB', 30)");
    frmJbxx& f = open("M_Bjxx", 2);
    f.TrvBj->ClickNode(f.TrvBj->FindKey("$初中"));
    ASSERT_EQ(f.LstBj->Count(), 1);
    // The 初中 node listed only class 1. Refilling with " 1=1 " lists both rows, so Item(1) is class
    // 2.
    viewlst(" 1=1 ", "info_bj", f.LstBj);
    f.LstBj->ClickItem(f.LstBj->Item(0));
    // FindPos follows the clicked row, counting from 1.
    EXPECT_EQ(f.BjSearch.FindPos, 1);
    EXPECT_EQ(f.txtBjName->text(), "一班");
    EXPECT_EQ(f.txtBjJm->text(), "YB"); // stored code over the made one
    EXPECT_EQ(f.cmbBjWlLx->currentText(), "理");
    f.LstBj->ClickItem(f.LstBj->Item(1));
    EXPECT_EQ(f.BjSearch.FindPos, 2);
    EXPECT_EQ(f.cmbBjJb->currentIndex(), -1); // not offered: no stale 初中
    EXPECT_EQ(f.cmbBjWlLx->currentIndex(), -1);
    EXPECT_EQ(f.cmbBjFl->currentText(), "普通");
    // 修改 with a value no longer offered stops silently
    f.cmdBjUpd->click();
    // The stored 级别 is unchanged, because the update never ran.
    EXPECT_EQ(Cnn.Scalar("select 级别 from info_bj where id = '{2}'").toString(), "停用级别");
    // renaming into another class of the same grade and level is refused
    pick(f.cmbBjJb, "初中");
    pick(f.cmbBjNj, "1");
    f.txtBjName->setText("一班");
    f.txtBjJc->setText("二");
    f.txtBjRs->setText("35");
    f.cmdBjUpd->click();
    EXPECT_EQ(ui::msgtest::LastText(), "已有相同的记录!");
    pick(f.cmbBjNj, "3");
    f.cmdBjUpd->click();
    // With 年级 3 the class no longer clashes with 一班, so the update writes all three changed
    // fields. The list row shows the new 年级 without reopening.
    EXPECT_EQ(Cnn.Scalar("select 年级 || 级别 || 人数 from info_bj where id = '{2}'").toString(), "3初中35");
    EXPECT_EQ(ListView::SubItem(f.LstBj->Item(1), 2), "3");
    // the row itself may keep its values
    f.LstBj->ClickItem(f.LstBj->Item(0));
    ui::msgtest::Clear();
    f.cmdBjUpd->click();
    // Saving a row under its own unchanged values isn't taken for a duplicate of itself.
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

TEST_F(Jbxx, TeachersAndCoursesUniqueOnAddAndChange) {
    frmJbxx& f = open("M_Jsxx", 0);
    f.cmdjsOk->click();
    EXPECT_EQ(ui::msgtest::LastText(), "教师姓名不能为空,请填写!");
    f.txtJsName->setText("张三");
    // Typing the name fills 简码 from it, "张三" giving "ZS".
    EXPECT_EQ(f.txtJsJm->text(), "ZS");
    // The teacher's checks run in the order name, 职务级别, 职称, 教研组. Each click here stops at the next
    // empty choice.
    f.cmdjsOk->click();
    EXPECT_EQ(ui::msgtest::LastText(), "请选择职务级别!");
    pick(f.cmbZwjb, "校长");
    f.cmdjsOk->click();
    EXPECT_EQ(ui::msgtest::LastText(), "请选择职称!");
    pick(f.cmbZc, "教授");
    f.cmdjsOk->click();
    EXPECT_EQ(ui::msgtest::LastText(), "请选择教研组!");
    pick(f.CmbJyz, "语文组");
    f.cmdjsOk->click();
    f.txtJsName->setText("李四");
    f.cmdjsOk->click();
    f.txtJsName->setText("张三 "); // a trailing blank makes another name
    f.cmdjsOk->click();
    // "张三", "李四" and "张三 " are all stored.
    EXPECT_EQ(count("info_js"), 3);
    f.txtJsName->setText("张三");
    f.cmdjsOk->click();
    EXPECT_EQ(ui::msgtest::LastText(), "已有相同的记录!");
    ASSERT_EQ(f.LstJs->Count(), 3);
    ui::msgtest::QueueAnswer(ui::vbYes); // the name refused is dropped for the row's
    f.LstJs->ClickItem(f.LstJs->Item(1));
    f.txtJsName->setText("张三");
    f.cmdjsUpd->click();
    EXPECT_EQ(ui::msgtest::LastText(), "已有相同的记录!");
    // The refused change leaves 李四 stored exactly once.
    EXPECT_EQ(Cnn.Scalar("select count(*) from info_js where 姓名 = '李四'").toInt(), 1);

    f.Stab->setCurrentIndex(1);
    f.txtKcName->setText("语文");
    f.cmdkcOk->click();
    // The course check stops at the missing 教研组. Its message has no "!" at the end.
    EXPECT_EQ(ui::msgtest::LastText(), "请选择教研组");
    pick(f.cmbKcJyz, "语文组");
    f.cmdkcOk->click();
    f.txtKcName->setText("数学");
    f.cmdkcOk->click();
    ASSERT_EQ(f.lstKc->Count(), 2);
    f.lstKc->ClickItem(f.lstKc->Item(1));
    f.txtKcName->setText("语文");
    f.cmdkcUpd->click();
    EXPECT_EQ(ui::msgtest::LastText(), "已有相同的记录!");
    f.txtKcName->setText("数学");
    f.txtKcJc->setText("数");
    // Keeping the course's own name while changing 简称 is accepted.
    f.cmdkcUpd->click();
    EXPECT_EQ(Cnn.Scalar("select 课程简称 from info_kc where 课程名 = '数学'").toString(), "数");
}

TEST_F(Jbxx, DeleteAndClearAskFirst) {
    Cnn.Execute("insert into info_kc values ('{a}', '语文', '语', 'YW', '语文组')");
    Cnn.Execute("insert into info_kc values ('{b}', '数学', '数', 'SX', '数学组')");
    // A plan row that refers to course {a}, used to show that deleting the course leaves it in
    // place.
    Cnn.Execute("insert into info_jxjh values ('{p}', '{a}', '{c}', '{t}', '{x}', 4)");
    frmJbxx& f = open("M_Xkxx", 1);
    f.lstKc->ClickItem(f.lstKc->Item(0));
    const QString name = f.txtKcName->text();
    f.txtKcJc->setText("语言"); // typed, not saved
    // answered by the default button, as one Enter does: 否, nothing lost
    for (QPushButton* b : {f.cmdkcDel, f.cmdkcClear}) {
        ui::msgtest::QueueAnswer(ui::msgtest::DefaultButton);
        b->click();
        EXPECT_EQ(ui::msgtest::Shown().back().style, ui::vbYesNo | ui::vbInformation | ui::vbDefaultButton2);
        EXPECT_EQ(ui::msgtest::Shown().back().title, "提示");
        EXPECT_EQ(count("info_kc"), 2);
        EXPECT_EQ(f.lstKc->Count(), 2);
        EXPECT_EQ(f.txtKcName->text(), name); // the fields as they were
        EXPECT_EQ(f.txtKcJc->text(), "语言");
    }
    // The second-last message is the delete question and the last one is the clear-all question.
    // Their wording differs only in 所有.
    EXPECT_EQ(ui::msgtest::Shown()[ui::msgtest::Shown().size() - 2].text,
              "您将进行的操作将永久的删除信息,是否继续操作?");
    EXPECT_EQ(ui::msgtest::LastText(), "您将进行的操作将永久的删除所有信息,是否继续操作?");
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.cmdkcDel->click();
    EXPECT_EQ(count("info_kc"), 1);
    EXPECT_EQ(f.lstKc->Count(), 1);
    EXPECT_TRUE(f.txtKcName->text().isEmpty()); // emptied by the delete
    EXPECT_EQ(count("info_jxjh"), 1);           // nothing cascades
    ui::msgtest::QueueAnswer(ui::vbNo);
    f.cmdkcClear->click();
    EXPECT_EQ(count("info_kc"), 1);
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.cmdkcClear->click();
    EXPECT_EQ(count("info_kc"), 0);
    EXPECT_EQ(f.lstKc->Count(), 0);
    // with no row selected the delete is refused with a warning
    f.txtKcName->setText("x");
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.cmdkcDel->click();
    EXPECT_EQ(ui::msgtest::Shown().back().title, "警告");
    EXPECT_EQ(f.txtKcName->text(), "x");
}

TEST_F(Jbxx, ClearingClassesEmptiesTheTreeUntilRefresh) {
    Cnn.Execute("insert into info_bj values ('{1}', '一班', '初中', '1', '', '重点', '一', 'YB', 40)");
    frmJbxx& f = open("M_Bjxx", 2);
    ASSERT_EQ(f.TrvBj->RootCount(), 1);
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.cmdBjClear->click();
    EXPECT_EQ(count("info_bj"), 0);
    // Clearing also empties the class tree.
    EXPECT_EQ(f.TrvBj->RootCount(), 0);
    Cnn.Execute("insert into info_bj values ('{2}', '二班', '高中', '1', '', '重点', '二', 'EB', 40)");
    // Refresh rebuilds the tree from the table, now holding one 高中 class. The list stays empty
    // until a node is clicked.
    f.cmdBJRef->click();
    ASSERT_EQ(f.TrvBj->RootCount(), 1);
    EXPECT_EQ(ui::TreeView::Text(f.TrvBj->Root(0)), "级别:高中");
    EXPECT_EQ(f.LstBj->Count(), 0);
}

TEST_F(Jbxx, LayoutFollowsTheWindowAndRefusesNegativeSizes) {
    frmJbxx& f = open("M_Jsxx", 0);
    f.showNormal();
    f.resize(ui::Tw(12000), ui::Tw(9000));
    QCoreApplication::processEvents();
    // W is the client width in twips, and P is the height left after 315 and 520 are taken off.
    // For the 9000-twip window P is about 8165, so the tree is about 7565. The tolerance of 15
    // allows for pixel rounding.
    const int W = ui::ToTwips(f.width()), P = ui::ToTwips(f.height()) - 315 - 520;
    EXPECT_NEAR(ui::ToTwips(f.fraLstJs->x()), 3645 + 100, 15);
    EXPECT_NEAR(ui::ToTwips(f.fraLstJs->width()), W - 3645 - 150, 15);
    EXPECT_NEAR(ui::ToTwips(f.TrvJs->height()), P - 600, 15);
    const int treeHeight = f.TrvJs->height();
    f.resize(ui::Tw(3000), ui::Tw(1200)); // P - 600 < 0: the tree keeps its height
    QCoreApplication::processEvents();
    EXPECT_EQ(f.TrvJs->height(), treeHeight);
}

TEST_F(Jbxx, ReopeningKeepsTheLoadAndClosingDiscardsIt) {
    frmJbxx* first = &open("M_Bjxx", 2);
    // A third 级别 is added after the window has loaded its value lists.
    Cnn.Execute("insert into dm_jb values ('x', '小学')");
    EXPECT_EQ(&open("M_Xkxx", 1), first); // still loaded: value lists as loaded
    EXPECT_EQ(first->cmbBjJb->count(), 2);
    first->close();
    // close() only schedules the deletion. Flushing deferred deletes makes the next open build a
    // new window, which reads all 3 levels.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmJbxx& again = open("M_Bjxx", 2);
    EXPECT_EQ(again.cmbBjJb->count(), 3);
}

// The lists keep the one order of names: a heading click (the list's
// column click) sorts nothing.
TEST_F(Jbxx, ColumnClickLeavesTheTeachersInTheOrderOfNames) {
    // Rows are inserted in reverse order of names, so the list order can't come from insertion
    // order.
    Cnn.Execute("insert into info_js values ('{1}', '赵六', 'ZL', '教授', '', '')");
    Cnn.Execute("insert into info_js values ('{2}', '王五', 'WW', '', '', '')");
    Cnn.Execute("insert into info_js values ('{3}', '李四', 'LS', '', '', '')");
    frmJbxx& f = open("M_Jsxx", 0);
    f.LstJs->ClearItems();
    viewlst(" 1=1 ", "info_js", f.LstJs);
    ASSERT_EQ(f.LstJs->Count(), 3);
    // Column 2 is clicked twice, so a repeated click on the same heading is checked too.
    for (const int c : {0, 2, 2}) {
        f.LstJs->ClickColumn(c);
        QStringList names;
        for (int i = 0; i < 3; ++i)
            names << ListView::Text(f.LstJs->Item(i));
        EXPECT_EQ(names, QStringList({"李四", "王五", "赵六"}));
    }
}

// The rows under a tree node are in the one order of names, whatever the
// order they were written in: classes by 级别, 年级 and 班级 (numbers by their
// value), teachers by 姓名 in pinyin.
TEST_F(Jbxx, TreeListsAreInTheOneOrderOfNames) {
    // Inserted out of order. The 普通 class still sits under the 初中 node, because the node groups by
    // 级别 alone.
    for (const char* c : {"('{1}', '初一(10)班', '初中', '1', '', '重点', '', '', 40)",
                          "('{2}', '初二(1)班', '初中', '2', '', '重点', '', '', 40)",
                          "('{3}', '初一(2)班', '初中', '1', '', '重点', '', '', 40)",
                          "('{4}', '初一(1)班', '初中', '1', '', '普通', '', '', 40)"})
        Cnn.Execute(QStringLiteral("insert into info_bj values %1").arg(QString::fromUtf8(c)));
    for (const char* t : {"('{5}', '赵六', '', '', '', '语文组')", "('{6}', '李四', '', '', '', '语文组')",
                          "('{7}', '王五', '', '', '', '语文组')"})
        Cnn.Execute(QStringLiteral("insert into info_js values %1").arg(QString::fromUtf8(t)));
    auto texts = [](const ui::ListView* l) {
        QStringList out;
        for (int i = 0; i < l->Count(); ++i)
            out << ListView::Text(l->Item(i));
        return out;
    };
    frmJbxx& f = open("M_Bjxx", 2);
    f.TrvBj->ClickNode(f.TrvBj->FindKey("$初中"));
    // Class names are compared by the number they contain: (2) comes before (10), not after it as
    // text order would have it.
    EXPECT_EQ(texts(f.LstBj), (QStringList{"初一(1)班", "初一(2)班", "初一(10)班", "初二(1)班"}));
    open("M_Jsxx", 0);
    // The key for teachers with an empty 职务级别 is "$" with nothing after it.
    ui::TreeNode* level = f.TrvJs->FindKey("$"); // no 职务级别
    ASSERT_NE(level, nullptr);
    f.TrvJs->ClickNode(level);
    EXPECT_EQ(texts(f.LstJs), (QStringList{"李四", "王五", "赵六"}));
}

// Each page opens with the focus on its first field (教师姓名, 课程名称, 班名).
// Enter in the page's last field adds, as 添加 does; Enter in the fields
// before it and in the search box adds nothing.
TEST_F(Jbxx, EachPageOpensOnItsFirstFieldAndEnterInTheLastAdds) {
    // For each page this gives the first field, the last field, a fill that makes the record
    // valid, and the search box.
    struct Case {
        const char* item;
        int page;
        const char* table;
        std::function<QWidget*(frmJbxx&)> first, last;
        std::function<void(frmJbxx&)> fill;
        std::function<QLineEdit*(frmJbxx&)> search;
    } cases[] = {
        {"M_Jsxx", 0, "info_js", [](frmJbxx& f) { return f.txtJsName; }, [](frmJbxx& f) { return f.cmbZc; },
         [](frmJbxx& f) {
             f.txtJsName->setText("张三");
             pick(f.cmbZwjb, "校长");
             pick(f.cmbZc, "教授");
             pick(f.CmbJyz, "语文组");
         },
         [](frmJbxx& f) { return f.txtJsFil; }},
        {"M_Xkxx", 1, "info_kc", [](frmJbxx& f) { return f.txtKcName; },
         [](frmJbxx& f) { return f.cmbKcJyz; },
         [](frmJbxx& f) {
             f.txtKcName->setText("语文");
             pick(f.cmbKcJyz, "语文组");
         },
         [](frmJbxx& f) { return f.txtKcFil; }},
        {"M_Bjxx", 2, "info_bj", [](frmJbxx& f) { return f.txtBjName; }, [](frmJbxx& f) { return f.cmbBjFl; },
         [this](frmJbxx& f) { classFields(f, "一班", "初中", "1", "重点", "40"); },
         [](frmJbxx& f) { return f.txtBjFil; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        frmJbxx& f = open(c.item, c.page);
        // The window must be active for QApplication::focusWidget to report its first field.
        f.activateWindow();
        QApplication::setActiveWindow(&f);
        EXPECT_EQ(QApplication::focusWidget(), c.first(f));
        c.fill(f);
        // Enter in the first field and in the search box, with the record already valid, must
        // store nothing.
        for (QWidget* w : {c.first(f), static_cast<QWidget*>(c.search(f))}) {
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Return);
        }
        EXPECT_EQ(count(c.table), 0);
        c.last(f)->setFocus();
        QTest::keyClick(c.last(f), Qt::Key_Return);
        EXPECT_EQ(count(c.table), 1);
        // None of the three adds, and none of the ignored Enters, shows any message box.
        EXPECT_TRUE(ui::msgtest::Shown().empty());
    }
}
