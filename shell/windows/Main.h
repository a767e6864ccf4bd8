#pragma once
#include "ui/WindowsOnly.h"
#include <QString>

// The database file "qv_nb" in the program's folder.
QString GetDbPath();
// Joins a folder and the database file name with one "/" between them.
QString DbPathIn(const QString& folder);

// What keeps the settings file from giving the database password (missing,
// unreadable, no password in it); "" when nothing does.
QString SettingsProblem();

// The program's start: opens Cnn before any window, then shows the start-up
// windows. Returns 0 when the program should go on running its event loop,
// non-zero (after telling the user why) when it must end.
int Main();

// The hook through which the start-up windows are shown once the connection
// is open (set by the log-in window's code; none means: end after opening).
using StartupWindows = void (*)();
void SetStartupWindows(StartupWindows f);
