// Commands of the rights editor and the user manager.
#include "Commands.h"

void RegisterUserCommands() {}
