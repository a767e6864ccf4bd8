#pragma once
// The commands of the main window's menu items and toolbar buttons, by menu
// item name. Each subsystem registers the commands of its windows; a menu
// item without a registered command is disabled. The parts that open windows
// are in WindowCommands.h.
#include <QString>
#include <functional>
#include <vector>

using CommandFn = std::function<void()>;

// guard = run the model guard XnCheck first and go on only when it passes.
void RegisterCommand(const QString& menuName, CommandFn run, bool guard = false);
bool CommandRegistered(const QString& menuName); // letter case ignored
// Runs the command of that menu item; false when none is registered or the guard stopped it.
bool RunCommand(const QString& menuName);
void ClearCommands(); // tests

// The model guard: when no model is chosen, the model chooser asks for one.
// Its implementation is installed by the model chooser's code.
bool XnCheck();
void SetModelGuard(std::function<bool()> guard);
