#pragma once
#include "ui/WindowsOnly.h"
// The model reuse window "课表复用": copies the teaching plan and settings of
// a model chosen in the upper list into a plan-less model of the lower list.
#include "shell/windows/DatabaseView.h"
#include "sys/Result.h"

#include <QString>
#include <QWidget>

class QProgressBar;
class QPushButton;
namespace ui {
class ListView;
}

class frmKbFy : public DatabaseView {
    Q_OBJECT
  public:
    frmKbFy();

    ui::ListView* LstYJxjh = nullptr;  // the models with a plan (sources)
    ui::ListView* LstMdJxjh = nullptr; // the models without a plan (destinations)
    QPushButton* BtnFy = nullptr;      // starts the copy
    QPushButton* BtnClose = nullptr;   // 退出
    QProgressBar* PBar = nullptr;

    // The source and destination of the last copy.
    QString YXnId, MdXnId;

    void BtnFy_Click();
    // The ids of the models chosen in the two lists, found by their names;
    // refused with the reason when a name no longer names exactly one model.
    [[nodiscard]] sys::Status GetXnId();
    void copy();
    // Fills both lists afresh from sz_xn.
    void FillLists();

  protected:
    // Both lists afresh, each model the user selected still selected (found
    // by its id and names); a selected model that is gone, or renamed, or
    // moved to the other list, is selected no more, never taken for another.
    void Reload() override;
};
