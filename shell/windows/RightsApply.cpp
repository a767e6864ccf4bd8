// Applies the rights to the widgets of a window and its toolbar.
#include "shell/Globals.h"
#include "shell/windows/RightsApply.h"
#include "ui/Guard.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

namespace {
// A right that cannot be read refuses the control.
bool allowed(const QString& name) {
    bool on = false;
    ui::GuardQuiet(QStringLiteral("读取权限 ") + name, [&] { on = GetRight(Cnn, name, 0); });
    return on;
}
bool isToolbarButton(const QAction* a) {
    return a->property(kToolbarKeyProperty).isValid();
}
} // namespace

void SetRights(QToolBar* toolbar, QWidget* window) {
    if (toolbar) {
        for (QAction* a : toolbar->actions()) {
            if (a->isSeparator() && !isToolbarButton(a)) continue;
            a->setEnabled(allowed(a->property(kToolbarKeyProperty).toString()));
        }
    }
    if (!window) return;
    // menu items, separators and top-level menus (their menu actions)
    for (QAction* a : window->findChildren<QAction*>()) {
        if (isToolbarButton(a) || a->objectName().isEmpty()) continue;
        a->setEnabled(allowed(a->objectName()));
    }
    // the window's own controls; the menus follow their menu actions
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || qobject_cast<QMenu*>(w)) continue;
        w->setEnabled(allowed(name));
    }
}
