/*
 * Keeps the run's trace and failure lines and calls the window hooks after each change, and draws
 * whole numbers in a range from the system generator, which is seeded once when made.
 */
#include "scheduler/RunReport.h"

#include "sys/System.h"

#include <cmath>

void RunReport::ClearLists() {
    trace_.clear();
    failures_.clear();
    ListsCleared();
}

void RunReport::Trace(const QString& text, int32_t colour, bool bold) {
    trace_.push_back(TraceLine{text, colour, bold});
    TraceAdded();
}

void RunReport::Failure(const QString& text) {
    failures_ << text;
    FailureAdded();
}

SysRandom::SysRandom() {
    sys::Randomize();
}

int SysRandom::Draw(int lo, int hi) {
    // A one-value or reversed range gives lo, so Draw(5, 2) returns 5.
    if (hi <= lo) return lo;
    const int span = hi - lo + 1;
    int k = static_cast<int>(std::floor(sys::Rnd() * span));
    // Keeps k below span even when sys::Rnd() * span reaches span, so Draw(1, 3) never returns
    // more than 3.
    if (k >= span) k = span - 1;
    return lo + k;
}
