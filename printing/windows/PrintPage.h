#pragma once
#include "ui/WindowsOnly.h"
// One page of a print window: a check list of classes, teachers or courses
// with its label and 全部选中 box, the buttons 显示数据, 结果输出 and 退出,
// and the page's sheet; plus the window plumbing both print windows share.
#include "printing/PrintData.h"
#include "shell/windows/WindowCommands.h"
#include "sheet/SheetView.h"
#include "ui/ListView.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <vector>

namespace printing {

struct PrintPage {
    QLabel* label = nullptr;
    ui::ListView* list = nullptr;
    QLabel* note = nullptr; // over the empty list: the model has no timetable yet
    QCheckBox* checkAll = nullptr;
    QPushButton* show = nullptr;   // 显示数据
    QPushButton* output = nullptr; // 结果输出
    QPushButton* close = nullptr;  // 退出
    sheet::SheetView* sheet = nullptr;
};

// Hands the page's controls to the window's named members.
void BindPage(const PrintPage& p, QLabel*& label, ui::ListView*& list, QCheckBox*& checkAll,
              QPushButton*& show, QPushButton*& output, QPushButton*& close, sheet::SheetView*& sheet);

// Adds a page with its controls to the tab control; the 全部选中 box checks
// or unchecks the list, 结果输出 runs the sheet's output command, 退出 closes
// the window (each through the program's error guard).
PrintPage AddPrintPage(QTabWidget* tabs, const QString& caption, const QString& labelText,
                       const QString& listHeading, QWidget* window);

// Refills a check list from entries (text, id as tag), all unchecked.
void FillList(ui::ListView* list, const std::vector<ListEntry>& entries);
// The list's items in their current order, with their checked state.
std::vector<ListEntry> ListEntries(const ui::ListView* list);
// The tags of the checked items, in list order.
QStringList CheckedIds(const ui::ListView* list);

// Shows a progress bar's state.
void BindProgress(Progress& p, QProgressBar* bar);

// The size a print window opens with on the screen it is shown on.
QSize PrintWindowSize(const QWidget* w);

// What both print windows are made of: the tab control SSTab1 with one page
// per sheet above the shared progress bar PBar. A change of page runs the
// window's tab procedure; closing the window unloads it.
class PrintWindow : public QWidget, public TabbedWindow {
  public:
    struct PageDef {
        QString caption, label, heading;
    };
    PrintWindow(const QString& name, const QString& caption, const std::vector<PageDef>& pages);

    QTabWidget* SSTab1;
    QProgressBar* PBar;
    Progress Bar;

    // The tab procedure: refreshes the page shown.
    virtual void SSTab1_Click(int PreviousTab) = 0;
    void TabClick(int previousTab) override { SSTab1_Click(previousTab); }
    // The list of the page shown.
    QWidget* StartControl() const override;

    // The note over page i's list that the model has no timetable yet.
    const QLabel* NoTimetableNote(int i) const { return pages_[size_t(i)].note; }

  protected:
    void closeEvent(QCloseEvent* e) override;
    const PrintPage& page(int i) const { return pages_[size_t(i)]; }
    // Refills page i's list with the classes (or teachers) of the current
    // model, all unchecked, unticks 全部选中 and clears the sheet.
    void refillPage(int i, bool classes);
    // Shows the note over page i's list when the model of id xnId (none
    // when empty) has no timetable; hides it otherwise.
    void noteNoTimetable(int i, const QString& xnId);
    // 显示数据 with nothing checked: says that the current model has no
    // timetable yet, when so, else shows the page's warning.
    void tellNothingChecked(const QString& warning);

  private:
    std::vector<PrintPage> pages_;
};

// A print window with a page of classes and a page of teachers, whose
// controls both windows name alike (Bj: classes, Js: teachers).
class ClassTeacherWindow : public PrintWindow {
  public:
    ClassTeacherWindow(const QString& name, const QString& caption, const std::vector<PageDef>& pages,
                       int classPage, int teacherPage);

    // the page of classes
    QLabel* LabBj;
    ui::ListView* LstXzBj;
    QCheckBox* ChkAllBj;
    QPushButton *BtnBjShow, *BtnBjRes, *BtnBjClose;
    sheet::SheetView* SpdBj;
    // the page of teachers
    QLabel* LabJs;
    ui::ListView* LstXzJs;
    QCheckBox* ChkAllJs;
    QPushButton *BtnJsShow, *BtnJsRes, *BtnJsClose;
    sheet::SheetView* SpdJs;
};

} // namespace printing
