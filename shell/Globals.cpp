#include "shell/Globals.h"

db::Connection Cnn;
QString S_Xn, S_Xq, S_PkName, S_Kxsj, S_Fjsj, XnId;
bool DlgOk = false;
cond::Where FindWhere;
db::Variant UserId;
QString UserName, UserJb, ModName;
bool SplashShown = false;

bool ModelChosen() {
    return !S_Xn.isEmpty() && !S_Xq.isEmpty();
}

void ClearCurrentModel() {
    S_Xn.clear();
    S_Xq.clear();
    S_PkName.clear();
    S_Kxsj.clear();
    S_Fjsj.clear();
    XnId.clear();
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
