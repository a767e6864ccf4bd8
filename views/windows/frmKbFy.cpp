/*
 * Copies one model into another through modelcopy::CopyModel. LstYJxjh lists the sz_xn models
 * whose id appears in info_jxjh, and LstMdJxjh the models whose id does not. BtnFy_Click needs a
 * named selected row in each list and resolves both rows to ids through GetXnId. copy then runs
 * the copy with PBar as its progress and refills both lists. Reload refills the lists and keeps
 * the selections that still exist.
 */
#include "views/windows/frmKbFy.h"

#include "shell/Globals.h"
#include "shell/windows/ListFill.h"
#include "views/ModelCopy.h"
#include "shell/Models.h"
#include "ui/Forms.h"
#include "ui/ListView.h"
#include "ui/MsgBox.h"
#include "school/Model.h"
#include "ui/WindowKit.h"

#include <QProgressBar>
#include <QPushButton>

namespace {
ui::ListView* modelList(QWidget* parent, const char* name, int y) {
    return ui::Place(new ui::ListView(parent), name, 120, y, 9360, 2880);
}
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    return ui::Place(new QPushButton(caption, parent), name, x, y, 1335, 450);
}
// A selection counts only if its first column text is not empty.
bool HasNamedRow(const ui::ListView* lst) {
    const ui::ListItem* it = lst->SelectedItem();
    return it && !ui::ListView::Text(it).isEmpty();
}
} // namespace

frmKbFy::frmKbFy() {
    setObjectName(QStringLiteral("frmKbFy"));
    setWindowTitle(QStringLiteral("课表复用"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(ui::Tw(9600), ui::FormInnerHeight(7200));

    LstYJxjh = modelList(this, "LstYJxjh", 120);
    LstMdJxjh = modelList(this, "LstMdJxjh", 3120);
    PBar = ui::Place(new QProgressBar(this), "PBar", 120, 6180, 6240, 330);
    PBar->setRange(0, 100);
    PBar->setValue(0);
    BtnFy = button(this, "BtnFy", QStringLiteral("100"), 6600, 6120);
    BtnClose = button(this, "BtnClose", QStringLiteral("退出"), 8145, 6120);

    ui::OnSignal(BtnFy, &QPushButton::clicked, this, [this] { BtnFy_Click(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });

    // load
    Loading();
    FillLists();
}

void frmKbFy::FillLists() {
    // a plan row without a model must not hide every destination
    viewlst("id in(select xn_id from info_jxjh) ", QStringLiteral("sz_xn"), LstYJxjh,
            ViewlstOption::HeadersFirst);
    viewlst("id not in(select xn_id from info_jxjh where xn_id is not null)", QStringLiteral("sz_xn"),
            LstMdJxjh, ViewlstOption::HeadersFirst);
}

void frmKbFy::Reload() {
    const ui::ListPlace sources = LstYJxjh->SavePlace(), destinations = LstMdJxjh->SavePlace();
    FillLists();
    LstYJxjh->RestorePlace(sources, ui::ListView::GoneRows::Drop);
    LstMdJxjh->RestorePlace(destinations, ui::ListView::GoneRows::Drop);
}

void frmKbFy::BtnFy_Click() {
    if (!HasNamedRow(LstYJxjh)) {
        ui::MsgBox(modelcopy::kNoSource, ui::vbInformation, QStringLiteral("提示"));
        return;
    }
    if (!HasNamedRow(LstMdJxjh)) {
        ui::MsgBox(modelcopy::kNoDestination, ui::vbInformation, QStringLiteral("提示"));
        return;
    }
    // On failure the lists are refilled before the message, so they show the models as they now
    // are.
    if (const sys::Status found = GetXnId(); !found) {
        // the lists as the models are named now
        Loading();
        FillLists();
        ui::MsgBox(found.message(), ui::vbInformation, QStringLiteral("提示"));
        return;
    }
    copy();
}

sys::Status frmKbFy::GetXnId() {
    // Looks a model up by the selected row's first three texts; on failure the reason is prefixed
    // with the list it came from.
    auto find = [](const ui::ListView* lst, const QString& which, QString& id) {
        const ui::ListItem* it = lst->SelectedItem();
        const sys::Result<school::Model> m = school::FindModel(
            Cnn, {ui::ListView::Text(it), ui::ListView::SubItem(it, 1), ui::ListView::SubItem(it, 2)});
        id = m ? m.value().id : QString();
        if (m) return sys::Status::Done();
        return sys::Status::Refused(which + m.message() + QStringLiteral("没有复用任何数据。"));
    };
    // Both ids are cleared first, and the destination is looked up only once the source was found,
    // so a refused source leaves both ids empty.
    YXnId.clear();
    MdXnId.clear();
    if (sys::Status s = find(LstYJxjh, QStringLiteral("所选的源计划："), YXnId); !s) return s;
    return find(LstMdJxjh, QStringLiteral("所选的目的计划："), MdXnId);
}

void frmKbFy::copy() {
    PBar->setRange(0, 100);
    PBar->setValue(0);
    sys::Result<modelcopy::Copied> r;
    {
        ui::Hourglass wait;
        // Progress values are cast to int for the bar; for example, 42.7 shows as 42.
        r = modelcopy::CopyModel(Cnn, YXnId, MdXnId,
                                 [this](double v) { PBar->setValue(static_cast<int>(v)); });
    }
    // what just received a plan is a source now, never a destination again
    Loading();
    FillLists();
    // The result's message is shown either way; the title becomes 警告 only when the copy failed.
    ui::MsgBox(r.message(), ui::vbInformation, r.failed() ? QStringLiteral("警告") : QStringLiteral("提示"));
}
