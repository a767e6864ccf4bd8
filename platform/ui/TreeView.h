#pragma once
#include "ui/WindowsOnly.h"
// A tree view whose nodes carry a unique key, a tag and a text, in the manner
// of the classic tree control: adding a node with a key the tree already holds
// fails, the Expand event fires when a node opens and NodeClick when one is
// clicked, or whenever another node is highlighted, by the user (arrows,
// Home/End, PageUp/PageDown, a name typed, a press dragged to another node)
// or by the program (SetCurrentNode), once per move (ui/EntryView.h); Enter,
// the main one or the keypad's, clicks the current node.
#include "ui/EntryView.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace ui {

using TreeNode = QTreeWidgetItem;

class TreeView : public EntryView {
    Q_OBJECT
  public:
    explicit TreeView(QWidget* parent = nullptr);

    // Adds a node as the last root node (parent null) or the last child of
    // parent. An empty key means no key. Throws std::runtime_error when the key
    // is already used in this tree.
    TreeNode* AddNode(TreeNode* parent, const QString& key, const QString& text);
    // Removes the node with all of its children (their keys become free).
    void RemoveNode(TreeNode* node);
    // Removes every node.
    void Clear();

    int RootCount() const { return topLevelItemCount(); }
    TreeNode* Root(int i) const { return topLevelItem(i); }
    TreeNode* FindKey(const QString& key) const { return keys_.value(key, nullptr); }
    int NodeCount() const { return keys_.size(); } // nodes with a key

    static QString Text(const TreeNode* n) { return n ? n->text(0) : QString(); }
    static QString Key(const TreeNode* n) { return n ? n->data(0, Qt::UserRole + 1).toString() : QString(); }
    static QString Tag(const TreeNode* n) { return n ? n->data(0, Qt::UserRole).toString() : QString(); }
    static void SetTag(TreeNode* n, const QString& tag) { n->setData(0, Qt::UserRole, tag); }
    static TreeNode* FirstChild(const TreeNode* n) { return n && n->childCount() ? n->child(0) : nullptr; }

    // ---- code and test helpers ------------------------------------------------------
    // Opens the node as the user's click on its expand mark does (raises Expand
    // when it was closed).
    void ExpandNode(TreeNode* n);
    void CollapseNode(TreeNode* n);
    // Simulates the user's click on a node: makes it current and raises
    // NodeClick (asking first where the tree's picks replace unsaved input),
    // also when it is the node shown.
    void ClickNode(TreeNode* n);
    // The program highlights the node (none: no node): NodeClick comes when
    // it is another node than the one shown.
    void SetCurrentNode(TreeNode* n);

  signals:
    void Expand(ui::TreeNode* node);
    void NodeClick(ui::TreeNode* node);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void raiseClick(QTreeWidgetItem* n) override { emit NodeClick(n); }

  private:
    void forgetKeys(TreeNode* n);
    QHash<QString, TreeNode*> keys_;
};

} // namespace ui
