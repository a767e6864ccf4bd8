#include "SheetView.h"

#include "XlsxWriter.h"
#include "ui/MsgBox.h"

#include <QAbstractTableModel>
#include <QFileDialog>
#include <QFont>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <cmath>

namespace sheet {

namespace {

SavePathChooser& chooser() {
    static SavePathChooser f;
    return f;
}

Qt::Alignment alignmentOf(const Format& f, const QVariant& v) {
    Qt::Alignment h;
    switch (f.hAlign) {
    case xlCenter: h = Qt::AlignHCenter; break;
    case xlRight: h = Qt::AlignRight; break;
    case xlLeft: h = Qt::AlignLeft; break;
    default: // general: numbers to the right, text to the left
        h = (v.typeId() == QMetaType::QString || !v.isValid()) ? Qt::AlignLeft : Qt::AlignRight;
    }
    Qt::Alignment vert = f.vAlign == xlCenter ? Qt::AlignVCenter : f.vAlign == xlTop ? Qt::AlignTop : Qt::AlignBottom;
    return h | vert;
}

} // namespace

class SheetModel : public QAbstractTableModel {
public:
    explicit SheetModel(const Sheet& s, QObject* parent) : QAbstractTableModel(parent), s_(s) {}

    void reload() {
        beginResetModel();
        rows_ = std::max(s_.UsedRows() + 20, 50);
        cols_ = std::max(s_.UsedColumns() + 4, 16);
        endResetModel();
    }

    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : cols_; }

    QVariant data(const QModelIndex& i, int role) const override {
        const int r = i.row() + 1, c = i.column() + 1;
        switch (role) {
        case Qt::DisplayRole:
            return DisplayText(s_.Value(r, c));
        case Qt::FontRole: {
            const Format f = s_.FormatAt(r, c);
            QFont font(DefaultFontName);
            font.setPointSizeF(f.size);
            font.setBold(f.bold);
            return font;
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignmentOf(s_.FormatAt(r, c), s_.Value(r, c)));
        case Qt::UserRole:
            return s_.FormatAt(r, c).borders;
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return o == Qt::Horizontal ? ColumnName(section + 1) : QString::number(section + 1);
    }

private:
    const Sheet& s_;
    int rows_ = 50, cols_ = 16;
};

namespace {
// Paints the thin borders of a cell (of a merged cell: around the whole area).
class BorderDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& i) const override {
        QStyledItemDelegate::paint(p, opt, i);
        const unsigned b = i.data(Qt::UserRole).toUInt();
        if (!b) return;
        p->save();
        p->setPen(QPen(Qt::black, 1));
        const QRect r = opt.rect.adjusted(0, 0, -1, -1);
        if (b & EdgeLeft) p->drawLine(r.topLeft(), r.bottomLeft());
        if (b & EdgeTop) p->drawLine(r.topLeft(), r.topRight());
        if (b & EdgeRight) p->drawLine(r.topRight(), r.bottomRight());
        if (b & EdgeBottom) p->drawLine(r.bottomLeft(), r.bottomRight());
        p->restore();
    }
};
} // namespace

SheetView::SheetView(QWidget* parent) : QTableView(parent) {
    model_ = new SheetModel(sheet_, this);
    setModel(model_);
    setItemDelegate(new BorderDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(false);
    setStyleSheet(QStringLiteral("QTableView { background: white; gridline-color: #d4d4d4; }"));
    horizontalHeader()->setMinimumSectionSize(4);
    verticalHeader()->setMinimumSectionSize(4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sheet_.SetListener([this] {
        setVisible(sheet_.Visible());
        if (sheet_.Visible()) scheduleRefresh();
    });
    refresh();
}

SheetView::~SheetView() { sheet_.SetListener({}); }

int SheetView::RowPixels(double points) { return std::max(1, int(std::lround(points * 96.0 / 72.0))); }

int SheetView::ColumnPixels(double characters) {
    // Seven pixels per character of the default font, plus the cell margin.
    return std::max(4, int(std::lround(characters * 7.0 + 5.0)));
}

void SheetView::scheduleRefresh() {
    if (refreshPending_) return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void SheetView::refresh() {
    refreshPending_ = false;
    model_->reload();
    clearSpans();
    for (const Area& a : sheet_.Merges()) setSpan(a.r1 - 1, a.c1 - 1, a.r2 - a.r1 + 1, a.c2 - a.c1 + 1);
    for (int r = 1; r <= model_->rowCount(); ++r) setRowHeight(r - 1, RowPixels(sheet_.EffectiveRowHeight(r)));
    for (int c = 1; c <= model_->columnCount(); ++c) setColumnWidth(c - 1, ColumnPixels(sheet_.ColumnWidth(c)));
}

void SheetView::ExportTo(const QString& path) const { WriteXlsx(sheet_, path); }

bool SheetView::Export() {
    QString path;
    if (chooser())
        path = chooser()(this);
    else
        path = QFileDialog::getSaveFileName(this, QStringLiteral("结果输出"), QString(),
                                            QStringLiteral("Excel 工作簿 (*.xlsx)"));
    if (path.isEmpty()) return false; // cancelled
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
    try {
        WriteXlsx(sheet_, path);
    } catch (const WriteError& e) {
        ui::MsgBox(e.text(), ui::vbInformation, QStringLiteral("警告"));
        return false;
    }
    return true;
}

void SetSavePathChooser(SavePathChooser f) { chooser() = std::move(f); }

} // namespace sheet
