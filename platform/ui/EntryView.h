#pragma once
#include "ui/WindowsOnly.h"
// What the tree view and the list view share: the highlighted entry is the
// one whose content the window shows, however the highlight moved, so that
// a command acting on the highlighted entry acts on the record shown.
//
// The user's moves: after each event of the user's in the view (a key, a
// name typed, a mouse press, a drag, a release) the view looks at its
// current entry: when it is highlighted (selected) and is not the entry
// shown, the view raises its click for it, once. A press held down raises
// nothing until it is released, so a press dragged to another entry raises
// the click of the entry it is released on. A click on the entry shown
// raises the click again, as a click does.
//
// The program's moves: whatever else moves the highlight (code that sets the
// current entry or selects one, a refill that highlights its first row, a
// row removed, what a handler of the view's events does) is the program's.
// When it leaves another entry highlighted than the one shown, the view
// raises the click for it too, once the move is complete, so the window
// shows it; a move that leaves nothing highlighted raises nothing (the
// window then names no record, as when it adds one). A sort keeps the
// entry shown.
//
// A window whose picks replace input the user has not saved says so once
// (SetPickReplacesInput): a pick, or a move of the program's that would show
// another entry, then asks first (ui::AskDiscardInput); 是 gives the input up
// (it counts as saved from then on) and the entry is shown; 否 puts back the
// place the user left, exactly: the current entry and the selection, rows
// the user added to it or took out of it included (an entry a refill took
// away stays away), and raises nothing. A move of the program's in several
// steps (rows added to a selection one by one) asks at most once, when it is
// done, and 否 puts back the place before it. A command that refills the view asks before it does
// (ui::MayDropInput), so that 否 keeps the highlight too.
#include "ui/ShownInput.h"

#include <QItemSelection>
#include <QPersistentModelIndex>
#include <QTreeWidget>
#include <functional>
#include <utility>

namespace ui {

class EntryView : public QTreeWidget {
  public:
    ~EntryView() override;

    // unsaved says whether the window holds input that showing another entry
    // would replace, drop gives that input up; none: picks never ask.
    void SetPickReplacesInput(std::function<bool()> unsaved, std::function<void()> drop = {}) {
        unsaved_ = std::move(unsaved);
        drop_ = std::move(drop);
    }
    // The same for a window's input (ui/ShownInput.h), which must outlive the view's use of it.
    void SetPickReplacesInput(ShownInput& input) {
        SetPickReplacesInput([&input] { return input.Changed(); }, [&input] { input.Mark(); });
    }
    // Entries whose pick replaces nothing (keeps says so): the pick asks
    // nothing and the input stays, for the window to keep (a placeholder row
    // 添加新记录 keeps what was typed for the record to add).
    void SetPickKeepsInput(std::function<bool(QTreeWidgetItem*)> keeps) { keeps_ = std::move(keeps); }
    // True while the click of a pick runs that kept the window's input (the
    // keep rule above said so over input not saved): the window keeps what
    // it holds instead of showing the entry's content.
    bool PickKeptInput() const { return keptInput_; }
    // The view shows no entry and the user left none selected (a relist took
    // away the entry shown and the selection with it): input the window holds
    // belongs to no entry. Read by a keep rule while a pick is decided, it
    // tells the place before the pick.
    bool ShowsNothing() const;

  protected:
    explicit EntryView(QWidget* parent);

    // Raises the view's click for the entry (NodeClick, ItemClick).
    virtual void raiseClick(QTreeWidgetItem* it) = 0;
    // A click on the entry, by the user's Enter or simulated by code
    // (ClickNode, ClickItem): asks as a pick does, then highlights it by
    // highlight and raises the click. False when the user kept the input.
    bool clickEntry(QTreeWidgetItem* it, const std::function<void()>& highlight);
    // Runs f as the program's: what it moves is the program's move, and the
    // view's events it raises are raised as they are.
    void asProgram(const std::function<void()>& f);
    // Runs f, a move of the program's in several steps, as one move: the
    // entry it leaves highlighted is shown when it is done.
    void programMove(const std::function<void()>& f);
    // Runs f, which takes the entries out and puts the same ones back (a
    // sort): the entry shown and the highlight stay what they were.
    void keepingEntries(const std::function<void()>& f);
    // The current entry when it is selected; null otherwise.
    QTreeWidgetItem* highlighted() const;
    // The entry whose content the window shows; null for none.
    QTreeWidgetItem* shownEntry() const;
    // Takes the entry as the one the window shows (a refill found the same
    // record again), without raising anything; null: none is shown.
    void takeAsShown(QTreeWidgetItem* it);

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
    // The same after a move of the program's.
    void showHighlighted();
    // The user answers whether showing the entry may replace unsaved input;
    // on 是 the input is given up.
    bool mayReplaceInput(QTreeWidgetItem* to);
    // The highlight as it is now counts as what the window shows.
    void markShown();
    // The current entry and the selection as they are now are the place a
    // 否 goes back to.
    void rememberPlace();
    // Back to that place: the current entry and exactly the selection the
    // user left (a question answered 否).
    void backToShown();
    void raise(QTreeWidgetItem* it);

    std::function<bool()> unsaved_;
    std::function<void()> drop_;
    std::function<bool(QTreeWidgetItem*)> keeps_;
    int userEvents_ = 0;                 // nesting of the user's events being handled
    int program_ = 0;                    // nesting of the program's work inside them
    int moving_ = 0;                     // nesting of the program's moves made of several steps
    bool keptInput_ = false;             // the pick being shown kept the input
    QPersistentModelIndex shown_;        // the entry the window shows
    QPersistentModelIndex placeCurrent_; // the current entry the user left
    QItemSelection placeSelection_;      // the selection the user left
    QList<QMetaObject::Connection> follows_;
};

} // namespace ui
