/*
 * Reads and writes the right items (e_userqx) and the per-user grant rows (e_userqxen) for the
 * rights editor. RightsOfUser joins the two in memory and hides items whose controls are all ones
 * IsRightFree exempts. Saving grants, clearing grants and importing items from a second connection
 * opened by OpenRightsFile each run inside admins::KeepingAnAdministrator, whose status they
 * return. List tags pack an item id and a user id into one tab-separated text that the Tag
 * functions split again.
 */
#include "shell/RightsAdmin.h"

#include "shell/Administrators.h"
#include "shell/Rights.h"
#include "shell/Users.h"
#include "db/Recordset.h"
#include "db/Write.h"
#include "sys/System.h"

#include <QHash>

namespace rights {

namespace {
const QChar TAB('\t');

// An item whose every control is one that no right governs.
bool governsNothing(const QString& contra) {
    // Empty entries are dropped, so ",M_Close," counts as the single name M_Close; an item with no
    // names at all, empty or only commas, returns false and stays listed.
    const QStringList names = contra.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (names.isEmpty()) return false;
    for (const QString& n : names)
        if (!IsRightFree(n)) return false;
    return true;
}
} // namespace

std::vector<RightRow> RightsOfUser(db::Connection& cnn, const db::Variant& userId) {
    // The user's grant per item: the first row of each item decides.
    QHash<int64_t, bool> granted;
    if (!userId.isNull()) {
        db::Recordset g = cnn.Query(
            QStringLiteral("select qxid, enable from e_userqxen where userid=? order by rowid"), {userId});
        // Rows come in rowid order and the first row seen for an item decides; later rows for the
        // same qxid are ignored, and a row with a Null qxid is skipped.
        for (; !g.Eof(); g.MoveNext()) {
            const int64_t item = g[0].toInt();
            if (g[0].isNull() || granted.contains(item)) continue;
            const db::Variant e = g[1];
            // A grant needs enable to be non-Null, non-empty and to read as exactly 1 both as a
            // whole number and as a real, so 0, 1.5 or an empty text all count as not granted.
            granted.insert(item, !e.isNull() && e.toString() != "" && e.toInt() == 1 && e.toDouble() == 1.0);
        }
    }
    std::vector<RightRow> rows;
    db::Recordset rs = cnn.Query(QStringLiteral("select id, title, detail, contra from e_userqx"));
    for (; !rs.Eof(); rs.MoveNext()) {
        if (governsNothing(rs[3].toString())) continue; // an item of 退出 from an older database
        RightRow r;
        r.id = rs[0].toInt();
        r.title = rs[1].toString();
        r.detail = rs[2].toString();
        r.granted = granted.value(r.id, false);
        rows.push_back(r);
    }
    return rows;
}

QString RightItemTag(int64_t itemId, const db::Variant& userId) {
    // For item 12 and user 7 the tag is "en", TAB, "12", TAB, "7"; TagItemId then gives 12 and
    // TagUserId gives "7".
    return QStringLiteral("en") + TAB + QString::number(itemId) + TAB + userId.toString();
}
bool IsRightItemTag(const QString& tag) {
    return tag.section(TAB, 0, 0) == QStringLiteral("en");
}
int64_t TagItemId(const QString& tag) {
    return tag.section(TAB, 1, 1).toLongLong();
}
QString TagUserId(const QString& tag) {
    return tag.section(TAB, 2, 2);
}

namespace {
// Inside the write: the user is still there.
void requireUser(db::Connection& cnn, const ShownUser& user) {
    db::RequireRecord(cnn, {QStringLiteral("e_user"), user.id, users::UserName(user.name)});
}
} // namespace

sys::Status SaveGrants(db::Connection& cnn, const ShownUser& user, const std::vector<Grant>& grants) {
    return admins::KeepingAnAdministrator(cnn, [&] {
        requireUser(cnn, user);
        // requireUser runs first, so a user deleted meanwhile gets nothing written; deleting
        // before inserting makes the given list the whole set of grant rows, and an item listed
        // twice gets two rows.
        cnn.Execute(QStringLiteral("delete from e_userqxen where userid=?"), {user.id});
        for (const Grant& g : grants)
            cnn.Execute(QStringLiteral("insert into e_userqxen (qxid, userid, enable) values (?,?,?)"),
                        {db::Variant(g.itemId), user.id, g.enable ? 1 : 0});
    });
}

sys::Result<int64_t> ClearGrants(db::Connection& cnn, const ShownUser& user) {
    int64_t cleared = 0;
    const sys::Status kept = admins::KeepingAnAdministrator(cnn, [&] {
        requireUser(cnn, user);
        cleared = cnn.Execute(QStringLiteral("delete from e_userqxen where userid=?"), {user.id});
    });
    if (!kept) return sys::Result<int64_t>::From(kept);
    return sys::Result<int64_t>::Done(cleared);
}

void OpenRightsFile(db::Connection& file, const QString& path, const QString& password) {
    file.Close();
    // Only a null password falls back to the stored setting; an empty but non-null password is
    // used as given.
    const QString key = password.isNull() ? sys::Setting(QStringLiteral("RightsFilePassword")) : password;
    file.Open(db::Connection::MakeConnectionString(path, key));
}

sys::Result<ImportResult> ImportRightItems(db::Connection& file, db::Connection& cnn,
                                           const QString& defaultModule) {
    db::Recordset src = file.Query(QStringLiteral("select * from e_userqx"));
    // FieldIndex is negative for a column the file lacks; only title is required, and a missing
    // column otherwise reads as empty text through text, or as Null in the insert.
    const int fTitle = src.FieldIndex(QStringLiteral("title"));
    const int fDetail = src.FieldIndex(QStringLiteral("detail"));
    const int fContra = src.FieldIndex(QStringLiteral("contra"));
    const int fMod = src.FieldIndex(QStringLiteral("modname"));
    if (fTitle < 0)
        throw db::DbError(db::DbError::Kind::Sql,
                          QStringLiteral("权限定义文件的 e_userqx 表中没有 title 字段。"));
    auto text = [&](int i) { return i < 0 ? QString() : src[i].toString(); };

    ImportResult result;
    const sys::Status kept = admins::KeepingAnAdministrator(cnn, [&] {
        for (; !src.Eof(); src.MoveNext()) {
            const QString title = text(fTitle); // an empty title is an item like any other
            const QString detail = text(fDetail), contra = text(fContra);
            // When several stored items share a title in different letter case, only the one with
            // the lowest id is considered. The lookup runs on the same connection inside the
            // transaction, so a later file row with the same title finds the item an earlier row
            // just added and can only update it.
            db::Recordset found = cnn.Query(
                QStringLiteral(
                    "select id, detail, contra from e_userqx where title = ? COLLATE NOCASE order by id"),
                {title});
            if (found.Eof()) {
                const QString mod = text(fMod).isEmpty() ? defaultModule : text(fMod);
                cnn.Execute(
                    QStringLiteral("insert into e_userqx (title, detail, contra, modname) values (?,?,?,?)"),
                    {title, fDetail < 0 ? db::Variant() : src[fDetail],
                     fContra < 0 ? db::Variant() : src[fContra], mod});
                ++result.added;
                continue;
            }
            const db::Variant id = found[0];
            bool changed = false;
            const QString oldDetail = found[1].toString(), oldContra = found[2].toString();
            // Both sides must be non-empty: a file value "" against a stored "x" keeps "x", and a
            // file value "y" against a stored "" keeps the empty value; the comparison is
            // case-sensitive.
            if (!detail.isEmpty() && !oldDetail.isEmpty() && detail != oldDetail) {
                cnn.Execute(QStringLiteral("update e_userqx set detail=? where id=?"), {detail, id});
                changed = true;
            }
            if (!contra.isEmpty() && !oldContra.isEmpty() && contra != oldContra) {
                cnn.Execute(QStringLiteral("update e_userqx set contra=? where id=?"), {contra, id});
                changed = true;
            }
            if (changed) ++result.updated;
        }
    });
    if (!kept) return sys::Result<ImportResult>::From(kept);
    return sys::Result<ImportResult>::Done(result);
}

} // namespace rights
