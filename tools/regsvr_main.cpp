// tolvane-regsvr: registers a control library in the registration store of
// the program's folder, or removes its registration.
//   tolvane-regsvr [-u] [--dir FOLDER] LIBRARY
// FOLDER is the program's folder (default: this tool's folder); the library
// must lie in it.
#include "com/Registry.h"
#include "sys/System.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <iostream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool unregister = false;
    QString dir, library;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        if (a == "-u" || a == "--unregister")
            unregister = true;
        else if (a == "--dir" && i + 1 < args.size())
            dir = args[++i];
        else if (!a.startsWith('-') && library.isEmpty())
            library = a;
        else
            library.clear(), i = args.size();
    }
    if (library.isEmpty()) {
        std::cerr << "用法: tolvane-regsvr [-u] [--dir 程序文件夹] 控件库文件\n";
        return 2;
    }
    if (!dir.isEmpty()) sys::SetProgramDir(QFileInfo(dir).absoluteFilePath());
    const QString path = QFileInfo(library).absoluteFilePath();
    const sys::Status done = unregister ? com::UnregisterServer(path) : com::RegisterServer(path);
    if (!done) {
        std::cerr << done.message().toStdString() << "\n";
        return 1;
    }
    std::cout << (unregister ? QStringLiteral("已注销控件库 %1（注册文件 %2）")
                             : QStringLiteral("已注册控件库 %1（注册文件 %2）"))
                     .arg(path, com::RegistryPath())
                     .toStdString()
              << "\n";
    return 0;
}
