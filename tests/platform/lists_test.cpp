// The program's lists and the wheel: Shift with the wheel scrolls a list
// sideways, over its rows and its headers, as in the grids; a plain turn
// scrolls it up and down. A list of long lines wraps them instead. A sorted
// list keeps its sort for every row added to it.
#include "tests/support/Headings.h"
#include "tests/support/Wheel.h"
#include "ui/ListView.h"
#include "ui/Sideways.h"
#include "ui/WrappedLines.h"

#include <QApplication>
#include <QCollator>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <gtest/gtest.h>

namespace {

QString longLine(int i) {
    return QStringLiteral("第%1行：").arg(i) + QString(QStringLiteral("一行很长的说明文字，")).repeated(12);
}

} // namespace

TEST(Lists, ShiftWithTheWheelScrollsSideways) {
    ui::ListView report;
    for (int c = 0; c < 8; ++c)
        report.AddColumn(QStringLiteral("列%1").arg(c), 160);
    for (int r = 0; r < 60; ++r) {
        ui::ListItem* it = report.AddItem(QStringLiteral("行%1").arg(r));
        for (int c = 1; c < 8; ++c)
            report.SetSubItem(it, c, QStringLiteral("第%1行第%2列的一段文字").arg(r).arg(c));
    }
    QListView lines;
    QStringListModel model;
    QStringList texts;
    for (int i = 0; i < 60; ++i)
        texts << longLine(i);
    model.setStringList(texts);
    lines.setModel(&model);
    ui::WheelSideways(&lines);

    const struct List {
        const char* name;
        QAbstractScrollArea* list;
        QWidget* over; // where the wheel is turned
        QPoint at;
    } lists[] = {{"report list, rows", &report, report.viewport(), {100, 60}},
                 {"report list, headers", &report, report.header(), {100, 5}},
                 {"list of lines", &lines, lines.viewport(), {100, 60}}};
    for (const List& l : lists) {
        SCOPED_TRACE(l.name);
        l.list->resize(400, 250);
        l.list->show();
        QApplication::processEvents();
        QScrollBar* v = l.list->verticalScrollBar();
        QScrollBar* h = l.list->horizontalScrollBar();
        ASSERT_GT(v->maximum(), 0);
        ASSERT_GT(h->maximum(), 0);
        v->setValue(0);
        h->setValue(0);
        testwheel::Turn(l.over, l.at, -1, false, Qt::ShiftModifier); // towards the user: to the right
        EXPECT_GT(h->value(), 0);
        EXPECT_EQ(v->value(), 0);
        const int moved = h->value();
        testwheel::Turn(l.over, l.at, 1, false, Qt::ShiftModifier);
        EXPECT_LT(h->value(), moved);
        h->setValue(h->maximum());
        testwheel::Turn(l.over, l.at, -3, false, Qt::ShiftModifier); // at the right end it stays there
        EXPECT_EQ(h->value(), h->maximum());
        // a plain turn goes down
        h->setValue(0);
        testwheel::Turn(l.list->viewport(), {100, 60}, -1);
        EXPECT_GT(v->value(), 0);
        EXPECT_EQ(h->value(), 0);
        EXPECT_TRUE(l.list->isVisible());
    }
}

// Wrapped, the same lines need no sideways scrolling: each is as wide as the
// list at most, and as tall as its wrapped text; Shift with the wheel then
// leaves the list where it is.
TEST(Lists, WrappedLinesAreReadWithoutScrollingSideways) {
    QListView lines;
    ui::WrapLines(&lines);
    ui::WheelSideways(&lines);
    QStringListModel model;
    model.setStringList({QStringLiteral("短的一行"), longLine(1), QStringLiteral("又一行")});
    lines.setModel(&model);
    lines.resize(400, 300);
    lines.show();
    QApplication::processEvents();
    const int width = lines.viewport()->width();
    const int oneLine = lines.visualRect(model.index(0)).height();
    EXPECT_EQ(lines.horizontalScrollBar()->maximum(), 0);
    for (int r = 0; r < model.rowCount(); ++r)
        EXPECT_LE(lines.sizeHintForIndex(model.index(r)).width(), width) << r;
    EXPECT_GT(lines.visualRect(model.index(1)).height(), 3 * oneLine);
    EXPECT_EQ(lines.visualRect(model.index(2)).height(), oneLine);

    // lines added later and a line changed are measured as they are
    model.insertRows(3, 1);
    model.setData(model.index(3), longLine(3));
    model.setData(model.index(0), longLine(0));
    QApplication::processEvents();
    EXPECT_GT(lines.visualRect(model.index(3)).height(), 3 * oneLine);
    EXPECT_GT(lines.visualRect(model.index(0)).height(), 3 * oneLine);
    EXPECT_EQ(lines.horizontalScrollBar()->maximum(), 0);

    lines.verticalScrollBar()->setValue(0);
    testwheel::Turn(lines.viewport(), {100, 60}, -1, false, Qt::ShiftModifier);
    EXPECT_EQ(lines.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(lines.verticalScrollBar()->value(), 0);
}

namespace {
// English texts by their letters.
const sys::TextOrder& letters() {
    static const sys::TextOrder order{QCollator(QLocale(QLocale::English))};
    return order;
}

QStringList column(const ui::ListView& l, int c) {
    QStringList out;
    for (int i = 0; i < l.Count(); ++i)
        out << l.Item(i)->text(c);
    return out;
}
} // namespace

// Once sorted, a list puts every row added where its texts place it, by
// whatever adds it (a fill anew, rows added to it), in the direction of the
// sort, rows of equal texts in the order added; the current row and the
// selection stay. A cell changed later moves no row, and a list never
// sorted keeps the order rows were added in.
TEST(Lists, ASortedListPlacesEveryRowAdded) {
    using Rows = std::vector<std::pair<const char*, const char*>>; // name, note
    const struct Case {
        const char* name;
        int column; // -1: never sorted
        Qt::SortOrder order;
        bool clearFirst; // a fill anew; otherwise rows added to the list
        Rows added;
        QStringList names; // the names after the rows are added
    } cases[] = {
        {"a fill anew, ascending by name",
         0,
         Qt::AscendingOrder,
         true,
         {{"fig", "x"}, {"apple", "y"}, {"elder", "z"}},
         {"apple", "elder", "fig"}},
        {"a fill anew, descending by note, equal notes as added",
         1,
         Qt::DescendingOrder,
         true,
         {{"fig", "b"}, {"apple", "c"}, {"elder", "b"}, {"damson", "a"}},
         {"apple", "fig", "elder", "damson"}},
        {"rows added to the list, ascending by note",
         1,
         Qt::AscendingOrder,
         false,
         {{"fig", "a"}, {"apple", "z"}, {"elder", "m"}},
         {"fig", "banana", "elder", "cherry", "apple"}},
        {"never sorted", -1, Qt::AscendingOrder, true, {{"fig", "x"}, {"apple", "y"}}, {"fig", "apple"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ListView l;
        l.SetMultiSelect(true);
        l.SetSortable(letters());
        l.AddColumn("名称");
        l.AddColumn("说明");
        ui::ListItem* cherry = l.AddItem({"cherry", "n"});
        ui::ListItem* banana = l.AddItem({"banana", "b"});
        if (c.column >= 0) l.Sort(c.column, c.order);
        banana->setSelected(true);
        l.setCurrentItem(cherry, 0, QItemSelectionModel::Select);
        if (c.clearFirst) l.ClearItems();
        for (const auto& [name, note] : c.added)
            l.AddItem({QString::fromLatin1(name), QString::fromLatin1(note)});
        EXPECT_EQ(column(l, 0), c.names);
        if (!c.clearFirst) {
            EXPECT_EQ(l.currentItem(), cherry);
            EXPECT_EQ(l.SelectedItems(), (QList<ui::ListItem*>{banana, cherry}));
        }
        // an edit of the sorted column moves no row
        const auto rows = [&l] {
            QList<ui::ListItem*> out;
            for (int i = 0; i < l.Count(); ++i)
                out << l.Item(i);
            return out;
        };
        const QList<ui::ListItem*> before = rows();
        l.SetSubItem(before.last(), std::max(c.column, 0), QString());
        l.SetSubItem(before.first(), std::max(c.column, 0), QStringLiteral("zzz"));
        EXPECT_EQ(rows(), before);
    }
}

// A list that sorts has room beside every heading for the sort mark from
// the start, also where its columns fit short texts, so a sort widens and
// moves no column; a list that does not sort keeps its headings' own width.
TEST(Lists, ASortingListsHeadingsHaveRoomForTheMark) {
    for (const bool sorts : {true, false}) {
        SCOPED_TRACE(sorts ? "sorts" : "does not sort");
        ui::ListView l;
        if (sorts) l.SetSortable(letters());
        for (const char* caption : {"课程名", "简码", "教师姓名", "人数"})
            l.AddColumn(QString::fromUtf8(caption));
        l.AddItem({"a", "b", "c", "1"});
        l.resize(600, 200);
        l.show();
        QApplication::processEvents(); // the columns fitted to the rows
        QHeaderView* h = l.header();
        for (int c = 0; c < l.ColumnCount(); ++c) {
            EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c)) << c;
            if (sorts) {
                EXPECT_GE(h->sectionSize(c), l.HeadingWidth(c)) << c;
            } else {
                EXPECT_LT(h->sectionSize(c), l.HeadingWidth(c)) << c;
            }
        }
        EXPECT_EQ(static_cast<bool>(headings::AllWhole(&l)), sorts);
        if (!sorts) continue;
        std::vector<int> widths;
        for (int c = 0; c < l.ColumnCount(); ++c)
            widths.push_back(h->sectionSize(c));
        l.Sort(2, Qt::DescendingOrder);
        QApplication::processEvents();
        for (int c = 0; c < l.ColumnCount(); ++c) {
            EXPECT_EQ(h->sectionSize(c), widths[static_cast<size_t>(c)]) << c;
            EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c)) << c; // the mark shown now counts
        }
        EXPECT_TRUE(headings::AllWhole(&l));
    }
}
