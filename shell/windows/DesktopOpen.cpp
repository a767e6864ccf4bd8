/*
 * Opens a file or a web address through ui::ShellOpen after checking what can be checked here:
 * whether the file exists and can be read, or whether the address is empty. Each failure ends in
 * one "提示" message. A refusal from the opener uses the same text, shown either when ShellOpen
 * returns false or later through the callback handed to it.
 */
#include "shell/windows/DesktopOpen.h"

#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
void say(const QString& text) {
    ui::MsgBox(text, ui::vbInformation, QStringLiteral("提示"));
}
} // namespace

void OpenFileOrSay(const QString& path, const QString& missingText) {
    const QFileInfo info(path);
    const QString where = QDir::toNativeSeparators(info.absoluteFilePath());
    if (!info.exists()) {
        say(missingText);
        return;
    }
    // Opening the file for reading shows that it can be read before the desktop is asked; a folder
    // is refused by isFile before any open is tried.
    QFile probe(path);
    if (!info.isFile() || !probe.open(QIODevice::ReadOnly)) {
        say(QStringLiteral("无法打开文件“%1”：它不能被读取（请检查它的访问权限）。").arg(where));
        return;
    }
    probe.close();
    const QString notOpened =
        QStringLiteral("无法打开文件“%1”：系统中没有可以打开它的程序（桌面的打开程序 %2 "
                       "没有打开它）。请到这个位置直接打开它。")
            .arg(where, QString::fromLatin1(ui::kDesktopOpener));
    if (!ui::ShellOpen(path, [notOpened] { say(notOpened); })) say(notOpened);
}

void OpenAddressOrSay(const QString& address) {
    // The trimmed address is used throughout, so an address of only spaces counts as none.
    if (address.trimmed().isEmpty()) {
        say(QStringLiteral("没有设置网站的网址。"));
        return;
    }
    const QString notOpened =
        QStringLiteral("无法打开网址“%1”：系统中没有可以打开它的浏览器（桌面的打开程序 %2 "
                       "没有打开它）。请把网址复制到浏览器中访问。")
            .arg(address.trimmed(), QString::fromLatin1(ui::kDesktopOpener));
    if (!ui::ShellOpen(address.trimmed(), [notOpened] { say(notOpened); })) say(notOpened);
}
