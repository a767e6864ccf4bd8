#pragma once
// Users and their tree, for the rights editor and the user manager: the tree
// of module > role > user, the rows a node lists, and the user manager's
// rules for adding, changing and deleting users. Passwords are stored only as
// salted hashes and never read back.
#include "db/Connection.h"
#include "db/Variant.h"
#include "sys/Result.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace users {

inline const QString kAdminText = QStringLiteral("管理员");
inline const QString kUserText = QStringLiteral("普通用户");
inline const QString kModule = QStringLiteral("排课管理");
inline const QString kPasswordMask = QStringLiteral("******");

// How a message names a user: 用户“小李”.
QString UserName(const QString& name);

// "管理员" for a stored level 0, "普通用户" for anything else.
QString RoleText(const db::Variant& admin);
bool IsAdminLevel(const db::Variant& admin);

// ---- the user tree ---------------------------------------------------------------------
// The condition texts the nodes carry as tags differ between the two windows:
// the rights editor writes the role and the id as bare numbers, the user
// manager as quoted texts. No query reads a tag: the nodes carry their values.
enum class TagStyle { RightsEditor, UserManager };
enum class NodeKind { Module, Role, User, Other };

struct TreeNode {
    NodeKind kind = NodeKind::Other;
    QString key, parentKey, text, tag;
    int image = 0; // 2 module, 3 role, 4 user
    db::Variant qx, admin, userId;
};

// Module nodes, each followed by its role nodes, each followed by its users,
// in the order the database returns them (GetInfo's fill).
std::vector<TreeNode> BuildUserTree(db::Connection& cnn, TagStyle style);
// The second level below a module node: its role nodes, each followed by its users.
void GetInfoAdmin(db::Connection& cnn, const TreeNode& module, TagStyle style, std::vector<TreeNode>& out);
// The third level below a role node: its user nodes.
void GetInfoUser(db::Connection& cnn, const TreeNode& role, TagStyle style, std::vector<TreeNode>& out);
// The level a key or tag names by its first TAB part ("qx", "admin", "us"), letter case ignored.
NodeKind KindOfKey(const QString& key);
QString ModuleKey(const db::Variant& qx);
QString RoleKey(const db::Variant& admin, const QString& moduleKey);
QString UserKey(const QString& name, const QString& roleKey);

// The items a node lists in the rights editor: for a module node one per user
// (its role's text, standing for the role node), for a role node one per user.
struct NodeItem {
    QString text;
    QString tag; // key of the tree node the item stands for
};
std::vector<NodeItem> ModuleNodeItems(db::Connection& cnn, const db::Variant& qx, const QString& moduleKey);
std::vector<NodeItem> RoleNodeItems(db::Connection& cnn, const db::Variant& qx, const db::Variant& admin,
                                    const QString& roleKey);

// ---- the user manager ----------------------------------------------------------------------
struct UserRow {
    db::Variant id;
    QString name;
    QString qx;
    db::Variant admin;
};
// The users a clicked node of the user manager lists, by the node's text: a
// role text lists that role in every module, any other text the users of
// that module or the user of that name.
std::vector<UserRow> UsersForNode(db::Connection& cnn, const QString& nodeText);
// The module texts users already have.
QStringList ModuleTexts(db::Connection& cnn);

// A refused add or change names the box that takes the focus (the window's
// control name); a name another user already has also clears the name box
// (ClearsName).
using UserResult = sys::Status;
inline const QString kNameTakenOnAdd = QStringLiteral("已有相同的用户!");
inline const QString kNameTakenOnChange = QStringLiteral("已存在此用户!");
// Whether the refusal is for a name another user already has.
bool ClearsName(const UserResult& r);
inline const QString kIdBox = QStringLiteral("txtYHBH");
inline const QString kNameBox = QStringLiteral("txtYHXM");
inline const QString kPasswordBox = QStringLiteral("txtYHMM");
inline const QString kModuleBox = QStringLiteral("comGLQX");
inline const QString kRoleBox = QStringLiteral("comYHQX");

// Passwords are hashed at the installation's strength (sys::PasswordIterations).
inline constexpr int kInstalledStrength = 0;

// 添加用户. role is the role box's text ("" when none is chosen).
UserResult AddUser(db::Connection& cnn, const QString& name, const QString& password, const QString& qx,
                   const QString& role, int hashIterations = kInstalledStrength);
// 修改信息 of the user whose id is idText. An empty password keeps the stored one.
// Refused when it would leave no user who administers the installation
// (admins::KeepingAnAdministrator). The stored user is checked again in the
// write: a user the window showed under shownName and deleted meanwhile is
// refused as gone (db::GoneText), writing nothing; without a name shown, a
// missing user is refused with "请选择一个用户".
UserResult ChangeUser(db::Connection& cnn, const QString& idText, const QString& name,
                      const QString& password, const QString& qx, const QString& role,
                      int hashIterations = kInstalledStrength, const QString& shownName = QString());
// 删除用户: refused for a missing user, a 管理员 or the last user who
// administers the installation; then, when confirm returns true, deletes the
// user and the user's grants together, checking all of it again in the
// write. A "no" refuses without a word. A user shown under shownName and
// deleted meanwhile is refused as gone, as a change is.
sys::Status DeleteUser(db::Connection& cnn, const QString& idText, const std::function<bool()>& confirm = {},
                       const QString& shownName = QString());

} // namespace users
