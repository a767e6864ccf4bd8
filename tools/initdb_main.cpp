// tolvane-initdb: creates the database, the settings and the first 管理员.
//   tolvane-initdb [--dir FOLDER] [--admin-name NAME --admin-password-file FILE]
#include "tools/InitDb.h"

#include "com/Registry.h"

#include "sys/System.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

// The line typed after the text, or nothing at the end of the input (Ctrl+D
// on a terminal, the end of a file or pipe, or no input at all).
static std::optional<QString> prompt(const char* text, bool hidden) {
    std::cout << text << std::flush;
    termios old{};
    const bool tty = isatty(STDIN_FILENO);
    if (hidden && tty) {
        tcgetattr(STDIN_FILENO, &old);
        termios t = old;
        t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &t);
    }
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (hidden && tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
    }
    if ((hidden && tty) || !read) std::cout << "\n";
    if (!read) return std::nullopt;
    return QString::fromStdString(line);
}

// Said when the input ends before the administrator is complete.
static int endOfInput() {
    std::cerr << "输入已结束（没有可读的输入），没有创建数据库。请在终端里运行并输入管理员的用户名和密码，"
                 "或用 --admin-name 和 --admin-password-file 给出管理员。\n";
    return 2;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString dir = sys::ProgramDir(), name, pwFile;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        auto next = [&]() { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == "--dir")
            dir = next();
        else if (a == "--admin-name")
            name = next();
        else if (a == "--admin-password-file")
            pwFile = next();
        else {
            std::cerr
                << "用法: tolvane-initdb [--dir 文件夹] [--admin-name 用户名 --admin-password-file 文件]\n";
            return 2;
        }
    }
    if (QFile::exists(dir + "/qv_nb")) {
        std::cerr << QStringLiteral("数据库已经存在：%1/qv_nb，没有做任何改动。\n").arg(dir).toStdString();
        return 3;
    }
    QString password;
    if (!pwFile.isEmpty()) {
        QFile f(pwFile);
        if (!f.open(QIODevice::ReadOnly)) {
            std::cerr << "无法读取密码文件。\n";
            return 2;
        }
        password = QString::fromUtf8(f.readLine()).remove('\n').remove('\r');
        // a password file is for runs without a terminal: never fall back to asking
        if (password.isEmpty()) {
            std::cerr
                << QStringLiteral("密码文件“%1”的第一行是空的，没有创建数据库。\n").arg(pwFile).toStdString();
            return 2;
        }
        if (name.trimmed().isEmpty()) {
            std::cerr << "请用 --admin-name 给出管理员的用户名，没有创建数据库。\n";
            return 2;
        }
    }
    for (int tries = 0; tries < 3 && name.trimmed().isEmpty(); ++tries) {
        const std::optional<QString> typed = prompt("管理员用户名: ", false);
        if (!typed) return endOfInput();
        name = typed->trimmed();
        if (name.isEmpty()) std::cerr << "用户名不能为空。\n";
    }
    for (int tries = 0; tries < 3 && !name.isEmpty() && password.isEmpty(); ++tries) {
        const std::optional<QString> a = prompt("管理员密码: ", true);
        if (!a) return endOfInput();
        const std::optional<QString> b = prompt("再输入一次密码: ", true);
        if (!b) return endOfInput();
        if (a->isEmpty())
            std::cerr << "密码不能为空。\n";
        else if (*a != *b)
            std::cerr << "两次输入的密码不一致。\n";
        else
            password = *a;
    }
    const sys::Status r = InitDb(dir, name, password);
    (r.ok() ? std::cout : std::cerr) << r.message().toStdString() << "\n";
    if (!r.ok()) return 1;
    // the control library of the adjustment window, when it lies in the folder
    const QString control = QDir(dir).absoluteFilePath(QStringLiteral(CONTROL_LIBRARY_FILE));
    if (QFile::exists(control)) {
        sys::SetProgramDir(QDir(dir).absolutePath());
        const sys::Status registered = com::RegisterServer(control);
        if (!registered) {
            std::cerr << registered.message().toStdString() << "\n";
            return 1;
        }
        std::cout << QStringLiteral("已注册控件库 %1\n").arg(control).toStdString();
    }
    return 0;
}
