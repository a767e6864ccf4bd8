#pragma once
// The main window's commands of the print windows.
void RegisterPrintingCommands();
