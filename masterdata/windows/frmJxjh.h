#pragma once
#include "ui/WindowsOnly.h"
// The teaching-plan window of the current model: a class tree and checked
// class list, checked courses, the plan grid, the teacher and weekly-lessons
// controls and 加入计划/确定/删除/刷新, laid out with two splitters.
#include "shell/windows/Resizer.h"
#include "masterdata/TeachingPlan.h"
#include "masterdata/windows/Trv.h"
#include "db/Connection.h"
#include "ui/ListView.h"
#include "ui/ShownInput.h"
#include "ui/TreeView.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <memory>

class frmJxjh : public QWidget {
    Q_OBJECT
  public:
    frmJxjh();

    Resizer* Res;
    QGroupBox* Frabj;
    Resizer* ResBj;
    ui::TreeView* TrvBj;
    ui::ListView* LstBj;
    QGroupBox* Frakc;
    ui::ListView* lstKc;
    QGroupBox* FraJxjh;
    ui::ListView* lstJxjh;
    QGroupBox* Frajs;
    QLabel *Label1, *Label2, *Label3, *Label4;
    QLineEdit* txtJm;
    QComboBox* cmdJyz; // teaching group
    QComboBox* cmbJs;  // teacher: item data = id, short code
    QPushButton* cmdJs;
    QLineEdit* txtMzks;
    QPushButton* cmdKs;
    QGroupBox* fraCmd;
    QPushButton* NiceButton1; // 加入计划
    QPushButton* Cmdok;       // 确定
    QPushButton* cmdDel;      // 删除
    QPushButton* NiceButton2; // 刷新
    QMenu* pop;
    QAction* fz;

    // Lists the plan rows of the current model under the condition (over the
    // plan view's columns, '?' parameters bound from params).
    void viewlstJxjh(const QString& SS_SQL, const db::Params& params = {});

    void NiceButton1_Click(); // 加入计划
    void cmdJs_Click();       // teacher to the selected rows
    void cmdKs_Click();       // weekly lessons to the selected rows
    void Cmdok_Click();       // 确定
    void cmdDel_Click();      // 删除
    void NiceButton2_Click(); // 刷新
    void cmbJs_Click();       // the teacher's weekly total
    void cmdJyz_Click();      // teachers of one teaching group
    void txtJm_Enter();       // short-code search

    // teacher of the combo item i
    QString TeacherId(int i) const;
    QString TeacherJm(int i) const;
    // the model the grid was listed for
    const QString& GridModel() const { return gridXnId_; }
    // The grid holds rows that 确定 has not saved: rows added by 加入计划, or
    // a teacher or weekly lessons put on a row. Every close of the window, a
    // pick in the class tree or list and 刷新 ask before they drop them then;
    // 加入计划 adds to them.
    bool Unsaved() const;

    // Lays out the window for its inner size (twips), and the panes' lists
    // when the main splitter moves.
    void FormResize();
    void ResResizes();

  protected:
    void closeEvent(QCloseEvent* e) override; // closing unloads the window
    void resizeEvent(QResizeEvent* e) override;

  private:
    void load();
    void IniLstTitle();
    void addTeachers(TeacherFilter filter, const QString& value = QString());
    void relist();
    void addStoredRow(const PlanRow& r);
    // The weekly total of the stored rows listed, in the grid frame's caption.
    void showTotal(double total);
    // What the grid's rows show now counts as stored.
    void markSaved();
    void takeOutGone(const PlanRowsGone& gone);

    std::unique_ptr<CategoryTree> tree_;
    QString gridXnId_;
    school::ModelKey gridModel_; // the names of that model when it was listed
    QString lastCond_;
    db::Params lastParams_;
    bool listed_ = false;
    // the teacher and weekly lessons of each grid row as last listed or saved
    ui::ShownInput input_;
    double listedTotal_ = 0;
    int newRows_ = 0;         // rows added by 加入计划, each marked with its own key
    bool panesSized_ = false; // the splitters' first panes sized to the shown window
};
