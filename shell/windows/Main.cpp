/*
 * Starts the program. It checks the settings file for the database password and opens the global
 * connection Cnn to qv_nb in the program's folder. Any failure ends in one critical message and a
 * return of 1. Otherwise the start-up hook, if one was set, shows the first windows.
 */
#include "shell/windows/Main.h"

#include "shell/Globals.h"
#include "sys/System.h"
#include "ui/MsgBox.h"

namespace {
StartupWindows g_startup = nullptr;
}

void SetStartupWindows(StartupWindows f) {
    g_startup = f;
}

QString DbPathIn(const QString& folder) {
    // Avoids a doubled slash: "C:/app/" and "C:/app" both give "C:/app/qv_nb".
    if (folder.endsWith('/')) return folder + QStringLiteral("qv_nb");
    return folder + QStringLiteral("/qv_nb");
}

QString GetDbPath() {
    return DbPathIn(sys::ProgramDir());
}

QString SettingsProblem() {
    const QString conf = sys::SettingsPath();
    switch (sys::SettingsFileState()) {
    case sys::SettingsState::Missing:
        return QStringLiteral(
                   "找不到设置文件“%1”，无法取得数据库密码。请用安装工具 tolvane-initdb 建立数据库。")
            .arg(conf);
    case sys::SettingsState::NoPermission:
        return QStringLiteral("没有权限读取设置文件“%1”，无法取得数据库密码。").arg(conf);
    case sys::SettingsState::Unreadable:
        return QStringLiteral("无法读取设置文件“%1”，无法取得数据库密码。").arg(conf);
    case sys::SettingsState::Ok:
        break;
    }
    // The password is read only once the file itself is readable.
    if (sys::Setting(QStringLiteral("DatabasePassword")).isEmpty())
        return QStringLiteral("设置文件“%1”中没有数据库密码。").arg(conf);
    return QString();
}

int Main() {
    const QString path = GetDbPath();
    QString problem = SettingsProblem();
    if (problem.isEmpty()) {
        try {
            Cnn.Open(
                db::Connection::MakeConnectionString(path, sys::Setting(QStringLiteral("DatabasePassword"))));
        } catch (const std::exception& e) {
            // An error from opening the connection becomes the message text, the same as a
            // settings problem.
            problem = QString::fromUtf8(e.what());
        }
    }
    if (!problem.isEmpty()) {
        ui::MsgBox(problem, ui::vbCritical, ui::AppTitle);
        return 1;
    }
    // Without a hook nothing is shown, but 0 is still returned.
    if (g_startup) g_startup();
    return 0;
}
