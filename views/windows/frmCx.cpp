/*
 * Asks and shows the free/busy question. The 上课/空闲 and 班级/教师 option pairs, the date and the period
 * together make a freebusy::QueryRequest (shownQuestion). cmdCx_Click checks that question against
 * Kjs and passes it through QueryKb to answer. answer runs freebusy::QueryKb, lays out the columns
 * for the kind, fills lstCx and records the question in answered_. Every control change goes
 * through questionChanged, which empties the rows once the shown question differs from answered_.
 * Reload reads the model again through readModel and, when a question was answered, asks it again
 * without messages and keeps the list place.
 */
#include "views/windows/frmCx.h"

#include "shell/Globals.h"
#include "views/FreeBusy.h"
#include "masterdata/windows/LstSearch.h"
#include "shell/Models.h"
#include "sys/System.h"
#include "ui/DatePicker.h"
#include "ui/Forms.h"
#include "ui/Keys.h"
#include "ui/ListView.h"
#include "ui/MsgBox.h"
#include "ui/WindowKit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// A radio button at x,y in parent; every one gets the same 900 by 300 size.
QRadioButton* option(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    return ui::Place(new QRadioButton(caption, parent), name, x, y, 900, 300);
}
QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, int x, int y, int w, int h) {
    return ui::Place(new QGroupBox(caption, parent), name, x, y, w, h);
}
const QString kHint = QStringLiteral("提示");

} // namespace

frmCx::frmCx() {
    setObjectName(QStringLiteral("frmCx"));
    setWindowTitle(QStringLiteral("课表查询"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(ui::Tw(10200), ui::FormInnerHeight(7800));

    Ncx = frame(this, "Ncx", QStringLiteral("查询"), 120, 60, 9960, 1560);
    Frame4 = frame(Ncx, "Frame4", QStringLiteral("显示方式"), 120, 300, 2100, 1080);
    OptYk = option(Frame4, "OptYk", QStringLiteral("上课"), 180, 480);
    OptWk = option(Frame4, "OptWk", QStringLiteral("空闲"), 1140, 480);
    Frame3 = frame(Ncx, "Frame3", QStringLiteral("类别"), 2340, 300, 2100, 1080);
    OptBj = option(Frame3, "OptBj", QStringLiteral("班级"), 180, 480);
    OptJs = option(Frame3, "OptJs", QStringLiteral("教师"), 1140, 480);
    Frame2 = frame(Ncx, "Frame2", QStringLiteral("周次"), 4560, 300, 3780, 1080);
    Label1 = ui::Place(new QLabel(QStringLiteral("日期"), Frame2), "Label1", 150, 480, 480, 300);
    Dtp = ui::Place(new ui::DatePicker(Frame2), "Dtp", 630, 420, 1650, 390);
    Dtp->setDisplayFormat(models::kDateFormat);
    Label2 = ui::Place(new QLabel(QStringLiteral("课节"), Frame2), "Label2", 2400, 480, 480, 300);
    ComKj = ui::Place(new QComboBox(Frame2), "ComKj", 2880, 420, 780, 390);
    ComKj->setEditable(true);
    ComKj->setInsertPolicy(QComboBox::NoInsert);
    ComKj->setCompleter(nullptr); // typing gives the typed text, nothing completed
    ComKj->setEditText(QString());
    cmdCx = ui::Place(new QPushButton(QStringLiteral("开始查询"), Ncx), "cmdCx", 8520, 600, 1260, 540);

    NCCx = frame(this, "NCCx", QString(), 120, 1680, 9960, 5580);
    lstCx = ui::Place(new ui::ListView(NCCx), "lstCx", 120, 240, 9720, 5220);

    // Checking 上课 and 教师 first makes the opening question BusyTeachers, which is the kind
    // IniLstTitle lays the columns out for.
    OptYk->setChecked(true); // QueryKind 1 at design
    OptJs->setChecked(true);

    connect(OptYk, &QRadioButton::clicked, this, [this] { OptYk_Click(); });
    connect(OptWk, &QRadioButton::clicked, this, [this] { OptWk_Click(); });
    connect(OptJs, &QRadioButton::clicked, this, [this] { OptJs_Click(); });
    connect(OptBj, &QRadioButton::clicked, this, [this] { OptBj_Click(); });
    ui::OnSignal(cmdCx, &QPushButton::clicked, this, [this] { cmdCx_Click(); });
    ui::SetDefaultButton(this, cmdCx); // Enter in 课节 asks the question
    connect(ComKj, &QComboBox::editTextChanged, this, [this](const QString& t) { ComKj_Change(t); });
    SortOnHeadingClick(lstCx, EmptyListClick::DoesNothing);
    // toggled fires for the button turned off as well as the one turned on; the second call finds
    // answered_ already empty and clears nothing more.
    for (QRadioButton* o : {OptYk, OptWk, OptJs, OptBj})
        connect(o, &QRadioButton::toggled, this, [this] { questionChanged(); });
    connect(Dtp, &QDateEdit::dateChanged, this, [this] { questionChanged(); });

    // load
    Loading();
    // Runs under ui::Guard: the BusyTeachers columns, an empty period text, then readModel for the
    // caption and the period list.
    ui::Guard([this] { IniLstTitle(); });
    // Any dateChanged this raises reaches questionChanged while answered_ is still empty, so
    // nothing is cleared.
    Dtp->setDate(sys::Today());
    Dtp->setFocus(); // the command chose the question: the date is typed next
}

void frmCx::readModel() {
    setWindowTitle(QStringLiteral("课表查询(") + S_Xn + QStringLiteral("学年 第") + S_Xq +
                   QStringLiteral("学期--") + S_PkName + QStringLiteral(")"));
    // Kjs and kjsRead_ are reset first, so without a usable model the period list stays empty and
    // cmdCx_Click skips the period check.
    Kjs = 0;
    kjsRead_ = false;
    // The typed period survives the refill: it is put back after the items, with signals blocked
    // so neither the clear nor the re-entry runs ComKj_Change. For example, MaxPeriods 8 gives
    // items 1 to 8, with the earlier text, such as 3, shown again.
    const QString period = ComKj->currentText();
    ComKj->blockSignals(true);
    ComKj->clear();
    if (const sys::Result<school::Model> model = CurrentModelTold(true, kHint); model) {
        Kjs = model.value().week.value().MaxPeriods();
        kjsRead_ = true;
        // A model whose week has no teaching days still counts as read; the user is only told.
        if (model.value().week.value().TeachingDays() == 0)
            ui::MsgBox(freebusy::kNoDaysMessage, ui::vbInformation, kHint);
    }
    for (int i = 1; i <= Kjs; ++i)
        ComKj->addItem(QString::number(i));
    ComKj->setEditText(period);
    ComKj->blockSignals(false);
}

void frmCx::Reload() {
    readModel();
    // No question is recorded, either because none was asked or because the last one was refused
    // or emptied, so nothing is asked again.
    if (!answered_) return;
    const ui::ListPlace place = lstCx->SavePlace();
    // tell is false, so a refusal shows no message; the place is restored only over rows that were
    // filled.
    if (answer(shownQuestion(), false)) lstCx->RestorePlace(place);
}

freebusy::QueryRequest frmCx::shownQuestion() const {
    // FreeClasses is the fallback: 班级 with 空闲, and also any pair left with neither option checked
    // after SetOption cleared one.
    int kind = freebusy::FreeClasses;
    if (OptJs->isChecked() && OptYk->isChecked())
        kind = freebusy::BusyTeachers;
    else if (OptBj->isChecked() && OptYk->isChecked())
        kind = freebusy::BusyClasses;
    else if (OptJs->isChecked() && OptWk->isChecked())
        kind = freebusy::FreeTeachers;
    // The model's year, term and name are part of the question, so a different current model also
    // counts as a new question.
    return freebusy::QueryRequest{S_Xn, S_Xq, S_PkName, Dtp->date(), kind, ComKj->currentText()};
}

void frmCx::questionChanged() {
    // Returns early when no answer is shown or the controls still match it; otherwise the old rows
    // go and answered_ is dropped, so Reload asks nothing.
    if (!answered_ || *answered_ == shownQuestion()) return;
    answered_.reset();
    lstCx->ClearItems(); // the headers stay
}

void frmCx::SetColumns(int kind) {
    lstCx->ClearColumns();
    // Each column is as wide as designed, and wider only where its heading
    // with the sort mark beside it (the list leaves that room) or its texts
    // need it (the list fits its columns to their texts after every fill).
    QHeaderView* h = lstCx->header();
    // Each column is added at its designed width, then given a size hint of that width and of the
    // height the style needs to draw its caption as a header section.
    for (const freebusy::Column& c : freebusy::Layout(kind)) {
        const int designed = ui::Tw(c.widthTwips);
        const int col = lstCx->AddColumn(c.caption, designed);
        QStyleOptionHeader opt;
        opt.initFrom(h);
        opt.text = c.caption;
        const int height = h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h).height();
        lstCx->headerItem()->setSizeHint(col, QSize(designed, height));
    }
}

void frmCx::IniLstTitle() {
    SetColumns(freebusy::BusyTeachers);
    ComKj->blockSignals(true);
    ComKj->setEditText(QString());
    ComKj->blockSignals(false);
    readModel();
}

void frmCx::ComKj_Change(const QString& text) {
    // Setting the text below raises editTextChanged again, and normalising_ makes that nested call
    // return at once. NormalizeKj's result replaces the text only when it differs, and the cursor
    // moves to the end either way.
    if (normalising_) return;
    const QString t = freebusy::NormalizeKj(text);
    QLineEdit* edit = ComKj->lineEdit();
    normalising_ = true;
    if (t != text) edit->setText(t);
    edit->setCursorPosition(static_cast<int>(edit->text().size()));
    normalising_ = false;
    questionChanged();
}

// Each click handler titles the query from its own option and the current choice in the other
// pair; for example, 上课 with 教师 checked gives 上课教师查询.
void frmCx::OptYk_Click() {
    Ncx->setTitle(OptJs->isChecked() ? QStringLiteral("上课教师查询") : QStringLiteral("上课班级查询"));
}
void frmCx::OptWk_Click() {
    Ncx->setTitle(OptJs->isChecked() ? QStringLiteral("空闲教师查询") : QStringLiteral("空闲班级查询"));
}
void frmCx::OptJs_Click() {
    Ncx->setTitle(OptYk->isChecked() ? QStringLiteral("上课教师查询") : QStringLiteral("空闲教师查询"));
}
void frmCx::OptBj_Click() {
    Ncx->setTitle(OptYk->isChecked() ? QStringLiteral("上课班级查询") : QStringLiteral("空闲班级查询"));
}

void frmCx::SetQueryCaption(const QString& caption) {
    Ncx->setTitle(caption);
}

void frmCx::SetOption(const QString& optionName, bool value) {
    struct Opt {
        QRadioButton* button;
        void (frmCx::*click)();
    };
    const Opt all[] = {{OptYk, &frmCx::OptYk_Click},
                       {OptWk, &frmCx::OptWk_Click},
                       {OptJs, &frmCx::OptJs_Click},
                       {OptBj, &frmCx::OptBj_Click}};
    for (const Opt& o : all) {
        // Names are matched against the buttons' object names, ignoring case; an unknown name
        // changes nothing.
        if (o.button->objectName().compare(optionName, Qt::CaseInsensitive) != 0) continue;
        // setChecked raises toggled but not clicked, so without the explicit call below the title
        // would not follow.
        if (value) {
            o.button->setChecked(true);
            (this->*o.click)(); // selecting an option runs its click
        } else if (o.button->isChecked()) {
            // an option of a pair can be cleared by code alone
            o.button->setAutoExclusive(false);
            o.button->setChecked(false);
            o.button->setAutoExclusive(true);
        }
        return;
    }
}

void frmCx::cmdCx_Click() {
    // without a model whose week can be used Kjs says nothing: the query tells why
    if (kjsRead_ && freebusy::PeriodTooLarge(ComKj->currentText(), Kjs)) {
        // The refused question leaves no recorded answer, so Reload will not ask it again.
        answered_.reset();
        lstCx->ClearItems(); // a refused question answers nothing
        ui::MsgBox(freebusy::kPeriodMessage, ui::vbExclamation, kHint);
        ComKj->setFocus();
        return;
    }
    const freebusy::QueryRequest q = shownQuestion();
    NCCx->setTitle(freebusy::ListTitle(q.kind));
    Ncx->setTitle(freebusy::QueryTitle(q.kind));
    QueryKb(q.xn, q.xq, q.pkName, q.date, q.kind, q.period);
}

void frmCx::QueryKb(const QString& xn, const QString& xq, const QString& pkName, const QDate& date, int kind,
                    const QString& period) {
    answer(freebusy::QueryRequest{xn, xq, pkName, date, kind, period}, true);
}

bool frmCx::answer(const freebusy::QueryRequest& q, bool tell) {
    // Cleared before asking, so any refusal leaves answered_ empty; only a success records q.
    answered_.reset();
    const auto r = freebusy::QueryKb(Cnn, q);
    if (!r) {
        if (r.message().isEmpty()) return false; // nothing to do
        lstCx->ClearItems();                     // the headers stay
        if (tell) ui::MsgBox(r.message(), ui::vbInformation, kHint);
        return false;
    }
    SetColumns(q.kind);
    // Updates stay off while every row is added and the columns are fitted, and are turned back on
    // before the question is recorded.
    lstCx->setUpdatesEnabled(false);
    for (const QStringList& row : r.value())
        lstCx->AddItem(row); // in the order a column click sorted the list in, once one has
    lstCx->FitColumns();     // as designed, unless the texts need more
    lstCx->setUpdatesEnabled(true);
    answered_ = q;
    return true;
}
