/*
 * Writes the per-entity sheets for printing. viewBlocks lays out one timetable block per checked
 * teacher or class, with a title row, a weekday row, one row per period and lesson cells in
 * between. ViewKc lays out one block per course that lists its lessons. Lessons are read once, up
 * front, and grouped by entity or by course name; blocks are then placed down the sheet with blank
 * rows between them. blockPages turns the list of blocks into the sheet's page setup, with a break
 * before each block after the first.
 */
#include "printing/EntitySheets.h"

#include "db/Recordset.h"
#include "school/NameOrder.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace printing {

namespace {

using sheet::xlCenter;

struct BlockKind {
    QString titleWord;
    bool teacherCells; // lesson cells name the class (teacher sheet) or the teacher (class sheet)
    QString sheetName;
};

// Printed one block per page: the print area spans the blocks (in sheet
// order), each after the first begins a page. Blocks with heading rows of
// their own (headingRows) print them again on their later pages, one page
// wide, on the orientation their tallest block prints best on; the others
// fit a page each.
void blockPages(sheet::Sheet& s, const QString& name, const std::vector<sheet::Area>& blocks,
                int headingRows = 0) {
    sheet::PageSetup page;
    page.name = name;
    if (!blocks.empty()) {
        // The area runs from the first block's top-left corner to the last block's bottom-right
        // one, so blocks must be passed in sheet order.
        page.area = sheet::Area{blocks.front().r1, blocks.front().c1, blocks.back().r2, blocks.back().c2};
        for (size_t i = 1; i < blocks.size(); ++i)
            page.breaks.push_back(blocks[i].r1);
        page.blockHeadingRows = headingRows;
        if (headingRows > 0) {
            // The tallest block is measured in points, the first one winning a tie; the
            // orientation it prints best on is used for every block.
            const sheet::Area* tallest = &blocks.front();
            double most = 0;
            for (const sheet::Area& a : blocks)
                if (const double h = s.HeightPoints(a); h > most) {
                    most = h;
                    tallest = &a;
                }
            page.landscape = s.Landscape(*tallest);
        } else {
            sheet::FitBlocks(s, page);
        }
    }
    // The page setup is set even with no blocks, so an empty sheet still gets one that carries
    // only its name.
    s.SetPageSetup(page);
}

sys::Status viewBlocks(db::Connection& cnn, sheet::Sheet& s, const QString& xnId,
                       const std::vector<ListEntry>& items, Progress& bar, const BlockKind& k) {
    const sys::Result<school::WeekShape> week = school::ReadWeekShape(cnn, xnId);
    // A failed read or a week without teaching days returns before the sheet is touched.
    if (!week) return sys::Status::From(week);
    const int periods = BlockPeriods(week.value());
    if (periods < 0) return sys::Status::Refused(QStringLiteral("您还未设置上课日期"));
    const auto& xq = WeekdayNames();

    s.SetVisible(false);
    s.Clear();
    // The bar counts every item, checked or not, because Step runs before the checked test.
    bar.SetMax(int(items.size()));
    bar.SetValue(0);

    // The grouping follows the sheet: by class for class sheets, by teacher for teacher sheets.
    const QHash<QString, std::vector<school::Lesson>> lessons = LessonsByEntity(cnn, xnId, !k.teacherCells);
    int b = 0;
    std::vector<sheet::Area> blocks;
    for (const ListEntry& item : items) {
        bar.Step();
        if (!item.checked) continue;

        // A block sits below offset b: its title at row b+1 merged over columns 2 to 9, weekdays
        // in row b+2, and period p in row b+2+p; column 2 holds the labels and columns 3 to 9 hold
        // Monday to Sunday.
        s.Cells(b + 1, 2).SetValue(item.text + k.titleWord);
        s.RangeOf(b + 1, 2, b + 1, 9).Merge();
        s.Rows(b + 1, b + 2).SetBold(true);
        s.Rows(b + 1).SetFontSize(21);
        s.Cells(b + 1, 2).SetHorizontalAlignment(xlCenter).SetVerticalAlignment(xlCenter);

        for (int p = 1; p <= periods; ++p)
            s.Cells(b + 2 + p, 2).SetValue(QStringLiteral("第%1节").arg(p));
        s.Rows(b + 2, b + 12).SetFontSize(9);
        s.RangeOf(b + 2, 2, b + 12, 2).SetHorizontalAlignment(xlCenter).SetVerticalAlignment(xlCenter);
        for (int w = 0; w < 7; ++w)
            s.Cells(b + 2, w + 3)
                .SetValue(xq[w])
                .SetHorizontalAlignment(xlCenter)
                .SetVerticalAlignment(xlCenter);

        // The empty list lets an entity with no lessons still get its empty block.
        static const std::vector<school::Lesson> none;
        const auto found = lessons.constFind(item.id);
        for (const school::Lesson& l : found == lessons.constEnd() ? none : *found) {
            if (l.teacherName.isEmpty()) continue;
            if (l.weekday < 1 || l.weekday > school::kDaysOfWeek || l.period < 1 || l.period > periods)
                continue; // outside this block
            const QString& other = k.teacherCells ? l.className : l.teacherName;
            // A lesson on weekday 1, period 3 lands in row b+5, column 3.
            s.Cells(b + 2 + l.period, 2 + l.weekday).SetValue(l.courseName + '(' + other + ')');
        }

        s.RangeOf(b + 2, 2, b + periods + 2, 9).SetBorders();
        s.RangeOf(b + 2, 2, b + periods + 2, 9).Select();
        s.Selection().SetRowHeight(35).SetColumnWidth(12);
        s.RangeOf(b + 2, 2, b + 12, 2).Select();
        s.Selection().SetBold(true);
        s.Cells(b + 2, 2).SetValue(QStringLiteral("课节") + '/' + QStringLiteral("星期"));
        blocks.push_back(sheet::Area{b + 1, 2, b + periods + 2, 9});
        // The next block begins periods+4 rows on: with 8 periods this block fills rows b+1 to
        // b+10, rows b+11 and b+12 stay empty, and the next title goes in row b+13.
        b += periods + 4;
    }

    blockPages(s, k.sheetName, blocks);
    bar.SetValue(0);
    s.SetVisible(true);
    return sys::Status::Done();
}

} // namespace

int BlockPeriods(const school::WeekShape& week) {
    // -1 stands for a week with no teaching days; otherwise the count is the most periods any day
    // has.
    return week.TeachingDays() == 0 ? -1 : week.MaxPeriods();
}

sys::Status ViewJs(db::Connection& cnn, sheet::Sheet& s, const QString& xnId,
                   const std::vector<ListEntry>& items, Progress& bar) {
    return viewBlocks(cnn, s, xnId, items, bar,
                      BlockKind{QStringLiteral("任课表"), true, QStringLiteral("教师任课表")});
}

sys::Status ViewBj(db::Connection& cnn, sheet::Sheet& s, const QString& xnId,
                   const std::vector<ListEntry>& items, Progress& bar) {
    return viewBlocks(cnn, s, xnId, items, bar,
                      BlockKind{QStringLiteral("课程表"), false, QStringLiteral("班级课程表")});
}

void ViewKc(db::Connection& cnn, sheet::Sheet& s, const QString& xnId, const std::vector<CourseItem>& courses,
            Progress& bar) {
    static const QStringList headings{QStringLiteral("级别"), QStringLiteral("年级"),
                                      QStringLiteral("班级"), QStringLiteral("教师姓名"),
                                      QStringLiteral("星期"), QStringLiteral("课节")};
    s.SetVisible(false);
    s.Clear();
    bar.SetMax(int(courses.size()) + 10);
    bar.SetValue(0);

    // every course's lessons in one reading, each course's in the order its block lists them
    const QString sql =
        QStringLiteral("select 课程名,级别,年级,班级,姓名,星期,课节 from ") + TbKb() +
        QStringLiteral(" where not (课程名 is null) and not (星期 is null)  order by 课程名,") +
        school::NameOrderBy(QStringLiteral("姓名")) + QStringLiteral(",星期,课节,") + school::ClassOrderBy();
    using Row = std::array<db::Variant, 6>; // the fields, in the order of the block's columns
    QHash<QString, std::vector<Row>> byCourse;
    // Field 0, the course name, keys byCourse, and fields 1 to 6 fill the row. The sort by course,
    // teacher, weekday, period and class leaves each course's rows in the order its block lists
    // them.
    for (db::Recordset rs = cnn.Query(sql, {xnId}); !rs.Eof(); rs.MoveNext()) {
        Row row;
        for (int c = 0; c < int(row.size()); ++c)
            row[size_t(c)] = rs[c + 1];
        byCourse[rs[0].toString()].push_back(std::move(row));
    }
    int b = 0;
    std::vector<sheet::Area> blocks;
    for (const CourseItem& course : courses) {
        bar.Step();
        s.Cells(b + 1, 2).SetValue(course.text);
        s.RangeOf(b + 1, 2, b + 1, 7).Merge();
        s.Rows(b + 1, b + 2).SetBold(true);
        s.Rows(b + 1).SetFontSize(20);
        s.Cells(b + 1, 2).SetHorizontalAlignment(xlCenter);
        for (int c = 0; c < headings.size(); ++c)
            s.Cells(b + 2, c + 2).SetValue(headings[c]);
        s.Rows(b + 2).SetFontSize(13);
        for (int c = 2; c <= 7; ++c) {
            bar.Step();
            s.Cells(b + 2, c).SetHorizontalAlignment(xlCenter);
        }

        static const std::vector<Row> none;
        const auto found = byCourse.constFind(course.name);
        int j = 0;
        for (const Row& row : found == byCourse.constEnd() ? none : *found) {
            ++j;
            // A row without 级别 still advances j, so it leaves a blank line inside the block.
            if (row[0].toString().isEmpty()) continue; // the row stays empty
            for (int c = 0; c < int(row.size()); ++c)
                s.Cells(b + 2 + j, c + 2)
                    .SetValue(row[size_t(c)].toQVariant())
                    .SetHorizontalAlignment(xlCenter);
        }
        // A course without lessons (j = 0) borders only its heading row.
        s.RangeOf(b + 2, 2, b + 2 + j, 7).SetBorders();
        // The block's rows are at least 15 high.
        for (int r = b + 2; r <= b + 2 + j; ++r)
            s.Rows(r).SetRowHeight(std::max(15.0, s.EffectiveRowHeight(r)));
        blocks.push_back(sheet::Area{b + 1, 2, b + 2 + j, 7});
        // The block takes j+2 rows, and two blank rows follow it.
        b += j + 4;
    }
    // The columns fit the widest text of every course's block, and are at least 8 wide.
    if (!blocks.empty()) {
        // Autofitting once, after every block is written, sizes each column to the widest text in
        // any course's block.
        s.AutoFitColumns();
        for (int c = 2; c <= 7; ++c)
            if (s.ColumnWidth(c) < 8) s.RangeOf(2, c, 2, c).SetColumnWidth(8);
    }

    // Two heading rows make each course's title and column headings print again on its later
    // pages.
    blockPages(s, QStringLiteral("课程课表"), blocks, 2); // each course's name and headings on its every page
    bar.SetValue(0);
    s.SetVisible(true);
}

} // namespace printing
