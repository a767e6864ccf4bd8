/*
 * Builds the about box in code at fixed positions given in twips and converted by ui::Tw, and
 * fills its texts from the version and the settings. The System Information button starts the
 * program named in the settings. ContactText turns escaped line breaks, which a one-line setting
 * can hold, into real ones.
 */
#include "shell/windows/FrmAbout.h"

#include "shell/Version.h"
#include "sys/System.h"
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "ui/Keys.h"
#include "ui/MsgBox.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {
// The dialog's fixed size in twips; ui::Tw turns it into pixels.
constexpr int kWidth = 5730, kHeight = 3945; // twips
}

QString ContactText() {
    QString t = sys::Setting(QStringLiteral("ContactText"));
    // "\\r\\n" is replaced before "\\n". In the other order, "a\\r\\nb" would become "a\\r", a
    // line break and "b", leaving the letters "\r" behind.
    t.replace(QLatin1String("\\r\\n"), QLatin1String("\n"));
    t.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return t;
}

FrmAbout::FrmAbout() {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ui::Tw(kWidth), ui::Tw(kHeight));
    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    picIcon->setGeometry(ui::Tw(240), ui::Tw(240), ui::Tw(540), ui::Tw(540));
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(ui::Tw(1050), ui::Tw(240), ui::Tw(4400), ui::Tw(480));
    QFont f = lblTitle->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    lblTitle->setFont(f);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(ui::Tw(1050), ui::Tw(780), ui::Tw(4400), ui::Tw(300));
    lblDescription = new QLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setGeometry(ui::Tw(1050), ui::Tw(1200), ui::Tw(4400), ui::Tw(1500));
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDescription->setWordWrap(true);
    Cmdok = new QPushButton(QStringLiteral("确定"), this);
    Cmdok->setObjectName(QStringLiteral("Cmdok"));
    Cmdok->setGeometry(ui::Tw(4200), ui::Tw(2850), ui::Tw(1300), ui::Tw(400));
    // Cmdok is the default button, so Enter closes the box.
    ui::SetDefaultButton(this, Cmdok);
    cmdSysInfo = new QPushButton(QStringLiteral("系统信息(&S)..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(ui::Tw(4200), ui::Tw(3330), ui::Tw(1300), ui::Tw(400));
    // Turned off so that focus on this button does not make Enter start the program.
    cmdSysInfo->setAutoDefault(false);
    ui::OnSignal(Cmdok, &QPushButton::clicked, this, [this] { close(); });
    ui::OnSignal(cmdSysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(); });

    // load
    setWindowTitle(QStringLiteral("关于 ") + ui::AppTitle);
    lblVersion->setText(QStringLiteral("版本 ") + VersionText());
    lblTitle->setText(QStringLiteral("Tolvane·全智能排课系统"));
    lblDescription->setText(ContactText());
}

void FrmAbout::StartSysInfo() {
    const QString path = sys::Setting(QStringLiteral("SystemInfoProgram")).trimmed();
    const QFileInfo fi(path);
    // The program is started only when the setting names an existing executable file and
    // StartProgram reports a start. An empty setting, a folder, a file that cannot be run or a
    // failed start all end in the message.
    if (!path.isEmpty() && fi.isFile() && fi.isExecutable() && ui::StartProgram(fi.absoluteFilePath()))
        return;
    ui::MsgBox(QStringLiteral("此时系统信息不可用"), ui::vbOKOnly, ui::AppTitle);
}
