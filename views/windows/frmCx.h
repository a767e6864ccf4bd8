#pragma once
#include "ui/WindowsOnly.h"
// The free/busy query window "课表查询": which lessons are held (by teacher
// or by class) and which teachers or classes are free on a date, in one
// period or over the whole day, for the current model.
#include "shell/windows/DatabaseView.h"
#include "shell/windows/WindowCommands.h"
#include "views/FreeBusy.h"
#include "ui/DatePicker.h"

#include <QDate>
#include <QWidget>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace ui {
class ListView;
}

class frmCx : public DatabaseView, public QueryWindow {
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
    ui::DatePicker* Dtp = nullptr; // the date queried
    QLabel* Label2 = nullptr;      // 课节
    QComboBox* ComKj = nullptr;    // the period; empty = the whole day
    QGroupBox* NCCx = nullptr;     // the list title of the last query
    ui::ListView* lstCx = nullptr;

    // The periods per day of the current model (0 = none), read when the
    // window loads and whenever it catches up with the database.
    int Kjs = 0;

    // QueryWindow: the presets of the main window's query items.
    void SetQueryCaption(const QString& caption) override;
    void SetOption(const QString& optionName, bool value) override;

    void cmdCx_Click();
    // Fills lstCx with the answer to the question for the date and period.
    void QueryKb(const QString& xn, const QString& xq, const QString& pkName, const QDate& date, int kind,
                 const QString& period);

  protected:
    // The caption, Kjs and the period list for the current model, then the
    // answer of the question answered last, asked again, with the user's
    // place in the list kept (its first row in view, the current and the
    // selected rows, found again by what they show).
    void Reload() override;

  private:
    void IniLstTitle();
    void readModel();
    // The question the controls show, for the current model.
    freebusy::QueryRequest shownQuestion() const;
    // The list answers only the question it was filled for: any change of
    // the question shown empties it.
    void questionChanged();
    void SetColumns(int kind);
    void ComKj_Change(const QString& text);
    void OptYk_Click();
    void OptWk_Click();
    void OptJs_Click();
    void OptBj_Click();
    // Fills the list; false (the rows removed, the headers kept) when refused.
    bool answer(const freebusy::QueryRequest& q, bool tell);
    bool normalising_ = false;
    bool kjsRead_ = false; // Kjs is the current model's: it was found and its week can be used
    std::optional<freebusy::QueryRequest> answered_; // the question the rows answer
};
