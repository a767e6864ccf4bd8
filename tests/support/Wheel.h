#pragma once
// A turn of the mouse wheel as the window system hands it to Qt: to the
// top-level window at a point, from where Qt routes it to the widget under
// the pointer and on to its parents while none of them takes it.
#include <QCoreApplication>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace testwheel {

// notches > 0 turns away from the user (up, or left when sideways), < 0 towards;
// modifiers are the keys held down meanwhile.
inline void Turn(QWidget* over, QPoint at, int notches, bool sideways = false,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* top = over->window();
    const QPoint inTop = over->mapTo(top, at);
    const QPoint angle = sideways ? QPoint(120 * notches, 0) : QPoint(0, 120 * notches);
    QWheelEvent e(QPointF(inTop), QPointF(top->mapToGlobal(inTop)), QPoint(), angle, Qt::NoButton, modifiers,
                  Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QCoreApplication::sendEvent(top->windowHandle(), &e);
}

} // namespace testwheel
