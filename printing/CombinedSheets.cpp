#include "CombinedSheets.h"

#include "db/Recordset.h"

#include <algorithm>

namespace printing {

namespace {

using sheet::xlCenter;

struct Kind {
    bool classes;
    QString titleWord, corner, idColumn;
};

QString label(const db::Recordset& rs, bool classes) {
    if (classes)
        return rs["级别"].toString() + ' ' + rs["年级"].toString() + QStringLiteral("年级 ") + rs["班级"].toString();
    return rs["教研组"].toString() + ' ' + rs["姓名"].toString();
}

QString lessonText(const db::Recordset& rs, bool classes) {
    return rs["课程名"].toString() + '(' + (classes ? rs["姓名"] : rs["班级"]).toString() + ')';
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

void viewZhKb(db::Connection& cnn, sheet::Sheet& s, const ModelInfo& m, const PeriodCounts& p,
              const QStringList& ids, Progress& bar, const Kind& k) {
    const int kjs = p.kjs;
    if (kjs <= 0) return;
    const int lastCol = 7 * kjs + 1;
    const int n = int(ids.size());
    const auto& xq = WeekdayNames();

    s.SetVisible(false);
    s.Clear();

    s.Cells(1, 1).SetValue(m.xn + QStringLiteral("学年") + ' ' + QStringLiteral("第") + m.xq + QStringLiteral("学期") +
                           QStringLiteral("--") + k.titleWord);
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

    const QString sql =
        QStringLiteral("select * from ") + TbKb() + QStringLiteral(" where ") + k.idColumn + QStringLiteral("=? and not (星期 is null)");
    for (int e = 0; e < n; ++e) {
        if (!k.classes) bar.Step();
        const int row = e + 5;
        db::Recordset rs = cnn.Query(sql, {m.xnId, ids[e]});
        if (!rs.Eof()) s.Cells(row, 1).SetValue(label(rs, k.classes));
        bool sized = false;
        for (; !rs.Eof(); rs.MoveNext()) {
            if (k.classes) bar.Step();
            if (rs["姓名"].toString().isEmpty()) continue;
            const int day = int(rs["星期"].toInt()), period = int(rs["课节"].toInt());
            if (day < 1 || day > 7 || period < 1 || period > kjs) continue; // not a slot of this sheet
            s.Cells(row, (day - 1) * kjs + period + 1).SetValue(lessonText(rs, k.classes));
            if (!sized) {
                s.Rows(row).SetFontSize(10);
                sized = true;
            }
        }
    }

    if (!k.classes) bar.SetValue(0);
    s.AutoFitColumns();
    s.RangeOf(2, 1, n + 4, lastCol).SetBorders();
    // printed: the whole table one page wide, the three heading rows on every page
    sheet::PageSetup page;
    page.name = k.titleWord;
    page.area = sheet::Area{1, 1, n + 4, lastCol};
    page.headingFirst = 2;
    page.headingLast = 4;
    page.landscape = s.WiderThanHigh(page.area);
    s.SetPageSetup(page);
    bar.SetValue(0);
    s.SetVisible(true);
}

} // namespace

void ViewBjZhKb(db::Connection& cnn, sheet::Sheet& s, const ModelInfo& m, const PeriodCounts& p,
                const QStringList& classIds, Progress& bar) {
    viewZhKb(cnn, s, m, p, classIds, bar,
             Kind{true, QStringLiteral("班级综合课表"), QStringLiteral("班级"), QStringLiteral("bj_id")});
}

void ViewJsZhKb(db::Connection& cnn, sheet::Sheet& s, const ModelInfo& m, const PeriodCounts& p,
                const QStringList& teacherIds, Progress& bar) {
    viewZhKb(cnn, s, m, p, teacherIds, bar,
             Kind{false, QStringLiteral("教师综合课表"), QStringLiteral("教师"), QStringLiteral("js_id")});
}

} // namespace printing
