#pragma once
// The main window's commands of the restriction and day-setting windows.
void RegisterConstraintsCommands();
