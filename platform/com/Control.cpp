/*
 * Creates controls from registered class ids and makes late-bound calls on them by method name.
 * CreateControl looks the id up in the registration store, resolves the library's
 * DllGetClassObject, takes the pointer it hands back as a com::ClassFactory and has that factory
 * build the widget. Every failure becomes a Refused or Failed result with a Chinese message.
 * Invoke scans the object's meta-methods for one whose name matches and whose parameters accept
 * the arguments through fit, then calls that method directly on the calling thread.
 */
#include "com/Control.h"

#include <QMetaMethod>
#include <QObject>
#include <QWidget>
#include <array>

namespace com {

sys::Result<QWidget*> CreateControl(const QString& clsid, QWidget* parent) {
    using R = sys::Result<QWidget*>;
    const std::optional<ClassEntry> e = FindClass(clsid);
    if (!e)
        return R::Refused(
            QStringLiteral("控件未注册：类标识 %1 在注册文件 %2 中没有登记").arg(clsid, RegistryPath()));
    const sys::Result<void*> sym = LibrarySymbol(e->library, "DllGetClassObject");
    if (!sym) return R::From(sym);
    using GetClassObject = int (*)(const char*, const char*, void**);
    auto get = reinterpret_cast<GetClassObject>(sym.value());
    void* out = nullptr;
    // The shared last-error text is cleared first, so any text found after the call was set while
    // the library handled it.
    SetLastError(QString());
    const QByteArray id = clsid.toLatin1();
    // The Latin-1 bytes in id must outlive this call because only their pointer is passed.
    const int r = get(id.constData(), ClassFactoryIid, &out);
    // Both a nonzero code and a null pointer count as a refusal.
    if (r != Ok || !out) {
        const QString why = LastError();
        return R::Failed(QStringLiteral("控件库 %1 拒绝提供类 %2%3")
                             .arg(e->library, clsid, why.isEmpty() ? QString() : QStringLiteral("：") + why));
    }
    auto* factory = static_cast<ClassFactory*>(out);
    QString why;
    QWidget* w = factory->CreateInstance(parent, &why);
    if (!w)
        return R::Failed(QStringLiteral("控件库 %1 拒绝创建类 %2 的控件%3")
                             .arg(e->library, clsid, why.isEmpty() ? QString() : QStringLiteral("：") + why));
    return R::Done(w);
}

namespace {
// Converts one argument to the parameter's type; false when it does not fit.
bool fit(const QVariant& arg, QMetaType want, QVariant& out) {
    if (want.id() == QMetaType::QVariant) {
        out = QVariant::fromValue(arg);
        return true;
    }
    // An exact type match is copied as is. A QVariant parameter, handled above, takes the argument
    // wrapped whole.
    if (arg.metaType() == want) {
        out = arg;
        return true;
    }
    // Any object pointer fits a parameter of a QObject-derived pointer type
    // when the object is of that type.
    if ((want.flags() & QMetaType::PointerToQObject) &&
        (arg.metaType().flags() & QMetaType::PointerToQObject)) {
        QObject* o = *static_cast<QObject* const*>(arg.constData());
        const QMetaObject* mo = want.metaObject();
        // A null pointer passes the check and arrives as a null pointer of the wanted type.
        if (o && mo && !o->inherits(mo->className())) return false;
        out = QVariant(want, &o);
        return true;
    }
    // An empty argument becomes the type's default value, for example an empty QString for a
    // QString parameter.
    if (!arg.isValid()) {
        out = QVariant(want);
        return true;
    }
    out = arg;
    // Falls back to QVariant's own conversion: an int 5 given to a QString parameter becomes "5",
    // and an argument that cannot convert rejects this overload.
    return out.convert(want);
}
} // namespace

sys::Result<QVariant> Invoke(QObject* control, const char* method, const QVariantList& args) {
    using R = sys::Result<QVariant>;
    if (!control)
        return R::Failed(QStringLiteral("对象不存在，不能调用方法 %1").arg(QString::fromLatin1(method)));
    const QMetaObject* mo = control->metaObject();
    const QByteArray name(method);
    bool named = false;
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        // Names match without regard to case, so "additem" finds AddItem.
        if (m.name().compare(name, Qt::CaseInsensitive) != 0) continue;
        named = true;
        // Overloads with another parameter count are skipped. QMetaMethod::invoke takes at most
        // ten arguments.
        if (m.parameterCount() != args.size() || args.size() > 10) continue;
        std::array<QVariant, 10> conv;
        bool ok = true;
        for (int a = 0; a < args.size() && ok; ++a)
            ok = fit(args[a], m.parameterMetaType(a), conv[a]);
        if (!ok) continue;
        // QGenericArgument keeps only raw pointers, so the type names and converted values live in
        // these arrays. Unused slots stay default-constructed and invoke ignores them.
        std::array<QByteArray, 10> names; // the type names must outlive the call
        std::array<QGenericArgument, 10> ga;
        for (int a = 0; a < args.size(); ++a) {
            names[a] = m.parameterTypeName(a);
            ga[a] = QGenericArgument(names[a].constData(), conv[a].constData());
        }
        const QByteArray returnType = m.typeName();
        const QMetaType rt = m.returnMetaType();
        QVariant ret;
        bool called = false;
        // A void method gets no return slot, and a QVariant result is written straight into ret.
        // For any other type, ret is first built empty as that type so the method can write into
        // its storage.
        if (rt.id() == QMetaType::Void) {
            called = m.invoke(control, Qt::DirectConnection, ga[0], ga[1], ga[2], ga[3], ga[4], ga[5], ga[6],
                              ga[7], ga[8], ga[9]);
        } else if (rt.id() == QMetaType::QVariant) {
            called =
                m.invoke(control, Qt::DirectConnection, QGenericReturnArgument(returnType.constData(), &ret),
                         ga[0], ga[1], ga[2], ga[3], ga[4], ga[5], ga[6], ga[7], ga[8], ga[9]);
        } else {
            ret = QVariant(rt);
            called = m.invoke(control, Qt::DirectConnection,
                              QGenericReturnArgument(returnType.constData(), ret.data()), ga[0], ga[1], ga[2],
                              ga[3], ga[4], ga[5], ga[6], ga[7], ga[8], ga[9]);
        }
        // Only the first overload whose arguments fit is tried; no other overload is tried after
        // it.
        if (!called) return R::Failed(QStringLiteral("无法调用方法 %1").arg(QString::fromLatin1(method)));
        return R::Done(ret);
    }
    // named separates a method with mismatched arguments from a method that does not exist.
    if (named)
        return R::Failed(QStringLiteral("方法 %1 的参数个数或类型不符").arg(QString::fromLatin1(method)));
    return R::Failed(QStringLiteral("对象不支持此属性或方法：%1").arg(QString::fromLatin1(method)));
}

} // namespace com
