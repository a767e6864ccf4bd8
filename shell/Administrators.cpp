/*
 * Administrators are the users who can log in to the module, kept only when every right in
 * kAdministration is granted; the guard counts them before and after the change inside one write.
 */
#include "shell/Administrators.h"

#include "shell/Login.h"
#include "shell/Rights.h"
#include "db/Write.h"

namespace admins {

namespace {
// What administering takes besides the log-in: the 系统 menu and its item 用户管理.
const QStringList kAdministration = {QStringLiteral("M_Xt"), QStringLiteral("M_User")};
} // namespace

std::vector<int64_t> Administrators(db::Connection& cnn, const QString& module) {
    std::vector<int64_t> out;
    for (int64_t id : UsersWhoCanLogIn(cnn, module)) {
        bool all = true;
        for (const QString& name : kAdministration)
            all = all && GetRightFor(cnn, name, id, module);
        if (all) out.push_back(id);
    }
    return out;
}

bool IsLastAdministrator(db::Connection& cnn, int64_t userId, const QString& module) {
    const std::vector<int64_t> ids = Administrators(cnn, module);
    // False when there is no administrator at all, or when another one exists.
    return ids.size() == 1 && ids.front() == userId;
}

sys::Status KeepingAnAdministrator(db::Connection& cnn, const std::function<void()>& change,
                                   const QString& module) {
    return db::Write(cnn, [&] {
        const bool had = !Administrators(cnn, module).empty();
        change();
        // The refusal applies only when an administrator existed before, so a module that had none
        // can still be changed; throwing here undoes change inside the write.
        if (had && Administrators(cnn, module).empty()) throw db::Refusal(kLastAdministratorText);
    });
}

} // namespace admins
