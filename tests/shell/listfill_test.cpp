#include "TestDb.h"

#include "Globals.h"
#include "ListFill.h"
#include "ui/MsgBox.h"

using ui::ListView;

class ListFill : public testdb::DbTest {
protected:
    void addModel(const char* id, const char* xn) {
        Cnn.Execute("INSERT INTO sz_xn VALUES (?,?,?,?,?,?)", {id, xn, "1", "甲", "2026-09-01", Variant()});
    }
    using Variant = db::Variant;
};

TEST_F(ListFill, RowsTagsSubItemsAndNulls) {
    addModel("{a}", "2026-2027");
    addModel("{b}", "2027-2028");
    ListView l;
    viewlst(" 1=1 ", "sz_xn", &l, ViewlstOption::HeadersFirst);
    ASSERT_EQ(l.ColumnCount(), 5);
    EXPECT_EQ(l.ColumnCaption(0), "学年");
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(ListView::Text(l.Item(0)), "2026-2027");
    EXPECT_EQ(ListView::TagText(l.Item(0)), "{a}");
    EXPECT_EQ(ListView::SubItem(l.Item(0), 3), "2026-09-01");
    EXPECT_EQ(ListView::SubItem(l.Item(0), 4), ""); // Null shows empty
    EXPECT_EQ(l.SelectedItem(), l.Item(0));          // first row selected after a fill
    viewlst(" 1=1 ", "sz_xn", &l, ViewlstOption::HeadersFirst);
    EXPECT_EQ(l.Count(), 2); // no duplicates on refill
    EXPECT_EQ(l.ColumnCount(), 5);
}

TEST_F(ListFill, PlaceholderRows) {
    ListView l;
    viewlst(" 1=1 ", "sz_xn", &l, ViewlstOption::ModelEditor);
    ASSERT_EQ(l.Count(), 1);
    EXPECT_TRUE(IsPlaceholder(l.Item(0)));
    EXPECT_EQ(ListView::ForeColor(l.Item(0), 0), QColor(255, 0, 0));
    EXPECT_EQ(ListView::ForeColor(l.Item(0), 1), QColor(Qt::black));
    EXPECT_EQ(ListView::SubItem(l.Item(0), 2), "--");
    addModel("{a}", "2026-2027");
    viewlst(" 1=1 ", "sz_xn", &l, ViewlstOption::ModelEditor);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(ListView::ForeColor(l.Item(1), 1), QColor(255, 0, 0));
    EXPECT_EQ(l.SelectedItem(), l.Item(0));

    ListView c;
    Cnn.Execute("INSERT INTO dm_zc VALUES ('{z}', '教授')");
    viewlst(" 1=1 ", "dm_zc", &c, ViewlstOption::CodeTable);
    EXPECT_EQ(c.ColumnCount(), 1);
    EXPECT_EQ(c.ColumnCaption(0), "职称");
    ASSERT_EQ(c.Count(), 2);
    EXPECT_EQ(ListView::Text(c.Item(1)), "添加新记录");
    EXPECT_EQ(ListView::TagText(c.Item(1)), "\t");
}

TEST_F(ListFill, CheckedOptionAndErrors) {
    addModel("{a}", "2026-2027");
    ListView l;
    viewlst(" 1=1 ", "sz_xn", &l, ViewlstOption::Checked);
    ASSERT_EQ(l.Count(), 1);
    EXPECT_TRUE(ListView::Checked(l.Item(0)));
    viewlst(" 1=1 ", "no_such_table", &l, ViewlstOption::Plain);
    EXPECT_EQ(l.Count(), 1); // the list keeps what it showed
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, "警告");
    EXPECT_TRUE(ui::msgtest::Shown()[0].text.contains("no_such_table"));
}
