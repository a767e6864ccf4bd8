#pragma once
// Rights of the logged-in user over the main window's menu items, controls
// and toolbar buttons. A right item (e_userqx) names the controls it governs
// in its comma-separated `contra`; a user's grant row (e_userqxen) grants
// (enable 1) or refuses it.
//
// The lookup fails closed: a control that an item of the module names is
// allowed only when the user has a grant row with enable 1 for every such
// item; a missing grant row or any other enable value refuses it. A control
// that no item of the module names is allowed.
#include "db/Connection.h"

#include <QString>
#include <cstdint>

// True when the control name appears in the comma-separated list, letter
// case ignored, each entry compared as written (no trimming).
bool ContraNames(const QString& contra, const QString& name);

// Controls that no right governs: 退出 (M_Close, menu item and toolbar
// button) is always usable, whatever right items an older database holds.
bool IsRightFree(const QString& name);

// Whether user may use the control called name in module. Throws db::DbError
// when the tables cannot be read.
bool GetRightFor(db::Connection& conn, const QString& name, int64_t user, const QString& module);
// The same for the logged-in user (user 0) or the given user, in module ModName.
bool GetRight(db::Connection& conn, const QString& name, int64_t user = 0);
