#pragma once
// The values the windows of a running program share: the one connection,
// the current scheduling model, the logged-in user and the results of the
// two modal dialogs. Written where the windows say; never persisted.
#include "condbuilder/Where.h"
#include "db/Connection.h"
#include "db/Variant.h"

#include <QString>

extern db::Connection Cnn;

// current scheduling model (written together by the model chooser)
extern QString S_Xn;     // 学年
extern QString S_Xq;     // 学期
extern QString S_PkName; // 排课名称
extern QString S_Kxsj;   // 开学时间
extern QString S_Fjsj;   // 放假时间
extern QString XnId;     // sz_xn.id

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
// Clears the six current-model values.
void ClearCurrentModel();
// Back to the values of a fresh start (tests).
void ResetGlobals();
