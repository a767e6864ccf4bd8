#pragma once
// The weekly structure of a model (sz_xn_rq: teaching weekdays with their
// morning, afternoon and evening period counts) and its expectation
// conditions (sz_qw), as the weekly structure window reads and saves them.
#include "db/Connection.h"
#include "school/Model.h"
#include "school/Week.h"
#include "sys/Result.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace week {

// The validation message of every count and limit the user types.
inline const QString kInvalidData = QStringLiteral("请输入合法的数据!");
// The focus of a save refused because of the model itself (not found exactly
// once): no box takes it, and the window tells it as a warning.
inline const QString kModelFocus = QStringLiteral("(model)");
// The refusal of a save for the model's lookup's own refusal.
sys::Status ModelRefusal(const QString& reason);

// The model a save writes into: its id, and the name a message gives it.
struct ModelTarget {
    QString id;
    QString name; // school::ModelName
};
// Inside a write (db::Write): refuses it as gone when the model is no longer
// stored.
void RequireModel(db::Connection& cnn, const ModelTarget& model);
// The refusal of a save that has no model to write into: a model gone stays
// gone (its message), any other reason is told as ModelRefusal.
sys::Status NoModel(const sys::Status& why);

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
bool IsCount(const QString& text, int max = school::kMaxPartPeriods);
// Empty, or a whole number of 0 or more.
bool IsCountOrEmpty(const QString& text);

// Shows a model's stored week on the grid: a day with a row is ticked and
// takes its counts; when the model has rows, a day without one is unticked
// (its count boxes keep what they show); without rows the grid stays as it is.
void ApplyStored(Week& w, const school::WeekShape& stored);

// Checks, then replaces the weekday rows of the model (or why there is none)
// by one row per ticked day, in one write that first checks that the model
// is still stored (a model gone, or any failure, leaves the stored rows as
// they were; Gone names the model). Refused with "请先选中上课日期!" when no day
// is ticked; with kInvalidData and the bad box as focus ("txtSw(i)",
// "txtXw(i)" or "txtWs(i)" for line i, 0..6) when a count is no count; with
// the reason there is no model (ModelRefusal; nothing is written then). Done
// says "添加成功" or, when the model had rows, "更新成功". Counts are stored as
// whole numbers.
sys::Status SaveWeek(db::Connection& cnn, const sys::Result<ModelTarget>& model, const Week& w);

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

// Updates the model's first row, or inserts one when there is none, in one
// write that first checks that the model is still stored (Gone, naming it,
// when it is not); Done says which ("更新成功" / "添加成功"). 节数 must be a
// whole number of 0 or more (refused with kInvalidData, focus on txtJs:
// nothing written); no model: as SaveWeek.
sys::Status SaveExpect(db::Connection& cnn, const sys::Result<ModelTarget>& model, const Expect& e);

} // namespace week
