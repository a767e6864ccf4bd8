#pragma once
// The installation always keeps a user who can administer it: one who can log
// in to the module and may use 用户管理 (the 系统 menu and its item). The
// level (管理员 or 普通用户) grants nothing by itself, so it does not count:
// what counts is the module text the log-in looks at and the user's grants.
// Every change of users, grants or right items runs through the guard below.
#include "shell/Users.h"
#include "db/Connection.h"
#include "sys/Result.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace admins {

inline const QString kLastAdministratorText =
    QStringLiteral("不能这样做：这样做以后，将没有一个用户既能登录“排课管理”又能使用“用户管理”，"
                   "也就没有人能够再管理用户和权限！");

// The users who administer the module, by id, in the log-in's order.
std::vector<int64_t> Administrators(db::Connection& cnn, const QString& module = users::kModule);
// Whether the user is the only one who administers the module.
bool IsLastAdministrator(db::Connection& cnn, int64_t userId, const QString& module = users::kModule);
// Runs change as one write (db/Write.h) and keeps it, unless the module had
// an administrator before and has none after it: then nothing of it stays
// and the result is refused with kLastAdministratorText. A refusal change
// throws (db::Refusal: a user gone, say) comes back the same way; other
// errors of change are thrown, and nothing of it stays either.
sys::Status KeepingAnAdministrator(db::Connection& cnn, const std::function<void()>& change,
                                   const QString& module = users::kModule);

} // namespace admins
