#include "sheet/Sheet.h"

#include <algorithm>
#include <cmath>

namespace sheet {

const QString DefaultFontName = QStringLiteral("宋体");

namespace {
constexpr int MaxColumn = 16384;

bool fullWidth(char32_t u) {
    return (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) ||
           (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
           (u >= 0xFFE0 && u <= 0xFFE6) || (u >= 0x20000 && u <= 0x3FFFD);
}
} // namespace

double TextUnits(const QString& s) {
    double n = 0;
    for (char32_t u : s.toUcs4())
        n += fullWidth(u) ? 2.0 : 1.0;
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

double ColumnPoints(double characters) {
    return std::floor(characters * 7.0 + 5.0) * 0.75;
}

QString ColumnName(int col) {
    QString s;
    while (col > 0) {
        const int m = (col - 1) % 26;
        s.prepend(QChar('A' + m));
        col = (col - 1) / 26;
    }
    return s;
}

// ---- Range -------------------------------------------------------------------------

Range& Range::SetValue(const QVariant& v) {
    s_->eachCell(*this, [&](Cell& c) { c.value = v; });
    s_->changed();
    return *this;
}

Range& Range::Merge() {
    if (rows_ || a_.single()) return *this; // one cell is merged already
    auto& m = s_->merges_;
    // A new merge takes the place of every merge it overlaps, so that no
    // two merged ranges ever share a cell.
    m.erase(std::remove_if(m.begin(), m.end(), [&](const Area& o) { return o.intersects(a_); }), m.end());
    m.push_back(a_);
    // Only the upper-left value stays.
    for (auto& [r, row] : s_->cells_) {
        if (r < a_.r1 || r > a_.r2) continue;
        for (auto& [c, cell] : row)
            if (c >= a_.c1 && c <= a_.c2 && !(r == a_.r1 && c == a_.c1)) cell.value = QVariant();
    }
    s_->changed();
    return *this;
}

template <class T> Range& Range::setFormat(T Format::*member, T value) {
    s_->eachCell(*this, [&](Cell& c) { c.format.*member = value; });
    if (rows_)
        for (int r = a_.r1; r <= a_.r2; ++r)
            s_->rowFormats_[r].*member = value;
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
        s_->heights_[r] = points;
    s_->changed();
    return *this;
}

Range& Range::SetColumnWidth(double characters) {
    if (!rows_)
        for (int c = a_.c1; c <= a_.c2; ++c)
            s_->widths_[c] = characters;
    s_->changed();
    return *this;
}

Range& Range::Select() {
    s_->selection_ = a_;
    if (rows_) s_->selection_.c2 = MaxColumn;
    return *this;
}

// ---- Sheet -------------------------------------------------------------------------

void Sheet::Clear() {
    cells_.clear();
    rowFormats_.clear();
    heights_.clear();
    widths_.clear();
    merges_.clear();
    selection_ = Area{};
    page_ = PageSetup{};
    changed();
}

Range Sheet::Cells(int row, int col) {
    return Range(this, Area{row, col, row, col}, false);
}

Range Sheet::RangeOf(int r1, int c1, int r2, int c2) {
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
    auto& row = cells_[r];
    auto it = row.find(c);
    if (it != row.end()) return it->second;
    Cell& n = row[c];
    n.format = RowFormat(r); // a new cell takes its row's format
    return n;
}

template <class F> void Sheet::eachCell(const Range& rg, F f) {
    const Area& a = rg.area();
    if (rg.wholeRows()) {
        for (auto it = cells_.lower_bound(a.r1); it != cells_.end() && it->first <= a.r2; ++it)
            for (auto& [c, cl] : it->second)
                f(cl);
        return;
    }
    for (int r = a.r1; r <= a.r2; ++r)
        for (int c = a.c1; c <= a.c2; ++c)
            f(cell(r, c));
}

void Sheet::AutoFitColumns() {
    std::map<int, double> need;
    for (const auto& [r, row] : cells_) {
        for (const auto& [c, cl] : row) {
            const Area* m = MergeAt(r, c);
            if (m && m->c1 != m->c2) continue; // a cell spread over several columns does not size one
            const QString t = DisplayText(cl.value);
            if (t.isEmpty()) continue;
            double w = TextUnits(t) * cl.format.size / DefaultFontSize;
            if (cl.format.bold) w *= 1.1;
            w += 1.5; // the cell's margins
            need[c] = std::max(need[c], std::round(w * 100) / 100);
        }
    }
    for (const auto& [c, w] : need)
        widths_[c] = w;
    changed();
}

void Sheet::SetVisible(bool on) {
    visible_ = on;
    if (listener_) listener_();
}

void Sheet::changed() {
    if (visible_ && listener_) listener_();
}

const Cell* Sheet::At(int row, int col) const {
    auto it = cells_.find(row);
    if (it == cells_.end()) return nullptr;
    auto jt = it->second.find(col);
    return jt == it->second.end() ? nullptr : &jt->second;
}

QVariant Sheet::Value(int row, int col) const {
    const Cell* c = At(row, col);
    return c ? c->value : QVariant();
}

Format Sheet::FormatAt(int row, int col) const {
    const Cell* c = At(row, col);
    return c ? c->format : RowFormat(row);
}

Format Sheet::RowFormat(int row) const {
    auto it = rowFormats_.find(row);
    return it == rowFormats_.end() ? Format{} : it->second;
}

const Area* Sheet::MergeAt(int row, int col) const {
    for (const Area& a : merges_)
        if (a.contains(row, col)) return &a;
    return nullptr;
}

int Sheet::UsedRows() const {
    int n = 0;
    if (!cells_.empty()) n = cells_.rbegin()->first;
    if (!heights_.empty()) n = std::max(n, heights_.rbegin()->first);
    if (!rowFormats_.empty()) n = std::max(n, rowFormats_.rbegin()->first);
    for (const Area& a : merges_)
        n = std::max(n, a.r2);
    return n;
}

int Sheet::UsedColumns() const {
    int n = 0;
    for (const auto& [r, row] : cells_)
        if (!row.empty()) n = std::max(n, row.rbegin()->first);
    if (!widths_.empty()) n = std::max(n, widths_.rbegin()->first);
    for (const Area& a : merges_)
        n = std::max(n, a.c2);
    return n;
}

double Sheet::RowHeight(int row) const {
    auto it = heights_.find(row);
    return it == heights_.end() ? -1.0 : it->second;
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

double Sheet::HeightPoints(const Area& a) const {
    double h = 0;
    for (int r = a.r1; r <= a.r2; ++r)
        h += EffectiveRowHeight(r);
    return h;
}

double Sheet::EffectiveRowHeight(int row) const {
    const double set = RowHeight(row);
    if (set >= 0) return set;
    double size = RowFormat(row).size;
    auto it = cells_.find(row);
    if (it != cells_.end())
        for (const auto& [c, cl] : it->second)
            if (!DisplayText(cl.value).isEmpty()) size = std::max(size, cl.format.size);
    if (size <= DefaultFontSize) return DefaultRowHeight;
    return std::ceil(size * 1.3 / 0.75) * 0.75;
}

} // namespace sheet
