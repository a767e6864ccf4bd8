// Commands of the model chooser and the model editor, and the model guard.
#include "shell/windows/ShellCommands.h"

#include "shell/windows/WindowCommands.h"
#include "shell/windows/frmJhTx.h"
#include "shell/windows/frmXn.h"
#include "ui/Forms.h"

void RegisterModelCommands() {
    // the guard: when no model is chosen, the chooser asks for one
    SetModelGuard([] { return ShowModelChooser(); });
    // 选择学年学期: the chooser, also when a model is chosen
    RegisterCommand(QStringLiteral("M_XnXq"), [] { ShowModelChooser(); });
    // 排课模型设置: the model editor, modeless; brought to the front again, it
    // starts adding, keeping what was typed
    RegisterCommand(QStringLiteral("M_PkJh"), [] {
        frmJhTx& f = ui::Instance<frmJhTx>();
        if (f.isVisible()) f.StartAdding();
        ShowModeless(&f);
    });
}
