#pragma once
#include "ui/WindowsOnly.h"
// The window of a combined timetable (班级综合课表, 教师综合课表): the grid
// MSF in the ZhKb layout with the 查询 button over its empty corner cell.
// frmBjKb and frmJsKb are this window with their own kind and look.
#include "views/CombinedTimetable.h"
#include "condbuilder/Where.h"
#include "shell/windows/DatabaseView.h"

#include <QWidget>

class QPushButton;
namespace grid {
class FlexGrid;
}

class ZhKbWindow : public DatabaseView {
    Q_OBJECT
  public:
    grid::FlexGrid* MSF = nullptr;
    QPushButton* cmdFind = nullptr; // 查询
    int Kjs = 0;

    // Empties the grid and lays out its header for the current model; false
    // when the layout was skipped (no current model, or its week cannot be
    // used, or it has no teaching weekdays where the window says so), with
    // the reason told.
    bool MSFIni();
    // Appends the band rows and their class or teacher rows of the model's
    // lessons that satisfy the condition; relies on MSFIni having run just
    // before (nothing without a model).
    void Display(const cond::Where& condition);
    // Column 0 from row 1 to the last row in the heading colours.
    void ColorColumn0();
    void cmdFind_Click();

  protected:
    // What the two windows do not share.
    struct Look {
        const char* objectName;
        const char* caption;
        int width, height;     // client area at design, twips
        int gridLeft, gridTop; // twips
        int findLeft, findTop, findWidth, findHeight;
        int fixedRowsAtDesign;
        int resizeWidth, resizeHeight; // the grid is the inner size less these
        bool warnNoWeekdays;           // "您可能还未设置上课时间" and no layout
        QString bandBlank;             // the text of a band row's period cells
        bool lastRowHeight;            // a class row also sets the height of the row below it
    };
    ZhKbWindow(const views::ZhKbKind& kind, const Look& look);
    void resizeEvent(QResizeEvent* e) override;
    // Fills the grid again for the condition shown, from the database as it
    // is now, and keeps the user's place in it.
    void Reload() override;

  private:
    void fill();
    const views::ZhKbKind& kind_;
    Look look_;
    QString modelId_;   // the model MSFIni laid out
    cond::Where shown_; // the condition of the lessons shown: every lesson, or the last confirmed 查询
};
