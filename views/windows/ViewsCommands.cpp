// Registers the main window's commands whose windows live in this folder.
#include "Commands.h"
#include "WindowCommands.h"
#include "frmBjKb.h"
#include "frmJsKb.h"
#include "frmKB.h"
#include "ui/Forms.h"

void RegisterViewsCommands() {
    RegisterCommand(QStringLiteral("M_bjZhkb"), [] { ShowModeless(&ui::Instance<frmBjKb>()); }, true);
    RegisterCommand(QStringLiteral("M_JsZhkb"), [] { ShowModeless(&ui::Instance<frmJsKb>()); }, true);
    RegisterPageCommand(QStringLiteral("M_ZdJsKb"), [] { return &ui::Instance<frmKB>(); }, 0, true);
    RegisterPageCommand(QStringLiteral("M_ZDBjKb"), [] { return &ui::Instance<frmKB>(); }, 1, true);
}
