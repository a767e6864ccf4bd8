#include "masterdata/CodeTables.h"
#include "masterdata/windows/MasterdataCommands.h"
#include "shell/Commands.h"
#include "shell/Globals.h"
#include "shell/windows/ListFill.h"
#include "tests/support/TestDb.h"
#include "masterdata/windows/frmDmxx.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QTest>

using ui::ListView;

class CodeTablesTest : public testdb::DbTest {
  protected:
    QStringList values(const char* table, const char* field) {
        return CodeValues(Cnn, QString::fromUtf8(table), QString::fromUtf8(field));
    }
    frmDmxx& open(int page) {
        ClearCommands();
        RegisterMasterdataCommands();
        const char* items[] = {"M_Zw", "M_Zc", "M_Fl", "M_Jb", "M_Jyz"};
        EXPECT_TRUE(RunCommand(QString::fromLatin1(items[page])));
        frmDmxx& f = ui::Instance<frmDmxx>();
        EXPECT_EQ(f.Stab->currentIndex(), page);
        EXPECT_TRUE(f.isVisible());
        return f;
    }
    void save(frmDmxx& f, const QString& text) {
        f.Box(f.Stab->currentIndex())->setText(text);
        f.NiceButton6->click();
    }
};

TEST_F(CodeTablesTest, EveryMenuItemOpensItsPageWithThePlaceholder) {
    Cnn.Execute("insert into dm_jyz values ('{j}', '语文组')");
    const char* captions[] = {"职务信息", "职称信息", "分类信息", "级别信息", "教研组信息"};
    const char* fields[] = {"职务级别", "职称", "分类", "级别", "教研组"};
    for (int p = 0; p < 5; ++p) {
        frmDmxx& f = open(p);
        EXPECT_EQ(f.windowTitle(), "代码信息");
        EXPECT_EQ(f.Stab->tabText(p), QString::fromUtf8(captions[p]));
        ListView* l = f.List(p);
        EXPECT_EQ(l->ColumnCaption(0), QString::fromUtf8(fields[p]));
        ASSERT_EQ(l->Count(), p == 4 ? 2 : 1);
        EXPECT_TRUE(IsPlaceholder(l->Item(l->Count() - 1)));
        // opened adding: the placeholder highlighted, the box empty
        EXPECT_EQ(l->SelectedItem(), l->Item(l->Count() - 1));
        EXPECT_TRUE(f.Box(p)->text().isEmpty());
    }
}

TEST_F(CodeTablesTest, AddingKeepsTheAddingModeAndRefusesEmptyAndDuplicates) {
    frmDmxx& f = open(1);
    for (const char* empty : {"", " ", "\u3000\t"}) { // blanks only are no value either
        ui::msgtest::Clear();
        save(f, QString::fromUtf8(empty));
        EXPECT_EQ(ui::msgtest::LastText(), "请填写职称!") << empty;
        EXPECT_EQ(ui::msgtest::Shown().back().title, "提示");
    }
    EXPECT_TRUE(values("dm_zc", "职称").isEmpty());
    save(f, "教授");
    save(f, "讲师");
    EXPECT_EQ(values("dm_zc", "职称"), (QStringList{"教授", "讲师"}));
    ListView* l = f.lstZc;
    ASSERT_EQ(l->Count(), 3);
    EXPECT_EQ(ListView::Text(l->Item(0)), "教授");
    EXPECT_EQ(ListView::ForeColor(l->Item(0), 0), QColor(Qt::black));
    EXPECT_TRUE(IsPlaceholder(l->Item(2)));
    EXPECT_EQ(l->SelectedItem(), l->Item(2));
    EXPECT_TRUE(f.txtZc->text().isEmpty());
    save(f, "教授");
    EXPECT_EQ(ui::msgtest::LastText(), "已用相同的记录!");
    EXPECT_TRUE(f.txtZc->text().isEmpty());
    save(f, " 教授");      // blanks count
    save(f, "添加新记录"); // never a value
    EXPECT_EQ(values("dm_zc", "职称"), (QStringList{"教授", "讲师", " 教授"}));
}

TEST_F(CodeTablesTest, ChangingAsksFirstAndRecognisesThePlaceholderByItsTag) {
    Cnn.Execute("insert into dm_fl values ('{a}', '重点')");
    Cnn.Execute("insert into dm_fl values ('{b}', '普通')");
    frmDmxx& f = open(2);
    // a value row picked: a value typed changes it
    f.lstFl->ClickItem(f.lstFl->Item(0));
    ui::msgtest::QueueAnswer(ui::vbNo);
    save(f, "实验");
    EXPECT_EQ(ui::msgtest::LastText(), "您当前要修改你选中的记录，是否真的要进行修改？");
    EXPECT_EQ(values("dm_fl", "分类"), (QStringList{"重点", "普通"}));
    ui::msgtest::QueueAnswer(ui::vbYes);
    save(f, "实验");
    EXPECT_EQ(values("dm_fl", "分类"), (QStringList{"实验", "普通"}));
    EXPECT_EQ(ListView::Text(f.lstFl->Item(0)), "实验");
    // unchanged value, the placeholder's text, an empty box: nothing changes
    ui::msgtest::Clear();
    f.lstFl->ClickItem(f.lstFl->Item(1));
    EXPECT_EQ(f.txtFl->text(), "普通");
    f.NiceButton6->click();
    EXPECT_EQ(ui::msgtest::LastText(), "已用相同的记录!");
    save(f, "添加新记录");
    save(f, "");
    EXPECT_EQ(values("dm_fl", "分类"), (QStringList{"实验", "普通"}));
    // a value row whose text is the placeholder's is not a placeholder
    Cnn.Execute("update dm_fl set 分类 = '添加新记录' where id = '{b}'");
    f.NiceButton4->click();
    ASSERT_EQ(f.lstFl->Count(), 3);
    f.lstFl->ClickItem(f.lstFl->Item(1));
    EXPECT_EQ(f.txtFl->text(), "添加新记录");
    ui::msgtest::QueueAnswer(ui::vbYes);
    save(f, "普通");
    EXPECT_EQ(values("dm_fl", "分类"), (QStringList{"实验", "普通"}));
    // clicking the placeholder clears the box
    f.lstFl->ClickItem(f.lstFl->Item(2));
    EXPECT_TRUE(f.txtFl->text().isEmpty());
}

// 删除 asks first, 否 the default, about the value the box shows; on 是 it
// deletes that value (the classes carrying it keep the text) and leaves the
// page adding: the placeholder highlighted and the box empty, so 确定 adds
// what is typed next and carries no deleted name onto another row.
TEST_F(CodeTablesTest, DeleteAsksFirstAndLeavesThePageAdding) {
    Cnn.Execute("insert into dm_jb values ('{a}', '初中')");
    Cnn.Execute("insert into dm_jb values ('{b}', '高中')");
    Cnn.Execute("insert into info_bj (id, 班级, 级别) values ('{c}', '一班', '初中')");
    frmDmxx& f = open(3);
    f.lstJb->ClickItem(f.lstJb->Item(0));
    EXPECT_EQ(f.txtJb->text(), "初中"); // the row picked is shown
    f.NiceButton5->click();
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].text, frmDmxx::DeleteQuestion("级别", "初中"));
    EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    EXPECT_EQ(values("dm_jb", "级别"), (QStringList{"初中", "高中"}));
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.NiceButton5->click();
    EXPECT_EQ(values("dm_jb", "级别"), QStringList{"高中"});
    EXPECT_EQ(Cnn.Scalar("select 级别 from info_bj").toString(), "初中"); // classes keep the text
    ASSERT_EQ(f.lstJb->Count(), 2);
    EXPECT_TRUE(IsPlaceholder(f.lstJb->SelectedItem()));
    EXPECT_TRUE(f.txtJb->text().isEmpty());
    // the placeholder is not deleted, and nothing is asked
    ui::msgtest::Clear();
    f.NiceButton5->click();
    EXPECT_EQ(f.lstJb->Count(), 2);
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    // 确定 adds what is typed
    save(f, "初中");
    EXPECT_EQ(values("dm_jb", "级别"), (QStringList{"高中", "初中"}));
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    // a value of blanks never replaces a stored one
    f.lstJb->ClickItem(f.lstJb->Item(0));
    save(f, "  ");
    EXPECT_EQ(values("dm_jb", "级别"), (QStringList{"高中", "初中"}));
}

TEST_F(CodeTablesTest, ClickingATabRefillsItsPage) {
    frmDmxx& f = open(0);
    Cnn.Execute("insert into dm_jyz values ('{j}', '数学组')");
    f.Stab->setCurrentIndex(4);
    ASSERT_EQ(f.LstJyz->Count(), 2);
    EXPECT_EQ(ListView::Text(f.LstJyz->Item(0)), "数学组");
}

// Every menu item opens its page with the focus in the page's edit box, so
// that what is typed first goes in; Enter there presses 确定. Enter on a
// focused button presses it: 确定 saves, 删除 deletes.
TEST_F(CodeTablesTest, EachPageOpensOnItsBoxAndEnterSaves) {
    for (int p = 0; p < 5; ++p) {
        const CodeTable& t = CodeTables()[p];
        SCOPED_TRACE(t.tabCaption.toStdString());
        frmDmxx& f = open(p);
        f.activateWindow();
        QApplication::setActiveWindow(&f);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, f.Box(p));
        QTest::sendKeyEvent(QTest::Click, focus, Qt::Key(QChar(u'甲').unicode()), QStringLiteral("甲"),
                            Qt::NoModifier);
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_EQ(CodeValues(Cnn, t.table, t.field), QStringList{"甲"});
        EXPECT_TRUE(IsPlaceholder(f.List(p)->SelectedItem())); // adding goes on
        EXPECT_EQ(QApplication::focusWidget(), f.Box(p));
    }
    frmDmxx& f = open(4);
    f.LstJyz->ClickItem(f.LstJyz->Item(f.LstJyz->Count() - 1)); // the placeholder: adding
    f.TxtJyz->setText("乙");
    f.NiceButton6->setFocus();
    QTest::keyClick(f.NiceButton6, Qt::Key_Return);
    EXPECT_EQ(values("dm_jyz", "教研组"), (QStringList{"甲", "乙"}));
    // Enter on 删除 asks, and Enter on the question (its default, 否) keeps the value
    f.LstJyz->ClickItem(f.LstJyz->Item(0));
    f.NiceButton5->setFocus();
    ui::msgtest::Clear();
    QTest::keyClick(f.NiceButton5, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(values("dm_jyz", "教研组"), (QStringList{"甲", "乙"}));
    ui::msgtest::QueueAnswer(ui::vbYes);
    QTest::keyClick(f.NiceButton5, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(values("dm_jyz", "教研组"), QStringList{"乙"});
}
