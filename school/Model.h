#pragma once
// The current scheduling model (table sz_xn), found from its three names:
// 学年, 学期 and 排课名称. The model editor keeps the three names unique, so a
// lookup finds exactly one model; none (no model chosen yet, or deleted or
// renamed by another window) or several (a file written by an older program)
// is refused with a message that says which.
#include "db/Connection.h"
#include "school/Week.h"
#include "sys/Result.h"

#include <QString>

namespace school {

struct ModelKey {
    QString xn;   // 学年
    QString xq;   // 学期
    QString name; // 排课名称
    bool operator==(const ModelKey&) const = default;
    // No model chosen: all three names empty.
    bool IsEmpty() const { return xn.isEmpty() && xq.isEmpty() && name.isEmpty(); }
};

// A model as stored now.
struct Model {
    QString id; // sz_xn.id
    ModelKey key;
    QString kxsj, fjsj; // 开学时间 and 放假时间, the stored texts
    // Its teaching days and periods, or why they cannot be used (ReadWeekShape).
    sys::Result<WeekShape> week;
};

// The one model with these names, read afresh, or Refused with the reason
// there is none: no model chosen, none with these names, several with them.
[[nodiscard]] sys::Result<Model> FindModel(db::Connection& cnn, const ModelKey& key);

// The same, refused also when the model's week cannot be used (the week's
// own refusal): for what lays out or fills the model's week.
[[nodiscard]] sys::Result<Model> FindModelWithWeek(db::Connection& cnn, const ModelKey& key);

// True when a model with this id is stored (an empty id: none).
bool ModelExists(db::Connection& cnn, const QString& id);

// How a message names a model: 排课模型“2027春季”（2026-2027学年 第2学期）.
QString ModelName(const ModelKey& key);

// Refusal texts, for the windows that tell them apart.
QString NoModelChosenMessage();

} // namespace school
