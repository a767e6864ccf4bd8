#include "frmJbxx.h"

#include "CodeTables.h"
#include "Globals.h"
#include "Helpers.h"
#include "Layout.h"
#include "ListFill.h"
#include "MasterRecords.h"
#include "db/Recordset.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QCloseEvent>

#include <QResizeEvent>

namespace {

const QString kTitle = QStringLiteral("提示");
const QString kWarn = QStringLiteral("警告");
const QString kDuplicate = QStringLiteral("已有相同的记录!");

// fixed sizes of the pages (twips)
constexpr int kTabHeight = 520;
constexpr int kBarHeight = 315;

template <class W> W* place(W* w, const char* name, int l, int t, int wd, int h) {
    if (name) w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(ui::Tw(l), ui::Tw(t), ui::Tw(wd), ui::Tw(h));
    return w;
}

QFrame* frame(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

void tint(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(223, 255, 255));
    p.setColor(QPalette::Button, QColor(223, 255, 255));
    w->setPalette(p);
}

// One slot of an edit row: its label, then its control.
template <class W>
W* field(QWidget* parent, const char* name, const QString& caption, int slot, int row, bool tinted) {
    const int x = 120 + slot * 2520;
    const int y = row == 0 ? 150 : 540;
    place(new QLabel(caption, parent), nullptr, x, y + 40, 820, 240);
    W* w = place(new W(parent), name, x + 840, y, 1560, 300);
    if (tinted) tint(w);
    return w;
}

QComboBox* combo(QWidget* parent, const char* name, const QString& caption, int slot, int row, bool tinted) {
    QComboBox* c = field<QComboBox>(parent, name, caption, slot, row, tinted);
    c->setEditable(false);
    return c;
}

QPushButton* button(QWidget* frame, const char* name, const QString& caption, int i, int hb) {
    return place(new QPushButton(caption, frame), name, 300 + i * 1300, (hb - 400) / 2, 1100, 400);
}

void searchRow(QFrame* f, QComboBox*& cmb, const char* cmbName, QLineEdit*& txt, const char* txtName,
               QPushButton*& find, const char* findName) {
    cmb = place(new QComboBox(f), cmbName, 50, 120, 1800, 300);
    cmb->setEditable(false);
    txt = place(new QLineEdit(f), txtName, 1900, 120, 2400, 300);
    find = place(new QPushButton(QStringLiteral("↓↓"), f), findName, 4350, 100, 500, 340);
}

// A row click chooses the combo entry equal to the row's value (the last one
// when several are), or no entry when the value is empty or not offered.
void chooseValue(QComboBox* c, const QString& v) {
    int found = -1;
    if (!v.isEmpty())
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i) == v) found = i;
    c->setCurrentIndex(found);
}

void fillCombo(QComboBox* c, const QStringList& items) {
    c->clear();
    c->addItems(items);
    c->setCurrentIndex(-1);
}

void writeRow(ui::ListView* lst, ui::ListItem* it, const QString& text, const QStringList& subs) {
    it->setText(0, text);
    for (int k = 0; k < subs.size(); ++k) lst->SetSubItem(it, k + 1, subs[k]);
}

void dbError(const std::exception& e) { ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, kWarn); }

} // namespace

frmJbxx::frmJbxx() {
    setObjectName(QStringLiteral("frmJbxx"));
    setWindowTitle(QStringLiteral("基本信息"));
    Stab = new QTabWidget(this);
    Stab->setObjectName(QStringLiteral("Stab"));
    Stab->setTabPosition(QTabWidget::South);
    SBar = new QStatusBar(this);
    SBar->setObjectName(QStringLiteral("SBar"));
    SBar->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) SBar->addWidget(new QLabel(SBar), 1);

    auto* pJs = new QWidget(Stab);
    auto* pKc = new QWidget(Stab);
    auto* pBj = new QWidget(Stab);
    buildTeachers(pJs);
    buildCourses(pKc);
    buildClasses(pBj);
    Stab->addTab(pJs, QStringLiteral("教师基本信息"));
    Stab->addTab(pKc, QStringLiteral("课程基本信息"));
    Stab->addTab(pBj, QStringLiteral("班级基本信息"));

    JsSearch = {LstJs, cmbJsFil, txtJsFil, 0};
    KcSearch = {lstKc, cmbKcFil, txtKcFil, 0};
    BjSearch = {LstBj, cmbBjFil, txtBjFil, 0};
    BindSearchRow(JsSearch, cmdJsFind);
    BindSearchRow(KcSearch, cmdKcFind);
    BindSearchRow(BjSearch, cmdBjFind);

    trvBj_ = std::make_unique<CategoryTree>(
        TrvBj, QStringLiteral("info_bj"),
        QStringList{QStringLiteral("级别"), QStringLiteral("分类"), QStringLiteral("年级"), QStringLiteral("文理类型")},
        [this](const QString& tag) { viewlst(tag, QStringLiteral("info_bj"), LstBj); });
    trvJs_ = std::make_unique<CategoryTree>(TrvJs, QStringLiteral("info_js"),
                                            QStringList{QStringLiteral("职务级别"), QStringLiteral("职称")},
                                            [this](const QString& tag) { viewlst(tag, QStringLiteral("info_js"), LstJs); });

    // short codes follow the names (SetJm)
    connect(txtBjName, &QLineEdit::textChanged, this, [this](const QString& t) {
        txtBjJm->setText(GetPyCode(t));
        txtBjJc->setText(t);
    });
    connect(txtJsName, &QLineEdit::textChanged, this, [this](const QString& t) { txtJsJm->setText(GetPyCode(t)); });
    connect(txtKcName, &QLineEdit::textChanged, this, [this](const QString& t) {
        txtKcJm->setText(GetPyCode(t));
        txtKcJc->setText(t);
    });

    connect(LstBj, &ui::ListView::ItemClick, this, [this](ui::ListItem*) { LstBj_Click(); });
    connect(LstJs, &ui::ListView::ItemClick, this, [this](ui::ListItem*) { LstJs_Click(); });
    connect(lstKc, &ui::ListView::ItemClick, this, [this](ui::ListItem*) { lstKc_Click(); });
    // every list sorts by the clicked column, Chinese text in pinyin order
    for (ui::ListView* l : {LstBj, LstJs, lstKc})
        connect(l, &ui::ListView::ColumnClick, this, [l](int c) { LstSort(l, c); });
    connect(cmdBjOk, &QPushButton::clicked, this, [this] { cmdBjOk_Click(); });
    connect(cmdBjUpd, &QPushButton::clicked, this, [this] { cmdBjUpd_Click(); });
    connect(cmdBjDel, &QPushButton::clicked, this, [this] { cmdBjDel_Click(); });
    connect(cmdBJRef, &QPushButton::clicked, this, [this] { cmdBJRef_Click(); });
    connect(cmdBjClear, &QPushButton::clicked, this, [this] { cmdBjClear_Click(); });
    connect(cmdjsOk, &QPushButton::clicked, this, [this] { cmdjsOk_Click(); });
    connect(cmdjsUpd, &QPushButton::clicked, this, [this] { cmdjsUpd_Click(); });
    connect(cmdjsDel, &QPushButton::clicked, this, [this] { cmdjsDel_Click(); });
    connect(cmdjsRef, &QPushButton::clicked, this, [this] { cmdjsRef_Click(); });
    connect(cmdjsClear, &QPushButton::clicked, this, [this] { cmdjsClear_Click(); });
    connect(cmdkcOk, &QPushButton::clicked, this, [this] { cmdkcOk_Click(); });
    connect(cmdkcUpd, &QPushButton::clicked, this, [this] { cmdkcUpd_Click(); });
    connect(cmdkcDel, &QPushButton::clicked, this, [this] { cmdkcDel_Click(); });
    connect(cmdkcRef, &QPushButton::clicked, this, [this] { cmdkcRef_Click(); });
    connect(cmdkcClear, &QPushButton::clicked, this, [this] { cmdkcClear_Click(); });

    {
        const QSignalBlocker block(Stab);
        Stab->setCurrentIndex(1); // the window starts on the course page
    }
    connect(Stab, &QTabWidget::currentChanged, this, [this](int) {
        const int prev = shownTab_;
        shownTab_ = Stab->currentIndex();
        Stab_Click(prev);
    });
    load();
}

void frmJbxx::buildTeachers(QWidget* page) {
    fraTreeJs = frame(page, "fraTreeJs");
    TrvJs = place(new ui::TreeView(fraTreeJs), "TrvJs", 100, 150, 3390, 3000);
    fraLstJs = frame(page, "fraLstJs");
    searchRow(fraLstJs, cmbJsFil, "cmbJsFil", txtJsFil, "txtJsFil", cmdJsFind, "cmdJsFind");
    LstJs = place(new ui::ListView(fraLstJs), "LstJs", 50, 600, 6000, 3000);
    Fratxtjs = frame(page, "Fratxtjs");
    txtJsName = field<QLineEdit>(Fratxtjs, "txtJsName", QStringLiteral("教师姓名"), 0, 0, true);
    cmbZwjb = combo(Fratxtjs, "cmbZwjb", QStringLiteral("职务级别"), 1, 0, true);
    CmbJyz = combo(Fratxtjs, "CmbJyz", QStringLiteral("教研组"), 2, 0, true);
    txtJsJm = field<QLineEdit>(Fratxtjs, "txtJsJm", QStringLiteral("简　　码"), 0, 1, true);
    cmbZc = combo(Fratxtjs, "cmbZc", QStringLiteral("职　　称"), 1, 1, true);
    Fracmdjs = frame(page, "Fracmdjs");
    cmdjsOk = button(Fracmdjs, "cmdjsOk", QStringLiteral("添加"), 0, 765);
    cmdjsUpd = button(Fracmdjs, "cmdjsUpd", QStringLiteral("修改"), 1, 765);
    cmdjsDel = button(Fracmdjs, "cmdjsDel", QStringLiteral("删除"), 2, 765);
    cmdjsRef = button(Fracmdjs, "cmdjsRef", QStringLiteral("刷新"), 3, 765);
    cmdjsClear = button(Fracmdjs, "cmdjsClear", QStringLiteral("清空"), 4, 765);
}

void frmJbxx::buildCourses(QWidget* page) {
    fralstkc = frame(page, "fralstkc");
    searchRow(fralstkc, cmbKcFil, "cmbKcFil", txtKcFil, "txtKcFil", cmdKcFind, "cmdKcFind");
    lstKc = place(new ui::ListView(fralstkc), "lstKc", 50, 540, 9000, 3000);
    fratxtkc = frame(page, "fratxtkc");
    txtKcName = field<QLineEdit>(fratxtkc, "txtKcName", QStringLiteral("课程名称"), 0, 0, true);
    txtKcJc = field<QLineEdit>(fratxtkc, "txtKcJc", QStringLiteral("课程简称"), 1, 0, true);
    txtKcJm = field<QLineEdit>(fratxtkc, "txtKcJm", QStringLiteral("简　　码"), 2, 0, true);
    cmbKcJyz = combo(fratxtkc, "cmbKcJyz", QStringLiteral("教研组"), 3, 0, true);
    fracmdkc = frame(page, "fracmdkc");
    cmdkcOk = button(fracmdkc, "cmdkcOk", QStringLiteral("添加"), 0, 705);
    cmdkcUpd = button(fracmdkc, "cmdkcUpd", QStringLiteral("修改"), 1, 705);
    cmdkcDel = button(fracmdkc, "cmdkcDel", QStringLiteral("删除"), 2, 705);
    cmdkcRef = button(fracmdkc, "cmdkcRef", QStringLiteral("刷新"), 3, 705);
    cmdkcClear = button(fracmdkc, "cmdkcClear", QStringLiteral("清空"), 4, 705);
}

void frmJbxx::buildClasses(QWidget* page) {
    fraTreebj = frame(page, "fraTreebj");
    TrvBj = place(new ui::TreeView(fraTreebj), "TrvBj", 100, 210, 3690, 3000);
    Fralstbj = frame(page, "Fralstbj");
    searchRow(Fralstbj, cmbBjFil, "cmbBjFil", txtBjFil, "txtBjFil", cmdBjFind, "cmdBjFind");
    LstBj = place(new ui::ListView(Fralstbj), "LstBj", 50, 510, 6000, 3000);
    Fratxtbj = frame(page, "Fratxtbj");
    txtBjName = field<QLineEdit>(Fratxtbj, "txtBjName", QStringLiteral("班名"), 0, 0, false);
    txtBjJm = field<QLineEdit>(Fratxtbj, "txtBjJm", QStringLiteral("简码"), 1, 0, false);
    cmbBjJb = combo(Fratxtbj, "cmbBjJb", QStringLiteral("级别"), 2, 0, false);
    cmbBjWlLx = combo(Fratxtbj, "cmbBjWlLx", QStringLiteral("文理类型"), 3, 0, false);
    txtBjJc = field<QLineEdit>(Fratxtbj, "txtBjJc", QStringLiteral("简称"), 0, 1, false);
    txtBjRs = field<QLineEdit>(Fratxtbj, "txtBjRs", QStringLiteral("人数"), 1, 1, false);
    cmbBjNj = combo(Fratxtbj, "cmbBjNj", QStringLiteral("年级"), 2, 1, false);
    cmbBjFl = combo(Fratxtbj, "cmbBjFl", QStringLiteral("分　　类"), 3, 1, false);
    Fracmdbj = frame(page, "Fracmdbj");
    cmdBjOk = button(Fracmdbj, "cmdBjOk", QStringLiteral("添加"), 0, 705);
    cmdBjUpd = button(Fracmdbj, "cmdBjUpd", QStringLiteral("修改"), 1, 705);
    cmdBjDel = button(Fracmdbj, "cmdBjDel", QStringLiteral("删除"), 2, 705);
    cmdBJRef = button(Fracmdbj, "cmdBJRef", QStringLiteral("刷新"), 3, 705);
    cmdBjClear = button(Fracmdbj, "cmdBjClear", QStringLiteral("清空"), 4, 705);
}

// The window's own set-up of the three lists' headers and search columns.
void frmJbxx::IniLstTitle() {
    struct L {
        const char* table;
        ui::ListView* lst;
        QComboBox* fil;
    };
    for (const L& l : {L{"info_bj", LstBj, cmbBjFil}, L{"info_js", LstJs, cmbJsFil}, L{"info_kc", lstKc, cmbKcFil}}) {
        db::Recordset rs = Cnn.Query(QStringLiteral("select * from %1 limit 1").arg(QLatin1String(l.table)));
        l.lst->ClearColumns();
        l.fil->clear();
        for (int i = 1; i < rs.FieldCount(); ++i) {
            l.lst->AddColumn(rs.FieldName(i));
            l.fil->addItem(rs.FieldName(i));
        }
        l.fil->setCurrentIndex(-1);
    }
}

void frmJbxx::load() {
    resize(ui::Tw(12000), ui::Tw(8000));
    IniLstTitle();
    fillCombo(cmbZwjb, CodeValues(Cnn, QStringLiteral("dm_zwjb"), QStringLiteral("职务级别")));
    fillCombo(cmbZc, CodeValues(Cnn, QStringLiteral("dm_zc"), QStringLiteral("职称")));
    fillCombo(cmbBjFl, CodeValues(Cnn, QStringLiteral("dm_fl"), QStringLiteral("分类")));
    fillCombo(cmbBjJb, CodeValues(Cnn, QStringLiteral("dm_jb"), QStringLiteral("级别")));
    fillCombo(CmbJyz, CodeValues(Cnn, QStringLiteral("dm_jyz"), QStringLiteral("教研组")));
    fillCombo(cmbKcJyz, CodeValues(Cnn, QStringLiteral("dm_jyz"), QStringLiteral("教研组")));
    fillCombo(cmbBjNj, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    fillCombo(cmbBjWlLx, {QStringLiteral("理"), QStringLiteral("文"), QString()});
    setWindowState(Qt::WindowMaximized);
}

void frmJbxx::SetPage(int page) {
    const QSignalBlocker block(Stab);
    Stab->setCurrentIndex(page);
    shownTab_ = Stab->currentIndex();
}

void frmJbxx::Stab_Click(int PreviousTab) {
    Q_UNUSED(PreviousTab);
    IniReSize();
    const int tab = Stab->currentIndex();
    if (tab == 2) {
        trvBj_->Rebuild();
        LstBj->ClearItems();
    } else if (tab != 0) {
        viewlst(QStringLiteral(" 1=1 "), QStringLiteral("info_kc"), lstKc);
    } else {
        trvJs_->Rebuild();
        LstJs->ClearItems();
    }
}

void frmJbxx::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int W = ui::ToTwips(width());
    const int H = ui::ToTwips(height());
    layout::SetBounds(SBar, 0, H - kBarHeight, W, kBarHeight);
    layout::SetBounds(Stab, 0, 0, W, H - kBarHeight);
    IniReSize();
}

void frmJbxx::IniReSize() {
    const int W = ui::ToTwips(width());
    const int P = ui::ToTwips(height()) - kBarHeight - kTabHeight;
    using namespace layout;
    const int tab = Stab->currentIndex();
    if (tab == 1) {
        const int Ht = 615, Hb = 705;
        SetBounds(fralstkc, 30, 30, W - 70, P - Ht - Hb - 150);
        SetBounds(fratxtkc, 30, P - Hb - Ht - 100, W - 70, Ht);
        SetBounds(fracmdkc, 30, P - Hb - 50, W - 70, Hb);
        SetLeft(lstKc, 50);
        SetWidth(lstKc, W - 200);
        SetHeight(lstKc, P - Ht - Hb - 800);
        return;
    }
    const bool js = tab == 0;
    const int Wt = js ? 3645 : 3885, Ht = 945, Hb = js ? 765 : 705;
    QFrame* fTree = js ? fraTreeJs : fraTreebj;
    QFrame* fLst = js ? fraLstJs : Fralstbj;
    QFrame* fTxt = js ? Fratxtjs : Fratxtbj;
    QFrame* fCmd = js ? Fracmdjs : Fracmdbj;
    SetBounds(fTree, 30, 30, Wt, P - 100);
    SetBounds(fLst, Wt + 100, 30, W - Wt - 150, P - Ht - Hb - 150);
    SetBounds(fTxt, Wt + 100, P - Hb - Ht - 100, W - Wt - 150, Ht);
    SetBounds(fCmd, Wt + 100, P - Hb - 50, W - Wt - 150, Hb);
    ui::TreeView* trv = js ? TrvJs : TrvBj;
    SetLeft(trv, 100);
    SetHeight(trv, js ? P - 600 : P - 300);
    ui::ListView* lst = js ? LstJs : LstBj;
    SetLeft(lst, 50);
    SetWidth(lst, W - Wt - 260);
    SetHeight(lst, P - Ht - Hb - 800);
}

bool frmJbxx::confirmDelete(bool all) {
    return ui::MsgBox(all ? QStringLiteral("您将进行的操作将永久的删除所有信息,是否继续操作?")
                          : QStringLiteral("您将进行的操作将永久的删除信息,是否继续操作?"),
                      ui::vbYesNo | ui::vbInformation, kTitle) == ui::vbYes;
}

// ---- classes -------------------------------------------------------------------------

namespace {
ClassRecord classFields(const frmJbxx& f) {
    return ClassRecord{f.txtBjName->text(), f.cmbBjJb->currentText(), f.cmbBjNj->currentText(),
                       f.cmbBjWlLx->currentText(), f.cmbBjFl->currentText(), f.txtBjJc->text(),
                       f.txtBjJm->text(), f.txtBjRs->text()};
}
QStringList classSubs(const ClassRecord& r) { return {r.jb, r.nj, r.wllx, r.fl, r.jc, r.jm, r.rs}; }
TeacherRecord teacherFields(const frmJbxx& f) {
    return TeacherRecord{f.txtJsName->text(), f.txtJsJm->text(), f.cmbZc->currentText(), f.cmbZwjb->currentText(),
                         f.CmbJyz->currentText()};
}
QStringList teacherSubs(const TeacherRecord& r) { return {r.jm, r.zc, r.zwjb, r.jyz}; }
CourseRecord courseFields(const frmJbxx& f) {
    return CourseRecord{f.txtKcName->text(), f.txtKcJc->text(), f.txtKcJm->text(), f.cmbKcJyz->currentText()};
}
QStringList courseSubs(const CourseRecord& r) { return {r.jc, r.jm, r.jyz}; }

void refuse(QWidget* form, const Refusal& r) {
    ui::MsgBox(r.message, ui::vbInformation, kTitle);
    if (!r.focus.isEmpty())
        if (auto* w = form->findChild<QWidget*>(r.focus)) w->setFocus();
}
} // namespace

void frmJbxx::cmdBjOk_Click() {
    const ClassRecord r = classFields(*this);
    if (auto ref = CheckClassAdd(r)) return refuse(this, *ref);
    QString id;
    try {
        if (ClassExists(Cnn, r)) {
            ui::MsgBox(kDuplicate, ui::vbInformation, kTitle);
            return;
        }
        if (r.bj == kPlaceholderText) return; // never stored as a class
        id = InsertClass(Cnn, r);
    } catch (const std::exception& e) {
        return dbError(e);
    }
    writeRow(LstBj, LstBj->AddItem(r.bj, id), r.bj, classSubs(r));
    txtBjName->clear();
    txtBjRs->clear();
}

void frmJbxx::cmdBjUpd_Click() {
    ui::ListItem* sel = LstBj->SelectedItem();
    if (!sel) return;
    const ClassRecord r = classFields(*this);
    if (!ClassUpdateComplete(r, !ui::ListView::SubItem(sel, 3).isEmpty())) return;
    try {
        if (ClassExists(Cnn, r, ui::ListView::TagText(sel))) {
            ui::MsgBox(kDuplicate, ui::vbInformation, kTitle);
            return;
        }
        UpdateClass(Cnn, ui::ListView::TagText(sel), r);
    } catch (const std::exception& e) {
        return dbError(e);
    }
    writeRow(LstBj, sel, r.bj, classSubs(r));
    txtBjName->clear();
    txtBjRs->clear();
}

// 删除 on a page: asks, deletes the selected row by its id and removes it from
// the list. False when nothing was selected or the database refused: the edit
// fields then keep what they hold.
bool frmJbxx::deleteSelected(ui::ListView* lst, const QString& table) {
    if (!confirmDelete(false)) return true;
    ui::ListItem* sel = lst->SelectedItem();
    if (!sel) {
        ui::MsgBox(QStringLiteral("没有选中要删除的记录!"), ui::vbCritical, kWarn);
        return false;
    }
    try {
        DeleteMasterRow(Cnn, table, ui::ListView::TagText(sel));
    } catch (const std::exception& e) {
        dbError(e);
        return false;
    }
    lst->RemoveItem(sel);
    return true;
}

void frmJbxx::cmdBjDel_Click() {
    if (!deleteSelected(LstBj, QStringLiteral("info_bj"))) return;
    txtBjName->clear();
    txtBjRs->clear();
}

void frmJbxx::cmdBjClear_Click() {
    if (confirmDelete(true)) {
        ClearMasterTable(Cnn, QStringLiteral("info_bj"));
        LstBj->ClearItems();
        TrvBj->Clear();
    }
    txtBjName->clear();
    txtBjRs->clear();
}

void frmJbxx::cmdBJRef_Click() {
    LstBj->ClearItems();
    trvBj_->Rebuild();
    txtBjName->clear();
    txtBjRs->clear();
}

void frmJbxx::LstBj_Click() {
    ui::ListItem* sel = LstBj->SelectedItem();
    if (!sel) return;
    BjSearch.FindPos = LstBj->IndexOf(sel) + 1;
    txtBjName->setText(ui::ListView::Text(sel));
    chooseValue(cmbBjJb, ui::ListView::SubItem(sel, 1));
    chooseValue(cmbBjNj, ui::ListView::SubItem(sel, 2));
    chooseValue(cmbBjWlLx, ui::ListView::SubItem(sel, 3));
    chooseValue(cmbBjFl, ui::ListView::SubItem(sel, 4));
    txtBjJc->setText(ui::ListView::SubItem(sel, 5));
    txtBjJm->setText(ui::ListView::SubItem(sel, 6));
    txtBjRs->setText(ui::ListView::SubItem(sel, 7));
}

// ---- teachers --------------------------------------------------------------------------

void frmJbxx::cmdjsOk_Click() {
    const TeacherRecord r = teacherFields(*this);
    if (auto ref = CheckTeacherAdd(r)) return refuse(this, *ref);
    QString id;
    try {
        if (TeacherExists(Cnn, r.name)) {
            ui::MsgBox(kDuplicate, ui::vbInformation, kTitle);
            return;
        }
        id = InsertTeacher(Cnn, r);
    } catch (const std::exception& e) {
        return dbError(e);
    }
    writeRow(LstJs, LstJs->AddItem(r.name, id), r.name, teacherSubs(r));
    txtJsName->clear();
}

void frmJbxx::cmdjsUpd_Click() {
    ui::ListItem* sel = LstJs->SelectedItem();
    if (!sel) return;
    const TeacherRecord r = teacherFields(*this);
    if (!TeacherUpdateComplete(r)) return;
    try {
        if (TeacherExists(Cnn, r.name, ui::ListView::TagText(sel))) {
            ui::MsgBox(kDuplicate, ui::vbInformation, kTitle);
            return;
        }
        UpdateTeacher(Cnn, ui::ListView::TagText(sel), r);
    } catch (const std::exception& e) {
        return dbError(e);
    }
    writeRow(LstJs, sel, r.name, teacherSubs(r));
    txtJsName->clear();
}

void frmJbxx::cmdjsDel_Click() {
    if (!deleteSelected(LstJs, QStringLiteral("info_js"))) return;
    txtJsName->clear();
}

void frmJbxx::cmdjsClear_Click() {
    if (confirmDelete(true)) {
        ClearMasterTable(Cnn, QStringLiteral("info_js"));
        LstJs->ClearItems();
        TrvJs->Clear();
    }
    txtJsName->clear();
}

void frmJbxx::cmdjsRef_Click() {
    trvJs_->Rebuild();
    LstJs->ClearItems();
    txtJsName->clear();
}

void frmJbxx::LstJs_Click() {
    ui::ListItem* sel = LstJs->SelectedItem();
    if (!sel) return;
    try {
        JsSearch.FindPos = LstJs->IndexOf(sel) + 1;
        txtJsName->setText(ui::ListView::Text(sel));
        txtJsJm->setText(ui::ListView::SubItem(sel, 1));
        chooseValue(cmbZc, ui::ListView::SubItem(sel, 2));
        chooseValue(cmbZwjb, ui::ListView::SubItem(sel, 3));
        chooseValue(CmbJyz, ui::ListView::SubItem(sel, 4));
    } catch (const std::exception& e) {
        dbError(e);
    }
}

// ---- courses ---------------------------------------------------------------------------

void frmJbxx::cmdkcOk_Click() {
    const CourseRecord r = courseFields(*this);
    if (auto ref = CheckCourseAdd(r)) return refuse(this, *ref);
    QString id;
    try {
        if (CourseExists(Cnn, r.name)) {
            ui::MsgBox(kDuplicate, ui::vbInformation, kTitle);
            return;
        }
        id = InsertCourse(Cnn, r);
    } catch (const std::exception& e) {
        return dbError(e);
    }
    writeRow(lstKc, lstKc->AddItem(r.name, id), r.name, courseSubs(r));
    txtKcName->clear();
}

void frmJbxx::cmdkcUpd_Click() {
    ui::ListItem* sel = lstKc->SelectedItem();
    if (!sel) return;
    const CourseRecord r = courseFields(*this);
    if (!CourseUpdateComplete(r)) return;
    try {
        if (CourseExists(Cnn, r.name, ui::ListView::TagText(sel))) {
            ui::MsgBox(kDuplicate, ui::vbInformation, kTitle);
            return;
        }
        UpdateCourse(Cnn, ui::ListView::TagText(sel), r);
    } catch (const std::exception& e) {
        return dbError(e);
    }
    writeRow(lstKc, sel, r.name, courseSubs(r));
    txtKcName->clear();
}

void frmJbxx::cmdkcDel_Click() {
    if (!deleteSelected(lstKc, QStringLiteral("info_kc"))) return;
    txtKcName->clear();
}

void frmJbxx::cmdkcClear_Click() {
    if (confirmDelete(true)) {
        ClearMasterTable(Cnn, QStringLiteral("info_kc"));
        lstKc->ClearItems();
    }
    txtKcName->clear();
}

void frmJbxx::cmdkcRef_Click() {
    viewlst(QStringLiteral(" 1=1 "), QStringLiteral("info_kc"), lstKc);
    txtKcName->clear();
}

void frmJbxx::lstKc_Click() {
    ui::ListItem* sel = lstKc->SelectedItem();
    if (!sel) return;
    KcSearch.FindPos = lstKc->IndexOf(sel) + 1;
    txtKcName->setText(ui::ListView::Text(sel));
    txtKcJc->setText(ui::ListView::SubItem(sel, 1));
    txtKcJm->setText(ui::ListView::SubItem(sel, 2));
    chooseValue(cmbKcJyz, ui::ListView::SubItem(sel, 3));
}

void frmJbxx::closeEvent(QCloseEvent* e) {
    // a closed window is discarded: the next opening loads it afresh
    e->accept();
    deleteLater();
}
