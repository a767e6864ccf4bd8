/*
 * Sets a QListView up for wrapped rows of varying height and installs WrapDelegate, whose sizeHint
 * measures each row's text wrapped at the viewport's width. Sizes are kept two ways: by row in
 * sizes_, cut back from the first row that a model signal reports as changed, and by font and text
 * in texts_, so a repeated text is measured once. Both are emptied when the viewport width
 * changes. watch ties the row cache to the signals of whichever model the list currently shows.
 */
#include "ui/WrappedLines.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QHash>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

namespace ui {

namespace {
// The size of a row is that of its text wrapped at the list's width. Sizes
// are kept by row until the rows before them change or the width does, and
// by text and font, so that a text the list shows again and again is
// measured once.
class WrapDelegate : public QStyledItemDelegate {
  public:
    explicit WrapDelegate(QListView* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        watch(index.model());
        const int width = list_->viewport()->width();
        // A new width changes every wrap, so both caches go; width_ starts at -1, so the first
        // call sets it as well.
        if (width != width_) {
            sizes_.clear();
            texts_.clear();
            width_ = width;
        }
        // Child rows are not kept by row; they are measured on each call, though the text cache
        // still serves them.
        if (index.parent().isValid()) return measure(option, index, width);
        const auto row = static_cast<size_t>(index.row());
        // An invalid QSize marks a slot that resize added but that was not yet measured: asking
        // for row 5 first grows sizes_ to 6 entries, with rows 0 to 4 left invalid.
        if (row < sizes_.size() && sizes_[row].isValid()) return sizes_[row];
        if (row >= sizes_.size()) sizes_.resize(row + 1);
        sizes_[row] = measure(option, index, width);
        return sizes_[row];
    }

  private:
    struct Known {
        QFont font;
        QHash<QString, QSize> sizes; // by text
    };

    QSize measure(const QStyleOptionViewItem& option, const QModelIndex& index, int width) const {
        const QVariant font = index.data(Qt::FontRole);
        const QFont f = font.isValid() ? qvariant_cast<QFont>(font).resolve(option.font) : option.font;
        const QString text = index.data(Qt::DisplayRole).toString();
        // One Known is kept per distinct font, found by a linear search.
        auto known = std::find_if(texts_.begin(), texts_.end(), [&](const Known& k) { return k.font == f; });
        if (known == texts_.end()) known = texts_.insert(texts_.end(), Known{f, {}});
        if (const auto size = known->sizes.constFind(text); size != known->sizes.constEnd()) return *size;
        QStyleOptionViewItem o(option);
        // The width fixes where the text wraps; the height is kept at least 1 so the rect is never
        // empty.
        o.rect = QRect(0, 0, width, option.rect.height() > 0 ? option.rect.height() : 1);
        o.features |= QStyleOptionViewItem::WrapText;
        const QSize size = QStyledItemDelegate::sizeHint(o, index);
        // When a font's table reaches kKnownTexts entries, it is emptied whole before the new text
        // goes in.
        if (known->sizes.size() >= kKnownTexts) known->sizes.clear(); // a bound on what is kept
        known->sizes.insert(text, size);
        return size;
    }
    // Sizes from the first changed row on are measured again.
    void forgetFrom(int row) const {
        // Truncating keeps the rows before row and drops the rest; a negative row, or one past the
        // cache, changes nothing.
        if (row >= 0 && static_cast<size_t>(row) < sizes_.size()) sizes_.resize(static_cast<size_t>(row));
    }
    void watch(const QAbstractItemModel* m) const {
        if (m == model_) return;
        // On a change of model, the old model's signals are cut and the row sizes are dropped;
        // texts_ stays, because it depends only on font, text and width.
        if (model_) QObject::disconnect(model_, nullptr, this, nullptr);
        model_ = m;
        sizes_.clear();
        if (!m) return;
        using M = QAbstractItemModel;
        connect(m, &M::rowsInserted, this, [this](const QModelIndex& p, int first, int) {
            // Only top-level rows are kept by row, so changes under a parent are ignored.
            if (!p.isValid()) forgetFrom(first);
        });
        connect(m, &M::rowsRemoved, this, [this](const QModelIndex& p, int first, int) {
            if (!p.isValid()) forgetFrom(first);
        });
        connect(m, &M::rowsMoved, this, [this] { sizes_.clear(); });
        // Only the top-left row of the change is used; every row from it on is measured again.
        connect(m, &M::dataChanged, this, [this](const QModelIndex& from) { forgetFrom(from.row()); });
        connect(m, &M::modelReset, this, [this] { sizes_.clear(); });
        connect(m, &M::layoutChanged, this, [this] { sizes_.clear(); });
    }

    static constexpr qsizetype kKnownTexts = 20000;
    QListView* list_;
    mutable QPointer<const QAbstractItemModel> model_;
    mutable std::vector<QSize> sizes_;
    mutable std::vector<Known> texts_;
    mutable int width_ = -1;
};
} // namespace

void WrapLines(QListView* list) {
    list->setUniformItemSizes(false);
    list->setWordWrap(true);
    list->setResizeMode(QListView::Adjust);
    // With the bar always shown, the viewport width does not change when the list grows past one
    // screen, which would otherwise empty both caches.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setItemDelegate(new WrapDelegate(list));
}

} // namespace ui
