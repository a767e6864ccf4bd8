#include "masterdata/windows/frmJbxx.h"

#include "masterdata/CodeTables.h"
#include "shell/Globals.h"
#include "shell/Helpers.h"
#include "masterdata/windows/Layout.h"
#include "shell/windows/ListFill.h"
#include "masterdata/MasterRecords.h"
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "ui/Keys.h"
#include "ui/MsgBox.h"
#include "ui/WindowKit.h"

#include <QCloseEvent>
#include <QSet>

#include <algorithm>

#include <QResizeEvent>

namespace {

const QString kTitle = QStringLiteral("提示");
const QString kWarn = QStringLiteral("警告");

// fixed sizes of the pages (twips)
constexpr int kTabHeight = 520;
constexpr int kBarHeight = 315;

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
    ui::Place(new QLabel(caption, parent), nullptr, x, y + 40, 820, 240);
    W* w = ui::Place(new W(parent), name, x + 840, y, 1560, 300);
    if (tinted) tint(w);
    return w;
}

QComboBox* combo(QWidget* parent, const char* name, const QString& caption, int slot, int row, bool tinted) {
    QComboBox* c = field<QComboBox>(parent, name, caption, slot, row, tinted);
    c->setEditable(false);
    return c;
}

// A page's frame of its five commands 添加, 修改, 删除, 刷新, 清空, in a row
// across a frame hb twips high.
QFrame* commandRow(QWidget* page, const char* frameName, int hb,
                   std::initializer_list<std::pair<QPushButton**, const char*>> buttons) {
    static const char* const captions[] = {"添加", "修改", "删除", "刷新", "清空"};
    QFrame* f = frame(page, frameName);
    int i = 0;
    for (const auto& [out, name] : buttons) {
        *out = ui::Place(new QPushButton(QString::fromUtf8(captions[i]), f), name, 300 + i * 1300,
                         (hb - 400) / 2, 1100, 400);
        ++i;
    }
    return f;
}

// A page's list frame: the search row (cmb<key>Fil, txt<key>Fil, cmd<key>Find)
// above the list, which starts lstTop twips down.
QFrame* listFrame(QWidget* page, const char* frameName, const char* key, QComboBox*& cmb, QLineEdit*& txt,
                  QPushButton*& find, ui::ListView*& lst, const char* lstName, int lstTop, int lstWidth) {
    QFrame* f = frame(page, frameName);
    const QString k = QString::fromLatin1(key);
    cmb = ui::Place(new QComboBox(f), nullptr, 50, 120, 1800, 300);
    cmb->setObjectName(QStringLiteral("cmb") + k + QStringLiteral("Fil"));
    cmb->setEditable(false);
    txt = ui::Place(new QLineEdit(f), nullptr, 1900, 120, 2400, 300);
    txt->setObjectName(QStringLiteral("txt") + k + QStringLiteral("Fil"));
    find = ui::Place(new QPushButton(QStringLiteral("↓↓"), f), nullptr, 4350, 100, 500, 340);
    find->setObjectName(QStringLiteral("cmd") + k + QStringLiteral("Find"));
    lst = ui::Place(new ui::ListView(f), lstName, 50, lstTop, lstWidth, 3000);
    return f;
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

// A refusal of the page's checks, with its message (none: refused without a
// word) and the field that takes the focus.
void refuse(QWidget* form, const sys::Status& r) {
    if (!r.message().isEmpty()) ui::MsgBox(r.message(), ui::vbInformation, kTitle);
    if (!r.focus().isEmpty())
        if (auto* w = form->findChild<QWidget*>(r.focus())) w->setFocus();
}

void writeRow(ui::ListView* lst, ui::ListItem* it, const QString& text, const QStringList& subs) {
    it->setText(0, text);
    for (int k = 0; k < subs.size(); ++k)
        lst->SetSubItem(it, k + 1, subs[k]);
}

} // namespace

frmJbxx::frmJbxx() {
    setObjectName(QStringLiteral("frmJbxx"));
    setWindowTitle(QStringLiteral("基本信息"));
    ui::CloseOnEscape(this, [this] { return Unsaved(); });
    Stab = new QTabWidget(this);
    Stab->setObjectName(QStringLiteral("Stab"));
    Stab->setTabPosition(QTabWidget::South);
    SBar = new QStatusBar(this);
    SBar->setObjectName(QStringLiteral("SBar"));
    SBar->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i)
        SBar->addWidget(new QLabel(SBar), 1);

    auto* pJs = new QWidget(Stab);
    auto* pKc = new QWidget(Stab);
    auto* pBj = new QWidget(Stab);
    buildTeachers(pJs);
    buildCourses(pKc);
    buildClasses(pBj);
    Stab->addTab(pJs, QStringLiteral("教师基本信息"));
    Stab->addTab(pKc, QStringLiteral("课程基本信息"));
    Stab->addTab(pBj, QStringLiteral("班级基本信息"));

    // the commands leave a page adding, with no row highlighted: the search
    // rows search all the same
    JsSearch = {LstJs, cmbJsFil, txtJsFil, 0, true};
    KcSearch = {lstKc, cmbKcFil, txtKcFil, 0, true};
    BjSearch = {LstBj, cmbBjFil, txtBjFil, 0, true};
    BindSearchRow(JsSearch, cmdJsFind);
    BindSearchRow(KcSearch, cmdKcFind);
    BindSearchRow(BjSearch, cmdBjFind);

    trvBj_ = std::make_unique<CategoryTree>(
        TrvBj, QStringLiteral("info_bj"),
        QStringList{QStringLiteral("级别"), QStringLiteral("分类"), QStringLiteral("年级"),
                    QStringLiteral("文理类型")},
        [this](const cond::Where& tag) { relist(page(MasterTable::Classes), tag); });
    trvJs_ = std::make_unique<CategoryTree>(
        TrvJs, QStringLiteral("info_js"), QStringList{QStringLiteral("职务级别"), QStringLiteral("职称")},
        [this](const cond::Where& tag) { relist(page(MasterTable::Teachers), tag); });

    // short codes follow the names (SetJm)
    connect(txtBjName, &QLineEdit::textChanged, this, [this](const QString& t) {
        txtBjJm->setText(GetPyCode(t));
        txtBjJc->setText(t);
    });
    connect(txtJsName, &QLineEdit::textChanged, this,
            [this](const QString& t) { txtJsJm->setText(GetPyCode(t)); });
    connect(txtKcName, &QLineEdit::textChanged, this, [this](const QString& t) {
        txtKcJm->setText(GetPyCode(t));
        txtKcJc->setText(t);
    });

    // the three pages, in tab order
    pages_ = {
        Page{MasterTable::Teachers,
             LstJs,
             TrvJs,
             trvJs_.get(),
             &JsSearch,
             {txtJsName, txtJsJm, cmbZc, cmbZwjb, CmbJyz},
             {txtJsName},
             cmdjsOk,
             cmdjsUpd,
             cmdjsDel,
             cmdjsRef,
             cmdjsClear,
             {},
             {}},
        Page{MasterTable::Courses,
             lstKc,
             nullptr,
             nullptr,
             &KcSearch,
             {txtKcName, txtKcJc, txtKcJm, cmbKcJyz},
             {txtKcName},
             cmdkcOk,
             cmdkcUpd,
             cmdkcDel,
             cmdkcRef,
             cmdkcClear,
             {},
             {}},
        Page{MasterTable::Classes,
             LstBj,
             TrvBj,
             trvBj_.get(),
             &BjSearch,
             {txtBjName, cmbBjJb, cmbBjNj, cmbBjWlLx, cmbBjFl, txtBjJc, txtBjJm, txtBjRs},
             {txtBjName, txtBjRs},
             cmdBjOk,
             cmdBjUpd,
             cmdBjDel,
             cmdBJRef,
             cmdBjClear,
             {},
             {}},
    };
    for (Page& p : pages_)
        bindPage(p);

    {
        const QSignalBlocker block(Stab);
        Stab->setCurrentIndex(1); // the window starts on the course page
    }
    BindTabs(Stab);
    load();
}

void frmJbxx::buildTeachers(QWidget* page) {
    fraTreeJs = frame(page, "fraTreeJs");
    TrvJs = ui::Place(new ui::TreeView(fraTreeJs), "TrvJs", 100, 150, 3390, 3000);
    fraLstJs = listFrame(page, "fraLstJs", "Js", cmbJsFil, txtJsFil, cmdJsFind, LstJs, "LstJs", 600, 6000);
    Fratxtjs = frame(page, "Fratxtjs");
    txtJsName = field<QLineEdit>(Fratxtjs, "txtJsName", QStringLiteral("教师姓名"), 0, 0, true);
    cmbZwjb = combo(Fratxtjs, "cmbZwjb", QStringLiteral("职务级别"), 1, 0, true);
    CmbJyz = combo(Fratxtjs, "CmbJyz", QStringLiteral("教研组"), 2, 0, true);
    txtJsJm = field<QLineEdit>(Fratxtjs, "txtJsJm", QStringLiteral("简　　码"), 0, 1, true);
    cmbZc = combo(Fratxtjs, "cmbZc", QStringLiteral("职　　称"), 1, 1, true);
    Fracmdjs = commandRow(page, "Fracmdjs", 765,
                          {{&cmdjsOk, "cmdjsOk"},
                           {&cmdjsUpd, "cmdjsUpd"},
                           {&cmdjsDel, "cmdjsDel"},
                           {&cmdjsRef, "cmdjsRef"},
                           {&cmdjsClear, "cmdjsClear"}});
}

void frmJbxx::buildCourses(QWidget* page) {
    fralstkc = listFrame(page, "fralstkc", "Kc", cmbKcFil, txtKcFil, cmdKcFind, lstKc, "lstKc", 540, 9000);
    fratxtkc = frame(page, "fratxtkc");
    txtKcName = field<QLineEdit>(fratxtkc, "txtKcName", QStringLiteral("课程名称"), 0, 0, true);
    txtKcJc = field<QLineEdit>(fratxtkc, "txtKcJc", QStringLiteral("课程简称"), 1, 0, true);
    txtKcJm = field<QLineEdit>(fratxtkc, "txtKcJm", QStringLiteral("简　　码"), 2, 0, true);
    cmbKcJyz = combo(fratxtkc, "cmbKcJyz", QStringLiteral("教研组"), 3, 0, true);
    fracmdkc = commandRow(page, "fracmdkc", 705,
                          {{&cmdkcOk, "cmdkcOk"},
                           {&cmdkcUpd, "cmdkcUpd"},
                           {&cmdkcDel, "cmdkcDel"},
                           {&cmdkcRef, "cmdkcRef"},
                           {&cmdkcClear, "cmdkcClear"}});
}

void frmJbxx::buildClasses(QWidget* page) {
    fraTreebj = frame(page, "fraTreebj");
    TrvBj = ui::Place(new ui::TreeView(fraTreebj), "TrvBj", 100, 210, 3690, 3000);
    Fralstbj = listFrame(page, "Fralstbj", "Bj", cmbBjFil, txtBjFil, cmdBjFind, LstBj, "LstBj", 510, 6000);
    Fratxtbj = frame(page, "Fratxtbj");
    txtBjName = field<QLineEdit>(Fratxtbj, "txtBjName", QStringLiteral("班名"), 0, 0, false);
    txtBjJm = field<QLineEdit>(Fratxtbj, "txtBjJm", QStringLiteral("简码"), 1, 0, false);
    cmbBjJb = combo(Fratxtbj, "cmbBjJb", QStringLiteral("级别"), 2, 0, false);
    cmbBjWlLx = combo(Fratxtbj, "cmbBjWlLx", QStringLiteral("文理类型"), 3, 0, false);
    txtBjJc = field<QLineEdit>(Fratxtbj, "txtBjJc", QStringLiteral("简称"), 0, 1, false);
    txtBjRs = field<QLineEdit>(Fratxtbj, "txtBjRs", QStringLiteral("人数"), 1, 1, false);
    cmbBjNj = combo(Fratxtbj, "cmbBjNj", QStringLiteral("年级"), 2, 1, false);
    cmbBjFl = combo(Fratxtbj, "cmbBjFl", QStringLiteral("分　　类"), 3, 1, false);
    Fracmdbj = commandRow(page, "Fracmdbj", 705,
                          {{&cmdBjOk, "cmdBjOk"},
                           {&cmdBjUpd, "cmdBjUpd"},
                           {&cmdBjDel, "cmdBjDel"},
                           {&cmdBJRef, "cmdBJRef"},
                           {&cmdBjClear, "cmdBjClear"}});
}

// The window's own set-up of the three lists' headers and search columns.
void frmJbxx::IniLstTitle() {
    struct L {
        const char* table;
        ui::ListView* lst;
        QComboBox* fil;
    };
    for (const L& l :
         {L{"info_bj", LstBj, cmbBjFil}, L{"info_js", LstJs, cmbJsFil}, L{"info_kc", lstKc, cmbKcFil}}) {
        const QStringList names = ListColumns(Cnn, QLatin1String(l.table));
        l.lst->ClearColumns();
        l.fil->clear();
        for (const QString& n : names) {
            l.lst->AddColumn(n);
            l.fil->addItem(n);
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
    for (Page& p : pages_)
        p.shown.Mark(); // an empty form
    setWindowState(Qt::WindowMaximized);
}

// Lays the page out and lists it anew, leaving it adding (showPage). What
// was typed on it stays, so nothing asks.
void frmJbxx::Stab_Click(int PreviousTab) {
    Q_UNUSED(PreviousTab);
    IniReSize();
    const int tab = Stab->currentIndex();
    showPage(pages_[tab >= 0 && tab < 3 ? tab : 1]);
}

QWidget* frmJbxx::StartControl() const {
    const int tab = Stab->currentIndex();
    return tab >= 0 && tab < static_cast<int>(pages_.size()) ? pages_[size_t(tab)].fields.front() : nullptr;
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
    return ui::AskBeforeLoss(all ? QStringLiteral("您将进行的操作将永久的删除所有信息,是否继续操作?")
                                 : QStringLiteral("您将进行的操作将永久的删除信息,是否继续操作?"),
                             ui::vbInformation, kTitle);
}

// ---- the commands of every page ---------------------------------------------------

frmJbxx::Page& frmJbxx::page(MasterTable t) {
    for (Page& p : pages_)
        if (p.table == t) return p;
    return pages_.front();
}

void frmJbxx::bindPage(Page& p) {
    Page* pp = &p;
    p.shown = ui::ShownInput([this, pp] { return values(*pp); });
    // a row picked fills the fields; a node picked lists other rows in place
    // of the one the fields edit: either asks while the fields hold input
    p.lst->SetPickReplacesInput(p.shown);
    if (p.trv) p.trv->SetPickReplacesInput(p.shown);
    // a heading click sorts nothing: the lists keep the one order of names
    ui::OnSignal(p.lst, &ui::ListView::ItemClick, this, [this, pp](ui::ListItem*) { RowClick(*pp); });
    ui::OnSignal(p.ok, &QPushButton::clicked, this, [this, pp] { Add(*pp); });
    ui::OnSignal(p.upd, &QPushButton::clicked, this, [this, pp] { Change(*pp); });
    ui::OnSignal(p.del, &QPushButton::clicked, this, [this, pp] { Delete(*pp); });
    ui::OnSignal(p.ref, &QPushButton::clicked, this, [this, pp] { Refresh(*pp); });
    ui::OnSignal(p.clear, &QPushButton::clicked, this, [this, pp] { ClearAll(*pp); });
    // Enter in the last edit field adds: the one command that changes no
    // record already stored
    ui::SetDefaultButton(p.fields.front()->parentWidget(), p.ok);
}

// 刷新: a page with a tree starts from its first level and an empty list,
// its name boxes emptied; the course page lists every course and shows the
// first.
void frmJbxx::listPage(Page& p) {
    if (p.tree) {
        p.tree->Rebuild();
        p.lst->ClearItems();
        p.listed.reset();
        toAdding(p);
    } else {
        relist(p, " 1=1 ");
    }
}

// A page shown (the window opened on it, its tab, the menu command that
// brings the window to the front) starts adding: its tree from the first
// level and an empty list, or every course with none highlighted, so that
// what is typed at once extends no stored record. Input typed on the page
// and not saved stays as it is; fields that only showed a stored record are
// emptied as after 添加 (the drop-down lists keep their choice).
void frmJbxx::showPage(Page& p) {
    if (p.tree) {
        p.tree->Rebuild();
        p.lst->ClearItems();
        p.listed.reset();
    } else {
        const KeptFindPos kept(*p.search);
        viewlst(" 1=1 ", MasterTableName(p.table), p.lst, ViewlstOption::Plain, ViewlstHighlight::None);
        p.listed = " 1=1 ";
    }
    p.lst->SetSelectedItem(nullptr);
    if (!p.shown.Changed()) emptyBoxes(p);
}

// The page's list shows the rows under the condition. Its first row, now
// highlighted, is shown in the fields; with no row the page is left adding.
// The search goes on from where it was.
void frmJbxx::relist(Page& p, const cond::Where& condition) {
    const KeptFindPos kept(*p.search);
    viewlst(condition, MasterTableName(p.table), p.lst);
    p.listed = condition;
    if (!p.lst->SelectedItem()) toAdding(p);
}

// The list as the records now stand, after a command found its record gone:
// the rows under the condition it was listed with, and the rows added to it
// since, each as stored now, a row deleted meanwhile left out. The row the
// fields showed, when it is gone, is highlighted no more: the fields keep
// what the user typed.
void frmJbxx::showAsStored(Page& p) {
    QStringList held;
    for (int i = 0; i < p.lst->Count(); ++i)
        held << ui::ListView::TagText(p.lst->Item(i));
    const QString table = MasterTableName(p.table);
    p.lst->Relist([&] {
        const KeptFindPos kept(*p.search);
        if (p.listed)
            viewlst(*p.listed, table, p.lst, ViewlstOption::Plain, ViewlstHighlight::None);
        else
            p.lst->ClearItems();
        QSet<QString> listed;
        for (int i = 0; i < p.lst->Count(); ++i)
            listed.insert(ui::ListView::TagText(p.lst->Item(i)));
        QStringList added;
        for (const QString& id : held)
            if (!listed.contains(id)) added << id;
        AppendRows(table, added, p.lst);
    });
}

// A write refused: a record gone is said under "警告" and the list shown as
// it now stands; another refusal (a duplicate) under "提示".
void frmJbxx::told(Page& p, const sys::Status& r) {
    if (r.gone()) {
        ui::MsgBox(r.message(), ui::vbExclamation, ui::WarnTitle);
        showAsStored(p);
        return;
    }
    refuse(this, r);
}

QStringList frmJbxx::values(const Page& p) const {
    QStringList v;
    for (QWidget* w : p.fields) {
        if (auto* t = qobject_cast<QLineEdit*>(w))
            v << t->text();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            v << c->currentText();
    }
    return v;
}

void frmJbxx::emptyBoxes(Page& p) {
    for (QLineEdit* t : p.emptied)
        t->clear();
    p.shown.Mark();
}

// The page left adding: the name boxes emptied and no row highlighted, so
// that 修改 and 删除 find no row the fields do not show.
void frmJbxx::toAdding(Page& p) {
    emptyBoxes(p);
    p.lst->SetSelectedItem(nullptr);
}

bool frmJbxx::Unsaved() const {
    return std::any_of(pages_.begin(), pages_.end(), [](const Page& p) { return p.shown.Changed(); });
}

void frmJbxx::Add(Page& p) {
    const QStringList v = values(p);
    if (const sys::Status r = CheckMasterAdd(p.table, v); !r) return refuse(this, r);
    if (MasterExists(Cnn, p.table, v)) {
        ui::MsgBox(kDuplicateRecordText, ui::vbInformation, kTitle);
        return;
    }
    const QString id = InsertMaster(Cnn, p.table, v);
    writeRow(p.lst, p.lst->AddItem(v.value(0), id), v.value(0), StoredValues(p.table, v).mid(1));
    toAdding(p);
}

// 修改 writes the fields onto the record highlighted, when it is still
// there; gone, nothing is written and the fields keep what was typed. With
// no record highlighted it says which to pick.
void frmJbxx::Change(Page& p) {
    ui::ListItem* sel = p.lst->SelectedItem();
    if (!sel) {
        // nothing to change: the page is adding (opened or shown again, after
        // a command, or its record gone)
        ui::MsgBox(QStringLiteral("请先选择要修改的") + MasterRecordKind(p.table) + QStringLiteral("!"),
                   ui::vbExclamation, kTitle);
        return;
    }
    const QStringList v = values(p);
    // a class that has a 文理类型 keeps one
    const bool wllxRequired = !ui::ListView::SubItem(sel, 3).isEmpty();
    if (const sys::Status r = CheckMasterUpdate(p.table, v, wllxRequired); !r) return refuse(this, r);
    const sys::Status r = ChangeMaster(Cnn, p.table, ui::ListView::TagText(sel), ui::ListView::Text(sel), v);
    if (!r) return told(p, r);
    writeRow(p.lst, sel, v.value(0), StoredValues(p.table, v).mid(1));
    toAdding(p);
}

// 删除: asks, deletes the selected row by its id, removes it from the list
// and empties the name box. 否, nothing selected, the record gone or the
// database refusing leave the edit fields as they are.
void frmJbxx::Delete(Page& p) {
    if (!confirmDelete(false)) return;
    ui::ListItem* sel = p.lst->SelectedItem();
    if (!sel) {
        ui::MsgBox(QStringLiteral("没有选中要删除的记录!"), ui::vbCritical, kWarn);
        return;
    }
    const sys::Status r = DeleteMaster(Cnn, p.table, ui::ListView::TagText(sel), ui::ListView::Text(sel));
    if (!r) return told(p, r);
    p.lst->RemoveItem(sel);
    toAdding(p);
}

// 清空: asks, deletes every row of the page's table and empties the name
// box; 否 leaves everything as it is.
void frmJbxx::ClearAll(Page& p) {
    if (!confirmDelete(true)) return;
    ClearMasterTable(Cnn, p.table);
    p.lst->ClearItems();
    p.listed.reset();
    if (p.trv) p.trv->Clear();
    toAdding(p);
}

void frmJbxx::Refresh(Page& p) {
    if (!ui::MayDropInput(p.shown)) return;
    listPage(p);
}

void frmJbxx::RowClick(Page& p) {
    ui::ListItem* sel = p.lst->SelectedItem();
    if (!sel) return;
    p.search->FindPos = p.lst->IndexOf(sel) + 1;
    for (int k = 0; k < p.fields.size(); ++k) {
        const QString v = k == 0 ? ui::ListView::Text(sel) : ui::ListView::SubItem(sel, k);
        if (auto* t = qobject_cast<QLineEdit*>(p.fields[k]))
            t->setText(v);
        else if (auto* c = qobject_cast<QComboBox*>(p.fields[k]))
            chooseValue(c, v);
    }
    p.shown.Mark();
}

void frmJbxx::closeEvent(QCloseEvent* e) {
    // a closed window is discarded: the next opening loads it afresh
    e->accept();
    deleteLater();
}
