/*
 * modeOf picks how the combo's column is searched, matches tests one row, and findFrom scans
 * forward from a 0-based index. LstFilter searches from the top on each text change. LstFindNext
 * goes on from FindPos, which is one past the last hit, so the scan starts just after that row.
 * After a miss in a column mode, LstFindNext sets FindPos back to 0.
 */
#include "masterdata/windows/LstSearch.h"

#include "masterdata/ListSearch.h"
#include "ui/Guard.h"

#include <algorithm>

namespace {

enum class Mode { FirstColumn, OtherColumn, NoColumn };

// Example: a combo text equal to column 2's caption gives OtherColumn with column 2. Column 0's
// caption gives FirstColumn. An empty combo or an unknown caption gives NoColumn.
Mode modeOf(const LstSearchRow& row, int& column) {
    const QString c = row.cmbFil->currentText();
    column = 0;
    if (c.isEmpty()) return Mode::NoColumn;
    if (row.lst->ColumnCount() > 0 && c == row.lst->ColumnCaption(0)) return Mode::FirstColumn;
    for (int k = 1; k < row.lst->ColumnCount(); ++k)
        if (row.lst->ColumnCaption(k) == c) {
            column = k;
            return Mode::OtherColumn;
        }
    return Mode::NoColumn; // a column the list does not have: nothing matches
}

bool matches(const ui::ListItem* it, Mode mode, int column, const QString& filter) {
    // OtherColumn is a case-insensitive prefix match made by upper-casing both sides and adding
    // '*'. NoColumn wants an exact case-insensitive equal in any column after the first.
    switch (mode) {
    case Mode::FirstColumn:
        return ui::ListView::Text(it).startsWith(filter, Qt::CaseInsensitive);
    case Mode::OtherColumn:
        return LikeMatch(ui::ListView::SubItem(it, column).toUpper(), filter.toUpper() + QLatin1Char('*'));
    case Mode::NoColumn:
        for (int k = 1; k < it->columnCount(); ++k)
            if (QString::compare(ui::ListView::SubItem(it, k), filter, Qt::CaseInsensitive) == 0) return true;
        return false;
    }
    return false;
}

// First matching row at 0-based index from or later; -1 when none.
int findFrom(const LstSearchRow& row, Mode mode, int column, int from) {
    const QString filter = row.txtFil->text();
    for (int i = std::max(from, 0); i < row.lst->Count(); ++i)
        if (matches(row.lst->Item(i), mode, column, filter)) return i;
    return -1;
}

} // namespace

void BindSearchRow(LstSearchRow& row, QPushButton* cmdFind) {
    LstSearchRow* r = &row;
    QObject::connect(row.cmbFil, &QComboBox::activated, row.cmbFil, [r](int) { r->FindPos = 0; });
    ui::OnSignal(row.txtFil, &QLineEdit::textChanged, row.txtFil, [r](const QString&) { LstFilter(*r); });
    ui::OnSignal(cmdFind, &QPushButton::clicked, cmdFind, [r] { LstFindNext(*r); });
}

void LstFilter(LstSearchRow& row) {
    const QString text = row.txtFil->text();
    // setText raises textChanged again, so the search runs in that second call on the cleaned
    // text, and this call stops.
    if (HasFilterChars(text)) {
        row.txtFil->setText(StripFilterChars(text)); // raises the change again
        return;
    }
    if (!row.WithoutHighlight && !row.lst->SelectedItem()) return;
    int column = 0;
    const Mode mode = modeOf(row, column);
    const int i = findFrom(row, mode, column, 0);
    if (i < 0) return;
    if (row.Select) {
        row.Select(row.lst->Item(i));
    } else {
        // Selecting the row may set FindPos through the window's click handling; the guard puts it
        // back when it goes out of scope.
        const KeptFindPos kept(row);
        row.lst->SetSelectedItem(row.lst->Item(i));
    }
    if (mode == Mode::OtherColumn) row.FindPos = i + 1;
}

void SearchFromHighlight(LstSearchRow& row) {
    if (!row.lst->SelectedItem()) row.FindPos = 0;
}

void LstFindNext(LstSearchRow& row) {
    if (!row.WithoutHighlight && !row.lst->SelectedItem()) return;
    SearchFromHighlight(row);
    int column = 0;
    const Mode mode = modeOf(row, column);
    // With NoColumn, every press scans again from the top.
    const int i = findFrom(row, mode, column, mode == Mode::NoColumn ? 0 : row.FindPos);
    if (i < 0) {
        if (mode != Mode::NoColumn) row.FindPos = 0;
        return;
    }
    row.lst->SetSelectedItem(row.lst->Item(i));
    row.FindPos = i + 1;
}
