#include "shell/windows/frmFind.h"

#include "shell/Globals.h"
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "ui/Keys.h"
#include "ui/MsgBox.h"

#include <QPushButton>

frmFind::frmFind() {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("查询"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ui::Tw(7095), ui::Tw(2790));

    S_W = new Tessivo(this);
    S_W->setObjectName(QStringLiteral("S_W"));
    S_W->setGeometry(ui::Tw(60), ui::Tw(90), ui::Tw(7095) - ui::Tw(60), ui::Tw(2055));
    Cmdok = new QPushButton(QStringLiteral("确定"), this);
    Cmdok->setObjectName(QStringLiteral("Cmdok"));
    Cmdok->setGeometry(ui::Tw(3720), ui::Tw(2220), ui::Tw(1455), ui::Tw(495));
    ui::SetDefaultButton(this, Cmdok);
    cmdQuit = new QPushButton(QStringLiteral("取消"), this);
    cmdQuit->setObjectName(QStringLiteral("cmdQuit"));
    cmdQuit->setGeometry(ui::Tw(5400), ui::Tw(2220), ui::Tw(1455), ui::Tw(495));

    ui::OnSignal(S_W, &Tessivo::WhereOk, this, [this] { confirm(); });
    ui::OnSignal(Cmdok, &QPushButton::clicked, this, [this] { confirm(); });
    ui::OnSignal(cmdQuit, &QPushButton::clicked, this, [this] { close(); });
    load();
}

// What loading the dialog does; a dialog closed earlier starts over the same way.
void frmFind::load() {
    DlgOk = false;
    FindWhere = cond::Where();
    confirmed_ = false;
}

void frmFind::showEvent(QShowEvent* e) {
    load();
    ui::CenterOnScreen(this);
    QWidget::showEvent(e);
}

// Closing (确定, 取消, WhereOk or the close box) ends this use of the dialog:
// the builder lets go of the caller's recordset and its terms.
void frmFind::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (!confirmed_) {
        DlgOk = false;
        FindWhere = cond::Where();
    }
    S_W->Reset();
    confirmed_ = false;
}

void frmFind::confirm() {
    QString error;
    if (!S_W->Check(&error)) {
        // A term the builder cannot turn into a sound condition: say why and stay open.
        ui::MsgBox(error, ui::vbInformation, QStringLiteral("提示"));
        return;
    }
    FindWhere = S_W->S_Where();
    DlgOk = true;
    confirmed_ = true;
    // Unloaded, so that the next use loads it afresh with DlgOk False.
    ui::Unload(this);
}
