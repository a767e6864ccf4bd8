/*
 * Models a spreadsheet: cells kept per row as column-sorted pairs, row formats, heights, column
 * widths, merges, a selection and a page setup. Range setters reach cells through eachCell and
 * cell, and each ends with changed(), which calls the listener only while the sheet is visible.
 * Free functions turn character widths and font sizes into points. FitPages tries every allowed
 * scale to pick column and row page breaks. FitBlocks picks orientation and scale for breaks
 * already set.
 */
#include "sheet/Sheet.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace sheet {

const QString DefaultFontName = QStringLiteral("宋体");

namespace {
constexpr int MaxColumn = 16384;

// Code points in these ranges count as two width units in TextUnits, all others as one.
bool fullWidth(char32_t u) {
    return (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) ||
           (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
           (u >= 0xFFE0 && u <= 0xFFE6) || (u >= 0x20000 && u <= 0x3FFFD);
}
} // namespace

// A surrogate pair is joined first, so a character outside the basic plane counts once; a high
// surrogate with no low one after it counts as a unit on its own.
double TextUnits(QStringView s) {
    double n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t u = s[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            u = QChar::surrogateToUcs4(char16_t(u), s[++i].unicode());
        n += fullWidth(u) ? 2.0 : 1.0;
    }
    return n;
}

QString DisplayText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    default:
        return v.toString();
    }
}

// Example: 8.43 characters gives floor(59.01+0.5)+5 = 64 points. Below one character there is no
// separate margin: 0.5 gives 6. Both branches give 12 at exactly one character.
double ColumnPoints(double characters) {
    // the workbook keeps the width in whole pixels of a 7-pixel digit and a
    // 5-pixel margin; a spreadsheet without the workbook's font prints each
    // pixel as a point
    if (characters < 1) return std::floor(characters * 12.0 + 0.5);
    return std::floor(characters * 7.0 + 0.5) + 5.0;
}

namespace {
// The columns first..last without those in the ranges cut, as runs.
std::vector<std::pair<int, int>> without(int first, int last, const std::vector<std::pair<int, int>>& cut) {
    std::vector<std::pair<int, int>> runs;
    int start = 0;
    for (int c = first; c <= last + 1; ++c) {
        bool out = c > last;
        for (const auto& [a, b] : cut)
            out = out || (c >= a && c <= b);
        if (!out && !start) start = c;
        if (out && start) {
            runs.emplace_back(start, c - 1);
            start = 0;
        }
    }
    return runs;
}
} // namespace

// The print area's columns without the left-out ones; the label columns are kept.
std::vector<std::pair<int, int>> PageSetup::AreaColumns() const {
    if (!hasArea()) return {};
    return without(area.c1, area.c2, leftOut);
}

// The label columns are dropped as well, because FitPages takes their width off every page. A
// labelLast below labelFirst means labelFirst alone.
std::vector<std::pair<int, int>> PageSetup::PrintedColumns() const {
    if (!hasArea()) return {};
    std::vector<std::pair<int, int>> cut = leftOut;
    if (labelFirst > 0) cut.emplace_back(labelFirst, std::max(labelFirst, labelLast));
    return without(area.c1, area.c2, cut);
}

// Bijective base 26: 1 gives A, 26 gives Z, 28 gives (27%26 → B, then 27/26=1 → A) AB. Zero or a
// negative column gives empty text.
QString ColumnName(int col) {
    QString s;
    while (col > 0) {
        const int m = (col - 1) % 26;
        s.prepend(QChar('A' + m));
        col = (col - 1) / 26;
    }
    return s;
}

// ---- CellTable ---------------------------------------------------------------------

const CellTable::Row* CellTable::Find(int r) const {
    // Row 0, rows past the highest one made, and rows without cells all read as absent.
    if (r < 1 || r > last_ || rows_[size_t(r)].empty()) return nullptr;
    return &rows_[size_t(r)];
}

CellTable::Row& CellTable::Make(int r) {
    // Growth at least doubles the vector. last_ keeps the highest row ever made, even when that
    // row is still empty.
    if (size_t(r) >= rows_.size()) rows_.resize(std::max(size_t(r) + 1, rows_.size() * 2));
    last_ = std::max(last_, r);
    return rows_[size_t(r)];
}

void CellTable::Clear() {
    rows_.clear();
    last_ = 0;
}

// ---- Range -------------------------------------------------------------------------

Range& Range::SetValue(const QVariant& v) {
    // For whole rows, only existing cells get the value. For any other range, every cell of the
    // area is created first.
    s_->eachCell(*this, [&](Cell& c) { c.value = v; });
    s_->changed();
    return *this;
}

Range& Range::Merge() {
    if (rows_ || a_.single()) return *this; // one cell is merged already
    auto& m = s_->merges_;
    // A new merge takes the place of every merge it overlaps, so that no
    // two merged ranges ever share a cell. Layouts merge from the top down:
    // a range below every merged one overlaps none.
    if (a_.r1 <= s_->mergesBottom_) {
        m.erase(std::remove_if(m.begin(), m.end(), [&](const Area& o) { return o.intersects(a_); }), m.end());
        s_->mergesBottom_ = 0;
        for (const Area& o : m)
            s_->mergesBottom_ = std::max(s_->mergesBottom_, o.r2);
    }
    m.push_back(a_);
    s_->mergesBottom_ = std::max(s_->mergesBottom_, a_.r2);
    // Only the upper-left value stays; the merged rows are the only ones looked at.
    s_->cells_.ForRows(a_.r1, a_.r2, [&](int r, CellTable::Row& row) {
        for (auto& [c, cl] : row)
            if (c >= a_.c1 && c <= a_.c2 && !(r == a_.r1 && c == a_.c1)) cl.value = QVariant();
    });
    s_->changed();
    return *this;
}

// Whole-row ranges also store the row format, so cells that cell() creates later in those rows
// start with it. For whole rows, only existing cells are changed directly.
template <class T> Range& Range::setFormat(T Format::*member, T value) {
    s_->eachCell(*this, [&](Cell& c) { c.format.*member = value; });
    if (rows_)
        for (int r = a_.r1; r <= a_.r2; ++r) {
            Sheet::RowFormatted& f = Sheet::grown(s_->rowFormats_, r);
            f.set = true;
            f.format.*member = value;
        }
    s_->changed();
    return *this;
}

Range& Range::SetBold(bool on) {
    return setFormat(&Format::bold, on);
}
Range& Range::SetFontSize(double points) {
    return setFormat(&Format::size, points);
}
Range& Range::SetHorizontalAlignment(int a) {
    return setFormat(&Format::hAlign, a);
}
Range& Range::SetVerticalAlignment(int a) {
    return setFormat(&Format::vAlign, a);
}
Range& Range::SetBorders() {
    return setFormat(&Format::borders, unsigned(AllEdges));
}

Range& Range::SetRowHeight(double points) {
    for (int r = a_.r1; r <= a_.r2; ++r)
        Sheet::grown(s_->heights_, r) = points;
    s_->changed();
    return *this;
}

// A whole-row range sets no width but still notifies.
Range& Range::SetColumnWidth(double characters) {
    if (!rows_)
        for (int c = a_.c1; c <= a_.c2; ++c)
            s_->widths_[c] = characters;
    s_->changed();
    return *this;
}

Range& Range::Select() {
    s_->selection_ = a_;
    // Selection() reads columns 1..MaxColumn back as whole rows, so any such range is returned
    // that way.
    if (rows_) s_->selection_.c2 = MaxColumn;
    return *this;
}

// ---- Sheet -------------------------------------------------------------------------

template <class T> T& Sheet::grown(std::vector<T>& v, int row) {
    // Heights are padded with -1, meaning "not set": RowHeight returns it and UsedRows skips it.
    // Row formats are padded with default-constructed entries.
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, RowFormatted>);
    if (size_t(row) >= v.size()) {
        const size_t n = std::max(size_t(row) + 1, v.size() * 2);
        if constexpr (std::is_same_v<T, double>)
            v.resize(n, -1.0);
        else
            v.resize(n);
    }
    return v[size_t(row)];
}

// The listener hears of the clearing only while the sheet is visible.
void Sheet::Clear() {
    cells_.Clear();
    rowFormats_.clear();
    heights_.clear();
    widths_.clear();
    merges_.clear();
    mergesBottom_ = 0;
    selection_ = Area{};
    page_ = PageSetup{};
    changed();
}

Range Sheet::Cells(int row, int col) {
    return Range(this, Area{row, col, row, col}, false);
}

Range Sheet::RangeOf(int r1, int c1, int r2, int c2) {
    // Corners are put in order, so (5,3,2,1) gives rows 2..5 and columns 1..3.
    return Range(this, Area{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)}, false);
}

Range Sheet::Rows(int r1, int r2) {
    return Range(this, Area{std::min(r1, r2), 1, std::max(r1, r2), MaxColumn}, true);
}

Range Sheet::Selection() {
    const bool whole = selection_.c1 == 1 && selection_.c2 == MaxColumn;
    return Range(this, selection_, whole);
}

Cell& Sheet::cell(int r, int c) {
    // Layouts write from the left: a cell past the last one of its row is
    // added at the end, without a search.
    CellTable::Row& row = cells_.Make(r);
    auto it = row.end();
    // With columns 2 and 5 present, column 7 is appended at once. Column 3 is found by binary
    // search and inserted between them, which keeps the row sorted for At.
    if (!row.empty() && row.back().first >= c) {
        it =
            std::lower_bound(row.begin(), row.end(), c, [](const auto& x, int col) { return x.first < col; });
        if (it != row.end() && it->first == c) return it->second;
    }
    it = row.insert(it, {c, Cell{}});
    it->second.format = RowFormat(r); // a new cell takes its row's format
    return it->second;
}

// Whole rows touch only the cells that exist. Any other range creates every cell it covers, so
// formatting a large rectangle fills the table.
template <class F> void Sheet::eachCell(const Range& rg, F f) {
    const Area& a = rg.area();
    if (rg.wholeRows()) {
        cells_.ForRows(a.r1, a.r2, [&](int, CellTable::Row& row) {
            for (auto& [c, cl] : row)
                f(cl);
        });
        return;
    }
    for (int r = a.r1; r <= a.r2; ++r)
        for (int c = a.c1; c <= a.c2; ++c)
            f(cell(r, c));
}

// Need in characters is text units × size / DefaultFontSize, ×1.1 when bold, +1.5, rounded to
// hundredths. "Total" at the default size, not bold, gives 6.5. Each measured column is set to its
// need even when that is narrower; columns with no text keep their width.
void Sheet::AutoFitColumns() {
    // the rows of each merge spread over several columns, so that a cell finds
    // whether one covers it without a look at every merge of the sheet
    std::vector<std::vector<const Area*>> spread(size_t(cells_.Last()) + 1);
    for (const Area& a : merges_)
        if (a.c1 != a.c2)
            for (int r = std::max(a.r1, 1); r <= std::min(a.r2, cells_.Last()); ++r)
                spread[size_t(r)].push_back(&a);
    std::map<int, double> need;
    QString shown;
    cells_.ForEach([&](int r, const CellTable::Row& row) {
        const std::vector<const Area*>& merged = spread[size_t(r)];
        for (const auto& [c, cl] : row) {
            // a cell spread over several columns does not size one
            if (std::any_of(merged.begin(), merged.end(), [&](const Area* a) { return a->contains(r, c); }))
                continue;
            QStringView t;
            if (cl.value.typeId() == QMetaType::QString) {
                t = *static_cast<const QString*>(cl.value.constData()); // read in place, not copied
            } else {
                shown = DisplayText(cl.value);
                t = shown;
            }
            if (t.isEmpty()) continue;
            double w = TextUnits(t) * cl.format.size / DefaultFontSize;
            if (cl.format.bold) w *= 1.1;
            w += 1.5; // the cell's margins
            need[c] = std::max(need[c], std::round(w * 100) / 100);
        }
    });
    for (const auto& [c, w] : need)
        widths_[c] = w;
    changed();
}

// The listener is called both when the sheet is shown and when it is hidden; changed() calls it
// only while the sheet is visible.
void Sheet::SetVisible(bool on) {
    visible_ = on;
    if (listener_) listener_();
}

void Sheet::changed() {
    if (visible_ && listener_) listener_();
}

// The binary search relies on each row being sorted by column, which cell() keeps.
const Cell* Sheet::At(int row, int col) const {
    const CellTable::Row* r = cells_.Find(row);
    if (!r) return nullptr;
    auto it = std::lower_bound(r->begin(), r->end(), col, [](const auto& x, int c) { return x.first < c; });
    return it != r->end() && it->first == col ? &it->second : nullptr;
}

QVariant Sheet::Value(int row, int col) const {
    const Cell* c = At(row, col);
    return c ? c->value : QVariant();
}

Format Sheet::FormatAt(int row, int col) const {
    const Cell* c = At(row, col);
    // A cell that does not exist reports its row's format, which is the format cell() would give
    // it.
    return c ? c->format : RowFormat(row);
}

Format Sheet::RowFormat(int row) const {
    return HasRowFormat(row) ? rowFormats_[size_t(row)].format : Format{};
}

const Area* Sheet::MergeAt(int row, int col) const {
    for (const Area& a : merges_)
        if (a.contains(row, col)) return &a;
    return nullptr;
}

// The highest row that has a cell, a set height, a row format or a merge. Each scan stops once it
// reaches the current maximum.
int Sheet::UsedRows() const {
    int n = cells_.Last();
    for (int r = int(heights_.size()) - 1; r > n; --r)
        if (heights_[size_t(r)] >= 0) n = r;
    for (int r = int(rowFormats_.size()) - 1; r > n; --r)
        if (rowFormats_[size_t(r)].set) n = r;
    for (const Area& a : merges_)
        n = std::max(n, a.r2);
    return n;
}

int Sheet::UsedColumns() const {
    int n = 0;
    cells_.ForEach([&](int, const CellTable::Row& row) { n = std::max(n, row.back().first); });
    // The last width entry belongs to the highest column that has a width set.
    if (!widths_.empty()) n = std::max(n, widths_.rbegin()->first);
    for (const Area& a : merges_)
        n = std::max(n, a.c2);
    return n;
}

double Sheet::RowHeight(int row) const {
    return row >= 0 && size_t(row) < heights_.size() ? heights_[size_t(row)] : -1.0;
}

double Sheet::ColumnWidth(int col) const {
    auto it = widths_.find(col);
    return it == widths_.end() ? DefaultColumnWidth : it->second;
}

double Sheet::WidthPoints(const Area& a) const {
    double w = 0;
    for (int c = a.c1; c <= a.c2; ++c)
        w += ColumnPoints(ColumnWidth(c));
    return w;
}

// A row with a set height, or whose text needs more than the default, prints at that height. Any
// other row prints at PrintedRowHeight, not DefaultRowHeight.
double Sheet::HeightPoints(const Area& a) const {
    double h = 0;
    for (int r = a.r1; r <= a.r2; ++r) {
        const double need = EffectiveRowHeight(r);
        h += RowHeight(r) >= 0 || need > DefaultRowHeight ? need : PrintedRowHeight;
    }
    return h;
}

double Sheet::EffectiveRowHeight(int row) const {
    const double set = RowHeight(row);
    if (set >= 0) return set;
    double size = RowFormat(row).size;
    if (const CellTable::Row* r = cells_.Find(row))
        for (const auto& [c, cl] : *r)
            if (!DisplayText(cl.value).isEmpty()) size = std::max(size, cl.format.size);
    if (size <= DefaultFontSize) return DefaultRowHeight;
    // Only cells with shown text count, and the row format's size is the lower limit. Size 14
    // gives ceil(24.27)×0.75 = 18.75 points, a multiple of 0.75.
    return std::ceil(size * 1.3 / 0.75) * 0.75;
}

// Label columns count here, left-out columns do not. Returns 0 when no printed cell has text.
double Sheet::SmallestPrintedFont(const PageSetup& p) const {
    if (!p.hasArea()) return 0;
    std::vector<std::pair<int, int>> columns = p.AreaColumns();
    if (p.labelFirst > 0) columns.emplace_back(p.labelFirst, std::max(p.labelFirst, p.labelLast));
    double smallest = 0;
    cells_.ForRows(p.area.r1, p.area.r2, [&](int, const CellTable::Row& row) {
        for (const auto& [c, cl] : row)
            for (const auto& [first, last] : columns)
                if (c >= first && c <= last && !DisplayText(cl.value).isEmpty() &&
                    (smallest == 0 || cl.format.size < smallest))
                    smallest = cl.format.size;
    });
    return smallest;
}

// The lowest scale at which the smallest printed font still prints at MinPrintedPoints: a minimum
// half the smallest font gives 50. The 1e-9 stops an exact ratio from rounding up. The result is
// clamped to 10..100, and is 100 when nothing is printed.
int SmallestScale(const Sheet& s, const PageSetup& p) {
    const double smallest = s.SmallestPrintedFont(p);
    return smallest > 0 ? std::clamp(int(std::ceil(100.0 * MinPrintedPoints / smallest - 1e-9)), 10, 100)
                        : 100;
}

// Returns the page count and writes the scale and breaks into p. A column missing from breakRank
// ranks 2, and a lower rank is a better place to break.
int FitPages(const Sheet& s, PageSetup& p, const std::map<int, int>& breakRank,
             const std::vector<int>& rowStarts) {
    p.columnBreaks.clear();
    p.breaks.clear();
    if (!p.hasArea()) return 0;
    const std::vector<std::pair<int, int>> runs = p.PrintedColumns();
    double label = 0;
    if (p.labelFirst > 0)
        for (int c = p.labelFirst; c <= std::max(p.labelFirst, p.labelLast); ++c)
            label += ColumnPoints(s.ColumnWidth(c));
    const int lowest = SmallestScale(s, p);
    auto rank = [&](int c) {
        const auto it = breakRank.find(c);
        return it == breakRank.end() ? 2 : it->second;
    };
    auto width = [&](int c) { return ColumnPoints(s.ColumnWidth(c)); };

    // Down: the heading rows repeat on every page after the first, which
    // holds the rows above them too. The rows between two rows that may
    // begin a page stay on one page: the first such run ends before the
    // second row below the heading rows (or before the second start given),
    // so that the first page holds a row below the headings as well.
    const int headLast = p.headingFirst > 0 ? std::max(p.headingFirst, p.headingLast) : 0;
    double head = 0;
    if (p.headingFirst > 0) head = s.HeightPoints(Area{p.headingFirst, 1, headLast, 1});
    std::vector<int> starts;
    if (rowStarts.empty()) {
        // With the area at rows 1..20 and headings at 1..3, starts begin at row 5, so rows 1..4
        // form the first run.
        for (int r = std::max(p.area.r1, headLast + 1) + 1; r <= p.area.r2; ++r)
            starts.push_back(r);
    } else {
        for (int r : rowStarts)
            if (r > p.area.r1 && r <= p.area.r2 && (starts.empty() || r > starts.back())) starts.push_back(r);
    }
    struct Run {
        int first;
        double points;
    };
    std::vector<Run> down;
    for (size_t i = 0; i <= starts.size(); ++i) {
        const int first = i == 0 ? p.area.r1 : starts[i - 1];
        const int last = i < starts.size() ? starts[i] - 1 : p.area.r2;
        down.push_back(Run{first, s.HeightPoints(Area{first, 1, last, 1})});
    }

    struct Plan {
        int worst = 0, pages = 0;
        std::vector<int> breaks, rowBreaks;
        bool better(const Plan& o) const { return worst != o.worst ? worst < o.worst : pages < o.pages; }
    };
    auto plan = [&](int scale) {
        // Room is the printable width in sheet points at this scale, less the label columns; scale
        // 50 doubles it.
        const double room = PrintableWidth(p.landscape) * 100.0 / scale - label;
        const double tall = PrintableHeight(p.landscape) * 100.0 / scale;
        Plan pl;
        for (const auto& [first, last] : runs) {
            ++pl.pages; // every run of the print area begins a page
            int start = first;
            double used = 0;
            for (int c = first; c <= last;) {
                // A column wider than the room still gets a page, because the first column of a
                // page always fits.
                if (c == start || used + width(c) <= room) {
                    used += width(c++);
                    continue;
                }
                // c does not fit: the next page begins at the best column
                // since start, the latest of the equally good
                int at = c;
                for (int x = c - 1; x > start; --x)
                    if (rank(x) < rank(at)) at = x;
                pl.worst = std::max(pl.worst, rank(at));
                pl.breaks.push_back(at);
                ++pl.pages;
                start = at;
                used = 0;
                // The columns from the chosen break up to c move to the new page, so their widths
                // start its use.
                for (int x = at; x < c; ++x)
                    used += width(x);
            }
        }
        // as many whole runs of rows on a page as fit, at least one; a run
        // taller than a page goes on over as many as it takes
        double used = 0;
        int over = 0;
        for (size_t i = 0; i < down.size(); ++i) {
            // Every page after the first repeats the heading rows, so its use starts at their
            // height.
            if (i > 0 && used + down[i].points > tall) {
                pl.rowBreaks.push_back(down[i].first);
                used = head;
            }
            used += down[i].points;
            if (used > tall) {
                // A run whose total reaches 2.5 pages adds 2 pages. Capping used at tall makes the
                // next run start a new page.
                over += int(std::ceil(used / tall - 1e-9)) - 1;
                used = tall;
            }
        }
        // Pages are counted as column pages × row pages.
        pl.pages *= int(pl.rowBreaks.size()) + 1 + over;
        return pl;
    };
    Plan best;
    int bestScale = 0;
    for (int scale = 100; scale >= lowest; --scale) {
        Plan pl = plan(scale);
        // The first plan is always taken and only a strictly better one replaces it, so ties keep
        // the larger scale.
        if (!bestScale || pl.better(best)) {
            best = std::move(pl);
            bestScale = scale;
        }
    }
    p.scale = bestScale;
    p.columnBreaks = std::move(best.breaks);
    p.breaks = std::move(best.rowBreaks);
    return best.pages;
}

// The width is summed over the area's columns less the left-out ones, and the height comes from
// the tallest block between breaks. Each orientation gets the largest whole percent that fits
// both, at least 10. The larger scale decides the orientation; on a tie, s.Landscape decides for
// the tallest block.
void FitBlocks(const Sheet& s, PageSetup& p) {
    if (!p.hasArea()) return;
    double wide = 0;
    for (const auto& [first, last] : p.AreaColumns())
        wide += s.WidthPoints(Area{p.area.r1, first, p.area.r1, last});
    double tall = 0;
    Area tallest = p.area;
    int start = p.area.r1;
    std::vector<int> ends(p.breaks.begin(), p.breaks.end());
    ends.push_back(p.area.r2 + 1);
    for (int next : ends) {
        // A break at or above the current start, or past the area, is skipped, so unsorted or
        // stray breaks are ignored.
        if (next <= start || next > p.area.r2 + 1) continue;
        const Area block{start, p.area.c1, next - 1, p.area.c2};
        const double h = s.HeightPoints(block);
        if (h > tall) {
            tall = h;
            tallest = block;
        }
        start = next;
    }
    auto fit = [&](bool landscape) {
        double f = 100;
        if (wide > 0) f = std::min(f, std::floor(100.0 * PrintableWidth(landscape) / wide));
        if (tall > 0) f = std::min(f, std::floor(100.0 * PrintableHeight(landscape) / tall));
        return std::max(10, int(f));
    };
    const int across = fit(true), upright = fit(false);
    p.landscape = across != upright ? across > upright : s.Landscape(tallest);
    p.scale = p.landscape ? across : upright;
}

} // namespace sheet
