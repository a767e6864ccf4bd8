// The shell's core rules, without a window: the user manager's rules on
// adding, changing and deleting users, the user who must always be left to
// administer the installation, the log-in check and the rights lookup.
#include "tests/support/TestDb.h"

#include "shell/Administrators.h"
#include "shell/Commands.h"
#include "shell/Globals.h"
#include "shell/Login.h"
#include "shell/MainMenus.h"
#include "shell/Rights.h"
#include "shell/RightsAdmin.h"
#include "shell/Users.h"
#include "tests/shell/ShellTestUtil.h"
#include "db/Recordset.h"
#include "sys/System.h"

#include "db/Write.h"

#include <functional>
#include <gtest/gtest.h>

using db::Variant;
using namespace shelltestutil;

namespace {
// Low hash iteration count passed to the rules as their last argument, so each hash made in these
// tests is quick.
constexpr int kFast = 1000; // hash iterations for the logic tests
// Module text handed to CheckLogin; only users whose stored module text holds it may log in, and
// the users stored with 其他模块 are refused.
const QString kModule = QStringLiteral("排课管理");

// Reorders the helper's arguments to name, module text, level, password and returns the new row
// id; level 0 is stored for 管理员 and 1 for 普通用户.
int64_t addUser(const QString& name, const QString& qx, int admin, const QString& pwd = "secret") {
    return AddUser(name, pwd, admin, qx);
}
// Reads the first column of the first row as an int; used for counts and once for the admin
// column.
int64_t count(const QString& sql, const db::Params& p = {}) {
    return Cnn.Scalar(sql, p).toInt();
}
} // namespace

// Adds nothing to testdb::DbTest; the tests reach its database through the shared Cnn connection.
class UserRules : public testdb::DbTest {};

// The cases follow the order of the checks: blank name, empty password, no module, no role, a name
// already stored (letter case ignored, also for Ä), then a new 管理员. Each case is refused, so the
// two seeded users are the only rows left.
TEST_F(UserRules, AddChecksInOrderAndStoresOnlyAHash) {
    addUser("Tom", "排课管理", 1);
    addUser("Ärger", "排课管理", 1);
    // focus is the input box the window should move to; clearName says whether the name box is
    // emptied after the refusal.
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
    // Each case must be refused with its own message, focus box and name-clearing flag.
    for (const Case& c : cases) {
        const users::UserResult o = users::AddUser(Cnn, c.name, c.pwd, c.qx, c.role, kFast);
        EXPECT_TRUE(o.refused()) << c.message;
        EXPECT_EQ(o.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(o.focus(), c.focus) << c.message;
        EXPECT_EQ(users::ClearsName(o), c.clearName) << c.message;
    }
    // None of the eight refusals wrote a row.
    EXPECT_EQ(count("select count(*) from e_user"), 2);

    // The blanks around the name are trimmed, so the row is stored as 'ann', while the password's
    // inner blank is kept and verified exactly.
    users::UserResult o = users::AddUser(Cnn, " ann ", "pa ss", "排课管理", "普通用户", kFast);
    EXPECT_TRUE(o.ok());
    EXPECT_EQ(o.message(), "添加用户成功!");
    db::Recordset rs = Cnn.Query("select name, pwd, qx, admin from e_user where name='ann'");
    ASSERT_FALSE(rs.Eof());
    // Only a hash is stored: the column is in hash form and the typed text verifies against it.
    EXPECT_TRUE(sys::IsPasswordHash(rs["pwd"].toString()));
    EXPECT_TRUE(sys::VerifyPassword("pa ss", rs["pwd"].toString()));
    EXPECT_EQ(rs["qx"].toString(), "排课管理");
    // A user added as 普通用户 is stored with admin 1.
    EXPECT_EQ(rs["admin"], Variant(1));
}

// ChangeUser takes the id text, name, password, module text, role, then optionally the iteration
// count and the name shown; an empty password keeps the stored hash.
TEST_F(UserRules, ChangeProtectsStoredAdminsAndKeepsAnEmptyPassword) {
    const int64_t admin = addUser("root", "排课管理", 0);
    const int64_t tom = addUser("Tom", "排课管理", 1, "old");
    const QString before = Cnn.Scalar("select pwd from e_user where id=?", {tom}).toString();

    // An empty id text means no row is picked; the change is refused with an empty message, so
    // nothing is shown.
    const users::UserResult nothing = users::ChangeUser(Cnn, "", "x", "", "排课管理", "普通用户");
    EXPECT_TRUE(nothing.refused()); // nothing chosen: refused without a word
    EXPECT_EQ(nothing.message(), "");
    // root is stored at level 0, so lowering it to 普通用户 is refused whatever else is typed.
    EXPECT_EQ(users::ChangeUser(Cnn, QString::number(admin), "root", "", "排课管理", "普通用户").message(),
              "管理员权限不能修改!");
    // ROOT matches root once letter case is ignored, so the rename is refused and the name box is
    // emptied.
    users::UserResult o = users::ChangeUser(Cnn, QString::number(tom), "ROOT", "", "排课管理", "普通用户");
    EXPECT_EQ(o.message(), "已存在此用户!");
    EXPECT_EQ(o.focus(), users::kNameBox);
    EXPECT_TRUE(users::ClearsName(o));
    // 999 is a well-formed id that matches no row, so it gets the "pick a user" refusal and not
    // the invalid-data one.
    EXPECT_EQ(users::ChangeUser(Cnn, "999", "x", "", "排课管理", "普通用户").message(), "请选择一个用户");
    // a user number must be a whole number of at least 1
    for (const char* bad : {"abc", "1e300", "0", "-3", "2.5", "99999999999999999999999", "1 2"}) {
        // The bad texts cover letters, exponent form, zero, a negative, a fraction, a value too
        // large for an integer and an inner blank; each sends the focus back to the id box.
        const users::UserResult refused = users::ChangeUser(Cnn, bad, "x", "", "排课管理", "普通用户");
        EXPECT_EQ(refused.message(), "请输入合法的数据!") << bad;
        EXPECT_EQ(refused.focus(), users::kIdBox) << bad;
        EXPECT_TRUE(refused.refused()) << bad;
    }
    // a name of blanks only is no name
    EXPECT_EQ(users::ChangeUser(Cnn, QString::number(tom), " \u3000", "", "排课管理", "普通用户").message(),
              "请填写用户名!");
    // A tab with a space is blank for AddUser too; the change above counts the ideographic space
    // U+3000 as blank.
    EXPECT_EQ(users::AddUser(Cnn, "\t ", "pw", "排课管理", "普通用户", kFast).message(), "请填写用户名!");

    // Renaming to its own name in new letter case is not a duplicate, and the empty password
    // leaves the hash equal to the one saved in before.
    o = users::ChangeUser(Cnn, QString::number(tom), "tom", "", "教务", "普通用户", kFast);
    EXPECT_TRUE(o.ok());
    EXPECT_EQ(o.message(), "修改信息成功!");
    EXPECT_EQ(Cnn.Scalar("select name from e_user where id=?", {tom}).toString(),
              "tom"); // own name, new case
    EXPECT_EQ(Cnn.Scalar("select qx from e_user where id=?", {tom}).toString(), "教务");
    EXPECT_EQ(Cnn.Scalar("select pwd from e_user where id=?", {tom}).toString(), before);

    // A new password is hashed and stored, and the level column goes to 0.
    o = users::ChangeUser(Cnn, QString::number(tom), "tom", "new", "教务", "管理员", kFast);
    EXPECT_TRUE(o.ok()); // a 普通用户 may become 管理员
    EXPECT_EQ(count("select admin from e_user where id=?", {tom}), 0);
    EXPECT_TRUE(
        sys::VerifyPassword("new", Cnn.Scalar("select pwd from e_user where id=?", {tom}).toString()));
    // Keeping root at 管理员 is no lowering, so that change is allowed.
    EXPECT_EQ(
        users::ChangeUser(Cnn, QString::number(admin), "root", "", "排课管理", "管理员", kFast).message(),
        "修改信息成功!");
}

// DeleteUser takes the id text and a callback that asks for confirmation; a refused or declined
// delete writes nothing.
TEST_F(UserRules, DeleteRefusesAdminsAndTakesTheGrantsAlong) {
    const int64_t admin = addUser("root", "排课管理", 0);
    const int64_t tom = addUser("Tom", "排课管理", 1);
    Cnn.Execute("insert into e_userqxen values (1, ?, 1)", {tom});
    Cnn.Execute("insert into e_userqxen values (1, ?, 1)", {admin});
    // Counts every confirmation callback that is called, to show which deletes got as far as the
    // question.
    int asked = 0;
    // answer(yes) builds a callback that counts the call and returns yes; it holds asked by
    // reference, so it is only used inside this test.
    const auto answer = [&](bool yes) {
        return [&asked, yes] {
            ++asked;
            return yes;
        };
    };
    // No id, an unknown id and a non-numeric id all get the same refusal.
    for (const QString& id : {QString(), QString("999"), QString("abc")}) {
        const sys::Status none = users::DeleteUser(Cnn, id, answer(true));
        EXPECT_TRUE(none.refused()) << id.toStdString();
        EXPECT_EQ(none.message(), "请选择要删除的用户!");
    }
    // root is at level 0, which DeleteUser refuses outright.
    const sys::Status protectedAdmin = users::DeleteUser(Cnn, QString::number(admin), answer(true));
    EXPECT_TRUE(protectedAdmin.refused());
    EXPECT_EQ(protectedAdmin.message(), "超级用户拥有最高权限,不能删除!");
    EXPECT_EQ(asked, 0); // refusals come before the question
    // Answering no gives a refusal with no message, and the row stays.
    const sys::Status declined = users::DeleteUser(Cnn, QString::number(tom), answer(false));
    EXPECT_TRUE(declined.refused());
    EXPECT_EQ(declined.message(), "");
    EXPECT_EQ(count("select count(*) from e_user where id=?", {tom}), 1);
    // Deleting Tom also removes his e_userqxen rows, while root's grant row is left untouched.
    const sys::Status deleted = users::DeleteUser(Cnn, QString::number(tom), answer(true));
    EXPECT_TRUE(deleted.ok());
    EXPECT_EQ(deleted.message(), "删除用户成功!");
    // Only the declined and the confirmed delete reached the question; the four earlier refusals
    // never asked.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(count("select count(*) from e_user where id=?", {tom}), 0);
    EXPECT_EQ(count("select count(*) from e_userqxen where userid=?", {tom}), 0);
    EXPECT_EQ(count("select count(*) from e_userqxen where userid=?", {admin}), 1);
}

// Node text 管理员 or 超级用户 lists level 0 users, 普通用户 lists level 1, and any other text lists users
// whose module text or name equals it; rows come in the order added here.
TEST_F(UserRules, NodesListByRoleTextOrByModuleAndName) {
    addUser("root", "排课管理", 0);
    addUser("boss", "教务", 0);
    addUser("Tom", "排课管理", 1);
    // Its module text is 其他, yet it is listed under the 排课管理 node because its name equals that
    // text.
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
    // A node text with quotes is matched as a plain value, so it lists no one.
    EXPECT_EQ(names(users::UsersForNode(Cnn, "x' or '1'='1")), QStringList());
    // Module texts come once each, in the order first stored.
    EXPECT_EQ(users::ModuleTexts(Cnn), QStringList({"排课管理", "教务", "其他"}));
}

// A change of a user that another program (or 用户管理, for 用户设置) deleted
// meanwhile writes nothing and says so, naming the user; the same change of a
// user still there is done as before. The check is where the rows are
// written: a user deleted while the delete's question is open is told too.
TEST_F(UserRules, AChangeOfAUserDeletedMeanwhileWritesNothing) {
    db::Connection other; // a second program on the file
    other.Open(db::Connection::MakeConnectionString(dbPath(), testdb::kPassword));
    addUser("root", "排课管理", 0);
    // The one right item whose grant row rowsOf reports.
    const int64_t item = AddItem("M_KsPk");
    // what is stored for the user: the user row and the grant rows
    const auto rowsOf = [](int64_t id) {
        return Cnn
            .Scalar("select count(*) || '/' || (select group_concat(qxid || '=' || enable) from e_userqxen "
                    "where userid = ?) from e_user where id = ?",
                    {id, id})
            .toString();
    };
    // change gets the user id and a callback to run where the user should vanish; done is the
    // message expected when the user is still there.
    struct Case {
        const char* what;
        std::function<sys::Status(int64_t id, const std::function<void()>& meanwhile)> change;
        const char* done;
    } cases[] = {
        {"用户设置 保存",
         [&](int64_t id, const std::function<void()>& meanwhile) {
             // The user is deleted before the grants are written, so the write must find the row
             // gone.
             meanwhile();
             // The pair is the user id and the name shown, which the gone message names.
             return rights::SaveGrants(Cnn, {id, "小李"}, {{item, false}});
         },
         ""},
        {"用户设置 清除权限",
         [&](int64_t id, const std::function<void()>& meanwhile) {
             meanwhile();
             return sys::Status::From(rights::ClearGrants(Cnn, {id, "小李"}));
         },
         ""},
        {"用户管理 修改信息",
         [&](int64_t id, const std::function<void()>& meanwhile) {
             meanwhile();
             // The last argument is the name shown; the new name 小李2 would land in the table only
             // if the change went through.
             return users::ChangeUser(Cnn, QString::number(id), "小李2", "new pw", "排课管理", "普通用户",
                                      kFast, "小李");
         },
         "修改信息成功!"},
        {"用户管理 删除用户, deleted while its question is open",
         [&](int64_t id, const std::function<void()>& meanwhile) {
             // The deletion happens inside the confirmation, after the refusal checks and before
             // the rows are removed.
             return users::DeleteUser(
                 Cnn, QString::number(id),
                 [&] {
                     meanwhile();
                     return true;
                 },
                 "小李");
         },
         "删除用户成功!"},
    };
    // Each case runs once with the user deleted meanwhile and once with the user still there.
    for (const Case& c : cases) {
        for (const bool gone : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (gone ? ", the user gone" : ", the user there"));
            // Clears rows left by the previous run, including the 小李2 that a successful change
            // leaves.
            Cnn.Execute("delete from e_user where name like '小李%'");
            const int64_t id = addUser("小李", "排课管理", 1);
            // Enable 1, so an untouched grant shows as "=1" in rowsOf.
            Grant(item, id, 1);
            const sys::Status r = c.change(id, [&] {
                // an older program deletes the user only, leaving its grants
                if (gone) other.Execute("delete from e_user where id = ?", {id});
            });
            // The gone result names the user, the grant row is unchanged and no user row came back
            // under either name.
            if (gone) {
                EXPECT_TRUE(r.gone());
                EXPECT_EQ(r.message(), db::GoneText("用户“小李”"));
                EXPECT_EQ(rowsOf(id), "0/" + QString::number(item) + "=1"); // nothing written
                EXPECT_EQ(count("select count(*) from e_user where name like '小李%'"), 0);
            } else {
                // With the user still there, each change goes through with its usual message.
                EXPECT_TRUE(r.ok()) << r.message().toStdString();
                EXPECT_EQ(r.message(), QString::fromUtf8(c.done));
            }
        }
    }
    // without the name of a user shown (no row picked), a missing user is none
    EXPECT_EQ(users::ChangeUser(Cnn, "999", "x", "", "排课管理", "普通用户").message(), "请选择一个用户");
    // An unknown id without a shown name gets the ordinary "pick a user" refusal.
    EXPECT_EQ(users::DeleteUser(Cnn, "999", [] { return true; }).message(), "请选择要删除的用户!");
}

// The installation always keeps a user who can log in and reach 用户管理 (the
// 系统 menu and its item), whatever the level: no change of a user, of the
// grants or of the right items takes the last such user's log-in or rights.
TEST_F(UserRules, TheLastAdministratorKeepsLogInAndUserManagement) {
    // root is at level 0 and is the only user granted both M_Xt and M_User.
    const int64_t root = addUser("root", "排课管理", 0);
    const int64_t ann = addUser("ann", "排课管理", 1);
    const int64_t menu = AddItem("M_Xt"), user = AddItem("M_User"), plan = AddItem("M_KsPk");
    for (int64_t item : {menu, user, plan})
        Grant(item, root, 1);
    Grant(plan, ann, 1); // ann may not administer: no grant for 系统 and 用户管理
    // Only root can log in to the module and holds both grants.
    ASSERT_EQ(admins::Administrators(Cnn), std::vector<int64_t>{root});

    // A refused item for root; the import case below widens it to govern M_Xt.
    Grant(AddItem("M_Zw"), root, 0);
    const QString rootId = QString::number(root), annId = QString::number(ann);
    // users, grants and right items, as one text
    const auto stored = [] {
        return Cnn
            .Scalar("select group_concat(x, ';') from (select qx || '/' || pwd as x from e_user union all "
                    "select qxid || '/' || userid || '/' || enable from e_userqxen union all "
                    "select title || '/' || contra from e_userqx order by 1)")
            .toString();
    };
    // A separate file with its own key holding an e_userqx table, the source the import reads
    // from.
    const QString file = dir() + "/rights.dat";
    db::Connection::Create(file, "filekey",
                           "CREATE TABLE e_userqx (id integer primary key, title, detail, contra, "
                           "modname);");
    // Replaces the file's items with one row and imports them into Cnn.
    const auto importing = [&](const QString& title, const QString& contra) {
        db::Connection f;
        f.Open(db::Connection::MakeConnectionString(file, "filekey"));
        f.Execute("delete from e_userqx");
        f.Execute("insert into e_userqx (title, detail, contra) values (?, 'd', ?)", {title, contra});
        return sys::Status::From(rights::ImportRightItems(f, Cnn));
    };
    // refused marks a change that must be turned down with kLastAdministratorText.
    struct Case {
        const char* what;
        std::function<sys::Status()> change;
        bool refused;
    };
    const Case cases[] = {
        {"root's module text without 排课管理: no log-in",
         [&] {
             // The module text 教务 lacks 排课管理, so root could no longer log in there.
             return sys::Status::From(users::ChangeUser(Cnn, rootId, "root", "", "教务", "管理员", kFast));
         },
         true},
        {"root's grants without 用户管理",
         [&] {
             return rights::SaveGrants(Cnn, {root, "root"}, {{menu, true}, {user, false}, {plan, true}});
         },
         true},
        {"root's grants without the 系统 menu",
         [&] {
             return rights::SaveGrants(Cnn, {root, "root"}, {{menu, false}, {user, true}, {plan, true}});
         },
         true},
        {"root's grants cleared: nothing governed is allowed",
         [&] {
             return sys::Status::From(rights::ClearGrants(Cnn, {root, "root"}));
         },
         true},
        {"an imported item governing 用户管理 that root has no grant for",
         [&] { return importing("新的用户管理", "M_User"); }, true},
        {"an imported change of an item root is refused to govern 系统",
         [&] { return importing("M_Zw", "M_Zw,M_Xt"); }, true},
        {"root's module text still holding 排课管理",
         [&] {
             // A module text listing several modules still holds 排课管理, so this is allowed; its new
             // password is used for the log-in below.
             return sys::Status::From(
                 users::ChangeUser(Cnn, rootId, "root", "new pw", "排课管理,教务", "管理员", kFast));
         },
         false},
        {"ann loses what she never had",
         [&] {
             // ann holds neither grant, so clearing her grants takes nothing from any
             // administrator.
             return sys::Status::From(rights::ClearGrants(Cnn, {ann, "ann"}));
         },
         false},
    };
    for (const Case& c : cases) {
        // Snapshot taken before each change, to compare against after a refusal.
        const QString before = stored();
        const sys::Status r = c.change();
        EXPECT_EQ(r.refused(), c.refused) << c.what;
        if (c.refused) {
            EXPECT_EQ(r.message(), admins::kLastAdministratorText) << c.what;
            EXPECT_EQ(stored(), before) << c.what << ": nothing of it stays";
        } else {
            EXPECT_TRUE(r.ok()) << c.what << ": " << r.message().toStdString();
        }
        // Whatever the case did, root stays the only administrator.
        EXPECT_EQ(admins::Administrators(Cnn), std::vector<int64_t>{root}) << c.what;
    }
    // root can still log in, with the password set by the accepted change.
    EXPECT_TRUE(CheckLogin(Cnn, "root", "new pw", kModule).ok());

    // the last one that administers may not be deleted, whatever the level,
    // and is refused before the question
    Cnn.Execute("update e_user set admin = 1 where id = ?", {root});
    // root is now at level 1, so the level rule no longer applies and only the last-administrator
    // rule can refuse.
    bool asked = false;
    // The callback records that it was called and says yes.
    const sys::Status deleted = users::DeleteUser(Cnn, rootId, [&] { return asked = true; });
    EXPECT_TRUE(deleted.refused());
    EXPECT_EQ(deleted.message(), admins::kLastAdministratorText);
    EXPECT_FALSE(asked);
    // with a second one, either may go
    for (int64_t item : {menu, user})
        Grant(item, ann, 1);
    // ann now holds M_Xt, M_User and M_KsPk, so both are listed in id order.
    EXPECT_EQ(admins::Administrators(Cnn), (std::vector<int64_t>{root, ann}));
    // root loses 排课管理 log-in and goes to 普通用户; this is allowed because ann still administers.
    const users::UserResult moved = users::ChangeUser(Cnn, rootId, "root", "", "教务", "普通用户", kFast);
    EXPECT_TRUE(moved.ok()) << moved.message().toStdString();
    EXPECT_TRUE(admins::IsLastAdministrator(Cnn, ann));
    // The same change of ann would leave no administrator; it is refused with the focus on the
    // module box.
    const users::UserResult shut = users::ChangeUser(Cnn, annId, "ann", "", "教务", "普通用户", kFast);
    EXPECT_EQ(shut.message(), admins::kLastAdministratorText);
    EXPECT_EQ(shut.focus(), users::kModuleBox);
}

// Log-in checks run against the same test database fixture.
class LogInCheck : public testdb::DbTest {};

// A refusal costs the same work whether or not the name exists: an unknown
// name is checked against a hash of the stored cost, so timing tells nothing.
TEST_F(LogInCheck, UnknownNamesCostOneVerificationLikeKnownOnes) {
    // The helper takes name, password, level, then module text; outsider is stored with a module
    // other than kModule.
    AddUser("zhangsan", "Secret pw", 0);
    AddUser("outsider", "pw", 1, "其他模块");
    struct Case {
        const char* name;
        const char* pw;
    } cases[] = {{"zhangsan", "wrong"}, {"nobody", "wrong"}, {"outsider", "pw"}, {"ZHANGSAN", "Secret pw"}};
    // Covers a wrong password, an unknown name, a wrong module and a right name in other letter
    // case; each must cost exactly one derivation.
    for (const Case& c : cases) {
        // Clears the shared log-in values so each check starts alike.
        ResetGlobals();
        const uint64_t before = sys::PasswordDerivations();
        static_cast<void>(CheckLogin(Cnn, c.name, c.pw, kModule)); // only its cost counts here
        EXPECT_EQ(sys::PasswordDerivations() - before, 1u) << c.name;
    }
    // the stand-in hash has the stored cost and matches no password
    const QString stored = Cnn.Scalar("SELECT pwd FROM e_user WHERE name='zhangsan'").toString();
    EXPECT_EQ(sys::UnmatchableHash(stored).section('$', 1, 1), "1000");
    // Without a stored hash, the current PasswordIterations is used in that same field.
    EXPECT_EQ(sys::UnmatchableHash(QString()).section(QChar(36), 1, 1),
              QString::number(sys::PasswordIterations()));
    EXPECT_FALSE(sys::VerifyPassword(QString(), sys::UnmatchableHash(stored)));
}

// Names match without letter case, passwords match exactly, even down to a trailing blank.
TEST_F(LogInCheck, CheckLoginMatchesNameWithoutCaseAndPasswordExactly) {
    const int64_t admin = AddUser("zhangsan", "Secret pw", 0);
    AddUser("outsider", "pw", 1, "其他模块");
    const int64_t level = AddUser("lisi", "black or white");
    // A level column of NULL is read as 普通用户, and the user can still log in.
    Cnn.Execute("UPDATE e_user SET admin = NULL WHERE id = ?", {level});

    struct Case {
        const char* name;
        const char* pw;
        bool ok;
    };
    const Case cases[] = {
        {"ZhangSan", "Secret pw", true},   {"zhangsan", "secret pw", false},
        {"zhangsan", "Secret pw ", false}, {"zhangsan", "wrong", false},
        {"nobody", "Secret pw", false},    {"outsider", "pw", false},
        {"lisi", "black or white", true},  {"LISI", "BLACK OR WHITE", false},
    };
    for (const Case& c : cases) {
        ResetGlobals();
        const auto r = CheckLogin(Cnn, c.name, c.pw, kModule);
        EXPECT_EQ(r.ok(), c.ok) << c.name << " / " << c.pw;
        if (!c.ok) {
            EXPECT_TRUE(r.refused());
        }
        EXPECT_TRUE(UserId.isNull()); // the check itself sets no shared value
    }
    // A successful check carries the row id, the level text and the module.
    const auto a = CheckLogin(Cnn, "zhangsan", "Secret pw", kModule);
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a.value().id.toInt(), admin);
    EXPECT_EQ(a.value().level, "管理员");
    EXPECT_EQ(a.value().module, kModule);
    const auto l = CheckLogin(Cnn, "lisi", "black or white", kModule);
    ASSERT_TRUE(l.ok());
    EXPECT_EQ(l.value().level, "普通用户"); // admin empty
}

// Two rows whose names differ only in letter case: each password finds its own row.
TEST_F(LogInCheck, TwoRowsWithOneNameAcceptEitherPassword) {
    const int64_t a = AddUser("wang", "first");
    const int64_t b = AddUser("Wang", "second");
    const auto second = CheckLogin(Cnn, "WANG", "second", kModule),
               first = CheckLogin(Cnn, "wang", "first", kModule);
    ASSERT_TRUE(second.ok());
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(second.value().id.toInt(), b);
    EXPECT_EQ(first.value().id.toInt(), a);
}

TEST_F(LogInCheck, ClearTextPasswordInTheTableNeverMatches) {
    // The pwd column holds plain text, not hash form, so even the identical input is refused.
    Cnn.Execute("INSERT INTO e_user (name, pwd, qx, admin) VALUES ('old', 'plain', '排课管理', 0)");
    EXPECT_TRUE(CheckLogin(Cnn, "old", "plain", kModule).refused());
}

// TwoUsers supplies the ids user and other used below.
class RightsLookup : public TwoUsers {};

// ContraNames splits the list at commas and matches an element exactly, ignoring letter case; an
// empty name matches nothing, not even an empty element.
TEST(RightsContra, NamesMatchedWithoutLetterCaseAndWithoutTrimming) {
    EXPECT_TRUE(ContraNames("M_KsPk,M_KbTz", "M_KbTz"));
    EXPECT_TRUE(ContraNames("m_kspk", "M_KsPk"));
    EXPECT_FALSE(ContraNames("M_KsPk, M_KbTz", "M_KbTz")); // the blank stays part of the name
    EXPECT_FALSE(ContraNames("M_KsPkX", "M_KsPk"));
    EXPECT_FALSE(ContraNames("MxKsPk", "M_KsPk")); // no wildcard in names
    EXPECT_FALSE(ContraNames("", ""));
    EXPECT_FALSE(ContraNames("a,,b", ""));
}

// A name governed by any item needs a grant of 1 for that user on every such item; no row, NULL,
// "2", a grant only for another user, or a second row of 0 all refuse. Items of another module or
// with an empty module are ignored, and an ungoverned or empty name is allowed.
TEST_F(RightsLookup, LookupFailsClosed) {
    const int64_t granted = AddItem("M_KsPk,M_KbTz");
    Grant(granted, user, 1);
    const int64_t refused = AddItem("M_User");
    Grant(refused, user, 0);
    AddItem("M_Zw"); // no grant row for this user
    const int64_t nullGrant = AddItem("M_Zc");
    Grant(nullGrant, user, db::Variant());
    const int64_t otherUsers = AddItem("M_Fl");
    Grant(otherUsers, other, 1);
    const int64_t twoItemsA = AddItem("M_Jb");
    Grant(twoItemsA, user, 1);
    const int64_t twoItemsB = AddItem("M_Jb,M_Jyz");
    Grant(twoItemsB, user, 0);
    const int64_t textTwo = AddItem("M_Jsxx");
    Grant(textTwo, user, "2");
    const int64_t doubled = AddItem("M_Bjxx");
    Grant(doubled, user, 1);
    Grant(doubled, user, 0); // two grant rows for one item: the refusal wins
    // The second argument is the item's module; items outside kModule do not govern.
    const int64_t foreign = AddItem("M_Xkxx", "其他模块");
    Grant(foreign, user, 0);
    const int64_t noModule = AddItem("M_Jxjh", "");
    Grant(noModule, user, 0);

    struct Case {
        const char* name;
        bool want;
    };
    const Case cases[] = {
        {"M_KsPk", true}, {"m_kbtz", true}, {"M_User", false}, {"M_Zw", false},   {"M_Zc", false},
        {"M_Fl", false},  {"M_Jb", false},  {"M_Jyz", false},  {"M_Jsxx", false}, {"M_Bjxx", false},
        {"M_Xkxx", true}, {"M_Jxjh", true}, {"M_PkJh", true},  {"", true},
    };
    // Without a user argument, GetRight looks up the current user.
    for (const Case& c : cases)
        EXPECT_EQ(GetRight(Cnn, c.name), c.want) << c.name;
    // another user, given explicitly
    EXPECT_TRUE(GetRight(Cnn, "M_Fl", other));
    // other holds no grant for M_KsPk, so the lookup refuses.
    EXPECT_FALSE(GetRight(Cnn, "M_KsPk", other));
}

// A missing grant table throws a DbError and answers neither yes nor no.
TEST_F(RightsLookup, BrokenTableThrows) {
    Cnn.Execute("DROP TABLE e_userqxen");
    EXPECT_THROW(GetRight(Cnn, "M_KsPk"), db::DbError);
}
