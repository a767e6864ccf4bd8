#pragma once
// A database value the way the windows use it: Null, a whole number, a
// floating number or text, with the conversions the program relies on.
#include <QString>
#include <QVariant>
#include <cstdint>

namespace db {

class Variant {
  public:
    enum class Type { Null, Integer, Double, Text };

    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(int v) : type_(Type::Integer), i_(v) {}
    Variant(int64_t v) : type_(Type::Integer), i_(v) {}
    Variant(long long v) : type_(Type::Integer), i_(static_cast<int64_t>(v)) {}
    Variant(unsigned v) : type_(Type::Integer), i_(static_cast<int64_t>(v)) {}
    Variant(bool v) : type_(Type::Integer), i_(v ? 1 : 0) {}
    Variant(double v) : type_(Type::Double), d_(v) {}
    Variant(const QString& v) : type_(Type::Text), s_(v) {}
    Variant(const char* v) : type_(Type::Text), s_(QString::fromUtf8(v)) {}
    Variant(const char16_t* v) : type_(Type::Text), s_(QString::fromUtf16(v)) {}

    Type type() const { return type_; }
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const { return type() == Type::Integer || type() == Type::Double; }

    // Text as shown in a list or a text box: "" for Null, whole numbers
    // without a decimal part ("4", never "4.0").
    QString toString() const;
    // Whole number: Null and non-numeric text give 0; text is read with Val's rule.
    int64_t toInt() const;
    double toDouble() const;
    bool toBool() const { return toDouble() != 0.0; }

    bool operator==(const Variant& o) const;

    QVariant toQVariant() const;
    static Variant fromQVariant(const QVariant& q);

    // The value as held, for the type held only: the whole number of an
    // Integer, the number of a Double, the text of a Text.
    int64_t Integer() const { return i_; }
    double Double() const { return d_; }
    const QString& Text() const { return s_; }

  private:
    // Every member always holds a value, so a copy never reads one unset.
    Type type_ = Type::Null;
    union {
        int64_t i_ = 0;
        double d_;
    };
    QString s_;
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
