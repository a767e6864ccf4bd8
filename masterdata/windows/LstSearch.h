#pragma once
#include "ui/WindowsOnly.h"
// The search row of a record list (search-column combo, filter box, "↓↓"
// button and the find position FindPos) and the column-click sort.
#include "shell/windows/ListSort.h"
#include "ui/ListView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

struct LstSearchRow {
    ui::ListView* lst = nullptr;
    QComboBox* cmbFil = nullptr;
    QLineEdit* txtFil = nullptr;
    int FindPos = 0; // 1-based position of the row found last, 0 = none yet
};

// Connects the combo (picking a column starts find-next afresh), the filter
// box (LstFilter) and the find-next button (LstFindNext).
void BindSearchRow(LstSearchRow& row, QPushButton* cmdFind);

// Type-ahead: selects the first row that matches the filter text.
void LstFilter(LstSearchRow& row);
// Find-next: selects the next matching row after FindPos, wrapping to the
// top after a press that found nothing.
void LstFindNext(LstSearchRow& row);
