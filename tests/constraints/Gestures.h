#pragma once
// The user's gestures on the constraint windows' lists, trees and period
// grids, as real mouse events on the widget (its viewport, its heading's
// viewport, the expand mark beside a node, a check box's box).
#include "ui/ListView.h"
#include "ui/TreeView.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QTest>

namespace gesture {

// A click on a row, with the keys held down (Ctrl, Shift) as given.
inline void ClickRow(ui::ListView* l, ui::ListItem* it, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    l->scrollToItem(it);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, keys, l->visualItemRect(it).center());
}

// A click on a node's text.
inline void ClickNode(ui::TreeView* t, ui::TreeNode* n) {
    t->scrollToItem(n);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualItemRect(n).center());
}

// A click on the expand mark left of a node.
inline void ClickExpandMark(ui::TreeView* t, ui::TreeNode* n) {
    t->scrollToItem(n);
    const QRect r = t->visualItemRect(n);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(r.left() - t->indentation() / 2, r.center().y()));
}

// A click on a column's heading.
inline void ClickHeading(ui::ListView* l, int column) {
    QHeaderView* h = l->header();
    QTest::mouseClick(
        h->viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
}

// A click on a check box's box (left in the control, before its caption).
inline void ClickBox(QCheckBox* b) {
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(qMin(6, b->width() / 2), b->height() / 2));
}

// A click on a button.
inline void Press(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace gesture
