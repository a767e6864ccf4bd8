#include "shell/ProgramExit.h"

#include "shell/Globals.h"
#include "sys/Errno.h"
#include "sys/System.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {
bool g_test = false;
int g_count = 0;
// The signal handler hands the signal's number to the event loop through
// this pipe: nothing but a write is safe in a handler.
int g_signalPipe[2] = {-1, -1};

void onSignal(int sig) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(sig);
    if (::write(g_signalPipe[1], &number, 1) != 1) {
        // the pipe is full: an earlier signal is already on its way
    }
    errno = saved;
}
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
    Cnn.Close();
    if (g_test) {
        ++g_count;
        return;
    }
    std::fflush(nullptr);
    std::_Exit(code);
}

void ExitOnSignals() {
    if (g_signalPipe[0] >= 0) return;
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        sys::LogError(QStringLiteral("准备程序的结束信号"), sys::ErrnoText(errno));
        return;
    }
    auto* notifier =
        new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        unsigned char number = 0;
        if (::read(g_signalPipe[0], &number, 1) == 1) ExitProgram(128 + number);
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGHUP, SIGINT})
        if (::sigaction(sig, &sa, nullptr) != 0)
            sys::LogError(QStringLiteral("准备程序的结束信号"), sys::ErrnoText(errno));
}
