#pragma once
#include "ui/WindowsOnly.h"
// The main window's commands of the print windows.
void RegisterPrintingCommands();
