/*
 * Keeps one process-wide table from the lower-cased menu name to its command and guard flag;
 * RunCommand looks the name up, runs XnCheck when the flag is set, then runs the command.
 */
#include "shell/Commands.h"

#include "shell/Globals.h"

#include <QHash>

namespace {
struct Entry {
    CommandFn run;
    bool guard = false;
};
QHash<QString, Entry>& table() {
    static QHash<QString, Entry> t;
    return t;
}
std::function<bool()>& guardFn() {
    static std::function<bool()> g;
    return g;
}
} // namespace

void RegisterCommand(const QString& menuName, CommandFn run, bool guard) {
    // Lower-casing the name makes lookups ignore case, and registering a name again replaces its
    // entry.
    table().insert(menuName.toLower(), Entry{std::move(run), guard});
}

bool CommandRegistered(const QString& menuName) {
    return table().contains(menuName.toLower());
}

bool RunCommand(const QString& menuName) {
    auto it = table().constFind(menuName.toLower());
    if (it == table().constEnd()) return false;
    Entry e = *it; // the command may re-register while it runs
    if (e.guard && !XnCheck()) return false;
    e.run();
    return true;
}

void ClearCommands() {
    table().clear();
}

void SetModelGuard(std::function<bool()> guard) {
    guardFn() = std::move(guard);
}

bool XnCheck() {
    if (ModelChosen()) return true;
    // The installed guard is asked only when no model is chosen; with no guard installed the check
    // fails.
    if (guardFn()) return guardFn()();
    return false;
}
