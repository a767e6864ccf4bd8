#pragma once
// The user's gestures on the shell windows' lists and trees, delivered as the
// real mouse events on the view's viewport or header, as the desktop sends
// them: a click on a row or node, a double click, a click on a heading, on a
// row's check box and on a node's expand mark.
#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

namespace gestures {

// Shows the window and makes it the active one, as the desktop does when it
// opens: focus and keys then behave as for the user.
inline void Activate(QWidget* w) {
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
}

// Types the text key by key into the focused widget w, as the user does
// (any text, Chinese included).
inline void Type(QWidget* w, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// The middle of a row or node, scrolled into view, in the viewport.
inline QPoint At(QTreeWidget* v, QTreeWidgetItem* it) {
    v->scrollToItem(it);
    return v->visualItemRect(it).center();
}

inline void Click(QTreeWidget* v, QTreeWidgetItem* it, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(v->viewport(), Qt::LeftButton, keys, At(v, it));
}

// A double click as the desktop sends it: a click, then the second press.
inline void DoubleClick(QTreeWidget* v, QTreeWidgetItem* it) {
    const QPoint at = At(v, it);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
}

inline void ClickHeading(QTreeWidget* v, int column) {
    QHeaderView* h = v->header();
    QTest::mouseClick(
        h->viewport(), Qt::LeftButton, {},
        QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
}

// The check box of a row, where the view's style draws it.
inline QPoint CheckBoxAt(QTreeWidget* v, QTreeWidgetItem* it) {
    const QRect row = v->visualRect(v->indexFromItem(it, 0));
    QStyleOptionViewItem o;
    o.initFrom(v);
    o.widget = v;
    o.rect = row;
    o.font = v->font();
    o.fontMetrics = QFontMetrics(o.font);
    o.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    o.checkState = it->checkState(0);
    o.text = it->text(0);
    if (!it->icon(0).isNull()) {
        o.features |= QStyleOptionViewItem::HasDecoration;
        o.icon = it->icon(0);
        const int small = v->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, v);
        o.decorationSize = v->iconSize().isValid() ? v->iconSize() : QSize(small, small);
    }
    o.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    o.decorationAlignment = Qt::AlignCenter;
    o.decorationPosition = QStyleOptionViewItem::Left;
    return v->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, v).center();
}

inline void ClickCheckBox(QTreeWidget* v, QTreeWidgetItem* it) {
    v->scrollToItem(it);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, CheckBoxAt(v, it));
}

// The expand mark of a node, in the indentation left of its text.
inline void ClickExpandMark(QTreeWidget* v, QTreeWidgetItem* node) {
    v->scrollToItem(node);
    const QRect r = v->visualItemRect(node);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                      QPoint(r.left() - v->indentation() / 2, r.center().y()));
}

} // namespace gestures
