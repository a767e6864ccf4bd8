// The spreadsheet layer: ranges, row formats, merges, fitted widths, and the
// .xlsx written from it read back by an independent reader.
#include "tests/support/XlsxRead.h"
#include "sheet/Sheet.h"
#include "sheet/XlsxWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace sheet;

TEST(Sheet, RowFormatsReachOldAndNewCells) {
    Sheet s;
    s.Cells(1, 1).SetValue("a");
    s.Rows(1).SetBold(true).SetFontSize(20);
    s.Cells(1, 5).SetValue("b"); // written later: takes the row's format
    EXPECT_TRUE(s.FormatAt(1, 1).bold);
    EXPECT_EQ(s.FormatAt(1, 5).size, 20);
    EXPECT_EQ(s.FormatAt(1, 9).size, 20); // an empty cell shows its row's format
    s.Cells(1, 5).SetFontSize(9);         // a cell's own format after the row's wins
    EXPECT_EQ(s.FormatAt(1, 5).size, 9);
    EXPECT_EQ(s.FormatAt(2, 1).size, DefaultFontSize);
    s.Clear();
    EXPECT_EQ(s.UsedRows(), 0);
    EXPECT_FALSE(s.FormatAt(1, 1).bold);
}

TEST(Sheet, MergesNeverOverlapAndKeepTheFirstValue) {
    Sheet s;
    s.Cells(1, 1).SetValue("keep");
    s.Cells(1, 2).SetValue("gone");
    s.RangeOf(1, 1, 1, 4).Merge();
    EXPECT_EQ(s.Text(1, 2), QString());
    s.RangeOf(1, 3, 2, 6).Merge(); // overlaps the first: takes its place
    ASSERT_EQ(s.Merges().size(), 1u);
    EXPECT_EQ(s.Merges()[0], (Area{1, 3, 2, 6}));
    s.RangeOf(5, 5, 5, 5).Merge(); // one cell: nothing to merge
    EXPECT_EQ(s.Merges().size(), 1u);
    EXPECT_EQ(s.MergeAt(2, 4)->c1, 3);
}

TEST(Sheet, FittedWidthsCountCjkDouble) {
    Sheet s;
    s.Cells(1, 1).SetValue(QStringLiteral("语文"));
    s.Cells(1, 2).SetValue("ab");
    s.Cells(2, 2).SetValue(12345);
    s.Cells(3, 3).SetValue(QStringLiteral("很长很长很长的标题"));
    s.RangeOf(3, 3, 3, 5).Merge(); // spread over columns: sizes none of them
    s.AutoFitColumns();
    EXPECT_DOUBLE_EQ(TextUnits(QStringLiteral("语文ab")), 6);
    EXPECT_DOUBLE_EQ(s.ColumnWidth(1), 5.5); // four units and the margins
    EXPECT_DOUBLE_EQ(s.ColumnWidth(2), 6.5);
    EXPECT_FALSE(s.ColumnWidthSet(3));
}

TEST(Sheet, SelectionCarriesHeightWidthAndWeight) {
    Sheet s;
    s.RangeOf(2, 2, 4, 3).Select();
    s.Selection().SetRowHeight(35).SetColumnWidth(12).SetBold(true);
    EXPECT_EQ(s.RowHeight(3), 35);
    EXPECT_EQ(s.RowHeight(5), -1);
    EXPECT_EQ(s.ColumnWidth(3), 12);
    EXPECT_EQ(s.ColumnWidth(4), DefaultColumnWidth);
    EXPECT_TRUE(s.FormatAt(4, 3).bold);
    EXPECT_FALSE(s.FormatAt(1, 2).bold);
}

TEST(SheetXlsx, EverythingLaidOutIsWritten) {
    QTemporaryDir tmp;
    Sheet s;
    s.Cells(1, 2).SetValue(QStringLiteral("标题"));
    s.RangeOf(1, 2, 1, 9).Merge();
    s.Rows(1).SetBold(true).SetFontSize(21);
    s.Cells(1, 2).SetHorizontalAlignment(xlCenter).SetVerticalAlignment(xlCenter);
    s.Cells(3, 3).SetValue(42);
    s.Cells(3, 4).SetValue(QStringLiteral("83.33%")).SetHorizontalAlignment(xlRight);
    s.RangeOf(2, 2, 3, 4).SetBorders();
    s.RangeOf(2, 2, 3, 4).SetRowHeight(35).SetColumnWidth(12);
    s.Cells(40000, 2).SetValue(QStringLiteral("第40000行")); // rows past 32767
    const QString path = tmp.path() + "/a.xlsx";
    ASSERT_TRUE(WriteXlsx(s, path).ok());
    const xlsxread::Book b = xlsxread::Read(path);
    EXPECT_EQ(b.text("B1"), QStringLiteral("标题"));
    EXPECT_TRUE(b.merges.contains("B1:I1"));
    EXPECT_TRUE(b.bold("B1"));
    EXPECT_EQ(b.size("B1"), 21);
    EXPECT_EQ(b.cell("B1").value("font").toString(), QStringLiteral("宋体"));
    EXPECT_EQ(b.halign("B1"), "center");
    EXPECT_EQ(b.valign("B1"), "center");
    EXPECT_TRUE(b.value("C3").isDouble());
    EXPECT_EQ(b.value("C3").toDouble(), 42);
    EXPECT_EQ(b.halign("D3"), "right");
    EXPECT_EQ(b.border("B2"), "LTRB");
    EXPECT_EQ(b.border("D3"), "LTRB");
    EXPECT_EQ(b.border("E3"), "");
    EXPECT_EQ(b.rowHeight(2), 35);
    EXPECT_GT(b.rowHeight(1), 21); // the large title font gets a row it fits in
    EXPECT_EQ(b.colWidth("C"), 12);
    EXPECT_EQ(b.text("B40000"), QStringLiteral("第40000行"));
}

TEST(SheetXlsx, AFailedWriteLeavesTheOldFile) {
    QTemporaryDir tmp;
    Sheet s;
    s.Cells(1, 1).SetValue("x");
    const sys::Status missing = WriteXlsx(s, tmp.path() + "/missing/a.xlsx");
    EXPECT_TRUE(missing.refused());
    EXPECT_TRUE(missing.message().startsWith(QStringLiteral("文件夹不存在")))
        << missing.message().toStdString();
    // a folder stands where the file would go
    QDir(tmp.path()).mkdir("taken.xlsx");
    QFile(tmp.path() + "/taken.xlsx/keep").open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteXlsx(s, tmp.path() + "/taken.xlsx").refused());
    EXPECT_TRUE(QFile::exists(tmp.path() + "/taken.xlsx/keep"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 0); // no part file left behind
    s.Cells(1048577, 1).SetValue("too far");
    EXPECT_TRUE(WriteXlsx(s, tmp.path() + "/big.xlsx").refused());
    EXPECT_FALSE(QFile::exists(tmp.path() + "/big.xlsx"));
}

// Up to the file system's 255 bytes a name is written; past it the user is
// told in Chinese that the name is too long.
TEST(SheetXlsx, ANameTooLongIsToldInChinese) {
    QTemporaryDir tmp;
    Sheet s;
    s.Cells(1, 1).SetValue("x");
    struct Case {
        QString stem;
        bool written;
    };
    const Case cases[] = {{QString(243, 'a'), true},            // 248 bytes
                          {QString(250, 'b'), true},            // 255
                          {QString(251, 'c'), false},           // 256
                          {QString(84, QChar(0x8BFE)), false}}; // 252 + 5 bytes of "课"
    for (const Case& c : cases) {
        const QString path = tmp.path() + '/' + c.stem + ".xlsx";
        const sys::Status r = WriteXlsx(s, path);
        EXPECT_EQ(r.ok(), c.written) << c.stem.size() << ' ' << r.message().toStdString();
        EXPECT_EQ(QFile::exists(path), c.written);
        if (c.written) continue;
        EXPECT_TRUE(r.refused());
        EXPECT_TRUE(r.message().startsWith(QStringLiteral("文件名太长"))) << r.message().toStdString();
    }
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no part file left behind
}

TEST(SheetXlsx, ANewFileTakesTheUmaskAReplacedFileKeepsItsMode) {
    QTemporaryDir tmp;
    Sheet s;
    s.Cells(1, 1).SetValue("x");
    const QString path = tmp.path() + "/a.xlsx";
    const mode_t was = ::umask(027);
    const sys::Status r = WriteXlsx(s, path);
    ::umask(was);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ::chmod(QFile::encodeName(path).constData(), 0604);
    ASSERT_TRUE(WriteXlsx(s, path).ok());
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

// One worksheet named after the sheet, set up for A4 with printable margins,
// opening at A1: one page wide, or, with page breaks, at the scale that
// makes it one page wide.
TEST(SheetXlsx, PageSetUpIsWritten) {
    struct Case {
        QString name, sheetName;
        bool landscape;
        int headingFirst, headingLast;
        std::vector<int> breaks;
        QString titleRows;
        int scale;
    };
    const Case cases[] = {
        {QStringLiteral("班级综合课表"), QStringLiteral("班级综合课表"), true, 2, 4, {}, "2:4", 100},
        {QStringLiteral("班级/课程:表*?"), QStringLiteral("班级课程表"), false, 0, 0, {12, 23}, "", 39},
        {QString(), QStringLiteral("Sheet1"), false, 2, 2, {}, "2:2", 100},
    };
    QTemporaryDir tmp;
    for (const Case& c : cases) {
        Sheet s;
        s.Cells(1, 1).SetValue(QStringLiteral("标题"));
        s.RangeOf(2, 1, 30, 20).SetBorders().SetColumnWidth(12);
        PageSetup p;
        p.name = c.name;
        p.area = Area{1, 1, 30, 20};
        p.headingFirst = c.headingFirst;
        p.headingLast = c.headingLast;
        p.breaks = c.breaks;
        p.landscape = c.landscape;
        s.SetPageSetup(p);
        EXPECT_EQ(WorksheetName(s), c.sheetName);
        const QString path = tmp.path() + "/p.xlsx";
        ASSERT_TRUE(WriteXlsx(s, path).ok());
        const xlsxread::Book b = xlsxread::Read(path);
        const xlsxread::Page& pg = b.page;
        EXPECT_EQ(b.sheets, QStringList{c.sheetName});
        EXPECT_TRUE(b.emptySheets.isEmpty());
        EXPECT_EQ(pg.orientation, c.landscape ? "landscape" : "portrait") << c.sheetName.toStdString();
        EXPECT_EQ(pg.paper, 9);
        EXPECT_EQ(pg.area, "A1:T30");
        EXPECT_EQ(pg.titleRows, c.titleRows);
        EXPECT_EQ(pg.pageStarts, QList<int>(c.breaks.begin(), c.breaks.end()));
        // fitting to pages would drop the breaks: with breaks, the scale fits the width
        EXPECT_EQ(pg.fitToPage, c.breaks.empty());
        if (c.breaks.empty()) {
            EXPECT_EQ(pg.fitWidth, 1);
            EXPECT_EQ(pg.fitHeight, 0);
        }
        EXPECT_EQ(pg.scale, c.scale);
        ASSERT_EQ(pg.margins.size(), 4);
        for (double m : pg.margins) {
            EXPECT_GE(m, 0.25);
            EXPECT_LE(m, 1.0);
        }
        EXPECT_EQ(pg.active, "A1");
        EXPECT_EQ(pg.topLeft, "A1");
    }
}

// Landscape where a block is wider than high, or too wide for a portrait page.
TEST(Sheet, PaperSizeDecidesTheOrientation) {
    Sheet s;
    s.RangeOf(1, 1, 30, 12).SetRowHeight(35).SetColumnWidth(12);
    EXPECT_DOUBLE_EQ(s.WidthPoints(Area{1, 1, 10, 8}), 8 * 66.75); // 89 pixels a column
    EXPECT_DOUBLE_EQ(s.HeightPoints(Area{1, 1, 10, 8}), 350);
    EXPECT_TRUE(s.Landscape(Area{1, 1, 10, 8}));
    EXPECT_FALSE(s.Landscape(Area{1, 1, 10, 2}));
    EXPECT_FALSE(s.Landscape(Area{1, 1, 30, 7})); // 467 points wide, 1050 high
    EXPECT_TRUE(s.Landscape(Area{1, 1, 30, 12})); // 801 points: wider than a portrait page
    s.SetPageSetup(PageSetup{QStringLiteral("x"), Area{1, 1, 2, 2}, 0, 0, {}, true});
    s.Clear();
    EXPECT_EQ(s.Page(), PageSetup{});
}

} // namespace
