/*
 * Runs the modal model chooser. The constructor lays out the list and its two buttons, wires
 * clicks and double-clicks to cmdOk_Click, loads the rows through Form_Load, then widens the
 * window to fit them. Form_Load lists the rows and resets DlgOk. 确定 closes the window only after
 * models::ChooseModel accepts the selected row's tag. ShowModelChooser shows the form and unloads
 * it, then returns DlgOk.
 */
#include "shell/windows/frmXn.h"

#include "shell/Globals.h"
#include "shell/Models.h"
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "ui/ListView.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

frmXn::frmXn(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmXn"));
    setWindowTitle(QStringLiteral("选择排课模型"));
    resize(ui::Tw(6000), ui::Tw(5400));

    lstInfo = new ui::ListView(this);
    lstInfo->setObjectName(QStringLiteral("lstInfo"));
    lstInfo->AddColumn(QStringLiteral("排课名称"));
    lstInfo->header()->setStretchLastSection(true);
    cmdOk = new QPushButton(QStringLiteral("确定"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdClose = new QPushButton(QStringLiteral("关闭"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdClose);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lstInfo, 1);
    main->addLayout(buttons);

    ui::OnSignal(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    ui::OnSignal(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    ui::OnSignal(lstInfo, &ui::ListView::ItemDblClick, this, [this](ui::ListItem*) { lstInfo_DblClick(); });

    // Loading comes before FitColumns, so the column is measured on the loaded rows.
    Form_Load();
    // wide enough for the longest model row (name and both dates), within the screen
    lstInfo->FitColumns();
    const int needed = lstInfo->columnWidth(0) + 40;
    // The width is capped at the screen less a margin; with no screen the cap is needed itself.
    // Example: a column of 700 gives needed 740, and a 1920-wide screen caps at 1880, so the width
    // is at least 740.
    const int screen = this->screen() ? this->screen()->availableGeometry().width() - 40 : needed;
    resize(std::max(width(), std::min(needed, screen)), height());
}

void frmXn::Form_Load() {
    const QList<models::ChooserRow> rows = models::ChooserRows(Cnn);
    lstInfo->ClearItems();
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    for (const models::ChooserRow& r : rows) {
        ui::ListItem* it = lstInfo->AddItem(r.text, r.tag);
        // Header rows are only styled here; they stay selectable.
        if (r.header) {
            QFont f = it->font(0);
            f.setBold(true);
            it->setFont(0, f);
            ui::ListView::SetForeColor(it, 0, highlight);
        }
    }
    lstInfo->SelectFirst();
    // Clearing DlgOk here means a result left by an earlier showing never carries over.
    DlgOk = false;
}

void frmXn::cmdOk_Click() {
    ui::ListItem* sel = lstInfo->SelectedItem();
    // An empty list, no selection, an empty tag or a refused choice all show the message and keep
    // the window open.
    if (lstInfo->Count() == 0 || !sel || ui::ListView::TagText(sel).isEmpty() ||
        !models::ChooseModel(Cnn, ui::ListView::TagText(sel))) {
        ui::MsgBox(QStringLiteral("您确定要选择一个排课名称"), ui::vbInformation, QStringLiteral("提示"));
        return;
    }
    close();
}

void frmXn::cmdClose_Click() {
    close();
}

void frmXn::lstInfo_DblClick() {
    cmdOk_Click();
}

bool ShowModelChooser() {
    frmXn& f = ui::Instance<frmXn>(); // loads the list and clears DlgOk
    ui::ShowModal(&f);
    // Unloading makes the next ui::Instance build a new form, which reloads the rows.
    ui::Unload(&f); // the next showing loads afresh
    return DlgOk;
}
