#include "TestDb.h"

#include "Globals.h"
#include "Helpers.h"
#include "ListFill.h"
#include "Main.h"
#include "sys/System.h"
#include "ui/MsgBox.h"

#include <QRegularExpression>
#include <QSet>
#include <QTreeWidget>

class Foundation : public testdb::DbTest {};

TEST(Guid, FormUniquenessAndFailureValue) {
    const QRegularExpression form("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$");
    QSet<QString> seen;
    for (int i = 0; i < 2000; ++i) {
        const QString g = CreateGUIDEx();
        ASSERT_EQ(g.size(), 38);
        ASSERT_TRUE(form.match(g).hasMatch()) << g.toStdString();
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 2000);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(CreateGUID())
                    .hasMatch());
    SetGuidFailureForTest(true);
    EXPECT_EQ(CreateGUID(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(CreateGUIDEx(), "{00000000-0000-0000-0000-000000000000}");
    SetGuidFailureForTest(false);
}

TEST_F(Foundation, FailedGuidMakesTheSecondInsertFailAtTheDatabase) {
    SetGuidFailureForTest(true);
    Cnn.Execute("INSERT INTO dm_zc VALUES (?,?)", {CreateGUIDEx(), "a"});
    EXPECT_THROW(Cnn.Execute("INSERT INTO dm_zc VALUES (?,?)", {CreateGUIDEx(), "b"}), db::DbError);
    SetGuidFailureForTest(false);
}

TEST(PyCode, ExamplesAndTableEdges) {
    struct Case {
        QString in, want;
    };
    const Case cases[] = {
        {"张三", "ZS"},       {"高一(3)班", "GY(3)B"}, {"王小明", "WXM"}, {"李 四", "L S"},
        {"abc", "ABC"},       {"初一2班", "CY2B"},     {"亍", "亍"},       {"", ""},
        {"啊", "A"},          // B0A1, first of the table
        {"座", "Z"},          // D7F9, last of level 1
        {"薄", "B"},          // B0A1..: 薄 B1A1 (B)
        {"芭", "B"},          // B0C5, first B
        {"澳", "A"},          // B0C4, last A
        {"哦", "O"},          {"（", "（"},          {"ａ", "Ａ"},       {"€", "€"},
        {"😀", "??"},          {"語", "Z"} /* GBK D55A falls inside the Z range */, {"한", "?"},           {"高三", "GS"},
    };
    for (const Case& c : cases) {
        const QString got = GetPyCode(c.in);
        EXPECT_EQ(got, c.want) << c.in.toStdString() << " -> " << got.toStdString();
        EXPECT_EQ(got.size(), c.in.size());
    }
}

TEST(CheckAll, FlagOneChecksAnythingElseUnchecks) {
    QTreeWidget list;
    CheckAllItems(1, &list); // empty list: nothing happens
    for (int i = 0; i < 3; ++i) {
        auto* it = new QTreeWidgetItem(&list, QStringList{QString::number(i)});
        it->setCheckState(0, i == 1 ? Qt::Checked : Qt::Unchecked);
    }
    CheckAllItems(1, &list);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list.topLevelItem(i)->checkState(0), Qt::Checked);
    CheckAllItems(2, &list);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list.topLevelItem(i)->checkState(0), Qt::Unchecked);
}

TEST(DbPath, FolderAndFileWithOneSeparator) {
    EXPECT_EQ(DbPathIn("/opt/排课"), "/opt/排课/qv_nb");
    EXPECT_EQ(DbPathIn("/opt/排课/"), "/opt/排课/qv_nb");
    EXPECT_EQ(DbPathIn("/"), "/qv_nb");
    sys::SetProgramDir("/srv/tolvane");
    EXPECT_EQ(GetDbPath(), "/srv/tolvane/qv_nb");
    sys::SetProgramDir(QString());
}

TEST_F(Foundation, MainOpensTheDatabaseAndLeavesModelEmpty) {
    Cnn.Close();
    EXPECT_EQ(Main(), 0);
    EXPECT_TRUE(Cnn.IsOpen());
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    EXPECT_EQ(S_Xn, "");
    EXPECT_EQ(XnId, "");
    EXPECT_FALSE(ModelChosen());
}

TEST_F(Foundation, MainFailsWithTheErrorTextWhenThePasswordIsWrong) {
    Cnn.Close();
    sys::WriteSetting("DatabasePassword", "another", dir());
    bool shown = false;
    SetStartupWindows([] {});
    EXPECT_NE(Main(), 0);
    SetStartupWindows(nullptr);
    EXPECT_FALSE(Cnn.IsOpen());
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_TRUE(ui::msgtest::Shown()[0].text.contains("密码")) << ui::msgtest::Shown()[0].text.toStdString();
    EXPECT_EQ(ui::msgtest::Shown()[0].title, "Tolvane");
    EXPECT_FALSE(shown);
}

TEST_F(Foundation, MainFailsWhenTheFileIsMissing) {
    Cnn.Close();
    QFile::remove(dbPath());
    EXPECT_NE(Main(), 0);
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_TRUE(ui::msgtest::Shown()[0].text.contains("找不到"));
}
