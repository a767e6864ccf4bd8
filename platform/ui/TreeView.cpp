#include "ui/TreeView.h"

#include <QKeyEvent>

#include <stdexcept>

namespace ui {

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) { emit Expand(n); });
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n, int) { emit NodeClick(n); });
}

TreeNode* TreeView::AddNode(TreeNode* parent, const QString& key, const QString& text) {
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
    if (!k.isEmpty() && keys_.value(k) == n) keys_.remove(k);
    for (int i = 0; i < n->childCount(); ++i)
        forgetKeys(n->child(i));
}

void TreeView::RemoveNode(TreeNode* node) {
    if (!node) return;
    forgetKeys(node);
    delete node;
}

void TreeView::Clear() {
    keys_.clear();
    clear();
}

void TreeView::ExpandNode(TreeNode* n) {
    if (n && !n->isExpanded()) n->setExpanded(true);
}

void TreeView::CollapseNode(TreeNode* n) {
    if (n) n->setExpanded(false);
}

template <class Handle> void TreeView::followKeys(Handle handle) {
    const TreeNode* before = currentItem();
    const bool wasSelected = before && before->isSelected();
    handle();
    TreeNode* after = currentItem();
    if (after && after->isSelected() && (after != before || !wasSelected)) emit NodeClick(after);
}

void TreeView::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier &&
        currentItem()) {
        ClickNode(currentItem());
        e->accept();
        return;
    }
    followKeys([&] { QTreeWidget::keyPressEvent(e); });
}

void TreeView::inputMethodEvent(QInputMethodEvent* e) {
    followKeys([&] { QTreeWidget::inputMethodEvent(e); });
}

void TreeView::ClickNode(TreeNode* n) {
    if (!n) return;
    setCurrentItem(n);
    emit NodeClick(n);
}

} // namespace ui
