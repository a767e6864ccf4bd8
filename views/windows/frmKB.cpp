/*
 * Shows the week of one teacher or one class. TrvJs lists the teachers and TrvBj the classes under
 * one root per grade; a node click calls showWeek, which clears MSF, lays it out through MSFInit
 * and writes the cells views::LoadWeek returns. MSFInit reads the current model each time and
 * sizes the rows from its shape, so modelId_ and shape_ come from the latest layout. SSTab1_Click
 * shows the week of the page tree's highlighted node again, or an empty grid. Reload keeps the
 * grid place, rebuilds both trees, restores their highlighted nodes with signals blocked, then
 * reads the week once.
 */
#include "views/windows/frmKB.h"

#include "shell/Globals.h"
#include "shell/Models.h"
#include "views/SingleTimetable.h"
#include "grid/FlexGrid.h"
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "ui/TreeView.h"
#include "school/Week.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTabWidget>

using grid::CellRange;

namespace {
// Header colours for row 0 and column 0, the grid line colour, and the fill for rows shadeFrom to
// shadeTo.
const QColor kHeadBack(128, 128, 255), kHeadFore(255, 255, 128), kGridLines(160, 160, 255),
    kAfternoon(239, 239, 239);
constexpr int kDays = school::kDaysOfWeek; // one column per weekday after the period column
} // namespace

frmKB::frmKB() {
    setObjectName(QStringLiteral("frmKB"));
    resize(ui::Tw(15045), ui::Tw(8340));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(0, ui::Tw(60), ui::Tw(3015), ui::Tw(8115));
    QFont treeFont(QStringLiteral("宋体"), 9);
    treeFont.setBold(true);
    // Both trees share one font and one header setup; only their names and tabs differ.
    for (ui::TreeView** t : {&TrvJs, &TrvBj}) {
        *t = new ui::TreeView(SSTab1);
        (*t)->setHeaderHidden(true);
        (*t)->setFont(treeFont);
        // long node texts scroll sideways instead of being cut
        (*t)->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        (*t)->header()->setStretchLastSection(false);
    }
    TrvJs->setObjectName(QStringLiteral("TrvJs"));
    TrvBj->setObjectName(QStringLiteral("TrvBj"));
    SSTab1->addTab(TrvJs, QStringLiteral("教师"));
    SSTab1->addTab(TrvBj, QStringLiteral("班级"));

    MSF = new grid::FlexGrid(this);
    MSF->setObjectName(QStringLiteral("MSF"));
    MSF->setFont(QFont(QStringLiteral("宋体"), 9.75));
    MSF->setGeometry(ui::Tw(3090), ui::Tw(60), ui::Tw(11985), ui::Tw(8085));
    // One period column plus one column per weekday; row 0 and column 0 stay fixed as headings.
    MSF->SetCols(1 + kDays);
    MSF->SetFixedRows(1);
    MSF->SetFixedCols(1);
    MSF->SetWordWrap(true);

    BindTabs(SSTab1);
    ui::OnSignal(TrvBj, &ui::TreeView::NodeClick, this, [this](ui::TreeNode* n) { TrvBj_NodeClick(n); });
    ui::OnSignal(TrvJs, &ui::TreeView::NodeClick, this, [this](ui::TreeNode* n) { TrvJs_NodeClick(n); });

    Loading();
    ui::Guard([this] { load(); });
}

bool frmKB::readModel(bool tell) {
    // Cleared first, so a failed read leaves an empty modelId_ and a default shape, and callers
    // stop on the empty id. tell picks CurrentModelTold(true), which tells the user, over the
    // silent CurrentModelWithWeek.
    modelId_.clear();
    shape_ = views::ZdKbShape{};
    const sys::Result<school::Model> model = tell ? CurrentModelTold(true) : CurrentModelWithWeek();
    if (!model) return false;
    modelId_ = model.value().id;
    shape_ = views::ReadZdKbShape(Cnn, modelId_, model.value().week.value());
    return true;
}

void frmKB::load() {
    setWindowTitle(QStringLiteral("教师课表"));
    TrvJs->Clear();
    TrvBj->Clear();
    // without a model the trees stay empty; the grid's layout says why
    const bool found = readModel(false);
    // The 教师 root is added even without a model, so the teacher tree always has at least its root.
    TrvJsView();
    if (!found) return;
    // A grade root appears only when TrvView gets class values for it.
    for (const views::GradeRoot& g : views::GradeRoots())
        TrvView(TrvBj, QStringLiteral("班级"), g.jb, g.nj, g.name);
}

namespace {
// Where a highlighted class or teacher node stands: its text under its
// grade root (or 教师); empty for none, or for a root.
struct NodePlace {
    QString text, parent;
};
NodePlace placeOf(const ui::TreeView* tree) {
    const QTreeWidgetItem* n = tree->currentItem();
    // Only a current node that is also selected and has a parent counts; roots and unselected
    // nodes give an empty place.
    if (!n || !n->isSelected() || !n->parent()) return {};
    return {ui::TreeView::Text(n), ui::TreeView::Text(n->parent())};
}
QTreeWidgetItem* findPlace(const ui::TreeView* tree, const NodePlace& p) {
    if (p.text.isEmpty()) return nullptr;
    // Names can repeat across grades, so a match also needs a parent with the stored text; the
    // first such node wins.
    for (QTreeWidgetItem* n : tree->findItems(p.text, Qt::MatchExactly | Qt::MatchRecursive))
        if (n->parent() && ui::TreeView::Text(n->parent()) == p.parent) return n;
    return nullptr;
}
} // namespace

void frmKB::reloadTrees() {
    const NodePlace jsPlace = placeOf(TrvJs), bjPlace = placeOf(TrvBj);
    load();
    for (const auto& [tree, place] : {std::pair{TrvJs, jsPlace}, std::pair{TrvBj, bjPlace}})
        if (QTreeWidgetItem* n = findPlace(tree, place)) {
            // Blocks the tree's signals while the node is made current, so no NodeClick reaches
            // the window and no week is read here.
            const QSignalBlocker quiet(tree);
            tree->SetCurrentNode(n);
        }
}

void frmKB::Reload() {
    const grid::Place place = MSF->SavePlace(); // the user's place in the week, kept
    reloadTrees();
    // the week of the node shown before, under the same parent, if it is
    // still there; an empty week otherwise
    SSTab1_Click(0);
    // Restored after the week is drawn, because SSTab1_Click ends by moving the current cell to
    // 1,1.
    MSF->RestorePlace(place);
}

void frmKB::TabClick(int previousTab) {
    // Rebuilding only when Behind() keeps a plain tab switch from reading the trees again.
    if (Behind()) reloadTrees();
    SSTab1_Click(previousTab);
}

void frmKB::TrvJsView() {
    ui::TreeNode* root = TrvJs->AddNode(nullptr, QStringLiteral("Teacher"), QStringLiteral("教师"));
    // Without a model the root stays alone; with one, each teacher node goes under it with an
    // empty key.
    if (modelId_.isEmpty()) return;
    const QStringList nodes = views::TeacherNodes(Cnn, modelId_);
    if (nodes.isEmpty()) return;
    for (const QString& text : nodes)
        TrvJs->AddNode(root, QString(), text);
    // Moves to the first body cell only when the grid has one beyond its fixed row and column.
    if (MSF->Rows() > 1 && MSF->Cols() > 1) MSF->SetCurrentCell(1, 1);
}

void frmKB::TrvView(ui::TreeView* Trv, const QString& Name, const QString& Jb, const QString& Nj,
                    const QString& NjName) {
    const std::optional<QStringList> values = views::GradeValues(Cnn, modelId_, Name, Jb, Nj);
    if (!values) return;
    ui::TreeNode* root = Trv->AddNode(nullptr, NjName, NjName);
    for (const QString& v : *values)
        Trv->AddNode(root, QString(), v);
    if (MSF->Rows() > 1 && MSF->Cols() > 1) MSF->SetCurrentCell(1, 1);
}

QWidget* frmKB::StartControl() const {
    return pageTree();
}

ui::TreeView* frmKB::pageTree() const {
    return SSTab1->currentIndex() == 0 ? TrvJs : TrvBj;
}

void frmKB::SSTab1_Click(int PreviousTab) {
    Q_UNUSED(PreviousTab);
    setWindowTitle(SSTab1->currentIndex() == 0 ? QStringLiteral("教师课表") : QStringLiteral("班级课表"));
    // The page's tree keeps its highlight, so the grid shows that node's
    // week, read afresh: a highlighted node never stands over an empty week.
    ui::TreeView* tree = pageTree();
    QTreeWidgetItem* node = tree->currentItem();
    // As in placeOf, a node counts only when it is both current and selected.
    if (node && node->isSelected()) {
        if (tree == TrvJs)
            TrvJs_NodeClick(node);
        else
            TrvBj_NodeClick(node);
        return;
    }
    MSF->Clear();
    MSFInit();
    MSF->SetCurrentCell(1, 1);
}

void frmKB::MSFInit() {
    // Counted on every layout, whether it comes from a node click, a tab or a reload.
    ++weekLoads_;
    // Reads with tell set, so a missing model is reported here, and the grid is then laid out with
    // the default shape.
    readModel(true);
    MSF->SetColWidth(0, 600);
    for (int c = 1; c <= kDays; ++c)
        MSF->SetColWidth(c, 1600);
    const views::ZdKbShape& shape = shape_;
    const int n = shape.rows;
    // One heading row plus shape.rows period rows; for example, rows 8 gives 9 grid rows, with 1
    // to 8 written in column 0 below.
    MSF->SetRows(1 + n);
    MSF->SetRowHeight(0, 500);
    for (int r = 1; r <= n; ++r)
        MSF->SetRowHeight(r, 600);

    const QStringList& headings = views::ZdKbHeadings();
    // ZdKbHeadings must hold at least kDays + 1 texts, one per column.
    for (int c = 0; c <= kDays; ++c)
        MSF->SetTextMatrix(0, c, headings[c]);
    MSF->SetGridColor(kGridLines);
    MSF->SetCellBackColor(CellRange::Row(0, 0, kDays), kHeadBack);
    MSF->SetCellForeColor(CellRange::Row(0, 0, kDays), kHeadFore);
    MSF->SetCellBackColor(CellRange::Col(0, 1, n), kHeadBack);
    MSF->SetCellForeColor(CellRange::Col(0, 1, n), kHeadFore);

    for (int c = 0; c <= kDays; ++c)
        MSF->SetColAlignment(c, Qt::AlignCenter);
    for (int r = 1; r <= n; ++r)
        MSF->SetTextMatrix(r, 0, QString::number(r));
    // The shading is skipped when shadeFrom lies above shadeTo.
    if (shape.shadeFrom <= shape.shadeTo)
        MSF->SetCellBackColor(CellRange{shape.shadeFrom, 1, shape.shadeTo, kDays}, kAfternoon);
}

void frmKB::showWeek(bool teacher, const QString& name) {
    MSF->Clear();
    MSFInit();
    // MSFInit has just read the model again; without one the laid-out grid stays empty.
    if (modelId_.isEmpty()) return;
    for (const views::ZdKbCell& c :
         views::LoadWeek(Cnn, teacher ? views::WeekOf::Teacher : views::WeekOf::Class, modelId_, name))
        if (c.period < MSF->Rows() && c.weekday < MSF->Cols())
            MSF->SetTextMatrix(c.period, c.weekday, c.text);
    MSF->FitToText(false); // every lesson's text whole, wrapped inside its day
    MSF->SetCurrentCell(1, 1);
}

void frmKB::TrvBj_NodeClick(QTreeWidgetItem* node) {
    if (node) showWeek(false, ui::TreeView::Text(node));
}

void frmKB::TrvJs_NodeClick(QTreeWidgetItem* node) {
    // TeacherOfNode turns the node text into the teacher's name before the week is loaded.
    if (node) showWeek(true, views::TeacherOfNode(ui::TreeView::Text(node)));
}
