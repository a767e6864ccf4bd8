/*
 * Connects a list's heading clicks to LstSort. LstSort sorts by the clicked column in the order of
 * list texts and flips a single direction that the list keeps.
 */
#include "shell/windows/ListSort.h"

#include "shell/ListText.h"
#include "ui/Guard.h"

void SortOnHeadingClick(ui::ListView* lst, EmptyListClick empty) {
    if (!lst) return;
    lst->SetSortable(ListTextOrder());
    ui::OnSignal(lst, &ui::ListView::ColumnClick, lst, [lst, empty](int column) {
        if (empty == EmptyListClick::DoesNothing && lst->Count() == 0) return;
        LstSort(lst, column);
    });
}

void LstSort(ui::ListView* lst, int column) {
    if (!lst || column < 0) return;
    if (!lst->Sortable()) lst->SetSortable(ListTextOrder());
    // the direction belongs to the list, not to the column
    const bool ascending = lst->SortColumn() >= 0 && lst->SortOrder() == Qt::AscendingOrder;
    lst->Sort(column, ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
}
