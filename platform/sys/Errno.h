#pragma once
// What the system said when a file could not be written or read, in the
// user's words: the one table of the program, used by every file it writes
// (the run log, the sheets, the settings, the registration store) and by the
// database layer when the engine names a system error.
#include <QString>

namespace sys {

// The cause behind errno err, in Chinese ("磁盘空间已满", "没有权限", …); an
// errno the table does not know is named by its number and the system's text.
QString ErrnoText(int err);

// The cause behind errno err met while a file was made or renamed in a
// folder: as ErrnoText, except that no permission is the folder's
// ("没有写入这个文件夹的权限").
QString FolderErrnoText(int err);

// True for the errors that mean there is no room left: a full disk or an
// exhausted quota.
bool IsDiskFull(int err);

} // namespace sys
