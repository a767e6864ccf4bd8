// The entry points of the control library: self-registration in the
// program's registration store, the class factory of Verdalis, and the
// unload test.
#include "adjustctl/windows/Verdalis.h"
#include "adjustctl/VerdalisInterface.h"
#include "com/Control.h"
#include "com/Registry.h"

#include <QWidget>

// Exports the entry points the program's component layer calls. Registration writes the class
// entry built by entry() into the registration store, and unregistration removes it by class id.
// DllGetClassObject hands out one static VerdalisFactory, and only for Verdalis's class id asked
// through the class-factory interface id. Failures and exceptions become com::Fail, with their
// text kept by com::SetLastError.
#define VERDALIS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
class VerdalisFactory : public com::ClassFactory {
  public:
    // Returns null rather than let a constructor exception leave the library; why gets the
    // exception text when given.
    QWidget* CreateInstance(QWidget* parent, QString* why) override {
        try {
            return new Verdalis(parent);
        } catch (const std::exception& e) {
            if (why) *why = QString::fromUtf8(e.what());
            return nullptr;
        }
    }
};

com::ClassEntry entry() {
    com::ClassEntry e;
    e.clsid = QString::fromLatin1(verdalis::ClassId);
    e.progId = QString::fromLatin1(verdalis::ProgId);
    // The path is looked up from the address of a function inside the library, so the entry names
    // whichever copy was loaded.
    e.library = com::LibraryPathOf(reinterpret_cast<const void*>(&entry));
    e.typeLib = QString::fromLatin1(verdalis::TypeLibId);
    e.typeLibName = QString::fromLatin1(verdalis::TypeLibName);
    e.iid = QString::fromLatin1(verdalis::InterfaceId);
    e.eventIid = QString::fromLatin1(verdalis::EventInterfaceId);
    e.version = QString::fromLatin1(verdalis::TypeLibVersion);
    return e;
}

// Case-insensitive; a null id on either side never matches.
bool sameId(const char* a, const char* b) {
    return a && b && QString::fromLatin1(a).compare(QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}
} // namespace

VERDALIS_EXPORT int DllRegisterServer() {
    try {
        const sys::Status r = com::RegisterClass(entry());
        if (r.ok()) return com::Ok;
        com::SetLastError(r.message());
        return com::Fail;
    } catch (const std::exception& e) {
        com::SetLastError(QString::fromUtf8(e.what()));
        return com::Fail;
    }
}

VERDALIS_EXPORT int DllUnregisterServer() {
    try {
        const sys::Result<bool> r = com::UnregisterClass(QString::fromLatin1(verdalis::ClassId));
        if (r.ok()) return com::Ok;
        com::SetLastError(r.message());
        return com::Fail;
    } catch (const std::exception& e) {
        com::SetLastError(QString::fromUtf8(e.what()));
        return com::Fail;
    }
}

VERDALIS_EXPORT int DllGetClassObject(const char* clsid, const char* iid, void** out) {
    // Without out nothing can be handed back; otherwise out is cleared first, so each failure
    // below leaves it null.
    if (!out) return com::Fail;
    *out = nullptr;
    if (!sameId(clsid, verdalis::ClassId)) {
        com::SetLastError(QStringLiteral("本控件库没有类 %1").arg(QString::fromLatin1(clsid ? clsid : "")));
        return com::ClassNotAvailable;
    }
    if (!sameId(iid, com::ClassFactoryIid)) return com::NoInterface;
    static VerdalisFactory factory;
    *out = static_cast<com::ClassFactory*>(&factory);
    return com::Ok;
}

VERDALIS_EXPORT int DllCanUnloadNow() {
    // While any Verdalis exists, the answer is com::False, which keeps the library loaded.
    return Verdalis::LiveInstances() == 0 ? com::Ok : com::False;
}
