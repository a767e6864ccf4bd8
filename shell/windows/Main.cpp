#include "Main.h"

#include "Globals.h"
#include "sys/System.h"
#include "ui/MsgBox.h"

namespace {
StartupWindows g_startup = nullptr;
}

void SetStartupWindows(StartupWindows f) { g_startup = f; }

QString DbPathIn(const QString& folder) {
    if (folder.endsWith('/')) return folder + QStringLiteral("qv_nb");
    return folder + QStringLiteral("/qv_nb");
}

QString GetDbPath() { return DbPathIn(sys::ProgramDir()); }

int Main() {
    const QString path = GetDbPath();
    const QString password = sys::Setting(QStringLiteral("DatabasePassword"));
    try {
        Cnn.Open(db::Connection::MakeConnectionString(path, password));
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, ui::AppTitle);
        return 1;
    }
    if (g_startup) g_startup();
    return 0;
}
