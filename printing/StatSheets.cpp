/*
 * Lays out the lesson-count statistics sheets. ViewBjTj and ViewJsTj each pass viewTj a Kind that
 * gives the headings, the selected fields and the grouping; viewTj clears the hidden sheet, writes
 * a merged title and a heading row, binds the ticked ids, groups TbJh rows by class or teacher and
 * writes one row per group with planned, placed and missing lessons and the rate. The rate goes
 * through roundedRatio and percentText, which work in whole ten-thousandths so exact ratios round
 * half to even without floating error. Page setup follows the data, and the progress bar ends back
 * at zero.
 */
#include "printing/StatSheets.h"

#include "db/Recordset.h"
#include "school/NameOrder.h"

#include <cmath>

namespace printing {

namespace {

using sheet::xlCenter;
using sheet::xlRight;

// Bounding the size below 1e12 lets the value be cast to long long and multiplied by 10000 without
// overflow (1e16 is far below the long long limit).
bool whole(double v) {
    return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e12;
}

// Ten-thousandths of the ratio, rounded half to even.
long long roundedRatio(double placed, double planned) {
    if (whole(placed) && whole(planned)) {
        long long num = (long long)placed * 10000, den = (long long)planned;
        if (den < 0) {
            num = -num;
            den = -den;
        }
        // C++ division truncates toward zero, so a negative remainder is moved up by den to get
        // floor division.
        long long q = num / den, r = num % den;
        if (r < 0) { // floor division
            q -= 1;
            r += den;
        }
        // Half to even on exact integers: 5/6 gives 50000/6 = 8333 r 2, below half, so 8333 stays;
        // 3/20000 gives 1 r 10000, an exact tie with odd q, so 2; 1/20000 ties with even q 0 and
        // stays 0.
        if (2 * r > den || (2 * r == den && (q % 2 != 0))) ++q;
        return q;
    }
    // Inputs that are not whole fall back to floating division; nearbyint under the default
    // rounding mode rounds ties to even.
    return (long long)std::nearbyint(placed / planned * 10000.0); // to nearest, ties to even
}

// The percentage of q ten-thousandths: q / 100 with at most two decimals, no trailing zeros.
QString percentText(long long q) {
    // 8333 gives "83.33", 11250 gives "112.50" chopped to "112.5", 10000 gives "100" and 5 gives
    // "0.05"; frac is at least 1, so chopping never reaches the point.
    const bool neg = q < 0;
    const long long a = neg ? -q : q;
    QString t = QString::number(a / 100);
    const int frac = int(a % 100);
    if (frac) {
        t += '.' + QStringLiteral("%1").arg(frac, 2, 10, QChar('0'));
        while (t.endsWith('0'))
            t.chop(1);
    }
    return (neg ? QStringLiteral("-") : QString()) + t;
}

double number(const db::Variant& v) {
    // A Null sum counts as 0, as for a class none of whose lessons is placed.
    return v.isNull() ? 0.0 : v.toDouble();
}

QVariant numberCell(double v) {
    // Whole values are stored as integer variants, any other value as a double.
    if (whole(v)) return QVariant(qlonglong(v));
    return QVariant(v);
}

// headings must hold the shown fields plus the four number columns: the class kind has 5 shown
// fields and 9 headings; the id field is selected for grouping but not shown.
struct Kind {
    bool classes;
    QString titleWord;
    QStringList headings;
    int titleLast;      // last column of the merged title
    QStringList fields; // the stored fields written from column 2 on
    QString groupAndOrder;
};

void viewTj(db::Connection& cnn, sheet::Sheet& s, const ModelInfo& m, const QStringList& ids, Progress& bar,
            const Kind& k) {
    s.SetVisible(false);
    s.Clear();

    s.Cells(1, 2).SetValue(m.xn + QStringLiteral("学年") + ' ' + QStringLiteral("第") + m.xq +
                           QStringLiteral("学期") + QStringLiteral("--") + k.titleWord);
    s.RangeOf(1, 2, 1, k.titleLast).Merge();
    s.Rows(1).SetBold(true);
    s.Cells(1, 2).SetHorizontalAlignment(xlCenter);

    for (int i = 0; i < k.headings.size(); ++i)
        s.Cells(2, i + 2).SetValue(k.headings[i]);
    s.Rows(2).SetBold(true);
    s.Rows(2).SetFontSize(13);
    s.Cells(2, 2).SetHorizontalAlignment(xlCenter);

    // The ids must be bound before the query runs, since TjWhere reads tj_ids.
    BindTjIds(cnn, ids);
    const QString sql =
        QStringLiteral("select ") + k.fields.join(',') +
        QStringLiteral(",sum(每周课时) as mzks, sum(con) as ypks from ") + TbJh() + QStringLiteral(" where") +
        TjWhere(k.classes ? QStringLiteral("bj_id") : QStringLiteral("js_id")) + k.groupAndOrder;
    // The single parameter is the model id for TbJh's '?'.
    db::Recordset rs = cnn.Query(sql, {m.xnId});

    bar.SetValue(0);
    // The maximum is the row count plus one, and each row steps once: 3 rows give maximum 4 with
    // the value stopping at 3.
    bar.SetMax(int(rs.RecordCount()) + 1);
    // 2 + 9 − 4 = 7 for classes and 2 + 6 − 4 = 4 for teachers.
    const int firstNumber = 2 + int(k.headings.size()) - 4; // column of 周总课时
    int i = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++i;
        const int row = 2 + i;
        bar.Step();
        s.Rows(row).SetHorizontalAlignment(xlCenter);
        int c = 2;
        for (const QString& f : k.fields) {
            // The id field is skipped so it takes no column; the comparison ignores case because
            // the class kind spells it Bj_id.
            if (f.compare(QStringLiteral("bj_id"), Qt::CaseInsensitive) == 0 ||
                f.compare(QStringLiteral("js_id"), Qt::CaseInsensitive) == 0)
                continue;
            s.Cells(row, c++).SetValue(rs[f].toQVariant());
        }
        const double planned = number(rs["mzks"]), placed = number(rs["ypks"]);
        s.Cells(row, firstNumber).SetValue(numberCell(planned));
        s.Cells(row, firstNumber + 1).SetValue(numberCell(placed));
        // Missing lessons go negative when more are placed than planned: 9 placed against 8
        // planned gives −1.
        s.Cells(row, firstNumber + 2).SetValue(numberCell(planned - placed));
        s.Cells(row, firstNumber + 3)
            .SetHorizontalAlignment(xlRight)
            .SetValue(RateText(rs["ypks"], rs["mzks"]));
    }

    // Borders run from heading row 2 to the last data row i + 2; with no rows only the heading row
    // is framed.
    s.RangeOf(2, 2, i + 2, firstNumber + 3).SetBorders();
    s.AutoFitColumns();
    // printed: the table one page wide, its heading row on every page
    sheet::PageSetup page;
    page.name = k.titleWord;
    // The print area starts at row 1 to include the title, while row 2 repeats as the heading on
    // each page.
    page.area = sheet::Area{1, 2, i + 2, firstNumber + 3};
    page.headingFirst = page.headingLast = 2;
    page.landscape = s.Landscape(page.area);
    s.SetPageSetup(page);
    bar.SetValue(0);
    s.SetVisible(true);
}

} // namespace

QString RateText(const db::Variant& placed, const db::Variant& planned) {
    const double m = number(planned);
    // number turns Null into 0, so a Null, zero or non-finite planned value all give empty text.
    if (m == 0.0 || !std::isfinite(m)) return QString();
    return percentText(roundedRatio(number(placed), m)) + '%';
}

void ViewBjTj(db::Connection& cnn, sheet::Sheet& s, const ModelInfo& m, const QStringList& ids,
              Progress& bar) {
    // Bj_id is grouped along with the names so two classes with the same fields stay separate
    // rows, and it is the last sort key.
    viewTj(cnn, s, m, ids, bar,
           Kind{true,
                QStringLiteral("班级课时统计"),
                {QStringLiteral("班级"), QStringLiteral("级别"), QStringLiteral("年级"),
                 QStringLiteral("文理类型"), QStringLiteral("分类"), QStringLiteral("周总课时"),
                 QStringLiteral("已排课时"), QStringLiteral("未排课时"), QStringLiteral("完成率")},
                10,
                {QStringLiteral("班级"), QStringLiteral("级别"), QStringLiteral("年级"),
                 QStringLiteral("文理类型"), QStringLiteral("分类"), QStringLiteral("Bj_id")},
                QStringLiteral(" group by  班级,级别,年级,文理类型,分类,Bj_id order by ") +
                    school::NameOrderBy(QStringList{QStringLiteral("分类"), QStringLiteral("文理类型")}) +
                    ',' + school::ClassOrderBy() + QStringLiteral(",Bj_id")});
}

void ViewJsTj(db::Connection& cnn, sheet::Sheet& s, const ModelInfo& m, const QStringList& ids,
              Progress& bar) {
    viewTj(cnn, s, m, ids, bar,
           Kind{false,
                QStringLiteral("教师课时统计"),
                {QStringLiteral("教师姓名"), QStringLiteral("教研组"), QStringLiteral("周总课时"),
                 QStringLiteral("已排课时"), QStringLiteral("未排课时"), QStringLiteral("完成率")},
                6,
                {QStringLiteral("姓名"), QStringLiteral("教研组"), QStringLiteral("js_id")},
                QStringLiteral(" group by  教研组,姓名,js_id order by ") +
                    school::NameOrderBy(QStringList{QStringLiteral("教研组"), QStringLiteral("姓名")}) +
                    QStringLiteral(",js_id")});
}

} // namespace printing
