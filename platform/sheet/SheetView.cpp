#include "sheet/SheetView.h"

#include "sheet/XlsxWriter.h"
#include "sys/System.h"
#include "ui/Guard.h"
#include "ui/MsgBox.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace sheet {

namespace {

// The sheet's font, with CJK families to fall back on where 宋体 is missing.
QFont sheetFont(double size, bool bold) {
    QFont f;
    f.setFamilies({DefaultFontName, QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                   QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC")});
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}

SavePathChooser& chooser() {
    static SavePathChooser f;
    return f;
}

// The settings key of the folder a save last succeeded in, kept across starts.
const QString kOutputFolder = QStringLiteral("OutputFolder");

// Where the save dialog opens: the folder last saved to, else the user's
// documents folder, else home; never the working folder, where the
// database may live.
QString startFolder() {
    const QString last = sys::Setting(kOutputFolder);
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir()) return docs;
    return QDir::homePath();
}

// The folder the next save dialog opens in. The file is saved whatever
// becomes of this: a settings file that cannot be written is only reported
// on standard error.
void rememberFolder(const QString& folder) {
    const sys::Status written = sys::WriteSetting(kOutputFolder, folder);
    if (!written) sys::LogError(QStringLiteral("结果输出：记住保存的文件夹"), written.message());
}

const QString kXlsx = QStringLiteral(".xlsx");
const QString kOutput = QStringLiteral("结果输出");

QString askPath(QWidget* parent, const QString& proposed) {
    if (chooser()) return chooser()(parent, proposed);
    QFileDialog d(parent, kOutput);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setOption(QFileDialog::DontConfirmOverwrite); // asked once the name is final
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setNameFilter(QStringLiteral("Excel 工作簿 (*.xlsx)"));
    d.setDefaultSuffix(QStringLiteral("xlsx"));
    d.setDirectory(QFileInfo(proposed).absolutePath());
    d.selectFile(QFileInfo(proposed).fileName());
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().front();
}

Qt::Alignment alignmentOf(const Format& f, const QVariant& v) {
    Qt::Alignment h;
    switch (f.hAlign) {
    case xlCenter:
        h = Qt::AlignHCenter;
        break;
    case xlRight:
        h = Qt::AlignRight;
        break;
    case xlLeft:
        h = Qt::AlignLeft;
        break;
    default: // general: numbers to the right, text to the left
        h = (v.typeId() == QMetaType::QString || !v.isValid()) ? Qt::AlignLeft : Qt::AlignRight;
    }
    Qt::Alignment vert = f.vAlign == xlCenter ? Qt::AlignVCenter
                         : f.vAlign == xlTop  ? Qt::AlignTop
                                              : Qt::AlignBottom;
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
            return sheetFont(f.size, f.bold);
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
// Paints a cell with its light grid line on the right and at the bottom, in
// black where the cell or its neighbour there has a border; the top and left
// edges belong to the neighbours above and to the left (the first row and
// column draw their own).
class BorderDelegate : public QStyledItemDelegate {
  public:
    explicit BorderDelegate(QTableView* view) : QStyledItemDelegate(view), view_(view) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& i) const override {
        QStyledItemDelegate::paint(p, opt, i);
        const int row = i.row(), col = i.column();
        const int rs = std::max(1, view_->rowSpan(row, col)), cs = std::max(1, view_->columnSpan(row, col));
        const unsigned own = edges(row, col);
        const QRect r = opt.rect;
        const bool right = (own & EdgeRight) || (edges(row, col + cs) & EdgeLeft);
        const bool bottom = (own & EdgeBottom) || (edges(row + rs, col) & EdgeTop);
        p->save();
        p->setPen(QPen(right ? Qt::black : grid(), 1));
        p->drawLine(r.topRight(), r.bottomRight());
        p->setPen(QPen(bottom ? Qt::black : grid(), 1));
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->setPen(QPen(Qt::black, 1));
        if (col == 0 && (own & EdgeLeft)) p->drawLine(r.topLeft(), r.bottomLeft());
        if (row == 0 && (own & EdgeTop)) p->drawLine(r.topLeft(), r.topRight());
        p->restore();
    }

  private:
    unsigned edges(int row, int col) const {
        const QModelIndex n = view_->model()->index(row, col);
        return n.isValid() ? n.data(Qt::UserRole).toUInt() : 0u;
    }
    static QColor grid() { return QColor(0xd4, 0xd4, 0xd4); }
    QTableView* view_;
};

// Pixels of one character unit of the sheet's default font: a digit, or
// half a CJK character when that is wider.
int unitPixels() {
    static int px = 0;
    if (!px) {
        const QFontMetrics fm(sheetFont(DefaultFontSize, false));
        px = std::max(
            {7, fm.horizontalAdvance(QLatin1Char('0')), (fm.horizontalAdvance(QChar(0x56FD)) + 1) / 2});
    }
    return px;
}
} // namespace

SheetView::SheetView(QWidget* parent) : QTableView(parent) {
    model_ = new SheetModel(sheet_, this);
    setModel(model_);
    setItemDelegate(new BorderDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(false);
    setShowGrid(false); // the delegate draws the grid with the borders
    setStyleSheet(QStringLiteral("QTableView { background: white; }"));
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

SheetView::~SheetView() {
    sheet_.SetListener({});
}

int SheetView::RowPixels(double points) {
    return std::max(1, int(std::lround(points * 96.0 / 72.0)));
}

int SheetView::ColumnPixels(double characters) {
    // Characters of the default font, plus the cell margin.
    return std::max(4, int(std::lround(characters * unitPixels() + 5.0)));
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
    for (const Area& a : sheet_.Merges())
        setSpan(a.r1 - 1, a.c1 - 1, a.r2 - a.r1 + 1, a.c2 - a.c1 + 1);
    for (int r = 1; r <= model_->rowCount(); ++r)
        setRowHeight(r - 1, RowPixels(sheet_.EffectiveRowHeight(r)));
    for (int c = 1; c <= model_->columnCount(); ++c)
        setColumnWidth(c - 1, ColumnPixels(sheet_.ColumnWidth(c)));
    // a sheet laid out anew shows from A1, its title in sight
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

sys::Status SheetView::ExportTo(const QString& path) const {
    return WriteXlsx(sheet_, path);
}

QString SheetView::ProposedFileName() const {
    return WorksheetName(sheet_) + kXlsx;
}

bool SheetView::Export() {
    if (!sheet_.Visible() || sheet_.UsedRows() == 0) { // nothing shown: nothing to save
        ui::MsgBox(QStringLiteral("表格中没有显示任何数据，没有可以输出的内容。"), ui::vbExclamation,
                   kOutput);
        return false;
    }
    QString proposed = QDir(startFolder()).filePath(ProposedFileName());
    for (;;) {
        QString path = askPath(this, proposed);
        if (path.isEmpty()) return false; // cancelled
        if (!path.endsWith(kXlsx, Qt::CaseInsensitive)) path += kXlsx;
        const QFileInfo target(path);
        const QString shown = QDir::toNativeSeparators(target.absoluteFilePath());
        const sys::Status writable = MayReplace(path);
        if (!writable.ok()) {
            ui::MsgBox(writable.message(), ui::vbExclamation, ui::WarnTitle);
            return false;
        }
        if (target.exists() && !target.isDir() &&
            !ui::AskBeforeLoss(QStringLiteral("“%1”已经存在。\n要替换它吗？").arg(shown), ui::vbExclamation,
                               kOutput)) {
            proposed = target.absoluteFilePath(); // back to the dialog
            continue;
        }
        const sys::Status r = ExportTo(path);
        if (!r.ok()) {
            ui::MsgBox(r.message(), r.refused() ? ui::vbExclamation : ui::vbCritical, ui::WarnTitle);
            return false;
        }
        rememberFolder(target.absolutePath()); // the next dialog opens where this one saved
        ui::MsgBox(QStringLiteral("已保存到：\n%1").arg(shown), ui::vbInformation, kOutput);
        return true;
    }
}

void SetSavePathChooser(SavePathChooser f) {
    chooser() = std::move(f);
}

void ForgetSaveFolder() {
    rememberFolder(QString());
}

} // namespace sheet
