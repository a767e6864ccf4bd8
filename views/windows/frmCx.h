#pragma once
#include "ui/WindowsOnly.h"
// The free/busy query window "课表查询": which lessons are held (by teacher
// or by class) and which teachers or classes are free on a date, in one
// period or over the whole day, for the current model.
#include "shell/windows/WindowCommands.h"

#include <QDate>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace ui {
class ListView;
}

class frmCx : public QWidget, public QueryWindow {
    Q_OBJECT
  public:
    frmCx();

    QGroupBox* Ncx = nullptr;      // 查询: the query title
    QPushButton* cmdCx = nullptr;  // 开始查询
    QGroupBox* Frame4 = nullptr;   // 显示方式
    QRadioButton* OptYk = nullptr; // 上课
    QRadioButton* OptWk = nullptr; // 空闲
    QGroupBox* Frame3 = nullptr;   // 类别
    QRadioButton* OptBj = nullptr; // 班级
    QRadioButton* OptJs = nullptr; // 教师
    QGroupBox* Frame2 = nullptr;   // 周次
    QLabel* Label1 = nullptr;      // 日期
    QDateEdit* Dtp = nullptr;
    QLabel* Label2 = nullptr;   // 课节
    QComboBox* ComKj = nullptr; // the period; empty = the whole day
    QGroupBox* NCCx = nullptr;  // the list title of the last query
    ui::ListView* lstCx = nullptr;

    // The periods per day of the model current when the window loaded (0 = none).
    int Kjs = 0;

    // QueryWindow: the presets of the main window's query items.
    void SetQueryCaption(const QString& caption) override;
    void SetOption(const QString& optionName, bool value) override;

    void cmdCx_Click();
    // Fills lstCx with the answer to the question for the date and period.
    void QueryKb(const QString& xn, const QString& xq, const QString& pkName, const QDate& date, int kind,
                 const QString& period);

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void IniLstTitle();
    void SetColumns(int kind);
    void ComKj_Change(const QString& text);
    void OptYk_Click();
    void OptWk_Click();
    void OptJs_Click();
    void OptBj_Click();
    void lstCx_ColumnClick(int column);
    bool normalising_ = false;
};
