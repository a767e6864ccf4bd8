// Every sheet of the print windows prints: read back from the written
// workbook, one worksheet named after what it holds, A4, the orientation of
// its block, one page wide, the print area, the heading rows on every page
// of a table, one block per page of a block sheet.
#include "printing/CombinedSheets.h"
#include "printing/EntitySheets.h"
#include "tests/printing/PrintFixture.h"
#include "printing/StatSheets.h"
#include "tests/support/SchoolGen.h"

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
        QStringList sheets; // the worksheets' names
        std::function<void(sheet::Sheet&)> layOut;
        QString area, titleRows, titleCols; // of the first worksheet
        QList<int> pageStarts, columnStarts;
        QString orientation;
        int scale;     // 0: one page wide
        QString title; // the cell holding the title
    };
    const PeriodCounts p = GetKjs(StoredWeek());
    const QString hx = Course("化学", "理化组");
    const QString tall = Plan(c1, hx, ls, 30);
    const Case cases[] = {
        // Monday to Friday one below the other on one page, each day with
        // its headings, the title beside the label column
        {{QStringLiteral("班级综合课表")},
         [&](sheet::Sheet& s) {
             ViewBjZhKb(Cnn, s, model(), p, {c1, c2}, bar);
         },
         "A1:I30",
         "",
         "A:A",
         {},
         {},
         "landscape",
         100,
         "B1"},
        {{QStringLiteral("教师综合课表")},
         [&](sheet::Sheet& s) {
             ViewJsZhKb(Cnn, s, model(), p, {zs, ls}, bar);
         },
         "A1:I30",
         "",
         "A:A",
         {},
         {},
         "landscape",
         100,
         "B1"},
        {{QStringLiteral("班级课时统计")},
         [&](sheet::Sheet& s) {
             ViewBjTj(Cnn, s, model(), QStringList{c1, c2}, bar);
         },
         "B1:J4",
         "2:2",
         "",
         {},
         {},
         "landscape",
         0,
         "B1"},
        {{QStringLiteral("教师课时统计")},
         [&](sheet::Sheet& s) {
             ViewJsTj(Cnn, s, model(), QStringList{zs, ls}, bar);
         },
         "B1:G4",
         "2:2",
         "",
         {},
         {},
         "landscape",
         0,
         "B1"},
        // blocks of a title, a heading row and eight periods, two rows apart
        {{QStringLiteral("教师任课表")},
         [&](sheet::Sheet& s) { EXPECT_TRUE(ViewJs(Cnn, s, XnId, entries(zs, ls), bar).ok()); },
         "B1:I22",
         "",
         "",
         {13},
         {},
         "landscape",
         100,
         "B1"},
        {{QStringLiteral("班级课程表")},
         [&](sheet::Sheet& s) { EXPECT_TRUE(ViewBj(Cnn, s, XnId, entries(c1, c2), bar).ok()); },
         "B1:I22",
         "",
         "",
         {13},
         {},
         "landscape",
         100,
         "B1"},
        // lists of 5 and 8 lessons: a worksheet each, its name and headings on every page
        {{QStringLiteral("语文组 语文"), QStringLiteral("数学组 数学")},
         [&](sheet::Sheet& s) {
             ViewKc(Cnn, s, XnId, {{"语文组 语文", "语文"}, {"数学组 数学", "数学"}}, bar);
         },
         "B1:G7",
         "1:2",
         "",
         {},
         {},
         "landscape",
         0,
         "B1"},
        // a list of 30 lessons is higher than wide
        {{QStringLiteral("语文组 语文"), QStringLiteral("理化组 化学")},
         [&](sheet::Sheet& s) {
             Lessons(tall, 30);
             ViewKc(Cnn, s, XnId, {{"语文组 语文", "语文"}, {"理化组 化学", "化学"}}, bar);
         },
         "B1:G7",
         "1:2",
         "",
         {},
         {},
         "portrait",
         0,
         "B1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheets.join(' ').toStdString());
        sheet::Sheet s;
        c.layOut(s);
        const xlsxread::Book b = Written(s);
        const xlsxread::Page& pg = b.page;
        EXPECT_EQ(b.sheets, c.sheets);
        EXPECT_TRUE(b.emptySheets.isEmpty());
        EXPECT_EQ(pg.paper, 9);
        EXPECT_EQ(pg.orientation, c.orientation);
        EXPECT_EQ(pg.area, c.area);
        EXPECT_EQ(pg.titleRows, c.titleRows);
        EXPECT_EQ(pg.titleCols, c.titleCols);
        EXPECT_EQ(pg.pageStarts, c.pageStarts);
        EXPECT_EQ(pg.columnStarts, c.columnStarts);
        if (c.scale == 0) { // one page wide, as many down as it takes
            EXPECT_TRUE(pg.fitToPage);
            EXPECT_EQ(pg.fitWidth, 1);
            EXPECT_EQ(pg.fitHeight, 0);
        } else { // at a scale that keeps the page breaks
            EXPECT_FALSE(pg.fitToPage);
            EXPECT_EQ(pg.scale, c.scale);
        }
        EXPECT_EQ(pg.active, "A1");
        EXPECT_EQ(pg.topLeft, "A1");
        EXPECT_FALSE(b.text(c.title).isEmpty());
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

namespace {

// A generated school (tests/support/SchoolGen.h: 3 grades, 15 courses, five
// days of 4 + 4 periods, every lesson placed) with every class, teacher and
// course ticked: each sheet written and read back, how it prints worked out
// from its column widths, row heights, scale and paper.
class PrintedSchool : public PrintTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        school = schoolgen::Make(Cnn, schoolgen::SchoolShape{GetParam()});
        schoolgen::PlaceInPlanOrder(Cnn, school.xnId, kjs);
    }
    ModelInfo generated() const { return ModelInfo{school.xnId, "2026-2027", "1"}; }
    std::vector<ListEntry> ticked(bool classes) const {
        std::vector<ListEntry> items =
            ReadList(Cnn, classes ? ClassListQuery() : TeacherListQuery(), school.xnId);
        for (ListEntry& e : items)
            e.checked = true;
        return items;
    }
    static QStringList ids(const std::vector<ListEntry>& items) {
        QStringList out;
        for (const ListEntry& e : items)
            out << e.id;
        return out;
    }
    QList<xlsxread::Printed> written(const sheet::Sheet& s, const QString& name) {
        const QString path = dir() + '/' + name + ".xlsx";
        const sys::Status r = sheet::WriteXlsx(s, path);
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        return xlsxread::ReadPrint(path);
    }

    static constexpr int kjs = 8;
    schoolgen::School school;
};

// The scale a worksheet prints at, as a fraction: its own, or what makes its
// area one page wide.
double printedScale(const xlsxread::Printed& w) {
    if (!w.fitToPage) return w.scale / 100.0;
    double wide = 0;
    for (const QList<int>& a : w.areas)
        for (int c = a[0]; c <= a[2]; ++c)
            wide += w.width(c);
    return std::min(1.0, w.pageWidth() / wide);
}

// The pages across: per run of the print area, the column runs between its
// page breaks.
QList<QPair<int, int>> pagesAcross(const xlsxread::Printed& w) {
    QList<QPair<int, int>> pages;
    for (const QList<int>& a : w.areas) {
        int first = a[0];
        for (int b : w.colBreaks)
            if (b > first && b <= a[2]) {
                pages << qMakePair(first, b - 1);
                first = b;
            }
        pages << qMakePair(first, a[2]);
    }
    return pages;
}

double labelPoints(const xlsxread::Printed& w) {
    double label = 0;
    for (int c = w.labelFirst; w.labelFirst > 0 && c <= w.labelLast; ++c)
        label += w.width(c);
    return label;
}

// What every printed worksheet keeps to: A4; its text at least 7 points on
// paper; every page across within the paper's width, so that no spreadsheet
// breaks a page of its own; the label columns on every page where it is
// more than a page wide, the heading rows on every page where it is more
// than a page tall.
void ExpectReadable(const xlsxread::Printed& w) {
    SCOPED_TRACE(w.name.toStdString());
    EXPECT_EQ(w.paper, 9);
    ASSERT_FALSE(w.areas.isEmpty());
    const double f = printedScale(w);
    EXPECT_GE(w.smallest * f, sheet::MinPrintedPoints - 1e-9) << w.smallest << " pt at " << f;
    const QList<QPair<int, int>> pages = pagesAcross(w);
    for (const auto& [first, last] : pages) {
        double wide = labelPoints(w);
        for (int c = std::max(first, w.labelLast + 1); c <= last; ++c)
            wide += w.width(c);
        EXPECT_LE(wide * f, w.pageWidth() + 0.01) << "columns " << first << " to " << last;
    }
    if (pages.size() > 1) {
        EXPECT_GT(w.labelFirst, 0);
    }
    double tall = 0;
    for (int r = w.areas[0][1]; r <= w.areas[0][3]; ++r)
        tall += w.height(r);
    if (w.rowBreaks.isEmpty() && tall * f > w.pageHeight()) {
        EXPECT_GT(w.titleFirst, 0);
    }
}

// A worksheet of blocks prints one block per page: each page begins with a
// block's title, holds no other, and the block fits the page.
void ExpectOneBlockPerPage(const xlsxread::Printed& w) {
    SCOPED_TRACE(w.name.toStdString());
    QList<int> starts{w.areas[0][1]};
    starts << w.rowBreaks;
    EXPECT_EQ(w.titles, starts);
    EXPECT_LE(w.rowBreaks.size(), 1023);
    const double f = printedScale(w);
    for (int i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts[i + 1] - 1 : w.areas[0][3];
        double tall = 0;
        for (int r = starts[i]; r <= end; ++r)
            tall += w.height(r);
        EXPECT_LE(tall * f, w.pageHeight() + 0.01) << "rows " << starts[i] << " to " << end;
    }
}

// A worksheet printed down in whole rows: each page holds a row below the
// heading rows (dataFirst: the first such row) and fits the paper with the
// heading rows it repeats, and no page's rows would fit on the page before
// it. Returns the rows that begin a page.
QList<int> ExpectWholeRowPages(const xlsxread::Printed& w, int dataFirst) {
    SCOPED_TRACE(w.name.toStdString());
    const double room = w.pageHeight() / printedScale(w);
    double head = 0;
    for (int r = w.titleFirst; w.titleFirst > 0 && r <= w.titleLast; ++r)
        head += w.height(r);
    QList<int> starts{w.areas[0][1]};
    starts << w.rowBreaks;
    double before = 0; // what the page before holds
    for (int i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts[i + 1] - 1 : w.areas[0][3];
        EXPECT_GE(end, std::max(starts[i], dataFirst)) << "a page of headings only, from row " << starts[i];
        double rows = 0;
        for (int r = starts[i]; r <= end; ++r)
            rows += w.height(r);
        const double page = (i > 0 ? head : 0) + rows;
        EXPECT_LE(page, room + 0.01) << "rows " << starts[i] << " to " << end;
        if (i > 0) {
            EXPECT_GT(before + rows, room + 0.01) << "rows " << starts[i] << " to " << end << " fit before";
        }
        before = page;
    }
    return starts;
}

TEST_P(PrintedSchool, EverySheetPrintsReadably) {
    const std::vector<ListEntry> classes = ticked(true), teachers = ticked(false);

    // the statistics, every class and every teacher ticked: a row each
    for (const bool byClass : {true, false}) {
        sheet::Sheet s;
        if (byClass)
            ViewBjTj(Cnn, s, generated(), ids(classes), bar);
        else
            ViewJsTj(Cnn, s, generated(), ids(teachers), bar);
        EXPECT_EQ(s.Page().area.r2, 2 + int(byClass ? classes.size() : teachers.size()));
        const QList<xlsxread::Printed> ws = written(s, byClass ? "class counts" : "teacher counts");
        ASSERT_EQ(ws.size(), 1);
        ExpectReadable(ws[0]);
        EXPECT_EQ(ws[0].titleFirst, 2);
    }

    // the week blocks: one per page; past the format's 1023 page breaks on
    // further worksheets
    for (const bool byClass : {true, false}) {
        sheet::Sheet s;
        const std::vector<ListEntry>& items = byClass ? classes : teachers;
        ASSERT_TRUE((byClass ? ViewBj : ViewJs)(Cnn, s, school.xnId, items, bar).ok());
        const QList<xlsxread::Printed> ws = written(s, byClass ? "class weeks" : "teacher weeks");
        ASSERT_EQ(ws.size(), int(items.size() + 1023) / 1024);
        int blocks = 0;
        for (const xlsxread::Printed& w : ws) {
            ExpectReadable(w);
            ExpectOneBlockPerPage(w);
            blocks += int(w.titles.size());
        }
        EXPECT_EQ(blocks, int(items.size()));
    }

    // the course lists: a worksheet per course, its name and headings on every page
    sheet::Sheet s;
    const std::vector<CourseItem> courses = CourseList(Cnn, {"2026-2027", "1", "生成课表1"}).value();
    ViewKc(Cnn, s, school.xnId, courses, bar);
    const QList<xlsxread::Printed> ws = written(s, "courses");
    ASSERT_EQ(ws.size(), int(courses.size()));
    for (int i = 0; i < ws.size(); ++i) {
        ExpectReadable(ws[i]);
        EXPECT_EQ(ws[i].name, courses[size_t(i)].text.trimmed());
        EXPECT_EQ(ws[i].titleFirst, 1);
        EXPECT_EQ(ws[i].titleLast, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, PrintedSchool, ::testing::Values(60, 240));

// The combined timetables of generated schools of 3, 60 and 240 classes,
// every class or teacher ticked: whole rows on each page at the scale that
// needs the fewest pages with the text at 7 pt or more. Where the rows take
// less than a page down and the days more than a page across (the three
// classes), the days go in bands one below the other that share pages.
class PrintedCombined : public PrintedSchool {};

TEST_P(PrintedCombined, PagesHoldWholeRowsAndFewDaysSharePages) {
    const PeriodCounts p = GetKjs(school::ReadWeekShape(Cnn, school.xnId).value());
    ASSERT_EQ(p.kjs, kjs);
    for (const bool byClass : {true, false}) {
        SCOPED_TRACE(byClass ? "classes" : "teachers");
        const QStringList entities = ids(ticked(byClass));
        const int n = int(entities.size());
        sheet::Sheet s;
        if (byClass)
            ViewBjZhKb(Cnn, s, generated(), p, entities, bar);
        else
            ViewJsZhKb(Cnn, s, generated(), p, entities, bar);
        const QList<xlsxread::Printed> ws = written(s, byClass ? "classes" : "teachers");
        ASSERT_EQ(ws.size(), 1);
        const xlsxread::Printed& w = ws[0];
        ExpectReadable(w);
        EXPECT_EQ(w.labelFirst, 1);
        EXPECT_EQ(w.labelLast, 1);
        const int pages = int(w.colBreaks.size() + 1) * int(w.rowBreaks.size() + 1);
        const QString corner = byClass ? QStringLiteral("班级") : QStringLiteral("教师");
        QList<int> bands; // the rows the bands of days begin with
        for (int r = 1; r <= s.UsedRows(); ++r)
            if (s.Text(r, 1) == corner) bands << r;

        if (bands.size() > 1) {
            // a band a day, Monday to Friday, each whole on a page, the days
            // sharing pages
            EXPECT_EQ(n, 3);
            EXPECT_TRUE(byClass);
            EXPECT_EQ(bands.size(), 5);
            EXPECT_EQ(w.titleFirst, 0);
            const QList<int> starts = ExpectWholeRowPages(w, 5);
            for (int b : w.rowBreaks)
                EXPECT_TRUE(bands.contains(b)) << b;
            EXPECT_LT(starts.size(), bands.size());
            EXPECT_LT(pages, 5);
            continue;
        }
        // one band: a row per entity across the week, Saturday and Sunday
        // left out; the heading rows and the label column on every page,
        // each page beginning with a day, or with the afternoon of a day
        // where a day does not fit a page
        EXPECT_EQ(w.areas, (QList<QList<int>>{{1, 1, 5 * kjs + 1, n + 4}}));
        EXPECT_EQ(w.titleFirst, 2);
        EXPECT_EQ(w.titleLast, 4);
        ExpectWholeRowPages(w, 5);
        if (GetParam() == 240) { // the rows take several pages down
            EXPECT_FALSE(w.rowBreaks.isEmpty());
        }
        const double f = printedScale(w);
        for (int b : w.colBreaks) {
            const int day = (b - 2) / kjs, period = (b - 2) % kjs;
            if (period == 0) continue;
            EXPECT_EQ(period, 4) << b; // an afternoon: then the day does not fit a page
            double wide = labelPoints(w);
            for (int c = day * kjs + 2; c < (day + 1) * kjs + 2; ++c)
                wide += w.width(c);
            EXPECT_GT(wide * f, w.pageWidth()) << b;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, PrintedCombined, ::testing::Values(3, 60, 240));

} // namespace
