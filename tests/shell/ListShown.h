#pragma once
// What a list of the shell's windows shows, read the way the user reads it:
// a column's texts from the top, and the ticks of its check boxes.
#include "ui/ListView.h"

#include <QList>
#include <QStringList>

namespace listshown {

inline QStringList Column(const ui::ListView* l, int column = 0) {
    QStringList t;
    for (int i = 0; i < l->Count(); ++i)
        t << l->Item(i)->text(column);
    return t;
}

inline QList<bool> Ticks(const ui::ListView* l) {
    QList<bool> t;
    for (int i = 0; i < l->Count(); ++i)
        t << ui::ListView::Checked(l->Item(i));
    return t;
}

} // namespace listshown
