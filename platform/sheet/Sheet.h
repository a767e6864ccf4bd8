#pragma once
// The spreadsheet the print and export sheets are laid out on: one active
// worksheet of cells with values, fonts, alignments and thin borders, merged
// ranges, row heights (points) and column widths (characters), a selection,
// fitting of the column widths, the control's visibility and how the sheet
// prints (its page set-up). No widgets: the layout code fills it without a
// window, the sheet view shows it and the .xlsx writer saves it.
#include <QString>
#include <QVariant>
#include <functional>
#include <algorithm>
#include <map>
#include <vector>

namespace sheet {

// Alignment constants as the spreadsheet's object model numbers them.
constexpr int xlGeneral = 1;
constexpr int xlLeft = -4131;
constexpr int xlCenter = -4108;
constexpr int xlRight = -4152;
constexpr int xlTop = -4160;
constexpr int xlBottom = -4107;

// The initial workbook: font "宋体" 11, general number format.
extern const QString DefaultFontName;
constexpr double DefaultFontSize = 11.0;
constexpr double DefaultRowHeight = 14.25;  // points: what the default font needs
constexpr double PrintedRowHeight = 15.0;   // points: a row the workbook keeps at its default height
constexpr double DefaultColumnWidth = 8.43; // characters

// Border edges of a cell.
enum Edge : unsigned { EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8, AllEdges = 15 };

struct Format {
    bool bold = false;
    double size = DefaultFontSize;
    int hAlign = xlGeneral;
    int vAlign = xlBottom;
    unsigned borders = 0; // Edge bits, thin continuous lines
    bool operator==(const Format& o) const = default;
};

struct Cell {
    QVariant value; // invalid = empty; numbers stay numbers
    Format format;
};

struct Area {
    int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
    bool contains(int r, int c) const { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
    bool intersects(const Area& o) const { return r1 <= o.r2 && o.r1 <= r2 && c1 <= o.c2 && o.c1 <= c2; }
    bool single() const { return r1 == r2 && c1 == c2; }
    bool operator==(const Area& o) const = default;
};

// Text width in character units: CJK and other full-width characters count
// double, everything else single.
double TextUnits(QStringView s);
// A cell value as the sheet shows it ("" for empty; whole numbers without ".0").
QString DisplayText(const QVariant& v);

// How a sheet prints, as its layout sets it: on A4 paper with margins a
// printer can take, at a scale (or one page wide), with the rows and columns
// a page repeats and where pages begin.
struct PageSetup {
    QString name;          // the worksheet's name: what the sheet holds, e.g. "班级综合课表"
    Area area{0, 0, 0, 0}; // the print area, the laid-out block; r1 = 0: none laid out
    int headingFirst = 0;  // rows printed again at the top of every page (0: none)
    int headingLast = 0;
    std::vector<int> breaks; // rows that begin a new page
    bool landscape = false;
    int labelFirst = 0; // columns printed again at the left of every page (0: none)
    int labelLast = 0;
    std::vector<int> columnBreaks;            // columns that begin a new page
    std::vector<std::pair<int, int>> leftOut; // column ranges of the area that are not printed
    int scale = 0;                            // percent the area prints at; 0: one page wide
    int blockHeadingRows = 0; // the first rows of each block, printed again on the block's later pages
    bool hasArea() const { return area.r1 > 0; }
    // The runs of columns of the area that print, left to right (AreaColumns),
    // and the same without the label columns (PrintedColumns).
    std::vector<std::pair<int, int>> AreaColumns() const;
    std::vector<std::pair<int, int>> PrintedColumns() const;
    bool operator==(const PageSetup& o) const = default;
};

// The smallest text a page may carry, in points on paper.
constexpr double MinPrintedPoints = 7.0;

// What a column takes on paper, in points: a column of w characters takes
// at most 7 w + 5 points (rounded as the workbook keeps it). A character is
// a digit of the workbook's default font, 7 pixels of Calibri; a spreadsheet
// that lacks that font measures with a wider one (LibreOffice with DejaVu
// Sans: 7 points), so a page laid out with this width fits in either.
double ColumnPoints(double characters);

// The paper: A4, in points, with margins a printer can take, in inches.
constexpr double PaperShort = 595.3, PaperLong = 841.9;
constexpr double SideMargin = 0.3, EndMargin = 0.6;
// The width and the height a page prints on, in points.
constexpr double PrintableWidth(bool landscape) {
    return (landscape ? PaperLong : PaperShort) - 2 * SideMargin * 72.0;
}
constexpr double PrintableHeight(bool landscape) {
    return (landscape ? PaperShort : PaperLong) - 2 * EndMargin * 72.0;
}

class Sheet;

// The cells of a sheet by row number: a row is found at once, rows and the
// cells of a row come in ascending order. Cells live in their row's vector,
// so a cell reference holds only until the next cell is added.
class CellTable {
  public:
    using Row = std::vector<std::pair<int, Cell>>; // by ascending column

    // The row's cells; null when the row has none.
    const Row* Find(int r) const;
    Row& Make(int r);
    int Last() const { return last_; } // the last row with a cell (0: none)
    bool Empty() const { return last_ == 0; }
    void Clear();
    // Calls f(row number, cells) for every row from r1 to r2 that has cells, in order.
    template <class F> void ForRows(int r1, int r2, F f) const {
        for (int r = std::max(r1, 1); r <= std::min(r2, last_); ++r)
            if (!rows_[size_t(r)].empty()) f(r, rows_[size_t(r)]);
    }
    template <class F> void ForRows(int r1, int r2, F f) {
        for (int r = std::max(r1, 1); r <= std::min(r2, last_); ++r)
            if (!rows_[size_t(r)].empty()) f(r, rows_[size_t(r)]);
    }
    template <class F> void ForEach(F f) const { ForRows(1, last_, f); }

  private:
    std::vector<Row> rows_; // index: the row number
    int last_ = 0;
};

// A range of the active worksheet: cells, a block, or whole rows. Every
// setter applies to each cell of the range (to whole rows: to the row's
// cells and to cells written into it later).
class Range {
  public:
    Range(Sheet* s, const Area& a, bool wholeRows) : s_(s), a_(a), rows_(wholeRows) {}
    const Area& area() const { return a_; }
    bool wholeRows() const { return rows_; }

    Range& SetValue(const QVariant& v);
    Range& Merge();
    Range& SetBold(bool on);
    Range& SetFontSize(double points);
    Range& SetHorizontalAlignment(int a);
    Range& SetVerticalAlignment(int a);
    Range& SetBorders(); // a continuous thin line on every cell edge
    Range& SetRowHeight(double points);
    Range& SetColumnWidth(double characters);
    Range& Select();

  private:
    // Sets one format member on every cell of the range (and on whole rows' formats).
    template <class T> Range& setFormat(T Format::*member, T value);
    Sheet* s_;
    Area a_;
    bool rows_;
};

class Sheet {
  public:
    Sheet() = default;
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    // ---- the object model the layouts use --------------------------------------
    void Clear(); // contents, formats, merges, heights, widths, page set-up; selection back to A1
    Range Cells(int row, int col);
    Range RangeOf(int r1, int c1, int r2, int c2);
    Range Rows(int r1, int r2);
    Range Rows(int r) { return Rows(r, r); }
    Range Selection();
    void AutoFitColumns(); // fits every used column's width to its contents
    void SetVisible(bool on);
    bool Visible() const { return visible_; }
    void SetPageSetup(PageSetup p) { page_ = std::move(p); }
    const PageSetup& Page() const { return page_; }

    // ---- reading it back -------------------------------------------------------------
    const Cell* At(int row, int col) const;
    QVariant Value(int row, int col) const;
    QString Text(int row, int col) const { return DisplayText(Value(row, col)); }
    Format FormatAt(int row, int col) const; // of an empty cell: its row's format
    const sheet::CellTable& Table() const { return cells_; }
    const std::vector<Area>& Merges() const { return merges_; }
    const Area* MergeAt(int row, int col) const;
    int UsedRows() const;    // last row with a cell, a height or a row format
    int UsedColumns() const; // last column with a cell or a width
    bool HasRowFormat(int row) const {
        return row >= 0 && size_t(row) < rowFormats_.size() && rowFormats_[size_t(row)].set;
    }
    Format RowFormat(int row) const;
    double RowHeight(int row) const;   // set height, or -1 when the row sizes itself
    double ColumnWidth(int col) const; // set width, or the default
    bool ColumnWidthSet(int col) const { return widths_.count(col) != 0; }
    // The height a row shows with: its set height, else what its largest font needs.
    double EffectiveRowHeight(int row) const;
    const Area& SelectedArea() const { return selection_; }
    // Points the area takes on paper across and down (a row without its own
    // height at the workbook's default height). It prints best on a
    // landscape page when it is wider than high, or wider than a portrait
    // page (one page wide, it then prints larger).
    double WidthPoints(const Area& a) const;
    double HeightPoints(const Area& a) const;
    bool Landscape(const Area& a) const {
        const double w = WidthPoints(a);
        return w > HeightPoints(a) || w > PrintableWidth(false);
    }
    // The smallest font of the text that prints: in the page set-up's area
    // and label columns, its left-out columns excepted (0: no text).
    double SmallestPrintedFont(const PageSetup& p) const;

    // Told after every change while the sheet is visible, and when it is shown or hidden.
    void SetListener(std::function<void()> f) { listener_ = std::move(f); }

  private:
    friend class Range;
    Cell& cell(int r, int c);
    template <class F> void eachCell(const Range& r, F f);
    void changed();

    // A row's own format or height, when it has one (index: the row number).
    struct RowFormatted {
        bool set = false;
        Format format;
    };
    template <class T> static T& grown(std::vector<T>& v, int row);

    sheet::CellTable cells_;
    std::vector<RowFormatted> rowFormats_;
    std::vector<double> heights_; // -1: the row sizes itself
    std::map<int, double> widths_;
    std::vector<Area> merges_;
    int mergesBottom_ = 0; // the lowest row of a merged range
    Area selection_;
    PageSetup page_;
    bool visible_ = true;
    std::function<void()> listener_;
};

// The smallest scale, in percent from 10 to 100, that prints the page
// set-up's smallest text at MinPrintedPoints (100 without text).
int SmallestScale(const Sheet& s, const PageSetup& p);

// Lays the page set-up's area out on pages across and down, its label
// columns at the left and its heading rows at the top of every page: sets
// the scale, the columns that begin a page (columnBreaks) and the rows that
// do (breaks); returns the number of pages. Across, a page may begin at any
// column, best where breakRank is lowest (a column without a rank counts 2),
// and takes the columns that fit. Down, a page takes whole rows, as many as
// fit, and begins at any row after the first one below the heading rows, or,
// given rowStarts, only at one of those rows (so that the rows from one start
// to the next print on one page, or count the pages they run over); so every
// page holds rows below the headings, and no page's rows would fit on the
// page before it. Of the scales from 100 down to the one that prints the
// area's smallest text at MinPrintedPoints, the one whose pages begin at the
// best ranks, then the fewest pages (across times down), then the largest.
int FitPages(const Sheet& s, PageSetup& p, const std::map<int, int>& breakRank,
             const std::vector<int>& rowStarts = {});

// One block per page: the orientation and the scale (at most 100) at which
// the widest and the tallest block of the area, a block running from one
// page break to the next, fit on a page.
void FitBlocks(const Sheet& s, PageSetup& p);

// Spreadsheet column name of a 1-based column number: 1 -> A, 27 -> AA.
QString ColumnName(int col);

} // namespace sheet
