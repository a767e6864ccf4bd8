#pragma once
#include "ui/WindowsOnly.h"
// The week of one teacher or one class: the trees TrvJs (tab 0, 教师) and
// TrvBj (tab 1, 班级) on the tab control SSTab1, and the grid MSF in the ZdKb
// layout, filled by a click on a teacher or class node.
#include "shell/windows/WindowCommands.h"

#include <QWidget>

class QTabWidget;
namespace grid {
class FlexGrid;
}
namespace ui {
class TreeView;
}
class QTreeWidgetItem;

class frmKB : public QWidget, public TabbedWindow {
    Q_OBJECT
  public:
    frmKB();

    QTabWidget* SSTab1 = nullptr;
    ui::TreeView* TrvJs = nullptr;
    ui::TreeView* TrvBj = nullptr;
    grid::FlexGrid* MSF = nullptr;

    void SSTab1_Click(int PreviousTab);
    void MSFInit();
    // Adds the grade root NjName with the class names of its lessons, when it has any.
    void TrvView(ui::TreeView* Trv, const QString& Name, const QString& Jb, const QString& Nj,
                 const QString& NjName);
    void TrvJsView();

    void SetPage(int page) override;
    void TabClick(int previousTab) override { SSTab1_Click(previousTab); }

  private:
    void load();
    void TrvBj_NodeClick(QTreeWidgetItem* node);
    void TrvJs_NodeClick(QTreeWidgetItem* node);
    void showWeek(bool teacher, const QString& name);
};
