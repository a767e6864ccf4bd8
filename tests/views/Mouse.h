#pragma once
// The user's mouse on lists, trees and tab controls, as the events reach the
// widgets: a press and a release on the viewport of a list or tree, on the
// viewport of a list's heading, on the check box drawn in a row, on the
// expand mark of a tree node, on a check box, on a tab. Nothing here calls a handler or
// emits a widget's signal: what follows is the widgets' own doing.
#include <QCheckBox>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace mouse {

// A click on the heading of a column, in its middle.
inline void ClickHeading(QTreeView* view, int column) {
    QHeaderView* h = view->header();
    QTest::mouseClick(
        h->viewport(), Qt::LeftButton, {},
        QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
}

// A click on a row (its text), with the keys held down given.
inline void ClickRow(QTreeWidget* view, QTreeWidgetItem* item, Qt::KeyboardModifiers keys = {}) {
    view->scrollToItem(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, view->visualItemRect(item).center());
}

// A click on the check box of a row, where the style draws it.
inline void ClickCheckBox(QTreeWidget* view, QTreeWidgetItem* item) {
    view->scrollToItem(item);
    QStyleOptionViewItem opt;
    opt.initFrom(view->viewport());
    opt.widget = view;
    opt.rect = view->visualItemRect(item);
    opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opt.checkState = item->checkState(0);
    opt.text = item->text(0);
    opt.font = view->font();
    opt.fontMetrics = view->fontMetrics();
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
}

// A click on the expand mark left of a node.
inline void ClickExpandMark(QTreeWidget* view, QTreeWidgetItem* node) {
    view->scrollToItem(node);
    const QRect r = view->visualItemRect(node);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(r.left() - view->indentation() / 2, r.center().y()));
}

// A click on the box of a check box (not beside its caption, where a wide
// check box takes no click).
inline void ClickBox(QCheckBox* box) {
    QStyleOptionButton opt;
    opt.initFrom(box);
    opt.text = box->text();
    const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, r.center());
}

// A click on a tab of a tab control.
inline void ClickTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

} // namespace mouse
