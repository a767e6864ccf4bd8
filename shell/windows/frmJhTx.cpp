#include "shell/windows/frmJhTx.h"

#include "shell/Globals.h"
#include "shell/windows/ListFill.h"
#include "shell/Models.h"
#include "sys/System.h"
#include "ui/DatePicker.h"
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "ui/Keys.h"

#include <QCloseEvent>
#include "ui/ListView.h"
#include "ui/MsgBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
ui::DatePicker* MakeDatePicker(QWidget* parent, const char* name) {
    auto* d = new ui::DatePicker(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(models::kDateFormat);
    d->setMinimumWidth(ui::Tw(1800));
    return d;
}
} // namespace

frmJhTx::frmJhTx(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmJhTx"));
    setWindowTitle(QStringLiteral("填写计划"));
    ui::CloseOnEscape(this, [this] { return Unsaved(); });
    resize(ui::Tw(9000), ui::Tw(6600));

    Frame1 = new QGroupBox(QStringLiteral("信息设定"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    cmbXn = new QComboBox(Frame1);
    cmbXn->setObjectName(QStringLiteral("cmbXn"));
    cmbXq = new QComboBox(Frame1);
    cmbXq->setObjectName(QStringLiteral("cmbXq"));
    Pkname = new QLineEdit(Frame1);
    Pkname->setObjectName(QStringLiteral("Pkname"));
    DTS = MakeDatePicker(Frame1, "DTS");
    DTE = MakeDatePicker(Frame1, "DTE");
    NiceButton1 = new QPushButton(QStringLiteral("确定"), Frame1);
    NiceButton1->setObjectName(QStringLiteral("NiceButton1"));
    NiceButton4 = new QPushButton(QStringLiteral("刷新"), Frame1);
    NiceButton4->setObjectName(QStringLiteral("NiceButton4"));
    NiceButton5 = new QPushButton(QStringLiteral("删除"), Frame1);
    NiceButton5->setObjectName(QStringLiteral("NiceButton5"));
    lstinfo = new ui::ListView(this);
    lstinfo->setObjectName(QStringLiteral("lstinfo"));

    auto* grid = new QGridLayout;
    const QStringList labels = {QStringLiteral("学    年"), QStringLiteral("学    期"),
                                QStringLiteral("排课名称"), QStringLiteral("开学时间"),
                                QStringLiteral("放假时间")};
    QWidget* fields[] = {cmbXn, cmbXq, Pkname, DTS, DTE};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(new QLabel(labels[i], Frame1), i / 3, (i % 3) * 2);
        grid->addWidget(fields[i], i / 3, (i % 3) * 2 + 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(NiceButton1);
    buttons->addWidget(NiceButton4);
    buttons->addWidget(NiceButton5);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addLayout(grid);
    frameLayout->addLayout(buttons);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Frame1);
    main->addWidget(lstinfo, 1);

    ui::OnSignal(lstinfo, &ui::ListView::ItemClick, this,
                 [this](ui::ListItem* it) { lstinfo_ItemClick(it); });
    // a model picked fills the fields: input not saved asks first; the
    // placeholder row takes what was typed as the model to add
    lstinfo->SetPickReplacesInput(shown_);
    lstinfo->SetPickKeepsInput([](QTreeWidgetItem* it) { return IsPlaceholder(it); });
    ui::OnSignal(NiceButton1, &QPushButton::clicked, this, [this] { NiceButton1_Click(); });
    ui::OnSignal(NiceButton4, &QPushButton::clicked, this, [this] { NiceButton4_Click(); });
    ui::OnSignal(NiceButton5, &QPushButton::clicked, this, [this] { NiceButton5_Click(); });
    ui::SetDefaultButton(this, NiceButton1); // Enter in 放假时间 presses 确定

    // a date typed and not yet read is input as well
    shown_ = ui::ShownInput([this] {
        return QStringList{cmbXn->currentText(), cmbXq->currentText(), Pkname->text(), DTS->ShownText(),
                           DTE->ShownText()};
    });
    Form_Load();
}

void frmJhTx::StartAdding() {
    ToAdding();
    cmbXn->setFocus();
}

void frmJhTx::Form_Load() {
    const QDate today = sys::Today();
    cmbXn->addItems(models::SchoolYears(today));
    cmbXn->setCurrentIndex(-1);
    cmbXq->addItems({QStringLiteral("1"), QStringLiteral("2")});
    cmbXq->setCurrentIndex(-1);
    DTS->setDate(today);
    DTE->setDate(today);
    shown_.Mark(); // an empty form
    FillList();
    StartAdding();
}

// A fill highlights the first row, which the list shows in the fields: what
// 确定 would change is what the user sees.
void frmJhTx::FillList() {
    viewlst(" 1=1 ", QStringLiteral("sz_xn"), lstinfo, ViewlstOption::ModelEditor);
}

void frmJhTx::ToAdding() {
    if (lstinfo->Count() > 0) lstinfo->SetSelectedItem(lstinfo->Item(lstinfo->Count() - 1));
}

QString frmJhTx::ShownName(const QTreeWidgetItem* row) {
    return models::ModelName(ui::ListView::Text(row), ui::ListView::SubItem(row, 1),
                             ui::ListView::SubItem(row, 2));
}

// The model shown was deleted meanwhile: said, and the list shown as it now
// stands, the fields as they are.
void frmJhTx::ShowGone(const QString& message) {
    ui::MsgBox(message, ui::vbExclamation, ui::WarnTitle);
    lstinfo->Relist([this] { FillList(); });
}

void frmJhTx::lstinfo_ItemClick(QTreeWidgetItem* item) {
    if (!item) return;
    if (IsPlaceholder(item)) {
        // what was typed belongs to no model yet: it is the model to add
        if (shown_.Changed()) return;
        cmbXn->setCurrentIndex(cmbXn->count() >= 7 ? 6 : cmbXn->count() - 1);
        cmbXq->setCurrentIndex(0);
        Pkname->clear();
        DTS->setDate(sys::Today());
        DTE->setDate(sys::Today());
        shown_.Mark();
        return;
    }
    const QString xn = ui::ListView::Text(item);
    int i = cmbXn->findText(xn);
    if (i < 0 && !xn.isEmpty()) {
        // a school year outside the offered range: offered as well, so the model can be saved as it is
        cmbXn->addItem(xn);
        i = cmbXn->count() - 1;
    }
    cmbXn->setCurrentIndex(i);
    cmbXq->setCurrentIndex(cmbXq->findText(ui::ListView::SubItem(item, 1)));
    Pkname->setText(ui::ListView::SubItem(item, 2));
    const QDate kx = models::ParseDate(ui::ListView::SubItem(item, 3));
    const QDate fj = models::ParseDate(ui::ListView::SubItem(item, 4));
    if (kx.isValid()) DTS->setDate(kx);
    if (fj.isValid()) DTE->setDate(fj);
    shown_.Mark();
}

void frmJhTx::NiceButton1_Click() {
    // a date typed and not yet read is read first; one that is no date stops here
    if (!DTS->Commit() || !DTE->Commit()) return;
    const models::ModelFields f{cmbXn->currentText(), cmbXq->currentText(), Pkname->text(), DTS->date(),
                                DTE->date()};
    ui::ListItem* sel = lstinfo->SelectedItem();
    const models::EditMode mode = !sel                 ? models::EditMode::NoSelection
                                  : IsPlaceholder(sel) ? models::EditMode::Add
                                                       : models::EditMode::Change;
    const auto r = models::SaveModel(
        Cnn, mode, ui::ListView::TagText(sel), f, [] { return AskChangeRecord(); },
        mode == models::EditMode::Change ? ShownName(sel) : QString());
    if (r.gone()) {
        ShowGone(r.message());
        return;
    }
    if (!r.message().isEmpty()) ui::MsgBox(r.message(), SaveIcon(r.message()), QStringLiteral("提示"));
    if (!r.ok()) return;
    shown_.Mark(); // saved
    FillList();
}

int frmJhTx::SaveIcon(const QString& message) {
    return message == models::kDatesOutOfOrder ? ui::vbExclamation : ui::vbInformation;
}

void frmJhTx::NiceButton4_Click() {
    if (!ui::MayDropInput(shown_)) return; // the fill shows the first model in the fields
    FillList();
}

// 删除 asks first, 否 the default: one key on the focused button must not
// delete a term. The deleted model's row goes from the list and the editor
// is left adding, on the placeholder row. A model deleted meanwhile is said
// to be gone, and the list shown as it now stands.
void frmJhTx::NiceButton5_Click() {
    ui::ListItem* sel = lstinfo->SelectedItem();
    if (!sel || IsPlaceholder(sel)) return;
    const QString name = ShownName(sel);
    const QString question =
        DeleteQuestion(ui::ListView::Text(sel), ui::ListView::SubItem(sel, 1), ui::ListView::SubItem(sel, 2));
    if (!ui::AskBeforeLoss(question, ui::vbQuestion, QStringLiteral("提示"))) return;
    const sys::Status r = models::DeleteModel(Cnn, ui::ListView::TagText(sel), name);
    if (r.gone())
        ShowGone(r.message());
    else if (!r.ok()) {
        ui::MsgBox(r.message(), ui::vbExclamation, QStringLiteral("提示"));
        return;
    } else
        lstinfo->RemoveItem(sel);
    shown_.Mark(); // the deleted model's values are not input to keep
    ToAdding();
}

// What is lost on a short line, the model's name and its term on lines of
// their own: the box breaks no word of them.
QString frmJhTx::DeleteQuestion(const QString& xn, const QString& xq, const QString& name) {
    return QStringLiteral(
               "您将永久删除下面的排课模型，删除后不能恢复：\n“%1”\n（%2学年 第%3学期）\n\n是否删除？")
        .arg(name, xn, xq);
}

void frmJhTx::closeEvent(QCloseEvent* e) {
    // a closed editor is discarded: the next opening loads it afresh
    e->accept();
    deleteLater();
}
