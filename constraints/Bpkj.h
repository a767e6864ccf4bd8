#pragma once
// The forbidden-period text of the restriction tables (field 不排课节) and the
// save rule of the restriction tables.
//
// A text is one segment per weekday with forbidden periods, in weekday order:
// the weekday digit, ':', the period numbers separated by TAB, and '/'.
// Example: periods 8 and 9 on Monday, period 1 on Wednesday -> "1:8\t9/3:1/".
#include "db/Connection.h"
#include "school/Forbidden.h"
#include "school/Week.h"

#include <QString>
#include <array>
#include <vector>

// One period box of a weekday row of a period grid.
struct PeriodBox {
    QString caption;    // the period number as shown ("1", "2", ...)
    bool ticked = true; // ticked = the period may be used
};

// The boxes of a period grid: row 0 is weekday 1 (星期一) ... row 6 weekday 7.
struct PeriodGrid {
    std::array<std::vector<PeriodBox>, school::kDaysOfWeek> days;
    std::array<bool, school::kDaysOfWeek> header{true, true, true, true,
                                                 true, true, true}; // row header boxes

    // A grid of n[d] boxes captioned 1..n[d] on weekday d+1, all ticked.
    static PeriodGrid WithPeriods(const std::array<int, school::kDaysOfWeek>& n);
    void TickAll();
};

// Encodes the unticked boxes of the grid; every box ticked gives "".
QString ChkToBpkj(const PeriodGrid& grid);

// Resets the grid to all ticked, then unticks every box whose period the
// text forbids on its weekday, read exactly as the scheduler's slot reading
// reads it (so a text without its closing "/" or with a weekday named twice
// shows what the scheduler obeys). The header of a weekday the text names is
// unticked when every box of its row is unticked (also when the row has no
// boxes); the other headers stay ticked.
void BpkjToChk(const QString& text, PeriodGrid& grid);

// ---- the restriction tables -----------------------------------------------------

enum class RestrictionTable {
    Plan,    // sz_jxjh, keyed by jxjh_id; other fields lpjs, lpcs
    Class,   // sz_bj, keyed by bj_id
    Teacher, // sz_js, keyed by js_id; other field 是否连排
    Course,  // sz_kc, keyed by kc_id; other fields 同时排班数, 连上节数, 优先级
};

struct RestrictionField {
    QString name;
    db::Variant value;
};

// A listed record a restriction save is for, as the window listed it: its
// id and the name a message gives it (学科“数学”, 教学计划“高一1班 数学 赵强”).
struct ListedRow {
    QString id;
    QString name;
};

// What a save did to the stored rows (not an outcome: a save that cannot be
// done throws).
enum class SaveEffect { Inserted, Updated, Deleted, Skipped };

// True when the fields hold nothing that restricts: 同时排班数 and 连上节数
// empty or 0, 优先级 empty or 1000, 是否连排 0, lpjs and lpcs 0 (a field not
// given counts as neutral).
bool RestrictionNeutral(const std::vector<RestrictionField>& others);

// The save rule of one plan row, class, teacher or course in a model:
// - an empty text with neutral fields means "no restriction": the rows of the
//   entity in the model are deleted (Deleted), or nothing is written when
//   there are none (Skipped), so saving the same state twice stores the same;
// - otherwise the first row (the one every reader uses) is updated with the
//   text and the fields (Updated), or a row is inserted when there is none
//   (Inserted).
// Field names other than the table's own are refused (std::invalid_argument).
SaveEffect SaveRestriction(db::Connection& cnn, RestrictionTable table, const QString& entityId,
                           const QString& xnId, const QString& bpkj,
                           const std::vector<RestrictionField>& others = {});
