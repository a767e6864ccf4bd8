#include "ui/Keys.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

namespace ui {

namespace {

// The default button of a form, kept as a child of the form.
const QString kDefaultOf = QStringLiteral("ui::DefaultButton");
class DefaultOf : public QObject {
  public:
    DefaultOf(QWidget* form, QPushButton* b) : QObject(form), button(b) { setObjectName(kDefaultOf); }
    QPointer<QPushButton> button;
};

DefaultOf* defaultOf(const QWidget* form) {
    if (!form) return nullptr;
    for (QObject* c : form->children())
        if (c->objectName() == kDefaultOf)
            if (auto* d = dynamic_cast<DefaultOf*>(c)) return d;
    return nullptr;
}

// The control the user sees for w: the drop-down list or the date or number
// box whose text box w is, otherwise w itself.
QWidget* controlOf(QWidget* w) {
    QWidget* p = w->parentWidget();
    if (p && (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p))) return p;
    return w;
}

// A control the user types into or chooses with.
bool isField(const QWidget* w) {
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return !s->isReadOnly();
    if (const auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w);
}

// A field that Tab can reach now.
bool reachableField(const QWidget* w) {
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           isField(w);
}

// No other field of form follows field in the window's tab order before the
// form's default button, or before the end.
bool lastField(const QWidget* form, QWidget* field, const QPushButton* button) {
    const QWidget* window = field->window();
    for (QWidget* w = field->nextInFocusChain(); w && w != field && w != window; w = w->nextInFocusChain()) {
        if (w == button) return true;
        QWidget* c = controlOf(w);
        if (c == field || (c != form && !form->isAncestorOf(c))) continue;
        if (reachableField(c)) return false;
    }
    return true;
}

// Enter on a focused push or tool button presses it. A push button that Qt
// presses itself (the default one, or one in a dialog) is left to Qt; check
// boxes and option buttons are fields.
bool pressButton(QAbstractButton* b) {
    auto* push = qobject_cast<QPushButton*>(b);
    if (!push && !qobject_cast<QToolButton*>(b)) return false;
    if (push && (push->isDefault() || push->autoDefault())) return false;
    b->click();
    return true;
}

// Enter that came up to the window unused: in the last field of a form, the
// form's default button. The form is the nearest one around the field that
// has a default button.
bool pressDefault(QWidget* window) {
    QWidget* focus = window->focusWidget();
    if (!focus) return false;
    QWidget* field = controlOf(focus);
    if (!isField(field)) return false;
    for (QWidget* form = field; form; form = form->isWindow() ? nullptr : form->parentWidget()) {
        const DefaultOf* d = defaultOf(form);
        if (!d || !d->button) continue;
        QPushButton* b = d->button;
        if (!b->isVisible() || !b->isEnabled() || !lastField(form, field, b)) return false;
        b->click();
        return true;
    }
    return false;
}

class EnterKeys : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType() || !IsEnter(static_cast<QKeyEvent*>(e)))
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return pressButton(b);
        // a key that none of the window's controls used comes up to the window
        return w->isWindow() && pressDefault(w);
    }
};

} // namespace

bool IsEnter(const QKeyEvent* k) {
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void SetDefaultButton(QWidget* form, QPushButton* button) {
    if (!form || !button) return;
    DefaultOf* d = defaultOf(form);
    if (d && d->button == button) return;
    if (d && d->button) d->button->setDefault(false);
    if (!d) d = new DefaultOf(form, button);
    d->button = button;
    button->setDefault(true);
}

QPushButton* DefaultButton(const QWidget* form) {
    const DefaultOf* d = defaultOf(form);
    return d ? d->button.data() : nullptr;
}

void InstallEnterKeys(QApplication* app) {
    static QPointer<QApplication> installed;
    if (!app || installed == app) return;
    installed = app;
    app->installEventFilter(new EnterKeys(app));
}

QString TipWithKey(const QString& tip, const QKeySequence& key) {
    return tip + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

void SetShortcut(QAction* action, const QKeySequence& key, const QString& tip) {
    if (!action) return;
    action->setShortcut(key);
    action->setToolTip(TipWithKey(tip.isEmpty() ? action->iconText() : tip, key));
}

} // namespace ui
