#pragma once
// The commands of the main window's menu items and toolbar buttons, by menu
// item name. Each subsystem registers the commands of its windows; a menu
// item without a registered command is disabled.
#include <QString>
#include <functional>

class QWidget;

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

// ---- tabbed windows -----------------------------------------------------------
// A window with a tab control that commands open on a given page. The window
// class derives from QWidget and from this interface.
class TabbedWindow {
public:
    virtual ~TabbedWindow() = default;
    // Shows the given page of the tab control (counting from 0) without
    // running the tab procedure.
    virtual void SetPage(int page) = 0;
    // The window's public tab procedure, told which page was shown before.
    virtual void TabClick(int previousTab) = 0;
};

// Sets the page, runs the tab procedure with previous page 0, then shows the
// window modeless and brings it to the front - in that order on every use.
// w must implement TabbedWindow.
void OpenOnPage(QWidget* w, int page);
// Sets the page and shows the window modeless without running the tab
// procedure. w must implement TabbedWindow.
void OpenPageOnly(QWidget* w, int page);
// Shows a window modeless and brings it to the front (a loaded window is
// shown again as it was).
void ShowModeless(QWidget* w);
