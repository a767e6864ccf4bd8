#include "db/Variant.h"

#include <cmath>
#include <limits>

namespace db {

double Val(const QString& s) {
    int i = 0;
    const int n = s.size();
    auto skipBlanks = [&] {
        while (i < n && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n' || s[i] == u'\r'))
            ++i;
    };
    skipBlanks();
    QString num;
    // Blanks may sit between the sign and the digits ("- 3" gives -3).
    if (i < n && (s[i] == u'+' || s[i] == u'-')) num += s[i++];
    skipBlanks();
    bool digits = false, dot = false;
    while (i < n) {
        QChar c = s[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            num += c;
            digits = true;
        } else if (c == u'.' && !dot) {
            num += c;
            dot = true;
        } else if (c == u' ' || c == u'\t') {
            // Val ignores blanks inside a number ("1 2" is 12)
        } else {
            break;
        }
        ++i;
    }
    // A sign or a dot with no digit gives 0, as do "" and "abc".
    if (!digits) return 0.0;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        int j = i + 1;
        QString e = "e";
        if (j < n && (s[j] == u'+' || s[j] == u'-')) e += s[j++];
        bool ed = false;
        while (j < n && s[j].unicode() >= '0' && s[j].unicode() <= '9') {
            e += s[j++];
            ed = true;
        }
        // The exponent counts only when a digit follows it: "3e" and "3e+" give 3, and "2e3" gives
        // 2000.
        if (ed) num += e;
    }
    bool ok = false;
    double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

// NaN gives 0, and values past the int64 range, infinities included, clamp to its ends.
int64_t CInt(double v) {
    if (std::isnan(v)) return 0;
    double r = std::nearbyint(v); // default rounding mode: half to even
    if (r > static_cast<double>(std::numeric_limits<int64_t>::max()))
        return std::numeric_limits<int64_t>::max();
    if (r < static_cast<double>(std::numeric_limits<int64_t>::min()))
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

// Rounds toward minus infinity, then applies the same NaN and clamp rules as CInt.
int64_t Int(double v) {
    if (std::isnan(v)) return 0;
    double r = std::floor(v);
    if (r > static_cast<double>(std::numeric_limits<int64_t>::max()))
        return std::numeric_limits<int64_t>::max();
    if (r < static_cast<double>(std::numeric_limits<int64_t>::min()))
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

QString NumberText(double v) {
    // Whole values under 1e15 in size print with no decimal part (4.0 gives "4"). Others use 15
    // significant digits (0.1 gives "0.1").
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<int64_t>(v));
    return QString::number(v, 'g', 15);
}

bool Variant::operator==(const Variant& o) const {
    // The types must match, so the Integer 1 differs from the Double 1.0.
    if (type_ != o.type_) return false;
    switch (type_) {
    case Type::Null:
        return true;
    case Type::Integer:
        return i_ == o.i_;
    case Type::Double:
        return d_ == o.d_;
    case Type::Text:
        return s_ == o.s_;
    }
    return false;
}

QString Variant::toString() const {
    switch (type()) {
    case Type::Null:
        return QString();
    case Type::Integer:
        return QString::number(i_);
    case Type::Double:
        return NumberText(d_);
    case Type::Text:
        return s_;
    }
    return QString();
}

double Variant::toDouble() const {
    switch (type()) {
    case Type::Null:
        return 0.0;
    case Type::Integer:
        return static_cast<double>(i_);
    case Type::Double:
        return d_;
    case Type::Text:
        return Val(s_);
    }
    return 0.0;
}

int64_t Variant::toInt() const {
    if (type() == Type::Integer) return i_;
    // An Integer is returned exactly. Anything else goes through a double and half-to-even
    // rounding, so the Text "2.5" gives 2.
    return CInt(toDouble());
}

QVariant Variant::toQVariant() const {
    switch (type()) {
    case Type::Null:
        return QVariant();
    case Type::Integer:
        return QVariant::fromValue<qlonglong>(i_);
    case Type::Double:
        return QVariant(d_);
    case Type::Text:
        return QVariant(s_);
    }
    return QVariant();
}

Variant Variant::fromQVariant(const QVariant& q) {
    // An invalid or null QVariant gives a Null Variant.
    if (!q.isValid() || q.isNull()) return Variant();
    switch (q.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return Variant(static_cast<int64_t>(q.toLongLong()));
    case QMetaType::Bool:
        return Variant(q.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
        return Variant(q.toDouble());
    default:
        // Any other type is stored as its text.
        return Variant(q.toString());
    }
}

} // namespace db
