#pragma once
#include "ui/WindowsOnly.h"
// The main window's commands of the shell's own windows: the system menu,
// the models (chooser and editor) and the users and their rights.
void RegisterShellCommands();
void RegisterModelCommands(); // the model chooser and editor (ModelCommands.cpp)
void RegisterUserCommands();  // the rights editor and user manager (UserCommands.cpp)
