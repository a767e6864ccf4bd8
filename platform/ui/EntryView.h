#pragma once
#include "ui/WindowsOnly.h"
// What the tree view and the list view share: the highlighted entry is the
// one whose content the window shows, however the user moved the highlight.
//
// After each event of the user's in the view (a key, a name typed, a mouse
// press, a drag, a release) the view looks at its current entry: when it is
// highlighted (selected) and is not the entry shown, the view raises its click
// for it, once. A press held down raises nothing until it is released, so a
// press dragged to another entry raises the click of the entry it is released
// on. A click on the entry shown raises the click again, as a click does.
//
// Everything else that moves the current entry or the selection is the
// program's: code that sets the current entry, a refill, a sort, whatever a
// handler of the view's events does. It raises nothing, and the entry it
// leaves highlighted counts as the one shown.
//
// A window whose picks replace input the user has not saved says so once
// (SetPickReplacesInput): a pick then asks first (ui::AskDiscardInput), and 否
// puts the highlight back on the entry shown and raises nothing.
#include <QItemSelection>
#include <QPersistentModelIndex>
#include <QTreeWidget>
#include <functional>
#include <utility>

namespace ui {

class EntryView : public QTreeWidget {
  public:
    ~EntryView() override;

    // unsaved says whether the window holds input that a pick in this view
    // would replace; none: picks never ask.
    void SetPickReplacesInput(std::function<bool()> unsaved) { unsaved_ = std::move(unsaved); }

  protected:
    explicit EntryView(QWidget* parent);

    // Raises the view's click for the entry (NodeClick, ItemClick).
    virtual void raiseClick(QTreeWidgetItem* it) = 0;
    // A click on the entry, by the user's Enter or simulated by code
    // (ClickNode, ClickItem): asks as a pick does, then highlights it by
    // highlight (a program move) and raises the click.
    void clickEntry(QTreeWidgetItem* it, const std::function<void()>& highlight);
    // Runs f as the program's: what it moves is the program's move, and the
    // view's events it raises are raised as they are.
    void asProgram(const std::function<void()>& f);

    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    // Runs the view's own handling of a user's event, then settles (unless a
    // press is still held down).
    template <class Handle> void byUser(Handle handle, bool held);
    // Raises the click of a newly highlighted entry, or puts the highlight
    // back when the user keeps the input the pick would replace.
    void settle();
    // The user answers whether the pick may replace unsaved input.
    bool mayReplaceInput() const;
    QTreeWidgetItem* highlighted() const;
    // The highlight as it is now counts as what the window shows.
    void markShown();
    void backToShown();
    void raise(QTreeWidgetItem* it);

    std::function<bool()> unsaved_;
    int userEvents_ = 0; // nesting of the user's events being handled
    int program_ = 0;    // nesting of the program's work inside them
    QPersistentModelIndex shown_;
    QItemSelection shownSelection_;
    QList<QMetaObject::Connection> follows_;
};

} // namespace ui
