/*
 * Opens the 课表调整 window and, when its adjustment control cannot be made, explains how to register
 * the control library. When com::CreateControl fails, the constructor throws ControlUnavailable,
 * whose what() holds the terminal text from ControlUnavailableText and whose Show() opens
 * KbTzRegisterBox with the same reason. Both texts are built from whyText, kWhen and
 * RegisterLibraryCommand, and differ only in the hint about selecting and copying. OpenKbTz runs
 * the model check, construction, Form_Load and the modal showing in that order, and the unique_ptr
 * deletes the window when showing returns or a later step throws.
 */
#include "views/windows/frmKbTz.h"

#include "shell/Globals.h"
#include "shell/windows/WindowCommands.h"
#include "com/Control.h"
#include "ui/Forms.h"
#include "ui/Guard.h"

#include "sys/System.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

const char* const frmKbTz::ControlClassId = "{3FFCC596-6C7C-491B-9C62-BEA449494D27}";

namespace {
// A path as a POSIX shell reads it back, whatever it holds: in single
// quotes, where a single quote of the path becomes '\'' .
QString shellQuoted(const QString& path) {
    QString inner = path;
    // Example: a'b becomes 'a'\''b'. The first quote closes the string, \' adds a literal quote,
    // and the last quote reopens the string.
    inner.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

// Why, and what to do; the box that shows the command beside its button
// says how to take it, a text written to a terminal does not.
enum class ShownIn { Box, Terminal };
QString whyText(const QString& reason, const QString& dir, ShownIn where) {
    // For the terminal the third argument is empty, so the sentence ends right at the colon.
    return QStringLiteral("课表调整需要的控件库无法加载：%1。\n\n"
                          "请在本程序的文件夹“%2”中注册控件库：在终端里运行下面这一行命令%3：")
        .arg(reason, dir,
             where == ShownIn::Box ? QStringLiteral("（可以选中后复制，或按“复制命令”）") : QString());
}

const QString kWhen =
    QStringLiteral("程序文件夹被复制或移动后，都要在新的文件夹中运行一次。注册后再打开课表调整。");
} // namespace

frmKbTz::ControlUnavailable::ControlUnavailable(const QString& why)
    : ui::SelfShownError(ControlUnavailableText(why).toStdString()), reason(why) {}

void frmKbTz::ControlUnavailable::Show() const {
    // The box's parent is whatever window is active when the error is shown, which may be none.
    KbTzRegisterBox box(reason, QApplication::activeWindow());
    ui::ShowModal(&box);
}

frmKbTz::frmKbTz() {
    setObjectName(QStringLiteral("frmKbTz"));
    setWindowTitle(
        QStringLiteral("课表调整（点击鼠标右键，系统将会分析出可用于调整的位置，并可分析出另一测课表；"
                       "按住左键托动要进行调整的课表到目标处放下，完成调整。）"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(ui::Tw(14700), ui::Tw(9270));
    sys::Result<QWidget*> control = com::CreateControl(QString::fromLatin1(ControlClassId), this);
    // Throwing before QV_PkTz is assigned means no frmKbTz is ever left without a control; the
    // partly built widget is destroyed during unwinding.
    if (!control) throw ControlUnavailable(control.message());
    QV_PkTz = control.value();
    QV_PkTz->setObjectName(QStringLiteral("QV_PkTz"));
    QV_PkTz->move(ui::Tw(-30), 0);
}

// The folder's name once, so that the line stays short enough for one line
// of the box with a long folder name.
QString frmKbTz::RegisterLibraryCommand(const QString& dir) {
    // The && stops the tool from running in the wrong folder if cd fails. Example: dir /opt/my app
    // gives cd '/opt/my app' && './tolvane-regsvr' followed by the quoted library file name.
    return QStringLiteral("cd %1 && %2 %3")
        .arg(shellQuoted(dir), shellQuoted(QStringLiteral("./tolvane-regsvr")),
             shellQuoted(QStringLiteral(CONTROL_LIBRARY_FILE)));
}

QString frmKbTz::ControlUnavailableText(const QString& reason) {
    // The folder is read once, so the reason and the command name the same folder.
    const QString dir = sys::ProgramDir();
    return whyText(reason, dir, ShownIn::Terminal) + QLatin1Char('\n') + RegisterLibraryCommand(dir) +
           QStringLiteral("\n\n") + kWhen;
}

void frmKbTz::Form_Load() {
    // Must run after the constructor has set QV_PkTz. Cnn goes in as a pointer, so the control
    // gets the program's connection object itself.
    ui::Take(com::Invoke(
        QV_PkTz, "QvIni",
        {QVariant::fromValue(&Cnn), S_Xn, S_Xq, S_PkName, QVariant::fromValue<QObject*>(this), 1}));
}

KbTzRegisterBox::KbTzRegisterBox(const QString& reason, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("KbTzRegisterBox"));
    setWindowTitle(ui::WarnTitle);
    const QString dir = sys::ProgramDir();
    auto selectable = [this](const QString& text, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        // Plain text, so a reason or folder name containing < or & shows literally instead of
        // being read as rich text.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        return l;
    };
    lblWhy = selectable(whyText(reason, dir, ShownIn::Box), "lblWhy");
    lblWhen = selectable(kWhen, "lblWhen");
    // One line that never breaks: a read-only text box, selected, copied
    // and scrolled as any other.
    txtCommand = new QLineEdit(frmKbTz::RegisterLibraryCommand(dir), this);
    txtCommand->setObjectName(QStringLiteral("txtCommand"));
    txtCommand->setReadOnly(true);
    // Shows the start of a command that is longer than the field, so the cd part is visible.
    txtCommand->setCursorPosition(0);
    cmdCopy = new QPushButton(QStringLiteral("复制命令"), this);
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    cmdOk = new QPushButton(QStringLiteral("确定"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    connect(cmdCopy, &QPushButton::clicked, this, [this] {
        // Copies the whole command whatever is selected, then selects all of it to show what was
        // copied.
        QGuiApplication::clipboard()->setText(txtCommand->text());
        txtCommand->setFocus(Qt::OtherFocusReason);
        txtCommand->selectAll();
    });
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* icon = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(side, side));
    icon->setAlignment(Qt::AlignTop);

    // As wide as the command, within the screen: the words wrap to that width.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Screen width minus the icon and a 120-pixel margin; 1024 stands in when there is no screen.
    const int room = (screen ? screen->availableGeometry().width() : 1024) - side - 120;
    const int commandWidth = txtCommand->fontMetrics().horizontalAdvance(txtCommand->text()) + 16;
    // std::min keeps the lower bound no greater than room. Examples: a command of 700 with room
    // 1800 gives 700; a command of 300 gives 460; room 400 gives 400 whatever the command.
    const int width = std::clamp(commandWidth, std::min(460, room), room);
    txtCommand->setFixedWidth(width);
    for (QLabel* l : {lblWhy, lblWhen}) {
        l->setFixedWidth(width);
        // The height is fixed from heightForWidth so that the fixed-size layout cannot squeeze the
        // wrapped lines.
        l->setFixedHeight(l->heightForWidth(width));
    }

    auto* text = new QVBoxLayout;
    text->addWidget(lblWhy);
    text->addWidget(txtCommand);
    text->addSpacing(6);
    text->addWidget(lblWhen);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCopy);
    buttons->addWidget(cmdOk);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addSpacing(8);
    all->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    all->setSizeConstraint(QLayout::SetFixedSize);
    cmdOk->setFocus(Qt::OtherFocusReason);
}

void OpenKbTz() {
    // A failed check returns before any window is created.
    if (!KbTzCheck()) return;
    auto w = std::make_unique<frmKbTz>();
    // If the load throws, the unique_ptr deletes the window before it is ever shown.
    w->Form_Load();
    ui::ShowModal(w.get());
}
