// Registers the main window's commands whose windows live in this folder.
#include "masterdata/windows/MasterdataCommands.h"

#include "shell/windows/WindowCommands.h"
#include "masterdata/windows/frmDmxx.h"
#include "masterdata/windows/frmJbxx.h"
#include "masterdata/windows/frmJxjh.h"
#include "ui/Forms.h"

void RegisterMasterdataCommands() {
    // the code tables, one page per table
    const char* codeItems[] = {"M_Zw", "M_Zc", "M_Fl", "M_Jb", "M_Jyz"};
    for (int page = 0; page < 5; ++page)
        RegisterCommand(QString::fromLatin1(codeItems[page]),
                        [page] { OpenOnPage(&ui::Instance<frmDmxx>(), page); });
    // teachers, courses and classes
    RegisterCommand(QStringLiteral("M_Jsxx"), [] { OpenOnPage(&ui::Instance<frmJbxx>(), 0); });
    RegisterCommand(QStringLiteral("M_Xkxx"), [] { OpenOnPage(&ui::Instance<frmJbxx>(), 1); });
    RegisterCommand(QStringLiteral("M_Bjxx"), [] { OpenOnPage(&ui::Instance<frmJbxx>(), 2); });
    // the teaching plan of the current model
    RegisterCommand(
        QStringLiteral("M_Jxjh"), [] { ShowModeless(&ui::Instance<frmJxjh>()); }, true);
}
