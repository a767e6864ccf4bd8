#pragma once
// Dates typed into a date box as a user types them: the box entered with Tab,
// with a click, or with a click and Ctrl+A, the whole date typed, and the box
// left with Enter or Tab; one table of typed dates for every date box.
#include "ui/DatePicker.h"
#include "ui/MsgBox.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace typeddates {

enum class Entry { Tab, Click, ClickAndSelectAll };
enum class Leave { Enter, Tab };

struct Case {
    const char* typed;
    QDate date; // invalid: the text is no date, and the box keeps its own
};

inline std::vector<Case> Cases() {
    return {
        {"2026-09-01", {2026, 9, 1}},
        {"2026/9/1", {2026, 9, 1}},
        {"20260901", {2026, 9, 1}},
        {"2026.9.1", {2026, 9, 1}},
        {"2026年9月1日", {2026, 9, 1}},
        {" 2027-1-20 ", {2027, 1, 20}},
        {"2026-02-30", {}},
        {"9/1", {}},
    };
}

// Shows the window and makes it the active one, so that focus and clicks
// behave as on a desktop.
inline void Activate(QWidget* window) {
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

// Types the text key by key into the box as the user does; `from` holds the
// focus before the box is entered.
inline void Type(ui::DatePicker* box, QWidget* from, Entry entry, const QString& text, Leave leave) {
    from->setFocus(Qt::OtherFocusReason);
    if (entry == Entry::Tab) {
        box->setFocus(Qt::TabFocusReason);
    } else {
        QLineEdit* edit = box->findChild<QLineEdit*>();
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() / 2, edit->height() / 2));
        if (entry == Entry::ClickAndSelectAll) QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    }
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    QTest::keyClick(box, leave == Leave::Enter ? Qt::Key_Return : Qt::Key_Tab);
}

// Every case, the box entered every way and left both ways: a date becomes
// the box's date without a word; a text that is no date is told once, and the
// box keeps its date and the focus.
inline void ExpectEveryCase(ui::DatePicker* box, QWidget* from) {
    const QDate before(2025, 3, 15);
    const char* entries[] = {"Tab", "click", "click and Ctrl+A"};
    for (const Case& c : Cases())
        for (const Entry entry : {Entry::Tab, Entry::Click, Entry::ClickAndSelectAll})
            for (const Leave leave : {Leave::Enter, Leave::Tab}) {
                SCOPED_TRACE(testing::Message() << box->objectName().toStdString() << ": " << c.typed
                                                << " after " << entries[static_cast<int>(entry)] << ", then "
                                                << (leave == Leave::Enter ? "Enter" : "Tab"));
                box->setDate(before);
                ui::msgtest::Clear();
                Type(box, from, entry, QString::fromUtf8(c.typed), leave);
                EXPECT_FALSE(box->Typing());
                if (c.date.isValid()) {
                    EXPECT_EQ(box->date(), c.date);
                    EXPECT_TRUE(ui::msgtest::Shown().empty());
                    continue;
                }
                EXPECT_EQ(box->date(), before);
                EXPECT_EQ(box->text(), "2025-03-15");
                EXPECT_TRUE(box->hasFocus());
                ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
                EXPECT_EQ(ui::msgtest::LastText(), ui::DatePicker::Unreadable(QString::fromUtf8(c.typed)));
                EXPECT_EQ(ui::msgtest::Shown()[0].title, "提示");
            }
}

} // namespace typeddates
