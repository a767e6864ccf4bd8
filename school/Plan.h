#pragma once
// The teaching plan of a model (info_jxjh) with what is still to be placed:
// the one remaining-plan (剩余课时) query, read by the scheduler's work list
// and by the adjustment control's plan lists.
#include "db/Connection.h"

#include <QString>

namespace school {

// The join of plan rows (p) with their class (b), course (k) and teacher (t):
// "from info_jxjh p left join … " ending in a blank.
QString PlanJoin();

// The plan rows of a model with lessons still to place, one row each:
//   id, bj_id, js_id, kc_id, 每周课时, 剩余课时 (每周课时 less the row's lessons),
//   js, bj, kc, jxjh (the 不排课节 texts of the teacher's, class's, course's and
//   row's first restriction row; '' where there is none), lp (是否连排, 0 for
//   none), bs and lj (同时排班数 and 连上节数, kNoLimit for 0 or none),
//   文理类型, 姓名, 课程名, 班级, 年级, 级别, 优先级, lpcs, lpjs, 教研组, 分类.
// Four '?' parameters, each the model id. A non-blank where (a condition over
// these columns) narrows the rows; the caller appends its order.
QString RemainingPlanSql(const QString& where = QString());

// 每周课时 of the plan row less its lessons in kcb (0 for a missing row).
int RemainingLessons(db::Connection& cnn, const QString& jxjhId);

} // namespace school
