#pragma once
#include "ui/WindowsOnly.h"
// The main window's commands of the code tables, the classes, teachers and courses and the teaching plan.
void RegisterMasterdataCommands();
