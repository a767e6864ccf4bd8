// The program Tolvane: each folder registers the commands of its own windows
// through the header its window library exports.
#include "constraints/windows/ConstraintsCommands.h"
#include "shell/windows/Main.h"
#include "masterdata/windows/MasterdataCommands.h"
#include "printing/windows/PrintingCommands.h"
#include "scheduler/windows/SchedulerCommands.h"
#include "shell/windows/ShellCommands.h"
#include "views/windows/ViewsCommands.h"
#include "shell/ProgramExit.h"
#include "shell/windows/frmLogin.h"
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "sys/System.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    sys::KeepFreedMemory();
    ui::Application app(argc, argv);
    ui::Application::setApplicationName(QStringLiteral("Tolvane"));
    ui::InstallChineseTranslation();
    ExitOnSignals();
    RegisterShellCommands();
    RegisterMasterdataCommands();
    RegisterConstraintsCommands();
    RegisterSchedulerCommands();
    RegisterViewsCommands();
    RegisterPrintingCommands();
    SetStartupWindows(ShowStartupWindows);
    int rc = Main();
    if (rc == 0) {
        bool anyWindow = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) anyWindow = true;
        if (anyWindow) rc = app.exec();
    }
    // however the event loop ended, the database is closed on the way out
    ExitProgram(rc);
    return rc;
}
