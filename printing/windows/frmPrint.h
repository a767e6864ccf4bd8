#pragma once
#include "ui/WindowsOnly.h"
// 课表打印: the combined class and teacher timetables and the teacher and
// class lesson statistics of the current model, each on its own page with a
// check list and a sheet that 结果输出 saves.
#include "printing/CombinedSheets.h"
#include "printing/windows/PrintPage.h"

class frmPrint : public printing::ClassTeacherWindow {
    Q_OBJECT
  public:
    frmPrint();

    // page 0 班级综合课表 and page 1 教师综合课表: the class and teacher pages
    // page 2 教师课时统计
    QLabel* Label1;
    ui::ListView* LstJsTj;
    QCheckBox* ChkJsTj;
    QPushButton *NiceButton1, *BtnJsTjShow, *BtnJsTjClose;
    sheet::SheetView* SpdJsTj;
    // page 3 班级课时统计
    QLabel* Label2;
    ui::ListView* LstBjTj;
    QCheckBox* ChkBjTj;
    QPushButton *NiceButton2, *BtnBjTjRes, *BtnBjTjClose;
    sheet::SheetView* SpdBjTj;

    // window values
    int Kjs = 0, SwMax = 0, XwMax = 0, WsMax = 0;
    QStringList BjSel, JsSel;
    QString TjWhere;

    // The tab procedure: refreshes the page shown (list refilled, unchecked; sheet cleared).
    void SSTab1_Click(int PreviousTab) override;

    void BtnBjShow_Click();
    void BtnJsShow_Click();
    void NiceButton1_Click();
    void NiceButton2_Click();

  private:
    // The current model's period counts; false (the reason told) when there
    // is no current model, its week cannot be used or it has no weekdays.
    bool GetKjs();
    void showCombined(bool classes);
    void showStatistics(bool classes);
    printing::ModelInfo shown_;     // the model GetKjs read
    printing::PeriodCounts counts_; // and its week
};
