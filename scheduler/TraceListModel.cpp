/*
 * Exposes a vector of trace lines, or a list of failure texts, that is owned elsewhere, showing
 * only its first shown_ entries. Sync announces the lines appended since its last call as inserted
 * rows, so the source can grow without the view rereading it. Rows at or beyond shown_ read as
 * empty.
 */
#include "TraceListModel.h"

#include <QFont>

QVariant TraceListModel::data(const QModelIndex& index, int role) const {
    if (!lines_ || !index.isValid() || index.row() < 0 || index.row() >= shown_) return {};
    const TraceLine& l = (*lines_)[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return l.text;
    case Qt::ForegroundRole:
        // The Default colour returns no value, so the view uses its own text colour; any other
        // colour is decoded from the stored BGR integer.
        if (l.colour != TraceColour::Default) return ColourOf(l.colour);
        return {};
    case Qt::FontRole:
        if (l.bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default: return {};
    }
}

bool TraceListModel::Sync() {
    const int n = lines_ ? static_cast<int>(lines_->size()) : 0;
    if (n < shown_) { // the lines were emptied behind our back
        Clear();
        // After the reset shown_ is 0, so the recursive call inserts every current line and stops.
        // For example, shown_ 10 and n 4 give a reset, then rows 0 to 3.
        return Sync();
    }
    if (n == shown_) return false;
    // Only the new tail is announced: shown_ 3 and n 7 insert rows 3 to 6.
    beginInsertRows(QModelIndex(), shown_, n - 1);
    shown_ = n;
    endInsertRows();
    return true;
}

void TraceListModel::Clear() {
    beginResetModel();
    shown_ = 0;
    endResetModel();
}

QVariant FailureListModel::data(const QModelIndex& index, int role) const {
    if (!lines_ || !index.isValid() || index.row() < 0 || index.row() >= shown_) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return (*lines_)[index.row()];
    return {};
}

bool FailureListModel::Sync() {
    const int n = lines_ ? static_cast<int>(lines_->size()) : 0;
    // A shrunken list is handled as in TraceListModel::Sync: a reset, then every current line
    // inserted.
    if (n < shown_) {
        Clear();
        return Sync();
    }
    if (n == shown_) return false;
    beginInsertRows(QModelIndex(), shown_, n - 1);
    shown_ = n;
    endInsertRows();
    return true;
}

void FailureListModel::Clear() {
    beginResetModel();
    shown_ = 0;
    endResetModel();
}
