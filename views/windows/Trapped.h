#pragma once
// Runs a user-triggered handler of this folder's windows: an error stops the
// handler and its text is shown under "警告"; what was committed stays.
#include "ui/MsgBox.h"

#include <QString>
#include <exception>

namespace views {
template <class F> void Trapped(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbInformation, QStringLiteral("警告"));
    }
}
} // namespace views
