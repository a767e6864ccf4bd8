#include "ui/DatePicker.h"

#include "ui/MsgBox.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

namespace ui {

namespace {
const QString kTitle = QStringLiteral("提示");
const QString kForms = QStringLiteral("例如 2026-09-01、2026/9/1 或 20260901");

// Keys that change the typed text.
bool editsText(const QKeyEvent* e) {
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)) return true;
    if (plain && !e->text().isEmpty() && e->text().at(0).isPrint()) return true;
    return e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut);
}

// Keys that are done with the typed text: Enter, the arrows that step the
// date, the calendar's keys.
bool readsText(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F4:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}
} // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    lineEdit()->installEventFilter(this);
}

QDate DatePicker::Read(const QString& text) {
    // full-width digits and signs become their plain forms
    const QString t = text.normalized(QString::NormalizationForm_KC).trimmed();
    static const QRegularExpression compact(QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})$"));
    static const QRegularExpression separated(
        QStringLiteral("^([0-9]{4})\\s*([-/.])\\s*([0-9]{1,2})\\s*\\2\\s*([0-9]{1,2})$"));
    static const QRegularExpression chinese(
        QStringLiteral("^([0-9]{4})\\s*年\\s*([0-9]{1,2})\\s*月\\s*([0-9]{1,2})\\s*[日号]?$"));
    // the year, the month and the day: which groups of which form hold them
    const struct Form {
        const QRegularExpression& pattern;
        int year, month, day;
    } forms[] = {{compact, 1, 2, 3}, {separated, 1, 3, 4}, {chinese, 1, 2, 3}};
    for (const Form& f : forms) {
        const QRegularExpressionMatch m = f.pattern.match(t);
        if (!m.hasMatch()) continue;
        const QDate d(m.captured(f.year).toInt(), m.captured(f.month).toInt(), m.captured(f.day).toInt());
        return d.isValid() ? d : QDate();
    }
    return {};
}

QString DatePicker::Unreadable(const QString& text) {
    if (text.trimmed().isEmpty()) return QStringLiteral("请输入日期，") + kForms + QStringLiteral("。");
    return QStringLiteral("“%1”不是有效的日期。请按年、月、日的顺序输入，").arg(text.trimmed()) + kForms +
           QStringLiteral("。");
}

QDate DatePicker::typedDate() const {
    const QDate d = Read(lineEdit()->text());
    return d.isValid() && d >= minimumDate() && d <= maximumDate() ? d : QDate();
}

QString DatePicker::ShownText() const {
    if (!typing_) return date().toString(Qt::ISODate);
    // a typed date is the date it names, however it was written
    const QDate typed = typedDate();
    return typed.isValid() ? typed.toString(Qt::ISODate) : lineEdit()->text();
}

bool DatePicker::Commit() {
    if (!typing_) return true;
    const QString text = lineEdit()->text();
    const QDate d = typedDate();
    stopTyping();
    if (d.isValid()) {
        setDate(d);
        return true;
    }
    refuse(text);
    return false;
}

void DatePicker::refuse(const QString& text) {
    MsgBox(Unreadable(text), vbExclamation, kTitle);
    setFocus(Qt::OtherFocusReason);
    lineEdit()->selectAll();
}

void DatePicker::startTyping() {
    if (typing_) return;
    typing_ = true;
    // The text is the user's until it is read: the box neither reads nor
    // corrects it part by part meanwhile.
    lineEdit()->blockSignals(true);
    // A click elsewhere in the window reads the text before anything else
    // happens, so that a refusal stops the click.
    if (QWindow* w = window()->windowHandle()) {
        watched_ = w;
        w->installEventFilter(this);
    }
}

void DatePicker::stopTyping() {
    if (!typing_) return;
    typing_ = false;
    if (watched_) watched_->removeEventFilter(this);
    watched_ = nullptr;
    lineEdit()->blockSignals(false);
    setDate(date()); // shows the date again
}

// Hands an event to the text itself, as the box does with the keys it does
// not use: straight to it, so that a key the text leaves does not come back.
void DatePicker::toText(QEvent* e) {
    static_cast<QObject*>(lineEdit())->event(e);
}

bool DatePicker::event(QEvent* e) {
    // Esc while typing takes the typing back, before any window's use of Esc.
    if (e->type() == QEvent::ShortcutOverride && typing_ &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        e->accept();
        return true;
    }
    return QDateEdit::event(e);
}

void DatePicker::keyPressEvent(QKeyEvent* e) {
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(e);
        return;
    }
    if (editsText(e)) {
        startTyping();
        toText(e);
        return;
    }
    const bool typed = typing_;
    if (typing_) {
        if (e->key() == Qt::Key_Escape) {
            stopTyping();
            lineEdit()->selectAll();
            e->accept();
            return;
        }
        if (!readsText(e)) {
            // the caret, the selection, copying, a key held for the next one
            toText(e);
            return;
        }
        if (!Commit()) {
            e->accept();
            return;
        }
    }
    const bool calendarKey =
        e->key() == Qt::Key_F4 || ((e->modifiers() & Qt::AltModifier) && e->key() == Qt::Key_Down);
    if (calendarKey && calendarPopup()) {
        openCalendar();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        QDateEdit::keyPressEvent(e);
        lineEdit()->selectAll(); // the next date typed replaces this one
        // An Enter that read a typed date is the box's own; on the date shown
        // it goes on to the window, as in any field (a form's default button).
        if (typed) e->accept();
        return;
    }
    if ((e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) && (e->modifiers() & Qt::ControlModifier)) {
        // a word to the left or right, not the field beside the box
        toText(e);
        return;
    }
    QDateEdit::keyPressEvent(e);
}

// The calendar opens as a click on the box's arrow opens it.
void DatePicker::openCalendar() {
    QStyleOptionComboBox opt;
    opt.initFrom(this);
    opt.editable = true;
    opt.subControls = QStyle::SC_All;
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, this);
    const QPointF at(arrow.center());
    QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QDateEdit::mousePressEvent(&press);
}

// The menu's Paste gives its text as typing does.
void DatePicker::contextMenuEvent(QContextMenuEvent* e) {
    if (isReadOnly() || typing_) {
        QDateEdit::contextMenuEvent(e);
        return;
    }
    const QString before = lineEdit()->text();
    startTyping();
    QDateEdit::contextMenuEvent(e);
    if (lineEdit()->text() == before) stopTyping(); // nothing pasted or cut
}

void DatePicker::inputMethodEvent(QInputMethodEvent* e) {
    if (!isReadOnly() && (!e->commitString().isEmpty() || !e->preeditString().isEmpty())) startTyping();
    QDateEdit::inputMethodEvent(e);
}

void DatePicker::focusInEvent(QFocusEvent* e) {
    QDateEdit::focusInEvent(e);
    switch (e->reason()) {
    case Qt::MouseFocusReason:
        selectOnPress_ = true;
        break;
    case Qt::PopupFocusReason:
        break; // back from the calendar or a menu: as it was
    case Qt::ActiveWindowFocusReason:
        // The window opened or came to the front with the focus here: the
        // first date typed replaces the date. Typing that was going on when
        // another window took the front goes on where it was.
        if (!typing_) lineEdit()->selectAll();
        break;
    default:
        lineEdit()->selectAll(); // entered with the keyboard: typing replaces the date
        break;
    }
}

void DatePicker::focusOutEvent(QFocusEvent* e) {
    selectOnPress_ = false;
    if (typing_) {
        if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) {
            // another window or a menu for a moment: the typing goes on when the box is back
            toText(e);
            QWidget::focusOutEvent(e);
            return;
        }
        const QString text = lineEdit()->text();
        const QDate d = typedDate();
        stopTyping();
        if (d.isValid()) {
            setDate(d);
        } else if (window()->isVisible()) {
            // told once the focus has settled; the box keeps its date meanwhile
            QTimer::singleShot(0, this, [this, text] {
                if (isVisible()) refuse(text);
            });
        }
    }
    QDateEdit::focusOutEvent(e);
}

bool DatePicker::focusNextPrevChild(bool next) {
    if (!Commit()) return true;
    return QWidget::focusNextPrevChild(next);
}

void DatePicker::mousePressEvent(QMouseEvent* e) {
    selectOnPress_ = false;
    if (typing_ && !Commit()) {
        e->accept();
        return;
    }
    QDateEdit::mousePressEvent(e);
}

void DatePicker::wheelEvent(QWheelEvent* e) {
    if (typing_ && !Commit()) {
        e->accept();
        return;
    }
    QDateEdit::wheelEvent(e);
}

QValidator::State DatePicker::validate(QString& input, int& pos) const {
    if (typing_) return QValidator::Intermediate; // read as a whole when the user is done
    return QDateEdit::validate(input, pos);
}

void DatePicker::fixup(QString& input) const {
    if (!typing_) QDateEdit::fixup(input);
}

bool DatePicker::eventFilter(QObject* o, QEvent* e) {
    const bool press = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
    if (o == lineEdit() && e->type() == QEvent::MouseButtonPress && selectOnPress_) {
        selectOnPress_ = false;
        lineEdit()->selectAll();
        return true;
    }
    if (o == watched_ && press && typing_) {
        QWidget* under = window()->childAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        if (under && (under == this || isAncestorOf(under))) return false;
        return !Commit(); // a refused date stops the click
    }
    return QDateEdit::eventFilter(o, e);
}

} // namespace ui
