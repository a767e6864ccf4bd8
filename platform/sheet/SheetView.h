#pragma once
#include "ui/WindowsOnly.h"
// The spreadsheet control: shows a sheet::Sheet in a table view (values,
// fonts, alignments, merges, borders, row heights and column widths) and
// carries the control's own output command 结果输出, which asks for a file
// name and saves the sheet as an .xlsx workbook.
#include "sheet/Sheet.h"
#include "sys/Result.h"

#include <QString>
#include <QTableView>
#include <functional>
#include <memory>

namespace sheet {

class SheetModel;

class SheetView : public QTableView {
    Q_OBJECT
  public:
    explicit SheetView(QWidget* parent = nullptr);
    ~SheetView() override;

    // The active worksheet. Hiding it (SetVisible(false)) hides the control;
    // showing it again shows what was laid out meanwhile, from A1.
    Sheet& ActiveSheet() { return sheet_; }
    const Sheet& ActiveSheet() const { return sheet_; }

    // The output command: with nothing shown (the control hidden or the
    // sheet empty) it says so and saves nothing; else a save dialog proposing
    // the sheet's name as the file name, in the folder a save last succeeded
    // in, in this or an earlier start (the setting OutputFolder; when that
    // folder is gone, the user's documents folder, else home); a file the
    // user may not write is not replaced, replacing any other is confirmed;
    // then the workbook is written and a message says where, or why not.
    // True when a file was written.
    bool Export();
    // Writes the workbook without asking.
    sys::Status ExportTo(const QString& path) const;
    // The file name the output command proposes: what the sheet holds.
    QString ProposedFileName() const;

    // Px sizes the view uses for the sheet's units.
    static int RowPixels(double points);
    static int ColumnPixels(double characters);

  private:
    void refresh();
    void scheduleRefresh();

    Sheet sheet_;
    SheetModel* model_ = nullptr;
    bool refreshPending_ = false;
};

// Test hook of the save dialog: while set, Export() asks this function for
// the file name instead of showing a dialog ("" = cancelled); proposed is
// the path the dialog would open with.
using SavePathChooser = std::function<QString(QWidget* parent, const QString& proposed)>;
void SetSavePathChooser(SavePathChooser f);
// Forgets the folder last saved to, kept in the settings (tests).
void ForgetSaveFolder();

} // namespace sheet
