#pragma once
// The teaching plan of a model (info_jxjh): the plan view every listing and
// total runs over, the listing itself, the weekly totals and the saving of
// the rows the plan window holds. No widgets here.
#include "db/Connection.h"

#include <QString>
#include <optional>
#include <vector>

// The plan rows of one model as a derived table "(select ...) tem" with the
// columns id, bj_id, js_id, kc_id, 班级, 级别, 年级, 文理类型, 分类, 课程名,
// 教师姓名, 每周课时. The model id is its one parameter. Every plan row of the
// model stays in it when its class, course or teacher is gone (empty columns).
struct PlanView {
    QString sql;
    db::Params params;
};
PlanView PlanRowsSql(const QString& xnId);

struct PlanRow {
    QString id, bjId, jsId, kcId;
    QString bj, jb, nj, wllx, fl, kc, js;
    QString mzks; // 每周课时 as text
};

// The plan rows of the model under a condition over the view's columns
// (a tree node's condition or a condition with '?' parameters).
std::vector<PlanRow> ListPlanRows(db::Connection& cnn, const QString& xnId, const QString& condition,
                                  const db::Params& params = {});

// The weekly total of listed rows: the sum of the numbers their 每周课时 texts begin with.
double PlanRowsTotal(const std::vector<PlanRow>& rows);
// The stored weekly total of a teacher in the model (0 without plan rows).
double TeacherWeeklyTotal(db::Connection& cnn, const QString& xnId, const QString& jsId);

// 每周课时 typed for the selected rows: a whole number of at least 1.
bool ValidWeeklyLessons(const QString& text);

// One row of the plan grid as 确定 saves it: an empty id means a new row.
struct PlanSaveRow {
    QString id, kcId, bjId, jsId, jsName, mzks;
};
// "教师或课时必需添写完整" when a row lacks its teacher or weekly lessons.
std::optional<QString> CheckPlanRows(const std::vector<PlanSaveRow>& rows);
// Inserts the new rows (giving them their ids) and updates teacher and weekly
// lessons of the stored ones; returns true when at least one row was inserted.
bool SavePlanRows(db::Connection& cnn, const QString& xnId, std::vector<PlanSaveRow>& rows);
