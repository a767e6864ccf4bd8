#include "masterdata/ListSearch.h"
#include "masterdata/windows/LstSearch.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
struct SearchFixture : ::testing::Test {
    ui::ListView lst;
    QComboBox cmb;
    QLineEdit txt;
    QPushButton find;
    LstSearchRow row;
    void SetUp() override {
        lst.AddColumn("班级");
        lst.AddColumn("级别");
        lst.AddColumn("年级");
        const char* rows[][3] = {
            {"一班", "初中", "1"}, {"二班", "高中", "2"}, {"三班", "初中", "1"}, {"四班", "初中", "3"}};
        for (auto& r : rows) {
            auto* it = lst.AddItem(QString::fromUtf8(r[0]), QString::fromUtf8(r[0]));
            lst.SetSubItem(it, 1, QString::fromUtf8(r[1]));
            lst.SetSubItem(it, 2, QString::fromUtf8(r[2]));
        }
        cmb.addItems({"班级", "级别", "年级"});
        cmb.setCurrentIndex(-1);
        lst.SelectFirst();
        row = {&lst, &cmb, &txt, 0};
        BindSearchRow(row, &find);
    }
    int selected() const { return lst.IndexOf(lst.SelectedItem()); }
};
} // namespace

TEST_F(SearchFixture, FindNextWrapsAroundAfterTheLastMatch) {
    cmb.setCurrentIndex(1); // 级别
    txt.setText("初");      // type-ahead: first match, position 1
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(row.FindPos, 1);
    find.click();
    EXPECT_EQ(selected(), 2);
    find.click();
    EXPECT_EQ(selected(), 3);
    EXPECT_EQ(row.FindPos, 4);
    find.click(); // nothing after the last: selection stays, position back to 0
    EXPECT_EQ(selected(), 3);
    EXPECT_EQ(row.FindPos, 0);
    find.click(); // starts again at the top
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(row.FindPos, 1);
}

TEST_F(SearchFixture, PatternsInOtherColumnsAndFirstColumnPrefix) {
    cmb.setCurrentIndex(2); // 年级
    txt.setText("1?");      // "1" followed by one more character: no grade matches
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(row.FindPos, 0);
    txt.setText("3");
    EXPECT_EQ(selected(), 3);
    txt.setText(""); // empty text matches the first row
    EXPECT_EQ(selected(), 0);
    txt.setText("[4"); // not a valid pattern: matches nothing, no crash
    EXPECT_EQ(selected(), 0);
    cmb.setCurrentIndex(0); // first column: prefix of the row text
    txt.setText("三");
    EXPECT_EQ(selected(), 2);
}

TEST_F(SearchFixture, FilterCharactersNeverReachTheSearchAndPickingAColumnRestarts) {
    cmb.setCurrentIndex(1);
    txt.setText("高=");
    EXPECT_EQ(txt.text(), "高");
    EXPECT_EQ(selected(), 1);
    lst.SetSelectedItem(lst.Item(3));
    row.FindPos = 4;
    emit cmb.activated(1); // the user picks a column
    EXPECT_EQ(row.FindPos, 0);
    txt.blockSignals(true);
    txt.setText("初");
    txt.blockSignals(false);
    find.click();
    EXPECT_EQ(selected(), 0);
}

TEST_F(SearchFixture, NoColumnFindsAWholeSubItem) {
    txt.blockSignals(true);
    txt.setText("3");
    txt.blockSignals(false);
    find.click();
    EXPECT_EQ(selected(), 3);
    EXPECT_EQ(row.FindPos, 4);
}

TEST_F(SearchFixture, EmptyListStopsTheSearch) {
    lst.ClearItems();
    cmb.setCurrentIndex(1);
    txt.setText("初");
    find.click();
    EXPECT_EQ(lst.SelectedItem(), nullptr);
}

TEST(LstSort, EveryClickReversesTheListsDirection) {
    ui::ListView lst;
    lst.AddColumn("姓名");
    lst.AddColumn("课时");
    const char* rows[][2] = {{"张三", "9"}, {"李四", "10"}, {"王五", "2"}};
    for (auto& r : rows)
        lst.SetSubItem(lst.AddItem(QString::fromUtf8(r[0])), 1, QString::fromUtf8(r[1]));
    auto texts = [&](int col) {
        QStringList r;
        for (int i = 0; i < lst.Count(); ++i)
            r << lst.Item(i)->text(col);
        return r;
    };
    LstSort(&lst, 0); // first click: ascending, pinyin order
    EXPECT_EQ(texts(0), (QStringList{"李四", "王五", "张三"}));
    LstSort(&lst, 1); // another column: the direction reverses all the same
    EXPECT_EQ(texts(1), (QStringList{"9", "2", "10"}));
    LstSort(&lst, 1);
    EXPECT_EQ(texts(1), (QStringList{"10", "2", "9"})); // texts: 10 before 9
}

// With no row highlighted both searches stop, unless the row searches
// without one (a window whose commands leave the list adding): then they
// search from the top.
TEST_F(SearchFixture, NoRowHighlightedSearchesOnlyWhenTheRowSaysSo) {
    lst.SetSelectedItem(nullptr);
    cmb.setCurrentIndex(1); // 级别
    for (const bool without : {false, true}) {
        SCOPED_TRACE(without ? "without a highlight" : "stopping");
        row.WithoutHighlight = without;
        lst.SetSelectedItem(nullptr);
        row.FindPos = 0;
        txt.setText(without ? "高" : "高中");
        EXPECT_EQ(selected(), without ? 1 : -1);
        lst.SetSelectedItem(nullptr);
        row.FindPos = 0;
        find.click();
        EXPECT_EQ(selected(), without ? 1 : -1);
    }
}
