#include "ui/WindowKit.h"

#include "ui/Guard.h"

#include <QCloseEvent>
#include <QEvent>

namespace ui {

void FollowingWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Guard([this] { Follow(); });
}

void FollowingWindow::closeEvent(QCloseEvent* e) {
    e->accept();
    deleteLater();
}

} // namespace ui
