#pragma once
#include "ui/WindowsOnly.h"
// 排课设置: the restriction of single teaching-plan rows of the current model:
// the periods a row must not be placed in (the period grid) and its
// consecutive blocks (每次连排节数, 每周连排次数).
#include "constraints/windows/KjGrid.h"
#include "masterdata/windows/Trv.h"
#include "constraints/windows/ModelWindow.h"
#include "ui/ListView.h"
#include "ui/TreeView.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <memory>
#include <optional>

class frmJxjhSz : public kit::ModelWindow {
    Q_OBJECT
  public:
    frmJxjhSz();

    QGroupBox* Frame7;
    ui::TreeView* TrvKc;
    ui::ListView* lstKc;
    QComboBox* cmbFil;
    QLineEdit* txtFil;
    QPushButton *cmdDw, *cmdRef, *cmdFind;
    KjGrid* kj; // frame fraKj
    QLabel *lblLpJs, *lbllpcs;
    QLineEdit *txtLpJs, *txtlpcs;
    QPushButton *cmdClear, *Cmdok, *cmdClose;

    QString JxjhSql; // the plan rows of the model shown
    int FindPos = 0; // find position of the list

    void IniLstTitle(); // list headers, search combo and grid
    void lstKc_Click(); // shows the stored restriction of the row clicked
    void cmdDw_Click(); // find next
    void Cmdok_Click(); // saves for every selected row
    void cmdClear_Click();
    void cmdRef_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override; // the search box left

  private:
    void reload() override; // the window's set-up for the model taken
    QStringList editState() const override;
    void txtFil_Change();
    // The search box's row follows its text: the row found joins the
    // selection, the row this search joined before leaves it again.
    void followSearch(ui::ListItem* found);
    void endSearch();
    void loadTree();
    // Lists the rows of the node listed again as they now stand, keeping the
    // user's place.
    void relist();

    std::optional<cond::Where> listed_; // the node whose rows the list shows (none: nothing listed)
    // One search of the box (see txtFil_Change): the row it joined to the
    // selection (its tag; empty: none), and whether the user kept the
    // selection (否) in it.
    struct BoxSearch {
        QString joined;
        bool kept = false;
    } search_;
};
