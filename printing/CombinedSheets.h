#pragma once
// The combined timetable sheets of the print window: one row per checked
// class (班级综合课表) or teacher (教师综合课表), 7 × Kjs period columns after
// the label column, under a title, weekday, part-of-day and period rows.
// Where the rows take less than a page down and the days more than a page
// across, the days taught go in bands of a few days one below the other,
// each band with its own heading rows and a row per entity, when the bands
// sharing pages need fewer pages.
#include "printing/PrintData.h"
#include "sheet/Sheet.h"

namespace printing {

// The current model as the sheets name it.
struct ModelInfo {
    QString xnId;
    QString xn; // 学年
    QString xq; // 学期
};

// ViewBjZhKb: classes by id, in the order given. p.kjs must be above 0.
void ViewBjZhKb(db::Connection& cnn, sheet::Sheet& s, const ModelInfo& m, const PeriodCounts& p,
                const QStringList& classIds, Progress& bar);
// ViewJsZhKb: teachers by id, in the order given. p.kjs must be above 0.
void ViewJsZhKb(db::Connection& cnn, sheet::Sheet& s, const ModelInfo& m, const PeriodCounts& p,
                const QStringList& teacherIds, Progress& bar);

} // namespace printing
