/*
 * Implements the list models that grow in steps. Sync compares the source's size with the rows
 * already announced, tells views only about the new rows, and resets when the source has shrunk.
 * data reads rows straight from the borrowed container, so a row is read only after Sync has
 * announced it.
 */
#include "scheduler/windows/TraceListModel.h"

#include <QFont>

bool GrowingListModel::Sync() {
    const int n = available();
    // Example: 5 rows are shown and the source now holds 3. Clear resets the count to 0, then rows
    // 0..2 are inserted as new.
    if (n < shown_) Clear(); // the lines were emptied behind our back
    if (n == shown_) return false;
    // beginInsertRows must come before shown_ grows, so views still see the old count while the
    // insert is announced.
    beginInsertRows(QModelIndex(), shown_, n - 1);
    shown_ = n;
    endInsertRows();
    return true;
}

void GrowingListModel::Clear() {
    beginResetModel();
    shown_ = 0;
    endResetModel();
}

QVariant TraceListModel::data(const QModelIndex& index, int role) const {
    if (!lines_ || !shows(index)) return {};
    const TraceLine& l = (*lines_)[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return l.text;
    case Qt::ForegroundRole:
        if (l.colour != TraceColour::Default) return ColourOf(l.colour);
        return {};
    case Qt::FontRole:
        if (l.bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

QVariant FailureListModel::data(const QModelIndex& index, int role) const {
    if (!lines_ || !shows(index)) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return (*lines_)[index.row()];
    return {};
}
