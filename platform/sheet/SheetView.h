#pragma once
// The spreadsheet control: shows a sheet::Sheet in a table view (values,
// fonts, alignments, merges, borders, row heights and column widths) and
// carries the control's own output command 结果输出, which asks for a file
// name and saves the sheet as an .xlsx workbook.
#include "Sheet.h"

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
    // showing it again shows what was laid out meanwhile.
    Sheet& ActiveSheet() { return sheet_; }
    const Sheet& ActiveSheet() const { return sheet_; }

    // The output command: a save dialog, then the workbook is written; a
    // failed write throws WriteError (its caller's error guard shows it).
    // True when a file was written, false when the dialog was cancelled.
    bool Export();
    // Writes the workbook without asking (throws WriteError).
    void ExportTo(const QString& path) const;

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
// the file name instead of showing a dialog ("" = cancelled).
using SavePathChooser = std::function<QString(QWidget* parent)>;
void SetSavePathChooser(SavePathChooser f);

} // namespace sheet
