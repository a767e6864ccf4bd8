#pragma once
// The log-in check and the password change, over e_user. Passwords are kept
// as salted PBKDF2 hashes and compared only through sys::VerifyPassword.
#include "db/Connection.h"
#include "sys/Result.h"

#include <QString>
#include <cstdint>
#include <vector>

// The user a log-in found: the values the log-in window makes the shared ones.
struct LoggedUser {
    db::Variant id; // e_user.id
    QString level;  // "管理员" or "普通用户"
    QString module; // the module the user logged in to
};

// Looks the user up among the users of module (qx contains it): the first row
// whose name equals name (letter case ignored) and whose stored hash verifies
// password (exactly as typed). Done with the user, or Refused (no message:
// the window says why) when none matches. Database errors are thrown.
sys::Result<LoggedUser> CheckLogin(db::Connection& conn, const QString& name, const QString& password,
                                   const QString& module);

// The users who can log in to module, by id: the rows CheckLogin looks among
// (their module text contains module) that have a name and a password hash.
std::vector<int64_t> UsersWhoCanLogIn(db::Connection& conn, const QString& module);

// The password change of the log-in window: name, oldPassword, newPassword
// and confirm are the texts as typed. Refused with the window's message, or
// Done with "密码修改成功！". An unknown name and a wrong old password are
// refused alike, with kWrongNameOrPassword after one password verification
// each. The new hash uses the installation's iteration count; database
// errors are thrown.
inline const QString kWrongNameOrPassword = QStringLiteral("用户名或密码输入错误！");
sys::Status ChangePassword(db::Connection& conn, const QString& name, const QString& oldPassword,
                           const QString& newPassword, const QString& confirm);
