#pragma once
#include "ui/WindowsOnly.h"
// 分类打印: per course the list of who teaches it when, per teacher and per
// class one week block, each page with a sortable check list and a sheet
// that 结果输出 saves.
#include "printing/EntitySheets.h"
#include "printing/windows/PrintPage.h"

class frmDocPrint : public printing::ClassTeacherWindow {
    Q_OBJECT
  public:
    frmDocPrint();

    // page 0 按课程打印
    QLabel* Label1;
    ui::ListView* LstXzKc;
    QCheckBox* ChkAllKc;
    QPushButton *BtnKcShow, *BtnKcRes, *BtnKcClose;
    sheet::SheetView* SpdKc;
    // page 1 按教师分类打印 and page 2 按班级分类打印: the teacher and class pages

    // window values: the checked course texts and one more, empty element
    QStringList KcSel;

    // The tab procedure: refreshes the page shown.
    void SSTab1_Click(int PreviousTab) override;

    void ShowKc();
    void GetKcName(ui::ListView* list);
    void BtnKcShow_Click();
    void BtnJsShow_Click();
    void BtnBjShow_Click();

  private:
    void showBlocks(bool classes);
};
