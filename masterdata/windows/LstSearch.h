#pragma once
#include "ui/WindowsOnly.h"
// The search row of a record list (search-column combo, filter box, "↓↓"
// button and the find position FindPos) and the column-click sort.
#include "shell/windows/ListSort.h"
#include "ui/ListView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

struct LstSearchRow {
    ui::ListView* lst = nullptr;
    QComboBox* cmbFil = nullptr;
    QLineEdit* txtFil = nullptr;
    // 1-based position of the row found or clicked last, 0 = none yet. It
    // stands for the row highlighted: with none highlighted (a page left
    // adding) the search starts from the top (SearchFromHighlight).
    int FindPos = 0;
    // Whether the searches run while the list highlights no row (a window
    // that leaves its list adding after a command); otherwise they stop then.
    bool WithoutHighlight = false;
    // How the filter box selects the row it finds (none: that row alone, as
    // the program highlights a row); a list in which several rows are
    // selected at once may join it to the selection instead.
    std::function<void(ui::ListItem*)> Select{};
};

// Connects the combo (picking a column starts find-next afresh), the filter
// box (LstFilter) and the find-next button (LstFindNext).
void BindSearchRow(LstSearchRow& row, QPushButton* cmdFind);

// Type-ahead: highlights the first row that matches the filter text,
// searching from the top (WithoutHighlight: also when no row is highlighted).
void LstFilter(LstSearchRow& row);
// Find-next: highlights the next matching row after FindPos, wrapping to the
// top after a press that found nothing (WithoutHighlight: also when no row is
// highlighted, from the top).
// A row found is highlighted as the program highlights a row: the window
// shows it (asking first where that replaces input not yet saved).
void LstFindNext(LstSearchRow& row);

// The search goes on from the row highlighted: when the list highlights
// none, FindPos is set back to 0, so that the next search starts from the
// top and not after a row the user no longer sees.
void SearchFromHighlight(LstSearchRow& row);

// While it lives, FindPos stays what it was: a row that a refill shows in
// the window (whose row click sets FindPos) does not move the search. (What
// it keeps is the position of the row highlighted before, after
// SearchFromHighlight.)
class KeptFindPos {
  public:
    explicit KeptFindPos(LstSearchRow& row) : row_(row) {
        SearchFromHighlight(row);
        pos_ = row.FindPos;
    }
    ~KeptFindPos() { row_.FindPos = pos_; }
    KeptFindPos(const KeptFindPos&) = delete;
    KeptFindPos& operator=(const KeptFindPos&) = delete;

  private:
    LstSearchRow& row_;
    int pos_ = 0;
};
