#pragma once
// The main window's commands of the code tables, the classes, teachers and courses and the teaching plan.
void RegisterMasterdataCommands();
