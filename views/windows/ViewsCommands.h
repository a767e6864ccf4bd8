#pragma once
#include "ui/WindowsOnly.h"
// The main window's commands of the timetables, the free/busy query, the model reuse and the adjustment
// window.
void RegisterViewsCommands();
