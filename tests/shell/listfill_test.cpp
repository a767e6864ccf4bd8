/*
 * Tests viewlst, which fills a ui::ListView from a table or a derived table under a condition, and
 * the list text order that lists sort by. The ViewlstOption passed decides whether headers are
 * rebuilt, whether a placeholder row is added and in what colours, and whether rows are ticked.
 * Each ListFill test puts rows into sz_xn or dm_zc through Cnn, fills a list, and then reads
 * texts, tags, sub-items, colours, selection and signals. Any warnings viewlst shows are read back
 * from ui::msgtest::Shown(). The ListTextOrder test checks that the keys agree with
 * CompareListText, then sorts real lists both ways.
 */
#include "tests/support/TestDb.h"

#include "shell/Globals.h"
#include "shell/ListText.h"
#include "shell/windows/ListFill.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

using ui::ListView;

class ListFill : public testdb::DbTest {
  protected:
    // Inserts a model with six values: the id, which the list keeps as the row tag, then the given
    // 学年, term "1", name 甲, a start date, and a null end date. Variant is declared below this
    // method, but member bodies see the whole class, so the alias resolves.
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
    // sz_xn has six columns, and the id goes into the tag rather than a column, so 6 - 1 = 5
    // columns are shown, starting with 学年.
    ASSERT_EQ(l.ColumnCount(), 5);
    EXPECT_EQ(l.ColumnCaption(0), "学年");
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(ListView::Text(l.Item(0)), "2026-2027");
    EXPECT_EQ(ListView::TagText(l.Item(0)), "{a}");
    EXPECT_EQ(ListView::SubItem(l.Item(0), 3), "2026-09-01");
    EXPECT_EQ(ListView::SubItem(l.Item(0), 4), ""); // Null shows empty
    EXPECT_EQ(l.SelectedItem(), l.Item(0));         // first row selected after a fill
    // A second fill must clear the old rows and headers first, or the count would double to 4.
    viewlst(" 1=1 ", "sz_xn", &l, ViewlstOption::HeadersFirst);
    EXPECT_EQ(l.Count(), 2); // no duplicates on refill
    EXPECT_EQ(l.ColumnCount(), 5);
}

TEST_F(ListFill, PlaceholderRows) {
    ListView l;
    // With no models, ModelEditor still gives one row, the placeholder, so the user has something
    // to pick for a new record.
    viewlst(" 1=1 ", "sz_xn", &l, ViewlstOption::ModelEditor);
    ASSERT_EQ(l.Count(), 1);
    EXPECT_TRUE(IsPlaceholder(l.Item(0)));
    EXPECT_EQ(ListView::ForeColor(l.Item(0), 0), QColor(255, 0, 0));
    // On an empty table only the first column of the placeholder is red; once a model exists, the
    // check at 349 expects column 1 red as well.
    EXPECT_EQ(ListView::ForeColor(l.Item(0), 1), QColor(Qt::black));
    EXPECT_EQ(ListView::SubItem(l.Item(0), 2), "--");
    addModel("{a}", "2026-2027");
    viewlst(" 1=1 ", "sz_xn", &l, ViewlstOption::ModelEditor);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(ListView::ForeColor(l.Item(1), 1), QColor(255, 0, 0));
    // Selection lands on the first real model, not on the trailing placeholder.
    EXPECT_EQ(l.SelectedItem(), l.Item(0));

    ListView c;
    Cnn.Execute("INSERT INTO dm_zc VALUES ('{z}', '教授')");
    // dm_zc holds an id and one text, so CodeTable shows a single captioned column and appends a
    // placeholder row tagged with a tab.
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
    // The failing query must leave the one row from the Checked fill in place and show exactly one
    // warning naming the table.
    viewlst(" 1=1 ", "no_such_table", &l, ViewlstOption::Plain);
    EXPECT_EQ(l.Count(), 1); // the list keeps what it showed
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, "警告");
    EXPECT_TRUE(ui::msgtest::Shown()[0].text.contains("no_such_table"));
}

TEST_F(ListFill, RejectedConditionKeepsRebuiltHeadersAndNoItems) {
    addModel("{a}", "2026-2027");
    ListView l;
    viewlst(" 1=1 ", "sz_xn", &l, ViewlstOption::Plain);
    ASSERT_EQ(l.Count(), 1);
    // The header query succeeds, so the headers are rebuilt and the old row is removed; only then
    // does the condition fail, giving 5 columns, 0 rows and an information message.
    viewlst(" no_such_column = 1 ", "sz_xn", &l, ViewlstOption::HeadersFirst);
    EXPECT_EQ(l.ColumnCount(), 5);
    EXPECT_EQ(l.Count(), 0);
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbInformation);
    // an unknown table with headers first: the header query fails before anything is removed
    viewlst(" 1=1 ", "sz_xn", &l, ViewlstOption::Plain);
    viewlst(" 1=1 ", "no_such_table", &l, ViewlstOption::HeadersFirst);
    EXPECT_EQ(l.ColumnCount(), 5);
    EXPECT_EQ(l.Count(), 1);
}

TEST_F(ListFill, ConditionAndDerivedTableAndModelPlaceholderCells) {
    addModel("{a}", "2026-2027");
    addModel("{b}", "2027-2028");
    ListView l;
    // The condition is applied to the derived table t. Its id becomes the tag, so the two
    // remaining columns are shown and row {b} is the only one with 学年 2027-2028.
    viewlst(" 学年 = '2027-2028' ", "(select id, 学年, 排课名称 from sz_xn) t", &l,
            ViewlstOption::HeadersFirst);
    ASSERT_EQ(l.Count(), 1);
    EXPECT_EQ(ListView::TagText(l.Item(0)), "{b}");
    EXPECT_EQ(l.ColumnCount(), 2);
    EXPECT_EQ(ListView::SubItem(l.Item(0), 1), "甲");

    viewlst(" 1=1 ", "sz_xn", &l, ViewlstOption::ModelEditor);
    // Two models plus the placeholder give 3 rows, with the placeholder last at index 2; all four
    // of its sub-items show "--", and its first and last columns are red.
    ASSERT_EQ(l.Count(), 3);
    ui::ListItem* ph = l.Item(2);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(ListView::SubItem(ph, k), "--");
    EXPECT_EQ(ListView::ForeColor(ph, 0), QColor(255, 0, 0));
    EXPECT_EQ(ListView::ForeColor(ph, 4), QColor(255, 0, 0));
    EXPECT_EQ(ListView::Text(ph), "添加新记录");
}

TEST_F(ListFill, FillChecksSilentlyAndUserChecksAreReported) {
    addModel("{a}", "2026-2027");
    addModel("{b}", "2027-2028");
    ListView l;
    int checks = 0;
    // Counts every ItemCheck, so the check at 420 can prove that ticking rows during a fill is
    // silent.
    QObject::connect(&l, &ListView::ItemCheck, [&](ui::ListItem*) { ++checks; });
    viewlst(" 1=1 ", "sz_xn", &l, ViewlstOption::Checked);
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(l.CheckedItems().size(), 2);
    // Changing a check state from code goes through the same path as a user click, so exactly one
    // signal follows.
    l.Item(1)->setCheckState(0, Qt::Unchecked); // as a click on the box does
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(l.CheckedItems().size(), 1);
}

TEST_F(ListFill, KeyboardMovesCountAsClicksAndSeveralRowsCanBeSelected) {
    addModel("{a}", "2026-2027");
    addModel("{b}", "2027-2028");
    addModel("{c}", "2028-2029");
    ListView l;
    viewlst(" 1=1 ", "sz_xn", &l, ViewlstOption::Plain);
    l.show();
    QStringList clicked;
    QObject::connect(&l, &ListView::ItemClick, [&](ui::ListItem* it) { clicked << ListView::TagText(it); });
    // After the fill row 0 is selected, so Down moves to row 1. The move is reported as an
    // ItemClick carrying that row's tag, {b}.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&l, &down);
    EXPECT_EQ(clicked, QStringList{"{b}"});
    EXPECT_EQ(ListView::TagText(l.SelectedItem()), "{b}");
    EXPECT_EQ(l.ColumnCaption(1), ""); // columns made for sub-items carry no numbered caption

    // Row 1 is still selected from the key press, so adding rows 0 and 2 makes 3.
    l.SetMultiSelect(true);
    l.Item(0)->setSelected(true);
    l.Item(2)->setSelected(true);
    EXPECT_EQ(l.SelectedItems().size(), 3);
}

// After each fill the columns are as wide as their longest texts: no
// "信息技术与通…" or "2026秋季高一…".
TEST_F(ListFill, ColumnsFitTheirContentsAfterEachFill) {
    // The end date is an empty string, so for column 5 only the caption's width is tested.
    Cnn.Execute("INSERT INTO sz_xn VALUES ('{a}', '2026-2027', '1', '2026秋季高一年级第一学期排课', "
                "'2026-09-01', '')");
    ListView l;
    l.resize(300, 200);
    for (int fill = 0; fill < 2; ++fill) {
        viewlst(" 1=1 ", "sz_xn", &l, ViewlstOption::HeadersFirst);
        // Narrowing column 2 by hand between fills means the second pass proves that every fill
        // widens the columns again, not only the first.
        l.setColumnWidth(2, 10); // narrowed by hand meanwhile
        // Lets pending layout work finish before the widths are read.
        QCoreApplication::processEvents();
        const QFontMetrics fm(l.font());
        for (int c = 0; c < l.ColumnCount(); ++c) {
            const QString longest = c == 0 ? ListView::Text(l.Item(0)) : ListView::SubItem(l.Item(0), c);
            EXPECT_GE(l.columnWidth(c), fm.horizontalAdvance(longest)) << c;
            EXPECT_GE(l.columnWidth(c), fm.horizontalAdvance(l.ColumnCaption(c))) << c;
        }
    }
}

// A list sorts by keys made once per row, in the order of list texts: the
// keys order as CompareListText does, text by text, and a list sorted by a
// heading, or given its rows after a sort, is in the order a stable sort by
// CompareListText gives, both ways: Chinese by pinyin (polyphones, surrogate
// pairs, full-width signs), numbers as texts, letters without regard to case
// and told apart by their codes, blanks and the empty text.
TEST(ListTextOrder, KeysOrderAsTheComparison) {
    // There are 57 texts, including 数学 twice, so equal keys occur and the stable order of equal
    // rows is tested too.
    const QStringList texts = {QStringLiteral("张三"),
                               QStringLiteral("李四"),
                               QStringLiteral("王五"),
                               QStringLiteral("张"),
                               QStringLiteral("章"),
                               QStringLiteral("长"),
                               QStringLiteral("重庆"),
                               QStringLiteral("重要"),
                               QStringLiteral("安"),
                               QStringLiteral("阿"),
                               QStringLiteral("吕"),
                               QStringLiteral("绿"),
                               QStringLiteral("lü"),
                               QStringLiteral("lu"),
                               QStringLiteral("〇"),
                               QStringLiteral("零"),
                               QStringLiteral("一"),
                               QStringLiteral("高一(2)班"),
                               QStringLiteral("高一(10)班"),
                               QStringLiteral("高一（2）班"),
                               QStringLiteral("初一"),
                               QStringLiteral("初二"),
                               QStringLiteral("数学"),
                               QStringLiteral("数学"),
                               QStringLiteral("数学A"),
                               QStringLiteral("数学a"),
                               QStringLiteral("数学 "),
                               QStringLiteral("10"),
                               QStringLiteral("9"),
                               QStringLiteral("009"),
                               QStringLiteral("１０"),
                               QStringLiteral("2"),
                               QStringLiteral("a"),
                               QStringLiteral("A"),
                               QStringLiteral("b"),
                               QStringLiteral("B"),
                               QStringLiteral("Ab"),
                               QStringLiteral("aB"),
                               QStringLiteral("é"),
                               QStringLiteral("e"),
                               QString(),
                               QStringLiteral(" "),
                               QStringLiteral("  "),
                               QStringLiteral("\t"),
                               QStringLiteral("-"),
                               QStringLiteral("_"),
                               QStringLiteral("#1"),
                               QStringLiteral("a-b"),
                               QStringLiteral("ab"),
                               QStringLiteral("\u200b"),
                               QStringLiteral("Ⅻ"),
                               QStringLiteral("½"),
                               QStringLiteral("㈠"),
                               QStringLiteral("😀"),
                               QStringLiteral("𠀀"),
                               QStringLiteral("语文老师12"),
                               QStringLiteral("语文老师3")};
    const sys::TextOrder& order = ListTextOrder();
    // Compare and CompareListText may return any magnitude, so only the signs are compared, across
    // all 57 × 57 = 3249 ordered pairs.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const QString& a : texts)
        for (const QString& b : texts)
            EXPECT_EQ(sign(order.KeyOf(a).Compare(order.KeyOf(b))), sign(CompareListText(a, b)))
                << a.toStdString() << " | " << b.toStdString();

    // Reads column 1, the sub-item that the rows are sorted by.
    const auto shown = [](const ListView& l) {
        QStringList out;
        for (int i = 0; i < l.Count(); ++i)
            out << l.Item(i)->text(1);
        return out;
    };
    for (const Qt::SortOrder direction : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        SCOPED_TRACE(direction == Qt::AscendingOrder ? "ascending" : "descending");
        QStringList expected = texts;
        // For a descending sort the comparator uses c > 0, so equal texts keep their insertion
        // order; the list must not reverse ties when it sorts descending.
        std::stable_sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
            const int c = CompareListText(a, b);
            return direction == Qt::AscendingOrder ? c < 0 : c > 0;
        });
        ListView l;
        l.SetSortable(ListTextOrder());
        for (const QString& t : texts)
            l.AddItem({QStringLiteral("行"), t}); // sorted by the sub-item
        l.Sort(1, direction);
        EXPECT_EQ(shown(l), expected);
        // Rows added after ClearItems must land in the sorted order, without a second call to
        // Sort.
        l.ClearItems(); // the list filled anew keeps its sort
        for (const QString& t : texts)
            l.AddItem({QStringLiteral("行"), t});
        EXPECT_EQ(shown(l), expected);
    }
    // what the order is: pinyin, and numbers as texts
    const QStringList some = {QStringLiteral("张"), QStringLiteral("9"), QStringLiteral("李"),
                              QStringLiteral("10"), QStringLiteral("王")};
    ListView l;
    l.SetSortable(ListTextOrder());
    for (const QString& t : some)
        l.AddItem(t);
    l.Sort(0, Qt::AscendingOrder);
    QStringList got;
    for (int i = 0; i < l.Count(); ++i)
        got << ListView::Text(l.Item(i));
    // Numbers compare as text, so "10" precedes "9" because '1' < '9'. Both come before the
    // Chinese, which orders by pinyin: li, wang, zhang.
    EXPECT_EQ(got, (QStringList{"10", "9", "李", "王", "张"}));
}
