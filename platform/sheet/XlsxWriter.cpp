#include "XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <map>
#include <tuple>
#include <xlsxwriter.h>

namespace sheet {

namespace {

constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

uint8_t horizontal(int a) {
    switch (a) {
    case xlLeft: return LXW_ALIGN_LEFT;
    case xlCenter: return LXW_ALIGN_CENTER;
    case xlRight: return LXW_ALIGN_RIGHT;
    default: return LXW_ALIGN_NONE;
    }
}

uint8_t vertical(int a) {
    switch (a) {
    case xlCenter: return LXW_ALIGN_VERTICAL_CENTER;
    case xlTop: return LXW_ALIGN_VERTICAL_TOP;
    default: return LXW_ALIGN_NONE; // bottom, the spreadsheet's default
    }
}

// One workbook format per distinct cell format.
class Formats {
public:
    explicit Formats(lxw_workbook* wb) : wb_(wb) {}
    lxw_format* get(const Format& f) {
        const auto key = std::make_tuple(f.bold, f.size, f.hAlign, f.vAlign, f.borders);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        lxw_format* x = workbook_add_format(wb_);
        static const QByteArray font = DefaultFontName.toUtf8();
        format_set_font_name(x, font.constData());
        format_set_font_size(x, f.size);
        if (f.bold) format_set_bold(x);
        if (const uint8_t h = horizontal(f.hAlign)) format_set_align(x, h);
        if (const uint8_t v = vertical(f.vAlign)) format_set_align(x, v);
        if (f.borders & EdgeLeft) format_set_left(x, LXW_BORDER_THIN);
        if (f.borders & EdgeTop) format_set_top(x, LXW_BORDER_THIN);
        if (f.borders & EdgeRight) format_set_right(x, LXW_BORDER_THIN);
        if (f.borders & EdgeBottom) format_set_bottom(x, LXW_BORDER_THIN);
        cache_.emplace(key, x);
        return x;
    }

private:
    lxw_workbook* wb_;
    std::map<std::tuple<bool, double, int, int, unsigned>, lxw_format*> cache_;
};

QString failText(lxw_error e) {
    return QStringLiteral("无法生成 Excel 文件：%1").arg(QString::fromUtf8(lxw_strerror(e)));
}

void check(lxw_error e) {
    if (e != LXW_NO_ERROR) throw WriteError(failText(e));
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

void writeSheet(const Sheet& s, lxw_workbook* wb, lxw_worksheet* ws) {
    if (s.UsedRows() > MaxRows || s.UsedColumns() > MaxColumns)
        throw WriteError(QStringLiteral("表格超出了 Excel 工作表的大小（%1 行，%2 列）").arg(MaxRows).arg(MaxColumns));
    Formats formats(wb);

    for (int c = 1; c <= s.UsedColumns(); ++c)
        if (s.ColumnWidthSet(c)) check(worksheet_set_column(ws, c - 1, c - 1, s.ColumnWidth(c), nullptr));

    const int rows = s.UsedRows();
    for (int r = 1; r <= rows; ++r) {
        const bool rowFormat = s.HasRowFormat(r);
        const double set = s.RowHeight(r);
        const double need = s.EffectiveRowHeight(r);
        const bool tall = set >= 0 || need > DefaultRowHeight;
        if (!rowFormat && !tall) continue;
        const double height = tall ? need : LXW_DEF_ROW_HEIGHT;
        check(worksheet_set_row(ws, r - 1, height, rowFormat ? formats.get(s.RowFormat(r)) : nullptr));
    }

    // Merges first: merging writes blanks over the range, the cells follow.
    for (const Area& a : s.Merges())
        check(worksheet_merge_range(ws, a.r1 - 1, a.c1 - 1, a.r2 - 1, a.c2 - 1, "",
                                    formats.get(s.FormatAt(a.r1, a.c1))));

    for (const auto& [r, row] : s.CellRows()) {
        for (const auto& [c, cell] : row) {
            lxw_format* f = formats.get(cell.format);
            const QVariant& v = cell.value;
            if (isNumber(v)) {
                check(worksheet_write_number(ws, r - 1, c - 1, v.toDouble(), f));
                continue;
            }
            const QString text = DisplayText(v);
            if (text.isEmpty()) {
                check(worksheet_write_blank(ws, r - 1, c - 1, f));
                continue;
            }
            const QByteArray u = text.toUtf8();
            check(worksheet_write_string(ws, r - 1, c - 1, u.constData(), f));
        }
    }
}

} // namespace

void WriteXlsx(const Sheet& s, const QString& path) {
    const QFileInfo target(path);
    QDir dir = target.absoluteDir();
    if (!dir.exists()) throw WriteError(QStringLiteral("文件夹不存在：%1").arg(QDir::toNativeSeparators(dir.path())));

    QString part;
    {
        QTemporaryFile probe(dir.filePath(QStringLiteral(".%1-XXXXXX").arg(target.fileName())));
        probe.setAutoRemove(false);
        if (!probe.open())
            throw WriteError(QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(target.absoluteFilePath())));
        part = probe.fileName();
    }
    const QByteArray partName = QFile::encodeName(part);
    lxw_workbook* wb = workbook_new(partName.constData());
    if (!wb) {
        QFile::remove(part);
        throw WriteError(QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(target.absoluteFilePath())));
    }
    try {
        lxw_worksheet* first = workbook_add_worksheet(wb, "Sheet1");
        workbook_add_worksheet(wb, "Sheet2");
        workbook_add_worksheet(wb, "Sheet3");
        if (!first) throw WriteError(QStringLiteral("无法生成 Excel 文件"));
        writeSheet(s, wb, first);
    } catch (...) {
        workbook_close(wb);
        QFile::remove(part);
        throw;
    }
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        QFile::remove(part);
        throw WriteError(failText(e));
    }
    QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther);
    if (std::rename(partName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(part);
        throw WriteError(QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(target.absoluteFilePath())));
    }
}

} // namespace sheet
