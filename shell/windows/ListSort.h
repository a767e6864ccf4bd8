#pragma once
#include "ui/WindowsOnly.h"
// LstSort: the column-click sort of a record list.
#include "ui/ListView.h"

// What a heading click does to a list without rows: sorts it all the same
// (the heading shows the column and the direction, which the rows listed
// later come in), or nothing.
enum class EmptyListClick { Sorts, DoesNothing };

// Makes the list one that a click on a heading sorts (LstSort), by the
// order of list texts (shell/ListText.h). Once sorted, the list keeps that
// sort itself: every row listed in it later, by whatever fills it, comes in
// that order (ui::ListView::Sort), and its headings have room for the mark.
void SortOnHeadingClick(ui::ListView* lst, EmptyListClick empty = EmptyListClick::Sorts);

// Sorts the list by the clicked column (0 = the row's own text), reversing
// the list's direction on every click whichever column was clicked before:
// ascending becomes descending, and any other (none yet, descending)
// ascending.
void LstSort(ui::ListView* lst, int column);
