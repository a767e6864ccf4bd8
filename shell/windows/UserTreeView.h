#pragma once
#include "ui/WindowsOnly.h"
// The user tree (module > role > user) as the rights editor and the user
// manager show it: one fill and one lookup for both windows.
#include "shell/Users.h"

#include <QTreeWidget>
#include <vector>

namespace usertree {

constexpr int KeyRole = Qt::UserRole;
constexpr int TagRole = Qt::UserRole + 1;
constexpr int QxRole = Qt::UserRole + 2;
constexpr int AdminRole = Qt::UserRole + 3;
constexpr int UserIdRole = Qt::UserRole + 4;

// Empties the tree and adds the nodes, each under its parent by key.
void Fill(QTreeWidget* tv, const std::vector<users::TreeNode>& nodes);
QTreeWidgetItem* NodeByKey(const QTreeWidget* tv, const QString& key);

} // namespace usertree
