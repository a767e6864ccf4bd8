#pragma once
// Ends the program at once: no question, nothing saved, no window asked to
// close. Every statement has already committed on its own.

void ExitProgram(int code = 0);

// Test hook: while enabled ExitProgram only counts its calls.
namespace exittest {
void Enable(bool on = true);
int Count();
void Clear();
} // namespace exittest
