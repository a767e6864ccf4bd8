#pragma once
// The public identity of the control library Verdalis and the typed
// interface of its control: what a client needs to create the control by
// its class id and call it, without linking the library.
#include "db/Connection.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace verdalis {
inline constexpr const char* TypeLibName = "Lumeko";
inline constexpr const char* TypeLibId = "{C7A5C894-B1B3-4406-89D2-A25E2362B96C}";
inline constexpr const char* TypeLibVersion = "1.0";
inline constexpr const char* ClassName = "Verdalis";
inline constexpr const char* ClassId = "{3FFCC596-6C7C-491B-9C62-BEA449494D27}";
inline constexpr const char* ProgId = "Lumeko.Verdalis";
inline constexpr const char* InterfaceId = "{9B40951D-0184-4FD7-8512-F5DE8DD5DD1C}";
inline constexpr const char* EventInterfaceId = "{20532B6A-61E1-4E28-9A09-1FB2F3C38C3F}";
} // namespace verdalis

// The default interface _Verdalis (dual: these virtual methods, and the same
// methods by name through com::Invoke). No properties, no events.
class _Verdalis {
  public:
    virtual ~_Verdalis() = default;
    // A new GUID: 36 upper-case hexadecimal digits and hyphens.
    virtual QString CreateGUID() = 0;
    // A new row id: "{" + the GUID in lower case + "}", 38 characters.
    virtual QString CreateGUIDEx() = 0;
    // Binds the control to the host's connection, a model by its three names
    // and the host window; dataType is the host's dialect number, kept but not
    // needed: the control has one text for each of its statements.
    // The result is always empty.
    virtual QVariant QvIni(db::Connection* DB_Conn, const QString& S_Xn, const QString& S_Xq,
                           const QString& S_PkName, QObject* S_Form, qint16 S_DataType) = 0;
};

#define Verdalis_iid "{9B40951D-0184-4FD7-8512-F5DE8DD5DD1C}"
Q_DECLARE_INTERFACE(_Verdalis, Verdalis_iid)
