// Commands of the rights editor and the user manager.
#include "shell/windows/ShellCommands.h"

#include "shell/Commands.h"
#include "shell/windows/frmSetUser.h"
#include "ui/Forms.h"

void RegisterUserCommands() {
    // 用户管理: the rights editor, modal, loaded afresh at each showing.
    RegisterCommand(QStringLiteral("M_User"), [] {
        auto& f = ui::Instance<frmSetUser>();
        ui::ShowModal(&f);
        ui::Unload(&f);
    });
}
