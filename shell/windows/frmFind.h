#pragma once
#include "ui/WindowsOnly.h"
// The condition dialog "查询": hosts the condition builder S_W and hands its
// condition back through DlgOk and FindWhere.
//
// A caller: opens a static recordset whose columns are the fields the user
// may filter on (under the names its own SQL uses), then
//     auto& f = ui::Instance<frmFind>();   // loading resets DlgOk and FindWhere
//     f.S_W->SetRs(rs);
//     f.S_W->IniWhere();
//     ui::ShowModal(&f);
//     if (DlgOk) ... FindWhere ...           // empty means no condition
#include "condbuilder/Tessivo.h"

#include <QWidget>

class QPushButton;

class frmFind : public QWidget {
    Q_OBJECT
  public:
    frmFind();

    Tessivo* S_W = nullptr;
    QPushButton* Cmdok = nullptr;   // 确定
    QPushButton* cmdQuit = nullptr; // 取消

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    void confirm();
    void load();
    bool confirmed_ = false;
};
