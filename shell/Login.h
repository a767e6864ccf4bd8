#pragma once
// The log-in check and the password change, over e_user. Passwords are kept
// as salted PBKDF2 hashes and compared only through sys::VerifyPassword.
#include "db/Connection.h"

#include <QString>

// Looks the user up among the users of module (qx contains it): the first row
// whose name equals name (letter case ignored) and whose stored hash verifies
// password (exactly as typed). On success sets UserId, ModName and UserJb and
// returns ""; otherwise returns "FALSE".
QString CheckLogin(db::Connection& conn, const QString& name, const QString& password, const QString& module);

// The password change of the log-in window. Returns the message to show
// ("密码修改成功！" on success); db::DbError escapes from the database steps.
struct PasswordChange {
    QString message;
    bool ok = false;
};
// name, oldPassword, newPassword and confirm are the texts as typed.
PasswordChange ChangePassword(db::Connection& conn, const QString& name, const QString& oldPassword,
                              const QString& newPassword, const QString& confirm, int hashIterations = 600000);
