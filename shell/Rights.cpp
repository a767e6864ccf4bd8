#include "shell/Rights.h"

#include "shell/Globals.h"
#include "db/Recordset.h"

bool ContraNames(const QString& contra, const QString& name) {
    if (name.isEmpty()) return false;
    const QStringList names = contra.split(QLatin1Char(','));
    for (const QString& n : names)
        if (!n.isEmpty() && n.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool IsRightFree(const QString& name) {
    return name.compare(QLatin1String("M_Close"), Qt::CaseInsensitive) == 0;
}

bool GetRightFor(db::Connection& conn, const QString& name, int64_t user, const QString& module) {
    if (name.isEmpty()) return true; // an unnamed control is named by no item
    if (IsRightFree(name)) return true;
    // Every item of the module with the user's grant rows beside it (none: Null).
    db::Recordset rs = conn.Query(QStringLiteral("SELECT q.id, q.contra, g.enable FROM e_userqx q "
                                                 "LEFT JOIN e_userqxen g ON g.qxid = q.id AND g.userid = ? "
                                                 "WHERE q.modname = ?"),
                                  {db::Variant(user), module});
    bool allowed = true;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (!ContraNames(rs[QStringLiteral("contra")].toString(), name)) continue;
        const db::Variant en = rs[QStringLiteral("enable")];
        const bool granted = en.isNumber() && en.toDouble() == 1.0;
        if (!granted) allowed = false; // no grant row, a refusal or an unknown value
    }
    return allowed;
}

bool GetRight(db::Connection& conn, const QString& name, int64_t user) {
    if (user == 0) user = UserId.toInt();
    return GetRightFor(conn, name, user, ModName);
}
