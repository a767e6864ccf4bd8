#pragma once
#include "ui/WindowsOnly.h"
// Controls of a control library, created by class id: the library is found in
// the registration store, loaded, and asked by its class factory for a widget.
// The widget offers its typed interface (qobject_cast to the interface class
// the library declares) and late-bound calls by method name (Invoke).
//
// A control library exports, with C linkage:
//   int DllRegisterServer();      writes its classes into the store
//   int DllUnregisterServer();    removes them
//   int DllGetClassObject(const char* clsid, const char* iid, void** out);
//                                 hands out its com::ClassFactory for the class
//   int DllCanUnloadNow();        Ok when no control of it is alive
#include "com/Registry.h"

#include <QMetaType>
#include <QVariant>
#include <QVariantList>

class QObject;
class QWidget;

namespace com {

class ClassFactory {
  public:
    virtual ~ClassFactory() = default;
    // Creates one control as a child of parent; nullptr (with why set) when it
    // refuses.
    virtual QWidget* CreateInstance(QWidget* parent, QString* why) = 0;
};

// Creates the control of the registered class id. Not Done: a text that says
// what is wrong (refused: no registration or a refused library path; failed:
// a missing or broken library, or a factory that refuses).
sys::Result<QWidget*> CreateControl(const QString& clsid, QWidget* parent);

// Late-bound call of a public method (Q_INVOKABLE) of a control by its name,
// with the arguments converted to the method's parameter types. The result is
// the method's result (an invalid QVariant for a method without one or one
// that returns an empty value). Failed when there is no object, it has no
// such method or an argument does not fit; errors the method itself throws go
// on to the caller unchanged.
sys::Result<QVariant> Invoke(QObject* control, const char* method, const QVariantList& args = {});

} // namespace com
