// The date picker: dates read as people type them, the arrows and the
// calendar from the keyboard, Esc, and a click elsewhere after a typed date.
#include "tests/support/TypedDates.h"
#include "ui/DatePicker.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using ui::DatePicker;

namespace {

// A window with a date box between a text box and a button, closed by Esc.
struct Window {
    QWidget w;
    QLineEdit* before = new QLineEdit(&w);
    DatePicker* box = new DatePicker(&w);
    QPushButton* button = new QPushButton(QStringLiteral("确定"), &w);
    int clicks = 0;
    Window() {
        auto* l = new QHBoxLayout(&w);
        l->addWidget(before);
        l->addWidget(box);
        l->addWidget(button);
        ui::CloseOnEscape(&w);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        box->setDate(QDate(2026, 9, 1));
        typeddates::Activate(&w);
    }
    void type(const QString& text) {
        before->setFocus(Qt::OtherFocusReason);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, text);
    }
    // A click as the window system hands it to Qt: to the window, from where
    // Qt gives the focus and hands the press to the widget under the pointer.
    void clickThroughWindow(QWidget* on) {
        const QPoint at = on->mapTo(&w, on->rect().center());
        for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, QPointF(at), QPointF(w.mapToGlobal(at)), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QSpontaneKeyEvent::setSpontaneous(&e);
            QCoreApplication::sendEvent(w.windowHandle(), &e);
        }
    }
};

} // namespace

TEST(DatePicker, ReadsADateAsPeopleTypeIt) {
    const struct Case {
        const char* text;
        QDate date;
    } cases[] = {
        {"2026-09-01", {2026, 9, 1}},
        {"2026-9-1", {2026, 9, 1}},
        {"2026/9/1", {2026, 9, 1}},
        {"2026/09/01", {2026, 9, 1}},
        {"2026.9.1", {2026, 9, 1}},
        {"20260901", {2026, 9, 1}},
        {"2026年9月1日", {2026, 9, 1}},
        {"2026年9月1", {2026, 9, 1}},
        {"  2026 - 9 - 1  ", {2026, 9, 1}},
        {"２０２６－０９－０１", {2026, 9, 1}}, // full-width, as a Chinese input method may give it
        {"2028-02-29", {2028, 2, 29}},
        {"2026-02-29", {}}, // no such day
        {"2026-13-01", {}},
        {"2026-9/1", {}}, // two kinds of separator
        {"26-9-1", {}},
        {"2026091", {}},
        {"9/1", {}},
        {"2026-09-01 08:00", {}},
        {"", {}},
        {"明天", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatePicker::Read(QString::fromUtf8(c.text)), c.date) << c.text;
    EXPECT_EQ(
        DatePicker::Unreadable("2026-13-01"),
        "“2026-13-01”不是有效的日期。请按年、月、日的顺序输入，例如 2026-09-01、2026/9/1 或 20260901。");
    EXPECT_EQ(DatePicker::Unreadable(" "), "请输入日期，例如 2026-09-01、2026/9/1 或 20260901。");
}

TEST(DatePicker, TypedDatesWhereverTheCaretStood) {
    ui::msgtest::Enable();
    Window win;
    win.box->setObjectName("box");
    typeddates::ExpectEveryCase(win.box, win.before);
}

// The arrows step the part of the date under the caret; F4 and Alt+Down open
// the calendar, whose Esc closes only the calendar; Esc while typing takes the
// typing back and leaves the window open.
TEST(DatePicker, ArrowsCalendarAndEscFromTheKeyboard) {
    ui::msgtest::Enable();
    Window win;
    win.box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(win.box, Qt::Key_Up);
    EXPECT_EQ(win.box->date(), QDate(2026, 9, 2));
    QTest::keyClick(win.box, Qt::Key_Down);
    EXPECT_EQ(win.box->date(), QDate(2026, 9, 1));

    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_F4), QKeyCombination(Qt::AltModifier, Qt::Key_Down)}) {
        SCOPED_TRACE(key.key() == Qt::Key_F4 ? "F4" : "Alt+Down");
        win.box->setDate(QDate(2026, 9, 1));
        QTest::keyClick(win.box, key.key(), key.keyboardModifiers());
        QCalendarWidget* calendar = win.box->calendarWidget();
        ASSERT_TRUE(calendar->isVisible());
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_TRUE(popup);
        QWidget* keys = popup->focusWidget() ? popup->focusWidget() : popup;
        QTest::keyClick(keys, Qt::Key_Escape);
        EXPECT_FALSE(calendar->isVisible());
        EXPECT_TRUE(win.w.isVisible()); // Esc closed the calendar only
        EXPECT_EQ(win.box->date(), QDate(2026, 9, 1));
    }
    // a day chosen in the calendar with the keyboard
    win.box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(win.box, Qt::Key_F4);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_TRUE(popup);
    QWidget* keys = popup->focusWidget() ? popup->focusWidget() : popup;
    QTest::keyClick(keys, Qt::Key_Right);
    QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_FALSE(win.box->calendarWidget()->isVisible());
    EXPECT_EQ(win.box->date(), QDate(2026, 9, 2));

    // typed, then Esc: the typing is taken back, the window stays
    win.box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(win.box, "2027");
    EXPECT_TRUE(win.box->Typing());
    QTest::keyClick(win.box, Qt::Key_Escape);
    EXPECT_FALSE(win.box->Typing());
    EXPECT_TRUE(win.w.isVisible());
    EXPECT_EQ(win.box->text(), "2026-09-02");
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    // keys held for the next one, the caret moved: still typing
    QTest::keyClicks(win.box, "2026/1");
    for (const Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Left, Qt::Key_Right})
        QTest::keyClick(win.box, key);
    QTest::keyClick(win.box, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(win.box, Qt::Key_End);
    EXPECT_TRUE(win.box->Typing());
    QTest::keyClicks(win.box, "0/1");
    QTest::keyClick(win.box, Qt::Key_Return);
    EXPECT_EQ(win.box->date(), QDate(2026, 10, 1));
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    // after Enter the next date typed replaces the date
    QTest::keyClicks(win.box, "2026-10-05");
    QTest::keyClick(win.box, Qt::Key_Return);
    QTest::keyClicks(win.box, "2026-10-06");
    QTest::keyClick(win.box, Qt::Key_Return);
    EXPECT_EQ(win.box->date(), QDate(2026, 10, 6));
    // a typed date, then an arrow: the date is read first, then stepped
    QTest::keyClicks(win.box, "2026/10/1");
    QTest::keyClick(win.box, Qt::Key_Up);
    EXPECT_NE(win.box->date(), QDate(2026, 9, 2));
    EXPECT_EQ(win.box->date().month(), 10);
}

// A click elsewhere in the window reads the typed date before the click does
// anything: a date is taken and the click goes on; a text that is no date is
// told, and the click stops there.
TEST(DatePicker, AClickElsewhereReadsTheTypedDateFirst) {
    ui::msgtest::Enable();
    Window win;
    win.type("2026-13-01");
    win.clickThroughWindow(win.button);
    EXPECT_EQ(win.clicks, 0);
    EXPECT_EQ(ui::msgtest::LastText(), DatePicker::Unreadable("2026-13-01"));
    EXPECT_TRUE(win.box->hasFocus());
    EXPECT_EQ(win.box->date(), QDate(2026, 9, 1));

    ui::msgtest::Clear();
    win.type("2026/10/1");
    win.clickThroughWindow(win.button);
    EXPECT_EQ(win.clicks, 1);
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    EXPECT_EQ(win.box->date(), QDate(2026, 10, 1));

    // a click into the box itself goes on typing
    win.type("2026/10");
    win.clickThroughWindow(win.box->findChild<QLineEdit*>());
    EXPECT_TRUE(win.box->Typing());
    QTest::keyClick(win.box, Qt::Key_End);
    QTest::keyClicks(win.box, "/5");
    QTest::keyClick(win.box, Qt::Key_Return);
    EXPECT_EQ(win.box->date(), QDate(2026, 10, 5));

    // the focus taken some other way (a shortcut): the box keeps its date and
    // says why once the focus has settled, and has the focus again
    ui::msgtest::Clear();
    win.type("2026-13-01");
    win.before->setFocus(Qt::ShortcutFocusReason);
    EXPECT_EQ(win.box->date(), QDate(2026, 10, 5));
    QApplication::processEvents();
    EXPECT_EQ(ui::msgtest::LastText(), DatePicker::Unreadable("2026-13-01"));
    EXPECT_TRUE(win.box->hasFocus());

    // another window for a moment: the typing goes on where it was
    ui::msgtest::Clear();
    win.type("2026/11");
    QWidget other;
    typeddates::Activate(&other);
    EXPECT_TRUE(win.box->Typing());
    typeddates::Activate(&win.w);
    QTest::keyClicks(win.box, "/3");
    QTest::keyClick(win.box, Qt::Key_Return);
    EXPECT_EQ(win.box->date(), QDate(2026, 11, 3));
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

// A window that opens or comes to the front with the focus in the box has
// its whole date selected, wherever the caret stood before: the first date
// typed replaces it.
TEST(DatePicker, AWindowOpeningOrComingToTheFrontSelectsTheWholeDate) {
    ui::msgtest::Enable();
    QWidget w;
    auto* box = new DatePicker(&w);
    new QLineEdit(&w);
    box->setDate(QDate(2026, 12, 15));
    box->setFocus(); // before the window is shown, as a window's load sets it
    QWidget other;
    const struct Step {
        const char* what;
        QWidget* front; // made the active window before w
        const char* typed;
        QDate date;
    } steps[] = {{"opening", nullptr, "2027-03-01", {2027, 3, 1}},
                 {"back from another window", &other, "2027/3/2", {2027, 3, 2}}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.front) {
            box->findChild<QLineEdit*>()->setCursorPosition(6); // in the month
            typeddates::Activate(s.front);
        }
        typeddates::Activate(&w);
        ASSERT_TRUE(box->hasFocus());
        EXPECT_EQ(box->findChild<QLineEdit*>()->selectedText(), box->text());
        QTest::keyClicks(box, s.typed);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->date(), s.date);
        EXPECT_TRUE(ui::msgtest::Shown().empty());
    }
}

// A date pasted, with Ctrl+V or from the box's menu, is read as a typed one.
TEST(DatePicker, PastedDatesAreReadAsTyped) {
    ui::msgtest::Enable();
    Window win;
    const struct Case {
        const char* pasted;
        bool menu;
        QDate date; // invalid: refused
    } cases[] = {{"2026/12/1", false, {2026, 12, 1}},
                 {"20261202", true, {2026, 12, 2}},
                 {"明天", false, {}},
                 {"12/3", true, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        win.box->setDate(QDate(2026, 9, 1));
        ui::msgtest::Clear();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        typeddates::Activate(&win.w); // as it is again once a menu has closed
        win.before->setFocus(Qt::OtherFocusReason);
        win.box->setFocus(Qt::TabFocusReason); // the date selected
        if (c.menu) {
            QTimer::singleShot(0, [] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu) return;
                bool pasted = false;
                for (QAction* a : menu->actions())
                    if (a->text().startsWith(QStringLiteral("粘贴"))) {
                        a->trigger();
                        pasted = true;
                    }
                EXPECT_TRUE(pasted);
                menu->close();
            });
            QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                        win.box->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(win.box, &menuEvent);
        } else {
            QTest::keyClick(win.box, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_TRUE(win.box->Typing());
        QTest::keyClick(win.box, Qt::Key_Return);
        if (c.date.isValid()) {
            EXPECT_EQ(win.box->date(), c.date);
            EXPECT_TRUE(ui::msgtest::Shown().empty());
        } else {
            EXPECT_EQ(win.box->date(), QDate(2026, 9, 1));
            EXPECT_EQ(ui::msgtest::LastText(), DatePicker::Unreadable(QString::fromUtf8(c.pasted)));
        }
    }
}

// What the box shows is what counts as input: a date typed and not yet read
// too, as the date it names; Esc takes it back.
TEST(DatePicker, ShowsTypedTextAsInputUntilTakenBack) {
    Window x;
    EXPECT_EQ(x.box->ShownText(), "2026-09-01");
    x.type(QStringLiteral("2026/9/1")); // the same date written another way
    EXPECT_EQ(x.box->ShownText(), "2026-09-01");
    QTest::keyClick(x.box, Qt::Key_Escape);
    x.type(QStringLiteral("2027.3.4"));
    EXPECT_TRUE(x.box->Typing());
    EXPECT_EQ(x.box->ShownText(), "2027-03-04");
    EXPECT_EQ(x.box->date(), QDate(2026, 9, 1)); // not read yet
    QTest::keyClicks(x.box, QStringLiteral("x"));
    EXPECT_EQ(x.box->ShownText(), "2027.3.4x");
    QTest::keyClick(x.box, Qt::Key_Escape);
    EXPECT_EQ(x.box->ShownText(), "2026-09-01");
    EXPECT_TRUE(x.w.isVisible()); // Esc took the typing back, the window stays
}
