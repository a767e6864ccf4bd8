/*
 * Tests the UI layer's test hooks and its error handling. Message boxes are recorded and answered
 * from a queue instead of shown, and modal windows are run by drivers queued under their object
 * name and then closed. Answers or drivers still queued make `testdb::ExpectQueuesUsed` fail the
 * test. Also covered: one instance per window class until `UnloadAll`, centring on first
 * placement, twip conversion, and exceptions thrown from event handlers or `OnSignal` handlers
 * turning into message boxes or logged lines.
 */
#include "tests/support/TestDb.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include "sys/System.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace ui;

TEST(MsgBoxHook, RecordsAndAnswersFromQueue) {
    msgtest::Clear();
    EXPECT_EQ(MsgBox("hello"), vbOK);
    EXPECT_EQ(msgtest::Shown().back().title, "Tolvane");
    // With no answer queued a box returns its default button: for Yes/No with `vbDefaultButton2`
    // that is `vbNo`.
    EXPECT_EQ(MsgBox("删除吗?", vbYesNo | vbQuestion | vbDefaultButton2, "敬告"), vbNo);
    // A queued answer is taken by the next box in place of its default, so three boxes are
    // recorded in all.
    msgtest::QueueAnswer(vbYes);
    EXPECT_EQ(MsgBox("删除吗?", vbYesNo, "敬告"), vbYes);
    ASSERT_EQ(msgtest::Shown().size(), 3u);
    EXPECT_EQ(msgtest::Shown()[1].title, "敬告");
    EXPECT_EQ(msgtest::LastText(), "删除吗?");
}

TEST(ModalHook, DriverRunsAndWindowEndsClosed) {
    modaltest::Clear();
    QWidget w;
    w.setObjectName("frmTest");
    bool driven = false;
    // The driver runs while `ShowModal` has the window shown and counted modal; once `ShowModal`
    // returns the window is hidden and no longer modal.
    modaltest::QueueDriver("frmTest", [&](QWidget* shown) {
        driven = shown == &w && shown->isVisible() && IsShownModal(shown);
    });
    ShowModal(&w);
    EXPECT_TRUE(driven);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(IsShownModal(&w));
    ASSERT_EQ(modaltest::Shown().size(), 1u);
    EXPECT_EQ(modaltest::Shown()[0], "frmTest");
}

// Forgetting what was shown keeps what is queued for later; an answer or a
// driver that nothing used fails the test at its end, and is dropped.
TEST(QueueHooks, UnusedAnswersAndDriversFailTheTest) {
    msgtest::QueueAnswer(vbNo);
    msgtest::Clear();
    EXPECT_EQ(msgtest::PendingAnswers(), 1u);
    // `ExpectQueuesUsed` reports a nonfatal failure naming the leftover and empties the queue, as
    // the next check shows.
    EXPECT_NONFATAL_FAILURE(testdb::ExpectQueuesUsed(), "no box used");
    EXPECT_EQ(msgtest::PendingAnswers(), 0u);

    modaltest::QueueDriver("frmTest", [](QWidget*) {});
    modaltest::Clear();
    EXPECT_EQ(modaltest::PendingDrivers(), std::vector<QString>{"frmTest"});
    EXPECT_NONFATAL_FAILURE(testdb::ExpectQueuesUsed(), "no window took: frmTest");
    EXPECT_TRUE(modaltest::PendingDrivers().empty());

    // a driver is taken by its own window only: another modal window closes
    // undriven and leaves it queued
    QWidget other, w;
    other.setObjectName("frmOther");
    w.setObjectName("frmTest");
    bool drove = false;
    modaltest::QueueDriver("frmTest", [&](QWidget* shown) { drove = shown == &w; });
    // A modal window with no matching driver is closed at once, so `ShowModal` returns without
    // blocking.
    ShowModal(&other);
    EXPECT_FALSE(drove);
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(modaltest::PendingDrivers(), std::vector<QString>{"frmTest"});
    ShowModal(&w);
    EXPECT_TRUE(drove);

    // used ones leave nothing behind
    msgtest::QueueAnswer(vbNo);
    EXPECT_EQ(MsgBox("删除吗?", vbYesNo), vbNo);
    testdb::ExpectQueuesUsed();
    // `Reset` also empties the record of shown boxes, which `Clear` alone did for `Shown` but not
    // for queued answers.
    msgtest::Reset();
    EXPECT_TRUE(msgtest::Shown().empty());
}

struct Sample : QWidget {
    static int made;
    Sample() { ++made; }
};
int Sample::made = 0;

TEST(Instances, OneWindowPerClassUntilUnloaded) {
    // The first call constructs the window and later calls return the same object; after
    // `UnloadAll` the next call constructs a new one, and the closing `UnloadAll` leaves none
    // behind.
    Sample& a = Instance<Sample>();
    Sample& b = Instance<Sample>();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(Sample::made, 1);
    UnloadAll();
    Instance<Sample>();
    EXPECT_EQ(Sample::made, 2);
    UnloadAll();
}

TEST(Placing, FirstShowingCentresLaterOnesKeepThePlace) {
    QWidget w;
    w.resize(200, 100);
    PlaceUnplaced(&w);
    const QRect free = w.screen()->availableGeometry();
    // One pixel of slack allows for integer halving when centring, e.g. an odd free height.
    EXPECT_LE(qAbs(w.geometry().center().x() - free.center().x()), 1);
    EXPECT_LE(qAbs(w.geometry().center().y() - free.center().y()), 1);
    w.move(10, 20); // the user moved it; shown again it stays there
    PlaceUnplaced(&w);
    EXPECT_EQ(w.pos(), QPoint(10, 20));
    QWidget big;
    big.setWindowState(Qt::WindowMaximized);
    PlaceUnplaced(&big);
    EXPECT_TRUE(big.windowState() & Qt::WindowMaximized);
}

// At 15 twips a pixel: 1500 / 15 = 100 pixels and 2 × 15 = 30 twips.
TEST(Twips, FifteenToAPixel) {
    EXPECT_EQ(Tw(1500), 100);
    EXPECT_EQ(ToTwips(2), 30);
}

struct Thrower : QObject {
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("磁盘已满");
        return QObject::event(e);
    }
};

TEST(UntrappedErrors, ExceptionFromAHandlerShowsItsTextTitledTolvane) {
    msgtest::Clear();
    Thrower t;
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&t, &e); // through Application::notify
    // An exception escaping an event handler is caught and shown as one box with its message and
    // the title "Tolvane"; `Guard` does the same for a callable.
    ASSERT_EQ(msgtest::Shown().size(), 1u);
    EXPECT_EQ(msgtest::Shown()[0].text, "磁盘已满");
    EXPECT_EQ(msgtest::Shown()[0].title, "Tolvane");
    msgtest::Clear();
    Guard([] { throw std::runtime_error("x"); });
    EXPECT_EQ(msgtest::LastText(), "x");
}

// A button's handler connected through OnSignal: its error is shown titled
// "警告", the operation stops there and the next click runs again.
TEST(HandlerErrors, ShownAsWarningAndTheNextClickRunsAgain) {
    msgtest::Clear();
    QPushButton b;
    int runs = 0;
    // Each click runs the handler again even after it threw, giving two runs and two boxes titled
    // with the default "警告".
    OnSignal(&b, &QPushButton::clicked, &b, [&] {
        ++runs;
        throw std::runtime_error("database is locked");
    });
    b.click();
    b.click();
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(msgtest::Shown().size(), 2u);
    EXPECT_EQ(msgtest::Shown()[0].text, "database is locked");
    EXPECT_EQ(msgtest::Shown()[0].title, "警告");
    // a window's own title, and handlers that take the signal's arguments
    msgtest::Clear();
    QComboBox c;
    c.addItems({"a", "b"});
    int seen = -1;
    OnSignal(
        &c, &QComboBox::currentIndexChanged, &c,
        [&](int i) {
            seen = i;
            throw std::runtime_error("bad");
        },
        "警告！");
    c.setCurrentIndex(1);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(msgtest::Shown().back().title, "警告！");
}

TEST(HandlerErrors, IgnoredErrorsGoToStandardErrorWithTheirContext) {
    msgtest::Clear();
    sys::ClearLoggedErrors();
    // `GuardQuiet` returns false on an exception, shows no box and logs "context: message"; it
    // returns true when the callable finishes normally.
    EXPECT_FALSE(GuardQuiet("工具栏按钮 M_Zw", [] { throw std::runtime_error("no such table: e_userqx"); }));
    EXPECT_TRUE(msgtest::Shown().empty());
    ASSERT_EQ(sys::LoggedErrors().size(), 1);
    EXPECT_EQ(sys::LoggedErrors()[0], "工具栏按钮 M_Zw: no such table: e_userqx");
    EXPECT_TRUE(GuardQuiet("x", [] {}));
}
