#pragma once
#include "ui/WindowsOnly.h"
// The restrictions of courses (学科设置), teachers (教师设置) and classes
// (班级设置) in the current model: each tab has its list (with a category
// tree for teachers and classes) and a period grid; a course also has its
// limits and priority, a teacher the flag 课节连排.
#include "constraints/windows/KjGrid.h"
#include "constraints/Restrictions.h"
#include "masterdata/windows/Trv.h"
#include "shell/windows/WindowCommands.h"
#include "constraints/windows/ModelWindow.h"
#include "ui/ListView.h"
#include "ui/TreeView.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class frmSZ : public kit::ModelWindow, public TabbedWindow {
    Q_OBJECT
  public:
    frmSZ();

    QTabWidget* SSTab1;
    QPushButton *Cmdok, *cmdClear, *cmdRef, *cmdClose;
    // tab 0: courses
    QGroupBox* fraXk;
    ui::ListView* lstXk;
    KjGrid* kjXk; // frame fraKj
    QLabel *lblBs, *lblLsJs, *lblYsj;
    QLineEdit *txtBs, *txtLsJs, *txtYsj;
    // tab 1: teachers
    QGroupBox* fraJs;
    ui::TreeView* TrvJs;
    ui::ListView* LstJs;
    KjGrid* kjJs; // frame Frajs
    QCheckBox* chkJsLp;
    // tab 2: classes
    QGroupBox* fraBj;
    ui::TreeView* TrvBj;
    ui::ListView* LstBj;
    KjGrid* kjBj; // frame Frabj

    // The tab procedure: the caption follows the tab; a tab is loaded at its
    // first visit (and again after 刷新).
    void SSTab1_Click(int PreviousTab);
    void TabClick(int previousTab) override { SSTab1_Click(previousTab); }
    // What the page shown picks from: the course list, the teacher or class tree.
    QWidget* StartControl() const override;

    void List_Click(restriction::Entity e); // shows the stored restriction of the selected item
    void Cmdok_Click();
    void cmdClear_Click();
    void cmdRef_Click();

    bool Loaded(restriction::Entity e) const { return loaded_[static_cast<int>(e)]; }
    ui::ListView* ListOf(restriction::Entity e) const;
    KjGrid* GridOf(restriction::Entity e) const;

  private:
    QWidget* buildPage(restriction::Entity e);
    std::unique_ptr<CategoryTree> categoryList(restriction::Entity e, QGroupBox* fra, const char* frameName,
                                               ui::TreeView*& tree, const char* treeName, ui::ListView* list,
                                               ui::ListView*& listMember, const char* listName,
                                               const QString& table, const QStringList& levels);
    void IniLstTitle(restriction::Entity e);
    void loadTab(restriction::Entity e);
    void reload() override;
    QStringList editState() const override;
    void markShown(restriction::Entity e);        // the tab's grid and fields show what is stored
    bool tabUnsaved(restriction::Entity e) const; // the tab's grid or fields changed since
    restriction::Fields shownFields(restriction::Entity e) const;
    void showFields(restriction::Entity e, const restriction::Fields& f);
    restriction::Entity current() const { return restriction::EntityOfTab(SSTab1->currentIndex()); }
    // Lists the tab's rows again as they now stand (the course list, or the
    // rows of the teacher or class node listed), keeping the user's place.
    void relist(restriction::Entity e);

    std::array<bool, 3> loaded_{false, false, false};
    // the node whose rows the teacher and class lists show (none: nothing listed)
    std::array<std::optional<cond::Where>, 3> listed_;
    std::unique_ptr<CategoryTree> trvJs_, trvBj_;
};
