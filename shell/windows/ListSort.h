#pragma once
#include "ui/WindowsOnly.h"
// LstSort: the column-click sort of a record list.
#include "ui/ListView.h"

// Sorts the list by the clicked column (0 = the row's own text), reversing
// the list's direction on every click whichever column was clicked before;
// texts compare by CompareListText (Chinese in pinyin order).
void LstSort(ui::ListView* lst, int column);
// Sorts the list again by the column and in the direction its last heading
// click left, once one has sorted it: rows listed anew come in that order, as
// in a list whose sorting is on. A list never sorted keeps its order.
void LstResort(ui::ListView* lst);
