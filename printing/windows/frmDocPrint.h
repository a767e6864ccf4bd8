#pragma once
// 分类打印: per course the list of who teaches it when, per teacher and per
// class one week block, each page with a sortable check list and a sheet
// that 结果输出 saves.
#include "EntitySheets.h"
#include "PrintPage.h"
#include "WindowCommands.h"

#include <QProgressBar>
#include <QTabWidget>
#include <QWidget>
#include <array>

class frmDocPrint : public QWidget, public TabbedWindow {
    Q_OBJECT
public:
    frmDocPrint();

    QTabWidget* SSTab1;
    QProgressBar* PBar;
    // page 0 按课程打印
    QLabel* Label1;
    ui::ListView* LstXzKc;
    QCheckBox* ChkAllKc;
    QPushButton *BtnKcShow, *BtnKcRes, *BtnKcClose;
    sheet::SheetView* SpdKc;
    // page 1 按教师分类打印
    QLabel* LabJs;
    ui::ListView* LstXzJs;
    QCheckBox* ChkAllJs;
    QPushButton *BtnJsShow, *BtnJsRes, *BtnJsClose;
    sheet::SheetView* SpdJs;
    // page 2 按班级分类打印
    QLabel* LabBj;
    ui::ListView* LstXzBj;
    QCheckBox* ChkAllBj;
    QPushButton *BtnBjShow, *BtnBjRes, *BtnBjClose;
    sheet::SheetView* SpdBj;

    // window values: the checked course texts and one more, empty element
    QStringList KcSel;
    printing::Progress Bar;

    void SSTab1_Click(int PreviousTab);
    void SetPage(int page) override;
    void TabClick(int previousTab) override { SSTab1_Click(previousTab); }

    void ShowKc();
    void GetKcName(ui::ListView* list);
    void BtnKcShow_Click();
    void BtnJsShow_Click();
    void BtnBjShow_Click();

protected:
    void closeEvent(QCloseEvent* e) override; // closing unloads the window

private:
    void showBlocks(bool classes);
    std::array<printing::PrintPage, 3> pages_;
    int shownTab_ = 0;
};
