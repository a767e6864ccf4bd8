#pragma once
// The main window's command of the automatic scheduler.
void RegisterSchedulerCommands();
