#pragma once
// The restriction of single plan rows (sz_jxjh): the plan query of a model,
// the stored restriction of one plan row, its consecutive-block values, and
// the find-next rule of the plan list.
#include "constraints/Bpkj.h"
#include "constraints/WeekStructure.h"
#include "db/Connection.h"
#include "sys/Result.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace plan {

// The derived table "tem" of the model's plan rows with the columns id, 班级,
// 课程名, 教师姓名, 级别, 年级, 文理类型, 分类, 每周课时 (a row whose class,
// course or teacher is gone stays, with those columns empty).
QString JxjhSql(const QString& xnId);

// The consecutive-block boxes: empty is 0, otherwise a whole number of 0 or
// more; anything else is refused (nullopt).
std::optional<int> LpValue(const QString& text);

struct Stored {
    QString bpkj;
    QString lpjs, lpcs; // as text, empty for an empty field
};
// The first stored row of the plan row in the model, if any.
std::optional<Stored> ReadStored(db::Connection& cnn, const QString& jxjhId, const QString& xnId);

// Saves one plan row's restriction with the save rule of Bpkj.h (lpjs and lpcs
// both 0 with an empty text means "no restriction").
SaveEffect SaveRow(db::Connection& cnn, const QString& jxjhId, const QString& xnId, const QString& bpkj,
                   int lpjs, int lpcs);

// 确定 of the plan-row restriction window: what it shows.
struct RowsEntry {
    int listed = 0; // rows in the plan list
    std::vector<ListedRow>
        selected; // the selected plan rows (info_jxjh), named by PlanRowName (masterdata/TeachingPlan.h)
    QString bpkj; // the period grid's text
    QString lpjs, lpcs; // 每次连排节数, 每周连排次数 as typed
};
// model is the model to save into, or why there is none. Refused with
// "请先选择学科!" when the list is empty or no row is selected, with the
// invalid-data text (focus on the bad box: txtLpJs, then txtlpcs) when a
// block value is refused, with the model's refusal (week::NoModel) when there
// is no model; otherwise every selected row gets the restriction, all in one
// write that first checks that the model and each plan row are still stored:
// when one is gone nothing is written and the result is Gone, naming it.
// Done says "操作成功" once the rows are written.
sys::Status SaveRows(db::Connection& cnn, const sys::Result<week::ModelTarget>& model,
                     const RowsEntry& entry);

// Deletes the plan-row restrictions of every model.
void ClearAll(db::Connection& cnn);

// ---- find next ------------------------------------------------------------------------
// One list row: its text (first column) and its sub-items (columns 2, 3, ...).
struct FindRow {
    QString text;
    QStringList subs;
};

struct FindOutcome {
    bool acted = false;      // false: no row was selected, nothing happens
    std::vector<int> select; // rows (0-based) added to the selection, in order
    int findPos = 0;         // FindPos afterwards
};

// The find-next button: column is the search column's text ("" none), text
// the search text, headers the list's column captions.
// - the first column: from row FindPos (1-based; 0 or beyond the end means 1)
//   the first row whose text begins with the search text; FindPos then moves
//   one row on (back to 1 after the last row), found or not;
// - no column: the first row from the top one of whose sub-items begins with it;
// - another column: every row whose cell matches text + "*" (Like, letters
//   compared upper-cased) is added to the selection.
FindOutcome FindNext(const std::vector<FindRow>& rows, const QStringList& headers, const QString& column,
                     const QString& text, int findPos, bool anySelected);

} // namespace plan
