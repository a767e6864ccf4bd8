/*
 * Every comparison and every SQL order term comes from sys::NaturalOrder, so names sort the same
 * way in C++ and in queries; RecordOrderBy picks the terms for a master table by the table's name.
 */
#include "school/NameOrder.h"

#include "sys/NaturalOrder.h"

#include <algorithm>

namespace school {

int CompareNames(const QString& a, const QString& b) {
    return sys::CompareNatural(a, b);
}

void SortNames(QStringList& names) {
    // std::sort is not stable, so names that compare equal may come out in any order.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return CompareNames(a, b) < 0; });
}

QString NameOrderBy(const QString& column) {
    return sys::NaturalOrderBy(column);
}
QString NameOrderBy(const QStringList& columns) {
    return sys::NaturalOrderBy(columns);
}

QString ClassOrderBy(const QString& level, const QString& grade, const QString& name) {
    return sys::NaturalOrderBy(QStringList{level, grade, name});
}

QString RecordOrderBy(const QString& table) {
    // rowid comes last to break ties, so classes with the same three names keep the order they
    // were written in.
    if (table == QLatin1String("info_bj")) return ClassOrderBy() + QStringLiteral(", rowid");
    if (table == QLatin1String("info_js"))
        return NameOrderBy(QStringLiteral("姓名")) + QStringLiteral(", rowid");
    if (table == QLatin1String("info_kc"))
        return NameOrderBy(QStringLiteral("课程名")) + QStringLiteral(", rowid");
    return QString();
}

} // namespace school
