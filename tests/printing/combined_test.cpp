// The combined class and teacher timetable sheets, read back from the
// written workbook.
#include "printing/CombinedSheets.h"
#include "tests/printing/PrintFixture.h"

using namespace printing;
using printtest::PrintTest;

namespace {

class CombinedTest : public PrintTest {
  protected:
    // Kjs 8 as 4/3/1 on every weekday; two classes of 初中 1年级 with lessons.
    void SetUp() override {
        PrintTest::SetUp();
        Week(5, 4, 3, 1);
        TwoOfEach();
        p1 = Plan(c1, yw, zs, 6);
        p2 = Plan(c1, sx, ls, 6);
        p3 = Plan(c2, yw, zs, 6);
        Lesson(p1, 1, 1);
        Lesson(p2, 3, 2);
        Lesson(p3, 2, 8);
    }
    ModelInfo model() const { return ModelInfo{XnId, S_Xn, S_Xq}; }
    // The ids, then 40 of entities without lessons: rows enough to take more
    // than a page down, so that the week stays in one band.
    static QStringList tall(QStringList ids) {
        for (int i = 0; i < 40; ++i)
            ids << QStringLiteral("none%1").arg(i);
        return ids;
    }

    QString p1, p2, p3;
    sheet::Sheet s;
};

TEST_F(CombinedTest, ClassSheetHeadingsMergesAndLessons) {
    const PeriodCounts p = GetKjs(StoredWeek());
    ASSERT_EQ(p.kjs, 8);
    ASSERT_EQ(p.swMax, 4);
    ViewBjZhKb(Cnn, s, model(), p, tall({c1, c2}), bar);
    const xlsxread::Book b = Written(s);

    EXPECT_EQ(b.sheets, (QStringList{QStringLiteral("班级综合课表")}));
    // the title spans the sheet; printed on two pages across, the second
    // beginning with a day, it heads each page beside the label column (and
    // the days after 星期五, which print on none)
    const QString title = QStringLiteral("2005-2006学年 第1学期--班级综合课表");
    EXPECT_EQ(s.Text(1, 1), title);
    EXPECT_EQ(*s.MergeAt(1, 1), (sheet::Area{1, 1, 1, 57}));
    ASSERT_EQ(b.page.columnStarts.size(), 1);
    const int next = b.page.columnStarts[0];
    EXPECT_EQ((next - 2) % 8, 0);
    EXPECT_EQ(b.text("A1"), QString());
    const QStringList pieces{"B1:" + sheet::ColumnName(next - 1) + "1", sheet::ColumnName(next) + "1:AO1",
                             "AP1:BE1"};
    for (const QString& piece : pieces) {
        const QString first = piece.section(':', 0, 0);
        EXPECT_TRUE(b.merges.contains(piece)) << piece.toStdString();
        EXPECT_EQ(b.text(first), title) << piece.toStdString();
        EXPECT_TRUE(b.bold(first));
        EXPECT_EQ(b.size(first), 22);
        EXPECT_EQ(b.halign(first), "center");
    }
    EXPECT_EQ(b.text("A2"), QStringLiteral("班级"));
    EXPECT_TRUE(b.merges.contains("A2:A4"));
    EXPECT_EQ(b.text("B2"), QStringLiteral("星期一"));
    EXPECT_TRUE(b.merges.contains("B2:I2"));
    EXPECT_EQ(b.text("J2"), QStringLiteral("星期二"));
    EXPECT_TRUE(b.merges.contains("J2:Q2"));
    EXPECT_EQ(b.text("AX2"), QStringLiteral("星期日"));
    EXPECT_EQ(b.text("B3"), QStringLiteral("上午"));
    EXPECT_TRUE(b.merges.contains("B3:E3"));
    EXPECT_EQ(b.text("F3"), QStringLiteral("下午"));
    EXPECT_TRUE(b.merges.contains("F3:H3"));
    EXPECT_EQ(b.text("I3"), QStringLiteral("晚上"));
    EXPECT_FALSE(b.bold("B3")); // row 3 keeps the default font
    EXPECT_EQ(b.value("B4").toDouble(), 1);
    EXPECT_EQ(b.value("I4").toDouble(), 8);
    EXPECT_EQ(b.value("J4").toDouble(), 1);
    EXPECT_TRUE(b.bold("B4"));

    EXPECT_EQ(b.text("A5"), QStringLiteral("初中 1年级 1班"));
    EXPECT_EQ(b.text("B5"), QStringLiteral("语文(张三)"));
    EXPECT_EQ(b.text("S5"), QStringLiteral("数学(李四)")); // 星期三 第2节: 2 × 8 + 2 + 1 = 19
    EXPECT_EQ(b.size("B5"), 10);
    EXPECT_EQ(b.size("A5"), 10);
    EXPECT_EQ(b.text("A6"), QStringLiteral("初中 1年级 2班"));
    EXPECT_EQ(b.text("Q6"), QStringLiteral("语文(张三)")); // 星期二 第8节: 8 + 8 + 1 = 17

    // the block from A2 to BE46 is bordered, nothing below it
    for (const char* ref : {"A2", "B3", "I3", "BE4", "A6", "BE6", "AB5", "A46", "BE46"})
        EXPECT_EQ(b.border(ref), "LTRB") << ref;
    EXPECT_EQ(b.border("A47"), "");
    EXPECT_EQ(b.border("A1"), "");
    EXPECT_GT(b.colWidth("A"), b.colWidth("C")); // widths fitted: the labels are the widest
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(bar.Max(), 19);
    EXPECT_TRUE(s.Visible());
}

TEST_F(CombinedTest, TeacherSheetShowsCourseAndClass) {
    ViewJsZhKb(Cnn, s, model(), GetKjs(StoredWeek()), tall({zs, ls}), bar);
    const xlsxread::Book b = Written(s);
    EXPECT_EQ(s.Text(1, 1), QStringLiteral("2005-2006学年 第1学期--教师综合课表"));
    EXPECT_EQ(b.text("B1"), QStringLiteral("2005-2006学年 第1学期--教师综合课表"));
    EXPECT_EQ(b.text("A2"), QStringLiteral("教师"));
    EXPECT_EQ(b.text("A5"), QStringLiteral("语文组 张三"));
    EXPECT_EQ(b.text("B5"), QStringLiteral("语文(1班)"));
    EXPECT_EQ(b.text("Q5"), QStringLiteral("语文(2班)"));
    EXPECT_EQ(b.text("A6"), QStringLiteral("数学组 李四"));
    EXPECT_EQ(b.text("S6"), QStringLiteral("数学(1班)"));
    EXPECT_EQ(bar.Max(), 42 + 12);
}

// Two classes take a few rows of a page and their week two pages across:
// the days the model teaches on go one below the other, each with its
// headings and the classes' rows, and share one page.
TEST_F(CombinedTest, AFewRowsPrintTheirDaysInBandsThatSharePages) {
    ViewBjZhKb(Cnn, s, model(), GetKjs(StoredWeek()), {c1, c2}, bar);
    const xlsxread::Book b = Written(s);
    // the title over the bands, beside the label column
    EXPECT_EQ(s.Text(1, 1), QStringLiteral("2005-2006学年 第1学期--班级综合课表"));
    EXPECT_EQ(*s.MergeAt(1, 1), (sheet::Area{1, 1, 1, 9}));
    EXPECT_EQ(b.text("B1"), QStringLiteral("2005-2006学年 第1学期--班级综合课表"));
    const QStringList days{"星期一", "星期二", "星期三", "星期四", "星期五"};
    for (int d = 0; d < 5; ++d) {
        const int top = 2 + 6 * d; // a band: three heading rows, two class rows, an empty row
        auto at = [&](const char* col, int r) { return QString::fromLatin1(col) + QString::number(r); };
        EXPECT_EQ(b.text(at("A", top)), QStringLiteral("班级"));
        EXPECT_TRUE(b.merges.contains(at("A", top) + ':' + at("A", top + 2)));
        EXPECT_EQ(b.text(at("B", top)), days[d]);
        EXPECT_TRUE(b.merges.contains(at("B", top) + ':' + at("I", top)));
        EXPECT_EQ(b.text(at("B", top + 1)), QStringLiteral("上午"));
        EXPECT_EQ(b.text(at("I", top + 1)), QStringLiteral("晚上"));
        EXPECT_EQ(b.value(at("I", top + 2)).toDouble(), 8);
        EXPECT_EQ(b.text(at("A", top + 3)), QStringLiteral("初中 1年级 1班"));
        EXPECT_EQ(b.text(at("A", top + 4)), QStringLiteral("初中 1年级 2班"));
        EXPECT_EQ(b.border(at("I", top + 4)), "LTRB");
        EXPECT_EQ(b.border(at("A", top + 5)), "");
    }
    EXPECT_EQ(b.text("B5"), QStringLiteral("语文(张三)"));  // 星期一 第1节
    EXPECT_EQ(b.text("I12"), QStringLiteral("语文(张三)")); // 星期二 第8节, 2班
    EXPECT_EQ(b.text("C17"), QStringLiteral("数学(李四)")); // 星期三 第2节
    EXPECT_EQ(s.UsedRows(), 30);                            // no 星期六 or 星期日: not taught
    EXPECT_EQ(s.UsedColumns(), 9);
    // one page, each band whole on it
    EXPECT_EQ(b.page.area, "A1:I30");
    EXPECT_TRUE(b.page.pageStarts.isEmpty());
    EXPECT_TRUE(b.page.columnStarts.isEmpty());
    EXPECT_EQ(b.page.titleRows, "");
    EXPECT_EQ(b.page.titleCols, "A:A");
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(bar.Max(), 19);
}

TEST_F(CombinedTest, LessonsOutsideTheSheetsSlotsAreSkipped) {
    Lesson(p1, 8, 1); // no such weekday
    Lesson(p1, 0, 1);
    Lesson(p1, 1, 9); // past Kjs: would land in 星期二's first column
    Lesson(p1, 1, 0); // would land in the label column
    Lesson(p1, 7, 8); // the last slot of the sheet
    ViewBjZhKb(Cnn, s, model(), GetKjs(StoredWeek()), tall({c1}), bar);
    EXPECT_EQ(s.Text(5, 1), QStringLiteral("初中 1年级 1班"));
    EXPECT_EQ(s.Text(5, 10), QString());
    EXPECT_EQ(s.Text(5, 57), QStringLiteral("语文(张三)"));
    EXPECT_EQ(s.UsedColumns(), 57);
}

TEST_F(CombinedTest, DayPartsNeverReachIntoTheNextDay) {
    Cnn.Execute("delete from sz_xn_rq");
    Weekday(1, 4, 1, 0); // morning-heavy day
    Weekday(2, 1, 4, 1); // afternoon-heavy day: maxima 4/4/1 but Kjs only 6
    const PeriodCounts p = GetKjs(StoredWeek());
    ASSERT_EQ(p.kjs, 6);
    ViewBjZhKb(Cnn, s, model(), p, {c1}, bar);
    const xlsxread::Book b = Written(s);
    EXPECT_TRUE(b.merges.contains("B3:E3")); // 上午
    EXPECT_TRUE(b.merges.contains("F3:G3")); // 下午 cut at the day's end
    EXPECT_EQ(b.text("H2"), QStringLiteral("星期二"));
    EXPECT_EQ(b.text("H3"), QStringLiteral("上午"));
    // no two merged ranges share a cell
    const QList<sheet::Area> merges(s.Merges().begin(), s.Merges().end());
    for (int i = 0; i < merges.size(); ++i)
        for (int j = i + 1; j < merges.size(); ++j)
            EXPECT_FALSE(merges[i].intersects(merges[j]));
}

// Days the model does not teach on are laid out and not printed: the print
// area holds the runs of days taught, the label column prints beside each.
TEST_F(CombinedTest, DaysNotTaughtAreLeftOutOfThePrint) {
    Cnn.Execute("delete from sz_xn_rq");
    for (int day : {2, 3, 5})
        Weekday(day, 4, 3, 1); // 星期二, 星期三 and 星期五
    Weekday(4, 0, 0, 0);       // a row without periods: no teaching either
    ViewBjZhKb(Cnn, s, model(), GetKjs(StoredWeek()), tall({c1, c2}), bar);
    EXPECT_EQ(s.Text(2, 2), QStringLiteral("星期一")); // on screen all seven days
    EXPECT_EQ(s.UsedColumns(), 57);
    const xlsxread::Book b = Written(s);
    EXPECT_EQ(b.page.area, "J1:Y46,AH1:AO46");
    EXPECT_EQ(b.page.titleCols, "A:A");
    EXPECT_EQ(b.page.titleRows, "2:4");
    EXPECT_EQ(b.text("J1"), QStringLiteral("2005-2006学年 第1学期--班级综合课表"));
    EXPECT_EQ(b.text("AH1"), QStringLiteral("2005-2006学年 第1学期--班级综合课表"));
}

TEST_F(CombinedTest, NoEveningHeadingWithoutEveningPeriods) {
    Cnn.Execute("update sz_xn_rq set 晚上=0");
    ViewBjZhKb(Cnn, s, model(), GetKjs(StoredWeek()), {c1}, bar);
    for (int d = 0; d < 7; ++d)
        for (int c = d * 7 + 2; c <= d * 7 + 8; ++c)
            EXPECT_NE(s.Text(3, c), QStringLiteral("晚上"));
    EXPECT_EQ(s.Text(1, 1), QStringLiteral("2005-2006学年 第1学期--班级综合课表"));
}

TEST_F(CombinedTest, EntityWithoutTeacherOrLessonsKeepsItsRowPlain) {
    const QString c3 = Class("3班");
    const QString p = Plan(c3, yw, QString(), 2); // no teacher row
    Lesson(p, 1, 1);
    const QString c4 = Class("4班"); // no lesson at all
    ViewBjZhKb(Cnn, s, model(), GetKjs(StoredWeek()), tall({c3, c4}), bar);
    EXPECT_EQ(s.Text(5, 1), QStringLiteral("初中 1年级 3班"));
    EXPECT_EQ(s.Text(5, 2), QString());
    EXPECT_EQ(s.FormatAt(5, 1).size, sheet::DefaultFontSize);
    EXPECT_EQ(s.Text(6, 1), QString());
    EXPECT_EQ(s.FormatAt(6, 57).borders, unsigned(sheet::AllEdges));
}

TEST_F(CombinedTest, PeriodCountsOfAModelWithoutWeekdays) {
    Cnn.Execute("delete from sz_xn_rq");
    const PeriodCounts p = GetKjs(StoredWeek());
    EXPECT_FALSE(p.hasWeekdays);
    EXPECT_EQ(p.kjs, 0);
}

} // namespace
