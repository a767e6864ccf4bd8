#pragma once
#include "ui/WindowsOnly.h"
// The week of one teacher or one class: the trees TrvJs (tab 0, 教师) and
// TrvBj (tab 1, 班级) on the tab control SSTab1, and the grid MSF in the ZdKb
// layout, filled by a click on a teacher or class node.
#include "shell/windows/DatabaseView.h"
#include "shell/windows/WindowCommands.h"
#include "views/SingleTimetable.h"

#include <QWidget>

class QTabWidget;
namespace grid {
class FlexGrid;
}
namespace ui {
class TreeView;
}
class QTreeWidgetItem;

class frmKB : public DatabaseView, public TabbedWindow {
    Q_OBJECT
  public:
    frmKB();

    QTabWidget* SSTab1 = nullptr;
    ui::TreeView* TrvJs = nullptr;
    ui::TreeView* TrvBj = nullptr;
    grid::FlexGrid* MSF = nullptr;

    // The caption by the tab; the grid shows the week of the node the page's
    // tree highlights, or lies empty when it highlights none.
    void SSTab1_Click(int PreviousTab);
    void MSFInit();
    // Adds the grade root NjName with the class names of its lessons, when it has any.
    void TrvView(ui::TreeView* Trv, const QString& Name, const QString& Jb, const QString& Nj,
                 const QString& NjName);
    void TrvJsView();

    // The tab procedure; a window behind the database reads its trees again
    // first, so the page's week is read once, as it now is.
    void TabClick(int previousTab) override;
    // The tree of the page shown.
    QWidget* StartControl() const override;

    // How many times the grid was laid out and read for a week: once per tab
    // procedure, node click or load again (for tests and measurements).
    int64_t WeekLoads() const { return weekLoads_; }

  protected:
    // The trees again with the nodes they highlighted, where they are still
    // there, and the week of the page's node, with the user's place in the
    // grid kept.
    void Reload() override;

  private:
    // The tree of the page shown.
    ui::TreeView* pageTree() const;
    void load();
    // The trees read again, each with the node it highlighted where it is
    // still there (quietly: no week is read).
    void reloadTrees();
    void TrvBj_NodeClick(QTreeWidgetItem* node);
    void TrvJs_NodeClick(QTreeWidgetItem* node);
    void showWeek(bool teacher, const QString& name);
    // The current model with its week and the grid's shape, read afresh at
    // every load and layout; false when there is none (told when asked).
    bool readModel(bool tell);

    QString modelId_;
    views::ZdKbShape shape_;
    int64_t weekLoads_ = 0;
};
