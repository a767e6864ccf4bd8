#include "shell/windows/ListSort.h"

#include "shell/ListText.h"

#include <QHeaderView>

void LstSort(ui::ListView* lst, int column) {
    if (!lst || column < 0) return;
    // the direction belongs to the list: ascending becomes descending, any
    // other (none yet, descending) becomes ascending
    const bool nowDescending = lst->property("sortDirection").toString() == QLatin1String("asc");
    lst->setProperty("sortDirection", nowDescending ? "desc" : "asc");
    lst->setProperty("sortKey", column);

    lst->Reorder([&](const ui::ListItem* a, const ui::ListItem* b) {
        const int c = CompareListText(a->text(column), b->text(column));
        return nowDescending ? c > 0 : c < 0;
    });
    // the heading shows the column and the direction
    lst->header()->setSortIndicatorShown(true);
    lst->header()->setSortIndicator(column, nowDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void LstResort(ui::ListView* lst) {
    if (!lst) return;
    const QVariant column = lst->property("sortKey");
    if (!column.isValid()) return;
    // LstSort turns the direction round: turned round first, it stays
    const bool ascending = lst->property("sortDirection").toString() == QLatin1String("asc");
    lst->setProperty("sortDirection", ascending ? "desc" : "asc");
    LstSort(lst, column.toInt());
}
