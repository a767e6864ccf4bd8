// Registers the main window's commands whose windows live in this folder.
#include "constraints/windows/ConstraintsCommands.h"

#include "shell/Commands.h"
#include "shell/Globals.h"
#include "shell/windows/WindowCommands.h"
#include "constraints/windows/frmJbSz.h"
#include "constraints/windows/frmJxjhSz.h"
#include "constraints/windows/frmSZ.h"
#include "ui/Forms.h"

void RegisterConstraintsCommands() {
    // 上课日期设置: the page is set only when a model was chosen already, and
    // the tab procedure is not run
    RegisterCommand(QStringLiteral("M_Jbsz"), [] {
        const bool chosen = ModelChosen();
        if (!chosen && !XnCheck()) return;
        frmJbSz& f = ui::Instance<frmJbSz>();
        if (chosen)
            OpenPageOnly(&f, 0);
        else
            ShowModeless(&f);
    });
    RegisterPageCommand(
        QStringLiteral("M_Qw"), [] { return &ui::Instance<frmJbSz>(); }, 1, true);
    // 学科限定, 教师限定, 班级限定: the restrictions window on its tab
    RegisterPageCommand(
        QStringLiteral("M_Xk"), [] { return &ui::Instance<frmSZ>(); }, 0, true);
    RegisterPageCommand(
        QStringLiteral("M_Jsxd"), [] { return &ui::Instance<frmSZ>(); }, 1, true);
    RegisterPageCommand(
        QStringLiteral("M_BjSz"), [] { return &ui::Instance<frmSZ>(); }, 2, true);
    // 教学计划限定: the plan-row restrictions window
    RegisterCommand(
        QStringLiteral("M_Kcxd"), [] { ShowModeless(&ui::Instance<frmJxjhSz>()); }, true);
}
