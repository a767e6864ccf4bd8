#pragma once
#include "ui/WindowsOnly.h"
// Window plumbing shared by every window: twips, modal showing (with a test
// hook that never blocks), one instance per window class, the hourglass,
// opening files and addresses with the desktop.
#include "ui/Guard.h"
#include "ui/ShownInput.h"

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

namespace ui {

// 15 twips are one pixel.
constexpr int TwipsPerPixel = 15;
constexpr int Tw(int twips) {
    return twips / TwipsPerPixel;
}
constexpr int ToTwips(int px) {
    return px * TwipsPerPixel;
}
// A window's height in twips counts its caption and borders; the inner
// (client) height in pixels is what remains of it.
constexpr int CaptionAndBordersPx = 30;
constexpr int FormInnerHeight(int outerTwips) {
    return Tw(outerTwips) - CaptionAndBordersPx;
}

// ---- placing windows ---------------------------------------------------------
// Puts a top-level window in the middle of the free area of its screen.
void CenterOnScreen(QWidget* w);
// The same for a window about to be shown that no one has placed yet (a
// window shown again keeps the place it had or was moved to).
void PlaceUnplaced(QWidget* w);

// ---- modal windows -----------------------------------------------------------
// Shows w as a modal window and returns when it is closed (close(): its
// commands, the close box, Esc, Alt+F4; or hidden or deleted by the
// program). A minimize ends nothing: the window comes back while the windows
// it blocks are on the screen, and they stay blocked until it is closed.
// In test mode it is shown without a nested event loop: the next queued
// driver, when it is queued for this window, is called with the window (to
// set controls and press buttons), and the window is closed afterwards if the
// driver left it open. A driver queued for another window stays queued. A
// loop driver (QueueLoopDriver) runs the window's real loop instead, and
// takes its turns inside it.
void ShowModal(QWidget* w);
bool IsShownModal(const QWidget* w);
// Makes a modal window come back from a minimize while a window it blocks is
// on the screen, or with the first of them restored when they were all
// minimized (ShowModal and every modal standard dialog do it).
void KeepModalOnScreen(QWidget* w);

namespace modaltest {
using Driver = std::function<void(QWidget*)>;
void Enable(bool on = true);
bool Enabled();
// Queues a driver for the modal window whose objectName is window.
void QueueDriver(const QString& window, Driver d);
// Queues a driver of the window's real loop, in turns: each is called in a
// pass of the loop of its own, once the loop has taken what the turn before
// caused, so a loop that ends early takes no more turns. The window ends
// only as it ends in the program: the last turn closes it.
void QueueLoopDriver(const QString& window, std::vector<Driver> turns);
// The windows of the drivers queued and not yet taken (a test ends with none).
std::vector<QString> PendingDrivers();
// Names (objectName) of the windows shown modally, in order.
const std::vector<QString>& Shown();
// Forgets the windows shown; queued drivers stay for the windows to come.
void Clear();
// Forgets the windows shown and the queued drivers.
void Reset();
} // namespace modaltest

// ---- one instance per window class -------------------------------------------
namespace detail {
void Register(QWidget* w);
}
template <class T> T& Instance() {
    static QPointer<T> p;
    if (!p) {
        p = new T();
        p->setAttribute(Qt::WA_DeleteOnClose, false);
        detail::Register(p);
    }
    return *p;
}
// Unloads the window: deletes it so that the next Instance() loads it anew.
// A window still shown is closed first, through close(), so that its
// question runs; false (the window kept, shown) when it declined to close.
bool Unload(QWidget* w);
// Unloads every window made through Instance() (used at exit and by tests).
void UnloadAll();

// ---- input not yet saved, Esc and closing ---------------------------------------
// What drops a window's input not yet saved: its close, or another record or
// listing shown in its place (a pick in a list or tree, a relist).
enum class InputLoss { Close, Replace };
// The questions asked before it is lost, by what loses it.
extern const QString kDiscardInputQuestion; // closing
extern const QString kReplaceInputQuestion; // showing something else
// Asks the question under "敬告" with 是 and 否, 否 the default; true on 是.
bool AskDiscardInput(InputLoss loss = InputLoss::Close);
// True when nothing unsaved would be lost, or the user answered 是.
inline bool MayDropInput(bool unsaved, InputLoss loss = InputLoss::Replace) {
    return !unsaved || AskDiscardInput(loss);
}
// The same for a window's input (ui/ShownInput.h): on 是 the input counts as
// given up, so what shows something else in its place next asks no more.
bool MayDropInput(ShownInput& input, InputLoss loss = InputLoss::Replace);
// Asked at the program's 退出 about the unsaved input of the window titled
// window: ending the program loses it, 否 keeps the program and the input.
QString QuitInputQuestion(const QString& window);

// The one place where a window that holds input not yet saved decides to
// close: every way it closes (its 关闭 button, Esc, the close box, Alt+F4, the
// desktop, the program's 退出 and the main window's close) asks first
// (AskDiscardInput) when unsaved says it holds such input, and 否 keeps it
// open with its input. A window registers itself once.
void AskBeforeClosing(QWidget* w, std::function<bool()> unsaved);
// The program's way out: asks for each shown window registered above that
// holds input not yet saved, brought to the front, whether ending the
// program may lose it (QuitInputQuestion, "敬告", 否 the default). False
// at the first 否, and every window stays as it is; the caller then keeps
// the program running. Signals that end the program do not come here.
bool AskBeforeQuitting();

// Esc closes the window as its 取消/关闭 button does (a modeless editor's
// close unloads it where the window says so). With unsaved given the window
// is registered with AskBeforeClosing, so that Esc asks as every other way
// of closing it does. An Esc that a control of the window takes is not the
// window's: a popup open over it (a drop-down list, a completer, a menu, a
// calendar) closes, and the window stays as it is.
void CloseOnEscape(QWidget* w, std::function<bool()> unsaved = {});

// ---- hourglass ------------------------------------------------------------------
class Hourglass {
  public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// ---- desktop --------------------------------------------------------------------
// Opens a file or web address with the desktop's program for it, through the
// desktop's opener, without waiting for it. False at once when the opener is
// missing; when it cannot start, or answers with a failure within
// kDesktopOpenerWaitMs, failed is called then, from the event loop. An opener
// still busy after that runs the program itself: its end is the program's,
// not an answer. In test mode it only records the target and calls failed at
// once when SetResult(false) says so.
inline constexpr const char* kDesktopOpener = "xdg-open";
inline constexpr int kDesktopOpenerWaitMs = 10000;
bool ShellOpen(const QString& target, const std::function<void()>& failed);
// The openers started whose end has not yet come in.
int DesktopOpenersRunning();
// Starts a program with arguments, detached; false when it could not start.
bool StartProgram(const QString& program, const QStringList& args = {});
namespace shelltest {
void Enable(bool on = true);
// What ShellOpen does in test mode (true: the desktop opened it).
void SetResult(bool opened);
const std::vector<QString>& Opened();
void Clear();
// How long a real opener's failure counts as its answer: kDesktopOpenerWaitMs,
// or (a test of the real openers on a machine of any speed) as long as it
// takes, with -1.
void SetAnswerWait(int ms);
} // namespace shelltest

// The application object and the trapping of handler errors: ui/Guard.h.

// Puts the program in the Chinese locale, whatever the machine's, and loads
// Qt's Chinese translation so every standard button and dialog reads
// 确定/取消/是/否 (file dialogs, date pickers and the calendar included).
// File dialogs are the program's own (never the desktop's, which follow the
// machine's locale) and show file types, sizes and dates in Chinese;
// calendars start on Monday.
void InstallChineseTranslation();

} // namespace ui
