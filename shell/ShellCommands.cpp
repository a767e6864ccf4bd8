// Registers the main window's commands whose windows live in this folder.
#include "Commands.h"

void RegisterModelCommands(); // the model chooser and editor (ModelCommands.cpp)
void RegisterUserCommands();  // the rights editor and user manager (UserCommands.cpp)

void RegisterShellCommands() {
    RegisterModelCommands();
    RegisterUserCommands();
}
