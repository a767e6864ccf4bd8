#include "shell/windows/DatabaseView.h"

#include "shell/Globals.h"

void ShownMark::Take() {
    changes_ = Cnn.Changes();
    model_ = CurrentModelKey();
    taken_ = true;
}

bool ShownMark::Moved() {
    return !taken_ || !(Cnn.Changes() == changes_) || !(CurrentModelKey() == model_);
}

bool DatabaseView::Follow() {
    if (!mark_.Moved()) return false;
    // taken before reading: a write another program commits while the load
    // reads moves the mark again, and a load that fails half-way is not
    // repeated at every activation
    mark_.Take();
    Reload();
    return true;
}
