#pragma once
#include "ui/WindowsOnly.h"
// The model chooser: lists the models by school year and term; 确定 (or a
// double-click) makes the selected model the current one. Modal.
#include <QWidget>

class QPushButton;
class QTreeWidgetItem;
namespace ui {
class ListView;
}

class frmXn : public QWidget {
    Q_OBJECT
  public:
    explicit frmXn(QWidget* parent = nullptr);

    ui::ListView* lstInfo = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdOk_Click();
    void cmdClose_Click();
    void lstInfo_DblClick();

  private:
    void Form_Load();
};

// Shows the chooser modally (loaded afresh) and returns DlgOk.
bool ShowModelChooser();
