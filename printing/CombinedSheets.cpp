#include "printing/CombinedSheets.h"

#include "school/Lessons.h"
#include "school/Week.h"

#include <algorithm>
#include <array>
#include <map>

namespace printing {

namespace {

using sheet::xlCenter;

struct Kind {
    bool classes;
    QString titleWord, corner;
};

QString label(const school::Lesson& l, bool classes) {
    if (classes) return l.level + ' ' + l.grade + QStringLiteral("年级 ") + l.className;
    return l.teacherGroup + ' ' + l.teacherName;
}

QString lessonText(const school::Lesson& l, bool classes) {
    return l.courseName + '(' + (classes ? l.teacherName : l.className) + ')';
}

// The weekdays (0 = 星期一) a band of the sheet shows side by side, Kjs
// columns each, after the label column.
using Band = std::vector<int>;

// What every band of a sheet shows: the entities, their lessons and the week.
struct Content {
    const PeriodCounts& p;
    const QStringList& ids;
    const QHash<QString, std::vector<school::Lesson>>& lessons;
    const Kind& k;
};

// Writes, merges and centres one part-of-day heading of a day in row r,
// never past the day's last column.
void dayPart(sheet::Sheet& s, int r, int first, int count, int dayLast, const QString& text) {
    if (count <= 0 || first > dayLast) return;
    const int last = std::min(first + count - 1, dayLast);
    s.Cells(r, first).SetValue(text);
    s.RangeOf(r, first, r, last).Merge();
    s.Cells(r, first).SetHorizontalAlignment(xlCenter);
}

// Writes one band below row base: the corner, the weekday, part-of-day and
// period rows of the band's days, then a row per entity with its lessons on
// these days, bordered. Steps the bar (when given) as the sheet of one band
// of the whole week does.
void writeBand(sheet::Sheet& s, int base, const Band& band, const Content& c, Progress* bar) {
    const int kjs = c.p.kjs;
    const auto& xq = WeekdayNames();
    const int n = int(c.ids.size());
    std::array<int, school::kDaysOfWeek> first{}; // a day's first column; 0: not in the band
    for (size_t i = 0; i < band.size(); ++i)
        first[size_t(band[i])] = int(i) * kjs + 2;

    s.Cells(base + 1, 1).SetValue(c.k.corner);
    s.Rows(base + 1).SetBold(true);
    s.Rows(base + 1).SetFontSize(12);
    s.RangeOf(base + 1, 1, base + 3, 1).Merge();
    s.Cells(base + 1, 1).SetHorizontalAlignment(xlCenter);

    for (int d = 0; d < school::kDaysOfWeek; ++d) {
        if (bar) bar->Step();
        const int f = first[size_t(d)];
        if (!f) continue;
        const int dayLast = f + kjs - 1;
        s.Cells(base + 1, f).SetValue(xq[d]);
        s.RangeOf(base + 1, f, base + 1, dayLast).Merge();
        s.Cells(base + 1, f).SetHorizontalAlignment(xlCenter);
        dayPart(s, base + 2, f, c.p.swMax, dayLast, QStringLiteral("上午"));
        dayPart(s, base + 2, f + c.p.swMax, c.p.xwMax, dayLast, QStringLiteral("下午"));
        dayPart(s, base + 2, f + c.p.swMax + c.p.xwMax, c.p.wsMax, dayLast, QStringLiteral("晚上"));
    }

    for (int d = 0; d < school::kDaysOfWeek; ++d) {
        if (bar) bar->Step();
        if (const int f = first[size_t(d)])
            for (int q = 1; q <= kjs; ++q)
                s.Cells(base + 3, f + q - 1).SetValue(q).SetHorizontalAlignment(xlCenter).SetBold(true);
    }

    for (int e = 0; e < n; ++e) {
        if (bar && !c.k.classes) bar->Step();
        const int row = base + 4 + e;
        const auto found = c.lessons.constFind(c.ids[e]);
        if (found == c.lessons.constEnd()) continue;
        if (!found->empty()) s.Cells(row, 1).SetValue(label(found->front(), c.k.classes));
        bool sized = false;
        for (const school::Lesson& l : *found) {
            if (bar && c.k.classes) bar->Step();
            if (l.teacherName.isEmpty()) continue;
            if (l.weekday < 1 || l.weekday > school::kDaysOfWeek || l.period < 1 || l.period > kjs)
                continue; // not a slot of this sheet
            // the row's text size goes with the entity, on whichever band its lessons are
            if (!sized) {
                s.Rows(row).SetFontSize(10);
                sized = true;
            }
            if (const int f = first[size_t(l.weekday - 1)])
                s.Cells(row, f + l.period - 1).SetValue(lessonText(l, c.k.classes));
        }
    }
    s.RangeOf(base + 1, 1, base + 3 + n, int(band.size()) * kjs + 1).SetBorders();
}

// Lays the sheet out: the title over the widest band, then the bands one
// below the other, an empty row between two. Returns the rows the bands
// begin with.
std::vector<int> layOut(sheet::Sheet& s, const ModelInfo& m, const std::vector<Band>& bands, const Content& c,
                        Progress* bar) {
    size_t widest = 0;
    for (const Band& b : bands)
        widest = std::max(widest, b.size());
    s.Cells(1, 1).SetValue(m.xn + QStringLiteral("学年") + ' ' + QStringLiteral("第") + m.xq +
                           QStringLiteral("学期") + QStringLiteral("--") + c.k.titleWord);
    s.RangeOf(1, 1, 1, int(widest) * c.p.kjs + 1).Merge();
    s.Rows(1).SetBold(true);
    s.Rows(1).SetFontSize(22);
    s.Cells(1, 1).SetHorizontalAlignment(xlCenter);

    if (bar) {
        bar->SetMax(c.k.classes ? 19 : int(c.ids.size()) + 12);
        bar->SetValue(0);
    }
    std::vector<int> starts;
    int base = 1;
    for (const Band& b : bands) {
        starts.push_back(base + 1);
        writeBand(s, base, b, c, starts.size() == 1 ? bar : nullptr);
        base += int(c.ids.size()) + 4;
    }
    if (bar && !c.k.classes) bar->SetValue(0);
    s.AutoFitColumns();
    return starts;
}

// Where a page across may begin, best first: with a day (0), else with its
// afternoon or evening (1); the days' first columns given.
std::map<int, int> dayRanks(const PeriodCounts& p, const std::vector<int>& firsts) {
    std::map<int, int> rank;
    for (int f : firsts) {
        rank[f] = 0;
        for (int part : {p.swMax, p.swMax + p.xwMax})
            if (part > 0 && part < p.kjs) rank.emplace(f + part, 1);
    }
    return rank;
}

// Fits the page set-up on pages (sheet::FitPages) on the orientation whose
// pages across begin at the better ranks, then that needs fewer pages, on a
// tie the one the area's shape suggests; returns the pages.
int fitTurned(const sheet::Sheet& s, sheet::PageSetup& page, const std::map<int, int>& rank,
              const std::vector<int>& starts = {}) {
    auto worst = [&](const sheet::PageSetup& q) {
        int w = 0;
        for (int c : q.columnBreaks) {
            const auto it = rank.find(c);
            w = std::max(w, it == rank.end() ? 2 : it->second);
        }
        return w;
    };
    page.landscape = s.Landscape(page.area);
    int pages = sheet::FitPages(s, page, rank, starts);
    sheet::PageSetup turned = page;
    turned.landscape = !page.landscape;
    const int other = sheet::FitPages(s, turned, rank, starts);
    if (std::pair(worst(turned), other) < std::pair(worst(page), pages)) {
        page = std::move(turned);
        pages = other;
    }
    return pages;
}

// The days the model teaches on (every day when it teaches on none).
std::vector<int> taughtDays(const PeriodCounts& p) {
    std::vector<int> days;
    for (int d = 0; d < school::kDaysOfWeek; ++d)
        if (p.taught[size_t(d)]) days.push_back(d);
    if (days.empty())
        for (int d = 0; d < school::kDaysOfWeek; ++d)
            days.push_back(d);
    return days;
}

// How the whole week in one band prints: the label column and the days the
// model teaches on, at a scale that keeps the lesson text readable, as many
// pages across as that takes, a page beginning with a day where it can
// (else with a part of a day), and as many down as the rows take; the label
// column and the three heading rows on every page. Sets pages to the number
// of pages.
sheet::PageSetup printedWeek(const sheet::Sheet& s, const PeriodCounts& p, int n, const QString& name,
                             int& pages) {
    const int kjs = p.kjs;
    const std::vector<int> taught = taughtDays(p);
    auto first = [&](int d) { return d * kjs + 2; };
    sheet::PageSetup page;
    page.name = name;
    std::vector<int> firsts;
    for (int d = 0; d < school::kDaysOfWeek; ++d) {
        if (std::find(taught.begin(), taught.end(), d) != taught.end())
            firsts.push_back(first(d));
        else if (d < taught.back()) // days after the last one taught lie outside the area
            page.leftOut.emplace_back(first(d), first(d) + kjs - 1);
    }
    if (!page.leftOut.empty() && page.leftOut.front().first == first(0))
        page.leftOut.front().first = 1; // the label column prints beside the first day taught
    page.area = sheet::Area{1, 1, n + 4, first(taught.back()) + kjs - 1};
    page.headingFirst = 2;
    page.headingLast = 4;
    page.labelFirst = page.labelLast = 1;
    pages = fitTurned(s, page, dayRanks(p, firsts));
    return page;
}

// How a sheet of bands one below the other prints: each band whole on a
// page, as many on a page as fit; a band wider than a page goes on as many
// pages across as it takes, beginning with a day where it can. Sets pages
// to the number of pages.
sheet::PageSetup printedBands(const sheet::Sheet& s, const PeriodCounts& p, size_t widest,
                              const std::vector<int>& starts, const QString& name, int& pages) {
    sheet::PageSetup page;
    page.name = name;
    page.area = sheet::Area{1, 1, s.UsedRows(), int(widest) * p.kjs + 1};
    page.labelFirst = page.labelLast = 1;
    std::vector<int> firsts;
    for (size_t i = 0; i < widest; ++i)
        firsts.push_back(int(i) * p.kjs + 2);
    // the first band begins below the title, on the first page
    pages = fitTurned(s, page, dayRanks(p, firsts), std::vector<int>(starts.begin() + 1, starts.end()));
    return page;
}

void viewZhKb(db::Connection& cnn, sheet::Sheet& s, const ModelInfo& m, const PeriodCounts& p,
              const QStringList& ids, Progress& bar, const Kind& k) {
    if (p.kjs <= 0) return;
    const int n = int(ids.size());

    s.SetVisible(false);
    s.Clear();
    const QHash<QString, std::vector<school::Lesson>> lessons = LessonsByEntity(cnn, m.xnId, k.classes);
    const Content c{p, ids, lessons, k};
    // The whole week in one band: a row per entity across all seven days.
    layOut(s, m, {Band{0, 1, 2, 3, 4, 5, 6}}, c, &bar);
    int pages = 0;
    sheet::PageSetup page = printedWeek(s, p, n, k.titleWord, pages);

    // When its rows take less than a page down and its days more than a
    // page across, the days the model teaches on may go in bands of a few
    // days one below the other, the bands sharing pages: the fewest days a
    // band that need the fewest pages, where that is fewer than before. Two
    // bands under the title must fit the tallest page at the smallest scale.
    const std::vector<int> taught = taughtDays(p);
    std::vector<Band> fewest;
    const double band = s.HeightPoints(sheet::Area{2, 1, n + 4, 1});
    const double tallest = sheet::PrintableHeight(false) * 100.0 / sheet::SmallestScale(s, page);
    const bool share =
        n > 0 && page.breaks.empty() && s.HeightPoints(sheet::Area{1, 1, 1, 1}) + 2 * band <= tallest;
    for (size_t per = 1; share && pages > 1 && per < taught.size(); ++per) {
        std::vector<Band> bands;
        for (size_t i = 0; i < taught.size(); i += per)
            bands.emplace_back(taught.begin() + long(i),
                               taught.begin() + long(std::min(taught.size(), i + per)));
        sheet::Sheet stacked;
        const std::vector<int> starts = layOut(stacked, m, bands, c, nullptr);
        int need = 0;
        sheet::PageSetup banded = printedBands(stacked, p, per, starts, k.titleWord, need);
        if (need < pages) {
            pages = need;
            page = std::move(banded);
            fewest = std::move(bands);
        }
    }
    if (!fewest.empty()) {
        s.Clear();
        layOut(s, m, fewest, c, nullptr);
    }
    s.SetPageSetup(std::move(page));
    bar.SetValue(0);
    s.SetVisible(true);
}

} // namespace

void ViewBjZhKb(db::Connection& cnn, sheet::Sheet& s, const ModelInfo& m, const PeriodCounts& p,
                const QStringList& classIds, Progress& bar) {
    viewZhKb(cnn, s, m, p, classIds, bar, Kind{true, QStringLiteral("班级综合课表"), QStringLiteral("班级")});
}

void ViewJsZhKb(db::Connection& cnn, sheet::Sheet& s, const ModelInfo& m, const PeriodCounts& p,
                const QStringList& teacherIds, Progress& bar) {
    viewZhKb(cnn, s, m, p, teacherIds, bar,
             Kind{false, QStringLiteral("教师综合课表"), QStringLiteral("教师")});
}

} // namespace printing
