/*
 * Turns a model's sz_xn_rq rows into a WeekShape, checking each part of a day through partCount
 * and refusing the whole read at the first bad count; WeekShape's queries then answer from the
 * seven stored days, with weekdays 1 to 7 at indexes 0 to 6.
 */
#include "school/Week.h"

#include "db/Recordset.h"

#include <algorithm>
#include <optional>

namespace school {

QString NoLimitText() {
    return QString::number(kNoLimit);
}

QString WeekdayName(int weekday) {
    static const char* const names[kDaysOfWeek] = {"星期一", "星期二", "星期三", "星期四",
                                                   "星期五", "星期六", "星期日"};
    if (weekday < 1 || weekday > kDaysOfWeek) return QString();
    return QString::fromUtf8(names[weekday - 1]);
}

const DayShape& WeekShape::Day(int weekday) const {
    // A weekday outside 1 … 7 gets this one shared empty day, so Periods is 0 and Teaches is false
    // there.
    static const DayShape none;
    if (weekday < 1 || weekday > kDaysOfWeek) return none;
    return days[static_cast<size_t>(weekday - 1)];
}

bool WeekShape::Teaches(int weekday, int period) const {
    // Period 0 or below is never taught, and on a day without a row Periods is 0, so no period is
    // taught.
    return period >= 1 && period <= Periods(weekday);
}

namespace {
template <class F> int largest(const std::array<DayShape, kDaysOfWeek>& days, F part) {
    // Starting at 0 makes a week with no taught day give 0.
    int n = 0;
    for (const DayShape& d : days)
        n = std::max(n, part(d));
    return n;
}
} // namespace

int WeekShape::MaxPeriods() const {
    return largest(days, [](const DayShape& d) { return d.Periods(); });
}
int WeekShape::MaxMorning() const {
    return largest(days, [](const DayShape& d) { return d.morning; });
}
int WeekShape::MaxAfternoon() const {
    return largest(days, [](const DayShape& d) { return d.afternoon; });
}
int WeekShape::MaxEvening() const {
    return largest(days, [](const DayShape& d) { return d.evening; });
}

int WeekShape::TeachingDays() const {
    return static_cast<int>(
        std::count_if(days.begin(), days.end(), [](const DayShape& d) { return d.taught; }));
}

WeekShape WeekShape::Of(const std::array<int, kDaysOfWeek>& periods) {
    WeekShape w;
    for (size_t i = 0; i < periods.size(); ++i)
        if (periods[i] > 0) w.days[i] = DayShape{true, periods[i], 0, 0};
    return w;
}

namespace {
// A part of a day as stored: missing counts 0; a whole number within what
// the weekday editor accepts is the count; anything else is no count.
std::optional<int> partCount(const db::Variant& v) {
    if (v.isNull()) return 0;
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return 0;
    // This runs before the digit test, so "123" is refused at once; "08" passes and counts 8,
    // while "-1" and "1.5" fail the digit test.
    if (t.size() > 2) return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const int n = t.toInt();
    if (n > kMaxPartPeriods) return std::nullopt;
    return n;
}
} // namespace

sys::Result<WeekShape> ReadWeekShape(db::Connection& cnn, const QString& xnId) {
    static const char* const parts[3] = {"上午", "下午", "晚上"};
    WeekShape w;
    db::Recordset rs = cnn.Query(
        QStringLiteral("select 上课日期, 上午, 下午, 晚上 from sz_xn_rq where xn_id = ? order by rowid"),
        {xnId});
    for (; !rs.Eof(); rs.MoveNext()) {
        bool ok = false;
        const int d = rs[0].toString().trimmed().toInt(&ok);
        // A row without a usable weekday is skipped before its parts are read, so bad counts in
        // such a row refuse nothing.
        if (!ok || d < 1 || d > kDaysOfWeek) continue;
        int n[3] = {0, 0, 0};
        for (int p = 0; p < 3; ++p) {
            const std::optional<int> count = partCount(rs[p + 1]);
            if (!count)
                return sys::Result<WeekShape>::Refused(
                    QStringLiteral("本排课模型的上课日期设置有误：%1%2的节数“%3”不是 0 到 %4 之间的整数。"
                                   "请在“上课日期设置”中重新设置。")
                        .arg(WeekdayName(d), QString::fromUtf8(parts[p]), rs[p + 1].toString())
                        .arg(kMaxPartPeriods));
            n[p] = *count;
        }
        DayShape& day = w.days[static_cast<size_t>(d - 1)];
        const DayShape read{true, n[0], n[1], n[2]};
        // Rows come in rowid order, and only a strictly longer row replaces a taught day: 4+4+0
        // then 4+4+2 keeps the second, and two rows of 8 keep the first.
        if (!day.taught || read.Periods() > day.Periods()) day = read;
    }
    return sys::Result<WeekShape>::Done(w);
}

} // namespace school
