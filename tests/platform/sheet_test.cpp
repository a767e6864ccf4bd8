// The spreadsheet layer: ranges, row formats, merges, fitted widths, and the
// .xlsx written from it read back by an independent reader.
#include "XlsxRead.h"
#include "sheet/Sheet.h"
#include "sheet/XlsxWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    WriteXlsx(s, path);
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
    EXPECT_THROW(WriteXlsx(s, tmp.path() + "/missing/a.xlsx"), WriteError);
    // a folder stands where the file would go
    QDir(tmp.path()).mkdir("taken.xlsx");
    QFile(tmp.path() + "/taken.xlsx/keep").open(QIODevice::WriteOnly);
    EXPECT_THROW(WriteXlsx(s, tmp.path() + "/taken.xlsx"), WriteError);
    EXPECT_TRUE(QFile::exists(tmp.path() + "/taken.xlsx/keep"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 0); // no part file left behind
    s.Cells(1048577, 1).SetValue("too far");
    EXPECT_THROW(WriteXlsx(s, tmp.path() + "/big.xlsx"), WriteError);
    EXPECT_FALSE(QFile::exists(tmp.path() + "/big.xlsx"));
}

} // namespace
