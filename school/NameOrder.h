#pragma once
// The one order of the school's names wherever a list or a band is ordered:
// classes, grades, teachers and courses compare by sys::CompareNatural
// (Chinese by pinyin, a number inside a name by its value, in digits or in
// Chinese numerals), in C++ and in SQL alike. A class sorts by 级别, then 年级,
// then 班级: 初三 comes before 高一 only where 级别 orders them so.
#include <QString>
#include <QStringList>

namespace school {

// Negative, zero or positive: the order of two names (a 班级, 年级, 级别,
// 教研组, a teacher's 姓名, a 课程名). "高一(2)班" < "高一(10)班", "2" < "10".
int CompareNames(const QString& a, const QString& b);
// Sorts names into that order.
void SortNames(QStringList& names);

// SQL order terms (put behind "order by"): a name column in the one order,
// and the order of classes over their three columns as the query names them.
QString NameOrderBy(const QString& column);
QString NameOrderBy(const QStringList& columns); // joined by ","
QString ClassOrderBy(const QString& level = QStringLiteral("级别"),
                     const QString& grade = QStringLiteral("年级"),
                     const QString& name = QStringLiteral("班级"));

// The order of a record list of a master table: classes (info_bj) as
// ClassOrderBy, teachers (info_js) by 姓名, courses (info_kc) by 课程名, then
// in the order written; "" for any other table or expression.
QString RecordOrderBy(const QString& table);

} // namespace school
