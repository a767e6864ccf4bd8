#include "ui/ListView.h"

#include "grid/Place.h"
#include "ui/Keys.h"
#include "ui/Sideways.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

namespace {
// A row made by AddItem: it keeps the sort key of one column's text, made
// when a sort first needs it and dropped when that text changes, so a sort
// or a row placed in a sorted list does the collation once per row.
class SortedRow final : public QTreeWidgetItem {
  public:
    static constexpr int kType = QTreeWidgetItem::UserType + 0x51;
    SortedRow() : QTreeWidgetItem(kType) {}

    void setData(int column, int role, const QVariant& value) override {
        if (column == keyColumn_ && (role == Qt::DisplayRole || role == Qt::EditRole)) key_.reset();
        QTreeWidgetItem::setData(column, role, value);
    }
    sys::TextOrder::Key KeyOf(int column, const sys::TextOrder& order) const {
        if (!key_ || keyColumn_ != column) {
            key_.emplace(order.KeyOf(text(column)));
            keyColumn_ = column;
        }
        return *key_;
    }

  private:
    mutable int keyColumn_ = -1;
    mutable std::optional<sys::TextOrder::Key> key_;
};
} // namespace

ListView::ListView(QWidget* parent) : EntryView(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setColumnCount(0);
    setHeaderLabels({});
    // the rows keep the order they are put in (a window sorts them on a
    // heading click, ColumnClick); turning the view's own sorting off makes
    // the heading unclickable, so it is made clickable after that
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    header()->setDefaultSectionSize(100);
    WheelSideways(this);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int c) { ClickColumn(c); });
    // After each fill (rows added in one go by the program) the columns fit
    // their headers and contents, once the fill has returned.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (fitPending_ || reordering_)
            return; // a sort keeps the widths: a heading stays where it was clicked
        fitPending_ = true;
        QTimer::singleShot(0, this, [this] {
            fitPending_ = false;
            FitColumns();
        });
    });
    // a double click on a row (Enter on the current row: keyPressEvent); not
    // Qt's activation, which a desktop may give to a single click
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* it, int) { asProgram([&] { emit ItemDblClick(it); }); });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it, int col) {
        if (col == 0 && checkboxes_ && !inCheckSignal_) {
            inCheckSignal_ = true;
            asProgram([&] { emit ItemCheck(it); });
            inCheckSignal_ = false;
        }
    });
}

void ListView::FitColumns() {
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c)) continue;
        resizeColumnToContents(c);
        roomForMark(c);
    }
}

int ListView::HeadingWidth(int column) const {
    // measured as the header measures a heading that shows the mark (its own
    // measure ignores the mark until a sort shows it, and gives way to a size
    // a window set for the heading)
    const QHeaderView* h = header();
    QStyleOptionHeader opt;
    opt.initFrom(h);
    opt.orientation = Qt::Horizontal;
    opt.section = column;
    opt.text = ColumnCaption(column);
    opt.icon = headerItem()->icon(column);
    opt.sortIndicator = QStyleOptionHeader::SortDown;
    return h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h).width();
}

void ListView::roomForMark(int column) {
    if (order_ && columnWidth(column) < HeadingWidth(column)) setColumnWidth(column, HeadingWidth(column));
}

void ListView::SetMultiSelect(bool on) {
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListView::ClearColumns() {
    clear();
    setColumnCount(0);
    setHeaderLabels({});
}

int ListView::AddColumn(const QString& caption, int widthPx) {
    const int n = columnCount();
    setColumnCount(n + 1);
    headerItem()->setText(n, caption);
    if (widthPx >= 0) setColumnWidth(n, widthPx);
    roomForMark(n);
    showSortMark(); // the sorted column may be back
    return n;
}

void ListView::ensureColumns(int count) {
    const int old = columnCount();
    if (count <= old) return;
    setColumnCount(count);
    for (int c = old; c < count; ++c) {
        headerItem()->setText(c, QString()); // no numbered captions
        roomForMark(c);
    }
    showSortMark();
}

QString ListView::ColumnCaption(int i) const {
    return headerItem()->text(i);
}

ListItem* ListView::AddItem(const QStringList& texts, const QVariant& tag) {
    if (columnCount() == 0) setColumnCount(1);
    ensureColumns(static_cast<int>(texts.size()));
    auto* it = new SortedRow();
    it->setText(0, texts.value(0));
    for (int k = 1; k < texts.size(); ++k)
        it->setText(k, texts[k]);
    if (tag.isValid()) it->setData(0, Qt::UserRole, tag);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                 (checkboxes_ ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    inCheckSignal_ = true; // no ItemCheck while the item is being made
    if (checkboxes_) it->setCheckState(0, Qt::Unchecked);
    insertTopLevelItem(placeOf(it), it);
    inCheckSignal_ = false;
    return it;
}

// A row removed takes the highlight with it: no other row becomes the one
// shown in its place.
void ListView::RemoveItem(ListItem* item) {
    programMove([&] {
        if (item == currentItem()) setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
        delete item;
    });
}

void ListView::ClearItems() {
    clear();
}

void ListView::SetSubItem(ListItem* it, int k, const QString& text) {
    if (!it || k < 0) return;
    ensureColumns(k + 1);
    it->setText(k, text);
}

QList<ListItem*> ListView::CheckedItems() const {
    QList<ListItem*> r;
    for (int i = 0; i < Count(); ++i)
        if (Checked(Item(i))) r << Item(i);
    return r;
}

ListItem* ListView::SelectedItem() const {
    ListItem* cur = currentItem();
    if (cur && cur->isSelected()) return cur;
    const auto sel = selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

void ListView::SetSelectedItem(ListItem* it) {
    programMove([&] {
        clearSelection();
        if (!it) {
            setCurrentItem(nullptr);
            return;
        }
        setCurrentItem(it);
        it->setSelected(true);
        scrollToItem(it);
    });
}

QList<ListItem*> ListView::SelectedItems() const {
    QList<ListItem*> r;
    for (int i = 0; i < Count(); ++i)
        if (Item(i)->isSelected()) r << Item(i);
    return r;
}

namespace {
// A row as what it shows: its tag and its texts.
QString rowKey(const ListView* l, const ListItem* it) {
    QString key = ListView::TagText(it);
    for (int c = 0; c < l->ColumnCount(); ++c)
        key += QChar(0x1F) + it->text(c);
    return key;
}

QStringList rowKeys(const ListView* l) {
    QStringList keys;
    for (int i = 0; i < l->Count(); ++i)
        keys << rowKey(l, l->Item(i));
    return keys;
}
} // namespace

ListPlace ListView::SavePlace() const {
    ListPlace p;
    p.keys = rowKeys(this);
    p.top = IndexOf(itemAt(QPoint(1, 1)));
    p.current = IndexOf(currentItem());
    for (const ListItem* it : SelectedItems())
        p.selected.push_back(IndexOf(it));
    p.left = horizontalScrollBar()->value();
    return p;
}

void ListView::RestorePlace(const ListPlace& place, GoneRows gone) {
    const grid::Relocation moved(place.keys, rowKeys(this));
    const auto find = [&](int i) {
        bool exact = false;
        const int now = moved.Find(i, &exact);
        return gone == GoneRows::Drop && !exact ? -1 : now;
    };
    const int current = find(place.current);
    programMove([&] {
        setCurrentItem(current >= 0 ? Item(current) : nullptr, 0, QItemSelectionModel::NoUpdate);
        clearSelection();
        for (const int i : place.selected)
            if (const int now = find(i); now >= 0) Item(now)->setSelected(true);
    });
    if (const int top = moved.Find(place.top); top >= 0) scrollToItem(Item(top), PositionAtTop);
    horizontalScrollBar()->setValue(place.left);
}

void ListView::Relist(const std::function<void()>& fill) {
    const ListPlace place = SavePlace();
    const ListItem* shown = shownEntry();
    const QString shownKey = shown ? rowKey(this, shown) : QString();
    programMove([&] {
        fill();
        RestorePlace(place, GoneRows::Drop);
        ListItem* again = nullptr;
        for (int i = 0; shown && !again && i < Count(); ++i)
            if (rowKey(this, Item(i)) == shownKey) again = Item(i);
        takeAsShown(again);
    });
}

void ListView::SelectMore(const QList<ListItem*>& rows) {
    if (rows.isEmpty()) return;
    programMove([&] {
        for (ListItem* it : rows)
            it->setSelected(true);
        scrollToItem(rows.last());
    });
}

void ListView::SetSortable(const sys::TextOrder& order) {
    order_ = &order;
    for (int c = 0; c < columnCount(); ++c)
        roomForMark(c);
}

sys::TextOrder::Key ListView::keyOf(const ListItem* it) const {
    const int column = std::max(sortColumn_, 0);
    if (it->type() == SortedRow::kType) return static_cast<const SortedRow*>(it)->KeyOf(column, *order_);
    return order_->KeyOf(it->text(column));
}

bool ListView::before(const sys::TextOrder::Key& a, const sys::TextOrder::Key& b) const {
    const int c = a.Compare(b);
    return sortOrder_ == Qt::AscendingOrder ? c < 0 : c > 0;
}

int ListView::placeOf(const ListItem* it) const {
    if (!order_ || sortColumn_ < 0) return Count();
    // after every row it does not come before: rows of equal texts keep the
    // order they were added in, as a stable sort of the whole list keeps them
    const sys::TextOrder::Key key = keyOf(it);
    int lo = 0, hi = Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (before(key, keyOf(Item(mid))))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

void ListView::showSortMark() {
    QHeaderView* h = header();
    if (sortColumn_ < 0 || sortColumn_ >= columnCount()) {
        h->setSortIndicatorShown(false);
        h->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    h->setSortIndicatorShown(true);
    h->setSortIndicator(sortColumn_, sortOrder_);
}

void ListView::ClickColumn(int column) {
    emit ColumnClick(column);
    // the heading shows the list's sort, whatever the header made of the
    // click, also where the click sorted nothing
    showSortMark();
}

void ListView::Sort(int column, Qt::SortOrder order) {
    if (!order_ || column < 0) return;
    sortColumn_ = column;
    sortOrder_ = order;
    showSortMark();
    // each row's key made once, then the rows put in their keys' order
    std::vector<std::pair<sys::TextOrder::Key, ListItem*>> rows;
    rows.reserve(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i)
        rows.emplace_back(keyOf(Item(i)), Item(i));
    std::stable_sort(rows.begin(), rows.end(),
                     [this](const auto& a, const auto& b) { return before(a.first, b.first); });
    bool moved = false;
    for (int i = 0; i < Count() && !moved; ++i)
        moved = rows[static_cast<size_t>(i)].second != Item(i);
    if (!moved) return;
    keepingEntries([&] {
        ListItem* current = currentItem();
        QList<ListItem*> items;
        items.reserve(static_cast<qsizetype>(rows.size()));
        std::vector<bool> selected;
        selected.reserve(rows.size());
        for (const auto& r : rows) {
            items << r.second;
            selected.push_back(r.second->isSelected());
        }
        invisibleRootItem()->takeChildren();
        reordering_ = true; // no fill: the widths stay
        addTopLevelItems(items);
        reordering_ = false;
        if (current) setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
        // the selection again, in one go: a run of selected rows is one range
        QItemSelection again;
        for (int i = 0; i < Count(); ++i) {
            if (!selected[static_cast<size_t>(i)]) continue;
            int last = i;
            while (last + 1 < Count() && selected[static_cast<size_t>(last + 1)])
                ++last;
            again.select(indexFromItem(Item(i), 0), indexFromItem(Item(last), 0));
            i = last;
        }
        if (!again.isEmpty())
            selectionModel()->select(again, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    });
}

void ListView::keyPressEvent(QKeyEvent* e) {
    if (IsEnter(e) && currentItem()) { // what a double click on the current row does
        ListItem* it = currentItem();
        e->accept();
        // a double click picks its row with its press: so does Enter, on a row
        // the keys moved to without picking it
        if (highlighted() != it && !clickEntry(it, [&] { SetSelectedItem(it); })) return;
        asProgram([&] { emit ItemDblClick(it); });
        return;
    }
    EntryView::keyPressEvent(e);
}

void ListView::ClickItem(ListItem* it) {
    clickEntry(it, [&] { SetSelectedItem(it); });
}

} // namespace ui
