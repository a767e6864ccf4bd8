// Registers the main window's commands whose windows live in this folder.
#include "Commands.h"
#include "Globals.h"
#include "KcbCheck.h"
#include "ProgramExit.h"
#include "ui/MsgBox.h"

void RegisterModelCommands(); // the model chooser and editor (ModelCommands.cpp)
void RegisterUserCommands();  // the rights editor and user manager (UserCommands.cpp)

namespace {
// 课表校验: removes timetable rows whose plan row is gone and says how many.
void kcbdel() {
    const int64_t n = KcbCheck(Cnn);
    ui::MsgBox(KcbCheckMessage(n), ui::vbOKOnly, QString());
}
} // namespace

void RegisterShellCommands() {
    RegisterCommand(QStringLiteral("M_Close"), [] { ExitProgram(); });
    RegisterCommand(QStringLiteral("kcbdel"), kcbdel);
    RegisterModelCommands();
    RegisterUserCommands();
}
