#include "ModelWindow.h"

#include "Globals.h"

#include <QLineEdit>

namespace kit {

void Tell(QWidget* window, const sys::Status& outcome, int icon) {
    ui::MsgBox(outcome.message(), icon, kTip);
    if (!outcome.refused() || outcome.focus().isEmpty()) return;
    if (auto* box = window->findChild<QLineEdit*>(outcome.focus())) {
        box->setFocus();
        box->selectAll();
    }
}

ModelKey ModelKey::Current() { return ModelKey{S_Xn, S_Xq, S_PkName}; }

} // namespace kit
