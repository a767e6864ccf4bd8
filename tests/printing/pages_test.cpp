// Every sheet of the print windows prints: read back from the written
// workbook, one worksheet named after what it holds, A4, the orientation of
// its block, one page wide, the print area, the heading rows on every page
// of a table, one block per page of a block sheet.
#include "printing/CombinedSheets.h"
#include "printing/EntitySheets.h"
#include "tests/printing/PrintFixture.h"
#include "printing/StatSheets.h"

#include <functional>

using namespace printing;
using printtest::PrintTest;

namespace {

class PagesTest : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        Week(5, 4, 3, 1); // eight periods a day
        TwoOfEach();
        Lessons(Plan(c1, yw, zs, 6), 5);
        Lessons(Plan(c2, sx, ls, 8), 8);
    }
    ModelInfo model() const { return ModelInfo{XnId, S_Xn, S_Xq}; }
    std::vector<ListEntry> entries(const QString& a, const QString& b) const {
        return {ListEntry{a, QStringLiteral("甲"), true}, ListEntry{b, QStringLiteral("乙"), true}};
    }
};

TEST_F(PagesTest, EverySheetIsSetUpForPrinting) {
    struct Case {
        QString name;
        std::function<void(sheet::Sheet&)> layOut;
        QString area, titleRows;
        QList<int> pageStarts;
        QString orientation;
    };
    const PeriodCounts p = GetKjs(StoredWeek());
    const QString hx = Course("化学", "理化组");
    const QString tall = Plan(c1, hx, ls, 30);
    const Case cases[] = {
        {QStringLiteral("班级综合课表"),
         [&](sheet::Sheet& s) {
             ViewBjZhKb(Cnn, s, model(), p, {c1, c2}, bar);
         },
         "A1:BE6",
         "2:4",
         {},
         "landscape"},
        {QStringLiteral("教师综合课表"),
         [&](sheet::Sheet& s) {
             ViewJsZhKb(Cnn, s, model(), p, {zs, ls}, bar);
         },
         "A1:BE6",
         "2:4",
         {},
         "landscape"},
        {QStringLiteral("班级课时统计"),
         [&](sheet::Sheet& s) {
             ViewBjTj(Cnn, s, model(), TjWhere("bj_id", {c1, c2}), bar);
         },
         "B1:J4",
         "2:2",
         {},
         "landscape"},
        {QStringLiteral("教师课时统计"),
         [&](sheet::Sheet& s) {
             ViewJsTj(Cnn, s, model(), TjWhere("js_id", {zs, ls}), bar);
         },
         "B1:G4",
         "2:2",
         {},
         "landscape"},
        // blocks of a title, a heading row and eight periods, two rows apart
        {QStringLiteral("教师任课表"),
         [&](sheet::Sheet& s) { EXPECT_TRUE(ViewJs(Cnn, s, XnId, entries(zs, ls), bar).ok()); },
         "B1:I22",
         "",
         {13},
         "landscape"},
        {QStringLiteral("班级课程表"),
         [&](sheet::Sheet& s) { EXPECT_TRUE(ViewBj(Cnn, s, XnId, entries(c1, c2), bar).ok()); },
         "B1:I22",
         "",
         {13},
         "landscape"},
        // lists of 5 and 8 lessons
        {QStringLiteral("课程课表"),
         [&](sheet::Sheet& s) {
             ViewKc(Cnn, s, XnId, {{"语文组 语文", "语文"}, {"数学组 数学", "数学"}}, bar);
         },
         "B1:G19",
         "",
         {10},
         "landscape"},
        // a list of 30 lessons is higher than wide
        {QStringLiteral("课程课表"),
         [&](sheet::Sheet& s) {
             Lessons(tall, 30);
             ViewKc(Cnn, s, XnId, {{"语文组 语文", "语文"}, {"理化组 化学", "化学"}}, bar);
         },
         "B1:G41",
         "",
         {10},
         "portrait"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        sheet::Sheet s;
        c.layOut(s);
        const xlsxread::Book b = Written(s);
        const xlsxread::Page& pg = b.page;
        EXPECT_EQ(b.sheets, QStringList{c.name});
        EXPECT_TRUE(b.emptySheets.isEmpty());
        EXPECT_EQ(pg.paper, 9);
        EXPECT_EQ(pg.orientation, c.orientation);
        EXPECT_EQ(pg.area, c.area);
        EXPECT_EQ(pg.titleRows, c.titleRows);
        EXPECT_EQ(pg.pageStarts, c.pageStarts);
        if (c.pageStarts.isEmpty()) { // one page wide, as many down as it takes
            EXPECT_TRUE(pg.fitToPage);
            EXPECT_EQ(pg.fitWidth, 1);
            EXPECT_EQ(pg.fitHeight, 0);
        } else { // a block is narrower than the page: printed as it is
            EXPECT_FALSE(pg.fitToPage);
            EXPECT_EQ(pg.scale, 100);
        }
        EXPECT_EQ(pg.active, "A1");
        EXPECT_EQ(pg.topLeft, "A1");
        EXPECT_FALSE(b.text(c.area.left(2)).isEmpty()); // the title begins the area
    }
}

// A sheet cleared by a page refresh prints nothing and is named by nothing.
TEST_F(PagesTest, AClearedSheetHasNoPageSetUp) {
    sheet::Sheet s;
    EXPECT_TRUE(ViewJs(Cnn, s, XnId, entries(zs, ls), bar).ok());
    s.Clear();
    const xlsxread::Book b = Written(s);
    EXPECT_EQ(b.sheets, QStringList{"Sheet1"});
    EXPECT_EQ(b.page.area, "");
    EXPECT_TRUE(b.page.pageStarts.isEmpty());
}

} // namespace
