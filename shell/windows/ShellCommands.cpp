// Registers the main window's commands whose windows live in this folder.
#include "shell/windows/ShellCommands.h"

#include "shell/Commands.h"
#include "shell/windows/DesktopOpen.h"
#include "shell/windows/FrmAbout.h"
#include "shell/windows/FrmSplash.h"
#include "shell/windows/frmMain.h"
#include "shell/Globals.h"
#include "shell/KcbCheck.h"
#include "sys/System.h"
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "ui/MsgBox.h"

#include <QDir>

namespace {
// 课表校验: removes timetable rows whose plan row is gone and says how many.
void kcbdel() {
    const int64_t n = KcbCheck(Cnn);
    ui::MsgBox(KcbCheckMessage(n), ui::vbOKOnly, QString());
}

// 帮助主题: the user guide beside the program, opened by the desktop; when
// it is missing or nothing can open it, the user is told so.
void help() {
    const QString path = sys::ProgramDir() + QStringLiteral("/help.html");
    OpenFileOrSay(path, QStringLiteral("找不到帮助文件“%1”。").arg(QDir::toNativeSeparators(path)));
}

// 访问我们的网站: the home page of the settings, in the browser.
void homePage() {
    OpenAddressOrSay(sys::Setting(QStringLiteral("HomePage")));
}

void about() {
    FrmAbout box;
    ui::ShowModal(&box);
}
} // namespace

void RegisterShellCommands() {
    RegisterCommand(QStringLiteral("M_Close"), QuitProgram);
    RegisterCommand(QStringLiteral("kcbdel"), kcbdel);
    RegisterCommand(QStringLiteral("M_help"), help);
    RegisterCommand(QStringLiteral("M_Con"), about);
    RegisterCommand(QStringLiteral("M_Homepage"), homePage);
    RegisterCommand(QStringLiteral("M_about"), ShowSplash);
    RegisterModelCommands();
    RegisterUserCommands();
}
