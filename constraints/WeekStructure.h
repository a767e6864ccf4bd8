#pragma once
// The weekly structure of a model (sz_xn_rq: teaching weekdays with their
// morning, afternoon and evening period counts) and its expectation
// conditions (sz_qw), as the weekly structure window reads and saves them.
#include "db/Connection.h"
#include "school/Week.h"
#include "sys/Result.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace week {

// The most periods one part of a day may have.
constexpr int kMaxPeriods = 12;

// The validation message of every count and limit the user types.
inline const QString kInvalidData = QStringLiteral("请输入合法的数据!");
// The refusal of a save when the model shown is not found exactly once.
inline const QString kModelMissing =
    QStringLiteral("找不到当前排课模型（或有多个同名模型），未保存任何数据。");

// One line of the weekday grid: weekday i + 1.
struct DayLine {
    bool taught = false;
    QString sw, xw, ws; // 上午, 下午, 晚上 as shown
};
using Week = std::array<DayLine, school::kDaysOfWeek>;

// What a newly loaded window proposes: Monday to Friday 4/4/1 ticked,
// Saturday 4/0/0 and Sunday 0/0/0 unticked.
Week ProposedWeek();

// A whole number of 0 or more (blanks around it allowed), at most max.
bool IsCount(const QString& text, int max = kMaxPeriods);
// Empty, or a whole number of 0 or more.
bool IsCountOrEmpty(const QString& text);

// The stored weekday rows of a model, ascending. Rows with a weekday outside
// 1..kDaysOfWeek are passed over.
struct StoredDay {
    int day = 0;
    QString sw, xw, ws;
};
std::vector<StoredDay> ReadWeek(db::Connection& cnn, const QString& xnId);

// Shows the stored rows on the grid: a day with a row is ticked and takes its
// counts; when the model has rows, a day without one is unticked (its count
// boxes keep what they show); without rows the grid stays as it is.
void ApplyStored(Week& w, const std::vector<StoredDay>& rows);

// Checks, then replaces the model's weekday rows by one row per ticked day,
// in one transaction (a failure leaves the stored rows as they were). Refused
// with "请先选中上课日期!" when no day is ticked; with kInvalidData and the
// bad box as focus ("txtSw(i)", "txtXw(i)" or "txtWs(i)" for line i, 0..6)
// when a count is no count; with kModelMissing unless exactly one model
// carries the names given (nothing is written then). Done says "添加成功" or,
// when the model had rows, "更新成功". Counts are stored as whole numbers.
sys::Status SaveWeek(db::Connection& cnn, const QString& xn, const QString& xq, const QString& name,
                     const Week& w);

// ---- expectation conditions ---------------------------------------------------------------

inline const QStringList kPlacementChoices{QStringLiteral("尽量上午排课"), QStringLiteral("尽量下午排课"),
                                           QStringLiteral("无限制")};

struct Expect {
    QString wenke = QStringLiteral("无限制"); // 文科
    QString like = QStringLiteral("无限制");  // 理科
    bool getian = false;                      // 是否隔天安排
    bool lianpai = false;                     // 是否连排
    QString jieshu = QStringLiteral("2");     // 节数
};

// The first stored row of the model (the one the scheduler reads), if any.
std::optional<Expect> ReadExpect(db::Connection& cnn, const QString& xnId);

// Updates the model's first row, or inserts one when there is none; Done
// says which ("更新成功" / "添加成功"). 节数 must be a whole number of 0 or
// more (refused with kInvalidData, focus on txtJs: nothing written).
sys::Status SaveExpect(db::Connection& cnn, const QString& xnId, const Expect& e);

} // namespace week
