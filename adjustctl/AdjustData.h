#pragma once
// The queries and statements of the adjustment control: the selection lists,
// the remaining plan rows, the lessons that block a position, the restriction
// texts, and the writes (insert, move or swap, delete) on the timetable table
// kcb, which keep every lesson inside its model's week. The model, its week,
// a week's lessons and the single-row writes are the school core's.
// Every id and value goes in as a bound parameter or a quoted literal.
#include "adjustctl/Placement.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "sys/Result.h"

#include <QString>
#include <optional>
#include <vector>

namespace adjust {

// "select distinct <fields> from <table> where <condition> [order by <orderBy>]";
// fields, table and the order term (the one order of names, school/NameOrder.h)
// are the control's own texts, the condition carries '?' for the values in params.
db::Recordset ComboRows(db::Connection& cnn, const QString& fields, const QString& table,
                        const QString& condition, const db::Params& params, const QString& orderBy);

// A stored 星期 or 课节 as a slot number: 0 (no slot) when below 1 or too large.
int SlotNumber(int64_t v);

// The plan rows of one class (classList) or one teacher in model xnId with
// lessons left: the columns of the school core's remaining-plan query.
db::Recordset PlanRows(db::Connection& cnn, const QString& xnId, bool classList, const QString& id);

// The slots blocked for a lesson of the class classId and the teacher
// teacherId in the model modelId: those of every lesson of the teacher, and
// of every lesson of the class whose teacher also has a lesson in the
// analysed slot. Without a slot (a plan item) every lesson of the class
// blocks, whatever its teacher.
std::vector<Slot> BlockingLessons(db::Connection& cnn, const QString& modelId, const QString& classId,
                                  const QString& teacherId, const std::optional<Slot>& slot);

enum class Restriction { Teacher, Class, Course };
// The 不排课节 text of the first restriction row of the teacher, class or
// course id in the model modelId; none when there is no row ("" for a row
// whose text is empty or NULL).
std::optional<QString> RestrictionText(db::Connection& cnn, Restriction which, const QString& id,
                                       const QString& modelId);

// The restriction summary of a remaining plan row (the tool tip of a plan
// item), built from the row's fields.
QString PlanSummary(const db::Recordset& row);

// ---- writes ---------------------------------------------------------------------
// Places one lesson of the plan row in the slot, when the slot is a teaching
// period of the plan row's model and the row still has lessons left; Done
// with the new kcb id, else Refused with the reason and nothing written.
[[nodiscard]] sys::Result<QString> InsertLesson(db::Connection& cnn, const QString& planId, const Slot& slot);

// Moves the lesson srcKcbId (of class srcClassId) from src to dst in one
// transaction. When dstKcbId is given, that lesson takes the source slot (a
// swap); otherwise the first lesson of the class in the target slot within
// the model modelId, if any, takes it. Refused with nothing written when a
// lesson would land outside its model's week (PlanMove) or a lesson is gone.
[[nodiscard]] sys::Status MoveLessons(db::Connection& cnn, const QString& modelId, const QString& srcKcbId,
                                      const QString& srcClassId, const Slot& src, const QString& dstKcbId,
                                      const Slot& dst);

// Deletes one lesson; returns the rows deleted (0 when it was gone already).
int64_t DeleteLesson(db::Connection& cnn, const QString& kcbId);

} // namespace adjust
