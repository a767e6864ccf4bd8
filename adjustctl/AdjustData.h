#pragma once
// The queries and statements of the adjustment control: the selection lists,
// the remaining plan rows, the lessons that block a position, the restriction
// texts, and the writes (insert, move or swap, delete) on the timetable table
// kcb, which keep every lesson inside its model's week and write only over
// what the control showed. The model, its week, a week's lessons and the
// single-row writes are the school core's.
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
// The first restriction row of the teacher, class or course id in the model
// modelId: its 不排课节 text ("" when empty or NULL) and the teacher's, class's
// or course's name ("" when its row is gone); none when there is no row.
struct RestrictionRow {
    QString text;
    QString owner;
};
std::optional<RestrictionRow> ReadRestriction(db::Connection& cnn, Restriction which, const QString& id,
                                              const QString& modelId);

// The restriction summary of a remaining plan row (the tool tip of a plan
// item), built from the row's fields.
QString PlanSummary(const db::Recordset& row);

// ---- writes ---------------------------------------------------------------------
// Every write checks, in its transaction, that the lessons it touches are
// still where the control showed them, since another program may have changed
// the timetable on the same file meanwhile; if not, nothing is written and the
// refusal says so (ChangedElsewhereText). No write leaves a class or a teacher
// with two lessons in one slot of the model.

// A cell as the control showed it: its slot and the lesson it held (its kcb
// id; "" for an empty cell).
struct ShownCell {
    Slot slot;
    QString kcbId;
};

// The refusal of a write that finds the timetable no longer as the control
// showed it: a cell no longer holds what it showed, or the write would book
// a class or a teacher twice in one slot, which the analysis had ruled out.
QString ChangedElsewhereText();

// Places one lesson of the plan row in the slot, when the slot is a teaching
// period of the plan row's model, the row still has lessons left and its
// class and its teacher are still free there; Done with the new kcb id, else
// Refused with the reason and nothing written.
[[nodiscard]] sys::Result<QString> InsertLesson(db::Connection& cnn, const QString& planId, const Slot& slot);

// Moves the lesson of the source cell to the target's slot in one
// transaction, as a drop in the grid of kind does. The lesson in its way takes
// the source slot: the target's lesson when the target showed one (a swap),
// otherwise, in the teacher grid, the first lesson of the moved lesson's class
// in the target slot within its model. Refused with nothing written when the
// source lesson is no longer at its slot, the target no longer holds what it
// showed (its lesson, or for an empty cell no lesson of the class in the class
// grid, of the teacher in the teacher grid), a lesson would land outside its
// model's week (PlanMove) or a class or a teacher would be booked twice.
[[nodiscard]] sys::Status MoveLessons(db::Connection& cnn, GridKind kind, const ShownCell& source,
                                      const ShownCell& target);

// Deletes the lesson the cell showed, when it is still in the cell's slot.
[[nodiscard]] sys::Status DeleteLesson(db::Connection& cnn, const ShownCell& shown);

} // namespace adjust
