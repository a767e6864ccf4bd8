#pragma once
// The school's week: the days a timetable has, the "no limit" value of the
// restriction fields, and the teaching days and periods of a model (sz_xn_rq).
#include "db/Connection.h"

#include <QString>
#include <array>

namespace school {

// Weekdays are numbered 1 (星期一) to 7 (星期日).
inline constexpr int kDaysOfWeek = 7;

// The value of 同时排班数, 连上节数 and 优先级 that means "no limit" (and the
// lowest priority).
inline constexpr int kNoLimit = 1000;
QString NoLimitText();

// The teaching periods of a model: periods[d - 1] is 上午 + 下午 + 晚上 of
// weekday d, 0 where the model has no row for that weekday.
struct WeekShape {
    std::array<int, kDaysOfWeek> periods{};

    // True when the model teaches period p on weekday d.
    bool Teaches(int weekday, int period) const;
    // The longest day's periods (0 for a model without weekdays).
    int MaxPeriods() const;
    // The number of weekdays with a row.
    int TeachingDays() const;
};

// Reads the week of the model xnId. A weekday text that is not 1..7 is
// skipped; a NULL or non-numeric part of the day counts 0; of a weekday
// written twice the longer row counts (the scheduler uses both).
WeekShape ReadWeekShape(db::Connection& cnn, const QString& xnId);

} // namespace school
