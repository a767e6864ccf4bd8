#pragma once
// The values the windows of a running program share: the one connection,
// the current scheduling model, the logged-in user and the results of the
// two modal dialogs. Written where the windows say; never persisted.
#include "condbuilder/Where.h"
#include "db/Connection.h"
#include "db/Variant.h"
#include "school/Model.h"
#include "sys/Result.h"

#include <QString>

extern db::Connection Cnn;

// The current scheduling model is named by its three names, written together
// by the model chooser (and by the model editor when it renames the current
// model). Everything else about it (its id, dates and week) is read afresh
// through CurrentModel(), so no copy can disagree with the database.
extern QString S_Xn;     // 学年
extern QString S_Xq;     // 学期
extern QString S_PkName; // 排课名称

extern bool DlgOk;            // the modal dialog just shown was confirmed
extern cond::Where FindWhere; // condition returned by the condition dialog

// logged-in user
extern db::Variant UserId;
extern QString UserName;
extern QString UserJb;
extern QString ModName;

extern bool SplashShown;

// A model counts as chosen when 学年 and 学期 are both set.
bool ModelChosen();
// The current model's names.
school::ModelKey CurrentModelKey();
// The current model as stored now (id, names, dates, week), or the reason
// there is none: no model chosen, deleted or renamed elsewhere, or several
// models with its names.
[[nodiscard]] sys::Result<school::Model> CurrentModel();
// The same, refused also when its week cannot be used.
[[nodiscard]] sys::Result<school::Model> CurrentModelWithWeek();
// Clears the current-model names.
void ClearCurrentModel();
// Back to the values of a fresh start (tests).
void ResetGlobals();
