#pragma once
#include "ui/WindowsOnly.h"
// Applying the logged-in user's rights to the main window's controls.
#include "shell/Rights.h"

class QToolBar;
class QWidget;

// Applies the rights once: every button of toolbar by its key (the action
// property "Key"), every named menu item (top-level menus and separators
// included), action and control of window by its object name. A lookup that
// fails disables the control. Either argument may be null.
void SetRights(QToolBar* toolbar, QWidget* window);
// Name of the property that carries a toolbar button's key.
inline constexpr const char* kToolbarKeyProperty = "Key";
