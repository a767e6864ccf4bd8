#include "shell/windows/DatabaseView.h"

#include "shell/Globals.h"

namespace {
int64_t g_followReloads = 0;
} // namespace

int64_t DatabaseView::FollowReloads() {
    return g_followReloads;
}

void ShownMark::Take() {
    changes_ = Cnn.Changes();
    model_ = CurrentModelKey();
    taken_ = true;
}

bool ShownMark::Moved() {
    return !taken_ || !(Cnn.Changes() == changes_) || !(CurrentModelKey() == model_);
}

bool DatabaseView::Behind() {
    if (!mark_.Moved()) return false;
    // taken before reading: a write another program commits while the load
    // reads moves the mark again, and a load that fails half-way is not
    // repeated at every activation
    mark_.Take();
    ++g_followReloads;
    return true;
}

bool DatabaseView::Follow() {
    if (!Behind()) return false;
    Reload();
    return true;
}
