// The rights editor: the user tree, the right items with a user's grants,
// saving, clearing and importing right items, and the 用户管理 command.
#include "tests/support/TestDb.h"
#include "tests/shell/ListShown.h"
#include "tests/support/CloseBox.h"
#include "shell/windows/ShellCommands.h"

#include "shell/Administrators.h"
#include "shell/Commands.h"
#include "shell/Globals.h"
#include "tools/InitDb.h"
#include "shell/Login.h"
#include "shell/Rights.h"
#include "shell/RightsAdmin.h"
#include "shell/Users.h"
#include "shell/windows/frmSetUser.h"
#include "shell/windows/frmYHGL.h"
#include "sys/System.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>
#include <map>

namespace {
// Adds a user with a hashed password "x" and returns its row id. In the tree, admin 0 users list
// under 管理员 and admin 1 users under 普通用户.
int64_t addUser(const QString& name, const QString& qx, int admin) {
    Cnn.Execute("insert into e_user (name, pwd, qx, admin) values (?,?,?,?)",
                {name, sys::HashPassword("x", 1000), qx, admin});
    return Cnn.LastInsertRowId();
}
// Adds a right item to module 排课管理, with detail d unless another is given, and returns its id.
int64_t addItem(const QString& title, const QString& contra, const QString& detail = "d") {
    Cnn.Execute("insert into e_userqx (title, detail, contra, modname) values (?,?,?,'排课管理')",
                {title, detail, contra});
    return Cnn.LastInsertRowId();
}
// Returns the first column of the first row as an integer. It is also used to read a single enable
// value.
int64_t count(const QString& sql, const db::Params& p = {}) {
    return Cnn.Scalar(sql, p).toInt();
}
// Clears every grant of one user and returns the number of rows removed. If ClearGrants fails, it
// fails the test and returns -1.
int64_t ClearGrantsCount(const db::Variant& user) {
    const sys::Result<int64_t> cleared = rights::ClearGrants(Cnn, {user, "user"});
    EXPECT_TRUE(cleared.ok()) << cleared.message().toStdString();
    return cleared.ok() ? cleared.value() : -1;
}
// Triggers every upper-toolbar action whose caption matches. Lower-toolbar actions are matched by
// object name instead.
void clickTbar(frmSetUser& f, const QString& caption) {
    for (QAction* a : f.Tbar->actions())
        if (a->text() == caption) a->trigger();
}
void clickTbar1(frmSetUser& f, const QString& key) {
    for (QAction* a : f.Tbar1->actions())
        if (a->objectName() == key) a->trigger();
}
} // namespace

class RightsEditor : public testdb::DbTest {
  protected:
    // Creates one administrator and three 普通用户 in 排课管理, plus a user in another module, which adds
    // a second top-level node. i2 and i3 share a title, so tests can tell grants by item id from
    // grants by title.
    void SetUp() override {
        DbTest::SetUp();
        root = addUser("root", "排课管理", 0);
        for (const char* n : {"a", "b", "c"})
            users << addUser(n, "排课管理", 1);
        other = addUser("z", "教务", 1);
        i1 = addItem("用户管理", "M_User");
        i2 = addItem("自动排课", "M_KsPk");
        i3 = addItem("自动排课", "M_KbTz"); // a second item with the same title
    }
    void TearDown() override {
        // Resets the file chooser so that a chooser set by an import test does not carry over into
        // later tests.
        frmSetUser::SetFileChooser(nullptr);
        DbTest::TearDown();
    }
    // Finds a node by exact text anywhere in the tree, or returns null when no node has that name.
    QTreeWidgetItem* userNode(frmSetUser& f, const QString& name) {
        auto found = f.TV->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // The user's click on the node.
    void select(frmSetUser& f, QTreeWidgetItem* n) { f.TV->ClickNode(n); }
    int64_t root = 0, other = 0, i1 = 0, i2 = 0, i3 = 0;
    QList<int64_t> users;
};

TEST_F(RightsEditor, TreeAndNodeListings) {
    auto& f = ui::Instance<frmSetUser>();
    EXPECT_EQ(f.windowTitle(), "用户设置");
    EXPECT_EQ(f.resizer->Pane(1), f.TV); // the tree on the left
    EXPECT_EQ(f.resizer->Pane(2), f.lstinfo);
    EXPECT_EQ(f.lstinfo->ColumnCaption(0), "权限名称");
    EXPECT_EQ(f.lstinfo->ColumnCaption(1), "权限内容");
    ASSERT_EQ(f.TV->topLevelItemCount(), 2);
    QTreeWidgetItem* mod = f.TV->topLevelItem(0);
    EXPECT_EQ(mod->text(0), "排课管理");
    // Each node holds a key in UserRole and a filter text in UserRole + 1. The role node's filter
    // adds the admin value to the module's filter.
    EXPECT_EQ(mod->data(0, Qt::UserRole).toString(), "qx\t排课管理");
    EXPECT_EQ(mod->data(0, Qt::UserRole + 1).toString(), "qx='排课管理'");
    ASSERT_EQ(mod->childCount(), 2);
    EXPECT_EQ(mod->child(1)->text(0), "普通用户");
    EXPECT_EQ(mod->child(1)->data(0, Qt::UserRole + 1).toString(), "qx='排课管理' and admin=1");
    ASSERT_EQ(mod->child(1)->childCount(), 3);
    EXPECT_EQ(mod->child(1)->child(0)->data(0, Qt::UserRole + 1).toString(),
              QString("  id=%1").arg(users[0]));
    EXPECT_EQ(f.lstinfo->Count(), 0);

    // a module node lists its users' roles, one item per user
    select(f, mod);
    EXPECT_EQ(listshown::Column(f.lstinfo), QStringList({"管理员", "普通用户", "普通用户", "普通用户"}));
    // opening a role item selects the role node and lists its users
    f.lstinfo->SetSelectedItem(f.lstinfo->Item(1));
    f.lstinfo_DblClick();
    EXPECT_EQ(f.TV->currentItem(), mod->child(1));
    EXPECT_EQ(listshown::Column(f.lstinfo), QStringList({"a", "b", "c"}));
    // 打开 stays enabled while the list shows roles or users, since those rows can be opened.
    EXPECT_TRUE(f.Mopen->isEnabled());
    // opening a user item lists the user's rights and switches 打开 off
    f.lstinfo->SetSelectedItem(f.lstinfo->Item(1));
    f.Mopen->trigger();
    EXPECT_EQ(f.TV->currentItem()->text(0), "b");
    EXPECT_EQ(listshown::Column(f.lstinfo), QStringList({"用户管理", "自动排课", "自动排课"}));
    // The second column shows the item's detail, d from addItem.
    EXPECT_EQ(ui::ListView::SubItem(f.lstinfo->Item(0), 1), "d");
    EXPECT_FALSE(f.Mopen->isEnabled());
    // a right item opens nothing
    f.lstinfo->SetSelectedItem(f.lstinfo->Item(0));
    f.lstinfo_DblClick();
    EXPECT_EQ(f.lstinfo->Count(), 3);

    // the view modes
    f.Mviewicon->trigger();
    // Icon view hides the column headers. View reports 0 for the icon view and 3 for the report
    // view.
    EXPECT_EQ(f.View(), 0);
    EXPECT_FALSE(f.lstinfo->header()->isVisible());
    f.MviewReport->trigger();
    EXPECT_EQ(f.View(), 3);
}

TEST_F(RightsEditor, GrantsAreShownAndSavedByItemId) {
    const int64_t b = users[1];
    Cnn.Execute("insert into e_userqxen values (?, ?, 1)", {i3, b}); // only the second 自动排课
    Cnn.Execute("insert into e_userqxen values (?, ?, 0)", {i1, b});
    Cnn.Execute("insert into e_userqxen values (999, ?, 1)", {b}); // item gone: skipped
    auto& f = ui::Instance<frmSetUser>();
    select(f, userNode(f, "b"));
    // Ticks follow the grant rows by item id. Only i3, the second 自动排课, is ticked. i1's refusing
    // row shows unticked, just like i2, which has no row.
    EXPECT_EQ(listshown::Ticks(f.lstinfo), QList<bool>({false, false, true}));

    ui::ListView::SetChecked(f.lstinfo->Item(0), true);
    clickTbar1(f, "save");
    EXPECT_EQ(ui::msgtest::LastText(), "保存完毕!");
    EXPECT_EQ(ui::msgtest::Shown().back().title, "保存");
    EXPECT_EQ(ui::msgtest::Shown().back().style, ui::vbExclamation);
    // Saving writes one row per listed item: i1 becomes 1, i2 is written as 0, and i3 stays 1. The
    // row of the missing item 999 is gone, which leaves three rows.
    EXPECT_EQ(count("select count(*) from e_userqxen where userid=?", {b}), 3);
    EXPECT_EQ(count("select enable from e_userqxen where userid=? and qxid=?", {b, i1}), 1);
    EXPECT_EQ(count("select enable from e_userqxen where userid=? and qxid=?", {b, i2}), 0);
    EXPECT_EQ(count("select enable from e_userqxen where userid=? and qxid=?", {b, i3}), 1);

    // a user without grant rows: 保存 with nothing ticked refuses everything
    const int64_t c = users[2];
    // User c has no rows, so nothing is ticked, and saving writes a refusing row for each of the
    // three items.
    select(f, userNode(f, "c"));
    EXPECT_EQ(listshown::Ticks(f.lstinfo), QList<bool>({false, false, false}));
    clickTbar1(f, "save");
    EXPECT_EQ(count("select count(*) from e_userqxen where userid=? and enable=0", {c}), 3);
    // 全部选中 and then 保存 turns all three rows to 1. 全部取消 only unticks the list, without saving.
    clickTbar1(f, "ischeck");
    clickTbar1(f, "save");
    EXPECT_EQ(count("select count(*) from e_userqxen where userid=? and enable=1", {c}), 3);
    clickTbar1(f, "nocheck");
    EXPECT_EQ(listshown::Ticks(f.lstinfo), QList<bool>({false, false, false}));

    // not a user node: nothing is saved (the unticks above, not saved, are
    // given up when the node is picked)
    ui::msgtest::Clear();
    ui::msgtest::QueueAnswer(ui::vbYes);
    // Picking a role node while the unticks are unsaved asks once, and the queued 是 lets the node
    // change.
    select(f, f.TV->topLevelItem(0)->child(1));
    EXPECT_EQ(ui::msgtest::Shown().size(), 1u);
    ui::msgtest::Clear();
    clickTbar1(f, "save");
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    EXPECT_EQ(count("select count(*) from e_userqxen where userid=?", {users[0]}), 0);
}

TEST_F(RightsEditor, ClearRemovesEveryGrantOfTheUserWithTheNewWarning) {
    const int64_t a = users[0];
    // a holds two enabled grants and root holds one, so the clear can be shown to touch only a's
    // rows.
    ASSERT_TRUE(rights::SaveGrants(Cnn, {db::Variant(a), "a"}, {{i1, true}, {i2, true}}).ok());
    Cnn.Execute("insert into e_userqxen values (1, ?, 1)", {root});
    auto& f = ui::Instance<frmSetUser>();
    // With no node picked, the command only asks for a user, under the title 提示.
    clickTbar(f, "清除权限");
    EXPECT_EQ(ui::msgtest::LastText(), "请选中一个指定的用户");
    EXPECT_EQ(ui::msgtest::Shown().back().title, "提示");

    select(f, f.TV->topLevelItem(0)); // a module node: nothing happens
    ui::msgtest::Clear();
    clickTbar(f, "清除权限");
    EXPECT_TRUE(ui::msgtest::Shown().empty());

    select(f, userNode(f, "a"));
    EXPECT_EQ(listshown::Ticks(f.lstinfo), QList<bool>({true, true, false}));
    // it asks first, 否 the default: one key clears nothing
    clickTbar(f, "清除权限");
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].text, frmSetUser::ClearQuestion("a"));
    EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    EXPECT_EQ(count("select count(*) from e_userqxen where userid=?", {a}), 2);
    ui::msgtest::Clear();
    // With 是 queued the clear runs, and the critical warning follows the question as a second
    // message.
    ui::msgtest::QueueAnswer(ui::vbYes);
    clickTbar(f, "清除权限");
    ASSERT_EQ(ui::msgtest::Shown().size(), 2u);
    EXPECT_EQ(ui::msgtest::Shown()[1].text,
              "清除完毕，该用户已不能使用任何受权限控制的功能，请立即为该用户重新设置权限，或将其直接删除！");
    EXPECT_EQ(ui::msgtest::Shown()[1].title, "严重警告");
    EXPECT_EQ(ui::msgtest::Shown()[1].style, ui::vbCritical);
    // All of a's rows go, root's row stays, and the listed ticks are cleared at once.
    EXPECT_EQ(count("select count(*) from e_userqxen where userid=?", {a}), 0);
    EXPECT_EQ(count("select count(*) from e_userqxen where userid=?", {root}), 1);
    EXPECT_EQ(listshown::Ticks(f.lstinfo), QList<bool>({false, false, false}));
}

class RightsImport : public RightsEditor {
  protected:
    // A rights-definition file with the given rows (title, detail, contra, modname).
    QString makeFile(const QList<QStringList>& rows, const QString& password = "filekey") {
        // Each call creates a new numbered file in the test directory, made with the given
        // password and an e_userqx table of title, detail, contra and modname.
        const QString path = dir() + QString("/custom%1.dat").arg(++files);
        db::Connection::Create(
            path, password,
            "CREATE TABLE e_userqx (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT, detail TEXT, "
            "contra TEXT, modname TEXT);");
        db::Connection c;
        c.Open(db::Connection::MakeConnectionString(path, password));
        // Every field except the title is stored as NULL when it is an empty string.
        for (const QStringList& r : rows)
            c.Execute("insert into e_userqx (title, detail, contra, modname) values (?,?,?,?)",
                      {r[0], r[1].isEmpty() ? db::Variant() : db::Variant(r[1]),
                       r[2].isEmpty() ? db::Variant() : db::Variant(r[2]),
                       r[3].isEmpty() ? db::Variant() : db::Variant(r[3])});
        return path;
    }
    void SetUp() override {
        RightsEditor::SetUp();
        // Files made with filekey import, and one made with another password is refused.
        EXPECT_TRUE(sys::WriteSetting("RightsFilePassword", "filekey", dir()).ok());
        // i1's detail is set to NULL so the test can show that an empty detail in the file leaves
        // it NULL.
        Cnn.Execute("update e_userqx set detail=NULL where id=?", {i1});
    }
    int files = 0;
};

TEST_F(RightsImport, AddsNewItemsWithAModuleAndUpdatesPresentValues) {
    const QString path =
        makeFile({{"用户管理", "管理用户", "M_User,M_Other", ""}, // detail empty here: kept empty
                  {"自动排课", "排课", "", ""},                   // contra empty in the file: kept
                  {"新功能", "说明", "M_New", ""},                // new: module 排课管理
                  {"别的", "", "M_X", "教务管理"},                // new: the file's module
                  {"", "no title", "M_Y", ""}});                  // imported all the same
    auto& f = ui::Instance<frmSetUser>();
    // The chooser stands in for the file dialog: it checks the filter it is offered and returns
    // the file made above.
    frmSetUser::SetFileChooser([&](QWidget*, const QString& filter) {
        EXPECT_EQ(filter, "*.dat|*.dat|*.acc|*.acc");
        return path;
    });
    clickTbar(f, "权限复核");
    EXPECT_EQ(ui::msgtest::LastText(), "复核完成！");
    EXPECT_EQ(ui::msgtest::Shown().back().title, "提示");
    EXPECT_EQ(ui::msgtest::Shown().back().style, ui::vbInformation);
    // Rows match items by title. 用户管理's contra is overwritten, but the file's empty detail does
    // not replace the NULL.
    EXPECT_EQ(Cnn.Scalar("select contra from e_userqx where id=?", {i1}).toString(), "M_User,M_Other");
    EXPECT_TRUE(Cnn.Scalar("select detail from e_userqx where id=?", {i1}).isNull());
    // Only i2, the first item titled 自动排课, takes the new detail, and the file's empty contra
    // leaves M_KsPk in place.
    EXPECT_EQ(Cnn.Scalar("select detail from e_userqx where id=?", {i2}).toString(), "排课");
    EXPECT_EQ(Cnn.Scalar("select contra from e_userqx where id=?", {i2}).toString(), "M_KsPk");
    EXPECT_EQ(Cnn.Scalar("select detail from e_userqx where id=?", {i3}).toString(),
              "d"); // only the first match
    EXPECT_EQ(Cnn.Scalar("select modname from e_userqx where title='新功能'").toString(), "排课管理");
    EXPECT_EQ(Cnn.Scalar("select modname from e_userqx where title='别的'").toString(), "教务管理");
    EXPECT_EQ(Cnn.Scalar("select detail from e_userqx where title=''").toString(), "no title");
    // The three fixture items plus three new ones make 6.
    EXPECT_EQ(count("select count(*) from e_userqx"), 6);

    // the import deletes nothing, and a second run adds nothing
    clickTbar(f, "权限复核");
    EXPECT_EQ(count("select count(*) from e_userqx"), 6);
}

TEST_F(RightsImport, TheInstalledRightsFileImports) {
    WriteRightsFile(dir() + "/rights.dat", "filekey");
    auto& f = ui::Instance<frmSetUser>();
    f.ImportRights(dir() + "/rights.dat");
    EXPECT_EQ(ui::msgtest::LastText(), "复核完成！");
    // The count holds only if both fixture titles are among RightItems, so i3 is the only extra
    // row. No item ends up in another module or in none.
    EXPECT_EQ(count("select count(*) from e_userqx"), RightItems().size() + 1); // + the second 自动排课
    EXPECT_EQ(count("select count(*) from e_userqx where modname is null or modname<>'排课管理'"), 0);
}

TEST_F(RightsImport, FailuresAreShownAndChangeNothing) {
    auto& f = ui::Instance<frmSetUser>();
    // An empty path counts as a cancel.
    frmSetUser::SetFileChooser([](QWidget*, const QString&) { return QString(); });
    clickTbar(f, "权限复核"); // cancelled: no message
    EXPECT_TRUE(ui::msgtest::Shown().empty());

    // A file made with another password is refused with a message that mentions 密码.
    const QString wrongKey = makeFile({{"新功能", "说明", "M_New", ""}}, "otherkey");
    f.ImportRights(wrongKey);
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, "提示");
    EXPECT_TRUE(ui::msgtest::Shown()[0].text.contains("密码")) << ui::msgtest::Shown()[0].text.toStdString();

    const QString noTable = dir() + "/empty.dat";
    // A file without e_userqx, and a path that does not exist, each give a message naming what is
    // missing.
    db::Connection::Create(noTable, "filekey", "CREATE TABLE other (x);");
    f.ImportRights(noTable);
    EXPECT_TRUE(ui::msgtest::LastText().contains("e_userqx"));
    f.ImportRights(dir() + "/missing.dat");
    EXPECT_TRUE(ui::msgtest::LastText().contains("missing.dat"));
    // a failure half-way leaves the database as it was
    const QString good = makeFile({{"用户管理", "新说明", "M_User2", ""}, {"新功能", "说明", "M_New", ""}});
    // The trigger refuses every insert, so the import fails on the new row after 用户管理's update.
    // The update is undone as well, and 复核完成！ never appears.
    Cnn.Execute("CREATE TRIGGER no_new BEFORE INSERT ON e_userqx BEGIN SELECT RAISE(ABORT, 'refused'); END");
    f.ImportRights(good);
    EXPECT_TRUE(ui::msgtest::LastText().contains("refused"));
    EXPECT_EQ(Cnn.Scalar("select contra from e_userqx where id=?", {i1}).toString(), "M_User");
    for (const auto& m : ui::msgtest::Shown())
        EXPECT_NE(m.text, "复核完成！");
    EXPECT_EQ(count("select count(*) from e_userqx"), 3);
}

TEST_F(RightsEditor, SavingReplacesTheGrantsAtOnceOrNotAtAll) {
    ASSERT_TRUE(rights::SaveGrants(Cnn, {db::Variant(root), "root"}, {{i1, true}}).ok()); // the administrator
    const db::Variant a(users[0]);
    ASSERT_TRUE(rights::SaveGrants(Cnn, {a, "a"}, {{i1, true}, {i2, false}}).ok());
    Cnn.Execute("CREATE TRIGGER no_i3 BEFORE INSERT ON e_userqxen WHEN NEW.qxid = " + QString::number(i3) +
                " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The replacing save fails on i3. Everything that call did is undone, so a keeps its two rows
    // with i1 still 1.
    EXPECT_THROW((void)rights::SaveGrants(Cnn, {a, "a"}, {{i1, false}, {i2, true}, {i3, true}}), db::DbError);
    EXPECT_EQ(count("select count(*) from e_userqxen where userid=?", {a}), 2);
    EXPECT_EQ(count("select enable from e_userqxen where userid=? and qxid=?", {a, i1}), 1);
    // Clearing then removes exactly those 2 rows.
    EXPECT_EQ(ClearGrantsCount(a), 2);
}

TEST_F(RightsEditor, MenuCommandShowsTheEditorAndItsUserManager) {
    RegisterUserCommands();
    // Drivers run in the order the windows are shown. The editor's driver opens the user manager,
    // and that window's own driver clicks NBtFh.
    ui::modaltest::QueueDriver("frmSetUser", [](QWidget* w) {
        auto* f = qobject_cast<frmSetUser*>(w);
        ASSERT_NE(f, nullptr);
        clickTbar(*f, "用户管理"); // nested modal: takes the next driver
    });
    ui::modaltest::QueueDriver("frmYHGL", [](QWidget* w) {
        auto* m = qobject_cast<frmYHGL*>(w);
        ASSERT_NE(m, nullptr);
        m->NBtFh->click();
    });
    // RunCommand returns true for the registered M_User, and both windows were shown, the editor
    // first.
    EXPECT_TRUE(RunCommand("M_User"));
    EXPECT_EQ(ui::modaltest::Shown(), std::vector<QString>({"frmSetUser", "frmYHGL"}));
    ClearCommands();
}

// Every command of the editor's toolbars has a key, named in its tool tip.
TEST_F(RightsEditor, EveryToolbarCommandShowsItsKey) {
    auto& f = ui::Instance<frmSetUser>();
    // Upper-toolbar actions are keyed by caption and lower ones by object name. Comparing the
    // whole maps also catches an extra or a missing action.
    const std::map<QString, QString> tips = {
        {"用户管理", "用户管理 (Ctrl+U)"},
        {"显示模式", "显示模式 (Ctrl+M)"},
        {"权限复核", "权限复核 (Ctrl+O)"},
        {"清除权限", "将用户所有权限设置从库中清除，这样可以重新设置其权限 (Ctrl+Shift+Del)"},
        {"ischeck", "全部选中 (Ctrl+A)"},
        {"nocheck", "全部取消 (Ctrl+Shift+A)"},
        {"refresh", "刷新 (F5)"},
        {"save", "保存 (Ctrl+S)"},
        {"close", "关闭 (Ctrl+W)"},
    };
    std::map<QString, QString> shown;
    for (QAction* a : f.Tbar->actions()) {
        shown[a->text()] = a->toolTip();
        // Each tool button widget must show the same tip as its action.
        EXPECT_EQ(f.Tbar->widgetForAction(a)->toolTip(), a->toolTip()) << a->text().toStdString();
    }
    for (QAction* a : f.Tbar1->actions())
        shown[a->objectName()] = a->toolTip();
    EXPECT_EQ(shown, tips);
}

// The editor opens on the user tree, and every toolbar command runs by its
// key: the user manager opens, the ticks are set, saved and cleared, the
// file of 权限复核 is asked for, the view menu opens below its button, the
// tree is read again and the window closes.
TEST_F(RightsEditor, EveryToolbarCommandRunsByItsKey) {
    ASSERT_TRUE(rights::SaveGrants(Cnn, {db::Variant(root), "root"}, {{i1, true}}).ok()); // the administrator
    const db::Variant a(users[0]);
    // a starts with only 用户管理 granted, which is the first listed tick.
    ASSERT_TRUE(rights::SaveGrants(Cnn, {a, "a"}, {{i1, true}}).ok());
    int asked = 0;
    // Counts file requests and cancels each one, so Ctrl+O can be seen to ask without importing
    // anything.
    frmSetUser::SetFileChooser([&](QWidget*, const QString&) {
        ++asked;
        return QString(); // cancelled
    });
    RegisterUserCommands();
    ui::modaltest::QueueDriver("frmSetUser", [&](QWidget* w) {
        auto* f = qobject_cast<frmSetUser*>(w);
        ASSERT_NE(f, nullptr);
        f->activateWindow();
        QApplication::setActiveWindow(f);
        // Focus starts on the user tree, and every key click below goes to the focused widget and
        // reaches the window's shortcuts.
        EXPECT_EQ(QApplication::focusWidget(), f->TV);
        const auto key = [&](int k, Qt::KeyboardModifiers m = Qt::ControlModifier) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
        };
        key(Qt::Key_U); // nested modal: takes the next driver
        EXPECT_EQ(ui::modaltest::Shown(), std::vector<QString>({"frmSetUser", "frmYHGL"}));

        f->TV->expandAll();
        f->TV->setCurrentItem(userNode(*f, "a"));
        // Return on the current node lists a's items, as a click would.
        QTest::keyClick(f->TV, Qt::Key_Return); // lists the user's items
        EXPECT_EQ(listshown::Ticks(f->lstinfo), QList<bool>({true, false, false}));
        key(Qt::Key_A);
        EXPECT_EQ(listshown::Ticks(f->lstinfo), QList<bool>({true, true, true}));
        key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(listshown::Ticks(f->lstinfo), QList<bool>({false, false, false}));
        // Only the second item is ticked, so saving leaves one enabled row, for i2.
        ui::ListView::SetChecked(f->lstinfo->Item(1), true);
        key(Qt::Key_S);
        EXPECT_EQ(ui::msgtest::LastText(), "保存完毕!");
        EXPECT_EQ(count("select count(*) from e_userqxen where userid=? and enable=1", {a}), 1);
        EXPECT_EQ(count("select enable from e_userqxen where userid=? and qxid=?", {a, i2}), 1);
        ui::msgtest::QueueAnswer(ui::vbYes); // the question before clearing
        // Ctrl+Shift+Del asks first, and the queued 是 lets it clear all of a's rows and show the
        // warning.
        key(Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(ui::msgtest::Shown().back().title, "严重警告");
        EXPECT_EQ(count("select count(*) from e_userqxen where userid=?", {a}), 0);

        key(Qt::Key_O);
        EXPECT_EQ(asked, 1);
        QWidget* mode = nullptr;
        for (QAction* t : f->Tbar->actions())
            if (t->text() == "显示模式") mode = f->Tbar->widgetForAction(t);
        ASSERT_NE(mode, nullptr);
        // The cursor is moved away from the button, so the popup's position proves it opens under
        // the button and not at the pointer.
        QCursor::setPos(mode->mapToGlobal(QPoint(mode->width() + 40, mode->height() + 120)));
        key(Qt::Key_M);
        ASSERT_TRUE(f->pop2->isVisible());
        EXPECT_EQ(f->pop2->pos(), mode->mapToGlobal(QPoint(0, mode->height())));
        f->pop2->hide();
        // F5 reads the tree again and leaves the list empty.
        key(Qt::Key_F5, Qt::NoModifier);
        EXPECT_EQ(f->lstinfo->Count(), 0);
        // No answer is queued, so a question here would keep the window open. Ctrl+W must close it
        // without asking.
        key(Qt::Key_W);
        EXPECT_FALSE(f->isVisible());
    });
    // The user manager opened by Ctrl+U is closed at once.
    ui::modaltest::QueueDriver("frmYHGL", [](QWidget* w) { w->close(); });
    EXPECT_TRUE(RunCommand("M_User"));
    ClearCommands();
}

// A user made in the user manager and given rights in the editor logs in
// with exactly those rights.
TEST_F(RightsEditor, ANewUsersLogInFollowsTheSavedGrants) {
    ASSERT_TRUE(rights::SaveGrants(Cnn, {db::Variant(root), "root"}, {{i1, true}}).ok()); // the administrator
    // The user is added outside the editor, so 刷新 is needed before its node appears.
    ASSERT_TRUE(users::AddUser(Cnn, "ann", "pw", "排课管理", "普通用户", 1000).ok());
    auto& f = ui::Instance<frmSetUser>();
    clickTbar1(f, "refresh");
    select(f, userNode(f, "ann"));
    ASSERT_EQ(f.lstinfo->Count(), 3);
    ui::ListView::SetChecked(f.lstinfo->Item(0), true); // 用户管理 only
    clickTbar1(f, "save");
    // The login name matches in any letter case, but the password does not: ANN with pw logs in,
    // ann with PW is refused.
    const auto login = CheckLogin(Cnn, "ANN", "pw", "排课管理");
    ASSERT_TRUE(login.ok());
    const int64_t ann = login.value().id.toInt();
    EXPECT_EQ(Cnn.Scalar("select name from e_user where id=?", {ann}).toString(), "ann");
    // Only 用户管理 was ticked, so both items titled 自动排课 are refused once saved.
    EXPECT_TRUE(GetRightFor(Cnn, "M_User", ann, "排课管理"));
    EXPECT_FALSE(GetRightFor(Cnn, "M_KsPk", ann, "排课管理"));
    EXPECT_FALSE(GetRightFor(Cnn, "M_KbTz", ann, "排课管理"));
    EXPECT_TRUE(CheckLogin(Cnn, "ann", "PW", "排课管理").refused());

    ui::msgtest::QueueAnswer(ui::vbYes);
    clickTbar(f, "清除权限"); // cleared: nothing governed is allowed
    EXPECT_FALSE(GetRightFor(Cnn, "M_User", ann, "排课管理"));
}

TEST_F(RightsEditor, UsersWithEmptyFieldsStillListAndSave) {
    // A user whose fields are all NULL forms a third top-level node with empty text.
    Cnn.Execute("insert into e_user (name, pwd, qx, admin) values (NULL, NULL, NULL, NULL)");
    const int64_t blank = Cnn.LastInsertRowId();
    auto& f = ui::Instance<frmSetUser>();
    ASSERT_EQ(f.TV->topLevelItemCount(), 3);
    QTreeWidgetItem* mod = f.TV->topLevelItem(0);
    for (int i = 0; i < f.TV->topLevelItemCount(); ++i)
        if (f.TV->topLevelItem(i)->text(0).isEmpty()) mod = f.TV->topLevelItem(i);
    ASSERT_EQ(mod->childCount(), 1);
    select(f, mod);
    // The NULL admin value lists as 普通用户, with the blank user under it.
    EXPECT_EQ(listshown::Column(f.lstinfo), QStringList({"普通用户"}));
    ASSERT_EQ(mod->child(0)->childCount(), 1);
    select(f, mod->child(0)->child(0));
    ASSERT_EQ(f.lstinfo->Count(), 3);
    // Ticking everything and saving works for this user as for any other, writing three enabled
    // rows.
    clickTbar1(f, "ischeck");
    clickTbar1(f, "save");
    EXPECT_EQ(count("select count(*) from e_userqxen where userid=? and enable=1", {blank}), 3);

    auto& m = ui::Instance<frmYHGL>();
    // The signal is emitted directly for the first 普通用户 node found in the user manager.
    emit m.TV->itemClicked(m.TV->findItems("普通用户", Qt::MatchExactly | Qt::MatchRecursive).first(), 0);
    EXPECT_EQ(m.lstUserXI->Count(), 4); // a, b, c, z of every module; the blank level is no role
}

// No 保存 or 清除权限 may leave the module without a user who can log in and reach 用户管理.
TEST_F(RightsEditor, TheLastAdministratorKeepsUserManagement) {
    // root, the only admin 0 user, starts with all three items, so it is the last administrator
    // holding 用户管理.
    ASSERT_TRUE(
        rights::SaveGrants(Cnn, {db::Variant(root), "root"}, {{i1, true}, {i2, true}, {i3, true}}).ok());
    auto& f = ui::Instance<frmSetUser>();
    struct Case {
        const char* what;
        std::function<void()> act;
        bool refused;
    } cases[] = {
        {"保存 without 用户管理",
         [&] {
             select(f, userNode(f, "root"));
             ui::ListView::SetChecked(f.lstinfo->Item(0), false);
             clickTbar1(f, "save");
         },
         true},
        {"清除权限",
         [&] {
             ui::msgtest::QueueAnswer(ui::vbYes); // the unticks refused above given up
             select(f, userNode(f, "root"));
             // The second 是 answers the clear question, and the clear is then refused as well.
             ui::msgtest::QueueAnswer(ui::vbYes);
             clickTbar(f, "清除权限");
         },
         true},
        {"保存 keeping 用户管理",
         [&] {
             // Unticking only the second item keeps 用户管理, so this save goes through and i2 becomes
             // 0.
             select(f, userNode(f, "root"));
             ui::ListView::SetChecked(f.lstinfo->Item(1), false);
             clickTbar1(f, "save");
         },
         false},
        {"a 普通用户 loses it",
         [&] {
             // Clearing a 普通用户 is not refused by this rule.
             select(f, userNode(f, "a"));
             ui::msgtest::QueueAnswer(ui::vbYes);
             clickTbar(f, "清除权限");
         },
         false},
    };
    for (const Case& c : cases) {
        ui::msgtest::Clear();
        c.act();
        // Every queued answer must have been used, so no expected question was skipped.
        EXPECT_EQ(ui::msgtest::PendingAnswers(), 0u) << c.what;
        ASSERT_FALSE(ui::msgtest::Shown().empty()) << c.what;
        const ui::MsgRecord& told = ui::msgtest::Shown().back();
        EXPECT_EQ(told.text == admins::kLastAdministratorText, c.refused) << c.what;
        if (c.refused) {
            EXPECT_EQ(told.title, "提示");
        }
        // Whatever each case tried, root keeps 用户管理.
        EXPECT_TRUE(GetRightFor(Cnn, "M_User", root, "排课管理")) << c.what;
    }
    EXPECT_EQ(count("select enable from e_userqxen where userid=? and qxid=?", {root, i2}),
              0); // the allowed save

    // with a second administrator holding it, the first may lose it
    const int64_t second = addUser("boss", "排课管理", 0);
    ASSERT_TRUE(
        rights::SaveGrants(Cnn, {db::Variant(second), "second"}, {{i1, true}, {i2, false}, {i3, false}})
            .ok());
    clickTbar1(f, "refresh");
    select(f, userNode(f, "root"));
    ui::msgtest::Clear();
    ui::msgtest::QueueAnswer(ui::vbYes);
    clickTbar(f, "清除权限");
    EXPECT_EQ(ui::msgtest::Shown().back().title, "严重警告");
    EXPECT_FALSE(GetRightFor(Cnn, "M_User", root, "排课管理"));
    // and now the second one is the last
    EXPECT_EQ(admins::Administrators(Cnn), std::vector<int64_t>{second});
    EXPECT_TRUE(admins::IsLastAdministrator(Cnn, second));
    EXPECT_FALSE(admins::IsLastAdministrator(Cnn, users[0]));
}

// The ticks of the user listed are input until 保存. Every way out of the
// window (关闭, Ctrl+W, the close box, Esc), 刷新 (F5) and another node picked
// ask first while they are not saved: 否 (the default) keeps the window, the
// node and the ticks; 是 goes on. Saved, the window closes at once.
TEST_F(RightsEditor, UnsavedTicksAreNotDroppedWithoutAsking) {
    frmSetUser* f = nullptr;
    const auto open = [&] {
        ui::UnloadAll(); // loaded afresh, as each showing is
        f = &ui::Instance<frmSetUser>();
        f->show();
        f->activateWindow();
        QApplication::setActiveWindow(f);
        f->TV->expandAll();
        select(*f, userNode(*f, "a"));
    };
    // Each way runs twice. First with no answer, so 否 keeps the window, the node and the ticks.
    // Then with 是, after which the closing ways hide the window and the others only move on.
    const struct {
        const char* name;
        std::function<void()> act;
        bool closes;
    } ways[] = {
        {"关闭", [&] { clickTbar1(*f, "close"); }, true},
        {"Ctrl+W", [&] { QTest::keyClick(f, Qt::Key_W, Qt::ControlModifier); }, true},
        {"the close box", [&] { closebox::Click(f); }, true},
        {"Esc", [&] { QTest::keyClick(f->TV, Qt::Key_Escape); }, true},
        {"刷新 (F5)", [&] { QTest::keyClick(f, Qt::Key_F5); }, false},
        {"another user picked", [&] { select(*f, userNode(*f, "b")); }, false},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        open();
        QTreeWidgetItem* a = f->TV->currentItem();
        ASSERT_EQ(listshown::Ticks(f->lstinfo), QList<bool>({false, false, false}));
        clickTbar1(*f, "ischeck");
        ui::msgtest::Clear();
        way.act(); // 否, the default
        ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
        // Ways that close ask whether to give up the input. Refreshing or picking another node
        // asks whether to replace it.
        EXPECT_EQ(ui::msgtest::Shown()[0].text,
                  way.closes ? ui::kDiscardInputQuestion : ui::kReplaceInputQuestion);
        EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->TV->currentItem(), a);
        EXPECT_EQ(listshown::Ticks(f->lstinfo), QList<bool>({true, true, true}));
        ui::msgtest::QueueAnswer(ui::vbYes);
        way.act();
        EXPECT_EQ(f->isVisible(), !way.closes);
        // Whichever answer was given, nothing was saved for a.
        EXPECT_EQ(count("select count(*) from e_userqxen where userid=?", {users[0]}), 0);
    }
    // saved: the window closes without a question
    open();
    clickTbar1(*f, "ischeck");
    clickTbar1(*f, "save");
    ui::msgtest::Clear();
    QTest::keyClick(f, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

// Enter on the list's focused row opens the node it stands for, whether or
// not the row was clicked first.
TEST_F(RightsEditor, EnterOnTheFocusedRowOpensItsNode) {
    auto& f = ui::Instance<frmSetUser>();
    f.show();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    select(f, f.TV->topLevelItem(0)); // the module: its roles listed
    ASSERT_GE(f.lstinfo->Count(), 2);
    ASSERT_EQ(f.lstinfo->SelectedItem(), nullptr);
    f.lstinfo->setFocus();
    // NoUpdate makes the row current without selecting it, so SelectedItem stays null and Return
    // must use the focused row.
    f.lstinfo->setCurrentItem(f.lstinfo->Item(1), 0, QItemSelectionModel::NoUpdate); // focused, not picked
    const QString role = ui::ListView::Text(f.lstinfo->Item(1));
    QTest::keyClick(f.lstinfo, Qt::Key_Return);
    ASSERT_NE(f.TV->currentItem(), nullptr);
    EXPECT_EQ(f.TV->currentItem()->text(0), role);
    EXPECT_EQ(f.TV->currentItem()->parent(), f.TV->topLevelItem(0));
    // The expected listing follows the role the row holds: root under 管理员, otherwise a, b and c.
    EXPECT_EQ(listshown::Column(f.lstinfo),
              role == "管理员" ? QStringList{"root"} : (QStringList{"a", "b", "c"}));
}

// 退出 is no right: an older database's item for it is neither listed nor applied.
TEST_F(RightsEditor, ExitIsNoRight) {
    const int64_t exitItem = addItem("退出", "M_Close");
    // a refuses the 退出 item, yet GetRightFor still allows M_Close. b, which has no row, is allowed
    // whatever the letter case.
    Cnn.Execute("insert into e_userqxen values (?, ?, 0)", {exitItem, users[0]});
    EXPECT_TRUE(GetRightFor(Cnn, "M_Close", users[0], "排课管理"));
    EXPECT_TRUE(GetRightFor(Cnn, "m_close", users[1], "排课管理"));
    auto& f = ui::Instance<frmSetUser>();
    select(f, userNode(f, "a"));
    // The listing leaves the 退出 item out, so only the three fixture items show.
    EXPECT_EQ(listshown::Column(f.lstinfo), QStringList({"用户管理", "自动排课", "自动排课"}));
    // RightItems has no M_Close entry either.
    for (const RightItem& r : RightItems())
        EXPECT_NE(r.contra, "M_Close");
}

// The rights list sorts as every record list does: each header click turns
// the direction round, whichever column was clicked before; pinyin order.
TEST_F(RightsEditor, RightsListSortsLikeTheRecordLists) {
    // Two more items, with details 2 and 3, make the order visible: 李 (li), 用户管理 (yong), 张
    // (zhang), 自动排课 (zi).
    addItem("张", "M_A", "2");
    addItem("李", "M_B", "3");
    auto& f = ui::Instance<frmSetUser>();
    select(f, userNode(f, "a"));
    emit f.lstinfo->ColumnClick(0);
    EXPECT_EQ(listshown::Column(f.lstinfo), QStringList({"李", "用户管理", "张", "自动排课", "自动排课"}));
    // This click turns the direction to descending on the detail column: the three d details come
    // first and 2 comes last.
    emit f.lstinfo->ColumnClick(1); // another column: the direction turns all the same
    EXPECT_EQ(ui::ListView::SubItem(f.lstinfo->Item(0), 1), "d");
    EXPECT_EQ(ui::ListView::SubItem(f.lstinfo->Item(4), 1), "2");
    // Clicking the same column again sorts ascending, with 2 first.
    emit f.lstinfo->ColumnClick(1);
    EXPECT_EQ(ui::ListView::SubItem(f.lstinfo->Item(0), 1), "2");
}

TEST_F(RightsEditor, TreeLevelFillersOfTheEditor) {
    std::vector<users::TreeNode> level;
    users::TreeNode module;
    module.qx = db::Variant("排课管理");
    module.key = users::ModuleKey(module.qx);
    module.tag = "qx='排课管理'";
    // GetInfoAdmin fills one flat level, each role followed by its users: 管理员, root, 普通用户, a, b,
    // c.
    users::GetInfoAdmin(Cnn, module, users::TagStyle::RightsEditor, level);
    ASSERT_EQ(level.size(), 6u); // 管理员, root, 普通用户, a, b, c
    EXPECT_EQ(level[0].kind, users::NodeKind::Role);
    EXPECT_EQ(level[1].text, "root");
    std::vector<users::TreeNode> names;
    // The UserManager style writes the user's filter with the id quoted, unlike the editor's
    // unquoted form.
    users::GetInfoUser(Cnn, level[2], users::TagStyle::UserManager, names);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].tag, QString("  id='%1'").arg(users[0]));
}
