#pragma once
#include "ui/WindowsOnly.h"
// The report-style list view every record list of the program stands on:
// item text, a tag per item (the row id), sub-items, per-cell colours, check
// boxes, one or several selected rows, and the column-click event. The item
// click comes whenever another row is highlighted, by the user (a click, the
// keys, a name typed, a press dragged to another row) or by the program (a
// fill that selects its first row, a row found), once per move, so the
// window shows the row its commands act on (ui/EntryView.h). The wheel turns
// sideways with Shift, as in the grids (ui/Sideways.h).
#include "sys/TextOrder.h"
#include "ui/EntryView.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace ui {

using ListItem = QTreeWidgetItem;

// Where the user is in a list: the first row in view, the current row, the
// selected rows and how far it is scrolled sideways, with the keys of the
// rows they are found again by after the list is filled anew.
struct ListPlace {
    QStringList keys; // every row's tag and texts
    int top = -1, current = -1;
    std::vector<int> selected;
    int left = 0; // pixels scrolled sideways
};

class ListView : public EntryView {
    Q_OBJECT
  public:
    explicit ListView(QWidget* parent = nullptr);

    // ---- options --------------------------------------------------------------
    void SetCheckboxes(bool on) { checkboxes_ = on; }
    bool Checkboxes() const { return checkboxes_; }
    void SetMultiSelect(bool on);

    // ---- columns -----------------------------------------------------------------
    void ClearColumns(); // removes every column header and every item
    int AddColumn(const QString& caption, int widthPx = -1);
    int ColumnCount() const { return columnCount(); }
    QString ColumnCaption(int i) const;
    // Every shown column as wide as its header and its widest cell (in a list
    // that sorts, its heading with the sort mark beside it); done by itself
    // after each fill.
    void FitColumns();
    // The width the column's heading needs to show its caption whole beside
    // the sort mark, as the header's style measures a heading with the mark.
    int HeadingWidth(int column) const;

    // ---- items ---------------------------------------------------------------------
    int Count() const { return topLevelItemCount(); }
    ListItem* Item(int index) const { return topLevelItem(index); } // 0-based
    // A row with these texts (its own text, then its sub-items), added after
    // the others, or where its texts place it in a sorted list.
    ListItem* AddItem(const QStringList& texts, const QVariant& tag = QVariant());
    ListItem* AddItem(const QString& text, const QVariant& tag = QVariant()) {
        return AddItem(QStringList{text}, tag);
    }
    void RemoveItem(ListItem* item); // the highlight goes with it
    void ClearItems();

    static QString Text(const ListItem* it) { return it ? it->text(0) : QString(); }
    static QVariant Tag(const ListItem* it) { return it ? it->data(0, Qt::UserRole) : QVariant(); }
    static QString TagText(const ListItem* it) { return Tag(it).toString(); }
    static void SetTag(ListItem* it, const QVariant& tag) { it->setData(0, Qt::UserRole, tag); }
    // Sub-item k (1-based, column k); "" when the item has none.
    static QString SubItem(const ListItem* it, int k) { return it ? it->text(k) : QString(); }
    void SetSubItem(ListItem* it, int k, const QString& text);
    static void SetForeColor(ListItem* it, int column, const QColor& c) { it->setForeground(column, c); }
    static QColor ForeColor(const ListItem* it, int column) { return it->foreground(column).color(); }
    static bool Checked(const ListItem* it) { return it && it->checkState(0) == Qt::Checked; }
    static void SetChecked(ListItem* it, bool on) { it->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
    QList<ListItem*> CheckedItems() const;

    // ---- selection ------------------------------------------------------------------
    ListItem* SelectedItem() const;         // the current (focused) selected item
    void SetSelectedItem(ListItem* it);     // selects only it and makes it current
    QList<ListItem*> SelectedItems() const; // every selected row, in list order
    void SelectFirst() { SetSelectedItem(Item(0)); }
    int IndexOf(const ListItem* it) const { return indexOfTopLevelItem(const_cast<ListItem*>(it)); }
    // Adds the rows to the selection, as one move of the program's: the
    // rows selected before stay, the current row stays, and the last row
    // added is scrolled into view. When the current row becomes highlighted
    // by it, it is shown, asking once where that replaces unsaved input;
    // 否 puts back the selection before it.
    void SelectMore(const QList<ListItem*>& rows);
    // Fills the list anew (fill, which may highlight a row of its own) and
    // finds the user's place in it again: the current row and the selected
    // rows by what they show (GoneRows::Drop: a row gone is left out). The
    // row shown, found again, is the same record and stays shown: nothing is
    // raised and nothing asked. When it is gone, nothing shows it: the window
    // names no record, and the input it holds stays.
    void Relist(const std::function<void()>& fill);

    // ---- sorting -----------------------------------------------------------------------
    // A list that sorts orders the texts of a column by order (which must
    // outlive the list). Its columns leave room beside their headings for
    // the sort mark from the start, so a sort moves no column and a second
    // click on the same place of a heading finds the same column.
    void SetSortable(const sys::TextOrder& order);
    bool Sortable() const { return order_ != nullptr; }
    // Puts the rows in the order of the column's texts (a stable sort: rows
    // of equal texts keep their order), the heading showing the column and
    // the direction; the current row, the selection, the row shown and the
    // columns' widths stay what they were. The list keeps that sort: every
    // row added from then on goes where its texts place it, so the rows of a
    // fill, or rows added to the list, come in that order whoever adds them.
    // A cell changed later is an edit and moves no row. Nothing in a list
    // that does not sort.
    void Sort(int column, Qt::SortOrder order);
    int SortColumn() const { return sortColumn_; } // -1: not sorted yet
    Qt::SortOrder SortOrder() const { return sortOrder_; }

    // ---- the user's place ----------------------------------------------------------------
    // The place now, and the same place in the list as it was filled since:
    // each row found again by what it shows (its tag and texts). A row that
    // is gone gives way to the row that now stands where it stood
    // (grid::Relocation); with GoneRows::Drop a gone current or selected row
    // is left out instead, for a list whose selection must never fall on
    // another row than the user chose.
    enum class GoneRows { TakeNext, Drop };
    ListPlace SavePlace() const;
    void RestorePlace(const ListPlace& place, GoneRows gone = GoneRows::TakeNext);

    // ---- test and code helpers --------------------------------------------------------
    // Simulates the user's click on a row: selects it and raises ItemClick
    // (asking first where the list's picks replace unsaved input), also when
    // it is the row shown.
    void ClickItem(ListItem* it);
    // A click on a heading (ColumnClick), as the header gives it.
    void ClickColumn(int column);

  signals:
    void ItemClick(ui::ListItem* item);
    void ItemDblClick(ui::ListItem* item); // a double click on a row, or Enter on the current row
    void ColumnClick(int column);
    void ItemCheck(ui::ListItem* item);

  protected:
    void keyPressEvent(QKeyEvent* e) override; // Enter: the current row picked and double clicked
    void raiseClick(QTreeWidgetItem* it) override { emit ItemClick(it); }

  private:
    void ensureColumns(int count); // columns added without captions
    void roomForMark(int column);
    void showSortMark(); // the heading shows the list's sort, or none
    sys::TextOrder::Key keyOf(const ListItem* it) const;
    bool before(const sys::TextOrder::Key& a, const sys::TextOrder::Key& b) const;
    int placeOf(const ListItem* it) const; // where the row goes in a sorted list

    const sys::TextOrder* order_ = nullptr;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool checkboxes_ = false;
    bool inCheckSignal_ = false;
    bool fitPending_ = false;
    bool reordering_ = false; // the rows put back in another order are no fill
};

} // namespace ui
