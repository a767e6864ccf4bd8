// Commands of the model chooser and the model editor, and the model guard.
#include "Commands.h"

void RegisterModelCommands() {}
