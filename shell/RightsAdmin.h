#pragma once
// The rights editor's work on the tables: the right items with one user's
// grants, saving and clearing a user's grants, and importing right items from
// a rights-definition file (an encrypted database with an e_userqx table).
#include "db/Connection.h"
#include "sys/Result.h"

#include <QString>
#include <vector>

namespace rights {

struct RightRow {
    int64_t id = 0;
    QString title;
    QString detail;
    bool granted = false; // the user's grant row for this item says 1
};

// Every right item (all modules, as the database returns them) with the
// user's grant, matched by the item's id; an item without a grant row is not granted.
std::vector<RightRow> RightsOfUser(db::Connection& cnn, const db::Variant& userId);

// The tag of a right item in the list: "en" TAB item id TAB user id.
QString RightItemTag(int64_t itemId, const db::Variant& userId);
bool IsRightItemTag(const QString& tag);
int64_t TagItemId(const QString& tag);
QString TagUserId(const QString& tag);

struct Grant {
    int64_t itemId;
    bool enable;
};
// The user whose grants are saved or cleared, as the window shows it: the
// id and the name a message gives ("小李" is named 用户“小李”).
struct ShownUser {
    db::Variant id;
    QString name;
};
// Replaces the user's grants with one row per given item, in one transaction;
// refused, changing nothing, when the installation would be left without a
// user who administers it (admins::KeepingAnAdministrator), and as gone
// (db::GoneText), writing nothing, when the user was deleted meanwhile.
sys::Status SaveGrants(db::Connection& cnn, const ShownUser& user, const std::vector<Grant>& grants);
// Deletes every grant row of the user and says how many there were; refused
// as a save is.
sys::Result<int64_t> ClearGrants(db::Connection& cnn, const ShownUser& user);

// Opens a rights-definition file with its password (the RightsFilePassword
// setting when password is null); throws db::DbError when it cannot.
void OpenRightsFile(db::Connection& file, const QString& path, const QString& password);

struct ImportResult {
    int added = 0;
    int updated = 0;
};
// Imports the file's e_userqx rows into the database, in one transaction: a
// title not yet there (letter case ignored) adds an item with the file row's
// module, or defaultModule when the row has none; a title already there takes
// the file's detail and contra where both sides have a value and they differ.
// Nothing is deleted. Refused as a save is; throws db::DbError (and changes
// nothing) on failure.
sys::Result<ImportResult> ImportRightItems(db::Connection& file, db::Connection& cnn,
                                           const QString& defaultModule = QStringLiteral("排课管理"));

} // namespace rights
