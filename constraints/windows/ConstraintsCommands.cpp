// Registers the main window's commands whose windows live in this folder.
#include "Commands.h"

void RegisterConstraintsCommands() {}
