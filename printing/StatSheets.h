#pragma once
// The lesson-count statistics sheets of the print window: per checked class
// (班级课时统计) or teacher (教师课时统计) the lessons the plan asks for, the
// lessons placed, the lessons missing and the share placed.
#include "printing/CombinedSheets.h"

namespace printing {

// 完成率: placed ÷ planned rounded half to even to four decimal places,
// times 100, as a plain decimal without trailing zeros, and "%"; "" when
// nothing is planned. 5/6 → "83.33%", 9/8 → "112.5%".
QString RateText(const db::Variant& placed, const db::Variant& planned);

// The ticked classes (ViewBjTj) or teachers (ViewJsTj) by id, any number of
// them: bound as values (BindTjIds) and selected by TjWhere over bj_id or js_id.
void ViewBjTj(db::Connection& cnn, sheet::Sheet& s, const ModelInfo& m, const QStringList& ids,
              Progress& bar);
void ViewJsTj(db::Connection& cnn, sheet::Sheet& s, const ModelInfo& m, const QStringList& ids,
              Progress& bar);

} // namespace printing
