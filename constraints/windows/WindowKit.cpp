/*
 * Activation runs the window's followModel under ui::Guard. Closing accepts the event and deletes
 * the widget later, so reopening builds it anew.
 */
#include "WindowKit.h"

#include "Globals.h"

#include <QCloseEvent>
#include <QEvent>

namespace kit {

ModelKey ModelKey::Current() { return ModelKey{S_Xn, S_Xq, S_PkName}; }

void ModelWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) ui::Guard([this] { followModel(); });
}

void ModelWindow::closeEvent(QCloseEvent* e) {
    e->accept();
    deleteLater();
}

} // namespace kit
