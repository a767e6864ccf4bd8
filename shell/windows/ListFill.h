#pragma once
#include "ui/WindowsOnly.h"
// Record list fillers: a list row per table row, the row id in the item's tag.
#include "shell/ListRows.h"
#include "condbuilder/Where.h"
#include "ui/ListView.h"

#include <QString>

enum class ViewlstOption {
    Plain,        // rows only
    CodeTable,    // headers first, placeholder row "添加新记录"
    ModelEditor,  // headers first, placeholder row with four "--" cells
    Checked,      // rows only, every row checked
    HeadersFirst, // headers first, no placeholder
};

// What a fill highlights: its first row (which the list's click then shows in
// the window), or none (the window stays adding, what its fields hold kept).
enum class ViewlstHighlight { FirstRow, None };

bool IsPlaceholder(const ui::ListItem* it);

// Asked by 确定 of a window with a placeholder row before it writes the edit
// fields over the row shown: "提示", 是 and 否, 否 the default. True on 是.
inline const QString kChangeRecordQuestion = QStringLiteral("您当前要修改你选中的记录，是否真的要进行修改？");
bool AskChangeRecord();

// Fills lstinfo from "select * from <S_SQL> where <SS_SQL>", the rows of a
// master table (classes, teachers, courses) in the one order of names; the
// table is program text, the condition a fixed one of the program or a tree
// node's, never typed by a user. Errors are shown under "警告" and end the fill.
// The fill ends with its first row highlighted, which the list's click then
// shows in the window (ui/EntryView.h), or, with Checked or
// ViewlstHighlight::None, none.
void viewlst(const cond::Where& SS_SQL, const QString& S_SQL, ui::ListView* lstinfo,
             ViewlstOption option = ViewlstOption::Plain,
             ViewlstHighlight highlight = ViewlstHighlight::FirstRow);

// Appends the rows of the table with these ids, in that order, as viewlst
// shows rows (an id no longer there adds nothing); highlights nothing.
void AppendRows(const QString& S_SQL, const QStringList& ids, ui::ListView* lstinfo);

// Column headers from the field names of the table expression (after the id).
// Throws db::DbError when the database rejects the expression.
void IniLstTitle(ui::ListView* SS_Lst, const QString& SS_TBname);

// Checks every item of the list when flag is 1, unchecks them otherwise;
// an empty list is left alone.
void CheckAllItems(int flag, QTreeWidget* list);
