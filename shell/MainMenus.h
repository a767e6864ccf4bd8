#pragma once
// The main window's menu bar and toolbar, as data: names, captions,
// shortcuts, and which command each toolbar button runs.
#include <QString>
#include <vector>

struct MenuEntry {
    enum Kind { Menu, Item, Separator };
    Kind kind;
    QString name;     // object name of the item (the command's name for items)
    QString caption;  // "" for separators
    QString shortcut; // "" when none
};

struct ToolButtonEntry {
    QString caption;
    QString key;  // the menu item whose rights govern the button
    QString tip;  // "" when none
    QString runs; // the menu item whose command the button runs
};

// Top-level menus, each followed by its items, in order.
const std::vector<MenuEntry>& MainMenuTable();
// The toolbar buttons from left to right.
const std::vector<ToolButtonEntry>& ToolbarTable();
// The command the button with this key runs (letter case ignored); "" when
// no button has that key.
QString ToolbarCommand(const QString& key);
