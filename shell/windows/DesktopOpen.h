#pragma once
#include "ui/WindowsOnly.h"
// Opening files and web addresses with the desktop's programs, saying so
// (title "提示") when that cannot be done instead of doing nothing.
#include <QString>

// Opens a local file without waiting for the desktop's programs. When it does
// not exist, shows missingText; when it exists but cannot be read, or no
// program opens it, says that it could not be opened and where it is (at
// once, or when the desktop's opener answers with a failure).
void OpenFileOrSay(const QString& path, const QString& missingText);
// Opens a web address in the browser; says so when nothing can open it (at
// once, or when the opener answers).
void OpenAddressOrSay(const QString& address);
