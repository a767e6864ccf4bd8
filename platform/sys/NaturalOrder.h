#pragma once
// The order in which names of people, classes, grades and courses sort
// wherever the program lists them: Chinese by pinyin, letters without regard
// to case, and a number inside a name by its value, written in digits or in
// Chinese numerals (一 … 九十九).
#include <QString>
#include <QStringList>

namespace sys {

// Negative, zero or positive. "高一(2)班" < "高一(10)班", "高一" < "高二" < "高三",
// "2" < "10"; a number sorts before text at the same place. Names equal that
// way ("高1", "高一") are told apart by their text, so only equal texts give 0.
int CompareNatural(const QString& a, const QString& b);

// The SQL collation of this order, registered on every connection:
// "order by 班级 collate NAMEORDER".
inline constexpr char kNaturalCollation[] = "NAMEORDER";
// An SQL order term of expr in this order: "班级 collate NAMEORDER".
QString NaturalOrderBy(const QString& expr);
// The terms of several expressions, joined by ",".
QString NaturalOrderBy(const QStringList& exprs);

} // namespace sys
