#pragma once
// The desktop's close of a window (its close box, Alt+F4, the window list's
// close) as the window system hands it to Qt: a spontaneous close event to the
// top-level window, which asks the widget and hides it when it agrees.
#include <QApplication>
#include <QCloseEvent>
#include <QSpontaneKeyEvent>
#include <QWidget>
#include <QWindow>

namespace closebox {

// True when the window agreed to close.
inline bool Click(QWidget* w) {
    QWindow* window = w->window()->windowHandle();
    if (!window) return false;
    QCloseEvent e;
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(window, &e); // sendEvent would make it the program's own
    return e.isAccepted();
}

} // namespace closebox
