#pragma once
#include "ui/WindowsOnly.h"
// The lazily loaded category tree: IniTrv fills a level (the first one, or
// the children of a node at its first expansion), TrvExpand loads the next
// level below an opened node, and a node click hands the node's condition to
// the window's list filler.
#include "condbuilder/Where.h"
#include "ui/TreeView.h"

#include <QString>
#include <QStringList>
#include <functional>

// Builds the first level (S_Start true, the tree is emptied first) or the
// children of S_node. Nodes of a level that is not the last (S_End false)
// get one stub child so they show the expand mark. Every failure is shown
// under "警告" and the tree is usable again afterwards.
void IniTrv(ui::TreeView* Trv, const QString& Title, const QString& S_Tbname, const QString& Name,
            bool S_Start, bool S_End, ui::TreeNode* S_node, int S_Icon = 0);

// Loads the level after the one the node belongs to, as the tree's level
// order gives it; nothing for a node of the last level.
void TrvExpand(ui::TreeView* Trv, const QStringList& levels, const QString& table, ui::TreeNode* node);

// A category tree of a window: its table, its levels and what a node click
// lists (TrvNodeView).
class CategoryTree {
  public:
    using NodeView = std::function<void(const cond::Where& tag)>;
    CategoryTree(ui::TreeView* tree, QString table, QStringList levels, NodeView nodeView);
    // Builds the first level again (the tree is emptied first).
    void Rebuild();
    ui::TreeView* Tree() const { return tree_; }

  private:
    ui::TreeView* tree_;
    QString table_;
    QStringList levels_;
    NodeView nodeView_;
};
