/*
 * Defines the shared globals; the model helpers build a ModelKey from the three name strings and
 * look the model up again on each call, so nothing about the model is cached here.
 */
#include "shell/Globals.h"

db::Connection Cnn;
QString S_Xn, S_Xq, S_PkName;
bool DlgOk = false;
cond::Where FindWhere;
db::Variant UserId;
QString UserName, UserJb, ModName;
bool SplashShown = false;

bool ModelChosen() {
    // S_PkName is not looked at, so a model counts as chosen even with an empty 排课名称.
    return !S_Xn.isEmpty() && !S_Xq.isEmpty();
}

school::ModelKey CurrentModelKey() {
    return school::ModelKey{S_Xn, S_Xq, S_PkName};
}

sys::Result<school::Model> CurrentModel() {
    return school::FindModel(Cnn, CurrentModelKey());
}

sys::Result<school::Model> CurrentModelWithWeek() {
    return school::FindModelWithWeek(Cnn, CurrentModelKey());
}

void ClearCurrentModel() {
    S_Xn.clear();
    S_Xq.clear();
    S_PkName.clear();
}

void ResetGlobals() {
    ClearCurrentModel();
    DlgOk = false;
    FindWhere = cond::Where();
    UserId = db::Variant();
    UserName.clear();
    UserJb.clear();
    ModName.clear();
    SplashShown = false;
}
