#pragma once
#include "ui/WindowsOnly.h"
// The main window's commands of the restriction and day-setting windows.
void RegisterConstraintsCommands();
