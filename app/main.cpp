#include "Main.h"
#include "frmLogin.h"
#include "ui/Forms.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QWidget>

// Each folder registers the commands of its own windows.
void RegisterShellCommands();
void RegisterMasterdataCommands();
void RegisterConstraintsCommands();
void RegisterSchedulerCommands();
void RegisterViewsCommands();
void RegisterPrintingCommands();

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
