#include "views/windows/frmKbTz.h"

#include "shell/Globals.h"
#include "shell/windows/WindowCommands.h"
#include "com/Control.h"
#include "ui/Forms.h"
#include "ui/Guard.h"

#include <memory>

const char* const frmKbTz::ControlClassId = "{3FFCC596-6C7C-491B-9C62-BEA449494D27}";

frmKbTz::frmKbTz() {
    setObjectName(QStringLiteral("frmKbTz"));
    setWindowTitle(
        QStringLiteral("课表调整（点击鼠标右键，系统将会分析出可用于调整的位置，并可分析出另一测课表；"
                       "按住左键托动要进行调整的课表到目标处放下，完成调整。）"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(ui::Tw(14700), ui::Tw(9270));
    QV_PkTz = ui::Take(com::CreateControl(QString::fromLatin1(ControlClassId), this));
    QV_PkTz->setObjectName(QStringLiteral("QV_PkTz"));
    QV_PkTz->move(ui::Tw(-30), 0);
}

void frmKbTz::Form_Load() {
    ui::Take(com::Invoke(
        QV_PkTz, "QvIni",
        {QVariant::fromValue(&Cnn), S_Xn, S_Xq, S_PkName, QVariant::fromValue<QObject*>(this), 1}));
}

void OpenKbTz() {
    if (!KbTzCheck()) return;
    auto w = std::make_unique<frmKbTz>();
    w->Form_Load();
    ui::ShowModal(w.get());
}
