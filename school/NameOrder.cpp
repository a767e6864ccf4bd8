#include "school/NameOrder.h"

#include "sys/NaturalOrder.h"

#include <algorithm>

namespace school {

int CompareNames(const QString& a, const QString& b) {
    return sys::CompareNatural(a, b);
}

void SortNames(QStringList& names) {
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

} // namespace school
