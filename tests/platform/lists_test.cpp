// The program's lists and the wheel: Shift with the wheel scrolls a list
// sideways, over its rows and its headers, as in the grids; a plain turn
// scrolls it up and down. A list of long lines wraps them instead.
#include "tests/support/Wheel.h"
#include "ui/ListView.h"
#include "ui/Sideways.h"
#include "ui/WrappedLines.h"

#include <QApplication>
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
