/*
 * CatchUp runs Follow through Guard; a show that the program requests and gaining activation both
 * call it, and closing schedules the window's deletion.
 */
#include "ui/WindowKit.h"

#include "ui/Guard.h"

#include <QCloseEvent>
#include <QEvent>
#include <QShowEvent>

namespace ui {

void FollowingWindow::CatchUp() {
    Guard([this] { Follow(); });
}

void FollowingWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) CatchUp();
}

void FollowingWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!e->spontaneous()) CatchUp();
}

void FollowingWindow::closeEvent(QCloseEvent* e) {
    e->accept();
    deleteLater();
}

} // namespace ui
