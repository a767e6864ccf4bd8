#pragma once
// The user's mouse on the master-data windows' lists, trees and tabs: the
// real events, delivered to the viewport, the header or the tab bar, as the
// window system hands them on.
#include "ui/ListView.h"
#include "ui/TreeView.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

namespace gesture {

// The window made the active one, as the user's click on it makes it.
inline void Activate(QWidget* w) {
    w->activateWindow();
    QApplication::setActiveWindow(w);
}

// A left click on a row, with the keys held (Ctrl, Shift).
inline void ClickRow(ui::ListView* l, ui::ListItem* it, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    l->scrollToItem(it);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, keys, l->visualItemRect(it).center());
}

// A click on the heading of a column.
inline void ClickHeading(ui::ListView* l, int column) {
    QHeaderView* h = l->header();
    QTest::mouseClick(
        h->viewport(), Qt::LeftButton, {},
        QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
}

// A click on a row's check box.
inline void ClickCheckBox(ui::ListView* l, ui::ListItem* it) {
    l->scrollToItem(it);
    QStyleOptionViewItem opt;
    opt.initFrom(l->viewport());
    opt.rect = l->visualItemRect(it);
    opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opt.text = it->text(0);
    const QRect box = l->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, l);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, box.center());
}

// A click on a node's text, and on the mark left of it that opens it.
inline void ClickNode(ui::TreeView* t, ui::TreeNode* n) {
    t->scrollToItem(n);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n).center());
}
inline void ClickExpandMark(ui::TreeView* t, ui::TreeNode* n) {
    t->scrollToItem(n);
    const QRect r = t->visualItemRect(n);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      QPoint(r.left() - t->indentation() / 2, r.center().y()));
}

// Text typed into a widget, a key per character (Chinese characters too).
inline void Type(QWidget* w, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// A click on a tab of a tab control.
inline void ClickTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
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
