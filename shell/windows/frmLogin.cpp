/*
 * Builds the log-in dialog and runs its two modes. In the log-in mode 确定 checks the name and
 * password against the database. On success it stores the user in UserId, UserJb, ModName and
 * UserName, shows the main window maximized and deletes the dialog. In the password mode the
 * window grows to EditHeight and Frame2 takes input; cmdEdit_Click and cmdFh_Click switch between
 * the modes by toggling the same buttons, default button and height, so each must undo exactly
 * what the other sets. succeeded_ alone decides whether closing the dialog ends the program.
 */
#include "shell/windows/frmLogin.h"

#include "shell/windows/FrmSplash.h"
#include "shell/Globals.h"
#include "shell/Login.h"
#include "shell/ProgramExit.h"
#include "shell/windows/frmMain.h"
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "ui/Keys.h"
#include "ui/MsgBox.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The module name handed to CheckLogin with every log-in attempt.
const QString kModule = QStringLiteral("排课管理");
const QString kTitle = QStringLiteral("登录");
// Only the height changes between the two modes; the width stays fixed at this value.
constexpr int kWidth = 4800; // twips

// Masked field used for the current password and both new-password fields; the object name lets
// them be found by name.
QLineEdit* passwordBox(QWidget* parent, const char* name) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setEchoMode(QLineEdit::Password);
    t->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // '*'
    return t;
}
// Every label gets the same 1000 by 300 twips box whatever its text; x and y are relative to the
// parent, so labels inside Frame2 are placed within the frame.
QLabel* label(QWidget* parent, const QString& text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(ui::Tw(x), ui::Tw(y), ui::Tw(1000), ui::Tw(300));
    return l;
}
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With auto-default off, a button does not become the dialog's default just by taking focus,
    // so Enter goes only to the button chosen by ui::SetDefaultButton: Cmdok while logging in,
    // cmdOk1 in the password panel.
    b->setAutoDefault(false);
    b->setGeometry(ui::Tw(x), ui::Tw(y), ui::Tw(1100), ui::Tw(400));
    return b;
}
} // namespace

frmLogin::frmLogin() {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(kTitle);
    setModal(false);

    label(this, QStringLiteral("用户名称"), 300, 300);
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setGeometry(ui::Tw(1350), ui::Tw(270), ui::Tw(3150), ui::Tw(360));
    label(this, QStringLiteral("用户密码"), 300, 840);
    txtPassword = passwordBox(this, "txtPassword");
    txtPassword->setGeometry(ui::Tw(1350), ui::Tw(810), ui::Tw(3150), ui::Tw(360));

    Cmdok = button(this, "Cmdok", QStringLiteral("确定"), 300, 1500);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("取消"), 1850, 1500);
    cmdEdit = button(this, "cmdEdit", QStringLiteral("修改密码"), 3400, 1500);

    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Frame2->setGeometry(ui::Tw(150), ui::Tw(2200), ui::Tw(4500), ui::Tw(2100));
    label(Frame2, QStringLiteral("新 密 码"), 150, 250);
    txtNew = passwordBox(Frame2, "txtNew");
    txtNew->setGeometry(ui::Tw(1200), ui::Tw(220), ui::Tw(3150), ui::Tw(360));
    label(Frame2, QStringLiteral("确认密码"), 150, 760);
    txtQr = passwordBox(Frame2, "txtQr");
    txtQr->setGeometry(ui::Tw(1200), ui::Tw(730), ui::Tw(3150), ui::Tw(360));
    cmdOk1 = button(Frame2, "cmdOk1", QStringLiteral("确定"), 900, 1400);
    cmdFh = button(Frame2, "cmdFh", QStringLiteral("返回"), 2500, 1400);
    // The panel starts disabled. LoginHeight (2600 twips) shows only the frame's top, from 2200 to
    // 2600, while EditHeight (4800) takes in its bottom edge at 2200 + 2100 = 4300.
    Frame2->setEnabled(false);

    // The tab chain runs on into the panel; its fields are skipped by focus while Frame2 is
    // disabled.
    setTabOrder(txtUserName, txtPassword);
    setTabOrder(txtPassword, Cmdok);
    setTabOrder(Cmdok, cmdCancel);
    setTabOrder(cmdCancel, cmdEdit);
    setTabOrder(cmdEdit, txtNew);
    setTabOrder(txtNew, txtQr);
    setTabOrder(txtQr, cmdOk1);
    setTabOrder(cmdOk1, cmdFh);

    ui::OnSignal(Cmdok, &QPushButton::clicked, this, [this] { Cmdok_Click(); });
    ui::OnSignal(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    ui::OnSignal(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    ui::OnSignal(cmdFh, &QPushButton::clicked, this, [this] { cmdFh_Click(); });
    ui::OnSignal(cmdOk1, &QPushButton::clicked, this, [this] { cmdOk1_Click(); });

    ui::SetDefaultButton(this, Cmdok);
    setFixedWidth(ui::Tw(kWidth));
    setInnerHeight(LoginHeight);
    txtUserName->setFocus();
}

void frmLogin::setInnerHeight(int twips) {
    setFixedHeight(ui::FormInnerHeight(twips));
}

void frmLogin::Logins() {
    Cmdok_Click();
}

void frmLogin::Cmdok_Click() {
    // The name is checked before the password, so with both empty only the name prompt appears.
    if (txtUserName->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("请输入登陆名!"), ui::vbOKOnly, kTitle);
        return;
    }
    if (txtPassword->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("请输入密码!"), ui::vbOKOnly, kTitle);
        return;
    }
    // a database error here is not the log-in's to handle: it is shown as an
    // untrapped error (title "Tolvane") and the window stays as it was
    sys::Result<LoggedUser> user;
    if (!ui::Guard([&] { user = CheckLogin(Cnn, txtUserName->text(), txtPassword->text(), kModule); },
                   ui::AppTitle))
        return;
    // After a rejected check the name stays and the password is selected, so typing replaces it.
    if (!user.ok()) {
        ui::MsgBox(QStringLiteral("无效的用户名或密码，请重试!"), ui::vbOKOnly, kTitle);
        txtPassword->setFocus();
        txtPassword->selectAll();
        return;
    }
    // These are set before ui::Instance<frmMain>() is fetched, because frmMain's load writes
    // UserName and UserJb into its status bar.
    UserId = user.value().id;
    UserJb = user.value().level;
    ModName = user.value().module;
    UserName = txtUserName->text();
    // Set before hide and deleteLater, so a close event that follows is accepted instead of ending
    // the program.
    succeeded_ = true;
    frmMain& main = ui::Instance<frmMain>();
    main.showMaximized();
    main.raise();
    main.activateWindow();
    hide();
    deleteLater(); // unloaded once this handler has returned
}

void frmLogin::cmdCancel_Click() {
    // Ends the program without asking.
    ExitProgram();
}

void frmLogin::cmdEdit_Click() {
    setInnerHeight(EditHeight);
    // Cmdok and cmdEdit are disabled so a log-in cannot run while the panel is open; the
    // new-password fields are emptied on each entry.
    Cmdok->setEnabled(false);
    cmdEdit->setEnabled(false);
    Frame2->setEnabled(true);
    ui::SetDefaultButton(this, cmdOk1);
    txtNew->clear();
    txtQr->clear();
    txtNew->setFocus();
}

void frmLogin::cmdFh_Click() {
    // Reverses cmdEdit_Click step for step and puts focus back in the password field.
    setInnerHeight(LoginHeight);
    Cmdok->setEnabled(true);
    cmdEdit->setEnabled(true);
    Frame2->setEnabled(false);
    ui::SetDefaultButton(this, Cmdok);
    txtPassword->setFocus();
}

void frmLogin::cmdOk1_Click() {
    ui::Guard(
        [&] {
            // ChangePassword gets the name, the current password and both new entries; its message
            // is shown whatever the outcome, and the window stays in the password mode.
            const sys::Status r =
                ChangePassword(Cnn, txtUserName->text(), txtPassword->text(), txtNew->text(), txtQr->text());
            ui::MsgBox(r.message(), ui::vbInformation, QStringLiteral("提示"));
        },
        QStringLiteral("警告！"));
}

// Esc: back to the log-in mode while the panel is in use; nothing otherwise.
void frmLogin::reject() {
    if (Frame2->isEnabled()) cmdFh_Click();
}

void frmLogin::closeEvent(QCloseEvent* e) {
    // Before a successful log-in, closing is refused and the program ends instead.
    if (succeeded_) {
        e->accept();
        return;
    }
    e->ignore();
    ExitProgram();
}

void ShowLoginWindow() {
    // Each call reuses the single instance and only brings it forward.
    frmLogin& w = ui::Instance<frmLogin>();
    w.show();
    w.raise();
    w.activateWindow();
}

void ShowStartupWindows() {
    // The splash comes first, then the log-in window.
    ShowSplash();
    ShowLoginWindow();
}
