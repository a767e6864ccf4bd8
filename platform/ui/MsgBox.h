#pragma once
#include "ui/WindowsOnly.h"
// Message boxes in the classic style (text, buttons and icon flags, title),
// with a test hook that records every box and answers from a queue.
#include <QPointer>
#include <QString>
#include <deque>
#include <vector>

class QWidget;

namespace ui {

enum MsgStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The program's title, shown on every box that has no title of its own.
extern const QString AppTitle;

// Shows a modal message box and returns the button pressed.
int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = QString());

// While it lives, the boxes shown stand over the window w, brought to the
// front with it, whichever window is active (a question about a window that
// the user did not act in, such as an editor asked about at the program's 退出).
class BoxesOver {
  public:
    explicit BoxesOver(QWidget* w);
    ~BoxesOver();
    BoxesOver(const BoxesOver&) = delete;
    BoxesOver& operator=(const BoxesOver&) = delete;

  private:
    QPointer<QWidget> before_;
};

// Asks a question whose 是 deletes or clears stored data, or drops input:
// 是 and 否 with the icon given (none: 0), 否 the default button, so that
// Enter alone never loses anything. True on 是.
bool AskBeforeLoss(const QString& text, int icon = 0, const QString& title = QString());

struct MsgRecord {
    QString text;
    int style = 0;
    QString title;
};

// Test hook: while enabled no box is shown; each call is recorded and
// answered by the next queued answer, or by the box's default button.
namespace msgtest {
void Enable(bool on = true);
bool Enabled();
// Queued, answers a box by its default button, as Enter would.
constexpr int DefaultButton = 0;
void QueueAnswer(int answer);
// Answers queued and not yet taken by a box (a test ends with none).
size_t PendingAnswers();
const std::vector<MsgRecord>& Shown();
QString LastText();
// Forgets the boxes shown; queued answers stay for the boxes to come.
void Clear();
// Forgets the boxes shown and the queued answers.
void Reset();
} // namespace msgtest

} // namespace ui
