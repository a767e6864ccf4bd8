/*
 * Shows a grid of text cells whose first rows and columns stay in view while the rest scrolls.
 * FlexModel holds each cell's text and format, and asks the grid for the colors and alignment in
 * effect, which fall back to the fixed, column and grid defaults. Three overlay views share that
 * model and lie over the viewport: top shows the fixed rows, left the fixed columns, corner both.
 * Each overlay follows the main scroll bars on one axis only. Sizes are kept in twips and set on
 * all four views in pixels. Merged cells become view spans, worked out after the event loop takes
 * over. SavePlace and RestorePlace find rows and columns again by their keys.
 */
#include "grid/FlexGrid.h"

#include "grid/Place.h"
#include "ui/Forms.h"
#include "ui/Sideways.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <stdexcept>

namespace grid {

// ---- the cells -------------------------------------------------------------------------
class FlexModel : public QAbstractTableModel {
  public:
    // An invalid color or an empty alignment means the cell takes the grid's default for its area
    // or its column.
    struct Cell {
        QString text;
        QColor back, fore;
        bool bold = false;
        Qt::Alignment align;
    };

    // The grid is also the parent, so the model goes with it.
    explicit FlexModel(FlexGrid* g) : QAbstractTableModel(g), g_(g) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat table: a valid parent has no children.
        return parent.isValid() ? 0 : int(cells_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }

    QVariant data(const QModelIndex& i, int role) const override {
        if (!i.isValid()) return {};
        const int r = i.row(), c = i.column();
        // Indices come from the views, so they lie within the current row and column counts.
        const Cell& cell = cells_[r][c];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole: // the whole text of a cell too narrow for it
            return FlexGrid::DisplayText(cell.text);
        case Qt::BackgroundRole:
            // Colors and alignment come from the grid, not straight from the cell, so fixed and
            // default colors apply.
            return g_->CellBackColor(r, c);
        case Qt::ForegroundRole:
            return g_->CellForeColor(r, c);
        case Qt::FontRole:
            // Only bold cells get a font. For the others an empty value leaves the view's own
            // font.
            if (cell.bold) {
                QFont f = g_->font();
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(g_->CellAlignment(r, c));
        default:
            return {};
        }
    }

    // Enabled only, never selectable or editable, matching the views' NoSelection and
    // NoEditTriggers.
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled; }

    // Each change sits inside its begin and end notices, so all four views that share the model
    // follow it. For example, 2 to 5 rows inserts rows 2 to 4, each filled with cols_ default
    // cells.
    void setRows(int n) {
        const int old = int(cells_.size());
        if (n > old) {
            beginInsertRows({}, old, n - 1);
            cells_.resize(n, std::vector<Cell>(cols_));
            endInsertRows();
        } else if (n < old) {
            beginRemoveRows({}, n, old - 1);
            cells_.resize(n);
            endRemoveRows();
        }
    }
    // cols_ changes before the end notice, so columnCount already reports the new count when the
    // views react.
    void setCols(int n) {
        if (n > cols_) {
            beginInsertColumns({}, cols_, n - 1);
            for (auto& row : cells_)
                row.resize(n);
            cols_ = n;
            endInsertColumns();
        } else if (n < cols_) {
            beginRemoveColumns({}, n, cols_ - 1);
            for (auto& row : cells_)
                row.resize(n);
            cols_ = n;
            endRemoveColumns();
        }
    }
    // Resets text and formats but keeps the shape, then sends one dataChanged over the whole
    // table.
    void clearAll() {
        for (auto& row : cells_)
            for (Cell& c : row)
                c = Cell{};
        if (!cells_.empty() && cols_ > 0)
            emit dataChanged(index(0, 0), index(int(cells_.size()) - 1, cols_ - 1));
    }
    // Both corners are inclusive.
    void touched(int r1, int c1, int r2, int c2) { emit dataChanged(index(r1, c1), index(r2, c2)); }

    Cell& at(int r, int c) { return cells_[r][c]; }
    const Cell& at(int r, int c) const { return cells_[r][c]; }

  private:
    FlexGrid* g_;
    std::vector<std::vector<Cell>> cells_;
    int cols_ = 0;
};

namespace {
// The headers are hidden but still size the rows and columns. A minimum size of 0 lets a width or
// height of 0 hide a section. Scrolling by pixel lets the overlays copy the main scroll values
// exactly.
void setUpView(QTableView* v) {
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    v->horizontalHeader()->setMinimumSectionSize(0);
    v->verticalHeader()->setMinimumSectionSize(0);
    v->setSelectionMode(QAbstractItemView::NoSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    v->setFocusPolicy(Qt::NoFocus);
}
} // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent) {
    model_ = new FlexModel(this);
    setModel(model_);
    setUpView(this);
    // setUpView turned focus off. The main grid alone takes it back, so keys reach it.
    setFocusPolicy(Qt::StrongFocus);
    // The overlays show the same cells, have no frames and no scroll bars of their own. Their
    // viewports are watched so wheel turns over them can be passed on.
    for (QTableView** v : {&left_, &top_, &corner_}) {
        *v = new QTableView(this);
        setUpView(*v);
        (*v)->setModel(model_);
        (*v)->setFrameShape(QFrame::NoFrame);
        (*v)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        (*v)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        (*v)->viewport()->installEventFilter(this);
    }
    // From bottom to top: viewport, left, top, corner. The corner therefore covers the area where
    // the fixed rows and columns cross.
    viewport()->stackUnder(left_);
    left_->stackUnder(top_);
    top_->stackUnder(corner_);
    // top follows only the horizontal position and left only the vertical one. Each stays
    // unscrolled on its other axis and keeps showing the fixed rows or columns.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, top_->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, left_->verticalScrollBar(),
            &QScrollBar::setValue);
    // When a range changes the value may have been clamped, so it is copied again.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { top_->horizontalScrollBar()->setValue(horizontalScrollBar()->value()); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { left_->verticalScrollBar()->setValue(verticalScrollBar()->value()); });
    // An overlay lays itself out after the grid: a value set before its range
    // grew (a grid filled anew and scrolled at once) is set again then.
    connect(top_->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { top_->horizontalScrollBar()->setValue(horizontalScrollBar()->value()); });
    connect(left_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { left_->verticalScrollBar()->setValue(verticalScrollBar()->value()); });
    // Applies the grid line color to every view. The grid starts with 2 rows and 2 columns.
    SetGridColor(gridColor_);
    SetRows(2);
    SetCols(2);
}

FlexGrid::~FlexGrid() = default;

// Holds the main grid first, then the overlays. Every per-view setting loops over this list.
std::vector<QTableView*> FlexGrid::views() const {
    return {const_cast<FlexGrid*>(this), top_, left_, corner_};
}

// ---- shape ------------------------------------------------------------------------------
int FlexGrid::Rows() const {
    return model_->rowCount();
}
int FlexGrid::Cols() const {
    return model_->columnCount();
}

// Negative counts become 0. rowHeights_, rowKeys_ and mergeRow_ are kept as long as the model's
// rows, because other methods index them directly. New rows get the default height on every view.
void FlexGrid::SetRows(int n) {
    n = std::max(0, n);
    const int old = Rows();
    if (n == old) return;
    model_->setRows(n);
    rowHeights_.resize(n, DefaultRowHeight);
    rowKeys_.resize(n);
    mergeRow_.resize(n, 0);
    for (int r = old; r < n; ++r)
        for (QTableView* v : views())
            v->setRowHeight(r, ui::Tw(DefaultRowHeight));
    // The current row moves to the last row left. For example, curRow_ 9 with SetRows(5) becomes
    // 4, and SetRows(0) gives 0.
    if (curRow_ >= n) curRow_ = std::max(0, n - 1);
    shapeChanged();
}

// The same as SetRows for columns. The widths, the merge flags and both alignment vectors grow or
// shrink with the model.
void FlexGrid::SetCols(int n) {
    n = std::max(0, n);
    const int old = Cols();
    if (n == old) return;
    model_->setCols(n);
    colWidths_.resize(n, DefaultColWidth);
    mergeCol_.resize(n, 0);
    colAlign_.resize(n, Qt::Alignment());
    fixedAlign_.resize(n, Qt::Alignment());
    for (int c = old; c < n; ++c)
        for (QTableView* v : views())
            v->setColumnWidth(c, ui::Tw(DefaultColWidth));
    if (curCol_ >= n) curCol_ = std::max(0, n - 1);
    shapeChanged();
}

// The fixed count is not capped by Rows(). Readers use min(fixedRows_, Rows()).
void FlexGrid::SetFixedRows(int n) {
    fixedRows_ = std::max(0, n);
    shapeChanged();
}

void FlexGrid::SetFixedCols(int n) {
    fixedCols_ = std::max(0, n);
    shapeChanged();
}

// The fixed sizes and the merge runs both depend on the shape, so both are redone.
void FlexGrid::shapeChanged() {
    layoutOverlays();
    scheduleSpans();
}

// Setters check with this and throw std::out_of_range. Most getters instead return an empty or
// zero value.
void FlexGrid::check(int r, int c) const {
    if (r < 0 || c < 0 || r >= Rows() || c >= Cols())
        throw std::out_of_range(QStringLiteral("下标越界: 单元格(%1, %2)").arg(r).arg(c).toStdString());
}

void FlexGrid::checkRow(int r) const {
    if (r < 0 || r >= Rows()) throw std::out_of_range(QStringLiteral("下标越界: 行 %1").arg(r).toStdString());
}

void FlexGrid::checkCol(int c) const {
    if (c < 0 || c >= Cols()) throw std::out_of_range(QStringLiteral("下标越界: 列 %1").arg(c).toStdString());
}

// The corners may come in either order. Both normalized corners are checked before any cell
// changes, so a range partly outside changes nothing. One dataChanged covers the whole rectangle.
void FlexGrid::forEach(const CellRange& range, const std::function<void(int, int)>& f) {
    const int r1 = std::min(range.row1, range.row2), r2 = std::max(range.row1, range.row2);
    const int c1 = std::min(range.col1, range.col2), c2 = std::max(range.col1, range.col2);
    check(r1, c1);
    check(r2, c2);
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            f(r, c);
    model_->touched(r1, c1, r2, c2);
}

// ---- text -------------------------------------------------------------------------------
QString FlexGrid::TextMatrix(int r, int c) const {
    // Out of range gives an empty string rather than an exception.
    if (r < 0 || c < 0 || r >= Rows() || c >= Cols()) return QString();
    return model_->at(r, c).text;
}

void FlexGrid::SetTextMatrix(int r, int c, const QString& text) {
    check(r, c);
    model_->at(r, c).text = text;
    model_->touched(r, c, r, c);
    // Text matters to spans only in a row or column that merges, so other cells skip the re-merge.
    if ((r < int(mergeRow_.size()) && mergeRow_[r]) || (c < int(mergeCol_.size()) && mergeCol_[c]))
        scheduleSpans();
}

// Reschedules the spans whether or not the range lies in a merging row or column.
void FlexGrid::SetText(const CellRange& range, const QString& text) {
    forEach(range, [&](int r, int c) { model_->at(r, c).text = text; });
    scheduleSpans();
}

// CR LF and a lone CR both become LF: "a\r\nb\rc" gives "a\nb\nc".
QString FlexGrid::DisplayText(const QString& text) {
    if (!text.contains(QLatin1Char('\r'))) return text;
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// ---- sizes ------------------------------------------------------------------------------
int FlexGrid::ColWidth(int c) const {
    // In twips. Out of range gives 0.
    return c >= 0 && c < Cols() ? colWidths_[c] : 0;
}
int FlexGrid::RowHeight(int r) const {
    return r >= 0 && r < Rows() ? rowHeights_[r] : 0;
}

// Stored in twips and set in pixels on every view. A fixed column changes the overlays' width.
void FlexGrid::SetColWidth(int c, int twips) {
    checkCol(c);
    colWidths_[c] = std::max(0, twips);
    for (QTableView* v : views())
        v->setColumnWidth(c, ui::Tw(colWidths_[c]));
    if (c < fixedCols_) layoutOverlays();
}

void FlexGrid::SetRowHeight(int r, int twips) {
    checkRow(r);
    rowHeights_[r] = std::max(0, twips);
    for (QTableView* v : views())
        v->setRowHeight(r, ui::Tw(rowHeights_[r]));
    if (r < fixedRows_) layoutOverlays();
}

// Only widens columns and heightens rows, never shrinks them. Empty cells and cells inside a merge
// are skipped. Widths are settled before heights, because wrapped heights depend on the final
// widths.
void FlexGrid::FitToText(bool widenToLines) {
    if (Rows() == 0 || Cols() == 0) return;
    applySpans(); // merged cells are known before they are left out
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics plain(font()), bold(boldFont);
    // the item view's margins around a cell's text, and the grid line
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // The space a cell's text needs on top of its own size: the item view margin on each side,
    // plus 3 pixels for the grid line.
    const int padW = 2 * margin + 3, padH = 2 * margin + 3;
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wrap_ ? Qt::TextWordWrap : 0);
    auto fm = [&](int r, int c) -> const QFontMetrics& { return model_->at(r, c).bold ? bold : plain; };
    auto single = [&](int r, int c) {
        // With merging off every cell stands alone, and MergedSpan is not called.
        if (merge_ == flexMergeNever) return true;
        const Span s = MergedSpan(r, c);
        return s.rows == 1 && s.cols == 1;
    };

    // widths: the text's own need at the column's width
    QHash<QString, int> lineWidth;
    for (int c = 0; c < Cols(); ++c) {
        int need = ui::Tw(colWidths_[c]);
        const int set = need;
        for (int r = 0; r < Rows(); ++r) {
            const QString& t = model_->at(r, c).text;
            if (t.isEmpty() || !single(r, c)) continue;
            const QString text = DisplayText(t);
            int w = 0;
            // Without wrapping, or when asked, the need is the widest line. With wrapping it is
            // the bounding width at the column's present width, which a long unbreakable word can
            // exceed.
            if (widenToLines || !wrap_) {
                const QString key =
                    (model_->at(r, c).bold ? QStringLiteral("b") : QStringLiteral("p")) + text;
                auto it = lineWidth.constFind(key);
                if (it == lineWidth.constEnd()) {
                    int widest = 0;
                    for (const QString& line : text.split(QLatin1Char('\n')))
                        widest = std::max(widest, fm(r, c).horizontalAdvance(line));
                    it = lineWidth.insert(key, widest);
                }
                w = *it + padW;
            } else {
                // A very tall rectangle keeps the height from limiting the layout, so only the
                // width matters.
                w = fm(r, c)
                        .boundingRect(QRect(0, 0, std::max(1, set - padW), 1 << 20), flags, text)
                        .width() +
                    padW;
            }
            need = std::max(need, w);
        }
        // Widths are in pixels up to here and converted back to twips only when stored.
        if (need > set) SetColWidth(c, ui::ToTwips(need));
    }

    // heights: the text wrapped inside the column's width
    QHash<QString, int> height;
    for (int r = 0; r < Rows(); ++r) {
        int need = ui::Tw(rowHeights_[r]);
        const int set = need;
        for (int c = 0; c < Cols(); ++c) {
            const QString& t = model_->at(r, c).text;
            if (t.isEmpty() || !single(r, c)) continue;
            // The inner width is part of the key, because the same text wraps differently in
            // columns of different widths.
            const int inner = std::max(1, ui::Tw(colWidths_[c]) - padW);
            const QString key =
                QString::number(inner) + (model_->at(r, c).bold ? QLatin1Char('b') : QLatin1Char('p')) + t;
            auto it = height.constFind(key);
            if (it == height.constEnd())
                it = height.insert(
                    key, fm(r, c).boundingRect(QRect(0, 0, inner, 1 << 20), flags, DisplayText(t)).height());
            need = std::max(need, *it + padH);
        }
        // A row is set only when its text needs more than its present height.
        if (need > set) SetRowHeight(r, ui::ToTwips(need));
    }
}

// ---- formats ----------------------------------------------------------------------------
void FlexGrid::SetCellBackColor(const CellRange& range, const QColor& color) {
    forEach(range, [&](int r, int c) { model_->at(r, c).back = color; });
}
void FlexGrid::SetCellForeColor(const CellRange& range, const QColor& color) {
    forEach(range, [&](int r, int c) { model_->at(r, c).fore = color; });
}
void FlexGrid::SetCellFontBold(const CellRange& range, bool bold) {
    forEach(range, [&](int r, int c) { model_->at(r, c).bold = bold; });
}
void FlexGrid::SetCellAlignment(const CellRange& range, Qt::Alignment a) {
    forEach(range, [&](int r, int c) { model_->at(r, c).align = a; });
}

// The cell's own color wins. Otherwise a cell in a fixed row or column takes the fixed color, and
// any other cell the normal one.
QColor FlexGrid::CellBackColor(int r, int c) const {
    if (r < 0 || c < 0 || r >= Rows() || c >= Cols()) return QColor();
    const QColor& own = model_->at(r, c).back;
    if (own.isValid()) return own;
    return r < fixedRows_ || c < fixedCols_ ? backFixed_ : back_;
}

QColor FlexGrid::CellForeColor(int r, int c) const {
    if (r < 0 || c < 0 || r >= Rows() || c >= Cols()) return QColor();
    const QColor& own = model_->at(r, c).fore;
    if (own.isValid()) return own;
    return r < fixedRows_ || c < fixedCols_ ? foreFixed_ : fore_;
}

bool FlexGrid::CellFontBold(int r, int c) const {
    return r >= 0 && c >= 0 && r < Rows() && c < Cols() && model_->at(r, c).bold;
}

// Order: the cell's own alignment, then the column's fixed alignment (fixed cells only), then the
// column's alignment, then left and vertically centered.
Qt::Alignment FlexGrid::CellAlignment(int r, int c) const {
    if (r < 0 || c < 0 || r >= Rows() || c >= Cols()) return Qt::Alignment();
    if (Qt::Alignment own = model_->at(r, c).align) return own;
    const bool fixed = r < fixedRows_ || c < fixedCols_;
    if (fixed && fixedAlign_[c]) return fixedAlign_[c];
    if (colAlign_[c]) return colAlign_[c];
    return Qt::AlignLeft | Qt::AlignVCenter;
}

void FlexGrid::SetColAlignment(int c, Qt::Alignment a) {
    checkCol(c);
    colAlign_[c] = a;
    // Touches the whole column so every view asks for the alignment again.
    if (Rows() > 0) model_->touched(0, c, Rows() - 1, c);
}

void FlexGrid::SetFixedAlignment(int c, Qt::Alignment a) {
    checkCol(c);
    fixedAlign_[c] = a;
    if (Rows() > 0) model_->touched(0, c, Rows() - 1, c);
}

// ---- merging ----------------------------------------------------------------------------
void FlexGrid::SetMergeCells(MergeMode m) {
    merge_ = m;
    scheduleSpans();
}

void FlexGrid::SetMergeRow(int r, bool on) {
    checkRow(r);
    mergeRow_[r] = on;
    scheduleSpans();
}
bool FlexGrid::MergeRow(int r) const {
    return r >= 0 && r < int(mergeRow_.size()) && mergeRow_[r];
}

void FlexGrid::SetMergeCol(int c, bool on) {
    checkCol(c);
    mergeCol_[c] = on;
    scheduleSpans();
}
bool FlexGrid::MergeCol(int c) const {
    return c >= 0 && c < int(mergeCol_.size()) && mergeCol_[c];
}

// A cell merges along its row first. It merges down its column only when its row run is a single
// cell. Runs never cross from the fixed part into the scrolling part. For example, row texts "A A
// B" with no fixed columns give cell (r,1) the span {r,0,1,2}.
Span FlexGrid::MergedSpan(int r, int c) const {
    if (r < 0 || c < 0 || r >= Rows() || c >= Cols()) return Span{r, c, 1, 1};
    // along the row, within the fixed or the scrolling columns
    auto hRun = [this](int row, int col, int& c1, int& c2) {
        c1 = c2 = col;
        if (merge_ == flexMergeNever || !MergeRow(row)) return;
        const QString& t = model_->at(row, col).text;
        // The run is bounded by the fixed columns or by the scrolling ones, whichever part col is
        // in.
        const int lo = col < fixedCols_ ? 0 : fixedCols_, hi = col < fixedCols_ ? fixedCols_ - 1 : Cols() - 1;
        while (c1 > lo && model_->at(row, c1 - 1).text == t)
            --c1;
        while (c2 < hi && model_->at(row, c2 + 1).text == t)
            ++c2;
    };
    int c1, c2;
    hRun(r, c, c1, c2);
    if (c2 > c1) return Span{r, c1, 1, c2 - c1 + 1};
    // down the column, over cells that do not merge along their row
    if (merge_ == flexMergeNever || !MergeCol(c)) return Span{r, c, 1, 1};
    const QString& t = model_->at(r, c).text;
    // A neighbouring cell that merges along its row stops the run down the column.
    auto single = [&](int row) {
        int a, b;
        hRun(row, c, a, b);
        return a == b;
    };
    // The rows are bounded the same way, by the fixed rows or the scrolling ones.
    const int lo = r < fixedRows_ ? 0 : fixedRows_, hi = r < fixedRows_ ? fixedRows_ - 1 : Rows() - 1;
    int r1 = r, r2 = r;
    while (r1 > lo && model_->at(r1 - 1, c).text == t && single(r1 - 1))
        --r1;
    while (r2 < hi && model_->at(r2 + 1, c).text == t && single(r2 + 1))
        ++r2;
    return Span{r1, c, r2 - r1 + 1, 1};
}

// Many changes in a row of calls end in one applySpans once control returns to the event loop. If
// applySpans runs first, through Refresh or FitToText, it clears the flag and the timer then does
// nothing.
void FlexGrid::scheduleSpans() {
    if (spansPending_) return;
    spansPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (spansPending_) applySpans();
    });
}

void FlexGrid::Refresh() {
    applySpans();
}

// The row spans are collected first, then the column spans, and every view gets the same set. The
// row loop steps past each span. The column loop steps past a vertical span, and otherwise moves
// one row on, because MergedSpan may return a row span there.
void FlexGrid::applySpans() {
    spansPending_ = false;
    std::vector<Span> spans;
    if (merge_ != flexMergeNever) {
        for (int r = 0; r < Rows(); ++r) {
            if (!MergeRow(r)) continue;
            for (int c = 0; c < Cols();) {
                const Span s = MergedSpan(r, c);
                if (s.cols > 1) spans.push_back(s);
                c = s.col + s.cols;
            }
        }
        for (int c = 0; c < Cols(); ++c) {
            if (!MergeCol(c)) continue;
            for (int r = 0; r < Rows();) {
                const Span s = MergedSpan(r, c);
                if (s.rows > 1) spans.push_back(s);
                r = s.rows > 1 ? s.row + s.rows : r + 1;
            }
        }
    }
    for (QTableView* v : views()) {
        v->clearSpans();
        for (const Span& s : spans)
            v->setSpan(s.row, s.col, s.rows, s.cols);
    }
}

// ---- look -------------------------------------------------------------------------------
void FlexGrid::SetWordWrap(bool on) {
    // A wrapping cell shows all its lines. A cell that does not wrap cuts its text with an
    // ellipsis at the right.
    wrap_ = on;
    for (QTableView* v : views()) {
        v->setWordWrap(on);
        v->setTextElideMode(on ? Qt::ElideNone : Qt::ElideRight);
    }
}

void FlexGrid::SetGridColor(const QColor& c) {
    gridColor_ = c;
    // The grid lines are colored through a style sheet, which takes the place of any sheet on each
    // view.
    const QString css = QStringLiteral("QTableView { gridline-color: %1; }").arg(c.name());
    for (QTableView* v : views())
        v->setStyleSheet(css);
}

void FlexGrid::SetCurrentCell(int r, int c) {
    check(r, c);
    curRow_ = r;
    // currentChanged sets these again when setCurrentIndex moves the index.
    curCol_ = c;
    setCurrentIndex(model_->index(r, c));
}

// Keeps curRow_ and curCol_ in step with clicks and keys, not only with SetCurrentCell.
void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!current.isValid()) return;
    curRow_ = current.row(); // a click too
    curCol_ = current.column();
}

// Keeps the shape, sizes, merge flags and alignments. With its key emptied, each row falls back to
// its fixed-column text.
void FlexGrid::Clear() {
    model_->clearAll();
    std::fill(rowKeys_.begin(), rowKeys_.end(), QString());
    scheduleSpans();
}

// ---- scrolling and the user's place -----------------------------------------------------------
namespace {
// The section that holds pixel position pos of the header's whole length,
// and how far into it pos lies; count when pos lies beyond the last one.
std::pair<int, int> sectionAt(const QHeaderView* h, int pos) {
    // Adds up the section sizes from the start. With sizes 20 and 30, pos 25 gives {1,5} and pos
    // 50 gives {2,0}.
    const int n = h->count();
    for (int i = 0, start = 0; i < n; ++i) {
        const int size = h->sectionSize(i);
        if (pos < start + size) return {i, pos - start};
        start += size;
    }
    return {n, 0};
}
int sectionStart(const QHeaderView* h, int section) {
    int start = 0;
    for (int i = 0; i < std::min(section, h->count()); ++i)
        start += h->sectionSize(i);
    return start;
}
} // namespace

int FlexGrid::TopRow() const {
    // The scroll value counts pixels from row 0. Adding the fixed height gives the first row
    // showing below the fixed band. The result is never less than the first scrolling row.
    const auto [r, into] = sectionAt(verticalHeader(), verticalScrollBar()->value() + fixedHeightPx());
    return std::max(r, std::min(fixedRows_, Rows()));
}

int FlexGrid::LeftCol() const {
    const auto [c, into] = sectionAt(horizontalHeader(), horizontalScrollBar()->value() + fixedWidthPx());
    return std::max(c, std::min(fixedCols_, Cols()));
}

void FlexGrid::SetTopRow(int r, int offset) {
    // Without this, setValue would be clamped to a range worked out for the old rows.
    updateGeometries(); // the scroll range of the rows as they are now
    // The offset is in pixels into row r. For example, a row starting at 200 with a 40-pixel fixed
    // band and offset 5 scrolls to 165.
    verticalScrollBar()->setValue(sectionStart(verticalHeader(), r) - fixedHeightPx() + offset);
}

void FlexGrid::SetLeftCol(int c, int offset) {
    updateGeometries();
    horizontalScrollBar()->setValue(sectionStart(horizontalHeader(), c) - fixedWidthPx() + offset);
}

QString FlexGrid::RowKey(int r) const {
    if (r < 0 || r >= Rows()) return QString();
    // A key that was set wins. Otherwise the key is the fixed-column texts, each followed by
    // U+001F, so a grid with no fixed columns gives an empty key.
    if (!rowKeys_[r].isEmpty()) return rowKeys_[r];
    QString key;
    for (int c = 0; c < std::min(fixedCols_, Cols()); ++c)
        key += model_->at(r, c).text + QChar(0x1F);
    return key;
}

void FlexGrid::SetRowKey(int r, const QString& key) {
    checkRow(r);
    rowKeys_[r] = key;
}

QString FlexGrid::ColKey(int c) const {
    if (c < 0 || c >= Cols()) return QString();
    QString key;
    for (int r = 0; r < std::min(fixedRows_, Rows()); ++r)
        key += model_->at(r, c).text + QChar(0x1F);
    return key;
}

Place FlexGrid::SavePlace() const {
    Place p;
    for (int r = 0; r < Rows(); ++r)
        p.rowKeys << RowKey(r);
    for (int c = 0; c < Cols(); ++c)
        p.colKeys << ColKey(c);
    const auto top = sectionAt(verticalHeader(), verticalScrollBar()->value() + fixedHeightPx());
    const auto left = sectionAt(horizontalHeader(), horizontalScrollBar()->value() + fixedWidthPx());
    p.topRow = TopRow();
    // The offset is kept only when TopRow is the row at the scroll position. When TopRow was
    // raised to the first scrolling row, the offset becomes 0.
    p.topOffset = p.topRow == top.first ? top.second : 0;
    p.leftCol = LeftCol();
    p.leftOffset = p.leftCol == left.first ? left.second : 0;
    // The current cell is saved only when it lies within the present shape.
    if (curRow_ < Rows() && curCol_ < Cols()) {
        p.row = curRow_;
        p.col = curCol_;
    }
    return p;
}

void FlexGrid::RestorePlace(const Place& place) {
    QStringList rows, cols;
    for (int r = 0; r < Rows(); ++r)
        rows << RowKey(r);
    for (int c = 0; c < Cols(); ++c)
        cols << ColKey(c);
    // The saved keys are matched against the present ones. A negative result from Find skips that
    // step.
    const Relocation byRow(place.rowKeys, rows), byCol(place.colKeys, cols);
    // the current cell first: making it current may scroll it into view
    const int r = byRow.Find(place.row), c = byCol.Find(place.col);
    if (r >= 0 && c >= 0) SetCurrentCell(r, c);
    // The scroll is restored after the current cell, so it wins over any scrolling that making the
    // cell current caused.
    bool same = false;
    const int top = byRow.Find(place.topRow, &same);
    // When same is set the saved pixel offset is reused, capped one pixel short of the row's
    // present height so it stays within that row.
    if (top >= 0) SetTopRow(top, same ? std::min(place.topOffset, std::max(0, rowHeight(top) - 1)) : 0);
    const int left = byCol.Find(place.leftCol, &same);
    if (left >= 0)
        SetLeftCol(left, same ? std::min(place.leftOffset, std::max(0, columnWidth(left) - 1)) : 0);
}

// ---- fixed rows and columns stay in view ---------------------------------------------------
int FlexGrid::fixedHeightPx() const {
    // In pixels from the main view, counting only fixed rows that exist.
    int h = 0;
    for (int r = 0; r < std::min(fixedRows_, Rows()); ++r)
        h += rowHeight(r);
    return h;
}

int FlexGrid::fixedWidthPx() const {
    int w = 0;
    for (int c = 0; c < std::min(fixedCols_, Cols()); ++c)
        w += columnWidth(c);
    return w;
}

void FlexGrid::layoutOverlays() {
    const QRect vp = viewport()->geometry();
    // The overlays start at the viewport's corner and are capped at its size. An overlay with
    // nothing to show is hidden.
    const int h = std::min(fixedHeightPx(), vp.height()), w = std::min(fixedWidthPx(), vp.width());
    top_->setGeometry(vp.x(), vp.y(), vp.width(), h);
    left_->setGeometry(vp.x(), vp.y(), w, vp.height());
    corner_->setGeometry(vp.x(), vp.y(), w, h);
    top_->setVisible(h > 0);
    left_->setVisible(w > 0);
    corner_->setVisible(h > 0 && w > 0);
    // A new geometry can change an overlay's scroll range, so the main positions are copied again.
    top_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    left_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void FlexGrid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    // The viewport's geometry is known only after a resize or show, so the overlays are placed
    // again then.
    layoutOverlays();
}

void FlexGrid::showEvent(QShowEvent* e) {
    QTableView::showEvent(e);
    layoutOverlays();
}

// A wheel turn over a fixed area scrolls the grid itself, by a copy of the
// turn that Qt hands to no other widget; the turn itself ends here. Only the
// fixed areas are redirected: this filter also sees the grid's own scroll
// bars (Qt's scroll area watches them), which the grid's wheel handling
// itself hands the turn to.
bool FlexGrid::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Wheel &&
        (o == top_->viewport() || o == left_->viewport() || o == corner_->viewport())) {
        const auto* w = static_cast<QWheelEvent*>(e);
        QWheelEvent copy(w->position(), w->globalPosition(), w->pixelDelta(), w->angleDelta(), w->buttons(),
                         w->modifiers(), w->phase(), w->inverted(), w->source(), w->pointingDevice());
        // The grid's own handler scrolls the grid, so a turn over a fixed area scrolls the rows
        // beneath it.
        wheelEvent(&copy);
        return true;
    }
    return QTableView::eventFilter(o, e);
}

void FlexGrid::wheelEvent(QWheelEvent* e) {
    // Qt's usual scrolling runs only when ui::TurnSideways reports that it did not take the turn.
    if (!ui::TurnSideways(this, e)) QTableView::wheelEvent(e);
}

} // namespace grid
