#pragma once
#include "ui/WindowsOnly.h"
// The main window's command of the automatic scheduler.
void RegisterSchedulerCommands();
