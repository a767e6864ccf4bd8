// Registers the main window's commands whose windows live in this folder.
#include "views/windows/ViewsCommands.h"

#include "shell/Commands.h"
#include "shell/windows/WindowCommands.h"
#include "views/windows/frmBjKb.h"
#include "views/windows/frmCx.h"
#include "views/windows/frmJsKb.h"
#include "views/windows/frmKB.h"
#include "views/windows/frmKbFy.h"
#include "views/windows/frmKbTz.h"
#include "ui/Forms.h"

void RegisterViewsCommands() {
    RegisterCommand(
        QStringLiteral("M_bjZhkb"), [] { ShowModeless(&ui::Instance<frmBjKb>()); }, true);
    RegisterCommand(
        QStringLiteral("M_JsZhkb"), [] { ShowModeless(&ui::Instance<frmJsKb>()); }, true);
    RegisterPageCommand(
        QStringLiteral("M_ZdJsKb"), [] { return &ui::Instance<frmKB>(); }, 0, true);
    RegisterPageCommand(
        QStringLiteral("M_ZDBjKb"), [] { return &ui::Instance<frmKB>(); }, 1, true);
    // 空闲教师查询, 空闲班级查询, 上课教师查询, 上课班级查询: the query window,
    // behind the model guard, preset to the item's question
    RegisterQueryCommands([] { return &ui::Instance<frmCx>(); });
    // 课表复用: no model guard
    RegisterCommand(QStringLiteral("M_KbFy"), [] { ShowModeless(&ui::Instance<frmKbFy>()); });
    RegisterCommand(QStringLiteral("M_KbTz"), OpenKbTz); // checks the model itself (KbTzCheck)
}
