#pragma once
#include "ui/WindowsOnly.h"
// The master-data window: teachers (page 0), courses (page 1) and classes
// (page 2), each with a record list and its search row, edit fields and the
// buttons 添加/修改/删除/刷新/清空; teachers and classes with a category tree.
#include "shell/windows/WindowCommands.h"
#include "masterdata/windows/LstSearch.h"
#include "masterdata/MasterRecords.h"
#include "masterdata/windows/Trv.h"
#include "ui/Forms.h"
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
#include <optional>
#include <vector>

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
    void TabClick(int previousTab) override { Stab_Click(previousTab); }
    // The first edit field of the page shown (教师姓名, 课程名称, 班名).
    QWidget* StartControl() const override;
    void IniReSize();

    // One page of the window as its handlers see it: the table, its record
    // list with search row and category tree, the edit controls in the
    // order of the list's columns, the boxes emptied after each command, and
    // the five command buttons.
    struct Page {
        MasterTable table;
        ui::ListView* lst;
        ui::TreeView* trv;  // none for courses
        CategoryTree* tree; // none for courses
        LstSearchRow* search;
        QList<QWidget*> fields; // QLineEdit or QComboBox, one per list column
        QList<QLineEdit*> emptied;
        QPushButton *ok, *upd, *del, *ref, *clear;
        // the fields as a command or a row click last left them
        ui::ShownInput shown;
        // the condition the list was last filled with; none: it was emptied
        std::optional<cond::Where> listed;
    };
    Page& page(MasterTable t);

    // The commands of a page: 添加, 修改, 删除, 刷新, 清空 and the row click.
    void Add(Page& p);
    void Change(Page& p);
    void Delete(Page& p);
    void Refresh(Page& p);
    void ClearAll(Page& p);
    void RowClick(Page& p);
    // Some page's fields hold what the user typed or chose and no command has
    // saved. Every close of the window asks before it drops them then, and a
    // page's row or node picked and its 刷新 ask while that page's fields
    // hold such input.
    bool Unsaved() const;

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
    void bindPage(Page& p);
    void listPage(Page& p);
    void showPage(Page& p);
    void relist(Page& p, const cond::Where& condition);
    void showAsStored(Page& p);
    void told(Page& p, const sys::Status& r);
    QStringList values(const Page& p) const;
    void emptyBoxes(Page& p);
    void toAdding(Page& p);

    std::unique_ptr<CategoryTree> trvBj_, trvJs_;
    std::vector<Page> pages_; // teachers, courses, classes: the tab order
};
