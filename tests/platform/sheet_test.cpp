// The spreadsheet layer: ranges, row formats, merges, fitted widths, and the
// .xlsx written from it read back by an independent reader.
#include "tests/support/XlsxRead.h"
#include "sheet/Sheet.h"
#include "sheet/XlsxWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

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
    EXPECT_DOUBLE_EQ(TextUnits(QString::fromUcs4(U"\U00020000a")), 3); // one character of two UTF-16 units
    EXPECT_DOUBLE_EQ(s.ColumnWidth(1), 5.5);                           // four units and the margins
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
        {QStringLiteral("班级/课程:表*?"), QStringLiteral("班级课程表"), false, 0, 0, {12, 23}, "", 31},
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
    EXPECT_DOUBLE_EQ(s.WidthPoints(Area{1, 1, 10, 8}), 8 * 89.0); // 89 pixels a column, a point each
    EXPECT_DOUBLE_EQ(s.HeightPoints(Area{1, 1, 10, 8}), 350);
    EXPECT_DOUBLE_EQ(s.HeightPoints(Area{31, 1, 32, 1}), 30); // rows at the workbook's default height
    EXPECT_TRUE(s.Landscape(Area{1, 1, 10, 8}));
    EXPECT_FALSE(s.Landscape(Area{1, 1, 10, 2}));
    EXPECT_FALSE(s.Landscape(Area{1, 1, 30, 5})); // 445 points wide, 1050 high
    EXPECT_TRUE(s.Landscape(Area{1, 1, 30, 7}));  // 623 points: wider than a portrait page
    PageSetup p;
    p.name = QStringLiteral("x");
    p.area = Area{1, 1, 2, 2};
    p.landscape = true;
    s.SetPageSetup(p);
    s.Clear();
    EXPECT_EQ(s.Page(), PageSetup{});
}

} // namespace

namespace {

using namespace sheet;

// A sheet of a label column and days of columns, every cell written in the
// font size given, the days' columns as wide as given.
struct Days {
    double label, column; // characters
    int days, perDay;
    double size = 10;
};
void layOutDays(Sheet& s, const Days& d, PageSetup& p, std::map<int, int>& rank) {
    const int last = 1 + d.days * d.perDay;
    for (int c = 1; c <= last; ++c)
        s.Cells(3, c).SetValue(QStringLiteral("课")).SetFontSize(d.size);
    s.RangeOf(1, 1, 1, 1).SetColumnWidth(d.label);
    s.RangeOf(1, 2, 1, last).SetColumnWidth(d.column);
    p.area = Area{1, 1, 3, last};
    p.labelFirst = p.labelLast = 1;
    p.landscape = true;
    for (int day = 0; day < d.days; ++day) {
        rank[2 + day * d.perDay] = 0;
        rank[2 + day * d.perDay + d.perDay / 2] = 1; // the afternoon
    }
}

// A landscape page prints 798.7 points across; a column of 10 characters
// takes 75, of 20 characters 145.
TEST(Sheet, WideAreasPrintAcrossPagesAtAReadableScale) {
    struct Case {
        const char* what;
        Days days;
        std::vector<std::pair<int, int>> leftOut;
        int scale;
        std::vector<int> breaks;
    };
    const Case cases[] = {
        {"everything fits", {10, 10, 3, 2}, {}, 100, {}},
        {"one page once it is smaller", {10, 20, 3, 2}, {}, 84, {}},
        {"a day wider than a page begins its afternoon on the next", {10, 20, 1, 8}, {}, 100, {6}},
        {"pages begin with a day; 7 pt text allows 70 %", {10, 20, 5, 2}, {}, 84, {8}},
        {"larger text allows a smaller scale", {10, 20, 5, 2, 14}, {}, 52, {}},
        {"a left-out day begins the next run on a page of its own", {10, 20, 3, 2}, {{4, 5}}, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet s;
        PageSetup p;
        std::map<int, int> rank;
        layOutDays(s, c.days, p, rank);
        p.leftOut = c.leftOut;
        FitPages(s, p, rank);
        EXPECT_EQ(p.scale, c.scale);
        EXPECT_EQ(p.columnBreaks, c.breaks);
        EXPECT_GE(s.SmallestPrintedFont(p) * p.scale / 100.0, MinPrintedPoints);
    }
}

// Down, a page takes whole rows: on a landscape page (508.9 points high) a
// title of 38.25 points, three heading rows and rows of 15 points, 10 pt
// text (so 70 % at the least); the heading rows on every page.
TEST(Sheet, PagesDownTakeWholeRowsAndAsFewPagesAsReadableTextAllows) {
    struct Case {
        const char* what;
        int rows;                // below the heading rows
        std::vector<int> starts; // rows a page may begin with (empty: any)
        int scale, pages;
        std::vector<int> breaks;
    };
    const Case cases[] = {
        {"28 rows fit below the title at 100 %", 28, {}, 100, 1, {}},
        // 28 and a remnant of 3 at 100 %: smaller, all 31 share a page
        {"no remnant page where a smaller scale takes it", 31, {}, 92, 1, {}},
        // 32 + 34 + 34 rows at 90 %; at 91 % a fourth page would hold one
        {"the largest scale of the fewest pages", 100, {}, 90, 3, {37, 71}},
        // blocks of 12 rows from row 2: two, then three on a page at 94 %
        {"blocks stay whole", 60, {2, 14, 26, 38, 50}, 94, 2, {26}},
        // blocks of 40 rows (600 points): the first fits below the title at 79 %
        {"a block taller than a page makes the scale smaller", 80, {2, 42}, 79, 2, {42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet s;
        PageSetup p;
        const bool blocks = !c.starts.empty();
        const int last = blocks ? 1 + c.rows : 4 + c.rows;
        s.Cells(1, 1).SetValue(QStringLiteral("标题"));
        s.Rows(1).SetRowHeight(38.25);
        for (int r = 2; r <= last; ++r)
            s.Cells(r, 1).SetValue(QStringLiteral("课")).SetFontSize(10);
        s.RangeOf(1, 1, 1, 4).SetColumnWidth(10);
        p.area = Area{1, 1, last, 4};
        p.landscape = true;
        if (!blocks) {
            p.headingFirst = 2;
            p.headingLast = 4;
        }
        EXPECT_EQ(FitPages(s, p, {}, c.starts), c.pages);
        EXPECT_EQ(p.scale, c.scale);
        EXPECT_EQ(p.breaks, c.breaks);
        EXPECT_TRUE(p.columnBreaks.empty());
    }
}

// Blocks of rows 35 points high, columns of 12 characters (89 points).
TEST(Sheet, EveryBlockFitsAPage) {
    struct Case {
        int columns, rows;
        bool landscape;
        int scale;
    };
    const Case cases[] = {
        {8, 10, true, 100}, // 712 × 350 points
        {8, 16, true, 90},  // 560 high: landscape at 90 % beats portrait at 77 %
        {4, 30, false, 71}, // 356 × 1050: a portrait page (755.5 high) takes it at 71 %
    };
    for (const Case& c : cases) {
        Sheet s;
        PageSetup p;
        s.RangeOf(1, 1, 2 * c.rows, c.columns).SetRowHeight(35).SetColumnWidth(12);
        p.area = Area{1, 1, 2 * c.rows, c.columns};
        p.breaks = {c.rows + 1};
        FitBlocks(s, p);
        EXPECT_EQ(p.landscape, c.landscape) << c.rows;
        EXPECT_EQ(p.scale, c.scale) << c.rows;
    }
}

// Printed across pages, without a left-out day: the print area in runs, the
// label column on every page, a merged title once per page, showing its
// value, and not in the label column beside it.
TEST(SheetXlsx, AWideSheetPrintsInPiecesAcross) {
    QTemporaryDir tmp;
    Sheet s;
    s.Cells(1, 1).SetValue(QStringLiteral("标题")).SetHorizontalAlignment(xlCenter).SetFontSize(22);
    s.RangeOf(1, 1, 1, 21).Merge();
    s.Cells(2, 1).SetValue(QStringLiteral("班级"));
    s.RangeOf(2, 1, 4, 1).Merge();
    s.Cells(2, 12).SetValue(QStringLiteral("星期三"));
    s.RangeOf(2, 12, 2, 16).Merge();
    s.RangeOf(2, 1, 5, 21).SetBorders();
    PageSetup p;
    p.name = QStringLiteral("综合");
    p.area = Area{1, 1, 5, 21};
    p.leftOut = {{7, 11}}; // the second day
    p.labelFirst = p.labelLast = 1;
    p.headingFirst = 2;
    p.headingLast = 4;
    p.columnBreaks = {17};
    p.scale = 80;
    p.landscape = true;
    s.SetPageSetup(p);
    const QString path = tmp.path() + "/w.xlsx";
    ASSERT_TRUE(WriteXlsx(s, path).ok());
    const xlsxread::Book b = xlsxread::Read(path);
    EXPECT_EQ(b.page.area, "A1:F5,L1:U5");
    EXPECT_EQ(b.page.titleCols, "A:A");
    EXPECT_EQ(b.page.titleRows, "2:4");
    EXPECT_EQ(b.page.columnStarts, QList<int>{17});
    EXPECT_EQ(b.page.scale, 80);
    EXPECT_FALSE(b.page.fitToPage);
    EXPECT_EQ(b.text("A1"), QString());
    for (const char* piece : {"B1:F1", "G1:K1", "L1:P1", "Q1:U1"}) {
        const QString first = QString::fromLatin1(piece).section(':', 0, 0);
        EXPECT_TRUE(b.merges.contains(piece)) << piece;
        EXPECT_EQ(b.text(first), QStringLiteral("标题")) << piece;
        EXPECT_EQ(b.size(first), 22) << piece;
        EXPECT_EQ(b.halign(first), "center") << piece;
    }
    EXPECT_TRUE(b.merges.contains("A2:A4")); // within the label column: whole
    EXPECT_EQ(b.text("A2"), QStringLiteral("班级"));
    EXPECT_TRUE(b.merges.contains("L2:P2")); // within a page: whole
    EXPECT_EQ(b.border("U5"), "LTRB");
}

// Blocks with heading rows of their own print on a worksheet each, from row
// 1, named after their titles; blocks past the 1023 page breaks a worksheet
// holds go on to further worksheets; none is lost.
TEST(SheetXlsx, BlocksSpreadOverWorksheets) {
    QTemporaryDir tmp;
    auto blocks = [](Sheet& s, int n, int rows, QStringList titles) {
        PageSetup p;
        p.name = QStringLiteral("块");
        for (int i = 0; i < n; ++i) {
            const int b = i * (rows + 2);
            s.Cells(b + 1, 2).SetValue(titles.isEmpty() ? QStringLiteral("第%1块").arg(i + 1) : titles[i]);
            s.RangeOf(b + 1, 2, b + 1, 5).Merge();
            s.RangeOf(b + 2, 2, b + rows, 5).SetBorders();
            s.Cells(b + 2, 2).SetValue(QStringLiteral("级别"));
            if (i > 0) p.breaks.push_back(b + 1);
        }
        p.area = Area{1, 2, (n - 1) * (rows + 2) + rows, 5};
        return p;
    };

    Sheet lists;
    PageSetup p = blocks(lists, 3, 4, {"甲组 语文", "乙组 数学", "甲组 语文"});
    p.blockHeadingRows = 2;
    lists.SetPageSetup(p);
    const QString path = tmp.path() + "/lists.xlsx";
    ASSERT_TRUE(WriteXlsx(lists, path).ok());
    const xlsxread::Book second = xlsxread::Read(path, 1);
    EXPECT_EQ(second.sheets, (QStringList{"甲组 语文", "乙组 数学", "甲组 语文 (2)"}));
    EXPECT_EQ(second.text("B1"), QStringLiteral("乙组 数学"));
    EXPECT_TRUE(second.merges.contains("B1:E1"));
    EXPECT_EQ(second.text("B2"), QStringLiteral("级别"));
    EXPECT_EQ(second.page.area, "B1:E4");
    EXPECT_EQ(second.page.titleRows, "1:2");
    EXPECT_TRUE(second.page.pageStarts.isEmpty());
    EXPECT_TRUE(second.page.fitToPage);

    Sheet weeks;
    weeks.SetPageSetup(blocks(weeks, 1100, 3, {}));
    const QString many = tmp.path() + "/weeks.xlsx";
    ASSERT_TRUE(WriteXlsx(weeks, many).ok());
    const QList<xlsxread::Printed> ws = xlsxread::ReadPrint(many);
    ASSERT_EQ(ws.size(), 2);
    EXPECT_EQ(ws[0].name, QStringLiteral("块"));
    EXPECT_EQ(ws[1].name, QStringLiteral("块 (2)"));
    EXPECT_EQ(ws[0].rowBreaks.size(), 1023);
    EXPECT_EQ(ws[0].titles.size(), 1024);
    EXPECT_EQ(ws[1].titles.size(), 76);
    EXPECT_EQ(ws[1].titles.front(), 1);
    EXPECT_EQ(ws[1].rowBreaks.size(), 75);
    EXPECT_EQ(ws[1].rowBreaks.front(), 6);
    EXPECT_EQ(ws[1].areas, (QList<QList<int>>{{2, 1, 5, 75 * 5 + 3}}));
    EXPECT_EQ(xlsxread::Read(many, 1).text("B1"), QStringLiteral("第1025块"));
}

// A file the user may not write is not replaced, also by root, whom the
// system would let replace it: judged by the mode bits of the class the
// user is in (owner, group, others).
TEST(SheetXlsx, AFileTheUserMayNotWriteIsLeftAsItWas) {
    QTemporaryDir tmp;
    Sheet s;
    s.Cells(1, 1).SetValue("x");
    struct Case {
        mode_t mode;
        bool otherOwner; // owned by another user and group (needs root to set up)
        bool replaced;
    };
    const Case cases[] = {{0444, false, false},
                          {0644, false, true},
                          {0464, false, false},
                          {0644, true, false},
                          {0646, true, true}};
    int i = 0;
    for (const Case& c : cases) {
        const QString path = tmp.path() + QStringLiteral("/f%1.xlsx").arg(i++);
        const QByteArray name = QFile::encodeName(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        if (c.otherOwner && (::geteuid() != 0 || ::chown(name.constData(), 54321, 54321) != 0)) continue;
        ASSERT_EQ(::chmod(name.constData(), c.mode), 0);
        const sys::Status r = WriteXlsx(s, path);
        EXPECT_EQ(r.ok(), c.replaced) << std::oct << c.mode;
        EXPECT_EQ(MayReplace(path).ok(), c.replaced) << std::oct << c.mode;
        struct stat st {};
        ASSERT_EQ(::stat(name.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        if (c.replaced) continue;
        EXPECT_TRUE(r.refused());
        EXPECT_TRUE(r.message().contains(QStringLiteral("只读"))) << r.message().toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "old");
        f.close();
    }
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 5); // no part file left behind
}

} // namespace
