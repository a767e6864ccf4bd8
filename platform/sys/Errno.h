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

// True for the errors that mean there is no room left: a full disk or an
// exhausted quota.
bool IsDiskFull(int err);

} // namespace sys
