#include "school/Week.h"

#include "db/Recordset.h"

#include <algorithm>

namespace school {

QString NoLimitText() {
    return QString::number(kNoLimit);
}

bool WeekShape::Teaches(int weekday, int period) const {
    if (weekday < 1 || weekday > kDaysOfWeek) return false;
    return period >= 1 && period <= periods[static_cast<size_t>(weekday - 1)];
}

int WeekShape::MaxPeriods() const {
    return *std::max_element(periods.begin(), periods.end());
}

int WeekShape::TeachingDays() const {
    return static_cast<int>(std::count_if(periods.begin(), periods.end(), [](int n) { return n > 0; }));
}

WeekShape ReadWeekShape(db::Connection& cnn, const QString& xnId) {
    WeekShape w;
    db::Recordset rs = cnn.Query(
        QStringLiteral("select 上课日期, 上午, 下午, 晚上 from sz_xn_rq where xn_id = ? order by rowid"),
        {xnId});
    for (; !rs.Eof(); rs.MoveNext()) {
        bool ok = false;
        const int d = rs[0].toString().trimmed().toInt(&ok);
        if (!ok || d < 1 || d > kDaysOfWeek) continue;
        int n = 0;
        for (int part = 1; part <= 3; ++part)
            n += std::max(0, static_cast<int>(db::Val(rs[part].toString())));
        int& day = w.periods[static_cast<size_t>(d - 1)];
        day = std::max(day, n);
    }
    return w;
}

} // namespace school
