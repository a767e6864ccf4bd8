#include "Main.h"
#include "ui/Forms.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    ui::Application::setApplicationName(QStringLiteral("Tolvane"));
    ui::InstallChineseTranslation();
    const int rc = Main();
    if (rc != 0) return rc;
    bool anyWindow = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) anyWindow = true;
    if (!anyWindow) return 0;
    return app.exec();
}
