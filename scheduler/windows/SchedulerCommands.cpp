// Registers the main window's commands whose windows live in this folder.
#include "scheduler/windows/SchedulerCommands.h"

#include "shell/Commands.h"
#include "scheduler/windows/frmAuto.h"
#include "ui/Forms.h"

void RegisterSchedulerCommands() {
    // 自动排课 (menu item and toolbar button M_KsPk): the scheduler window, modal,
    // behind the model guard; nothing of it survives its closing.
    RegisterCommand(
        QStringLiteral("M_KsPk"),
        [] {
            frmAuto& f = ui::Instance<frmAuto>();
            ui::ShowModal(&f);
            ui::Unload(&f);
        },
        true);
}
