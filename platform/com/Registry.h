#pragma once
// The registration store of control libraries: which library serves a class
// id, under which ProgID, with which type library and interfaces. It stands
// in for the system registry of the platform the program was designed on.
//
// The store is one text file. Its location is the setting "ClassRegistry"
// of the settings file (relative to the program's folder), by default
// "classes.reg" in the program's folder; SetRegistryPath overrides both.
//
// A library is only ever registered and loaded from the program's own folder:
// an entry whose library path is relative or lies elsewhere is refused.
#include "sys/Result.h"

#include <QString>
#include <optional>
#include <vector>

namespace com {

// The codes the library entry points return, in the manner of the classic
// codes (an entry point leaves the text of a failure in SetLastError).
enum Result : int {
    Ok = 0,
    False = 1,
    Fail = -1,
    NoInterface = -2,
    ClassNotAvailable = -3,
};

// The interface id of a library's class factory (com::ClassFactory).
inline constexpr const char* ClassFactoryIid = "{00000001-0000-0000-C000-000000000046}";

struct ClassEntry {
    QString clsid;       // "{3FFCC596-...}"
    QString progId;      // "Lumeko.Verdalis"
    QString library;     // absolute path of the shared library
    QString typeLib;     // type library id
    QString typeLibName; // type library name
    QString iid;         // default interface id
    QString eventIid;    // event interface id
    QString version;     // "1.0"
};

// ---- the store ----------------------------------------------------------------
QString RegistryPath();
void SetRegistryPath(const QString& path); // "" returns to the setting / default

std::vector<ClassEntry> RegisteredClasses();
// The entry of a class id (letter case ignored), none when not registered.
std::optional<ClassEntry> FindClass(const QString& clsid);
std::optional<ClassEntry> FindProgId(const QString& progId);

// Writes (or replaces) the entry of e.clsid. Refused when the class id is
// missing or the library path is refused; Failed when the store cannot be
// written.
sys::Status RegisterClass(const ClassEntry& e);
// Removes the entry; Done(false) when there was none. Failed when the store
// cannot be written.
sys::Result<bool> UnregisterClass(const QString& clsid);

// Empty when the path may be loaded; otherwise the reason it is refused.
QString LibraryPathRefusal(const QString& path);

// ---- libraries --------------------------------------------------------------------
// The absolute path of the shared library that holds the given address
// (a library calls this with the address of one of its own functions).
QString LibraryPathOf(const void* address);

// Loads a library (kept loaded for the life of the process) and gives the
// address of one of its symbols. Refused with a clear text when the path is
// refused; Failed when the file is missing or not a loadable library, or the
// symbol is missing.
sys::Result<void*> LibrarySymbol(const QString& path, const char* symbol);

// The text of the last failure inside a library entry point, which returns
// only a code: the entry point stores it, the caller reads it.
void SetLastError(const QString& text);
QString LastError();

// What the classic regsvr tool does: loads the library and calls its
// DllRegisterServer or DllUnregisterServer. Not Done: why, in a clear text.
sys::Status RegisterServer(const QString& libraryPath);
sys::Status UnregisterServer(const QString& libraryPath);

} // namespace com
