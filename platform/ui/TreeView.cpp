/*
 * Builds a one-column keyed tree on top of EntryView. AddNode records each non-empty key in keys_
 * so that a second use of it throws, and RemoveNode and Clear drop the keys of the nodes they
 * remove, so FindKey and NodeCount stay in step with the nodes. Moves of the highlight that the
 * program makes (removal, SetCurrentNode) run inside programMove. Enter and ClickNode go through
 * clickEntry, which reaches NodeClick by way of raiseClick.
 */
#include "ui/TreeView.h"

#include "ui/Keys.h"

#include <QKeyEvent>

#include <stdexcept>

namespace ui {

TreeView::TreeView(QWidget* parent) : EntryView(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* n) { asProgram([&] { emit Expand(n); }); });
}

TreeNode* TreeView::AddNode(TreeNode* parent, const QString& key, const QString& text) {
    // The check runs before the item is made, so a duplicate key throws without leaving a node in
    // the tree or an entry in keys_.
    if (!key.isEmpty() && keys_.contains(key))
        throw std::runtime_error(QStringLiteral("关键字不唯一: %1").arg(key).toStdString());
    auto* n = new QTreeWidgetItem();
    n->setText(0, text);
    if (!key.isEmpty()) {
        n->setData(0, Qt::UserRole + 1, key);
        keys_.insert(key, n);
    }
    if (parent)
        parent->addChild(n);
    else
        addTopLevelItem(n);
    return n;
}

void TreeView::forgetKeys(TreeNode* n) {
    const QString k = Key(n);
    // Only an entry that points at this very node is dropped; the walk goes down through every
    // child because deleting a node takes its whole subtree with it.
    if (!k.isEmpty() && keys_.value(k) == n) keys_.remove(k);
    for (int i = 0; i < n->childCount(); ++i)
        forgetKeys(n->child(i));
}

void TreeView::RemoveNode(TreeNode* node) {
    if (!node) return;
    forgetKeys(node);
    // a node removed takes the highlight with it (also from a node below it)
    programMove([&] {
        // Walking up from the current item finds the node whether it is highlighted itself or one
        // of its descendants is; NoUpdate leaves the selection as it is.
        for (QTreeWidgetItem* n = currentItem(); n; n = n->parent())
            if (n == node) {
                setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
                break;
            }
        delete node;
    });
}

void TreeView::Clear() {
    // The keys go first, so no entry is left pointing at an item that clear() deletes.
    keys_.clear();
    clear();
}

void TreeView::ExpandNode(TreeNode* n) {
    if (n && !n->isExpanded()) n->setExpanded(true);
}

void TreeView::CollapseNode(TreeNode* n) {
    if (n) n->setExpanded(false);
}

void TreeView::keyPressEvent(QKeyEvent* e) {
    // Enter acts only when a node is current; otherwise the key goes on to EntryView.
    if (IsEnter(e) && currentItem()) {
        ClickNode(currentItem());
        e->accept();
        return;
    }
    EntryView::keyPressEvent(e);
}

void TreeView::ClickNode(TreeNode* n) {
    clickEntry(n, [&] { setCurrentItem(n); });
}

void TreeView::SetCurrentNode(TreeNode* n) {
    programMove([&] {
        setCurrentItem(n);
        if (n) scrollToItem(n);
    });
}

} // namespace ui
