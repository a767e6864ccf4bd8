#pragma once
// The program's own version numbers.
#include <QString>

int VersionMajor();
int VersionMinor();
int VersionRevision();
// "major.minor.revision", each without leading zeros.
QString VersionText();
