#pragma once
// The sheets of the 分类打印 window: one week block per checked teacher
// (任课表) or class (课程表), periods down and 星期一 … 星期日 across, and one
// lesson list per checked course.
#include "printing/PrintData.h"
#include "sheet/Sheet.h"
#include "sys/Result.h"

#include <vector>

namespace printing {

// Periods per block: the largest daily total of the model's week; -1 when
// the model has no teaching weekday.
int BlockPeriods(const school::WeekShape& week);

// ViewJs: a block per checked item of the teacher list, in the list's order
// (every item, checked or not, is one progress step), each printed on its
// own page. Refused with "您还未设置上课日期" when the model has no weekday
// row, or with the reason its week cannot be used; the sheet stays as it was.
sys::Status ViewJs(db::Connection& cnn, sheet::Sheet& s, const QString& xnId,
                   const std::vector<ListEntry>& items, Progress& bar);
// ViewBj: the same for the class list.
sys::Status ViewBj(db::Connection& cnn, sheet::Sheet& s, const QString& xnId,
                   const std::vector<ListEntry>& items, Progress& bar);

// ViewKc: a lesson list per checked course, in the order given, each
// beginning a page.
void ViewKc(db::Connection& cnn, sheet::Sheet& s, const QString& xnId, const std::vector<CourseItem>& courses,
            Progress& bar);

} // namespace printing
