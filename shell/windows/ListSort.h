#pragma once
#include "ui/WindowsOnly.h"
// LstSort: the column-click sort of a record list.
#include "ui/ListView.h"

// Sorts the list by the clicked column (0 = the row's own text), reversing
// the list's direction on every click whichever column was clicked before;
// texts compare by CompareListText (Chinese in pinyin order).
void LstSort(ui::ListView* lst, int column);
