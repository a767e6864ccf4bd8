#include "shell/ListText.h"

#include <QLocale>

const sys::TextOrder& ListTextOrder() {
    // Built once on first use and then shared; with numeric mode off, digits compare as text.
    static const sys::TextOrder order = [] {
        QCollator c{QLocale(QLocale::Chinese, QLocale::China)};
        c.setNumericMode(false);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return sys::TextOrder(c);
    }();
    return order;
}

int CompareListText(const QString& a, const QString& b) {
    return ListTextOrder().Compare(a, b);
}
