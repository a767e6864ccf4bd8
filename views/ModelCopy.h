#pragma once
// The copy of one scheduling model's teaching plan and settings into another
// model that has no plan yet: plan rows with new ids, one plan-row
// restriction per new plan row, the class, teacher and course restrictions,
// the expectation row and the teaching weekdays. The timetable is not copied.
// The whole copy is one transaction.
#include "db/Connection.h"
#include "sys/Result.h"

#include <QString>
#include <functional>

namespace modelcopy {

// What a copy wrote.
struct Copied {
    int planRows = 0;     // plan rows copied
    int settingsRows = 0; // settings rows written (besides the plan-row restrictions)
    int kept = 0;         // destination settings rows kept in place of the source's
};

// Called with the progress bar's value (0 … 100) after every step forward:
// the plan rows share 50, each settings table with source rows 10.
using Progress = std::function<void(double)>;

// Done: committed, with what to tell the user ("复用成功", and how many of
// the destination's own settings rows were kept). Refused, nothing copied:
// the source or the destination model no longer exists, they are one model,
// or the destination has plan rows. Failed: an error undid the whole copy (its text).
[[nodiscard]] sys::Result<Copied> CopyModel(db::Connection& cnn, const QString& sourceId,
                                            const QString& destinationId, const Progress& progress = {});

inline const QString kNoSource = QStringLiteral("您确定要选择一个计划名称");
inline const QString kNoDestination = QStringLiteral("您确定要选择一个目的计划名称");
inline const QString kDone = QStringLiteral("复用成功");

} // namespace modelcopy
