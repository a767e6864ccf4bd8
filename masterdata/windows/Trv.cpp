/*
 * Fills a lazily loaded category tree from TrvLoadLevel, tagging each node with the SQL of its
 * condition. A first expansion replaces a node's empty stub child with its real children.
 * TrvExpand finds the next level from the node's text. CategoryTree connects the tree's expand and
 * click signals to these functions and to its list filler.
 */
#include "masterdata/windows/Trv.h"

#include "masterdata/CategoryTree.h"
#include "shell/Globals.h"
#include "ui/Guard.h"

#include <utility>

void IniTrv(ui::TreeView* Trv, const QString& Title, const QString& S_Tbname, const QString& Name,
            bool S_Start, bool S_End, ui::TreeNode* S_node, int S_Icon) {
    Q_UNUSED(S_Icon); // no caller shows images
    if (!Trv) return;
    // A tree switched off gives its focus away: one opened from the keyboard
    // takes it back, so the keys stay in the tree.
    const bool focused = Trv->hasFocus();
    // The tree is switched off during loading and on again after the guarded block, also when that
    // block returns early.
    Trv->setEnabled(false);
    ui::Guard([&] {
        std::vector<TrvNodeSpec> nodes;
        if (S_Start) {
            Trv->Clear();
            nodes = TrvLoadLevel(Cnn, Title, S_Tbname, Name, true);
        } else {
            ui::TreeNode* first = ui::TreeView::FirstChild(S_node);
            // A first child with text means the children are loaded; only an empty-text stub still
            // needs loading.
            if (!first || !ui::TreeView::Text(first).isEmpty()) return; // no stub child: loaded already
            Trv->RemoveNode(first);
            nodes = TrvLoadLevel(Cnn, Title, S_Tbname, Name, false, ui::TreeView::Key(S_node),
                                 cond::Where::OfTreeNode(ui::TreeView::Tag(S_node)));
        }
        for (const TrvNodeSpec& node : nodes) {
            ui::TreeNode* n = Trv->AddNode(S_Start ? nullptr : S_node, node.key, node.text);
            ui::TreeView::SetTag(n, node.tag.Sql());
            if (!S_End) Trv->AddNode(n, QString(), QString());
        }
    });
    Trv->setEnabled(true);
    if (focused) Trv->setFocus();
}

void TrvExpand(ui::TreeView* Trv, const QStringList& levels, const QString& table, ui::TreeNode* node) {
    if (!Trv || !node) return;
    const QString text = ui::TreeView::Text(node);
    // Example: with levels {"A","B","C"}, a node "B:x" gives i=1, loads "C", and passes S_End true
    // because i+2 equals 3.
    const int colon = text.indexOf(QLatin1Char(':'));
    const QString level = colon >= 0 ? text.left(colon) : text;
    const int i = levels.indexOf(level);
    if (i < 0 || i + 1 >= levels.size()) return;
    const QString next = levels[i + 1];
    IniTrv(Trv, next, table, next, false, i + 2 == levels.size(), node, 0);
}

CategoryTree::CategoryTree(ui::TreeView* tree, QString table, QStringList levels, NodeView nodeView)
    : tree_(tree), table_(std::move(table)), levels_(std::move(levels)), nodeView_(std::move(nodeView)) {
    ui::OnSignal(tree_, &ui::TreeView::Expand, tree_,
                 [this](ui::TreeNode* n) { TrvExpand(tree_, levels_, table_, n); });
    // The click hands on the node's stored tag as a condition; a node with an empty key lists
    // nothing.
    ui::OnSignal(tree_, &ui::TreeView::NodeClick, tree_, [this](ui::TreeNode* n) {
        // the stub child has no condition and lists nothing
        if (n && nodeView_ && !ui::TreeView::Key(n).isEmpty())
            nodeView_(cond::Where::OfTreeNode(ui::TreeView::Tag(n)));
    });
}

void CategoryTree::Rebuild() {
    if (levels_.isEmpty()) return;
    IniTrv(tree_, levels_[0], table_, levels_[0], true, levels_.size() == 1, nullptr, 0);
}
