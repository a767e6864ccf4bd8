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

// Writes, merges and centres one part-of-day heading of a day, never past
// the day's last column.
void dayPart(sheet::Sheet& s, int first, int count, int dayLast, const QString& text) {
    if (count <= 0 || first > dayLast) return;
    const int last = std::min(first + count - 1, dayLast);
    s.Cells(3, first).SetValue(text);
    s.RangeOf(3, first, 3, last).Merge();
    s.Cells(3, first).SetHorizontalAlignment(xlCenter);
}

// How the sheet prints: the label column and the days the model teaches on,
// at a scale that keeps the lesson text readable, as many pages across as
// that takes, a page beginning with a day where it can (else with a part of
// a day); the label column and the three heading rows on every page.
sheet::PageSetup printedDays(const sheet::Sheet& s, const PeriodCounts& p, int n, const QString& name) {
    const std::array<bool, school::kDaysOfWeek>& taught = p.taught;
    const int kjs = p.kjs;
    const bool none = std::find(taught.begin(), taught.end(), true) == taught.end();
    auto first = [&](int d) { return d * kjs + 2; };
    int last = 0;
    sheet::PageSetup page;
    page.name = name;
    std::map<int, int> rank;
    for (int d = 0; d < school::kDaysOfWeek; ++d) {
        if (!none && !taught[size_t(d)]) {
            page.leftOut.emplace_back(first(d), first(d) + kjs - 1);
            continue;
        }
        last = first(d) + kjs - 1;
        rank[first(d)] = 0;
        for (int part : {p.swMax, p.swMax + p.xwMax})
            if (part > 0 && part < kjs) rank.emplace(first(d) + part, 1);
    }
    while (!page.leftOut.empty() && page.leftOut.back().first > last)
        page.leftOut.pop_back(); // days after the last one taught lie outside the area
    if (!page.leftOut.empty() && page.leftOut.front().first == first(0))
        page.leftOut.front().first = 1; // the label column prints beside the first day taught
    page.area = sheet::Area{1, 1, n + 4, last};
    page.headingFirst = 2;
    page.headingLast = 4;
    page.labelFirst = page.labelLast = 1;
    page.landscape = s.Landscape(page.area);
    sheet::FitAcross(s, page, rank);
    return page;
}

void viewZhKb(db::Connection& cnn, sheet::Sheet& s, const ModelInfo& m, const PeriodCounts& p,
              const QStringList& ids, Progress& bar, const Kind& k) {
    const int kjs = p.kjs;
    if (kjs <= 0) return;
    const int lastCol = 7 * kjs + 1;
    const int n = int(ids.size());
    const auto& xq = WeekdayNames();

    s.SetVisible(false);
    s.Clear();

    s.Cells(1, 1).SetValue(m.xn + QStringLiteral("学年") + ' ' + QStringLiteral("第") + m.xq +
                           QStringLiteral("学期") + QStringLiteral("--") + k.titleWord);
    s.RangeOf(1, 1, 1, lastCol).Merge();
    s.Rows(1).SetBold(true);
    s.Rows(1).SetFontSize(22);
    s.Cells(1, 1).SetHorizontalAlignment(xlCenter);

    s.Cells(2, 1).SetValue(k.corner);
    s.Rows(2).SetBold(true);
    s.Rows(2).SetFontSize(12);
    s.RangeOf(2, 1, 4, 1).Merge();
    s.Cells(2, 1).SetHorizontalAlignment(xlCenter);

    bar.SetMax(k.classes ? 19 : n + 12);
    bar.SetValue(0);

    for (int d = 0; d < 7; ++d) {
        bar.Step();
        const int first = d * kjs + 2, dayLast = d * kjs + kjs + 1;
        s.Cells(2, first).SetValue(xq[d]);
        s.RangeOf(2, first, 2, dayLast).Merge();
        s.Cells(2, first).SetHorizontalAlignment(xlCenter);
        dayPart(s, first, p.swMax, dayLast, QStringLiteral("上午"));
        dayPart(s, first + p.swMax, p.xwMax, dayLast, QStringLiteral("下午"));
        dayPart(s, first + p.swMax + p.xwMax, p.wsMax, dayLast, QStringLiteral("晚上"));
    }

    for (int d = 0; d < 7; ++d) {
        bar.Step();
        for (int q = 1; q <= kjs; ++q)
            s.Cells(4, d * kjs + q + 1).SetValue(q).SetHorizontalAlignment(xlCenter).SetBold(true);
    }

    const QHash<QString, std::vector<school::Lesson>> lessons = LessonsByEntity(cnn, m.xnId, k.classes);
    for (int e = 0; e < n; ++e) {
        if (!k.classes) bar.Step();
        const int row = e + 5;
        const auto found = lessons.constFind(ids[e]);
        if (found == lessons.constEnd()) continue;
        if (!found->empty()) s.Cells(row, 1).SetValue(label(found->front(), k.classes));
        bool sized = false;
        for (const school::Lesson& l : *found) {
            if (k.classes) bar.Step();
            if (l.teacherName.isEmpty()) continue;
            if (l.weekday < 1 || l.weekday > school::kDaysOfWeek || l.period < 1 || l.period > kjs)
                continue; // not a slot of this sheet
            s.Cells(row, (l.weekday - 1) * kjs + l.period + 1).SetValue(lessonText(l, k.classes));
            if (!sized) {
                s.Rows(row).SetFontSize(10);
                sized = true;
            }
        }
    }

    if (!k.classes) bar.SetValue(0);
    s.AutoFitColumns();
    s.RangeOf(2, 1, n + 4, lastCol).SetBorders();
    s.SetPageSetup(printedDays(s, p, n, k.titleWord));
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
