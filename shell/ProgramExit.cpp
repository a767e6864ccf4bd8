#include "shell/ProgramExit.h"

#include <cstdio>
#include <cstdlib>

namespace {
bool g_test = false;
int g_count = 0;
} // namespace

namespace exittest {
void Enable(bool on) {
    g_test = on;
}
int Count() {
    return g_count;
}
void Clear() {
    g_count = 0;
}
} // namespace exittest

void ExitProgram(int code) {
    if (g_test) {
        ++g_count;
        return;
    }
    std::fflush(nullptr);
    std::_Exit(code);
}
