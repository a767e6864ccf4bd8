#pragma once
// Users, right items and grants for the shell's tests.
#include "shell/Globals.h"
#include "tests/support/TestDb.h"
#include "db/Recordset.h"
#include "sys/System.h"

#include <QString>
#include <cstdint>

namespace shelltestutil {

inline int64_t AddUser(const QString& name, const QString& password, int admin = 1,
                       const QString& qx = QStringLiteral("排课管理")) {
    Cnn.Execute("INSERT INTO e_user (name, pwd, qx, admin) VALUES (?,?,?,?)",
                {name, sys::HashPassword(password, 1000), qx, admin});
    return Cnn.LastInsertRowId();
}

inline int64_t AddItem(const QString& contra, const QString& module = QStringLiteral("排课管理")) {
    Cnn.Execute("INSERT INTO e_userqx (title, detail, contra, modname) VALUES (?,?,?,?)",
                {contra, QString(), contra, module});
    return Cnn.LastInsertRowId();
}

inline void Grant(int64_t item, int64_t user, const db::Variant& enable) {
    Cnn.Execute("INSERT INTO e_userqxen (qxid, userid, enable) VALUES (?,?,?)", {item, user, enable});
}

// Logs the user in as the log-in window would.
inline void LogIn(int64_t user, const QString& name, const QString& level = QStringLiteral("普通用户")) {
    UserId = db::Variant(user);
    UserName = name;
    UserJb = level;
    ModName = QStringLiteral("排课管理");
}

// Two users of the module, the first one logged in.
class TwoUsers : public testdb::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        user = AddUser("zhangsan", "pw");
        other = AddUser("lisi", "pw");
        LogIn(user, "zhangsan");
    }
    int64_t user = 0, other = 0;
};

} // namespace shelltestutil
