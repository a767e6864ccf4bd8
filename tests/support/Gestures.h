#pragma once
// The user's gestures on the windows' lists, trees, check boxes, tabs, menus
// and toolbars, delivered as the real events reach the widgets (on a view's
// viewport or its heading's viewport, on the check box drawn in a row, on the
// expand mark of a node, on a tab of a tab bar, on a menu's title in the menu
// bar and on its item in the menu, on a toolbar's button), as the window
// system hands them on. Nothing here calls a handler, triggers an action or
// emits a widget's signal: what follows is the widgets' own doing.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QWidget>
#include <QWindow>

namespace gesture {

// Shows the window and makes it the active one, as the desktop does when it
// opens or the user clicks it: focus and keys then behave as for the user.
inline void Activate(QWidget* w) {
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
}

// Types the text key by key into the widget, as the user does (any text,
// Chinese included).
inline void Type(QWidget* w, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// The middle of a row or node, scrolled into view, in the viewport.
inline QPoint At(QTreeWidget* v, QTreeWidgetItem* it) {
    v->scrollToItem(it);
    return v->visualItemRect(it).center();
}

// A click on a row or node (its text), with the keys held down given (Ctrl, Shift).
inline void ClickRow(QTreeWidget* v, QTreeWidgetItem* it, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(v->viewport(), Qt::LeftButton, keys, At(v, it));
}
inline void ClickNode(QTreeWidget* t, QTreeWidgetItem* n) {
    ClickRow(t, n);
}

// A double click as the desktop sends it: a click, then the second press.
inline void DoubleClick(QTreeWidget* v, QTreeWidgetItem* it) {
    const QPoint at = At(v, it);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
}

// The middle of the heading of a column, in the header's viewport.
inline QPoint HeadingAt(QTreeView* v, int column) {
    const QHeaderView* h = v->header();
    return QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
}

// A click on the header at a place of its viewport (a second click on the
// place of the first, say).
inline void ClickHeadingAt(QTreeView* v, QPoint at) {
    QTest::mouseClick(v->header()->viewport(), Qt::LeftButton, {}, at);
}

// A click on the heading of a column, in its middle.
inline void ClickHeading(QTreeView* v, int column) {
    ClickHeadingAt(v, HeadingAt(v, column));
}

// The check box of a row, where the view's style draws it.
inline QPoint CheckBoxAt(QTreeWidget* v, QTreeWidgetItem* it) {
    QStyleOptionViewItem o;
    o.initFrom(v);
    o.widget = v;
    o.rect = v->visualRect(v->indexFromItem(it, 0));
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

// A click on the expand mark left of a node, in its indentation.
inline void ClickExpandMark(QTreeWidget* t, QTreeWidgetItem* n) {
    t->scrollToItem(n);
    const QRect r = t->visualItemRect(n);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      QPoint(r.left() - t->indentation() / 2, r.center().y()));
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

// A click on a button.
inline void Press(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

// A click on a tab of a tab control.
inline void ClickTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// A click on the button of a toolbar that stands for the action.
inline void ClickToolButton(QToolBar* bar, QAction* action) {
    QWidget* button = bar->widgetForAction(action);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// A click on an item of a menu that is open.
inline void ClickMenuItem(QMenu* menu, QAction* item) {
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// A menu item chosen with the mouse: a click on the title of its menu in the
// menu bar, which opens the menu, then a click on the item in it. The menu
// is the one of the menu bar that holds the item; false when none does or
// it did not open.
inline bool ChooseMenuItem(QMenuBar* bar, QAction* item) {
    for (QAction* title : bar->actions()) {
        QMenu* menu = title->menu();
        if (!menu || !menu->actions().contains(item)) continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        if (!menu->isVisible()) return false;
        ClickMenuItem(menu, item);
        return true;
    }
    return false;
}

// A right click as the window system hands it to Qt: to the window, from
// where Qt gives the press to the widget under the pointer and raises the
// context menu event.
inline void RightClick(QWidget* on, QPoint at) {
    QWidget* top = on->window();
    const QPoint inTop = on->mapTo(top, at);
    for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, QPointF(inTop), QPointF(top->mapToGlobal(inTop)), Qt::RightButton,
                      t == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&e);
        QCoreApplication::sendEvent(top->windowHandle(), &e);
    }
}

// A drag with the left button as the window system hands it to Qt: to the
// window, from where Qt gives the press to the widget under the pointer (at
// a point of `on`), and the moves and the release to the widget that took
// the press.
inline void DragInWindow(QWidget* on, QPoint from, QPoint by) {
    QWidget* top = on->window();
    const auto send = [top](QEvent::Type t, QPoint at, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e(t, QPointF(at), QPointF(top->mapToGlobal(at)), b, held, Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&e);
        QCoreApplication::sendEvent(top->windowHandle(), &e);
    };
    const QPoint start = on->mapTo(top, from);
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, start + by / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, start + by, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + by, Qt::LeftButton, Qt::NoButton);
}

// A drag with the left button on a widget, from a point by a distance.
inline void Drag(QWidget* w, QPoint from, QPoint by) {
    const auto send = [w](QEvent::Type t, QPoint at, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e(t, QPointF(at), QPointF(w->mapToGlobal(at)), b, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + by / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
}

} // namespace gesture
