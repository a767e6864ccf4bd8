#pragma once
// The school's week: the days a timetable has, the "no limit" value of the
// restriction fields, and the teaching days and periods of a model (sz_xn_rq).
#include "db/Connection.h"
#include "sys/Result.h"

#include <QString>
#include <array>

namespace school {

// Weekdays are numbered 1 (星期一) to 7 (星期日).
inline constexpr int kDaysOfWeek = 7;

// The most periods one part of a day (上午, 下午 or 晚上) may have: what the
// weekday editor accepts, and so what a stored week may hold.
inline constexpr int kMaxPartPeriods = 12;

// The value of 同时排班数, 连上节数 and 优先级 that means "no limit" (and the
// lowest priority).
inline constexpr int kNoLimit = 1000;
QString NoLimitText();

// 星期一 … 星期日 for 1 … 7; "" outside.
QString WeekdayName(int weekday);

// One weekday of a model: whether the model has a row for it, and its
// morning, afternoon and evening periods.
struct DayShape {
    bool taught = false;
    int morning = 0, afternoon = 0, evening = 0;
    int Periods() const { return morning + afternoon + evening; }
    bool operator==(const DayShape&) const = default;
};

// The teaching days and periods of a model.
struct WeekShape {
    std::array<DayShape, kDaysOfWeek> days{};

    // The day of weekday d (1 … 7); a day without periods outside.
    const DayShape& Day(int weekday) const;
    // True when the model teaches period p on weekday d.
    bool Teaches(int weekday, int period) const;
    // 上午 + 下午 + 晚上 of weekday d, 0 where the model has no row for it.
    int Periods(int weekday) const { return Day(weekday).Periods(); }
    // The longest day's periods, Kjs (0 for a model without weekdays).
    int MaxPeriods() const;
    // The largest 上午, 下午 and 晚上 over the days.
    int MaxMorning() const;
    int MaxAfternoon() const;
    int MaxEvening() const;
    // The number of weekdays with a row; 0: the model has no teaching weekdays.
    int TeachingDays() const;

    // A week of the given periods per day (all of them in the morning), a day
    // of 0 periods without a row: a shorthand for tests and benchmarks.
    static WeekShape Of(const std::array<int, kDaysOfWeek>& periods);
};

// Reads the week of the model xnId. A row whose 上课日期 is not a weekday
// 1 … 7 is passed over; of a weekday written twice the longer row counts. A
// missing (NULL or empty) part of a day counts 0. Refused, with a message
// that names the day, the part and the value, when a part is not a whole
// number from 0 to kMaxPartPeriods, which the weekday editor never stores.
[[nodiscard]] sys::Result<WeekShape> ReadWeekShape(db::Connection& cnn, const QString& xnId);

} // namespace school
