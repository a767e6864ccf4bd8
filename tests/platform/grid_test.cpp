// The flex grid: shape, texts, formats, merging of equal neighbours, line
// breaks, sizes in twips and the fixed rows and columns that stay in view.
#include "grid/FlexGrid.h"
#include "tests/support/Wheel.h"
#include "grid/Place.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using grid::CellRange;
using grid::FlexGrid;
using grid::Span;

TEST(FlexGrid, ShapeTextAndFormats) {
    FlexGrid g;
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    g.SetRows(4);
    g.SetCols(5);
    g.SetTextMatrix(3, 4, "x");
    EXPECT_EQ(g.TextMatrix(3, 4), "x");
    EXPECT_EQ(g.TextMatrix(9, 9), "");
    EXPECT_THROW(g.SetTextMatrix(4, 0, "y"), std::out_of_range);
    EXPECT_THROW(g.SetCellBackColor(CellRange::Row(1, 0, 5), Qt::red), std::out_of_range);

    // default colours: fixed cells apart
    EXPECT_EQ(g.CellBackColor(0, 3), g.BackColorFixed());
    EXPECT_EQ(g.CellBackColor(2, 0), g.BackColorFixed());
    EXPECT_EQ(g.CellBackColor(2, 3), g.BackColor());
    g.SetCellBackColor(CellRange{3, 4, 1, 2}, Qt::red); // corners in any order
    EXPECT_EQ(g.CellBackColor(2, 3), QColor(Qt::red));
    EXPECT_EQ(g.CellBackColor(1, 1), g.BackColor());
    g.SetCellForeColor(CellRange::Cell(1, 1), Qt::blue);
    g.SetCellFontBold(CellRange::Col(2, 0, 3), true);
    EXPECT_TRUE(g.CellFontBold(0, 2));
    EXPECT_FALSE(g.CellFontBold(0, 1));

    // alignment: the cell's own, else the column's for its fixed or scrolling cells
    EXPECT_EQ(g.CellAlignment(2, 2), Qt::AlignLeft | Qt::AlignVCenter);
    g.SetColAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(g.CellAlignment(0, 2), Qt::AlignRight | Qt::AlignVCenter);
    g.SetFixedAlignment(2, Qt::AlignCenter);
    EXPECT_EQ(g.CellAlignment(0, 2), Qt::AlignCenter);
    EXPECT_EQ(g.CellAlignment(2, 2), Qt::AlignRight | Qt::AlignVCenter);
    g.SetCellAlignment(CellRange::Cell(2, 2), Qt::AlignTop | Qt::AlignLeft);
    EXPECT_EQ(g.CellAlignment(2, 2), Qt::AlignTop | Qt::AlignLeft);

    // Clear drops texts and formats, keeps shape and sizes
    g.SetColWidth(3, 1600);
    g.Clear();
    EXPECT_EQ(g.TextMatrix(3, 4), "");
    EXPECT_EQ(g.CellBackColor(2, 3), g.BackColor());
    EXPECT_FALSE(g.CellFontBold(0, 2));
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.ColWidth(3), 1600);

    // fewer rows drop the cells below; new rows are empty
    g.SetTextMatrix(3, 1, "z");
    g.SetRows(3);
    g.SetRows(4);
    EXPECT_EQ(g.TextMatrix(3, 1), "");
}

TEST(FlexGrid, SizesInTwips) {
    FlexGrid g;
    g.SetColWidth(1, 1600);
    g.SetRowHeight(1, 500);
    EXPECT_EQ(g.ColWidth(1), 1600);
    EXPECT_EQ(g.RowHeight(1), 500);
    EXPECT_EQ(g.columnWidth(1), 1600 / 15);
    EXPECT_EQ(g.rowHeight(1), 500 / 15);
    EXPECT_EQ(g.RowHeight(0), FlexGrid::DefaultRowHeight);
    g.SetRows(3);
    EXPECT_EQ(g.RowHeight(2), FlexGrid::DefaultRowHeight);
}

TEST(FlexGrid, RunsOfEqualTextsMerge) {
    FlexGrid g;
    g.SetRows(5);
    g.SetCols(6);
    const QStringList row0{"", "a", "a", "b", "b", "b"};
    for (int c = 0; c < 6; ++c)
        g.SetTextMatrix(0, c, row0[c]);
    g.SetText(CellRange::Row(2, 0, 5), ""); // an empty row: the label cell stays apart
    g.SetMergeRow(0, true);
    g.SetMergeRow(2, true);
    EXPECT_EQ(g.MergedSpan(0, 2), (Span{0, 2, 1, 1})) << "nothing merges before MergeCells";
    g.SetMergeCells(grid::flexMergeFree);

    struct Case {
        int r, c;
        Span span;
    };
    for (const Case& k : std::vector<Case>{
             {0, 0, {0, 0, 1, 1}},
             {0, 2, {0, 1, 1, 2}},
             {0, 4, {0, 3, 1, 3}},
             {2, 0, {2, 0, 1, 1}}, // the fixed column never merges with the scrolling ones
             {2, 3, {2, 1, 1, 5}},
             {3, 3, {3, 3, 1, 1}}, // a row not marked
         })
        EXPECT_EQ(g.MergedSpan(k.r, k.c), k.span) << k.r << "," << k.c;

    // down a column, over cells that do not merge along their row
    for (int r : {1, 3, 4})
        g.SetTextMatrix(r, 5, "v");
    g.SetMergeCol(5, true);
    EXPECT_EQ(g.MergedSpan(1, 5), (Span{1, 5, 1, 1})); // row 2 is "" and merges along its row
    EXPECT_EQ(g.MergedSpan(4, 5), (Span{3, 5, 2, 1}));
    EXPECT_EQ(g.MergedSpan(0, 5), (Span{0, 3, 1, 3}));

    // the screen shows the same spans
    g.Refresh();
    EXPECT_EQ(g.columnSpan(0, 1), 2);
    EXPECT_EQ(g.columnSpan(2, 1), 5);
    EXPECT_EQ(g.rowSpan(3, 5), 2);
    EXPECT_EQ(g.columnSpan(3, 1), 1);

    // changed texts change the merge
    g.SetTextMatrix(0, 2, "c");
    g.Refresh();
    EXPECT_EQ(g.columnSpan(0, 1), 1);
    EXPECT_EQ(g.MergedSpan(0, 2), (Span{0, 2, 1, 1}));
}

TEST(FlexGrid, CarriageReturnBreaksTheLine) {
    EXPECT_EQ(FlexGrid::DisplayText("数学\r张三"), "数学\n张三");
    EXPECT_EQ(FlexGrid::DisplayText("a\r\nb\rc"), "a\nb\nc");
    EXPECT_EQ(FlexGrid::DisplayText("plain"), "plain");
    FlexGrid g;
    g.SetTextMatrix(1, 1, "数学\r张三");
    EXPECT_EQ(g.model()->index(1, 1).data().toString(), "数学\n张三");
    EXPECT_EQ(g.TextMatrix(1, 1), "数学\r张三");
    g.SetWordWrap(true);
    EXPECT_TRUE(g.wordWrap());
}

// A shown grid of 40 x 30 cells, 2 fixed rows and a fixed column, that
// scrolls both ways in its 300 x 200 pixels.
void MakeScrolling(FlexGrid& g) {
    g.resize(300, 200);
    g.SetRows(40);
    g.SetCols(30);
    g.SetFixedRows(2);
    g.SetFixedCols(1);
}

TEST(FlexGrid, FixedRowsAndColumnsStayInView) {
    FlexGrid g;
    MakeScrolling(g);
    g.SetColWidth(0, 1500);
    g.SetRowHeight(0, 450);
    g.SetRowHeight(1, 450);
    g.show();
    QApplication::processEvents();
    g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
    g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_GT(g.verticalScrollBar()->value(), 0);
    // the fixed rows are shown over the top of the scrolled cells and follow sideways only
    const auto overlays = g.findChildren<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(overlays.size(), 3);
    int shownTop = 0;
    for (QTableView* v : overlays) {
        EXPECT_TRUE(v->isVisible());
        if (v->height() == 60 && v->width() > 100) {
            ++shownTop;
            EXPECT_EQ(v->verticalScrollBar()->value(), 0);
            EXPECT_EQ(v->horizontalScrollBar()->value(), g.horizontalScrollBar()->value());
        }
        if (v->width() == 100 && v->height() > 60) {
            EXPECT_EQ(v->horizontalScrollBar()->value(), 0);
            EXPECT_EQ(v->verticalScrollBar()->value(), g.verticalScrollBar()->value());
        }
    }
    EXPECT_EQ(shownTop, 1);
}

} // namespace

namespace {

// Every text of the grid fits its cell: widened, each line is no wider than
// the column; wrapped, the text wrapped inside the column is no wider and no
// taller than the cell.
void expectWhole(const FlexGrid& g, bool widenToLines) {
    QFont b = g.font();
    b.setBold(true);
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c) {
            const QString text = FlexGrid::DisplayText(g.TextMatrix(r, c));
            if (text.isEmpty()) continue;
            const QFontMetrics fm(g.CellFontBold(r, c) ? b : g.font());
            const int w = g.columnWidth(c), h = g.rowHeight(r);
            const QRect need = widenToLines
                                   ? fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft, text)
                                   : fm.boundingRect(QRect(0, 0, w - 4, 1 << 20), Qt::TextWordWrap, text);
            EXPECT_LE(need.width(), w - 4) << text.toStdString();
            EXPECT_LE(need.height(), h - 2) << text.toStdString();
            EXPECT_EQ(g.model()->index(r, c).data(Qt::ToolTipRole).toString(), text);
        }
}

} // namespace

TEST(FlexGrid, FitToTextShowsEveryTextWhole) {
    struct Case {
        bool wrap, widenToLines;
    };
    const QStringList texts{"地理\r高三(4)班(理)", "曹勇(文)", "语文(张三丰)(理)", "物理\r高一(10)班", "x"};
    for (const Case k : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        FlexGrid g;
        g.SetWordWrap(k.wrap);
        g.SetRows(2 + int(texts.size()));
        g.SetCols(4);
        for (int c = 0; c < 4; ++c)
            g.SetColWidth(c, 600);
        for (int r = 0; r < g.Rows(); ++r)
            g.SetRowHeight(r, 200);
        g.SetColWidth(3, 6000); // wide enough already: kept
        g.SetRowHeight(1, 3000);
        for (int i = 0; i < texts.size(); ++i)
            g.SetTextMatrix(2 + i, 1 + i % 3, texts[i]);
        g.SetCellFontBold(CellRange::Cell(2, 1), true);
        g.FitToText(k.widenToLines);
        expectWhole(g, k.widenToLines || !k.wrap);
        EXPECT_EQ(g.ColWidth(3), 6000);
        EXPECT_EQ(g.RowHeight(1), 3000);
        EXPECT_EQ(g.ColWidth(0), 600); // no text: as it was
    }
}

// The wheel scrolls the grid wherever the pointer is (a data cell, the fixed
// column, the fixed rows, their corner, a scroll bar), at both ends of the
// range, and leaves a grid without scroll bars where it is.
TEST(FlexGrid, WheelScrollsFromEveryArea) {
    FlexGrid g;
    MakeScrolling(g);
    g.show();
    QApplication::processEvents();
    QScrollBar* v = g.verticalScrollBar();
    QScrollBar* h = g.horizontalScrollBar();
    const QPoint vp = g.viewport()->pos();
    const struct Area {
        const char* name;
        QWidget* over;
        QPoint at;
        bool sideways; // a sideways turn over a scroll bar moves that bar, as Qt's bars do
    } areas[] = {
        {"data cell", &g, vp + QPoint(150, 100), true},
        {"fixed column", &g, vp + QPoint(10, 100), true},
        {"fixed rows", &g, vp + QPoint(150, 10), true},
        {"corner", &g, vp + QPoint(10, 10), true},
        {"vertical scroll bar", v, QPoint(v->width() / 2, v->height() / 2), false},
    };
    for (const Area& a : areas) {
        SCOPED_TRACE(a.name);
        v->setValue(0);
        h->setValue(0);
        testwheel::Turn(a.over, a.at, 2); // up at the top: nothing to scroll
        EXPECT_EQ(v->value(), 0);
        testwheel::Turn(a.over, a.at, -1);
        EXPECT_GT(v->value(), 0);
        v->setValue(v->maximum());
        testwheel::Turn(a.over, a.at, -2); // down at the bottom
        EXPECT_EQ(v->value(), v->maximum());
        testwheel::Turn(a.over, a.at, 1);
        EXPECT_LT(v->value(), v->maximum());
        if (!a.sideways) continue;
        testwheel::Turn(a.over, a.at, -1, true);
        EXPECT_GT(h->value(), 0);
        h->setValue(h->maximum());
        testwheel::Turn(a.over, a.at, -1, true);
        EXPECT_EQ(h->value(), h->maximum());
    }

    // everything in view: no scroll bar, nothing moves
    FlexGrid small;
    small.resize(400, 300);
    small.show();
    QApplication::processEvents();
    ASSERT_FALSE(small.verticalScrollBar()->isVisible());
    for (const QPoint at : {QPoint(5, 5), QPoint(100, 5), QPoint(5, 40), QPoint(100, 40)}) {
        testwheel::Turn(&small, small.viewport()->pos() + at, -3);
        testwheel::Turn(&small, small.viewport()->pos() + at, 3, true);
        EXPECT_EQ(small.verticalScrollBar()->value(), 0);
        EXPECT_EQ(small.horizontalScrollBar()->value(), 0);
    }
}

namespace {

// A sideways scroll from every area of the grid: Shift with the wheel turned
// up or down, and a plain turn where there is nothing to scroll up or down.
// A turn further at the right end leaves the bar there and comes back.
TEST(FlexGrid, WheelGoesSidewaysWithShiftOrWhenNothingScrollsDown) {
    FlexGrid tall, flat;
    MakeScrolling(tall);
    MakeScrolling(flat);
    flat.SetRows(4); // every row in view: nothing to scroll up or down
    const struct Grid {
        const char* name;
        FlexGrid* g;
        Qt::KeyboardModifiers keys;
    } grids[] = {{"Shift with rows to scroll", &tall, Qt::ShiftModifier},
                 {"Shift with every row in view", &flat, Qt::ShiftModifier},
                 {"plain turn with every row in view", &flat, Qt::NoModifier}};
    for (const Grid& k : grids) {
        k.g->show();
        QApplication::processEvents();
        QScrollBar* v = k.g->verticalScrollBar();
        QScrollBar* h = k.g->horizontalScrollBar();
        ASSERT_GT(h->maximum(), 0);
        const QPoint vp = k.g->viewport()->pos();
        const struct Area {
            const char* name;
            QPoint at;
        } areas[] = {{"data cell", vp + QPoint(150, 50)},
                     {"fixed column", vp + QPoint(10, 50)},
                     {"fixed rows", vp + QPoint(150, 10)},
                     {"corner", vp + QPoint(10, 10)}};
        for (const Area& a : areas) {
            SCOPED_TRACE(testing::Message() << k.name << ", " << a.name);
            v->setValue(0);
            h->setValue(0);
            testwheel::Turn(k.g, a.at, -1, false, k.keys); // towards the user: to the right
            EXPECT_GT(h->value(), 0);
            EXPECT_EQ(v->value(), 0);
            const int moved = h->value();
            testwheel::Turn(k.g, a.at, 1, false, k.keys);
            EXPECT_LT(h->value(), moved);
            h->setValue(h->maximum());
            testwheel::Turn(k.g, a.at, -3, false, k.keys);
            EXPECT_EQ(h->value(), h->maximum());
        }
    }
    // with rows to scroll a plain turn goes down, not sideways
    tall.verticalScrollBar()->setValue(0);
    tall.horizontalScrollBar()->setValue(0);
    testwheel::Turn(&tall, tall.viewport()->pos() + QPoint(150, 50), -1);
    EXPECT_GT(tall.verticalScrollBar()->value(), 0);
    EXPECT_EQ(tall.horizontalScrollBar()->value(), 0);
}

TEST(GridPlace, RowsAreFoundAgainByTheirKeys) {
    const QStringList before{"a", "b", "c", "d", "b"};
    const struct Case {
        const char* what;
        QStringList after;
        std::vector<int> found; // where each old row stands now
        std::vector<bool> exact;
    } cases[] = {
        {"the same rows", before, {0, 1, 2, 3, 4}, {true, true, true, true, true}},
        {"a row added before",
         {"x", "a", "b", "c", "d", "b"},
         {1, 2, 3, 4, 5},
         {true, true, true, true, true}},
        {"a row removed before", {"b", "c", "d", "b"}, {0, 0, 1, 2, 3}, {false, true, true, true, true}},
        {"rows removed: the one that now stands where it stood",
         {"a", "d"},
         {0, 1, 1, 1, 1},
         {true, false, false, true, false}},
        {"the last rows removed: the row after the last one left", {"a", "x"}, {0, 1, 1, 1, 1}, {true}},
        {"all others gone: the same index within the rows", {"y", "z"}, {0, 1, 1, 1, 1}, {false}},
        {"reordered", {"d", "c", "b", "a", "b"}, {3, 2, 1, 0, 4}, {true, true, true, true, true}},
        {"no rows now", {}, {-1, -1, -1, -1, -1}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const grid::Relocation moved(before, c.after);
        for (int i = 0; i < int(before.size()); ++i) {
            bool exact = true;
            EXPECT_EQ(moved.Find(i, &exact), c.found[size_t(i)]) << "row " << i;
            if (size_t(i) < c.exact.size()) {
                EXPECT_EQ(exact, c.exact[size_t(i)]) << "row " << i;
            }
        }
        EXPECT_EQ(moved.Find(-1), -1);
    }
}

// The grid keeps the first row and column in view and the current cell
// through a fill anew: rows by their own key or their name column, columns
// by their headings.
TEST(GridPlace, TheGridKeepsItsPlaceThroughAFillAnew) {
    FlexGrid g;
    g.resize(300, 200);
    g.SetFixedRows(2);
    g.SetFixedCols(1);
    auto fill = [&g](const QStringList& names, int days) {
        g.Clear();
        g.SetRows(2 + int(names.size()));
        g.SetCols(1 + 3 * days);
        for (int c = 1; c < g.Cols(); ++c) {
            g.SetTextMatrix(0, c, QStringLiteral("day %1").arg(1 + (c - 1) / days));
            g.SetTextMatrix(1, c, QString::number(1 + (c - 1) % days));
        }
        for (int i = 0; i < names.size(); ++i) {
            g.SetTextMatrix(2 + i, 0, names[i]);
            if (names[i].startsWith('k')) g.SetRowKey(2 + i, "id" + names[i].mid(1));
        }
    };
    QStringList names;
    for (int i = 0; i < 30; ++i)
        names << QStringLiteral("r%1").arg(i, 2, 10, QChar('0'));
    names[20] = "k20"; // a row with a key of its own
    fill(names, 8);
    g.show();
    QApplication::processEvents();
    g.SetCurrentCell(18, 13); // r16, day 2 period 5
    g.SetTopRow(14, 5);       // r12, 5 pixels into it
    g.SetLeftCol(10);         // day 2 period 2
    ASSERT_EQ(g.TopRow(), 14);
    ASSERT_EQ(g.LeftCol(), 10);
    const grid::Place place = g.SavePlace();
    EXPECT_EQ(place.topOffset, 5);

    QStringList changed = names;
    changed.removeAt(3);       // a row before them gone
    changed.insert(0, "r00a"); // two new ones before them
    changed.insert(5, "r03a");
    changed[22] = "k20"; // the keyed row renamed is the same row
    fill(changed, 7);    // and a period fewer each day
    g.RestorePlace(place);
    EXPECT_EQ(g.TextMatrix(g.TopRow(), 0), "r12");
    int above = 0; // the rows above the first in view, the fixed ones included
    for (int r = 0; r < g.TopRow(); ++r)
        above += g.rowHeight(r);
    EXPECT_EQ(g.verticalScrollBar()->value(),
              above - g.rowHeight(0) - g.rowHeight(1) + 5); // 5 pixels into it
    EXPECT_EQ(g.TextMatrix(g.Row(), 0), "r16");
    EXPECT_EQ(g.TextMatrix(0, g.Col()), "day 2");
    EXPECT_EQ(g.TextMatrix(1, g.Col()), "5");
    EXPECT_EQ(g.TextMatrix(0, g.LeftCol()), "day 2");
    EXPECT_EQ(g.TextMatrix(1, g.LeftCol()), "2");

    // the first row in view gone: the row that now stands where it stood
    const grid::Place again = g.SavePlace();
    changed.removeOne("r12");
    changed.removeOne("r16");
    fill(changed, 7);
    g.RestorePlace(again);
    EXPECT_EQ(g.TextMatrix(g.TopRow(), 0), "r13");
    EXPECT_EQ(g.TextMatrix(g.Row(), 0), "r17");
    // the clicked cell is the current one, kept as the cell set by code
    const int col = g.LeftCol() + 1;
    g.SetCurrentCell(g.TopRow() + 1, col);
    QTest::mouseClick(
        g.viewport(), Qt::LeftButton, {},
        QPoint(g.columnViewportPosition(col + 1) + 3, g.rowViewportPosition(g.TopRow() + 2) + 3));
    EXPECT_EQ(g.Row(), g.TopRow() + 2);
    EXPECT_EQ(g.Col(), col + 1);
}

} // namespace
