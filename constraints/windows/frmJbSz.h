#pragma once
#include "ui/WindowsOnly.h"
// 基本设置: the teaching weekdays of a model with their morning, afternoon
// and evening period counts (tab 上课日期设置) and the expectation conditions
// of the scheduler (tab 期望条件).
#include "constraints/WeekStructure.h"
#include "shell/windows/WindowCommands.h"
#include "constraints/windows/ModelWindow.h"
#include "school/Week.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>
#include <array>

class frmJbSz : public kit::ModelWindow, public TabbedWindow {
    Q_OBJECT
  public:
    frmJbSz();

    QTabWidget* SSTab1;
    QPushButton *Cmdok, *cmdClose;
    // tab 0
    QLabel *Label1, *LblXn, *Label2, *LblXq, *Label5, *LblName, *Label3, *Labstart, *Label4, *LabEnd, *Lab;
    QGroupBox *Frame1, *Frame2, *Frame3, *Frame6;
    std::array<QCheckBox*, school::kDaysOfWeek> chkRq{};
    std::array<QLineEdit*, school::kDaysOfWeek> txtSw{}, txtXw{}, txtWs{};
    // tab 1
    QGroupBox *Frame7, *Frame5;
    std::array<QRadioButton*, 3> OptLk{}, OptWk{};
    std::array<QCheckBox*, 2> Chk{};
    QLabel *Label7, *Label6;
    QLineEdit* txtJs;

    // The tab procedure: on tab 1 the expectations of the model are loaded again.
    void SSTab1_Click(int PreviousTab);
    void TabClick(int previousTab) override { SSTab1_Click(previousTab); }
    // The first choice of the page shown: 星期一, or the 理科课程 option chosen.
    QWidget* StartControl() const override;
    void Cmdok_Click();

  private:
    void buildDays(QWidget* page);
    void buildExpect(QWidget* page);
    void reload() override; // labels, weekdays and expectations of the model taken
    void showNames(const school::Model& model) override;
    QStringList editState() const override;
    void LoadRq();     // the weekday rows of the model shown
    void loadExpect(); // step B
    void saveDays();
    void saveExpect();
    week::Week shownWeek() const;
    void showWeek(const week::Week& w);
    week::Expect shownExpect() const;
    void showExpect(const week::Expect& e);
};
