#include "masterdata/windows/frmJxjh.h"

#include "shell/Globals.h"
#include "masterdata/windows/Layout.h"
#include "shell/windows/ListFill.h"
#include "masterdata/windows/LstSearch.h"
#include "shell/windows/WindowCommands.h"
#include "masterdata/TeachingPlan.h"
#include "db/Write.h"
#include "ui/Forms.h"

#include <algorithm>
#include "ui/Guard.h"
#include "ui/Keys.h"
#include "ui/MsgBox.h"
#include "ui/WindowKit.h"

#include <QCloseEvent>
#include <QSet>

#include <QResizeEvent>

namespace {
const QString kTitle = QStringLiteral("提示");
// the teacher frame's caption while no teacher is chosen
const QString kTeacherFrame = QStringLiteral("教师与课时");

// grid columns (0 = the row's own text, 班级)
constexpr int cJb = 1, cKc = 5, cJs = 6, cMzks = 7;

QString cellTag(const ui::ListItem* it, int col) {
    return it->data(col, Qt::UserRole).toString();
}
void setCellTag(ui::ListItem* it, int col, const QString& v) {
    it->setData(col, Qt::UserRole, v);
}
QString totalText(double v) {
    return db::NumberText(v);
}
// What the user can put on a grid row: its teacher and its weekly lessons.
QString rowInput(const ui::ListItem* it) {
    return cellTag(it, cJs) + QChar(0x1F) + ui::ListView::SubItem(it, cMzks);
}
// The key a grid row's input is known by: the plan row's id, or for a row
// not yet saved the mark it was added with.
constexpr int kNewRowRole = Qt::UserRole + 1;
QString rowKey(const ui::ListItem* it) {
    const QString id = ui::ListView::TagText(it);
    return id.isEmpty() ? it->data(0, kNewRowRole).toString() : id;
}
} // namespace

frmJxjh::frmJxjh() {
    setObjectName(QStringLiteral("frmJxjh"));
    setWindowTitle(QStringLiteral("教学计划"));
    ui::CloseOnEscape(this, [this] { return Unsaved(); });

    // upper half: the course frame and the class frame in the main splitter
    Res = new Resizer(this);
    Res->setObjectName(QStringLiteral("Res"));
    Frakc = ui::Place(new QGroupBox(QStringLiteral("选择课程"), Res), "Frakc", 7440, 0, 3285, 3405);
    lstKc = ui::Place(new ui::ListView(Frakc), "lstKc", 10, 360, 3260, 3035);
    lstKc->SetCheckboxes(true);
    Frabj = ui::Place(new QGroupBox(QStringLiteral("选择班级"), Res), "Frabj", 0, 0, 7340, 3405);
    ResBj = new Resizer(Frabj);
    ResBj->setObjectName(QStringLiteral("ResBj"));
    ui::Place(ResBj, nullptr, 10, 360, 7315, 3035);
    LstBj = ui::Place(new ui::ListView(ResBj), "LstBj", 2695, 0, 4620, 3035);
    TrvBj = ui::Place(new ui::TreeView(ResBj), "TrvBj", 0, 0, 2595, 3035);
    for (Resizer* r : {Res, ResBj}) {
        r->SetBorderStyle(0);
        r->SetInvertControls(true);
    }

    // lower left: the plan grid
    FraJxjh = new QGroupBox(QStringLiteral("教学计划"), this);
    FraJxjh->setObjectName(QStringLiteral("FraJxjh"));
    lstJxjh = new ui::ListView(FraJxjh);
    lstJxjh->setObjectName(QStringLiteral("lstJxjh"));
    lstJxjh->SetMultiSelect(true);

    // lower right: teacher and weekly lessons, then the commands
    Frajs = new QGroupBox(kTeacherFrame, this);
    Frajs->setObjectName(QStringLiteral("Frajs"));
    // wider than the design's 3885 so that a teaching group such as 语文教研组
    // and a four-character name show whole in their boxes
    Frajs->resize(ui::Tw(4575), ui::Tw(1725));
    Label1 = ui::Place(new QLabel(QStringLiteral("教    师"), Frajs), "Label1", 90, 390, 270, 630);
    Label1->setWordWrap(true);
    Label3 = ui::Place(new QLabel(QStringLiteral("简  码"), Frajs), "Label3", 450, 390, 540, 180);
    txtJm = ui::Place(new QLineEdit(Frajs), "txtJm", 1020, 330, 1215, 285);
    Label4 = ui::Place(new QLabel(QStringLiteral("教研组"), Frajs), "Label4", 450, 720, 540, 180);
    cmdJyz = ui::Place(new QComboBox(Frajs), "cmdJyz", 1020, 660, 1500, 300);
    cmbJs = ui::Place(new QComboBox(Frajs), "cmbJs", 2535, 660, 1500, 300);
    cmdJs = ui::Place(new QPushButton(QStringLiteral("←"), Frajs), "cmdJs", 4050, 600, 435, 345);
    Label2 = ui::Place(new QLabel(QStringLiteral("每周课时"), Frajs), "Label2", 60, 1200, 720, 180);
    txtMzks = ui::Place(new QLineEdit(Frajs), "txtMzks", 810, 1140, 3225, 315);
    cmdKs = ui::Place(new QPushButton(QStringLiteral("←"), Frajs), "cmdKs", 4050, 1110, 435, 345);

    fraCmd = new QGroupBox(QStringLiteral("确认"), this);
    fraCmd->setObjectName(QStringLiteral("fraCmd"));
    fraCmd->resize(ui::Tw(3855), ui::Tw(2800));
    NiceButton1 =
        ui::Place(new QPushButton(QStringLiteral("加入计划"), fraCmd), "NiceButton1", 780, 330, 2115, 525);
    Cmdok = ui::Place(new QPushButton(QStringLiteral("确定"), fraCmd), "Cmdok", 780, 930, 2115, 525);
    cmdDel = ui::Place(new QPushButton(QStringLiteral("删除"), fraCmd), "cmdDel", 780, 1530, 2115, 525);
    NiceButton2 =
        ui::Place(new QPushButton(QStringLiteral("刷新"), fraCmd), "NiceButton2", 780, 2130, 2115, 525);

    pop = new QMenu(this);
    pop->setObjectName(QStringLiteral("pop"));
    fz = pop->addAction(QStringLiteral("复制"));
    fz->setObjectName(QStringLiteral("fz"));
    lstJxjh->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lstJxjh, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (lstJxjh->SelectedItem()) pop->popup(lstJxjh->viewport()->mapToGlobal(p));
    });

    tree_ = std::make_unique<CategoryTree>(TrvBj, QStringLiteral("info_bj"),
                                           QStringList{QStringLiteral("级别"), QStringLiteral("分类"),
                                                       QStringLiteral("年级"), QStringLiteral("文理类型")},
                                           [this](const cond::Where& tag) {
                                               viewlst(tag, QStringLiteral("info_bj"), LstBj,
                                                       ViewlstOption::Checked);
                                               viewlstJxjh(tag.Sql());
                                           });
    // the grid's rows: their teachers and weekly lessons, by row
    input_ = ui::ShownInput([this] {
        ui::ShownInput::State rows;
        for (int i = 0; i < lstJxjh->Count(); ++i)
            rows.insert(rowKey(lstJxjh->Item(i)), rowInput(lstJxjh->Item(i)));
        return rows;
    });
    // a pick in the tree or the class list lists the grid anew: rows not saved ask first
    TrvBj->SetPickReplacesInput(input_);
    LstBj->SetPickReplacesInput(input_);
    ui::OnSignal(LstBj, &ui::ListView::ItemClick, this, [this](ui::ListItem* it) {
        if (it) viewlstJxjh(QStringLiteral("bj_id = ?"), {ui::ListView::TagText(it)});
    });
    SortOnHeadingClick(LstBj);
    SortOnHeadingClick(lstJxjh);
    ui::OnSignal(NiceButton1, &QPushButton::clicked, this, [this] { NiceButton1_Click(); });
    ui::OnSignal(cmdJs, &QPushButton::clicked, this, [this] { cmdJs_Click(); });
    ui::OnSignal(cmdKs, &QPushButton::clicked, this, [this] { cmdKs_Click(); });
    ui::OnSignal(Cmdok, &QPushButton::clicked, this, [this] { Cmdok_Click(); });
    ui::OnSignal(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    ui::OnSignal(NiceButton2, &QPushButton::clicked, this, [this] { NiceButton2_Click(); });
    ui::OnSignal(cmbJs, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) cmbJs_Click();
    });
    ui::OnSignal(cmdJyz, &QComboBox::activated, this, [this](int) { cmdJyz_Click(); });
    ui::OnSignal(txtJm, &QLineEdit::returnPressed, this, [this] { txtJm_Enter(); });
    connect(Res, &Resizer::Resizes, this, [this] { ResResizes(); });
    // Enter in 每周课时 gives the selected rows these lessons
    ui::SetDefaultButton(Frajs, cmdKs);

    load();
    TrvBj->setFocus(); // the window opens on the classes to pick from
}

void frmJxjh::load() {
    tree_->Rebuild();
    IniLstTitle();
    setWindowState(Qt::WindowMaximized);
}

void frmJxjh::IniLstTitle() {
    lstJxjh->ClearColumns();
    const sys::Result<school::Model> model = CurrentModel();
    for (const QString& c : PlanColumns(Cnn, model ? model.value().id : QString()))
        lstJxjh->AddColumn(c);
    ::IniLstTitle(LstBj, QStringLiteral("info_bj"));
    {
        db::Recordset rs = AllCourses(Cnn);
        lstKc->ClearColumns();
        for (int i = 1; i < rs.FieldCount(); ++i)
            lstKc->AddColumn(rs.FieldName(i));
        for (; !rs.Eof(); rs.MoveNext()) {
            ui::ListItem* it = lstKc->AddItem(rs[1].toString(), rs[0].toString());
            for (int k = 2; k < rs.FieldCount(); ++k)
                if (!rs[k].toString().isEmpty()) lstKc->SetSubItem(it, k - 1, rs[k].toString());
        }
    }
    addTeachers(TeacherFilter::All);
    cmdJyz->clear();
    cmdJyz->addItems(TeacherGroups(Cnn));
    cmdJyz->setCurrentIndex(-1);
}

// Refills the teacher combo; each item carries the teacher's id and short code.
void frmJxjh::addTeachers(TeacherFilter filter, const QString& value) {
    const QSignalBlocker block(cmbJs);
    cmbJs->clear();
    for (const TeacherChoice& t : PlanTeachers(Cnn, filter, value)) {
        cmbJs->addItem(t.name);
        const int i = cmbJs->count() - 1;
        cmbJs->setItemData(i, t.id, Qt::UserRole);
        cmbJs->setItemData(i, t.jm, Qt::UserRole + 1);
    }
    cmbJs->setCurrentIndex(-1);
}

QString frmJxjh::TeacherId(int i) const {
    return cmbJs->itemData(i, Qt::UserRole).toString();
}
QString frmJxjh::TeacherJm(int i) const {
    return cmbJs->itemData(i, Qt::UserRole + 1).toString();
}

void frmJxjh::viewlstJxjh(const QString& SS_SQL, const db::Params& params) {
    const sys::Result<school::Model> model = CurrentModelTold(false, kTitle);
    if (!model) return;
    const QString& xnId = model.value().id;
    const std::vector<PlanRow> rows = ListPlanRows(Cnn, xnId, SS_SQL, params);
    lstJxjh->ClearItems();
    FraJxjh->setTitle(QStringLiteral("教学计划"));
    for (const PlanRow& r : rows)
        addStoredRow(r);
    showTotal(PlanRowsTotal(rows));
    gridXnId_ = xnId;
    gridModel_ = model.value().key;
    lastCond_ = SS_SQL;
    lastParams_ = params;
    listed_ = true;
    markSaved();
}

void frmJxjh::addStoredRow(const PlanRow& r) {
    ui::ListItem* it = lstJxjh->AddItem({r.bj, r.jb, r.nj, r.wllx, r.fl, r.kc, r.js, r.mzks}, r.id);
    setCellTag(it, cJs, r.jsId);
    setCellTag(it, cKc, r.kcId);
    setCellTag(it, cJb, r.bjId);
}

void frmJxjh::showTotal(double total) {
    listedTotal_ = total;
    FraJxjh->setTitle(QStringLiteral("教学计划--总课时共") + totalText(total) + QStringLiteral("课时"));
}

void frmJxjh::markSaved() {
    input_.Mark();
}

bool frmJxjh::Unsaved() const {
    return input_.Changed();
}

void frmJxjh::relist() {
    if (listed_)
        viewlstJxjh(lastCond_, lastParams_);
    else
        lstJxjh->ClearItems();
}

// 加入计划 adds to the grid: the stored rows of the ticked classes that the
// grid does not hold yet, then a new row for every ticked class and ticked
// course that no grid row holds. The rows already in the grid stay as they
// are, with the teachers and lessons put on them, so courses can be added in
// several steps. A grid listed for another model than the current one is
// listed anew for the ticked classes instead (asking first when it holds
// rows not saved).
void frmJxjh::NiceButton1_Click() {
    const QList<ui::ListItem*> classes = LstBj->CheckedItems();
    if (classes.isEmpty()) return;
    const sys::Result<school::Model> model = CurrentModelTold(false, kTitle);
    if (!model) return;
    QStringList marks;
    db::Params ids;
    for (ui::ListItem* c : classes) {
        marks << QStringLiteral("?");
        ids.push_back(ui::ListView::TagText(c));
    }
    const QString ofClasses = QStringLiteral("bj_id in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    if (!listed_ || gridXnId_ != model.value().id) {
        if (!ui::MayDropInput(input_)) return;
        viewlstJxjh(ofClasses, ids);
    } else {
        QSet<QString> held;
        for (int i = 0; i < lstJxjh->Count(); ++i)
            held.insert(ui::ListView::TagText(lstJxjh->Item(i)));
        std::vector<PlanRow> added;
        for (const PlanRow& r : ListPlanRows(Cnn, gridXnId_, ofClasses, ids)) {
            if (held.contains(r.id)) continue;
            addStoredRow(r);
            input_.Mark(r.id); // as stored
            added.push_back(r);
        }
        showTotal(listedTotal_ + PlanRowsTotal(added));
    }
    const QList<ui::ListItem*> courses = lstKc->CheckedItems();
    for (ui::ListItem* c : classes) {
        const QString bjId = ui::ListView::TagText(c);
        for (ui::ListItem* k : courses) {
            const QString kcId = ui::ListView::TagText(k);
            bool present = false;
            for (int i = 0; i < lstJxjh->Count() && !present; ++i)
                present = cellTag(lstJxjh->Item(i), cJb) == bjId && cellTag(lstJxjh->Item(i), cKc) == kcId;
            if (present) continue;
            QStringList cells{ui::ListView::Text(c)};
            for (int s = 1; s <= 4; ++s)
                cells << ui::ListView::SubItem(c, s);
            cells << ui::ListView::Text(k); // cKc
            ui::ListItem* it = lstJxjh->AddItem(cells, QString());
            setCellTag(it, cKc, kcId);
            setCellTag(it, cJb, bjId);
            it->setData(0, kNewRowRole, QStringLiteral("new:%1").arg(++newRows_));
        }
    }
}

void frmJxjh::cmdJs_Click() {
    try {
        if (cmbJs->currentText().isEmpty()) {
            ui::MsgBox(QStringLiteral("请选择教师!"), ui::vbInformation, kTitle);
            return;
        }
        const QList<ui::ListItem*> sel = lstJxjh->SelectedItems();
        const QString id = TeacherId(cmbJs->currentIndex());
        for (ui::ListItem* it : sel) {
            lstJxjh->SetSubItem(it, cJs, cmbJs->currentText());
            setCellTag(it, cJs, id);
        }
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("错误敬告:") + QString::fromUtf8(e.what()) +
                       QStringLiteral("请先选择班级和课程!"),
                   ui::vbInformation, kTitle);
    }
}

void frmJxjh::cmdKs_Click() {
    if (txtMzks->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("请填写课时数!"), ui::vbInformation, kTitle);
        txtMzks->setFocus();
        return;
    }
    const QList<ui::ListItem*> sel = lstJxjh->SelectedItems();
    if (sel.isEmpty()) return;
    if (!ValidWeeklyLessons(txtMzks->text())) {
        ui::MsgBox(QStringLiteral("请输入合法的数据!"), ui::vbInformation, kTitle);
        txtMzks->clear();
        txtMzks->setFocus();
        return;
    }
    for (ui::ListItem* it : sel)
        lstJxjh->SetSubItem(it, cMzks, txtMzks->text().trimmed());
}

void frmJxjh::Cmdok_Click() {
    if (lstJxjh->Count() == 0) return;
    const sys::Result<school::Model> model = CurrentModel();
    if (!model) {
        // the model the grid was listed for, deleted by another program while
        // still the current one, is told as any record gone
        if (!gridXnId_.isEmpty() && gridModel_ == CurrentModelKey() && !school::ModelExists(Cnn, gridXnId_))
            ui::MsgBox(db::GoneText(school::ModelName(gridModel_)), ui::vbExclamation, ui::WarnTitle);
        else
            ui::MsgBox(model.message(), ui::vbInformation, kTitle);
        return;
    }
    const QString& xnId = model.value().id;
    if (gridXnId_ != xnId) {
        // the rows were listed for another model: never write them into this one
        ui::MsgBox(QStringLiteral("排课模型已改变,教学计划已按当前模型重新列出,请重新操作!"),
                   ui::vbInformation, kTitle);
        relist();
        return;
    }
    std::vector<PlanSaveRow> rows;
    for (int i = 0; i < lstJxjh->Count(); ++i) {
        const ui::ListItem* it = lstJxjh->Item(i);
        rows.push_back(PlanSaveRow{ui::ListView::TagText(it), cellTag(it, cKc), cellTag(it, cJb),
                                   cellTag(it, cJs), ui::ListView::SubItem(it, cJs),
                                   ui::ListView::SubItem(it, cMzks), ui::ListView::Text(it),
                                   ui::ListView::SubItem(it, cKc)});
    }
    if (const sys::Status checked = CheckPlanRows(rows); !checked) {
        ui::MsgBox(checked.message(), ui::vbInformation, kTitle);
        return;
    }
    PlanRowsGone gone;
    sys::Result<bool> saved = sys::Result<bool>::Failed(QString());
    try {
        saved = SavePlanRows(Cnn, model.value(), rows, &gone);
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, QStringLiteral("警告"));
        return; // nothing was written: the grid stays as it was
    }
    if (saved.gone()) {
        ui::MsgBox(saved.message(), ui::vbExclamation, ui::WarnTitle);
        takeOutGone(gone);
        return;
    }
    if (!saved) {
        ui::MsgBox(saved.message(), ui::vbCritical, QStringLiteral("警告"));
        return;
    }
    // the new rows carry their ids now, so a second 确定 updates them
    for (int i = 0; i < lstJxjh->Count(); ++i)
        ui::ListView::SetTag(lstJxjh->Item(i), rows[size_t(i)].id);
    markSaved();
    ui::MsgBox(saved.value() ? QStringLiteral("添加成功!") : QStringLiteral("更新成功!"), ui::vbInformation,
               kTitle);
}

// After a save refused because records were gone: the rows that can never
// be saved leave the grid, a teacher gone leaves the rows it was put on and
// the teacher box, and every other row keeps what the user put on it. The
// teacher box names no teacher the user did not choose: the teacher chosen
// stays chosen, and when that one is gone the box, 简码 and the teacher's
// total are emptied, so that ← puts nobody on the rows until a teacher is
// chosen again.
void frmJxjh::takeOutGone(const PlanRowsGone& gone) {
    QList<ui::ListItem*> out;
    for (const size_t i : gone.rows)
        if (ui::ListItem* it = lstJxjh->Item(int(i))) out << it;
    for (ui::ListItem* it : out)
        lstJxjh->RemoveItem(it);
    const QString chosen = cmbJs->currentIndex() >= 0 ? TeacherId(cmbJs->currentIndex()) : QString();
    const QSignalBlocker block(cmbJs);
    for (const QString& id : gone.teacherIds) {
        for (int i = 0; i < lstJxjh->Count(); ++i) {
            ui::ListItem* it = lstJxjh->Item(i);
            if (cellTag(it, cJs) != id) continue;
            lstJxjh->SetSubItem(it, cJs, QString());
            setCellTag(it, cJs, QString());
        }
        for (int i = cmbJs->count() - 1; i >= 0; --i)
            if (TeacherId(i) == id) cmbJs->removeItem(i);
    }
    int again = -1;
    for (int i = 0; i < cmbJs->count() && !chosen.isEmpty(); ++i)
        if (TeacherId(i) == chosen) again = i;
    cmbJs->setCurrentIndex(again);
    if (again < 0 && !chosen.isEmpty()) {
        txtJm->clear();
        Frajs->setTitle(kTeacherFrame);
    }
}

void frmJxjh::cmdDel_Click() {
    if (!ui::AskBeforeLoss(QStringLiteral("您真的要删除么？"), ui::vbQuestion, QStringLiteral("敬告")))
        return;
    const QList<ui::ListItem*> sel = lstJxjh->SelectedItems();
    QStringList ids;
    for (ui::ListItem* it : sel)
        ids << ui::ListView::TagText(it);
    DeletePlanRows(Cnn, ids); // all or none; an error leaves the grid as it was
    for (ui::ListItem* it : sel)
        lstJxjh->RemoveItem(it);
}

void frmJxjh::NiceButton2_Click() {
    if (!ui::MayDropInput(input_)) return;
    tree_->Rebuild();
    LstBj->ClearItems();
    lstJxjh->ClearItems();
}

void frmJxjh::cmbJs_Click() {
    const int i = cmbJs->currentIndex();
    if (i < 0) return;
    const sys::Result<school::Model> model = CurrentModelTold(false, kTitle);
    if (!model) return;
    const double total = TeacherWeeklyTotal(Cnn, model.value().id, TeacherId(i));
    Frajs->setTitle(QStringLiteral("当前教师的每周总课时为:") + totalText(total) + QStringLiteral("课时"));
}

void frmJxjh::cmdJyz_Click() {
    addTeachers(TeacherFilter::Group, cmdJyz->currentText());
}

void frmJxjh::txtJm_Enter() {
    const QString code = txtJm->text();
    for (int i = 0; i < cmbJs->count(); ++i)
        if (QString::compare(TeacherJm(i), code, Qt::CaseInsensitive) == 0) {
            if (cmbJs->currentIndex() == i)
                cmbJs_Click(); // chosen already: show its total again
            else
                cmbJs->setCurrentIndex(i);
            return;
        }
    addTeachers(TeacherFilter::Code, code);
    if (cmbJs->count() > 0) cmbJs->setCurrentIndex(0);
}

// ---- layout ------------------------------------------------------------------------------

void frmJxjh::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FormResize();
}

namespace {
// The upper half at design size: class frame, gap, course frame (twips).
constexpr int kDesignWidth = 7340 + 100 + 3285;
} // namespace

void frmJxjh::FormResize() {
    using namespace layout;
    const int W = ui::ToTwips(width());
    const int H = ui::ToTwips(height());
    const int half = H / 2;
    SetTop(Res, 0);
    SetLeft(Res, 0);
    SetWidth(Res, W);
    SetHeight(Res, half);
    // Shown at last, the window gives its panes the design's proportions of
    // its width (the class frame about two thirds, the tree about a third of
    // it), so that the class list and the tree open with room to use.
    const bool firstShown = !panesSized_ && isVisible() && W >= kDesignWidth;
    if (firstShown) Res->SetControl1Size(W * 7340 / kDesignWidth);
    Res->Relayout(); // the splitter places its panes before their widths are read
    SetTop(FraJxjh, half + 50);
    SetHeight(FraJxjh, half - 100);
    SetLeft(FraJxjh, 0);
    SetWidth(FraJxjh, W - Width(Frajs) - 100);
    SetTop(lstJxjh, 360);
    SetHeight(lstJxjh, half - 480);
    SetLeft(lstJxjh, 10);
    SetWidth(lstJxjh, W - Width(Frajs) - 150);
    SetLeft(Frajs, W - Width(Frajs));
    SetTop(Frajs, half + 50);
    SetTop(fraCmd, half + Height(Frajs) + 100);
    SetLeft(fraCmd, W - Width(fraCmd));
    SetHeight(fraCmd, half - Height(Frajs) - 150);
    SetWidth(ResBj, Width(Frabj) - 25);
    SetLeft(ResBj, 10);
    SetTop(ResBj, 360);
    SetHeight(ResBj, Height(Res) - 370);
    if (firstShown) {
        ResBj->SetControl1Size(std::max(2595, Width(ResBj) * 2595 / 7315));
        panesSized_ = true;
    }
    ResBj->Relayout();
    SetWidth(lstKc, Width(Frakc) - 25);
    SetLeft(lstKc, 10);
    SetTop(lstKc, 360);
    SetHeight(lstKc, Height(Res) - 370);
}

void frmJxjh::ResResizes() {
    using namespace layout;
    SetBounds(ResBj, 10, 360, Width(Frabj) - 25, Height(Res) - 375);
    ResBj->Relayout();
    SetBounds(lstKc, 10, 360, Width(Frakc) - 25, Height(Res) - 375);
}

void frmJxjh::closeEvent(QCloseEvent* e) {
    // a closed window is discarded: the next opening loads it afresh
    e->accept();
    deleteLater();
}
