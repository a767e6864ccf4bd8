// The user manager's window (its rules: users_test.cpp).
#include "tests/support/TestDb.h"

#include "shell/Globals.h"
#include "shell/Users.h"
#include "shell/windows/frmYHGL.h"
#include "sys/System.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using db::Variant;

namespace {
// Low hash iteration count, so the rows seeded here hash quickly.
constexpr int kFast = 1000; // hash iterations for the logic tests

// Inserts directly with a hashed password, without the user manager's rules, and returns the row
// id.
int64_t addUser(const QString& name, const QString& qx, int admin, const QString& pwd = "secret") {
    Cnn.Execute("insert into e_user (name, pwd, qx, admin) values (?,?,?,?)",
                {name, sys::HashPassword(pwd, kFast), qx, admin});
    return Cnn.LastInsertRowId();
}
int64_t count(const QString& sql, const db::Params& p = {}) {
    return Cnn.Scalar(sql, p).toInt();
}
// Text of the last message box recorded by the msgtest hooks.
QString shown() {
    return ui::msgtest::LastText();
}
} // namespace

// Before each test, root (level 0) and Tom (level 1) are stored in module 排课管理.
class UserManagerWindow : public testdb::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        admin = addUser("root", "排课管理", 0);
        tom = addUser("Tom", "排课管理", 1);
    }
    // First tree item anywhere with exactly this text, or null if there is none.
    QTreeWidgetItem* node(frmYHGL& f, const QString& text) {
        auto found = f.TV->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    int64_t admin = 0, tom = 0;
};

TEST_F(UserManagerWindow, LoadsTreeListsAndCopiesARowWithoutThePassword) {
    auto& f = ui::Instance<frmYHGL>();
    EXPECT_EQ(f.windowTitle(), "用户管理");
    // The role box offers the two levels; the module box has one entry, the only module text
    // stored.
    ASSERT_EQ(f.comYHQX->count(), 2);
    EXPECT_EQ(f.comYHQX->itemText(0), "普通用户");
    EXPECT_EQ(f.comYHQX->itemText(1), "管理员");
    EXPECT_EQ(f.comGLQX->count(), 1);
    EXPECT_EQ(f.lstUserXI->ColumnCount(), 5);
    EXPECT_EQ(f.lstUserXI->ColumnCaption(2), "用户密码");

    // One top-level node per module text, with 管理员 and 普通用户 below it.
    ASSERT_EQ(f.TV->topLevelItemCount(), 1);
    QTreeWidgetItem* mod = f.TV->topLevelItem(0);
    EXPECT_EQ(mod->text(0), "排课管理");
    ASSERT_EQ(mod->childCount(), 2);
    EXPECT_EQ(mod->child(0)->text(0), "管理员");
    // The level node holds its filter text in UserRole+1; each user leaf holds an id filter there
    // and a tab-separated text in UserRole.
    EXPECT_EQ(mod->child(0)->data(0, Qt::UserRole + 1).toString(), "qx='排课管理' and admin='0'");
    EXPECT_EQ(mod->child(1)->child(0)->data(0, Qt::UserRole + 1).toString(), QString("  id='%1'").arg(tom));
    EXPECT_EQ(mod->child(1)->child(0)->data(0, Qt::UserRole).toString(), "us\tTomadmin\t1qx\t排课管理");

    // Clicking the module node fills the list with its users and shows the first one.
    emit f.TV->itemClicked(mod, 0);
    ASSERT_EQ(f.lstUserXI->Count(), 2);
    ui::ListItem* row = f.lstUserXI->Item(1);
    EXPECT_EQ(ui::ListView::Text(row), QString::number(tom));
    // The password column always shows a mask.
    EXPECT_EQ(ui::ListView::SubItem(row, 2), "******");
    EXPECT_EQ(ui::ListView::SubItem(row, 4), "普通用户");

    // the tree's click showed the first user; a password typed is input,
    // which picking another user asks before dropping
    EXPECT_EQ(f.txtYHBH->text(), QString::number(admin));
    // The first click, with no answer queued, leaves the typed text and the selection as they
    // were.
    f.txtYHMM->setText("typed before");
    f.lstUserXI->ClickItem(row);
    EXPECT_EQ(shown(), ui::kReplaceInputQuestion);
    EXPECT_EQ(f.txtYHMM->text(), "typed before");
    EXPECT_EQ(f.lstUserXI->SelectedItem(), f.lstUserXI->Item(0));
    // With yes queued, the second click drops the input and shows Tom's row.
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.lstUserXI->ClickItem(row);
    EXPECT_EQ(f.txtYHBH->text(), QString::number(tom));
    EXPECT_EQ(f.txtYHXM->text(), "Tom");
    EXPECT_EQ(f.txtYHMM->text(), ""); // the stored hash is never shown
    EXPECT_EQ(f.comGLQX->currentText(), "排课管理");
    EXPECT_EQ(f.comYHQX->currentText(), "普通用户");
}

// Each button goes through the user rules, and the window shows their messages.
TEST_F(UserManagerWindow, AddChangeAndDeleteThroughTheButtons) {
    auto& f = ui::Instance<frmYHGL>();
    // add
    QTest::mouseClick(f.NBtTj, Qt::LeftButton);
    EXPECT_EQ(shown(), "请填写用户名!");
    EXPECT_EQ(ui::msgtest::Shown().back().title, "提示");
    EXPECT_EQ(ui::msgtest::Shown().back().style, ui::vbInformation);
    f.txtYHXM->setText("ann");
    f.txtYHMM->setText("pw1");
    f.comGLQX->setCurrentIndex(0);
    QTest::mouseClick(f.NBtTj, Qt::LeftButton);
    EXPECT_EQ(shown(), "请选择用户权限!");
    f.comYHQX->setCurrentText("普通用户");
    QTest::mouseClick(f.NBtTj, Qt::LeftButton);
    // After an add the form is cleared and the list is emptied.
    EXPECT_EQ(shown(), "添加用户成功!");
    EXPECT_EQ(f.txtYHXM->text(), "");
    EXPECT_EQ(f.lstUserXI->Count(), 0);
    const int64_t ann = count("select id from e_user where name='ann'");
    ASSERT_GT(ann, 0);

    // change: right after a command nothing is chosen
    ui::msgtest::Clear();
    // With no row chosen, the change is refused silently, as in the rules' empty-id case.
    QTest::mouseClick(f.NBtXG, Qt::LeftButton);
    EXPECT_TRUE(ui::msgtest::Shown().empty());

    emit f.TV->itemClicked(f.TV->topLevelItem(0), 0);
    // Row 2 is ann, the third user added.
    f.lstUserXI->ClickItem(f.lstUserXI->Item(2));
    ASSERT_EQ(f.txtYHXM->text(), "ann");
    f.txtYHXM->setText("TOM");
    // A duplicate name, letter case ignored, empties the name box.
    QTest::mouseClick(f.NBtXG, Qt::LeftButton);
    EXPECT_EQ(shown(), "已存在此用户!");
    EXPECT_EQ(f.txtYHXM->text(), "");
    f.txtYHXM->setText("Ann");
    // A case-only rename of her own name goes through; the empty password box keeps pw1.
    QTest::mouseClick(f.NBtXG, Qt::LeftButton);
    EXPECT_EQ(shown(), "修改信息成功!");
    EXPECT_EQ(Cnn.Scalar("select name from e_user where id=?", {ann}).toString(), "Ann");
    EXPECT_TRUE(
        sys::VerifyPassword("pw1", Cnn.Scalar("select pwd from e_user where id=?", {ann}).toString()));

    // the 管理员 rule looks at the stored level of the user in the id box
    emit f.TV->itemClicked(f.TV->topLevelItem(0), 0);
    f.lstUserXI->ClickItem(f.lstUserXI->Item(0)); // root
    f.comYHQX->setCurrentText("普通用户");
    // root is stored as 管理员, so lowering its level is refused.
    QTest::mouseClick(f.NBtXG, Qt::LeftButton);
    EXPECT_EQ(shown(), "管理员权限不能修改!");

    // delete (the level chosen above, refused, is given up)
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.lstUserXI->ClickItem(f.lstUserXI->Item(0));
    // root is refused before any confirmation is asked.
    QTest::mouseClick(f.NBtSc, Qt::LeftButton);
    EXPECT_EQ(shown(), "超级用户拥有最高权限,不能删除!");
    // A grant row for ann, to show the delete removes it along with the user.
    Cnn.Execute("insert into e_userqxen values (1, ?, 1)", {ann});
    f.lstUserXI->ClickItem(f.lstUserXI->Item(2));
    ui::msgtest::QueueAnswer(ui::msgtest::DefaultButton); // one Enter: 否, nothing deleted
    QTest::mouseClick(f.NBtSc, Qt::LeftButton);
    EXPECT_EQ(shown(), "你确定要删除Ann用户吗?");
    // The question is yes/no with the second button as default.
    EXPECT_EQ(ui::msgtest::Shown().back().style, ui::vbYesNo | ui::vbDefaultButton2);
    EXPECT_EQ(ui::msgtest::Shown().back().title, ui::AppTitle); // no title of its own
    EXPECT_EQ(count("select count(*) from e_user where id=?", {ann}), 1);
    ui::msgtest::QueueAnswer(ui::vbYes);
    QTest::mouseClick(f.NBtSc, Qt::LeftButton);
    EXPECT_EQ(shown(), "删除用户成功!");
    EXPECT_EQ(count("select count(*) from e_user where id=?", {ann}), 0);
    EXPECT_EQ(count("select count(*) from e_userqxen where userid=?", {ann}), 0);
    EXPECT_EQ(f.lstUserXI->Count(), 0);
    // After a delete no row is chosen, so a second delete is refused.
    QTest::mouseClick(f.NBtSc, Qt::LeftButton);
    EXPECT_EQ(shown(), "请选择要删除的用户!");
}

// Enter in the last field, 用户权限, adds the user as 添加用户 does; Enter in
// the fields before it adds nothing.
TEST_F(UserManagerWindow, EnterInTheLastFieldAdds) {
    // The window is shown and made active so the default button can take Enter.
    auto& f = ui::Instance<frmYHGL>();
    f.show();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    EXPECT_TRUE(f.NBtTj->isDefault());
    f.txtYHXM->setText("ann");
    f.txtYHMM->setText("pw1");
    f.comGLQX->setCurrentIndex(0);
    f.comYHQX->setCurrentText("普通用户");
    // Enter in the name, password and module boxes must add nothing.
    for (QWidget* w : std::initializer_list<QWidget*>{f.txtYHXM, f.txtYHMM, f.comGLQX}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
    }
    EXPECT_EQ(count("select count(*) from e_user where name='ann'"), 0);
    f.comYHQX->setFocus();
    QTest::keyClick(f.comYHQX, Qt::Key_Return);
    EXPECT_EQ(shown(), "添加用户成功!");
    EXPECT_EQ(count("select count(*) from e_user where name='ann'"), 1);
}
