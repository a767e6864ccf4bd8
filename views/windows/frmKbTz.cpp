#include "views/windows/frmKbTz.h"

#include "shell/Globals.h"
#include "shell/windows/WindowCommands.h"
#include "com/Control.h"
#include "ui/Forms.h"
#include "ui/Guard.h"

#include "sys/System.h"

#include <QDir>
#include <memory>
#include <stdexcept>

const char* const frmKbTz::ControlClassId = "{3FFCC596-6C7C-491B-9C62-BEA449494D27}";

frmKbTz::frmKbTz() {
    setObjectName(QStringLiteral("frmKbTz"));
    setWindowTitle(
        QStringLiteral("课表调整（点击鼠标右键，系统将会分析出可用于调整的位置，并可分析出另一测课表；"
                       "按住左键托动要进行调整的课表到目标处放下，完成调整。）"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(ui::Tw(14700), ui::Tw(9270));
    sys::Result<QWidget*> control = com::CreateControl(QString::fromLatin1(ControlClassId), this);
    if (!control) throw std::runtime_error(ControlUnavailableText(control.message()).toStdString());
    QV_PkTz = control.value();
    QV_PkTz->setObjectName(QStringLiteral("QV_PkTz"));
    QV_PkTz->move(ui::Tw(-30), 0);
}

QString frmKbTz::ControlUnavailableText(const QString& reason) {
    const QString dir = QDir::toNativeSeparators(sys::ProgramDir());
    const QString tool = QDir(dir).filePath(QStringLiteral("tolvane-regsvr"));
    const QString library = QDir(dir).filePath(QStringLiteral(CONTROL_LIBRARY_FILE));
    return QStringLiteral("课表调整需要的控件库无法加载：%1。\n\n"
                          "请在本程序的文件夹“%2”中注册控件库，运行：\n%3 %4\n\n"
                          "程序文件夹被复制或移动后，都要在新的文件夹中运行一次。注册后再打开课表调整。")
        .arg(reason, dir, tool, library);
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
