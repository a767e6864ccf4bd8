/*
 * Tests the category tree over info_bj. The fixture's cls inserts one class row. Each test then
 * builds a CategoryTree on a TreeView with four levels and a callback that fills a ListView from a
 * node's condition, and expands and clicks nodes to check keys, condition tags, loading behind a
 * stub child, and the rows listed. The last test calls IniTrv and TrvExpand directly to check how
 * failures are shown and that keys stay unique.
 */
#include "masterdata/CategoryTree.h"
#include "shell/Globals.h"
#include "shell/windows/ListFill.h"
#include "tests/support/TestDb.h"
#include "masterdata/windows/Trv.h"
#include "ui/MsgBox.h"

using ui::TreeView;

class Trees : public testdb::DbTest {
  protected:
    // Values are inserted by position, so nj and wl go before fl; name fills two columns, and the
    // last two get '' and 40. The tests show jb becoming 级别, fl 分类, nj 年级 and wl 文理类型; jb is a
    // Variant so a null can be passed.
    void cls(const char* id, const char* name, const db::Variant& jb, const char* fl, const char* nj,
             const char* wl = "") {
        Cnn.Execute("insert into info_bj values (?,?,?,?,?,?,?,?,?)",
                    {id, name, jb, nj, wl, fl, name, "", 40});
    }
    // The level columns from root to leaf; their order fixes the key chain and the order of terms
    // in a tag.
    const QStringList levels{"级别", "分类", "年级", "文理类型"};
};

TEST_F(Trees, LazyLevelsQuotesAndLists) {
    cls("{1}", "一班", "初中", "重点", "1", "理");
    cls("{2}", "二班", "初中", "普通", "1");
    cls("{3}", "三班", "高'中", "重点", "2");
    TreeView trv;
    ui::ListView lst;
    // The callback gets the clicked node's condition, and viewlst lists the matching info_bj rows
    // in lst.
    CategoryTree tree(&trv, "info_bj", levels,
                      [&](const cond::Where& tag) { viewlst(tag, "info_bj", &lst); });
    tree.Rebuild();
    ASSERT_EQ(trv.RootCount(), 2);
    // A root key is '$' plus the raw value with its quote kept, while the tag below doubles the
    // quote.
    ui::TreeNode* high = trv.FindKey("$高'中");
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(TreeView::Tag(high), "级别='高''中'");
    // stub child only, until the first expansion
    ASSERT_EQ(high->childCount(), 1);
    EXPECT_TRUE(TreeView::Text(high->child(0)).isEmpty());
    trv.ExpandNode(high);
    // Expanding replaces the stub with the one real child, so the count stays 1.
    ASSERT_EQ(high->childCount(), 1);
    EXPECT_EQ(TreeView::Text(high->child(0)), "分类:重点");
    trv.ClickNode(high->child(0));
    ASSERT_EQ(lst.Count(), 1);
    EXPECT_EQ(ui::ListView::Text(lst.Item(0)), "三班");

    // the last level has no expand mark
    ui::TreeNode* mid = trv.FindKey("$初中");
    trv.ExpandNode(mid);
    // A deeper key is the value, '$', then the parent's key, so 重点 under $初中 gives 重点$$初中.
    ui::TreeNode* key = trv.FindKey("重点$$初中");
    trv.ExpandNode(key);
    ui::TreeNode* grade = trv.FindKey("1$重点$$初中");
    ASSERT_NE(grade, nullptr);
    trv.ExpandNode(grade);
    ui::TreeNode* stream = trv.FindKey("理$1$重点$$初中");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->childCount(), 0);
    // The tag joins one term per level with " and ", from the deepest level up.
    EXPECT_EQ(TreeView::Tag(stream), "文理类型='理' and 年级='1' and 分类='重点' and 级别='初中'");

    // a second expansion loads nothing: a class added meanwhile does not show
    cls("{4}", "四班", "初中", "竞赛", "3");
    trv.CollapseNode(mid);
    trv.ExpandNode(mid);
    // Only 重点 and 普通: the new 竞赛 row is not loaded.
    EXPECT_EQ(mid->childCount(), 2);
    // building the first level again empties the tree, loaded levels included
    tree.Rebuild();
    EXPECT_EQ(trv.FindKey("重点$$初中"), nullptr);
    // After Rebuild, $初中 again holds a single stub child.
    EXPECT_EQ(trv.FindKey("$初中")->childCount(), 1);
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

TEST_F(Trees, NullAndEmptyValuesMakeOneNode) {
    cls("{1}", "一班", "", "重点", "1");
    cls("{2}", "二班", db::Variant(), "重点", "2");
    cls("{3}", "三班", "初中", "重点", "1");
    TreeView trv;
    ui::ListView lst;
    CategoryTree tree(&trv, "info_bj", levels,
                      [&](const cond::Where& tag) { viewlst(tag, "info_bj", &lst); });
    tree.Rebuild();
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    ASSERT_EQ(trv.RootCount(), 2);
    // An empty and a null 级别 share one node keyed "$" and labelled "级别:".
    ui::TreeNode* empty = trv.FindKey("$");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(TreeView::Text(empty), "级别:");
    trv.ClickNode(empty);
    EXPECT_EQ(lst.Count(), 2); // both the empty and the absent 级别
    trv.ExpandNode(empty);
    // Both rows fall under the one 分类 value 重点, so the child lists both.
    ASSERT_EQ(empty->childCount(), 1);
    trv.ClickNode(empty->child(0));
    EXPECT_EQ(lst.Count(), 2);
}

// Root keys "$a" and "$$a" differ only by a leading '$', yet each expansion must load its own
// single child.
TEST_F(Trees, ValuesWithDollarSignsLoadTheirSubtrees) {
    cls("{1}", "一班", "a", "", "1");
    cls("{2}", "二班", "$a", "重点", "1");
    TreeView trv;
    ui::ListView lst;
    CategoryTree tree(&trv, "info_bj", levels,
                      [&](const cond::Where& tag) { viewlst(tag, "info_bj", &lst); });
    tree.Rebuild();
    ASSERT_EQ(trv.RootCount(), 2);
    for (int i = 0; i < 2; ++i) {
        trv.ExpandNode(trv.Root(i));
        ASSERT_EQ(trv.Root(i)->childCount(), 1);
        trv.ClickNode(trv.Root(i)->child(0));
        EXPECT_EQ(lst.Count(), 1);
    }
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

TEST_F(Trees, FailuresAreShownAndTheTreeStaysUsable) {
    TreeView trv;
    // A missing table gives one 警告 box with the vbCritical style, and the tree stays enabled and
    // empty.
    IniTrv(&trv, "级别", "no_such_table", "级别", true, false, nullptr, 0);
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, "警告");
    EXPECT_EQ(ui::msgtest::Shown()[0].style & ui::vbCritical, ui::vbCritical);
    EXPECT_TRUE(trv.isEnabled());
    EXPECT_EQ(trv.RootCount(), 0);
    // an empty table gives an empty first level
    IniTrv(&trv, "级别", "info_bj", "级别", true, false, nullptr, 0);
    EXPECT_EQ(trv.RootCount(), 0);
    // a node whose rows were deleted meanwhile loses its stub and shows nothing
    cls("{1}", "一班", "初中", "重点", "1");
    IniTrv(&trv, "级别", "info_bj", "级别", true, false, nullptr, 0);
    Cnn.Execute("delete from info_bj");
    // Expanding after the rows are gone drops the stub and adds nothing.
    TrvExpand(&trv, levels, "info_bj", trv.Root(0));
    EXPECT_EQ(trv.Root(0)->childCount(), 0);
    // keys stay unique within a tree
    EXPECT_THROW(trv.AddNode(nullptr, "$初中", "x"), std::runtime_error);
}
