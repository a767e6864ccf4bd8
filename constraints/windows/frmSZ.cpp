#include "constraints/windows/frmSZ.h"

#include "shell/Globals.h"
#include "shell/windows/ListFill.h"
#include "masterdata/windows/LstSearch.h"
#include "constraints/WeekStructure.h"
#include "school/Week.h"
#include "school/Model.h"
#include "ui/Forms.h"
#include "ui/Keys.h"

#include <QCloseEvent>
#include <QEvent>
#include <QSignalBlocker>
#include <optional>

using restriction::Entity;
using ui::Place;

namespace {

// page layout (twips, inside a tab page)
constexpr int kListTop = 60, kListHeight = 2900;
constexpr int kPageWidth = 9735;
constexpr int kScrollRoom = 270; // below the grid, for the sideways scroll bar of a widened grid

KjNames namesOf(Entity e) {
    switch (e) {
    case Entity::Course:
        return {"fraKj",   "Label1",  "chkXkxq",
                "chkXk",   "chkxkZZ", "chkxkSW",
                "chkxkxW", "chkxkWs", {"Frame2", "Frame3", "Frame4", "Frame5", "Frame6", "Frame8"}};
    case Entity::Teacher:
        return {"Frajs",   "Label7",  "chkjsxq",
                "chkJs",   "chkjsZZ", "chkjsSW",
                "chkjsxW", "chkjsWs", {"Frame20", "Frame21", "Frame22", "Frame23", "Frame24", "Frame25"}};
    case Entity::Class:
        break;
    }
    return {"Frabj",   "Label4",  "chkBjxq",
            "chkBj",   "chkBjZZ", "chkBjSW",
            "chkBjxW", "chkBjWs", {"Frame12", "Frame13", "Frame14", "Frame15", "Frame16", "Frame17"}};
}

int gridTop(Entity e) {
    return e == Entity::Course ? 3030 : 3060;
}

// The parts of what the user changes (editState): the grid of each tab, then
// the course's fields and the teacher's flag.
int gridPart(Entity e) {
    return static_cast<int>(e);
}
constexpr int kCourseFields = 3, kTeacherFields = 4;
std::optional<int> fieldsPart(Entity e) {
    if (e == Entity::Course) return kCourseFields;
    if (e == Entity::Teacher) return kTeacherFields;
    return std::nullopt;
}

} // namespace

frmSZ::frmSZ() {
    setObjectName(QStringLiteral("frmSZ"));
    setWindowTitle(QStringLiteral("设置"));
    const int pageHeight = 3060 + 3675 + kScrollRoom + 480;
    setMinimumSize(ui::Tw(kPageWidth + 360), ui::Tw(pageHeight + 450 + 780));
    resize(minimumSize());
    SSTab1 = Place(new QTabWidget(this), "SSTab1", 120, 90, kPageWidth + 120, pageHeight + 450);
    for (Entity e : {Entity::Course, Entity::Teacher, Entity::Class})
        SSTab1->addTab(buildPage(e), restriction::TabCaption(e));

    const int by = pageHeight + 450 + 240;
    Cmdok = Place(new QPushButton(QStringLiteral("确定"), this), "Cmdok", 4200, by, 1200, 420);
    cmdClear = Place(new QPushButton(QStringLiteral("清空数据"), this), "cmdClear", 5520, by, 1200, 420);
    cmdRef = Place(new QPushButton(QStringLiteral("刷新"), this), "cmdRef", 6840, by, 1200, 420);
    cmdClose = Place(new QPushButton(QStringLiteral("关闭"), this), "cmdClose", 8160, by, 1200, 420);

    connect(Cmdok, &QPushButton::clicked, this, [this] { Cmdok_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdRef, &QPushButton::clicked, this, [this] { cmdRef_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    ui::SetDefaultButton(this, Cmdok); // Enter in a page's last field saves it
    connect(txtYsj, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QString v = restriction::PriorityText(t);
        if (v != t) txtYsj->setText(v); // raises the change once more; the rule keeps its own result
    });
    BindTabs(SSTab1);
    takeModel(); // each tab loads at its first visit
}

// The frame of a teacher or class page: the category tree of the table and,
// beside it, the list that shows what a tree node holds.
std::unique_ptr<CategoryTree> frmSZ::categoryList(Entity e, QGroupBox* fra, const char* frameName,
                                                  ui::TreeView*& tree, const char* treeName,
                                                  ui::ListView* list, ui::ListView*& listMember,
                                                  const char* listName, const QString& table,
                                                  const QStringList& levels) {
    fra->setObjectName(QString::fromLatin1(frameName));
    tree = Place(new ui::TreeView(fra), treeName, 120, 300, 2700, kListHeight - 420);
    listMember = Place(list, listName, 2880, 300, 6675, kListHeight - 420);
    std::optional<cond::Where>& listed = listed_[static_cast<int>(e)];
    return std::make_unique<CategoryTree>(tree, table, levels,
                                          [table, list, &listed](const cond::Where& tag) {
                                              listed = tag;
                                              viewlst(tag, table, list);
                                          });
}

QWidget* frmSZ::buildPage(Entity e) {
    auto* page = new QWidget(SSTab1);
    static const char* frameCaption[] = {"选择设置课程", "选择设置教师", "选择设置班级"};
    auto* fra = Place(new QGroupBox(QString::fromUtf8(frameCaption[static_cast<int>(e)]), page), nullptr, 30,
                      kListTop, 9675, kListHeight);
    auto* list = new ui::ListView(fra);
    list->SetMultiSelect(true);
    connect(list, &ui::ListView::ItemClick, this, [this, e](ui::ListItem*) { List_Click(e); });
    // a row picked shows its stored restriction in the tab's grid and fields,
    // and a node picked lists other rows: either asks while the tab holds
    // changes not saved (a row picked into the empty selection of a list that
    // shows none keeps them for that row instead)
    kit::PickReplacesMarks(
        list, [this, e] { return tabUnsaved(e); }, [this, e] { markShown(e); });
    SortOnHeadingClick(list);

    const QColor back = e == Entity::Teacher ? QColor(239, 244, 252) : page->palette().color(QPalette::Light);
    auto* grid = new KjGrid(namesOf(e),
                            e == Entity::Course    ? kj::SubjectGeometry()
                            : e == Entity::Teacher ? kj::TeacherGeometry()
                                                   : kj::ClassGeometry(),
                            e == Entity::Course, back);
    QScrollArea* area = KjGridArea(grid, page);
    Place(area, nullptr, 30, gridTop(e), 9675, 3675 + kScrollRoom);
    const int below = gridTop(e) + 3675 + kScrollRoom + 30;

    switch (e) {
    case Entity::Course:
        fraXk = fra;
        fra->setObjectName(QStringLiteral("fraXk"));
        lstXk = Place(list, "lstXk", 120, 300, 9435, kListHeight - 420);
        kjXk = grid;
        lblBs = Place(new QLabel(QStringLiteral("同时最多安排上课班数"), page), "lblBs", 120, below + 60,
                      2100, 300);
        txtBs = Place(new QLineEdit(QStringLiteral("0"), page), "txtBs", 2240, below, 700, 360);
        lblLsJs =
            Place(new QLabel(QStringLiteral("每次连上节数"), page), "lblLsJs", 3360, below + 60, 1400, 300);
        txtLsJs = Place(new QLineEdit(QStringLiteral("0"), page), "txtLsJs", 4780, below, 700, 360);
        lblYsj = Place(new QLabel(QStringLiteral("排课优先级"), page), "lblYsj", 5880, below + 60, 1200, 300);
        txtYsj = Place(new QLineEdit(page), "txtYsj", 7100, below, 900, 360);
        break;
    case Entity::Teacher:
        fraJs = fra;
        kjJs = grid;
        trvJs_ =
            categoryList(e, fra, "fraJs", TrvJs, "TrvJs", list, LstJs, "LstJs", QStringLiteral("info_js"),
                         {QStringLiteral("职务级别"), QStringLiteral("职称")});
        chkJsLp =
            Place(new QCheckBox(QStringLiteral("课节连排"), page), "chkJsLp", 240, below + 30, 1500, 300);
        break;
    case Entity::Class:
        fraBj = fra;
        kjBj = grid;
        trvBj_ =
            categoryList(e, fra, "fraBj", TrvBj, "TrvBj", list, LstBj, "LstBj", QStringLiteral("info_bj"),
                         {QStringLiteral("级别"), QStringLiteral("分类"), QStringLiteral("年级"),
                          QStringLiteral("文理类型")});
        break;
    }
    if (e != Entity::Course)
        (e == Entity::Teacher ? TrvJs : TrvBj)
            ->SetPickReplacesInput([this, e] { return tabUnsaved(e); }, [this, e] { markShown(e); });
    return page;
}

QWidget* frmSZ::StartControl() const {
    switch (current()) {
    case Entity::Teacher:
        return TrvJs;
    case Entity::Class:
        return TrvBj;
    case Entity::Course:
        break;
    }
    return lstXk;
}

ui::ListView* frmSZ::ListOf(Entity e) const {
    return e == Entity::Course ? lstXk : e == Entity::Teacher ? LstJs : LstBj;
}

KjGrid* frmSZ::GridOf(Entity e) const {
    return e == Entity::Course ? kjXk : e == Entity::Teacher ? kjJs : kjBj;
}

void frmSZ::IniLstTitle(Entity e) {
    ::IniLstTitle(ListOf(e), restriction::MasterTable(e));
    const sys::Result<school::WeekShape> week = modelWeek();
    if (!week) throw std::runtime_error(week.message().toStdString());
    GridOf(e)->Build(week.value());
}

void frmSZ::loadTab(Entity e) {
    const int i = static_cast<int>(e);
    if (loaded_[i]) return;
    IniLstTitle(e);
    switch (e) {
    case Entity::Course:
        viewlst(" 1=1 ", QStringLiteral("info_kc"), lstXk);
        break;
    case Entity::Teacher:
        trvJs_->Rebuild();
        break;
    case Entity::Class:
        trvBj_->Rebuild();
        break;
    }
    listed_[i].reset(); // the list is empty until a node is clicked
    loaded_[i] = true;
    markSaved(gridPart(e)); // every period allowed, as newly built
}

void frmSZ::SSTab1_Click(int PreviousTab) {
    Q_UNUSED(PreviousTab);
    setWindowTitle(restriction::TabCaption(current()));
    ui::Guard([this] {
        Follow(); // kept changes: a tab first shown now loads from the model shown
        loadTab(current());
    });
}

void frmSZ::reload() {
    for (Entity e : {Entity::Course, Entity::Teacher, Entity::Class}) {
        GridOf(e)->ClearBoxes();
        ListOf(e)->ClearItems();
        loaded_[static_cast<int>(e)] = false;
    }
    TrvJs->Clear();
    TrvBj->Clear();
    listed_ = {};
    {
        // the fields as the window opens (the priority rule is not run)
        const QSignalBlocker block(txtYsj);
        txtBs->setText(QStringLiteral("0"));
        txtLsJs->setText(QStringLiteral("0"));
        txtYsj->clear();
    }
    chkJsLp->setChecked(false);
    loadTab(current());
}

QStringList frmSZ::editState() const {
    QStringList s;
    for (Entity e : {Entity::Course, Entity::Teacher, Entity::Class})
        s << GridOf(e)->Encode();
    s << QStringList{txtBs->text(), txtLsJs->text(), txtYsj->text()}.join(QLatin1Char('\n'));
    s << (chkJsLp->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return s;
}

bool frmSZ::tabUnsaved(Entity e) const {
    const std::optional<int> fields = fieldsPart(e);
    return Unsaved(gridPart(e)) || (fields && Unsaved(*fields));
}

void frmSZ::markShown(Entity e) {
    markSaved(gridPart(e));
    if (const std::optional<int> f = fieldsPart(e)) markSaved(*f);
}

restriction::Fields frmSZ::shownFields(Entity e) const {
    restriction::Fields f;
    if (e == Entity::Course) {
        f.tongshi = txtBs->text();
        f.lianshang = txtLsJs->text();
        f.youxian = txtYsj->text();
    } else if (e == Entity::Teacher) {
        f.lianpai = chkJsLp->isChecked();
    }
    return f;
}

void frmSZ::showFields(Entity e, const restriction::Fields& f) {
    if (e == Entity::Course) {
        txtBs->setText(f.tongshi);
        txtLsJs->setText(f.lianshang);
        txtYsj->setText(f.youxian);
    } else if (e == Entity::Teacher) {
        chkJsLp->setChecked(f.lianpai);
    }
}

void frmSZ::List_Click(Entity e) {
    ui::ListView* list = ListOf(e);
    const bool keepsMarks = list->PickKeptInput(); // see kit::PickReplacesMarks
    ui::Guard([this, e, list, keepsMarks] {
        if (Follow()) return; // the list of the old model is gone
        if (list->Count() == 0) {
            if (e != Entity::Course)
                ui::MsgBox(restriction::SelectFirstText(e), ui::vbExclamation, kit::kTip);
            return;
        }
        ui::ListItem* it = list->SelectedItem();
        if (!it || keepsMarks) return; // the marks kept stay for the row picked
        const sys::Result<QString> model = shownModel();
        if (!model) throw std::runtime_error(model.message().toStdString());
        const std::optional<restriction::Stored> s =
            restriction::ReadStored(Cnn, e, ui::ListView::TagText(it), model.value());
        KjGrid* grid = GridOf(e);
        grid->Reset();
        showFields(e, s ? s->fields : restriction::EmptyFields(e));
        if (s && !s->bpkj.isEmpty()) grid->Decode(s->bpkj);
        markShown(e);
    });
}

void frmSZ::Cmdok_Click() {
    ui::Guard([this] {
        if (!showsCurrentModel()) return;
        const Entity e = current();
        ui::ListView* list = ListOf(e);
        restriction::Entry entry{list->Count(), {}, GridOf(e)->Encode(), shownFields(e)};
        for (ui::ListItem* it : list->SelectedItems())
            entry.selected.push_back({ui::ListView::TagText(it), ui::ListView::Text(it)});
        const sys::Status saved = restriction::SaveSelected(Cnn, e, modelToSave(), entry);
        if (saved.ok()) {
            // an empty priority box shows the no-limit value it was saved as
            if (e == Entity::Course && txtYsj->text().isEmpty()) txtYsj->setText(school::NoLimitText());
            markShown(e);
        }
        const bool nothingChosen = saved.message() == restriction::SelectFirstText(e);
        kit::Tell(this, saved, nothingChosen ? ui::vbExclamation : ui::vbInformation);
        // a record gone: the grid and fields stay as the user left them, the
        // list shows what is stored now
        if (saved.gone()) relist(e);
    });
}

void frmSZ::relist(Entity e) {
    ui::ListView* list = ListOf(e);
    if (e == Entity::Course) {
        list->Relist([list] { viewlst(" 1=1 ", QStringLiteral("info_kc"), list); });
        return;
    }
    const std::optional<cond::Where>& node = listed_[static_cast<int>(e)];
    if (!node) return;
    const cond::Where where = *node;
    const QString table = restriction::MasterTable(e);
    list->Relist([&] { viewlst(where, table, list); });
}

void frmSZ::cmdClear_Click() {
    ui::Guard([this] {
        const Entity e = current();
        if (!ui::AskBeforeLoss(restriction::ClearQuestion(e), ui::vbQuestion, QStringLiteral("敬告"))) return;
        restriction::ClearAll(Cnn, e);
        ui::MsgBox(QStringLiteral("清空完成"), ui::vbInformation, QStringLiteral("完成"));
    });
}

// 刷新 builds the tab's grid anew and lists it again, the course list
// showing its first course in the grid and fields: the tab's changes not
// saved ask first.
void frmSZ::cmdRef_Click() {
    ui::Guard([this] {
        const Entity e = current();
        if (!ui::MayDropInput(tabUnsaved(e))) return;
        markShown(e);            // given up
        GridOf(e)->ClearBoxes(); // 刷新 builds the grid anew
        markSaved(gridPart(e));
        loaded_[static_cast<int>(e)] = false;
        SSTab1_Click(SSTab1->currentIndex());
    });
}
