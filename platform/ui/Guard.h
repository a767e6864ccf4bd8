#pragma once
#include "ui/WindowsOnly.h"
// The program's one error policy for what a user triggers. Every handler of a
// button, menu item, toolbar button or list click runs through Guard: an
// error it throws is shown in a message box (title "警告" unless the window's
// rules name another) and ends that operation only; what was committed before
// the error stays, and the program and its other windows keep running.
// Handlers whose errors the program deliberately ignores (the main toolbar,
// rights and layout code) run through GuardQuiet, which writes the error to
// standard error with its context instead of showing it. An error that still
// escapes into the event loop is shown by Application and does not end the
// program either.
#include "ui/MsgBox.h"
#include "sys/Result.h"

#include <QApplication>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

namespace ui {

// "警告", the title of error texts.
extern const QString WarnTitle;

// The text of an error: what() of a std::exception; for any other error a
// text saying it came without a description.
QString ExceptionText(std::exception_ptr e);

// An error that a message box of its text would not show well (a command to
// copy, say): Guard shows it in the box of its own that Show opens;
// GuardQuiet writes its text, as of any other error.
class SelfShownError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    virtual void Show() const = 0;
};

// Runs f. An error it throws is shown under title, with the critical icon
// unless another is named (a MsgBox style); true when f ran to its end.
bool Guard(const std::function<void()>& f, const QString& title = WarnTitle, int icon = vbCritical);
// Runs f. An error it throws goes to standard error as "<context>: <text>";
// true when f ran to its end.
bool GuardQuiet(const QString& context, const std::function<void()>& f);

// The value of an outcome inside a handler: a refusal or failure is thrown as
// an error with its text, so the handler's Guard shows it and ends the
// operation.
template <class T> T Take(sys::Result<T> r) {
    if (!r) throw std::runtime_error(r.message().toStdString());
    return std::move(r.value());
}

namespace detail {
template <class F> struct Guarded {
    F f;
    QString title;
    // Callable with exactly the arguments f takes, so that a signal passes only those.
    template <class... A> auto operator()(A&&... a) -> decltype(f(std::forward<A>(a)...), void()) {
        Guard([&] { f(std::forward<A>(a)...); }, title);
    }
};
} // namespace detail

// Connects a signal to a handler that runs through Guard:
//   ui::OnSignal(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
template <class Sender, class Signal, class F>
QMetaObject::Connection OnSignal(Sender* sender, Signal signal, const QObject* context, F f,
                                 const QString& title = WarnTitle) {
    return QObject::connect(sender, signal, context, detail::Guarded<F>{std::move(f), title});
}

// The application object: an error that escapes an event handler, whatever
// handler it was, is shown (title "Tolvane") and the program goes on. It
// sets up Enter for every window (ui/Keys.h).
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace ui
