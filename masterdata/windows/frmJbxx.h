#pragma once
// The master-data window: teachers (page 0), courses (page 1) and classes
// (page 2), each with a record list and its search row, edit fields and the
// buttons 添加/修改/删除/刷新/清空; teachers and classes with a category tree.
#include "WindowCommands.h"
#include "LstSearch.h"
#include "Trv.h"
#include "ui/ListView.h"
#include "ui/TreeView.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QWidget>
#include <memory>

class frmJbxx : public QWidget, public TabbedWindow {
    Q_OBJECT
public:
    frmJbxx();

    QTabWidget* Stab;
    QStatusBar* SBar;

    // teachers (tab 0)
    QFrame *fraTreeJs, *fraLstJs, *Fratxtjs, *Fracmdjs;
    ui::TreeView* TrvJs;
    QComboBox* cmbJsFil;
    QLineEdit* txtJsFil;
    QPushButton* cmdJsFind;
    ui::ListView* LstJs;
    QLineEdit *txtJsName, *txtJsJm;
    QComboBox *cmbZwjb, *CmbJyz, *cmbZc;
    QPushButton *cmdjsOk, *cmdjsUpd, *cmdjsDel, *cmdjsRef, *cmdjsClear;

    // courses (tab 1)
    QFrame *fralstkc, *fratxtkc, *fracmdkc;
    QComboBox* cmbKcFil;
    QLineEdit* txtKcFil;
    QPushButton* cmdKcFind;
    ui::ListView* lstKc;
    QLineEdit *txtKcName, *txtKcJc, *txtKcJm;
    QComboBox* cmbKcJyz;
    QPushButton *cmdkcOk, *cmdkcUpd, *cmdkcDel, *cmdkcRef, *cmdkcClear;

    // classes (tab 2)
    QFrame *fraTreebj, *Fralstbj, *Fratxtbj, *Fracmdbj;
    ui::TreeView* TrvBj;
    QComboBox* cmbBjFil;
    QLineEdit* txtBjFil;
    QPushButton* cmdBjFind;
    ui::ListView* LstBj;
    QLineEdit *txtBjName, *txtBjJm, *txtBjJc, *txtBjRs;
    QComboBox *cmbBjJb, *cmbBjWlLx, *cmbBjNj, *cmbBjFl;
    QPushButton *cmdBjOk, *cmdBjUpd, *cmdBjDel, *cmdBJRef, *cmdBjClear;

    // search rows (FindPos of each list)
    LstSearchRow JsSearch, KcSearch, BjSearch;

    // The tab procedure: lays out the page and reloads its tree or list.
    void Stab_Click(int PreviousTab);
    void SetPage(int page) override;
    void TabClick(int previousTab) override { Stab_Click(previousTab); }
    void IniReSize();

    void cmdBjOk_Click();
    void cmdBjUpd_Click();
    void cmdBjDel_Click();
    void cmdBjClear_Click();
    void cmdBJRef_Click();
    void LstBj_Click();
    void cmdjsOk_Click();
    void cmdjsUpd_Click();
    void cmdjsDel_Click();
    void cmdjsClear_Click();
    void cmdjsRef_Click();
    void LstJs_Click();
    void cmdkcOk_Click();
    void cmdkcUpd_Click();
    void cmdkcDel_Click();
    void cmdkcClear_Click();
    void cmdkcRef_Click();
    void lstKc_Click();

protected:
    void closeEvent(QCloseEvent* e) override; // closing unloads the window
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildTeachers(QWidget* page);
    void buildCourses(QWidget* page);
    void buildClasses(QWidget* page);
    void IniLstTitle();
    void load();
    bool confirmDelete(bool all);
    bool deleteSelected(ui::ListView* lst, const QString& table);

    std::unique_ptr<CategoryTree> trvBj_, trvJs_;
    int shownTab_ = 1;
};
