#pragma once
#include "ui/WindowsOnly.h"
// The date picker: a date box with a calendar that drops down, whose arrows
// step the part of the date under the caret, and into which a whole date can
// be typed as people write it. Entering the box (Tab, a click, its window
// opening or coming to the front with the focus in it) selects the whole
// date, so that the first date typed replaces it. Typed text is read as one
// date when the user is done with it (Enter, leaving the box, the arrows,
// the calendar); a text that is no date is refused with a message, and the
// box keeps its date. The Enter that reads a typed date is the box's; Enter
// on the date shown goes on to the window as in any field (ui/Keys.h).
#include <QDate>
#include <QDateEdit>
#include <QPointer>

class QWindow;

namespace ui {

class DatePicker : public QDateEdit {
    Q_OBJECT
  public:
    explicit DatePicker(QWidget* parent = nullptr);

    // A typed date: 2026-09-01, 2026/9/1, 2026.9.1, 20260901 or 2026年9月1日,
    // blanks around it and full-width characters allowed; an invalid QDate
    // when the text is none of these or names no day of the calendar.
    static QDate Read(const QString& text);
    // What the box says of a text it cannot read.
    static QString Unreadable(const QString& text);

    // True while the box holds typed text that is not yet its date.
    bool Typing() const { return typing_; }
    // What the box shows, as a date (yyyy-MM-dd) when it is one: the typed
    // text while the user types, the date otherwise. A window's input not yet saved (ui/ShownInput.h) reads a
    // date box by this, so a date typed and not yet read counts as input.
    QString ShownText() const;
    // Takes the typed text as the date. True when it was read (or nothing was
    // typed); otherwise the message is shown, the box shows its date again,
    // keeps the focus, and false.
    bool Commit();

  protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // Tab and Shift+Tab leave the box, as in every other field.
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    // The typed text's date, when it is one the box can take.
    QDate typedDate() const;
    void startTyping();
    // Ends the typing; the box shows its date again.
    void stopTyping();
    void refuse(const QString& text);
    void toText(QEvent* e);
    void openCalendar();

    bool typing_ = false;
    bool selectOnPress_ = false; // the click that entered the box selects the whole date
    QPointer<QWindow> watched_;  // the window whose clicks elsewhere end the typing
};

} // namespace ui
