#pragma once
// The main window's commands of the timetables, the free/busy query, the model reuse and the adjustment
// window.
void RegisterViewsCommands();
