#include "ui/ListView.h"

#include "grid/Place.h"
#include "ui/Keys.h"
#include "ui/Sideways.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace ui {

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
    connect(header(), &QHeaderView::sectionClicked, this, [this](int c) { emit ColumnClick(c); });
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
    for (int c = 0; c < columnCount(); ++c)
        if (!isColumnHidden(c)) resizeColumnToContents(c);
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
    return n;
}

QString ListView::ColumnCaption(int i) const {
    return headerItem()->text(i);
}

ListItem* ListView::AddItem(const QString& text, const QVariant& tag) {
    if (columnCount() == 0) setColumnCount(1);
    auto* it = new QTreeWidgetItem();
    it->setText(0, text);
    if (tag.isValid()) it->setData(0, Qt::UserRole, tag);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                 (checkboxes_ ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    inCheckSignal_ = true; // no ItemCheck while the item is being made
    if (checkboxes_) it->setCheckState(0, Qt::Unchecked);
    addTopLevelItem(it);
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
    if (k >= columnCount()) {
        const int old = columnCount();
        setColumnCount(k + 1);
        for (int c = old; c <= k; ++c)
            headerItem()->setText(c, QString()); // no numbered captions
    }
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

void ListView::Reorder(const std::function<bool(const ListItem*, const ListItem*)>& before) {
    keepingEntries([&] {
        ListItem* current = currentItem();
        const QList<ListItem*> selected = SelectedItems();
        QList<ListItem*> items;
        while (topLevelItemCount() > 0)
            items << takeTopLevelItem(0);
        std::stable_sort(items.begin(), items.end(), before);
        reordering_ = true;
        addTopLevelItems(items);
        reordering_ = false;
        if (current) setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
        for (ListItem* it : selected)
            it->setSelected(true);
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
