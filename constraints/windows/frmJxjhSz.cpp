#include "constraints/windows/frmJxjhSz.h"

#include "shell/Globals.h"
#include "shell/windows/ListFill.h"
#include "masterdata/ListSearch.h"
#include "masterdata/TeachingPlan.h"
#include "masterdata/windows/LstSearch.h"
#include "constraints/PlanRestrictions.h"
#include "constraints/WeekStructure.h"
#include "db/Recordset.h"
#include "school/Model.h"
#include "ui/Forms.h"
#include "ui/Keys.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFocusEvent>

using ui::Place;

namespace {
constexpr int kScrollRoom = 270; // below the grid, for the sideways scroll bar of a widened grid
const QStringList kLevels{QStringLiteral("分类"), QStringLiteral("级别"), QStringLiteral("年级"),
                          QStringLiteral("文理类型")};
// the parts of what the user changes (editState): the grid, the two block boxes
constexpr int kGridPart = 0;
} // namespace

frmJxjhSz::frmJxjhSz() {
    setObjectName(QStringLiteral("frmJxjhSz"));
    setWindowTitle(QStringLiteral("排课设置"));
    const int bottom = 4710 + 3675 + kScrollRoom + 90;
    setMinimumSize(ui::Tw(12615), ui::Tw(bottom + 600));
    resize(minimumSize());

    Frame7 = Place(new QGroupBox(QStringLiteral("选择设置计划"), this), "Frame7", 60, 60, 12495, 4560);
    TrvKc = Place(new ui::TreeView(Frame7), "TrvKc", 120, 300, 3000, 4140);
    cmbFil = Place(new QComboBox(Frame7), "cmbFil", 3240, 300, 1800, 330);
    cmbFil->setEditable(false);
    txtFil = Place(new QLineEdit(Frame7), "txtFil", 5100, 300, 2700, 330);
    cmdDw = Place(new QPushButton(QStringLiteral("↓↓"), Frame7), "cmdDw", 7860, 285, 600, 360);
    cmdRef = Place(new QPushButton(QStringLiteral("刷新"), Frame7), "cmdRef", 8580, 285, 900, 360);
    cmdFind = Place(new QPushButton(QStringLiteral("查找"), Frame7), "cmdFind", 9540, 285, 900, 360);
    lstKc = Place(new ui::ListView(Frame7), "lstKc", 3240, 750, 9135, 3690);
    lstKc->SetMultiSelect(true);

    kj = new KjGrid({"fraKj",
                     "Label1",
                     "chkxq",
                     "Chk",
                     "chkZZ",
                     "chkSW",
                     "chkXw",
                     "chkWs",
                     {"Frame1", "Frame2", "Frame3", "Frame4", "Frame5", "Frame6"}},
                    kj::PlanGeometry(), false, palette().color(QPalette::Light));
    Place(KjGridArea(kj, this), nullptr, 60, 4710, 12495, 3675 + kScrollRoom);

    lblLpJs = Place(new QLabel(QStringLiteral("每次连排节数"), this), "lblLpJs", 240, bottom + 60, 1300, 300);
    txtLpJs = Place(new QLineEdit(QStringLiteral("0"), this), "txtLpJs", 1560, bottom, 700, 360);
    lbllpcs =
        Place(new QLabel(QStringLiteral("每周连排次数"), this), "lbllpcs", 2640, bottom + 60, 1300, 300);
    txtlpcs = Place(new QLineEdit(QStringLiteral("0"), this), "txtlpcs", 3960, bottom, 700, 360);
    cmdClear = Place(new QPushButton(QStringLiteral("清空所有数据"), this), "cmdClear", 7680, bottom - 30,
                     1500, 420);
    Cmdok = Place(new QPushButton(QStringLiteral("确定"), this), "Cmdok", 9360, bottom - 30, 1400, 420);
    cmdClose =
        Place(new QPushButton(QStringLiteral("关闭"), this), "cmdClose", 10920, bottom - 30, 1400, 420);

    // the tree's levels load from the plan query of the model shown
    connect(TrvKc, &ui::TreeView::Expand, this,
            [this](ui::TreeNode* n) { TrvExpand(TrvKc, kLevels, JxjhSql, n); });
    connect(TrvKc, &ui::TreeView::NodeClick, this, [this](ui::TreeNode* n) {
        if (!n || ui::TreeView::Key(n).isEmpty()) return;
        listed_ = cond::Where::OfTreeNode(ui::TreeView::Tag(n));
        viewlst(*listed_, JxjhSql, lstKc);
    });
    connect(lstKc, &ui::ListView::ItemClick, this, [this](ui::ListItem*) { lstKc_Click(); });
    // a row picked shows its stored restriction in the grid and the boxes,
    // and a node picked lists other rows: either asks while they hold changes
    // not saved (a row picked into the empty selection of a list that shows
    // none keeps them for that row instead)
    kit::PickReplacesMarks(
        lstKc, [this] { return Unsaved(); }, [this] { markAllSaved(); });
    TrvKc->SetPickReplacesInput([this] { return Unsaved(); }, [this] { markAllSaved(); });
    SortOnHeadingClick(lstKc, EmptyListClick::DoesNothing);
    connect(cmbFil, &QComboBox::activated, this, [this](int) { FindPos = 0; });
    connect(txtFil, &QLineEdit::textChanged, this, [this](const QString&) { txtFil_Change(); });
    txtFil->installEventFilter(this);
    connect(cmdDw, &QPushButton::clicked, this, [this] { cmdDw_Click(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdDw_Click(); });
    connect(cmdRef, &QPushButton::clicked, this, [this] { cmdRef_Click(); });
    connect(Cmdok, &QPushButton::clicked, this, [this] { Cmdok_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    ui::SetDefaultButton(this, Cmdok); // Enter in 每周连排次数 saves
    ui::Guard([this] { loadModel(); });
}

void frmJxjhSz::reload() {
    endSearch();
    lstKc->ClearItems();
    listed_.reset();
    TrvKc->Clear();
    kj->ClearBoxes();
    txtLpJs->setText(QStringLiteral("0"));
    txtlpcs->setText(QStringLiteral("0"));
    JxjhSql.clear();
    const sys::Result<QString> model = shownModel();
    if (!model) throw std::runtime_error(model.message().toStdString());
    JxjhSql = plan::JxjhSql(model.value());
    IniLstTitle();
    loadTree();
}

QStringList frmJxjhSz::editState() const {
    return {kj->Encode(), txtLpJs->text() + QLatin1Char('\n') + txtlpcs->text()};
}

void frmJxjhSz::loadTree() {
    // the first level: the 分类 of the model's plan rows
    IniTrv(TrvKc, kLevels[0], JxjhSql, kLevels[0], true, false, nullptr, 0);
}

void frmJxjhSz::IniLstTitle() {
    ui::Guard([this] {
        db::Recordset rs = Cnn.Query(QStringLiteral("select * from ") + JxjhSql + QStringLiteral(" limit 1"));
        lstKc->ClearColumns();
        cmbFil->clear();
        for (int i = 1; i < rs.FieldCount(); ++i) {
            cmbFil->addItem(rs.FieldName(i));
            lstKc->AddColumn(rs.FieldName(i));
        }
        cmbFil->setCurrentIndex(-1);
        const sys::Result<school::WeekShape> week = modelWeek();
        if (!week) throw std::runtime_error(week.message().toStdString());
        kj->Build(week.value());
        markSaved(kGridPart); // every period allowed, as newly built
    });
}

void frmJxjhSz::lstKc_Click() {
    const bool keepsMarks = lstKc->PickKeptInput(); // see kit::PickReplacesMarks
    ui::Guard([this, keepsMarks] {
        if (Follow()) return; // the rows of the old model are gone
        if (lstKc->Count() == 0) {
            ui::MsgBox(QStringLiteral("请先选择分类!"), ui::vbExclamation, kit::kTip);
            return;
        }
        ui::ListItem* it = lstKc->currentItem();
        if (!it || keepsMarks) return; // the marks kept stay for the row picked
        const sys::Result<QString> model = shownModel();
        if (!model) throw std::runtime_error(model.message().toStdString());
        const std::optional<plan::Stored> s = plan::ReadStored(Cnn, ui::ListView::TagText(it), model.value());
        txtLpJs->setText(s ? s->lpjs : QStringLiteral("0"));
        txtlpcs->setText(s ? s->lpcs : QStringLiteral("0"));
        kj->Reset();
        if (s && !s->bpkj.isEmpty()) kj->Decode(s->bpkj);
        markAllSaved();
    });
}

void frmJxjhSz::Cmdok_Click() {
    ui::Guard([this] {
        if (!showsCurrentModel()) return;
        plan::RowsEntry entry{lstKc->Count(), {}, kj->Encode(), txtLpJs->text(), txtlpcs->text()};
        for (ui::ListItem* it : lstKc->SelectedItems())
            entry.selected.push_back(
                {ui::ListView::TagText(it), PlanRowName(ui::ListView::Text(it), ui::ListView::SubItem(it, 1),
                                                        ui::ListView::SubItem(it, 2))});
        const sys::Status saved = plan::SaveRows(Cnn, modelToSave(), entry);
        if (saved.ok()) markAllSaved();
        // nothing to choose from is a warning; the rest is information
        kit::Tell(this, saved,
                  saved.refused() && saved.focus().isEmpty() ? ui::vbExclamation : ui::vbInformation);
        // a plan row gone: the grid and boxes stay as the user left them, the
        // list shows what is stored now
        if (saved.gone()) relist();
    });
}

void frmJxjhSz::relist() {
    if (!listed_) return;
    const cond::Where where = *listed_;
    lstKc->Relist([&] { viewlst(where, JxjhSql, lstKc); });
}

void frmJxjhSz::cmdClear_Click() {
    ui::Guard([this] {
        if (!ui::AskBeforeLoss(QStringLiteral("真的要清空全部数据么？"), ui::vbQuestion,
                               QStringLiteral("敬告")))
            return;
        plan::ClearAll(Cnn);
        ui::MsgBox(QStringLiteral("清空完成"), ui::vbInformation, QStringLiteral("完成"));
    });
}

void frmJxjhSz::cmdRef_Click() {
    ui::Guard([this] {
        if (Follow()) return;
        // the grid is built anew and the list emptied: changes not saved ask first
        if (!ui::MayDropInput(Unsaved())) return;
        markAllSaved(); // given up
        IniLstTitle();
        listed_.reset();
        loadTree();
    });
}

void frmJxjhSz::cmdDw_Click() {
    ui::Guard([this] {
        std::vector<plan::FindRow> rows;
        for (int i = 0; i < lstKc->Count(); ++i) {
            plan::FindRow r{ui::ListView::Text(lstKc->Item(i)), {}};
            for (int k = 1; k < lstKc->ColumnCount(); ++k)
                r.subs << ui::ListView::SubItem(lstKc->Item(i), k);
            rows.push_back(r);
        }
        QStringList headers;
        for (int k = 0; k < lstKc->ColumnCount(); ++k)
            headers << lstKc->ColumnCaption(k);
        const plan::FindOutcome o = plan::FindNext(rows, headers, cmbFil->currentText(), txtFil->text(),
                                                   FindPos, !lstKc->SelectedItems().isEmpty());
        if (!o.acted) return;
        FindPos = o.findPos;
        // the rows found join the selection as one move: when that shows
        // another row over changes not saved, it asks once, and 否 puts back
        // the selection as it was
        QList<ui::ListItem*> found;
        for (int i : o.select)
            found << lstKc->Item(i);
        lstKc->SelectMore(found);
        lstKc->setFocus();
    });
}

// The search box searches as the user types, one search at a time: a search
// is the typing from its first change of the box until the box is emptied or
// the user leaves the box for another control of the window (the list, the
// grid, a button, the search column: by a click, Tab or a key of its own).
// Another window or a message taking the focus for a while, and the question
// below, leave the search going on.
//
// The row the text finds joins the selection, as 定位 and 查找 add the rows
// they find, and as the text changes the row it finds now takes the place of
// the one found before, which leaves the selection again (unless it was
// selected before the search): so what was typed on the way ("高一1" on the
// way to "高一12") leaves no row selected that 确定 would save onto, and an
// emptied box, or a text that finds nothing, has no row of its own. A row
// found that shows another plan row over marks not saved (the current row,
// not selected, as after Ctrl+arrow keys) asks once; 否 keeps the selection
// as it is, and the rest of that search, while the typing goes on, selects
// nothing more. When the search ends, the row it found stays selected.
void frmJxjhSz::txtFil_Change() {
    ui::Guard([this] {
        const QString text = txtFil->text();
        if (text.isEmpty()) {
            followSearch(nullptr);
            endSearch();
            return;
        }
        ui::ListItem* found = nullptr;
        LstSearchRow row{lstKc, cmbFil, txtFil, FindPos};
        row.Select = [&found](ui::ListItem* it) { found = it; };
        LstFilter(row);
        // "=" and "+" taken out of the box: its change has searched already
        if (txtFil->text() != text) return;
        FindPos = row.FindPos;
        followSearch(found);
    });
}

void frmJxjhSz::followSearch(ui::ListItem* found) {
    if (search_.kept) return;
    ui::ListItem* before = nullptr;
    for (int i = 0; !search_.joined.isEmpty() && !before && i < lstKc->Count(); ++i)
        if (ui::ListView::TagText(lstKc->Item(i)) == search_.joined) before = lstKc->Item(i);
    if (found && found == before) return;
    QString joined;
    if (found && !found->isSelected()) {
        lstKc->SelectMore({found}); // asks where it shows another row over marks not saved
        if (!found->isSelected()) { // 否: the selection stays as it is
            search_.kept = true;
            return;
        }
        joined = ui::ListView::TagText(found);
    }
    if (before && before->isSelected()) before->setSelected(false);
    search_.joined = joined;
}

void frmJxjhSz::endSearch() {
    search_ = {};
}

bool frmJxjhSz::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtFil && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) endSearch();
    }
    return kit::ModelWindow::eventFilter(watched, event);
}
