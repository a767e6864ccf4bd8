/*
 * Holds the user manager's rules over the e_user table: the key and tag texts of the user tree,
 * the queries that fill it, and adding, changing and deleting users. The tree is built depth first
 * from the distinct module (qx) values, each followed by its admin levels and each level by its
 * users, with keys that nest the parent's key. Add, change and delete check their fields before
 * touching the table. Change and delete repeat their stored-user checks inside
 * admins::KeepingAnAdministrator, where a thrown db::Refusal becomes the returned status.
 */
#include "shell/Users.h"

#include "shell/Administrators.h"
#include "shell/Helpers.h"
#include "db/Recordset.h"
#include "db/Write.h"
#include "sys/System.h"

#include <limits>

namespace users {

namespace {
const QChar TAB('\t');

// A user number as typed: a whole number of at least 1; Null for anything else.
db::Variant idOf(const QString& idText) {
    // With the lower bound 1, "0" gives Null, just as text that is not a whole number does.
    const auto id = WholeNumber(idText, 1, std::numeric_limits<int64_t>::max());
    return id ? db::Variant(*id) : db::Variant();
}
} // namespace

QString UserName(const QString& name) {
    return QStringLiteral("用户“%1”").arg(name);
}

bool IsAdminLevel(const db::Variant& admin) {
    // Only a stored 0 is the admin level; Null and an empty text are excluded before the number is
    // read, and 1 is an ordinary user.
    return !admin.isNull() && admin.toString() != "" && admin.toInt() == 0;
}
QString RoleText(const db::Variant& admin) {
    return IsAdminLevel(admin) ? kAdminText : kUserText;
}

NodeKind KindOfKey(const QString& key) {
    const QString first = key.section(TAB, 0, 0).toLower();
    if (first == "qx") return NodeKind::Module;
    if (first == "admin") return NodeKind::Role;
    if (first == "us") return NodeKind::User;
    return NodeKind::Other;
}

QString ModuleKey(const db::Variant& qx) {
    return QStringLiteral("qx") + TAB + qx.toString();
}
QString RoleKey(const db::Variant& admin, const QString& moduleKey) {
    // The module key is appended with no tab between, so admin 0 under the module key "qx", TAB,
    // "M" gives "admin", TAB, "0qxM" with the tab kept; a user key nests the role key the same
    // way. KindOfKey reads only the text before the first tab, so nesting never changes the kind.
    return QStringLiteral("admin") + TAB + admin.toString() + moduleKey;
}
QString UserKey(const QString& name, const QString& roleKey) {
    return QStringLiteral("us") + TAB + name + roleKey;
}

void GetInfoUser(db::Connection& cnn, const TreeNode& role, TagStyle style, std::vector<TreeNode>& out) {
    // IS rather than = lets a Null module or level match the users whose column is also Null.
    db::Recordset us = cnn.Query(QStringLiteral("select id,name from e_user where qx IS ? and admin IS ?"),
                                 {role.qx, role.admin});
    for (; !us.Eof(); us.MoveNext()) {
        TreeNode u;
        u.kind = NodeKind::User;
        u.qx = role.qx;
        u.admin = role.admin;
        u.userId = us[0];
        u.text = us[1].toString();
        u.key = UserKey(u.text, role.key);
        u.parentKey = role.key;
        // The rights-editor style puts the bare id after "  id="; the other style quotes it with
        // db::QuoteText.
        u.tag = style == TagStyle::RightsEditor
                    ? QStringLiteral("  id=") + u.userId.toString()
                    : QStringLiteral("  id=") + db::QuoteText(u.userId.toString());
        u.image = 4;
        out.push_back(u);
    }
}

void GetInfoAdmin(db::Connection& cnn, const TreeNode& module, TagStyle style, std::vector<TreeNode>& out) {
    db::Recordset roles =
        cnn.Query(QStringLiteral("select distinct admin from e_user where qx IS ?"), {module.qx});
    for (; !roles.Eof(); roles.MoveNext()) {
        TreeNode r;
        r.kind = NodeKind::Role;
        r.qx = module.qx;
        r.admin = roles[0];
        r.key = RoleKey(r.admin, module.key);
        r.parentKey = module.key;
        r.text = RoleText(r.admin);
        r.tag = style == TagStyle::RightsEditor
                    ? module.tag + QStringLiteral(" and admin=") + r.admin.toString()
                    : module.tag + QStringLiteral(" and admin=") + db::QuoteText(r.admin.toString());
        r.image = 3;
        out.push_back(r);
        // Each level's users are appended right after their level node, so every parent comes
        // before its children in the list.
        GetInfoUser(cnn, r, style, out);
    }
}

std::vector<TreeNode> BuildUserTree(db::Connection& cnn, TagStyle style) {
    std::vector<TreeNode> nodes;
    db::Recordset mods = cnn.Query(QStringLiteral("select distinct qx from e_user"));
    for (; !mods.Eof(); mods.MoveNext()) {
        TreeNode m;
        m.kind = NodeKind::Module;
        m.qx = mods[0];
        m.key = ModuleKey(m.qx);
        m.text = m.qx.toString();
        // The module tag is "qx=" with the quoted module; each role tag adds " and admin=" and the
        // level to it.
        m.tag = QStringLiteral("qx=") + db::QuoteText(m.qx.toString());
        m.image = 2;
        nodes.push_back(m);
        GetInfoAdmin(cnn, m, style, nodes);
    }
    return nodes;
}

std::vector<NodeItem> ModuleNodeItems(db::Connection& cnn, const db::Variant& qx, const QString& moduleKey) {
    std::vector<NodeItem> items;
    db::Recordset rs = cnn.Query(QStringLiteral("select admin from e_user where qx IS ?"), {qx});
    for (; !rs.Eof(); rs.MoveNext())
        items.push_back({RoleText(rs[0]), RoleKey(rs[0], moduleKey)});
    return items;
}

std::vector<NodeItem> RoleNodeItems(db::Connection& cnn, const db::Variant& qx, const db::Variant& admin,
                                    const QString& roleKey) {
    std::vector<NodeItem> items;
    db::Recordset rs =
        cnn.Query(QStringLiteral("select id,name from e_user where qx IS ? and admin IS ?"), {qx, admin});
    for (; !rs.Eof(); rs.MoveNext())
        items.push_back({rs[1].toString(), UserKey(rs[1].toString(), roleKey)});
    return items;
}

std::vector<UserRow> UsersForNode(db::Connection& cnn, const QString& t) {
    db::Recordset rs;
    // A role text selects by level: the user text means admin=1, while the admin text and 超级用户
    // mean admin=0. Any other text, a module or a user name, matches on qx or name, so a text that
    // is both matches users of either kind.
    if (t == kAdminText || t == QStringLiteral("超级用户") || t == kUserText) {
        const int r = t == kUserText ? 1 : 0;
        rs = cnn.Query(QStringLiteral("select id, name, qx, admin from e_user where admin=?"), {r});
    } else {
        rs = cnn.Query(QStringLiteral("select id, name, qx, admin from e_user where qx=? or name=?"), {t, t});
    }
    std::vector<UserRow> out;
    for (; !rs.Eof(); rs.MoveNext())
        out.push_back({rs[0], rs[1].toString(), rs[2].toString(), rs[3]});
    return out;
}

QStringList ModuleTexts(db::Connection& cnn) {
    QStringList out;
    db::Recordset rs = cnn.Query(QStringLiteral("select distinct qx from e_user"));
    for (; !rs.Eof(); rs.MoveNext())
        if (!rs[0].isNull()) out << rs[0].toString();
    return out;
}

namespace {
// Whether another user (any id but exceptId) has the name, letter case
// ignored the way the log-in ignores it.
bool nameTaken(db::Connection& cnn, const QString& name, const db::Variant& exceptId) {
    // Compared in memory after upper-casing both sides, over every row, so "li" collides with a
    // stored "LI".
    const QString wanted = name.toUpper();
    db::Recordset rs = cnn.Query(QStringLiteral("select id, name from e_user"));
    for (; !rs.Eof(); rs.MoveNext()) {
        // A change skips the user's own row, so keeping one's own name, or changing only its case,
        // is not a collision.
        if (!exceptId.isNull() && rs[0].toInt() == exceptId.toInt()) continue;
        if (rs[1].toString().toUpper() == wanted) return true;
    }
    return false;
}

UserResult refuse(const QString& text, const QString& focus = QString()) {
    return UserResult::Refused(text, focus);
}

// The empty-field checks shared by add and change; Done when none is missing.
UserResult fieldsMissing(const QString& name, const QString* password, const QString& qx,
                         const QString& role) {
    // The checks run in this order and the first failure wins, naming the box to focus. Name and
    // module are trimmed for the test but the password is not, so a password of spaces passes; the
    // null pointer that a change passes skips the password check.
    if (name.trimmed().isEmpty()) return refuse(QStringLiteral("请填写用户名!"), kNameBox);
    if (password && password->isEmpty()) return refuse(QStringLiteral("请填写用户密码!"), kPasswordBox);
    if (qx.trimmed().isEmpty()) return refuse(QStringLiteral("请选择管理权限!"), kModuleBox);
    if (role != kAdminText && role != kUserText) return refuse(QStringLiteral("请选择用户权限!"), kRoleBox);
    return UserResult::Done();
}

QString hashOrThrow(const QString& password, int hashIterations) {
    // An empty hash marks failure; throwing keeps any insert or update from running without a
    // hash.
    const QString hash = sys::HashPassword(password, hashIterations);
    if (hash.isEmpty())
        throw db::DbError(db::DbError::Kind::Sql, QStringLiteral("系统无法产生随机数，没有保存密码。"));
    return hash;
}
} // namespace

bool ClearsName(const UserResult& r) {
    return r.refused() && (r.message() == kNameTakenOnAdd || r.message() == kNameTakenOnChange);
}

UserResult AddUser(db::Connection& cnn, const QString& nameIn, const QString& password, const QString& qx,
                   const QString& role, int hashIterations) {
    if (UserResult missing = fieldsMissing(nameIn, &password, qx, role); !missing) return missing;
    const QString name = nameIn.trimmed();
    // Names are unique without regard to letter case, as the log-in compares them.
    if (nameTaken(cnn, name, db::Variant())) return refuse(kNameTakenOnAdd, kNameBox);
    // An add never creates an administrator: the row below is always inserted at level 1, and
    // hashing comes only after every check has passed.
    if (role == kAdminText) return refuse(QStringLiteral("管理员是唯一的,不能添加!"));
    const QString hash = hashOrThrow(password, hashIterations);
    cnn.Execute(QStringLiteral("insert into e_user (name, pwd, qx, admin) values (?,?,?,1)"),
                {name, hash, qx});
    return UserResult::Done({}, QStringLiteral("添加用户成功!"));
}

namespace {
// The stored user a change or a delete is about, as shown: refused as gone
// when the window showed it by name, else with the text for no user.
db::Recordset storedUser(db::Connection& cnn, const db::Variant& id, const QString& shownName,
                         const QString& noneText) {
    db::Recordset stored = cnn.Query(QStringLiteral("select admin from e_user where id=?"), {id});
    if (!stored.Eof()) return stored;
    // With no name shown there is no user to call gone, so the plain noneText refusal is raised;
    // otherwise the refusal names the shown user as gone.
    if (shownName.isEmpty()) throw db::Refusal(noneText);
    throw db::Refusal(db::GoneText(UserName(shownName)), true);
}

// The box a refused change puts the focus in.
QString changeFocus(const QString& refusal) {
    if (refusal == kNameTakenOnChange) return kNameBox;
    if (refusal == admins::kLastAdministratorText) return kModuleBox;
    return QString();
}
} // namespace

UserResult ChangeUser(db::Connection& cnn, const QString& idText, const QString& nameIn,
                      const QString& password, const QString& qx, const QString& role, int hashIterations,
                      const QString& shownName) {
    if (idText.trimmed().isEmpty()) return refuse(QString());
    const db::Variant id = idOf(idText);
    if (id.isNull()) return refuse(kBadNumberText, kIdBox);
    if (UserResult missing = fieldsMissing(nameIn, nullptr, qx, role); !missing) return missing;
    const QString name = nameIn.trimmed();
    const int admin = role == kAdminText ? 0 : 1;
    // The hash is made before the transaction; an empty password keeps the stored one by taking
    // the update without pwd.
    const QString hash = password.isEmpty() ? QString() : hashOrThrow(password, hashIterations);
    // What the stored user allows is checked where it is written, so that a
    // user deleted or changed meanwhile is told. A module text without
    // 排课管理 would shut the user out of the log-in.
    const sys::Status kept = admins::KeepingAnAdministrator(cnn, [&] {
        db::Recordset stored = storedUser(cnn, id, shownName, QStringLiteral("请选择一个用户"));
        // The protection looks at the stored level of the user being changed.
        if (IsAdminLevel(stored[0]) && role != kAdminText)
            throw db::Refusal(QStringLiteral("管理员权限不能修改!"));
        if (nameTaken(cnn, name, id)) throw db::Refusal(kNameTakenOnChange);
        if (hash.isEmpty())
            cnn.Execute(QStringLiteral("update e_user set name=?, qx=?, admin=? where id=?"),
                        {name, qx, admin, id});
        else
            cnn.Execute(QStringLiteral("update e_user set name=?, pwd=?, qx=?, admin=? where id=?"),
                        {name, hash, qx, admin, id});
    });
    // A gone user's status is returned as it is; any other refusal is rebuilt with the focus box
    // changeFocus picks, such as the name box for a taken name.
    if (kept.gone()) return kept;
    if (!kept) return refuse(kept.message(), changeFocus(kept.message()));
    return UserResult::Done({}, QStringLiteral("修改信息成功!"));
}

sys::Status DeleteUser(db::Connection& cnn, const QString& idText, const std::function<bool()>& confirm,
                       const QString& shownName) {
    const QString none = QStringLiteral("请选择要删除的用户!");
    if (idText.trimmed().isEmpty()) return sys::Status::Refused(none);
    // A text that is not a valid number gives Null, finds no stored row in check and is refused as
    // no selection, or as gone when a name was shown.
    const db::Variant id = idOf(idText);
    const auto check = [&] {
        db::Recordset stored = storedUser(cnn, id, shownName, none);
        if (IsAdminLevel(stored[0])) throw db::Refusal(QStringLiteral("超级用户拥有最高权限,不能删除!"));
    };
    // The first check runs outside any transaction so that a refused delete asks for no
    // confirmation; its Refusal is turned into a status here by hand.
    try {
        check();
    } catch (const db::Refusal& r) {
        return r.Outcome();
    }
    if (admins::IsLastAdministrator(cnn, id.toInt()))
        return sys::Status::Refused(admins::kLastAdministratorText);
    // A null confirm deletes without asking; declining returns a refusal with an empty text.
    if (confirm && !confirm()) return sys::Status::Refused(QString());
    // checked again where it is deleted: the user, the level and that
    // another user still administers the installation
    const sys::Status kept = admins::KeepingAnAdministrator(cnn, [&] {
        check();
        // check is repeated so that a user removed or made administrator since the confirmation is
        // still refused; grant rows go before the user row, so none is left for the deleted id.
        cnn.Execute(QStringLiteral("delete from e_userqxen where userid=?"), {id});
        cnn.Execute(QStringLiteral("delete from e_user where id=?"), {id});
    });
    if (!kept) return kept;
    return sys::Status::Done({}, QStringLiteral("删除用户成功!"));
}

} // namespace users
