#pragma once
// Ends the program at once: no question, no window asked to close. Every
// statement has already committed on its own; on the way out the database is
// closed (a transaction still open is rolled back), so that the file alone
// holds every commit and no -wal or -shm file is left beside it.

void ExitProgram(int code = 0);

// Makes SIGTERM, SIGHUP and SIGINT (a desktop logout, a closed terminal,
// Ctrl+C) end the program through ExitProgram, with exit code 128 + the
// signal's number, as soon as the event loop runs (a scheduling run lets it
// run after every work row). Needs a QCoreApplication; a second call does
// nothing.
void ExitOnSignals();

// Test hook: while enabled ExitProgram closes the database and counts its
// calls, and the program goes on.
namespace exittest {
void Enable(bool on = true);
int Count();
void Clear();
} // namespace exittest
