#include "shell/Login.h"

#include "db/Recordset.h"
#include "sys/System.h"

namespace {
// The users of a module, as the log-in looks among them.
db::Recordset moduleUsers(db::Connection& conn, const QString& module) {
    return conn.Query(QStringLiteral("SELECT id, name, pwd, qx, admin FROM e_user "
                                     "WHERE qx LIKE '%' || ? || '%' ORDER BY id"),
                      {module});
}
} // namespace

std::vector<int64_t> UsersWhoCanLogIn(db::Connection& conn, const QString& module) {
    std::vector<int64_t> out;
    for (db::Recordset rs = moduleUsers(conn, module); !rs.Eof(); rs.MoveNext())
        if (!rs[QStringLiteral("name")].toString().isEmpty() &&
            sys::IsPasswordHash(rs[QStringLiteral("pwd")].toString()))
            out.push_back(rs[QStringLiteral("id")].toInt());
    return out;
}

sys::Result<LoggedUser> CheckLogin(db::Connection& conn, const QString& name, const QString& password,
                                   const QString& module) {
    db::Recordset rs = moduleUsers(conn, module);
    const QString wanted = name.toUpper();
    QString anyHash; // the cost of a stored hash, for the check of an unknown name
    bool checked = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (anyHash.isEmpty()) anyHash = rs[QStringLiteral("pwd")].toString();
        if (rs[QStringLiteral("name")].toString().toUpper() != wanted) continue;
        checked = true;
        if (!sys::VerifyPassword(password, rs[QStringLiteral("pwd")].toString())) continue;
        const db::Variant admin = rs[QStringLiteral("admin")];
        const QString level = (!admin.isNull() && admin.toDouble() == 0.0) ? QStringLiteral("管理员")
                                                                           : QStringLiteral("普通用户");
        return sys::Result<LoggedUser>::Done(LoggedUser{rs[QStringLiteral("id")], level, module});
    }
    // An unknown name costs one verification too, so the time of a refusal
    // does not tell which names exist.
    if (!checked) sys::VerifyPassword(password, sys::UnmatchableHash(anyHash));
    return sys::Result<LoggedUser>::Refused(QString());
}

sys::Status ChangePassword(db::Connection& conn, const QString& name, const QString& oldPassword,
                           const QString& newPassword, const QString& confirm) {
    using sys::Status;
    if (name.trimmed().isEmpty()) return Status::Refused(QStringLiteral("请输入用户名！"));
    if (oldPassword.trimmed().isEmpty()) return Status::Refused(QStringLiteral("请输入原密码！"));
    if (newPassword.trimmed().isEmpty()) return Status::Refused(QStringLiteral("请输入新密码！"));
    if (confirm.trimmed().isEmpty()) return Status::Refused(QStringLiteral("请输入确认密码！"));
    if (newPassword != confirm) return Status::Refused(QStringLiteral("新密码和确认密码不一致！"));

    db::Recordset rs =
        conn.Query(QStringLiteral("SELECT id, name, pwd FROM e_user WHERE name = ? ORDER BY id"), {name});
    // An unknown name and a wrong password get one answer, and an unknown
    // name costs one verification too, against a hash of a stored hash's
    // cost that matches nothing: neither the text nor the time of the
    // refusal tells which names exist.
    const QString found =
        rs.Eof() ? conn.Scalar(QStringLiteral("SELECT pwd FROM e_user ORDER BY id LIMIT 1")).toString()
                 : rs[QStringLiteral("pwd")].toString();
    const bool known =
        !rs.Eof() && rs[QStringLiteral("name")].toString() == name.trimmed() && sys::IsPasswordHash(found);
    const bool verified = sys::VerifyPassword(oldPassword, known ? found : sys::UnmatchableHash(found));
    if (!known || !verified) return Status::Refused(kWrongNameOrPassword);
    const QString hash = sys::HashPassword(newPassword.trimmed());
    if (hash.isEmpty()) throw db::DbError(db::DbError::Kind::Sql, QStringLiteral("无法生成密码的散列值。"));
    conn.Execute(QStringLiteral("UPDATE e_user SET pwd = ? WHERE id = ?"), {hash, rs[QStringLiteral("id")]});
    return Status::Done({}, QStringLiteral("密码修改成功！"));
}
