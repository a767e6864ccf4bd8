/*
 * Keeps the control registration store, a text file of one block per class, and loads control
 * libraries. Readers parse the whole file again on each call. Register and unregister read the
 * file, change the list and write it all back atomically. A library is loaded only from an
 * absolute path inside the program directory. Handles are cached by canonical path under a mutex
 * and are never closed. A global last-error text lets library code and callers pass a reason
 * across entry-point calls.
 */
#include "com/Registry.h"

#include "sys/AtomicFile.h"
#include "sys/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <dlfcn.h>

namespace com {

namespace {
// Set by SetRegistryPath; while it is empty, RegistryPath works out the path itself.
QString g_registryPath;

// The store: one block per class,
//   [{class id}]
//   ProgID=...
//   Library=...
// in the order written.
std::vector<ClassEntry> readStore(const QString& path) {
    std::vector<ClassEntry> out;
    QFile f(path);
    // A missing or unreadable store reads as no classes, so every lookup then finds nothing.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    ClassEntry* cur = nullptr;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';')) continue;
        // Each header starts a new entry, even when the same id appears again. Lookups return the
        // first one in file order.
        if (line.startsWith('[') && line.endsWith(']')) {
            out.push_back(ClassEntry{});
            cur = &out.back();
            cur->clsid = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        // Key lines that come before any header are dropped.
        if (!cur) continue;
        const int eq = line.indexOf('=');
        // Lines without '=' or with an empty key are skipped.
        if (eq <= 0) continue;
        // Keys ignore case and values are trimmed, so "library = /opt/app/x.so" sets library to
        // "/opt/app/x.so". Unknown keys are dropped here and are gone after the next write.
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("progid"))
            cur->progId = value;
        else if (key == QLatin1String("library"))
            cur->library = value;
        else if (key == QLatin1String("typelib"))
            cur->typeLib = value;
        else if (key == QLatin1String("typelibname"))
            cur->typeLibName = value;
        else if (key == QLatin1String("interface"))
            cur->iid = value;
        else if (key == QLatin1String("eventinterface"))
            cur->eventIid = value;
        else if (key == QLatin1String("version"))
            cur->version = value;
    }
    return out;
}

sys::Status writeStore(const QString& path, const std::vector<ClassEntry>& entries) {
    // This first line is a '#' comment, which readStore skips.
    QString text = QStringLiteral("# Tolvane: registered control classes\n");
    for (const ClassEntry& e : entries) {
        text += QStringLiteral("\n[%1]\n").arg(e.clsid);
        text += QStringLiteral("ProgID=%1\n").arg(e.progId);
        text += QStringLiteral("Library=%1\n").arg(e.library);
        text += QStringLiteral("TypeLib=%1\n").arg(e.typeLib);
        text += QStringLiteral("TypeLibName=%1\n").arg(e.typeLibName);
        text += QStringLiteral("Interface=%1\n").arg(e.iid);
        text += QStringLiteral("EventInterface=%1\n").arg(e.eventIid);
        text += QStringLiteral("Version=%1\n").arg(e.version);
    }
    // The folder is created first so that the first registration can be written to a new location.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const sys::Status written = sys::WriteFileAtomically(path, text.toUtf8());
    if (!written)
        return sys::Status::Failed(QStringLiteral("无法写入控件注册文件“%1”：%2。")
                                       .arg(QDir::toNativeSeparators(path), written.message()));
    return sys::Status::Done();
}

// Trims both ids and ignores case, so " {ABC} " equals "{abc}".
bool sameId(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Loaded libraries by canonical path; never unloaded while the program runs.
QHash<QString, void*>& loaded() {
    static QHash<QString, void*> h;
    return h;
}
QMutex& loadedLock() {
    static QMutex m;
    return m;
}
} // namespace

QString RegistryPath() {
    // Order of precedence: the SetRegistryPath override, then the ClassRegistry setting (a
    // relative one is resolved against the program directory), then classes.reg in the program
    // directory.
    if (!g_registryPath.isEmpty()) return g_registryPath;
    const QString dir = sys::ProgramDir();
    const QString s = sys::Setting(QStringLiteral("ClassRegistry"));
    if (!s.isEmpty()) return QDir::isAbsolutePath(s) ? s : QDir(dir).filePath(s);
    return QDir(dir).filePath(QStringLiteral("classes.reg"));
}

void SetRegistryPath(const QString& path) {
    g_registryPath = path;
}

std::vector<ClassEntry> RegisteredClasses() {
    return readStore(RegistryPath());
}

std::optional<ClassEntry> FindClass(const QString& clsid) {
    for (const ClassEntry& e : RegisteredClasses())
        if (sameId(e.clsid, clsid)) return e;
    return std::nullopt;
}

std::optional<ClassEntry> FindProgId(const QString& progId) {
    for (const ClassEntry& e : RegisteredClasses())
        if (sameId(e.progId, progId)) return e;
    return std::nullopt;
}

// An empty result means the path is accepted.
QString LibraryPathRefusal(const QString& path) {
    if (path.trimmed().isEmpty()) return QStringLiteral("没有登记控件库文件");
    if (!QDir::isAbsolutePath(path)) return QStringLiteral("控件库路径 %1 不是完整路径，拒绝加载").arg(path);
    // If the program directory has no canonical path, every library is refused.
    const QString dir = QFileInfo(sys::ProgramDir()).canonicalFilePath();
    // A file that does not exist yet is judged by its folder.
    QFileInfo fi(path);
    QString canon = fi.exists() ? fi.canonicalFilePath() : QString();
    if (canon.isEmpty()) {
        const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
        // If the folder is missing too, the cleaned path is compared as written.
        canon = folder.isEmpty() ? QDir::cleanPath(path) : folder + '/' + fi.fileName();
    }
    // The trailing '/' stops a sibling folder from matching: with the program in /opt/app,
    // /opt/app2/x.so is refused.
    if (dir.isEmpty() || !canon.startsWith(dir + '/'))
        return QStringLiteral("控件库 %1 不在程序目录 %2 中，拒绝加载").arg(path, sys::ProgramDir());
    return QString();
}

sys::Status RegisterClass(const ClassEntry& e) {
    if (e.clsid.trimmed().isEmpty()) return sys::Status::Refused(QStringLiteral("注册控件时缺少类标识"));
    const QString refusal = LibraryPathRefusal(e.library);
    if (!refusal.isEmpty()) return sys::Status::Refused(refusal);
    const QString path = RegistryPath();
    std::vector<ClassEntry> all = readStore(path);
    bool replaced = false;
    // Every block with the same id is replaced; the entry is appended only when none matched.
    for (ClassEntry& x : all)
        if (sameId(x.clsid, e.clsid)) {
            x = e;
            replaced = true;
        }
    if (!replaced) all.push_back(e);
    return writeStore(path, all);
}

sys::Result<bool> UnregisterClass(const QString& clsid) {
    const QString path = RegistryPath();
    std::vector<ClassEntry> all = readStore(path);
    const auto before = all.size();
    std::erase_if(all, [&](const ClassEntry& x) { return sameId(x.clsid, clsid); });
    // Done(false) means the id was not registered, and the file is left untouched.
    if (all.size() == before) return sys::Result<bool>::Done(false);
    const sys::Status written = writeStore(path, all);
    if (!written) return sys::Result<bool>::Failed(written.message());
    return sys::Result<bool>::Done(true);
}

QString LibraryPathOf(const void* address) {
    Dl_info info{};
    // The path comes from the dynamic loader's record of the object that contains address. It is
    // empty when the loader knows no such object.
    if (!dladdr(address, &info) || !info.dli_fname) return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

sys::Result<void*> LibrarySymbol(const QString& path, const char* symbol) {
    using R = sys::Result<void*>;
    const QString refusal = LibraryPathRefusal(path);
    if (!refusal.isEmpty()) return R::Refused(refusal);
    QFileInfo fi(path);
    if (!fi.exists()) return R::Failed(QStringLiteral("找不到控件库文件 %1").arg(path));
    const QString canon = fi.canonicalFilePath();
    void* handle = nullptr;
    {
        QMutexLocker lock(&loadedLock());
        handle = loaded().value(canon, nullptr);
        if (!handle) {
            // RTLD_NOW resolves all symbols at load time, so a library with missing dependencies
            // fails here rather than on a later call. RTLD_LOCAL keeps its symbols out of
            // libraries loaded afterwards.
            handle = dlopen(QFile::encodeName(canon).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                const char* why = dlerror();
                return R::Failed(
                    QStringLiteral("无法加载控件库 %1：%2")
                        .arg(path, why ? QString::fromLocal8Bit(why) : QStringLiteral("系统没有说明原因")));
            }
            loaded().insert(canon, handle);
        }
    }
    // Clears any earlier loader error before the lookup.
    dlerror();
    void* sym = dlsym(handle, symbol);
    if (!sym)
        return R::Failed(
            QStringLiteral("%1 不是有效的控件库：缺少入口 %2").arg(path, QString::fromLatin1(symbol)));
    return R::Done(sym);
}

namespace {
// One text shared by all callers, with no lock. It is cleared before each entry-point call and
// read right after it.
QString g_lastError;
}
void SetLastError(const QString& text) {
    g_lastError = text;
}
QString LastError() {
    return g_lastError;
}

namespace {
sys::Status callServerEntry(const QString& libraryPath, const char* entry) {
    // A relative path is made absolute against the current directory here, and LibraryPathRefusal
    // then checks it against the program directory.
    const sys::Result<void*> sym = LibrarySymbol(QFileInfo(libraryPath).absoluteFilePath(), entry);
    if (!sym) return sys::Status::From(sym);
    auto fn = reinterpret_cast<int (*)()>(sym.value());
    SetLastError(QString());
    const int r = fn();
    // Prefers the library's own reason. Otherwise the message gives the entry name and the
    // returned code.
    if (r != Ok) {
        const QString why = LastError();
        return sys::Status::Failed(why.isEmpty() ? QStringLiteral("控件库 %1 的 %2 失败（代码 %3）")
                                                       .arg(libraryPath, QString::fromLatin1(entry))
                                                       .arg(r)
                                                 : why);
    }
    return sys::Status::Done();
}
} // namespace

sys::Status RegisterServer(const QString& libraryPath) {
    return callServerEntry(libraryPath, "DllRegisterServer");
}

sys::Status UnregisterServer(const QString& libraryPath) {
    return callServerEntry(libraryPath, "DllUnregisterServer");
}

} // namespace com
