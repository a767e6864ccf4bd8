#pragma once
// The teaching plan of a model (info_jxjh): the plan view every listing and
// total runs over, the listing itself, the weekly totals and the saving of
// the rows the plan window holds. No widgets here.
#include "db/Recordset.h"
#include "school/Model.h"
#include "sys/Result.h"

#include <QString>
#include <QStringList>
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

// 每周课时 typed for the selected rows: a whole number from 1 to 99.
bool ValidWeeklyLessons(const QString& text);

// The headers of the plan grid: the view's columns from 班级 on.
QStringList PlanColumns(db::Connection& cnn, const QString& xnId);
// Every course, for the course list (all columns, the id first).
db::Recordset AllCourses(db::Connection& cnn);

// A teacher offered in the plan window's teacher box.
struct TeacherChoice {
    QString id, name, jm; // id, 姓名, 简码
};
enum class TeacherFilter { All, Group, Code }; // every teacher, of one 教研组, of one 简码
std::vector<TeacherChoice> PlanTeachers(db::Connection& cnn, TeacherFilter filter = TeacherFilter::All,
                                        const QString& value = QString());
// The 教研组 texts of the teachers, each once.
QStringList TeacherGroups(db::Connection& cnn);

// Deletes the plan rows with these ids, all or none (ids that are empty
// stand for rows not yet saved and are passed over).
void DeletePlanRows(db::Connection& cnn, const QStringList& ids);

// One row of the plan grid as 确定 saves it: an empty id means a new row.
// The names are what the grid shows of its class, course and teacher.
struct PlanSaveRow {
    QString id, kcId, bjId, jsId, jsName, mzks;
    QString bjName, kcName;
};
// Refused with "教师或课时必需添写完整" when a row lacks its teacher or weekly lessons.
sys::Status CheckPlanRows(const std::vector<PlanSaveRow>& rows);

// The name a message gives a plan row by its class, course and teacher:
// 教学计划“高一1班 数学 赵强” (the texts that are empty left out).
QString PlanRowName(const QString& banji, const QString& course, const QString& teacher);

// What a save found gone since the grid showed it: the grid rows (by their
// place) that can never be saved - a stored plan row deleted meanwhile, a
// new row whose class or course was deleted - and the teachers gone.
struct PlanRowsGone {
    std::vector<size_t> rows;
    QStringList teacherIds;
};

// 确定, all or nothing, into the model the grid was listed for: inserts the
// new rows (giving them their ids) and updates teacher and weekly lessons of
// the stored ones; done with true when at least one row was inserted. Gone,
// writing nothing and naming everything gone (gone says which), when the
// model, a stored plan row, a teacher put on a row, or the class or course of
// a new row is no longer there: a plan row deleted meanwhile is never stored
// again as a new one.
sys::Result<bool> SavePlanRows(db::Connection& cnn, const school::Model& model,
                               std::vector<PlanSaveRow>& rows, PlanRowsGone* gone = nullptr);
