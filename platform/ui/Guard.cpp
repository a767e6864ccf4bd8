/*
 * Runs handlers and event delivery under one error policy: Guard shows an error in a message box
 * (a SelfShownError shows itself), GuardQuiet logs it with its context, and Application::notify
 * catches what escapes an event the same way; ExceptionText supplies the text for each.
 */
#include "ui/Guard.h"

#include "ui/Keys.h"
#include "ui/MsgBox.h"
#include "sys/System.h"

namespace ui {

const QString WarnTitle = QStringLiteral("警告");

QString ExceptionText(std::exception_ptr e) {
    try {
        // A null pointer skips the rethrow and, like any error not derived from std::exception,
        // falls through to the generic text.
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
    }
    return QStringLiteral("程序内部出错：出错的地方没有给出说明");
}

bool Guard(const std::function<void()>& f, const QString& title, int icon) {
    try {
        f();
        return true;
    } catch (const SelfShownError& e) {
        e.Show();
    } catch (...) {
        MsgBox(ExceptionText(std::current_exception()), icon, title);
    }
    return false;
}

bool GuardQuiet(const QString& context, const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (...) {
        sys::LogError(context, ExceptionText(std::current_exception()));
    }
    return false;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    InstallEnterKeys(this);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const SelfShownError& e) {
        e.Show();
    } catch (...) {
        MsgBox(ExceptionText(std::current_exception()), vbCritical, AppTitle);
    }
    // Reached only after an error, so the event counts as not handled.
    return false;
}

} // namespace ui
