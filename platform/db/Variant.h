#pragma once
// A database value the way the windows use it: Null, a whole number, a
// floating number or text, with the conversions the program relies on.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <variant>

namespace db {

class Variant {
  public:
    enum class Type { Null, Integer, Double, Text };

    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(int v) : v_(static_cast<int64_t>(v)) {}
    Variant(int64_t v) : v_(v) {}
    Variant(long long v) : v_(static_cast<int64_t>(v)) {}
    Variant(unsigned v) : v_(static_cast<int64_t>(v)) {}
    Variant(bool v) : v_(static_cast<int64_t>(v ? 1 : 0)) {}
    Variant(double v) : v_(v) {}
    Variant(const QString& v) : v_(v) {}
    Variant(const char* v) : v_(QString::fromUtf8(v)) {}
    Variant(const char16_t* v) : v_(QString::fromUtf16(v)) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const { return type() == Type::Integer || type() == Type::Double; }

    // Text as shown in a list or a text box: "" for Null, whole numbers
    // without a decimal part ("4", never "4.0").
    QString toString() const;
    // Whole number: Null and non-numeric text give 0; text is read with Val's rule.
    int64_t toInt() const;
    double toDouble() const;
    bool toBool() const { return toDouble() != 0.0; }

    bool operator==(const Variant& o) const { return v_ == o.v_; }

    QVariant toQVariant() const;
    static Variant fromQVariant(const QVariant& q);

    const std::variant<std::monostate, int64_t, double, QString>& raw() const { return v_; }

  private:
    std::variant<std::monostate, int64_t, double, QString> v_;
};

// Val: the number at the start of a text (blanks are skipped, a sign, digits,
// one decimal point and an exponent); 0 when the text starts with no number.
double Val(const QString& s);
// CInt: rounds half to even, as the original conversions do (2.5 -> 2, 3.5 -> 4).
int64_t CInt(double v);
// Int: the largest whole number not above v (Int(-2.5) = -3).
int64_t Int(double v);
// A number as the program shows it: whole numbers without ".0", others shortest.
QString NumberText(double v);

} // namespace db
