/*
 * Builds the user tree widget from a flat node list and finds its items again by key. Fill clears
 * the tree and makes each node's item, storing its key, tag, qx, admin and user id in data roles;
 * NodeByKey walks those items.
 */
#include "shell/windows/UserTreeView.h"

#include <QApplication>
#include <QHash>
#include <QStyle>

namespace usertree {

void Fill(QTreeWidget* tv, const std::vector<users::TreeNode>& nodes) {
    tv->clear();
    QHash<QString, QTreeWidgetItem*> byKey;
    QStyle* st = QApplication::style();
    for (const users::TreeNode& n : nodes) {
        // A parent key not yet seen gives nullptr, so the node goes to the top level; parents must
        // come before their children.
        QTreeWidgetItem* parent = n.parentKey.isEmpty() ? nullptr : byKey.value(n.parentKey);
        auto* it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tv);
        it->setText(0, n.text);
        it->setData(0, KeyRole, n.key);
        it->setData(0, TagRole, n.tag);
        it->setData(0, QxRole, n.qx.toQVariant());
        it->setData(0, AdminRole, n.admin.toQVariant());
        it->setData(0, UserIdRole, n.userId.toQVariant());
        it->setIcon(0, st->standardIcon(n.image == 2   ? QStyle::SP_DirIcon
                                        : n.image == 3 ? QStyle::SP_DirClosedIcon
                                                       : QStyle::SP_FileIcon));
        // With duplicate keys, the first item keeps receiving the children.
        if (!byKey.contains(n.key)) byKey.insert(n.key, it);
    }
}

QTreeWidgetItem* NodeByKey(const QTreeWidget* tv, const QString& key) {
    // Walks the whole tree in order and returns the first item whose key matches, or nullptr when
    // none does.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tv)); *it; ++it)
        if ((*it)->data(0, KeyRole).toString() == key) return *it;
    return nullptr;
}

} // namespace usertree
