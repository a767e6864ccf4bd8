#pragma once
// The main program of a benchmark that opens windows: off screen unless a
// platform is asked for, and no message box ever waits for an answer.
#include "ui/Forms.h"
#include "ui/MsgBox.h"
#include "sys/System.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <functional>

namespace benchschool {

// after runs once the benchmarks are done, while the application still exists.
inline int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& after = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    sys::KeepFreedMemory();
    QApplication app(argc, argv);
    ui::msgtest::Enable();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (after) after();
    return 0;
}

} // namespace benchschool
