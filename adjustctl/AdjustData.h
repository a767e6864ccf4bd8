#pragma once
// The queries and statements of the adjustment control: the model and its
// periods per day, the selection lists, a week of lessons, the remaining plan
// rows, the lessons that block a position, the restriction texts, and the
// writes (insert, move or swap, delete) on the timetable table kcb.
// Every id and value goes in as a bound parameter or a quoted literal.
#include "db/Connection.h"
#include "db/Recordset.h"
#include "sys/Result.h"

#include <QString>
#include <optional>
#include <vector>

namespace adjust {


// The periods per day of the model named by its three names: the largest
// 上午 + 下午 + 晚上 of its weekday rows; 0 when it has none.
int PeriodsPerDay(db::Connection& cnn, const QString& xn, const QString& xq, const QString& pkName);

// "select distinct <fields> from <table> where <condition> [order by <order>]";
// fields, table and order are the control's own texts, the condition carries
// '?' for the values in params.
db::Recordset ComboRows(db::Connection& cnn, const QString& fields, const QString& table, const QString& condition,
                        const db::Params& params, const QString& orderField);

// The lessons of one class (classGrid) or one teacher in the model, with
// their names: kcb_id, bj_id, js_id, kc_id, 星期, 课节, 课程简称, 姓名, 班级;
// ordered by 星期, 课节; only 课节 above 0.
db::Recordset WeekLessons(db::Connection& cnn, const QString& xnId, bool classGrid, const QString& id);

// A slot of the week.
struct Slot {
    int day = 0;
    int period = 0;
};

// A stored 星期 or 课节 as a slot number: 0 (no slot) when below 1 or too large.
int SlotNumber(int64_t v);

// The plan rows of one class (classList) or one teacher in model xnId with
// lessons left (每周课时 minus its kcb rows above 0): id, bj_id, js_id, kc_id,
// 每周课时, 剩余课时, the 不排课节 texts js, bj, kc and jxjh, 优先级, lp (是否连排,
// 0 when missing), bs and lj (同时排班数 and 连上节数, 1000 when 0 or missing)
// and the names 文理类型, 姓名, 课程名, 班级, 级别, 教研组, 年级.
db::Recordset PlanRows(db::Connection& cnn, const QString& xnId, bool classList, const QString& id);

// The slot condition of a placed lesson as the control writes it: " 星期=3 and 课节=5".
QString SlotCondition(const Slot& s);

// The slots blocked for a lesson of class c and teacher t in model m: those
// of every lesson of teacher t, and of every lesson of class c whose teacher
// also has a lesson in the analysed slot. Without a slot (a plan item) every
// lesson of class c blocks, whatever its teacher.
std::vector<Slot> BlockingLessons(db::Connection& cnn, const QString& m, const QString& c, const QString& t,
                              const std::optional<Slot>& slot);

enum class Restriction { Teacher, Class, Course };
// The 不排课节 text of the first restriction row of the teacher, class or
// course in model m; none when there is no row ("" for a row whose text is
// empty or NULL).
std::optional<QString> RestrictionText(db::Connection& cnn, Restriction which, const QString& id,
                                       const QString& m);

// The restriction summary of a remaining plan row (the tool tip of a plan
// item), built from the row's fields.
QString PlanSummary(const db::Recordset& row);

// ---- writes ---------------------------------------------------------------------
// Lessons of the plan row still to place: 每周课时 minus its kcb rows.
int64_t PlanLessonsLeft(db::Connection& cnn, const QString& planId);

// Places one lesson of the plan row in the slot, when the row still has
// lessons left; Done with the new kcb id, else Refused and nothing written.
// 星期 and 课节 are stored as whole numbers.
[[nodiscard]] sys::Result<QString> InsertLesson(db::Connection& cnn, const QString& planId, const Slot& slot);

// Moves the lesson srcKcbId (of class srcClassId) from src to dst in one
// transaction. When dstKcbId is given, that lesson takes the source slot (a
// swap); otherwise the first lesson of the class in the target slot within
// model m, if any, takes it. Either every update is made or none: an update
// that changes no row (the lesson is gone) ends it Refused.
[[nodiscard]] sys::Status MoveLessons(db::Connection& cnn, const QString& m, const QString& srcKcbId, const QString& srcClassId,
                 const Slot& src, const QString& dstKcbId, const Slot& dst);

// Deletes one lesson; returns the rows deleted (0 when it was gone already).
int64_t DeleteLesson(db::Connection& cnn, const QString& kcbId);

} // namespace adjust
