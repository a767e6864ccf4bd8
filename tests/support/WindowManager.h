#pragma once
// What the window manager does to the program's windows, as the window
// system hands it to Qt: a window minimized or restored (its state set on the
// platform window, which reports it back as the window system does), and the
// user's click and key delivered to a window through the window system, where
// Qt keeps them from a window that a modal window blocks.
#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace wm {

// Lets in the window system's events of the moment and what they posted.
inline void Settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

inline void Minimize(QWidget* w) {
    w->window()->windowHandle()->showMinimized();
    Settle();
}

// Restored from the task bar: back in the state it had before.
inline void Restore(QWidget* w) {
    QWindow* window = w->window()->windowHandle();
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    Settle();
}

// A left click in the middle of the widget, as the window system delivers it
// to the widget's window.
inline void Click(QWidget* target) {
    QWidget* top = target->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, target->rect().center()));
    Settle();
}

// A key typed into the window (its focus widget, or its menu bar's
// shortcut), as the window system delivers it.
inline void Key(QWidget* window, Qt::Key key, const QString& text = {}, Qt::KeyboardModifiers keys = {}) {
    QWindow* w = window->window()->windowHandle();
    QTest::sendKeyEvent(QTest::Press, w, key, text, keys);
    QTest::sendKeyEvent(QTest::Release, w, key, text, keys);
    Settle();
}

} // namespace wm
