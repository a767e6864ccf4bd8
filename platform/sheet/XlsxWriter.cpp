#include "sheet/XlsxWriter.h"
#include "sys/AtomicFile.h"
#include "sys/Errno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>
#include <xlsxwriter.h>

namespace sheet {

namespace {

constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

uint8_t horizontal(int a) {
    switch (a) {
    case xlLeft:
        return LXW_ALIGN_LEFT;
    case xlCenter:
        return LXW_ALIGN_CENTER;
    case xlRight:
        return LXW_ALIGN_RIGHT;
    default:
        return LXW_ALIGN_NONE;
    }
}

uint8_t vertical(int a) {
    switch (a) {
    case xlCenter:
        return LXW_ALIGN_VERTICAL_CENTER;
    case xlTop:
        return LXW_ALIGN_VERTICAL_TOP;
    default:
        return LXW_ALIGN_NONE; // bottom, the spreadsheet's default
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

QString libraryReason(lxw_error e, int err) {
    switch (e) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("内存不足");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return sys::FolderErrnoText(err);
    default:
        return QStringLiteral("错误代码 %1").arg(int(e));
    }
}

QString cannotWrite(const QString& shown, const QString& reason) {
    return QStringLiteral("无法保存文件“%1”：%2。").arg(shown, reason);
}

// A failure of the library while the sheet is laid into the workbook.
struct LibraryError {
    lxw_error code;
};

void check(lxw_error e) {
    if (e != LXW_NO_ERROR) throw LibraryError{e};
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

constexpr int A4 = 9; // the paper code of PaperShort × PaperLong
// The most manual page breaks a worksheet keeps, across and down.
constexpr size_t MaxBreaks = 1023;

// A worksheet name of the text: without the characters a worksheet name
// cannot hold, at most 31 characters; "" when nothing is left.
QString cleanName(const QString& text) {
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    QString n;
    for (const QChar ch : text)
        if (!forbidden.contains(ch) && ch.unicode() >= 0x20) n += ch;
    n = n.trimmed();
    while (n.startsWith('\''))
        n.remove(0, 1);
    while (n.endsWith('\''))
        n.chop(1);
    if (n.size() > 31) n.truncate(31);
    return n;
}

// A worksheet of the workbook: the sheet's rows first..last, moved up by
// offset, printed as its page set-up says (in the worksheet's rows).
struct Part {
    QString name;
    int first = 1, last = 0, offset = 0;
    PageSetup page;
};

// The worksheets a sheet is saved as. One, unless its blocks (the print
// area from one page break to the next) repeat heading rows of their own,
// which only a worksheet of their own can print, or are more than a
// worksheet's page breaks can begin: then a worksheet per block, named after
// the block's title, or per as many blocks as a worksheet's page breaks
// begin.
std::vector<Part> partsOf(const Sheet& s) {
    const PageSetup& p = s.Page();
    const int used = s.UsedRows();
    const QString name = WorksheetName(s);
    if (!p.hasArea()) return {Part{name, 1, used, 0, p}};
    std::vector<int> starts{p.area.r1};
    for (int b : p.breaks)
        if (b > starts.back() && b <= p.area.r2) starts.push_back(b);
    const size_t per = p.blockHeadingRows > 0 ? 1 : MaxBreaks + 1;
    if (p.blockHeadingRows <= 0 && starts.size() <= per) return {Part{name, 1, used, 0, p}};

    // a block ends with its last row that holds a cell
    auto blockEnd = [&](size_t j) {
        if (j >= starts.size()) return p.area.r2;
        int end = starts[j - 1];
        s.Table().ForRows(starts[j - 1], starts[j] - 1, [&](int r, const CellTable::Row&) { end = r; });
        return end;
    };
    std::vector<Part> parts;
    std::set<QString> taken;
    for (size_t i = 0; i < starts.size(); i += per) {
        const size_t j = std::min(starts.size(), i + per); // the blocks i .. j - 1
        Part part;
        part.first = i == 0 ? 1 : starts[i];
        part.last = j < starts.size() ? starts[j] - 1 : used;
        part.offset = part.first - 1;
        PageSetup& q = part.page = p;
        q.area.r1 = starts[i] - part.offset;
        q.area.r2 = blockEnd(j) - part.offset;
        q.breaks.clear();
        for (size_t k = i + 1; k < j; ++k)
            q.breaks.push_back(starts[k] - part.offset);
        if (p.blockHeadingRows > 0) {
            q.headingFirst = q.area.r1;
            q.headingLast = std::min(q.area.r2, q.area.r1 + p.blockHeadingRows - 1);
            part.name = cleanName(s.Text(starts[i], p.area.c1));
        } else if (i > 0) { // the sheet's own heading rows are on its first worksheet
            q.headingFirst = q.headingLast = 0;
        }
        if (part.name.isEmpty()) part.name = name;
        // worksheet names are unique, whatever their case
        const QString stem = part.name;
        for (int k = 2; taken.count(part.name.toCaseFolded()); ++k) {
            const QString tail = QStringLiteral(" (%1)").arg(k);
            part.name = stem.left(31 - int(tail.size())) + tail;
        }
        taken.insert(part.name.toCaseFolded());
        parts.push_back(std::move(part));
    }
    return parts;
}

// A range of whole columns as a formula's reference: 'name'!$A$1:$I$80.
QString reference(const QString& sheetName, int r1, int c1, int r2, int c2) {
    QString q = sheetName;
    q.replace('\'', QStringLiteral("''"));
    return QStringLiteral("'%1'!$%2$%3:$%4$%5").arg(q, ColumnName(c1)).arg(r1).arg(ColumnName(c2)).arg(r2);
}

// Rows or columns that begin a page as the library takes them: from 0, the
// list ending with 0.
template <class T> std::vector<T> breakList(const std::vector<int>& starts) {
    std::vector<T> out;
    for (int x : starts)
        if (x > 1) out.push_back(T(x - 1));
    out.push_back(0);
    return out;
}

void setUpPages(const Sheet& s, const Part& part, lxw_workbook* wb, lxw_worksheet* ws) {
    const PageSetup& p = part.page;
    worksheet_set_paper(ws, A4);
    worksheet_set_margins(ws, SideMargin, SideMargin, EndMargin, EndMargin);
    if (p.landscape)
        worksheet_set_landscape(ws);
    else
        worksheet_set_portrait(ws);
    worksheet_set_selection(ws, 0, 0, 0, 0);
    if (!p.hasArea()) return;
    const Area& a = p.area;
    const std::vector<std::pair<int, int>> runs = p.AreaColumns();
    if (runs.size() > 1) { // the runs of columns that print, each beginning a page
        QStringList refs;
        for (const auto& [c1, c2] : runs)
            refs << reference(part.name, a.r1, c1, a.r2, c2);
        QString q = part.name;
        q.replace('\'', QStringLiteral("''"));
        const QByteArray name = (QStringLiteral("'") + q + QStringLiteral("'!_xlnm.Print_Area")).toUtf8();
        const QByteArray formula = ('=' + refs.join(',')).toUtf8();
        check(workbook_define_name(wb, name.constData(), formula.constData()));
    } else if (!runs.empty()) {
        check(worksheet_print_area(ws, a.r1 - 1, runs[0].first - 1, a.r2 - 1, runs[0].second - 1));
    }
    if (p.headingFirst > 0)
        check(worksheet_repeat_rows(ws, p.headingFirst - 1, std::max(p.headingFirst, p.headingLast) - 1));
    if (p.labelFirst > 0)
        check(worksheet_repeat_columns(ws, lxw_col_t(p.labelFirst - 1),
                                       lxw_col_t(std::max(p.labelFirst, p.labelLast) - 1)));
    if (p.scale > 0) {
        worksheet_set_print_scale(ws, uint16_t(std::clamp(p.scale, 10, 400)));
    } else if (p.breaks.empty() && p.columnBreaks.empty()) {
        worksheet_fit_to_pages(ws, 1, 0); // one page wide, as many down as it takes
    } else {
        // Fitting to pages would drop the page breaks; the scale that makes
        // the area one page wide keeps them.
        const double paper = PrintableWidth(p.landscape);
        const double wide = s.WidthPoints(a);
        worksheet_set_print_scale(
            ws, uint16_t(wide > paper ? std::max(10, int(std::floor(100.0 * paper / wide))) : 100));
    }
    if (!p.breaks.empty()) check(worksheet_set_h_pagebreaks(ws, breakList<lxw_row_t>(p.breaks).data()));
    if (!p.columnBreaks.empty())
        check(worksheet_set_v_pagebreaks(ws, breakList<lxw_col_t>(p.columnBreaks).data()));
}

// Where a merged range prints in pieces: the columns that begin a printed
// piece of the sheet, after the label columns, at each page across and at
// each edge of a run of the print area. So a range printed on several pages
// shows its value on each, and one reaching past the print area shows it
// within.
std::vector<int> pieceStarts(const PageSetup& p) {
    std::vector<int> cuts;
    if (!p.hasArea()) return cuts;
    if (p.labelFirst > 0) cuts.push_back(std::max(p.labelFirst, p.labelLast) + 1);
    cuts.insert(cuts.end(), p.columnBreaks.begin(), p.columnBreaks.end());
    for (const auto& [c1, c2] : p.AreaColumns()) {
        cuts.push_back(c1);
        cuts.push_back(c2 + 1);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

void writeValue(lxw_worksheet* ws, int r, int c, const QVariant& v, lxw_format* f) {
    if (isNumber(v)) {
        check(worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), v.toDouble(), f));
        return;
    }
    const QString text = DisplayText(v);
    if (text.isEmpty()) {
        check(worksheet_write_blank(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), f));
        return;
    }
    const QByteArray u = text.toUtf8();
    check(worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), u.constData(), f));
}

void writePart(const Sheet& s, const Part& part, Formats& formats, lxw_workbook* wb, lxw_worksheet* ws) {
    setUpPages(s, part, wb, ws);
    const int off = part.offset;

    for (int c = 1; c <= s.UsedColumns(); ++c)
        if (s.ColumnWidthSet(c)) check(worksheet_set_column(ws, c - 1, c - 1, s.ColumnWidth(c), nullptr));

    for (int r = part.first; r <= part.last; ++r) {
        const bool rowFormat = s.HasRowFormat(r);
        const double set = s.RowHeight(r);
        const double need = s.EffectiveRowHeight(r);
        const bool tall = set >= 0 || need > DefaultRowHeight;
        if (!rowFormat && !tall) continue;
        const double height = tall ? need : PrintedRowHeight;
        check(worksheet_set_row(ws, lxw_row_t(r - off - 1), height,
                                rowFormat ? formats.get(s.RowFormat(r)) : nullptr));
    }

    // Merges first: merging writes blanks over the range, the cells follow.
    // A merged range that prints on several pages is merged once per page,
    // each piece showing the value, unless it lies in the label columns
    // that the pieces after it are printed beside.
    const std::vector<int> cuts = pieceStarts(part.page);
    const int labelEnd = part.page.labelFirst > 0 ? std::max(part.page.labelFirst, part.page.labelLast) : 0;
    struct Anchor {
        int row, col;      // a piece's first cell, in the worksheet
        const Area* merge; // the merged range whose value it shows
        bool value;        // false: shows nothing
    };
    std::vector<Anchor> anchors;
    for (const Area& a : s.Merges()) {
        if (a.r1 < part.first || a.r1 > part.last) continue;
        lxw_format* f = formats.get(s.FormatAt(a.r1, a.c1));
        auto cut = std::upper_bound(cuts.begin(), cuts.end(), a.c1);
        const bool pieces = cut != cuts.end() && *cut <= a.c2;
        for (int c1 = a.c1; c1 <= a.c2;) {
            const int c2 = (cut != cuts.end() && *cut <= a.c2) ? *cut++ - 1 : a.c2;
            if (pieces) anchors.push_back(Anchor{a.r1 - off, c1, &a, c1 > labelEnd || a.c2 <= labelEnd});
            if (c1 != c2 || a.r1 != a.r2)
                check(worksheet_merge_range(ws, lxw_row_t(a.r1 - off - 1), lxw_col_t(c1 - 1),
                                            lxw_row_t(a.r2 - off - 1), lxw_col_t(c2 - 1), "", f));
            c1 = c2 + 1;
        }
    }

    s.Table().ForRows(part.first, part.last, [&](int r, const CellTable::Row& row) {
        for (const auto& [c, cell] : row)
            writeValue(ws, r - off, c, cell.value, formats.get(cell.format));
    });

    for (const Anchor& x : anchors) {
        const Area& a = *x.merge;
        writeValue(ws, x.row, x.col, x.value ? s.Value(a.r1, a.c1) : QVariant(),
                   formats.get(s.FormatAt(a.r1, a.c1)));
    }
}

} // namespace

sys::Status MayReplace(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(), &st) != 0 ||
        !S_ISREG(st.st_mode))
        return sys::Status::Done(); // nothing there to replace
    bool member = st.st_gid == ::getegid();
    if (!member && st.st_uid != ::geteuid()) {
        std::vector<gid_t> groups(size_t(std::max(0, ::getgroups(0, nullptr))));
        const int n = ::getgroups(int(groups.size()), groups.data());
        member = std::find(groups.begin(), groups.begin() + std::max(0, n), st.st_gid) != groups.end();
    }
    const mode_t bit = st.st_uid == ::geteuid() ? S_IWUSR : member ? S_IWGRP : S_IWOTH;
    if (st.st_mode & bit) return sys::Status::Done();
    return sys::Status::Refused(
        QStringLiteral("文件“%1”是只读的，不能替换。请换一个文件名，或先去掉这个文件的只读属性。")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

QString WorksheetName(const Sheet& s) {
    const QString n = cleanName(s.Page().name);
    return n.isEmpty() ? QStringLiteral("Sheet1") : n;
}

sys::Status WriteXlsx(const Sheet& s, const QString& path) {
    const QFileInfo target(path);
    const QString shown = QDir::toNativeSeparators(target.absoluteFilePath());
    const QDir dir = target.absoluteDir();
    if (!dir.exists())
        return sys::Status::Refused(
            QStringLiteral("文件夹不存在：%1").arg(QDir::toNativeSeparators(dir.path())));
    const QByteArray dirName = QFile::encodeName(dir.absolutePath());
    const QByteArray fileName = QFile::encodeName(target.fileName());
    const QByteArray fullName = QFile::encodeName(target.absoluteFilePath());
    long nameMax = ::pathconf(dirName.constData(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    long pathMax = ::pathconf(dirName.constData(), _PC_PATH_MAX);
    if (pathMax <= 0) pathMax = PATH_MAX;
    if (fileName.size() > nameMax)
        return sys::Status::Refused(
            QStringLiteral("文件名太长：这里的文件名最多 %1 个字节（一个汉字占 3 个字节），"
                           "这个名字有 %2 个字节。请换一个短一些的名字。")
                .arg(nameMax)
                .arg(fileName.size()));
    if (fullName.size() >= pathMax)
        return sys::Status::Refused(
            QStringLiteral("文件的路径太长（最多 %1 个字节）。请换一个短一些的名字或文件夹。")
                .arg(pathMax - 1));
    if (target.isDir()) return sys::Status::Refused(QStringLiteral("已有同名的文件夹：%1").arg(shown));
    if (const sys::Status w = MayReplace(path); !w.ok()) return w;
    if (s.UsedRows() > MaxRows || s.UsedColumns() > MaxColumns)
        return sys::Status::Refused(
            QStringLiteral("表格超出了 Excel 工作表的大小（%1 行，%2 列）").arg(MaxRows).arg(MaxColumns));
    if (s.Page().columnBreaks.size() > MaxBreaks)
        return sys::Status::Refused(
            QStringLiteral("表格太宽：横向超过了 Excel 工作表能分的 %1 页").arg(MaxBreaks + 1));

    // The workbook goes into a new file beside the target, put in its place
    // when complete: a new file gets the user's usual mode, a replaced file
    // keeps its own.
    auto fail = [&](const QString& reason) { return sys::Status::Failed(cannotWrite(shown, reason)); };
    sys::AtomicFile part(target.absoluteFilePath());
    if (const sys::Status opened = part.Open(); !opened) return fail(opened.message());

    lxw_workbook* wb = workbook_new(part.Path().constData());
    if (!wb) return fail(QStringLiteral("内存不足"));
    try {
        Formats formats(wb);
        for (const Part& p : partsOf(s)) {
            const QByteArray sheetName = p.name.toUtf8();
            lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.constData());
            if (!ws) throw LibraryError{LXW_ERROR_MEMORY_MALLOC_FAILED};
            writePart(s, p, formats, wb, ws);
        }
    } catch (const LibraryError& e) {
        workbook_close(wb);
        return fail(libraryReason(e.code, errno));
    }
    errno = 0;
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) return fail(libraryReason(e, errno));
    if (const sys::Status committed = part.Commit(); !committed) return fail(committed.message());
    return sys::Status::Done();
}

} // namespace sheet
