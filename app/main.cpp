// The program Tolvane: each folder registers the commands of its own windows
// through the header its window library exports.
#include "ConstraintsCommands.h"
#include "Main.h"
#include "MasterdataCommands.h"
#include "PrintingCommands.h"
#include "SchedulerCommands.h"
#include "ShellCommands.h"
#include "ViewsCommands.h"
#include "frmLogin.h"
#include "ui/Forms.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    ui::Application::setApplicationName(QStringLiteral("Tolvane"));
    ui::InstallChineseTranslation();
    RegisterShellCommands();
    RegisterMasterdataCommands();
    RegisterConstraintsCommands();
    RegisterSchedulerCommands();
    RegisterViewsCommands();
    RegisterPrintingCommands();
    SetStartupWindows(ShowStartupWindows);
    const int rc = Main();
    if (rc != 0) return rc;
    bool anyWindow = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) anyWindow = true;
    if (!anyWindow) return 0;
    return app.exec();
}
