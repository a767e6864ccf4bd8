#include "ui/EntryView.h"

#include "ui/Forms.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace ui {

namespace {
// Counts a nesting up for as long as it lives.
class Nested {
  public:
    explicit Nested(int& depth) : depth_(depth) { ++depth_; }
    ~Nested() { --depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

  private:
    int& depth_;
};
} // namespace

EntryView::EntryView(QWidget* parent) : QTreeWidget(parent) {
    // the program's moves are shown as they happen, or when a move of several
    // steps is done; the user's are settled after the user's event
    const auto follow = [this] {
        if (moving_ > 0 || (userEvents_ > 0 && program_ == 0)) return;
        showHighlighted();
    };
    follows_ << connect(selectionModel(), &QItemSelectionModel::currentChanged, this, follow);
    follows_ << connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, follow);
    // a click on the entry shown (on another one, settle raises it); the
    // signal sent by code counts as the click it stands for
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it, int) {
        if (program_ > 0 || !it) return;
        if (userEvents_ == 0)
            clickEntry(it, [&] { setCurrentItem(it); });
        else if (shown_ == indexFromItem(it) && highlighted() == it && mayReplaceInput(it))
            raise(it);
    });
}

EntryView::~EntryView() {
    // the rows go after this part of the view: their leaving is nobody's move
    for (const QMetaObject::Connection& c : follows_)
        disconnect(c);
}

QTreeWidgetItem* EntryView::highlighted() const {
    QTreeWidgetItem* it = currentItem();
    return it && it->isSelected() ? it : nullptr;
}

void EntryView::markShown() {
    QTreeWidgetItem* it = highlighted();
    shown_ = it ? QPersistentModelIndex(indexFromItem(it)) : QPersistentModelIndex();
    rememberPlace();
}

void EntryView::rememberPlace() {
    placeCurrent_ = QPersistentModelIndex(currentIndex());
    placeSelection_ = selectionModel()->selection();
}

QTreeWidgetItem* EntryView::shownEntry() const {
    return shown_.isValid() ? itemFromIndex(shown_) : nullptr;
}

void EntryView::takeAsShown(QTreeWidgetItem* it) {
    shown_ = it ? QPersistentModelIndex(indexFromItem(it)) : QPersistentModelIndex();
}

// The place the user left: the current entry and the selection, the rows the
// user took out of it included. An entry removed since is left out.
void EntryView::backToShown() {
    {
        const Nested moving(moving_);
        asProgram([this] {
            QItemSelection kept;
            for (const QItemSelectionRange& r : placeSelection_)
                if (r.isValid()) kept << r;
            selectionModel()->setCurrentIndex(placeCurrent_, QItemSelectionModel::NoUpdate);
            selectionModel()->select(kept, QItemSelectionModel::ClearAndSelect);
            if (placeCurrent_.isValid()) scrollTo(placeCurrent_);
        });
    }
    rememberPlace();
}

bool EntryView::ShowsNothing() const {
    if (shownEntry()) return false;
    for (const QItemSelectionRange& r : placeSelection_)
        if (r.isValid()) return false;
    return true;
}

bool EntryView::mayReplaceInput(QTreeWidgetItem* to) {
    keptInput_ = false;
    if (!unsaved_ || !unsaved_()) return true;
    if (keeps_ && keeps_(to)) {
        keptInput_ = true; // told to the click raised next
        return true;
    }
    if (!AskDiscardInput(InputLoss::Replace)) return false;
    if (drop_) drop_();
    return true;
}

void EntryView::raise(QTreeWidgetItem* it) {
    markShown();
    asProgram([&] { raiseClick(it); });
    keptInput_ = false;
}

void EntryView::asProgram(const std::function<void()>& f) {
    const Nested program(program_);
    f();
}

void EntryView::programMove(const std::function<void()>& f) {
    {
        const Nested moving(moving_);
        f();
    }
    if (moving_ == 0 && !(userEvents_ > 0 && program_ == 0)) showHighlighted();
}

void EntryView::keepingEntries(const std::function<void()>& f) {
    // the entries are found again by themselves: the indexes of the ones
    // taken out do not survive
    QTreeWidgetItem* shown = shownEntry();
    QTreeWidgetItem* current = placeCurrent_.isValid() ? itemFromIndex(placeCurrent_) : nullptr;
    QList<QTreeWidgetItem*> selected;
    for (const QModelIndex& i : placeSelection_.indexes())
        if (i.column() == 0)
            if (QTreeWidgetItem* it = itemFromIndex(i)) selected << it;
    {
        const Nested moving(moving_);
        f();
    }
    takeAsShown(shown);
    placeCurrent_ = current ? QPersistentModelIndex(indexFromItem(current)) : QPersistentModelIndex();
    QItemSelection kept;
    for (QTreeWidgetItem* it : selected) {
        const QModelIndex first = indexFromItem(it, 0);
        kept.select(first, first.siblingAtColumn(std::max(0, columnCount() - 1)));
    }
    placeSelection_ = kept;
}

void EntryView::showHighlighted() {
    QTreeWidgetItem* it = highlighted();
    if (!it || shown_ == indexFromItem(it)) {
        markShown();
        return;
    }
    if (mayReplaceInput(it))
        raise(it);
    else
        backToShown();
}

void EntryView::settle() {
    QTreeWidgetItem* it = highlighted();
    if (!it || shown_ == indexFromItem(it)) {
        // the same entry shown (or none highlighted): the selection as the
        // user left it, rows taken out of it too, is the place to go back to
        rememberPlace();
        return;
    }
    if (mayReplaceInput(it))
        raise(it);
    else
        backToShown();
}

bool EntryView::clickEntry(QTreeWidgetItem* it, const std::function<void()>& highlight) {
    if (!it || !mayReplaceInput(it)) return false;
    {
        const Nested moving(moving_);
        asProgram(highlight);
    }
    raise(it);
    return true;
}

template <class Handle> void EntryView::byUser(Handle handle, bool held) {
    {
        const Nested user(userEvents_);
        handle();
    }
    if (userEvents_ == 0 && !held) settle();
}

void EntryView::keyPressEvent(QKeyEvent* e) {
    byUser([&] { QTreeWidget::keyPressEvent(e); }, false);
}

void EntryView::inputMethodEvent(QInputMethodEvent* e) {
    byUser([&] { QTreeWidget::inputMethodEvent(e); }, false);
}

// The left button held down may still drag the highlight on: the entry it is
// released on is the one picked.
void EntryView::mousePressEvent(QMouseEvent* e) {
    byUser([&] { QTreeWidget::mousePressEvent(e); }, e->buttons() & Qt::LeftButton);
}

void EntryView::mouseMoveEvent(QMouseEvent* e) {
    byUser([&] { QTreeWidget::mouseMoveEvent(e); }, e->buttons() & Qt::LeftButton);
}

void EntryView::mouseReleaseEvent(QMouseEvent* e) {
    byUser([&] { QTreeWidget::mouseReleaseEvent(e); }, e->buttons() & Qt::LeftButton);
}

void EntryView::mouseDoubleClickEvent(QMouseEvent* e) {
    byUser([&] { QTreeWidget::mouseDoubleClickEvent(e); }, e->buttons() & Qt::LeftButton);
}

} // namespace ui
