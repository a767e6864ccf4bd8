/*
 * Shows a modal box built from style flags and returns the result code of the button pressed. The
 * low three bits of the style choose the buttons, the bits under 0x70 choose the icon, and 256 or
 * 512 make the second or third button the default. In test mode no box appears: each call is
 * recorded in g_shown and answered from the front of g_answers, or by the style's default button.
 * BoxesOver sets the window boxes stand over for as long as it lives. AskBeforeLoss builds on
 * MsgBox with a Yes/No box whose default is No.
 */
#include "ui/MsgBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace ui {

const QString AppTitle = QStringLiteral("Tolvane");

namespace {
QPointer<QWidget> g_over; // the window boxes stand over, none: the active one
bool g_testMode = false;
std::deque<int> g_answers;
std::vector<MsgRecord> g_shown;

// Picks the default button the same way MsgBox does, with the third-button flag checked before the
// second. For example, vbYesNoCancel | vbDefaultButton2 (3 | 256) gives vbNo. A flag naming a
// button the set lacks falls back to the first button.
int defaultAnswer(int style) {
    const int buttons = style & 7;
    const bool second = style & vbDefaultButton2;
    const bool third = style & vbDefaultButton3;
    switch (buttons) {
    case vbOKCancel:
        return second ? vbCancel : vbOK;
    case vbAbortRetryIgnore:
        return third ? vbIgnore : second ? vbRetry : vbAbort;
    case vbYesNoCancel:
        return third ? vbCancel : second ? vbNo : vbYes;
    case vbYesNo:
        return second ? vbNo : vbYes;
    case vbRetryCancel:
        return second ? vbCancel : vbRetry;
    default:
        return vbOK;
    }
}

// The window manager puts the title between the box's icon and its buttons
// and cuts it short where the box is narrower: the box is made wide enough
// for the title and that frame.
void fitTitle(QMessageBox& box) {
    constexpr int frame = 160; // the frame's icon and buttons, with room to spare
    QFont f = box.font();
    f.setBold(true);
    const int need = QFontMetrics(f).horizontalAdvance(box.windowTitle()) + frame;
    // The spacer fills a new bottom row across every column and forces the box's minimum width. If
    // the layout is not a grid, the width is left as it is.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
}
} // namespace

namespace msgtest {
void Enable(bool on) {
    g_testMode = on;
}
bool Enabled() {
    return g_testMode;
}
void QueueAnswer(int a) {
    g_answers.push_back(a);
}
size_t PendingAnswers() {
    return g_answers.size();
}
const std::vector<MsgRecord>& Shown() {
    return g_shown;
}
QString LastText() {
    return g_shown.empty() ? QString() : g_shown.back().text;
}
void Clear() {
    g_shown.clear();
}
void Reset() {
    g_shown.clear();
    g_answers.clear();
}
} // namespace msgtest

int MsgBox(const QString& text, int style, const QString& title) {
    const QString t = title.isEmpty() ? AppTitle : title;
    if (g_testMode) {
        g_shown.push_back({text, style, t});
        // A queued DefaultButton (0) is still used up from the queue, but it answers with the
        // style's default button.
        if (!g_answers.empty()) {
            const int a = g_answers.front();
            g_answers.pop_front();
            if (a != msgtest::DefaultButton) return a;
        }
        return defaultAnswer(style);
    }
    // The QPointer turns null once its window is destroyed, so the box then falls back to the
    // active window.
    QMessageBox box(g_over ? g_over.data() : QApplication::activeWindow());
    box.setWindowTitle(t);
    box.setText(text);
    // The icon value is masked and compared whole, because vbExclamation (48) is vbCritical |
    // vbQuestion and could not be told apart by testing single bits. A value of 0 leaves the box
    // without an icon.
    switch (style & 0x70) {
    case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct B {
        QMessageBox::StandardButton sb;
        int result;
    };
    std::vector<B> bs;
    switch (style & 7) {
    case vbOKCancel:
        bs = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbAbortRetryIgnore:
        bs = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel:
        bs = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo:
        bs = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
        break;
    case vbRetryCancel:
        bs = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
        break;
    default:
        bs = {{QMessageBox::Ok, vbOK}};
        break;
    }
    QMessageBox::StandardButtons all;
    for (auto& b : bs)
        all |= b.sb;
    box.setStandardButtons(all);
    // This is the index into bs. A default flag beyond the set's size, such as vbOKCancel |
    // vbDefaultButton3, leaves the choice of default to QMessageBox.
    size_t def = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    if (def < bs.size()) box.setDefaultButton(bs[def].sb);
    fitTitle(box);
    const int r = box.exec();
    for (auto& b : bs)
        if (b.sb == r) return b.result;
    // Closed by Esc or the close box: Cancel where offered, otherwise the only button.
    for (auto& b : bs)
        if (b.result == vbCancel || b.result == vbNo) return b.result;
    // vbAbortRetryIgnore offers neither Cancel nor No, so closing that box gives vbAbort.
    return bs.front().result;
}

// The earlier window is restored in the destructor, so nested instances unwind in reverse order.
BoxesOver::BoxesOver(QWidget* w) : before_(g_over) {
    g_over = w;
}

BoxesOver::~BoxesOver() {
    g_over = before_;
}

bool AskBeforeLoss(const QString& text, int icon, const QString& title) {
    // The icon is masked to 0x70, so a caller cannot change the buttons or the default.
    return MsgBox(text, vbYesNo | (icon & 0x70) | vbDefaultButton2, title) == vbYes;
}

} // namespace ui
