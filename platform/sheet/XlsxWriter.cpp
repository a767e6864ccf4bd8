#include "sheet/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <map>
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

// What the system said, in the user's words.
QString systemReason(int err) {
    switch (err) {
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入这个文件夹的权限");
    case ENOSPC:
        return QStringLiteral("磁盘空间不足");
    case EDQUOT:
        return QStringLiteral("磁盘配额已用完");
    case EROFS:
        return QStringLiteral("磁盘是只读的");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    case EISDIR:
        return QStringLiteral("已有同名的文件夹");
    case ENOENT:
        return QStringLiteral("文件夹不存在");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件太多");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    default:
        return QStringLiteral("系统错误 %1").arg(err);
    }
}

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
        return systemReason(err);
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
constexpr size_t MaxBreaks = 1023;

void setUpPages(const Sheet& s, lxw_worksheet* ws) {
    const PageSetup& p = s.Page();
    worksheet_set_paper(ws, A4);
    worksheet_set_margins(ws, SideMargin, SideMargin, EndMargin, EndMargin);
    if (p.landscape)
        worksheet_set_landscape(ws);
    else
        worksheet_set_portrait(ws);
    worksheet_set_selection(ws, 0, 0, 0, 0);
    if (!p.hasArea()) return;
    const Area& a = p.area;
    check(worksheet_print_area(ws, a.r1 - 1, a.c1 - 1, a.r2 - 1, a.c2 - 1));
    if (p.headingFirst > 0)
        check(worksheet_repeat_rows(ws, p.headingFirst - 1, std::max(p.headingFirst, p.headingLast) - 1));
    if (p.breaks.empty()) {
        worksheet_fit_to_pages(ws, 1, 0); // one page wide, as many down as it takes
        return;
    }
    // Fitting to pages would drop the page breaks; the scale that makes
    // the area one page wide keeps them.
    const double paper = PrintableWidth(p.landscape);
    const double wide = s.WidthPoints(a);
    const int scale = wide > paper ? std::max(10, int(std::floor(100.0 * paper / wide))) : 100;
    worksheet_set_print_scale(ws, uint16_t(scale));
    std::vector<lxw_row_t> breaks;
    for (int r : p.breaks)
        if (r > 1 && breaks.size() < MaxBreaks) breaks.push_back(lxw_row_t(r - 1));
    breaks.push_back(0);
    check(worksheet_set_h_pagebreaks(ws, breaks.data()));
}

void writeSheet(const Sheet& s, lxw_workbook* wb, lxw_worksheet* ws) {
    Formats formats(wb);
    setUpPages(s, ws);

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

QString WorksheetName(const Sheet& s) {
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    QString n;
    for (const QChar ch : s.Page().name)
        if (!forbidden.contains(ch) && ch.unicode() >= 0x20) n += ch;
    n = n.trimmed();
    while (n.startsWith('\''))
        n.remove(0, 1);
    while (n.endsWith('\''))
        n.chop(1);
    if (n.size() > 31) n.truncate(31);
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
    if (s.UsedRows() > MaxRows || s.UsedColumns() > MaxColumns)
        return sys::Status::Refused(
            QStringLiteral("表格超出了 Excel 工作表的大小（%1 行，%2 列）").arg(MaxRows).arg(MaxColumns));

    // The part file: created here, so that it has the mode a new file of
    // the user gets.
    QByteArray part;
    int fd = -1;
    for (int i = 0; fd < 0 && i < 100; ++i) {
        part = dirName + "/.xlsx-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return sys::Status::Failed(cannotWrite(shown, systemReason(errno)));
    }
    if (fd < 0) return sys::Status::Failed(cannotWrite(shown, systemReason(EEXIST)));
    ::close(fd);
    auto fail = [&](const QString& reason) {
        ::unlink(part.constData());
        return sys::Status::Failed(cannotWrite(shown, reason));
    };

    lxw_workbook* wb = workbook_new(part.constData());
    if (!wb) return fail(QStringLiteral("内存不足"));
    const QByteArray sheetName = WorksheetName(s).toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.constData());
    try {
        if (!ws) throw LibraryError{LXW_ERROR_MEMORY_MALLOC_FAILED};
        writeSheet(s, wb, ws);
    } catch (const LibraryError& e) {
        workbook_close(wb);
        return fail(libraryReason(e.code, errno));
    }
    errno = 0;
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) return fail(libraryReason(e, errno));

    struct stat old {};
    if (::stat(fullName.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::chmod(part.constData(), old.st_mode & 07777); // a replaced file keeps its mode
    if (std::rename(part.constData(), fullName.constData()) != 0) return fail(systemReason(errno));
    return sys::Status::Done();
}

} // namespace sheet
