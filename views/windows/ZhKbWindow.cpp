/*
 * Implements the combined timetable window that the class and teacher variants share, their
 * differences arriving through Look. The constructor builds the grid and the 查询 button, sets
 * shown_ to every lesson, and fills under ui::Guard. fill runs MSFIni, Display and ColorColumn0 in
 * that order, because Display appends rows after the ones MSFIni leaves and uses the modelId_ and
 * Kjs it set. cmdFind_Click replaces shown_ with the confirmed condition and refills. Reload
 * refills with the same condition between saving and restoring the grid place.
 */
#include "views/windows/ZhKbWindow.h"

#include "shell/Globals.h"
#include "db/Recordset.h"
#include "shell/windows/WindowCommands.h"
#include "shell/windows/frmFind.h"
#include "grid/FlexGrid.h"
#include "school/Week.h"
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "ui/MsgBox.h"

#include <QPushButton>
#include <QResizeEvent>

using grid::CellRange;

namespace {
const QColor kHeadBack(128, 128, 255), kHeadFore(255, 255, 128), kGridLines(160, 160, 255),
    kBandBack(173, 178, 206);
constexpr int kRowHeight = 500, kLabelWidth = 1600, kPeriodWidth = 800;
} // namespace

ZhKbWindow::ZhKbWindow(const views::ZhKbKind& kind, const Look& look) : kind_(kind), look_(look) {
    setObjectName(QString::fromLatin1(look.objectName));
    setWindowTitle(QString::fromUtf8(look.caption));
    resize(ui::Tw(look.width), ui::Tw(look.height));
    setWindowState(Qt::WindowMaximized);

    MSF = new grid::FlexGrid(this);
    MSF->setObjectName(QStringLiteral("MSF"));
    MSF->setFont(QFont(QStringLiteral("宋体"), 9.75));
    MSF->SetFixedRows(look.fixedRowsAtDesign);
    MSF->SetFixedCols(1);
    MSF->move(ui::Tw(look.gridLeft), ui::Tw(look.gridTop));

    cmdFind = new QPushButton(QStringLiteral("查询"), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setGeometry(ui::Tw(look.findLeft), ui::Tw(look.findTop), ui::Tw(look.findWidth),
                         ui::Tw(look.findHeight));
    cmdFind->raise();
    ui::OnSignal(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });

    // Set before the first fill so the window opens showing every lesson.
    shown_ = cond::Where(" 1=1 ");
    Loading();
    ui::Guard([this] { fill(); });
}

void ZhKbWindow::fill() {
    MSFIni();
    Display(shown_);
    ColorColumn0();
}

void ZhKbWindow::Reload() {
    // the user stays where they were: the same first class or teacher in
    // view, the same current cell, found by the class or teacher it is on
    const grid::Place place = MSF->SavePlace();
    fill();
    MSF->RestorePlace(place);
}

bool ZhKbWindow::MSFIni() {
    MSF->Clear();
    // Two header rows plus one spare. newRow grows the grid and returns Rows()-2, so data starts
    // at row 2 and an empty last row always stays below it.
    MSF->SetRows(3);
    // Cleared before the model lookup, so after a failed lookup Display finds no model id and
    // returns at once.
    Kjs = 0;
    modelId_.clear();
    const sys::Result<school::Model> model = CurrentModelTold(true);
    if (!model) return false;
    modelId_ = model.value().id;
    const school::WeekShape& week = model.value().week.value();
    Kjs = week.MaxPeriods();
    // Only the window whose look asks stops here. The other lays out its columns even with no
    // teaching day.
    if (week.TeachingDays() == 0 && look_.warnNoWeekdays) {
        ui::MsgBox(QStringLiteral("您可能还未设置上课时间"), ui::vbInformation, QStringLiteral("提示"));
        return false;
    }
    MSF->SetFixedRows(2);
    // One column per weekday and period. With Kjs 8, weekday 2 period 3 lands in column (2-1)*8+3
    // = 11.
    const int last = school::kDaysOfWeek * Kjs;
    MSF->SetCols(1 + last);
    MSF->SetColWidth(0, kLabelWidth);
    for (int c = 1; c <= last; ++c)
        MSF->SetColWidth(c, kPeriodWidth);
    for (int r = 0; r < 3; ++r)
        MSF->SetRowHeight(r, kRowHeight);
    MSF->SetWordWrap(true);

    MSF->SetCellBackColor(CellRange::Row(0, 0, last), kHeadBack);
    MSF->SetCellForeColor(CellRange::Row(0, 0, last), kHeadFore);
    MSF->SetCellBackColor(CellRange::Row(1, 0, last), kHeadBack);
    MSF->SetGridColor(kGridLines);

    MSF->SetTextMatrix(1, 0, kind_.corner);
    MSF->SetCellFontBold(CellRange::Cell(1, 0), true);
    for (int d = 1; d <= school::kDaysOfWeek; ++d)
        for (int p = 1; p <= Kjs; ++p) {
            const int c = (d - 1) * Kjs + p;
            MSF->SetTextMatrix(0, c, views::DayHeading(d));
            MSF->SetTextMatrix(1, c, QString::number(p));
        }
    if (last > 0) MSF->SetCellFontBold(CellRange::Row(1, 1, last), true);

    MSF->SetMergeCells(grid::flexMergeFree);
    // Row 0 repeats each weekday heading over its Kjs columns; merging the row shows one heading
    // per day.
    MSF->SetMergeRow(0, true);
    for (int c = 0; c <= last; ++c)
        MSF->SetFixedAlignment(c, Qt::AlignCenter);
    return true;
}

void ZhKbWindow::Display(const cond::Where& condition) {
    if (modelId_.isEmpty()) return;
    const std::vector<views::ZhKbBand> bands = views::LoadZhKb(Cnn, kind_, modelId_, condition.Sql(), Kjs);
    // Clipped to the columns present, since MSFIni may have stopped before widening the grid while
    // modelId_ is already set.
    const int last = std::min(school::kDaysOfWeek * Kjs, MSF->Cols() - 1);
    MSF->setUpdatesEnabled(false); // drawn once, at the end
    // The destructor re-enables drawing even when LoadZhKb or a grid call throws.
    struct Restore {
        grid::FlexGrid* g;
        ~Restore() { g->setUpdatesEnabled(true); }
    } restore{MSF};

    auto newRow = [this] {
        MSF->SetRows(MSF->Rows() + 1);
        return MSF->Rows() - 2;
    };
    for (const views::ZhKbBand& band : bands) {
        const int r = newRow();
        MSF->SetRowHeight(r, kRowHeight);
        // The "band" and "id" prefixes with the \x1f separator keep a band label from matching a
        // class or teacher id of the same text.
        MSF->SetRowKey(r, QStringLiteral("band\x1f") + band.label);
        MSF->SetTextMatrix(r, 0, band.label);
        MSF->SetCellFontBold(CellRange::Cell(r, 0), true);
        MSF->SetCellAlignment(CellRange::Cell(r, 0), Qt::AlignCenter);
        if (last >= 1) {
            MSF->SetText(CellRange::Row(r, 1, last), look_.bandBlank);
            MSF->SetCellBackColor(CellRange::Row(r, 1, last), kBandBack);
        }
        // Merging lets a band row's identical blank period cells show as one span.
        MSF->SetMergeRow(r, true);
        for (const views::ZhKbEntity& e : band.rows) {
            const int row = newRow();
            MSF->SetRowHeight(row, kRowHeight);
            MSF->SetRowKey(row, QStringLiteral("id\x1f") + e.id); // found again when renamed too
            // Sets the row below, which is the next data row or the trailing spare row, to the
            // same height.
            if (look_.lastRowHeight) MSF->SetRowHeight(row + 1, kRowHeight);
            MSF->SetTextMatrix(row, 0, e.name);
            MSF->SetCellAlignment(CellRange::Cell(row, 0), Qt::AlignRight | Qt::AlignVCenter);
            for (const views::ZhKbCell& cell : e.cells)
                if (cell.col <= last) MSF->SetTextMatrix(row, cell.col, cell.text);
        }
    }
    MSF->FitToText(true); // every lesson's text whole: the periods widen to their longest line
}

void ZhKbWindow::ColorColumn0() {
    // Needs at least one row below the heading row and a column 0 to colour.
    if (MSF->Rows() < 2 || MSF->Cols() < 1) return;
    const CellRange col0 = CellRange::Col(0, 1, MSF->Rows() - 1);
    MSF->SetCellBackColor(col0, kHeadBack);
    MSF->SetCellForeColor(col0, kHeadFore);
}

void ZhKbWindow::cmdFind_Click() {
    db::Recordset rs;
    rs.Open(Cnn, kind_.conditionSql);
    frmFind& f = ui::Instance<frmFind>();
    f.S_W->SetRs(rs);
    f.S_W->IniWhere();
    ui::ShowModal(&f);
    // On cancel shown_ and the grid stay as they were, but column 0 is recoloured anyway. An empty
    // confirmed condition means every lesson again.
    if (DlgOk) {
        shown_ = FindWhere.IsEmpty() ? cond::Where(" 1=1 ") : FindWhere;
        Loading();
        // The result of MSFIni is not checked; Display itself returns when no model was found.
        MSFIni();
        Display(shown_);
    }
    ColorColumn0();
}

void ZhKbWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int w = width() - ui::Tw(look_.resizeWidth), h = height() - ui::Tw(look_.resizeHeight);
    // The grid is the window less the look's margins. When either difference is not positive the
    // grid keeps its size.
    if (w > 0 && h > 0) MSF->resize(w, h); // a window too small keeps the grid as it is
}
