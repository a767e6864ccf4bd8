// The lesson-count statistics sheets and the completion rate.
#include "tests/printing/PrintFixture.h"
#include "printing/StatSheets.h"

#include <QHash>

using namespace printing;
using printtest::PrintTest;

namespace {

// One row of the RateText table: placed and planned are db::Variant so a null value can be given,
// and an empty expected text means no rate is shown.
struct RateCase {
    db::Variant placed, planned;
    const char* text;
};

// The rows show the rate is placed/planned×100, kept to at most two decimals with trailing zeros
// dropped. Exact ties round to an even last digit: 1/32 gives 3.125 and shows 3.12, while 3/32
// gives 9.375 and shows 9.38. A rate over 100% is kept (9/8 gives 112.5%). A null placed counts as
// 0, and a zero or null planned gives an empty text.
TEST(RateText, DecimalRoundingHalfToEven) {
    const RateCase cases[] = {
        {5, 6, "83.33%"}, {1, 2, "50%"},          {7, 7, "100%"},           {9, 8, "112.5%"},
        {8, 8, "100%"},   {1, 3, "33.33%"},       {2, 3, "66.67%"},         {1, 32, "3.12%"},
        {3, 32, "9.38%"}, {0, 5, "0%"},           {db::Variant(), 2, "0%"}, {0, 0, ""},
        {3, 0, ""},       {3, db::Variant(), ""}, {1, 7, "14.29%"},         {1, 8, "12.5%"},
        {1, 40, "2.5%"},  {0.5, 2, "25%"},
    };
    // Streaming both operands into the failure message names the row that failed.
    for (const RateCase& c : cases)
        EXPECT_EQ(RateText(c.placed, c.planned), QString::fromUtf8(c.text))
            << c.placed.toString().toStdString() << "/" << c.planned.toString().toStdString();
}

// The clause starts with one blank, so it can be appended after other SQL text without a
// separator. It reads the ids from temp.tj_ids, so they are never written into the SQL text.
TEST(TjWhere, OneBlankThenTheColumnAmongTheBoundIds) {
    EXPECT_EQ(TjWhere("js_id"), " js_id in (select id from temp.tj_ids)");
    EXPECT_EQ(TjWhere("bj_id"), " bj_id in (select id from temp.tj_ids)");
}

// The fixture gives 1班 plans of 4 and 2 lessons (6) and 2班 plans of 4 and 4 (8). Both classes use
// the same two teachers and subjects.
class StatisticsTest : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        Week(5, 4, 4, 0);
        TwoOfEach("1班", "2班", "A", "B");
        // 1班: 6 planned, 5 placed; 2班: 8 planned, 8 placed
        const QString a = Plan(c1, yw, zs, 4), b = Plan(c1, sx, ls, 2);
        // a gets all 4 of its lessons and b only 1 of its 2, which makes 1班's 5 placed.
        Lessons(a, 4);
        Lessons(b, 1, 5);
        const QString c = Plan(c2, yw, zs, 4), d = Plan(c2, sx, ls, 4);
        Lessons(c, 4);
        Lessons(d, 4, 5);
    }
    // Carries XnId and the S_Xn and S_Xq values the sheets read; the titles checked below show
    // them.
    ModelInfo model() const { return ModelInfo{XnId, S_Xn, S_Xq}; }
    // One sheet shared by the test, which is laid out again on each View call.
    sheet::Sheet s;
};

// The title sits in B1, merged across the nine heading columns B to J. The headings are in row 2
// and each ticked class gets one row from row 3.
TEST_F(StatisticsTest, ClassSheetRowsTitlesAndBorders) {
    ViewBjTj(Cnn, s, model(), QStringList{c1, c2}, bar);
    const xlsxread::Book b = Written(s);
    EXPECT_EQ(b.text("B1"), QStringLiteral("2005-2006学年 第1学期--班级课时统计"));
    EXPECT_TRUE(b.merges.contains("B1:J1"));
    EXPECT_TRUE(b.bold("B1"));
    const QStringList heads{"班级",     "级别",     "年级",     "文理类型", "分类",
                            "周总课时", "已排课时", "未排课时", "完成率"};
    for (int i = 0; i < heads.size(); ++i) {
        // ColumnName(i + 2) gives B for i = 0 through J for i = 8.
        const QString ref = sheet::ColumnName(i + 2) + "2";
        EXPECT_EQ(b.text(ref), heads[i]);
        EXPECT_TRUE(b.bold(ref));
        EXPECT_EQ(b.size(ref), 13);
    }
    EXPECT_EQ(b.halign("B2"), "center");
    EXPECT_NE(b.halign("C2"), "center");

    EXPECT_EQ(b.text("B3"), QStringLiteral("1班"));
    EXPECT_EQ(b.text("F3"), QStringLiteral("A"));
    // G is planned, H placed, I = G − H (6 − 5 = 1) and J the rate 5/6 = 83.33%.
    EXPECT_EQ(b.value("G3").toDouble(), 6);
    EXPECT_EQ(b.value("H3").toDouble(), 5);
    EXPECT_EQ(b.value("I3").toDouble(), 1);
    EXPECT_EQ(b.text("J3"), QStringLiteral("83.33%"));
    EXPECT_EQ(b.text("B4"), QStringLiteral("2班"));
    EXPECT_EQ(b.value("G4").toDouble(), 8);
    EXPECT_EQ(b.value("H4").toDouble(), 8);
    EXPECT_EQ(b.value("I4").toDouble(), 0);
    EXPECT_EQ(b.text("J4"), QStringLiteral("100%"));
    EXPECT_EQ(b.halign("G3"), "center");
    EXPECT_EQ(b.halign("J3"), "right");

    // The corners of the block B2:J4 have all four borders. B5, below it, and K3, to its right,
    // have none, so the box ends at the last row and column.
    for (const char* ref : {"B2", "J2", "B4", "J4"})
        EXPECT_EQ(b.border(ref), "LTRB") << ref;
    EXPECT_EQ(b.border("B5"), "");
    EXPECT_EQ(b.border("K3"), "");
}

TEST_F(StatisticsTest, TeacherSheetTitleSpansFiveColumns) {
    ViewJsTj(Cnn, s, model(), QStringList{zs, ls}, bar);
    const xlsxread::Book b = Written(s);
    EXPECT_EQ(b.text("B1"), QStringLiteral("2005-2006学年 第1学期--教师课时统计"));
    EXPECT_TRUE(b.merges.contains("B1:F1"));
    EXPECT_EQ(b.text("B2"), QStringLiteral("教师姓名"));
    EXPECT_EQ(b.text("G2"), QStringLiteral("完成率"));
    // ordered by 教研组: 数学组 before 语文组
    EXPECT_EQ(b.text("B3"), QStringLiteral("李四"));
    EXPECT_EQ(b.text("C3"), QStringLiteral("数学组"));
    EXPECT_EQ(b.value("D3").toDouble(), 6);
    EXPECT_EQ(b.value("E3").toDouble(), 5);
    EXPECT_EQ(b.value("F3").toDouble(), 1);
    EXPECT_EQ(b.text("G3"), QStringLiteral("83.33%"));
    EXPECT_EQ(b.text("B4"), QStringLiteral("张三"));
    EXPECT_EQ(b.text("G4"), QStringLiteral("100%"));
    EXPECT_EQ(b.border("G4"), "LTRB");
}

// Two identical rows are added to each of sz_js, sz_bj and sz_kc for the same teacher, class and
// subject. The counts must stay 6 and 5 rather than being multiplied by these duplicates.
TEST_F(StatisticsTest, DuplicateRestrictionRowsCountOnce) {
    for (int i = 0; i < 2; ++i) {
        Cnn.Execute("insert into sz_js (id,js_id,xn_id,不排课节,是否连排) values (?,?,?,?,?)",
                    {CreateGUIDEx(), zs, XnId, "", 0});
        Cnn.Execute("insert into sz_bj (id,bj_id,xn_id,不排课节) values (?,?,?,?)",
                    {CreateGUIDEx(), c1, XnId, ""});
        Cnn.Execute(
            "insert into sz_kc (id,kc_id,xn_id,不排课节,同时排班数,连上节数,优先级) values (?,?,?,?,?,?,?)",
            {CreateGUIDEx(), yw, XnId, "", 0, 0, 1});
    }
    ViewBjTj(Cnn, s, model(), QStringList{c1}, bar);
    // Sheet cells are (row, column) counted from 1, so (3, 7) is G3 and (3, 10) is J3.
    EXPECT_EQ(s.Value(3, 7).toInt(), 6);
    EXPECT_EQ(s.Value(3, 8).toInt(), 5);
    EXPECT_EQ(s.Text(3, 10), QStringLiteral("83.33%"));
}

// 3班 has 0 planned and 1 placed, so unplaced is −1 and the rate is empty, as in the {3, 0, ""}
// case. 4班 has 3 planned and none placed, which gives 0%.
TEST_F(StatisticsTest, NothingPlannedOrPlacedStillLaysOut) {
    const QString c3 = Class("3班");
    const QString p = Plan(c3, yw, zs, 0); // 周总课时 0 with a lesson
    Lesson(p, 5, 1);
    const QString c4 = Class("4班");
    Plan(c4, sx, ls, 3); // nothing placed
    ViewBjTj(Cnn, s, model(), QStringList{c3, c4}, bar);
    EXPECT_EQ(s.Text(3, 2), QStringLiteral("3班"));
    EXPECT_EQ(s.Value(3, 7).toInt(), 0);
    EXPECT_EQ(s.Value(3, 8).toInt(), 1);
    EXPECT_EQ(s.Value(3, 9).toInt(), -1);
    EXPECT_EQ(s.Text(3, 10), QString());
    EXPECT_EQ(s.Text(4, 2), QStringLiteral("4班"));
    EXPECT_EQ(s.Value(4, 8).toInt(), 0);
    // isValid shows that a real 0 was written, rather than an empty cell that reads back as 0.
    EXPECT_TRUE(s.Value(4, 8).isValid());
    EXPECT_EQ(s.Value(4, 9).toInt(), 3);
    EXPECT_EQ(s.Text(4, 10), QStringLiteral("0%"));
}

// Any number of ticked items: their ids are bound as values, so 1 500
// teachers give 1 500 rows, and an id holding a quote is an id like any.
TEST_F(StatisticsTest, AnyNumberOfTickedItemsAreCounted) {
    // The two fixture teachers, the 1497 made here and "x'y" give 1500 ids.
    QStringList ids{zs, ls};
    // Every insert of the loop runs inside one transaction.
    Cnn.Transaction([&] {
        for (int i = 0; i < 1497; ++i) {
            const QString t =
                Teacher(QStringLiteral("教师%1").arg(i, 4, 10, QChar('0')), QStringLiteral("组"));
            // Each new teacher plans 2 lessons and gets 1 placed, so each shows 50%. The last two
            // arguments run through 1..5 and 1..8.
            Lesson(Plan(c1, yw, t, 2), 1 + i % 5, 1 + i % 8);
            ids << t;
        }
        // The quote is doubled inside the SQL literal, so the stored id is x'y.
        Cnn.Execute("insert into info_js (id, 姓名, 教研组) values ('x''y', '王五', '组')");
        Lesson(Plan(c2, sx, "x'y", 1), 1, 1);
        ids << "x'y";
    });
    ViewJsTj(Cnn, s, model(), ids, bar);
    // r2 is the last used row: 2 heading rows plus 1500 teacher rows gives 1502.
    EXPECT_EQ(s.Page().area.r2, 2 + 1500);
    QHash<QString, int> row; // teacher name: sheet row
    // Keying rows by name means 1500 distinct names prove that no teacher is missing or repeated.
    for (int r = 3; r <= 1502; ++r)
        row.insert(s.Text(r, 2), r);
    ASSERT_EQ(row.size(), 1500);
    EXPECT_EQ(s.Text(row.value("教师0000"), 7), QStringLiteral("50%")); // 1 of 2 placed
    EXPECT_EQ(s.Text(row.value("王五"), 7), QStringLiteral("100%"));
    EXPECT_TRUE(row.contains("李四"));
    // a later run with fewer ticked items counts only those
    ViewJsTj(Cnn, s, model(), QStringList{zs}, bar);
    // The single id of this run replaces the 1500 bound before, so only row 3 is filled.
    EXPECT_EQ(s.Page().area.r2, 3);
    EXPECT_EQ(s.Text(3, 2), QStringLiteral("张三"));
}

// Going from two classes to one must clear row 4's text and its borders, not only overwrite row 3.
TEST_F(StatisticsTest, ASecondRunLeavesNoEarlierRow) {
    ViewBjTj(Cnn, s, model(), QStringList{c1, c2}, bar);
    ViewBjTj(Cnn, s, model(), QStringList{c2}, bar);
    EXPECT_EQ(s.Text(3, 2), QStringLiteral("2班"));
    EXPECT_EQ(s.Text(4, 2), QString());
    EXPECT_EQ(s.FormatAt(4, 2).borders, 0u);
}

} // namespace
