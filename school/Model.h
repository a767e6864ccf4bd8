#pragma once
// Finding the current scheduling model (table sz_xn) from its three names:
// 学年, 学期 and 排课名称. The model editor keeps the three names unique, so a
// lookup finds exactly one model; none (deleted by another window, or no model
// chosen yet) or several (a file written by an older program) is refused with
// a message that says which.
#include "db/Connection.h"
#include "sys/Result.h"

#include <QString>

namespace school {

struct ModelKey {
    QString xn;   // 学年
    QString xq;   // 学期
    QString name; // 排课名称
    bool operator==(const ModelKey&) const = default;
};

// The id of the one model with these names, or Refused with the reason.
sys::Result<QString> FindModel(db::Connection& cnn, const ModelKey& key);

// The id of the one model with these names; "" where FindModel refuses.
QString ModelIdOrEmpty(db::Connection& cnn, const ModelKey& key);

} // namespace school
