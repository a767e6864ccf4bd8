#pragma once
#include "ui/WindowsOnly.h"
// The flex grid: a table of text cells with fixed (heading) rows and columns
// that stay in view while the rest scrolls, per-cell colours, bold text and
// alignment, runs of equal texts merged per row or per column, word wrap with
// a carriage return as a line break, and sizes in twips. Cells are addressed
// by (row, column) from (0, 0), the fixed ones included.
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <vector>

namespace grid {

class FlexModel;

// A rectangle of cells, corners in any order.
struct CellRange {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    static CellRange Cell(int r, int c) { return {r, c, r, c}; }
    static CellRange Row(int r, int c1, int c2) { return {r, c1, r, c2}; }
    static CellRange Col(int c, int r1, int r2) { return {r1, c, r2, c}; }
};

// The cells shown as one: top left cell and size.
struct Span {
    int row = 0, col = 0, rows = 1, cols = 1;
    bool operator==(const Span& o) const {
        return row == o.row && col == o.col && rows == o.rows && cols == o.cols;
    }
};

enum MergeMode { flexMergeNever = 0, flexMergeFree = 1 };

// Where the user is in a grid: the first scrolling row and column in view
// (and how many pixels of them are scrolled past) and the current cell, with
// the keys of the rows and columns they are found again by.
struct Place {
    QStringList rowKeys, colKeys;
    int topRow = -1, topOffset = 0;
    int leftCol = -1, leftOffset = 0;
    int row = -1, col = -1;
};

class FlexGrid : public QTableView {
    Q_OBJECT
  public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // ---- shape ------------------------------------------------------------------
    // A new grid has 2 rows, 2 columns, 1 fixed row and 1 fixed column.
    int Rows() const;
    void SetRows(int n); // rows beyond n are dropped, new rows are empty
    int Cols() const;
    void SetCols(int n);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n);

    // ---- text -------------------------------------------------------------------
    // Out-of-range cells read as empty text; writing one throws std::out_of_range.
    QString TextMatrix(int r, int c) const;
    void SetTextMatrix(int r, int c, const QString& text);
    // Writes the same text into every cell of the range.
    void SetText(const CellRange& range, const QString& text);

    // ---- sizes (twips) -------------------------------------------------------------
    int ColWidth(int c) const;
    void SetColWidth(int c, int twips);
    int RowHeight(int r) const;
    void SetRowHeight(int r, int twips);
    static constexpr int DefaultRowHeight = 285; // twips
    static constexpr int DefaultColWidth = 960;

    // Grows columns and rows so that every cell shows its whole text (sizes
    // never shrink): with widenToLines a column widens to the widest line of
    // its cells, else only as far as a word that wrapping cannot break needs;
    // then every row grows to the height of its tallest text, wrapped inside
    // its column when word wrap is on. Cells merged over several columns or
    // rows are left out.
    void FitToText(bool widenToLines);

    // ---- cell formats (each applies to every cell of the range) ---------------------
    void SetCellBackColor(const CellRange& range, const QColor& color);
    void SetCellForeColor(const CellRange& range, const QColor& color);
    void SetCellFontBold(const CellRange& range, bool bold);
    void SetCellAlignment(const CellRange& range, Qt::Alignment a);
    // The colour, weight and alignment a cell is drawn with.
    QColor CellBackColor(int r, int c) const;
    QColor CellForeColor(int r, int c) const;
    bool CellFontBold(int r, int c) const;
    Qt::Alignment CellAlignment(int r, int c) const;
    // Default alignment of the cells of a column / of its fixed cells (these
    // follow the column's when they have none of their own).
    void SetColAlignment(int c, Qt::Alignment a);
    void SetFixedAlignment(int c, Qt::Alignment a);

    // Colours of cells without a colour of their own.
    QColor BackColor() const { return back_; }
    QColor ForeColor() const { return fore_; }
    QColor BackColorFixed() const { return backFixed_; }
    QColor ForeColorFixed() const { return foreFixed_; }

    // ---- merging ---------------------------------------------------------------------
    // Runs of neighbouring cells with equal text (empty text included) merge in
    // the rows and columns marked for it, once merging is switched on. Fixed and
    // scrolling cells never merge with each other.
    void SetMergeCells(MergeMode m);
    MergeMode MergeCells() const { return merge_; }
    void SetMergeRow(int r, bool on);
    bool MergeRow(int r) const;
    void SetMergeCol(int c, bool on);
    bool MergeCol(int c) const;
    // The merged area that holds the cell (1 × 1 when it is not merged).
    Span MergedSpan(int r, int c) const;

    // ---- look ---------------------------------------------------------------------
    void SetWordWrap(bool on);
    bool WordWrap() const { return wrap_; }
    void SetGridColor(const QColor& c);
    QColor GridColor() const { return gridColor_; }

    // ---- current cell ------------------------------------------------------------------
    // The cell set by code or last clicked by the user.
    int Row() const { return curRow_; }
    int Col() const { return curCol_; }
    void SetCurrentCell(int r, int c);

    // ---- scrolling and the user's place -----------------------------------------------------
    // The first scrolling row (column) in view, just below (right of) the
    // fixed ones; Rows() (Cols()) when there is none.
    int TopRow() const;
    int LeftCol() const;
    // Scrolls so that the row (column) stands first below (right of) the
    // fixed ones, as far as the range allows, offset pixels into it.
    void SetTopRow(int r, int offset = 0);
    void SetLeftCol(int c, int offset = 0);

    // What a row or column is found again by after the grid is filled anew:
    // a key of its own where one was set, else the texts of its fixed cells
    // (a row's name column, a column's headings). Clear drops the keys set.
    QString RowKey(int r) const;
    void SetRowKey(int r, const QString& key);
    QString ColKey(int c) const;

    // The place now, and the same place in the grid as it was filled since:
    // each row and column found again by its key, or the one that now stands
    // where it stood when it is gone.
    Place SavePlace() const;
    void RestorePlace(const Place& place);

    // Empties every cell and drops every cell format; keeps the shape and sizes.
    void Clear();

    // Applies pending merges to the screen now (they are applied by themselves
    // once control returns to the event loop).
    void Refresh();

    // The text a cell shows: a carriage return (with or without a line feed)
    // becomes a line break.
    static QString DisplayText(const QString& text);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // A wheel turned with Shift, or turned up or down when there is nothing to
    // scroll up or down, scrolls sideways, as spreadsheet programs do.
    void wheelEvent(QWheelEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

  private:
    friend class FlexModel;
    struct Format {
        QColor back, fore;
        bool bold = false;
        Qt::Alignment align; // 0: the column's default
    };
    std::vector<QTableView*> views() const;
    void check(int r, int c) const;
    void checkRow(int r) const;
    void checkCol(int c) const;
    void forEach(const CellRange& range, const std::function<void(int, int)>& f);
    void changed(const CellRange& range);
    void shapeChanged();
    void layoutOverlays();
    void applySpans();
    void scheduleSpans();
    int fixedHeightPx() const;
    int fixedWidthPx() const;

    FlexModel* model_ = nullptr;
    QTableView* top_ = nullptr;    // the fixed rows
    QTableView* left_ = nullptr;   // the fixed columns
    QTableView* corner_ = nullptr; // fixed rows × fixed columns
    int fixedRows_ = 1, fixedCols_ = 1;
    std::vector<int> rowHeights_, colWidths_; // twips
    std::vector<QString> rowKeys_;            // empty: the row's fixed cells
    std::vector<char> mergeRow_, mergeCol_;
    std::vector<Qt::Alignment> colAlign_, fixedAlign_;
    MergeMode merge_ = flexMergeNever;
    bool wrap_ = false;
    QColor gridColor_{Qt::gray};
    QColor back_{Qt::white}, fore_{Qt::black}, backFixed_{0xF0, 0xF0, 0xF0}, foreFixed_{Qt::black};
    int curRow_ = 1, curCol_ = 1;
    bool spansPending_ = false;
};

} // namespace grid
