/*
 * Gives the program's version numbers from the TOLVANE_VERSION_* build macros; when the build
 * defines no major number, they are 1, 0 and 0.
 */
#include "shell/Version.h"

#ifndef TOLVANE_VERSION_MAJOR
#define TOLVANE_VERSION_MAJOR 1
#define TOLVANE_VERSION_MINOR 0
#define TOLVANE_VERSION_PATCH 0
#endif

int VersionMajor() {
    return TOLVANE_VERSION_MAJOR;
}
int VersionMinor() {
    return TOLVANE_VERSION_MINOR;
}
int VersionRevision() {
    return TOLVANE_VERSION_PATCH;
}

QString VersionText() {
    return QStringLiteral("%1.%2.%3").arg(VersionMajor()).arg(VersionMinor()).arg(VersionRevision());
}
