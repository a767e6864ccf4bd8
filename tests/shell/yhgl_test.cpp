// The user manager: its rules on adding, changing and deleting users, and its window.
#include "tests/support/TestDb.h"

#include "shell/Globals.h"
#include "shell/Users.h"
#include "shell/windows/frmYHGL.h"
#include "sys/System.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using db::Variant;

namespace {
constexpr int kFast = 1000; // hash iterations for the logic tests

int64_t addUser(const QString& name, const QString& qx, int admin, const QString& pwd = "secret") {
    Cnn.Execute("insert into e_user (name, pwd, qx, admin) values (?,?,?,?)",
                {name, sys::HashPassword(pwd, kFast), qx, admin});
    return Cnn.LastInsertRowId();
}
int64_t count(const QString& sql, const db::Params& p = {}) {
    return Cnn.Scalar(sql, p).toInt();
}
QString shown() {
    return ui::msgtest::LastText();
}
} // namespace

class UserRules : public testdb::DbTest {};

TEST_F(UserRules, AddChecksInOrderAndStoresOnlyAHash) {
    addUser("Tom", "排课管理", 1);
    addUser("Ärger", "排课管理", 1);
    struct Case {
        const char *name, *pwd, *qx, *role, *message;
        QString focus;
        bool clearName;
    } cases[] = {
        {"", "p", "排课管理", "普通用户", "请填写用户名!", users::kNameBox, false},
        {"  ", "p", "排课管理", "普通用户", "请填写用户名!", users::kNameBox, false},
        {"ann", "", "排课管理", "普通用户", "请填写用户密码!", users::kPasswordBox, false},
        {"ann", "p", "", "普通用户", "请选择管理权限!", users::kModuleBox, false},
        {"ann", "p", "排课管理", "", "请选择用户权限!", users::kRoleBox, false},
        {"tom", "p", "排课管理", "普通用户", "已有相同的用户!", users::kNameBox, true}, // letter case ignored
        {"äRGER", "p", "排课管理", "普通用户", "已有相同的用户!", users::kNameBox, true},
        {"ann", "p", "排课管理", "管理员", "管理员是唯一的,不能添加!", "", false},
    };
    for (const Case& c : cases) {
        const users::UserResult o = users::AddUser(Cnn, c.name, c.pwd, c.qx, c.role, kFast);
        EXPECT_TRUE(o.refused()) << c.message;
        EXPECT_EQ(o.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(o.focus(), c.focus) << c.message;
        EXPECT_EQ(o.value().clearName, c.clearName) << c.message;
    }
    EXPECT_EQ(count("select count(*) from e_user"), 2);

    users::UserResult o = users::AddUser(Cnn, " ann ", "pa ss", "排课管理", "普通用户", kFast);
    EXPECT_TRUE(o.ok());
    EXPECT_EQ(o.message(), "添加用户成功!");
    db::Recordset rs = Cnn.Query("select name, pwd, qx, admin from e_user where name='ann'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_TRUE(sys::IsPasswordHash(rs["pwd"].toString()));
    EXPECT_TRUE(sys::VerifyPassword("pa ss", rs["pwd"].toString()));
    EXPECT_EQ(rs["qx"].toString(), "排课管理");
    EXPECT_EQ(rs["admin"], Variant(1));
}

TEST_F(UserRules, ChangeProtectsStoredAdminsAndKeepsAnEmptyPassword) {
    const int64_t admin = addUser("root", "排课管理", 0);
    const int64_t tom = addUser("Tom", "排课管理", 1, "old");
    const QString before = Cnn.Scalar("select pwd from e_user where id=?", {tom}).toString();

    const users::UserResult nothing = users::ChangeUser(Cnn, "", "x", "", "排课管理", "普通用户");
    EXPECT_TRUE(nothing.refused()); // nothing chosen: refused without a word
    EXPECT_EQ(nothing.message(), "");
    EXPECT_EQ(users::ChangeUser(Cnn, QString::number(admin), "root", "", "排课管理", "普通用户").message(),
              "管理员权限不能修改!");
    users::UserResult o = users::ChangeUser(Cnn, QString::number(tom), "ROOT", "", "排课管理", "普通用户");
    EXPECT_EQ(o.message(), "已存在此用户!");
    EXPECT_EQ(o.focus(), users::kNameBox);
    EXPECT_TRUE(o.value().clearName);
    EXPECT_EQ(users::ChangeUser(Cnn, "999", "x", "", "排课管理", "普通用户").message(), "请选择一个用户");
    // a user number must be a whole number of at least 1
    for (const char* bad : {"abc", "1e300", "0", "-3", "2.5", "99999999999999999999999", "1 2"}) {
        const users::UserResult refused = users::ChangeUser(Cnn, bad, "x", "", "排课管理", "普通用户");
        EXPECT_EQ(refused.message(), "请输入合法的数据!") << bad;
        EXPECT_EQ(refused.focus(), users::kIdBox) << bad;
        EXPECT_TRUE(refused.refused()) << bad;
    }
    // a name of blanks only is no name
    EXPECT_EQ(users::ChangeUser(Cnn, QString::number(tom), " \u3000", "", "排课管理", "普通用户").message(),
              "请填写用户名!");
    EXPECT_EQ(users::AddUser(Cnn, "\t ", "pw", "排课管理", "普通用户", kFast).message(), "请填写用户名!");

    o = users::ChangeUser(Cnn, QString::number(tom), "tom", "", "教务", "普通用户", kFast);
    EXPECT_TRUE(o.ok());
    EXPECT_EQ(o.message(), "修改信息成功!");
    EXPECT_EQ(Cnn.Scalar("select name from e_user where id=?", {tom}).toString(),
              "tom"); // own name, new case
    EXPECT_EQ(Cnn.Scalar("select qx from e_user where id=?", {tom}).toString(), "教务");
    EXPECT_EQ(Cnn.Scalar("select pwd from e_user where id=?", {tom}).toString(), before);

    o = users::ChangeUser(Cnn, QString::number(tom), "tom", "new", "教务", "管理员", kFast);
    EXPECT_TRUE(o.ok()); // a 普通用户 may become 管理员
    EXPECT_EQ(count("select admin from e_user where id=?", {tom}), 0);
    EXPECT_TRUE(
        sys::VerifyPassword("new", Cnn.Scalar("select pwd from e_user where id=?", {tom}).toString()));
    EXPECT_EQ(
        users::ChangeUser(Cnn, QString::number(admin), "root", "", "排课管理", "管理员", kFast).message(),
        "修改信息成功!");
}

TEST_F(UserRules, DeleteRefusesAdminsAndTakesTheGrantsAlong) {
    const int64_t admin = addUser("root", "排课管理", 0);
    const int64_t tom = addUser("Tom", "排课管理", 1);
    Cnn.Execute("insert into e_userqxen values (1, ?, 1)", {tom});
    Cnn.Execute("insert into e_userqxen values (1, ?, 1)", {admin});
    int asked = 0;
    const auto answer = [&](bool yes) {
        return [&asked, yes] {
            ++asked;
            return yes;
        };
    };
    for (const QString& id : {QString(), QString("999"), QString("abc")}) {
        const sys::Status none = users::DeleteUser(Cnn, id, answer(true));
        EXPECT_TRUE(none.refused()) << id.toStdString();
        EXPECT_EQ(none.message(), "请选择要删除的用户!");
    }
    const sys::Status protectedAdmin = users::DeleteUser(Cnn, QString::number(admin), answer(true));
    EXPECT_TRUE(protectedAdmin.refused());
    EXPECT_EQ(protectedAdmin.message(), "超级用户拥有最高权限,不能删除!");
    EXPECT_EQ(asked, 0); // refusals come before the question
    const sys::Status declined = users::DeleteUser(Cnn, QString::number(tom), answer(false));
    EXPECT_TRUE(declined.refused());
    EXPECT_EQ(declined.message(), "");
    EXPECT_EQ(count("select count(*) from e_user where id=?", {tom}), 1);
    const sys::Status deleted = users::DeleteUser(Cnn, QString::number(tom), answer(true));
    EXPECT_TRUE(deleted.ok());
    EXPECT_EQ(deleted.message(), "删除用户成功!");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(count("select count(*) from e_user where id=?", {tom}), 0);
    EXPECT_EQ(count("select count(*) from e_userqxen where userid=?", {tom}), 0);
    EXPECT_EQ(count("select count(*) from e_userqxen where userid=?", {admin}), 1);
}

TEST_F(UserRules, NodesListByRoleTextOrByModuleAndName) {
    addUser("root", "排课管理", 0);
    addUser("boss", "教务", 0);
    addUser("Tom", "排课管理", 1);
    addUser("排课管理", "其他", 1); // a user named like a module
    auto names = [](const std::vector<users::UserRow>& rows) {
        QStringList n;
        for (const auto& r : rows)
            n << r.name;
        return n;
    };
    EXPECT_EQ(names(users::UsersForNode(Cnn, "管理员")), QStringList({"root", "boss"}));
    EXPECT_EQ(names(users::UsersForNode(Cnn, "超级用户")), QStringList({"root", "boss"}));
    EXPECT_EQ(names(users::UsersForNode(Cnn, "普通用户")), QStringList({"Tom", "排课管理"}));
    EXPECT_EQ(names(users::UsersForNode(Cnn, "排课管理")), QStringList({"root", "Tom", "排课管理"}));
    EXPECT_EQ(names(users::UsersForNode(Cnn, "x' or '1'='1")), QStringList());
    EXPECT_EQ(users::ModuleTexts(Cnn), QStringList({"排课管理", "教务", "其他"}));
}

class UserManagerWindow : public testdb::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        admin = addUser("root", "排课管理", 0);
        tom = addUser("Tom", "排课管理", 1);
    }
    QTreeWidgetItem* node(frmYHGL& f, const QString& text) {
        auto found = f.TV->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    int64_t admin = 0, tom = 0;
};

TEST_F(UserManagerWindow, LoadsTreeListsAndCopiesARowWithoutThePassword) {
    auto& f = ui::Instance<frmYHGL>();
    EXPECT_EQ(f.windowTitle(), "用户管理");
    ASSERT_EQ(f.comYHQX->count(), 2);
    EXPECT_EQ(f.comYHQX->itemText(0), "普通用户");
    EXPECT_EQ(f.comYHQX->itemText(1), "管理员");
    EXPECT_EQ(f.comGLQX->count(), 1);
    EXPECT_EQ(f.lstUserXI->ColumnCount(), 5);
    EXPECT_EQ(f.lstUserXI->ColumnCaption(2), "用户密码");

    ASSERT_EQ(f.TV->topLevelItemCount(), 1);
    QTreeWidgetItem* mod = f.TV->topLevelItem(0);
    EXPECT_EQ(mod->text(0), "排课管理");
    ASSERT_EQ(mod->childCount(), 2);
    EXPECT_EQ(mod->child(0)->text(0), "管理员");
    EXPECT_EQ(mod->child(0)->data(0, Qt::UserRole + 1).toString(), "qx='排课管理' and admin='0'");
    EXPECT_EQ(mod->child(1)->child(0)->data(0, Qt::UserRole + 1).toString(), QString("  id='%1'").arg(tom));
    EXPECT_EQ(mod->child(1)->child(0)->data(0, Qt::UserRole).toString(), "us\tTomadmin\t1qx\t排课管理");

    emit f.TV->itemClicked(mod, 0);
    ASSERT_EQ(f.lstUserXI->Count(), 2);
    ui::ListItem* row = f.lstUserXI->Item(1);
    EXPECT_EQ(ui::ListView::Text(row), QString::number(tom));
    EXPECT_EQ(ui::ListView::SubItem(row, 2), "******");
    EXPECT_EQ(ui::ListView::SubItem(row, 4), "普通用户");

    f.txtYHMM->setText("typed before");
    f.lstUserXI->ClickItem(row);
    EXPECT_EQ(f.txtYHBH->text(), QString::number(tom));
    EXPECT_EQ(f.txtYHXM->text(), "Tom");
    EXPECT_EQ(f.txtYHMM->text(), ""); // the stored hash is never shown
    EXPECT_EQ(f.comGLQX->currentText(), "排课管理");
    EXPECT_EQ(f.comYHQX->currentText(), "普通用户");
}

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
    EXPECT_EQ(shown(), "添加用户成功!");
    EXPECT_EQ(f.txtYHXM->text(), "");
    EXPECT_EQ(f.lstUserXI->Count(), 0);
    const int64_t ann = count("select id from e_user where name='ann'");
    ASSERT_GT(ann, 0);

    // change: right after a command nothing is chosen
    ui::msgtest::Clear();
    QTest::mouseClick(f.NBtXG, Qt::LeftButton);
    EXPECT_TRUE(ui::msgtest::Shown().empty());

    emit f.TV->itemClicked(f.TV->topLevelItem(0), 0);
    f.lstUserXI->ClickItem(f.lstUserXI->Item(2));
    ASSERT_EQ(f.txtYHXM->text(), "ann");
    f.txtYHXM->setText("TOM");
    QTest::mouseClick(f.NBtXG, Qt::LeftButton);
    EXPECT_EQ(shown(), "已存在此用户!");
    EXPECT_EQ(f.txtYHXM->text(), "");
    f.txtYHXM->setText("Ann");
    QTest::mouseClick(f.NBtXG, Qt::LeftButton);
    EXPECT_EQ(shown(), "修改信息成功!");
    EXPECT_EQ(Cnn.Scalar("select name from e_user where id=?", {ann}).toString(), "Ann");
    EXPECT_TRUE(
        sys::VerifyPassword("pw1", Cnn.Scalar("select pwd from e_user where id=?", {ann}).toString()));

    // the 管理员 rule looks at the stored level of the user in the id box
    emit f.TV->itemClicked(f.TV->topLevelItem(0), 0);
    f.lstUserXI->ClickItem(f.lstUserXI->Item(0)); // root
    f.comYHQX->setCurrentText("普通用户");
    QTest::mouseClick(f.NBtXG, Qt::LeftButton);
    EXPECT_EQ(shown(), "管理员权限不能修改!");

    // delete
    f.lstUserXI->ClickItem(f.lstUserXI->Item(0));
    QTest::mouseClick(f.NBtSc, Qt::LeftButton);
    EXPECT_EQ(shown(), "超级用户拥有最高权限,不能删除!");
    Cnn.Execute("insert into e_userqxen values (1, ?, 1)", {ann});
    f.lstUserXI->ClickItem(f.lstUserXI->Item(2));
    ui::msgtest::QueueAnswer(ui::vbNo);
    QTest::mouseClick(f.NBtSc, Qt::LeftButton);
    EXPECT_EQ(shown(), "你确定要删除Ann用户吗?");
    EXPECT_EQ(ui::msgtest::Shown().back().style, ui::vbYesNo);
    EXPECT_EQ(ui::msgtest::Shown().back().title, ui::AppTitle); // no title of its own
    EXPECT_EQ(count("select count(*) from e_user where id=?", {ann}), 1);
    ui::msgtest::QueueAnswer(ui::vbYes);
    QTest::mouseClick(f.NBtSc, Qt::LeftButton);
    EXPECT_EQ(shown(), "删除用户成功!");
    EXPECT_EQ(count("select count(*) from e_user where id=?", {ann}), 0);
    EXPECT_EQ(count("select count(*) from e_userqxen where userid=?", {ann}), 0);
    EXPECT_EQ(f.lstUserXI->Count(), 0);
    QTest::mouseClick(f.NBtSc, Qt::LeftButton);
    EXPECT_EQ(shown(), "请选择要删除的用户!");
}
