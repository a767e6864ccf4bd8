#include "masterdata/windows/frmDmxx.h"

#include "masterdata/CodeTables.h"
#include "shell/Globals.h"
#include "shell/Helpers.h"
#include "shell/windows/ListFill.h"
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "ui/Keys.h"
#include "ui/MsgBox.h"

#include <QCloseEvent>

#include <algorithm>

#include <QHBoxLayout>
#include <QVBoxLayout>

frmDmxx::frmDmxx() {
    setObjectName(QStringLiteral("frmDmxx"));
    setWindowTitle(QStringLiteral("代码信息"));
    ui::CloseOnEscape(this, [this] { return Unsaved(); });
    resize(ui::Tw(6600), ui::Tw(6300));

    auto* v = new QVBoxLayout(this);
    Stab = new QTabWidget(this);
    Stab->setObjectName(QStringLiteral("Stab"));
    v->addWidget(Stab, 1);
    const char* listNames[] = {"lstZwJb", "lstZc", "lstFl", "lstJb", "LstJyz"};
    const char* boxNames[] = {"txtZwJb", "txtZc", "txtFl", "txtJb", "TxtJyz"};
    for (int p = 0; p < 5; ++p) {
        const CodeTable& t = CodeTables()[p];
        auto* page = new QWidget(Stab);
        auto* pv = new QVBoxLayout(page);
        auto* row = new QHBoxLayout();
        auto* lbl = new QLabel(t.field, page);
        auto* box = new QLineEdit(page);
        box->setObjectName(QString::fromLatin1(boxNames[p]));
        row->addWidget(lbl);
        row->addWidget(box, 1);
        auto* lst = new ui::ListView(page);
        lst->setObjectName(QString::fromLatin1(listNames[p]));
        pv->addLayout(row);
        pv->addWidget(lst, 1);
        Stab->addTab(page, t.tabCaption);
        lists_[p] = lst;
        boxes_[p] = box;
        shown_[p] = ui::ShownInput([box] { return QStringList{box->text()}; });
        // a value row picked puts its value in the box: a value typed asks
        // first; the placeholder row picked keeps it (it belongs to no value yet)
        lst->SetPickReplacesInput(shown_[p]);
        lst->SetPickKeepsInput([](QTreeWidgetItem* picked) { return IsPlaceholder(picked); });
        ui::OnSignal(lst, &ui::ListView::ItemClick, this, [this, p](ui::ListItem* it) { listClick(p, it); });
    }
    lstZwJb = lists_[0];
    lstZc = lists_[1];
    lstFl = lists_[2];
    lstJb = lists_[3];
    LstJyz = lists_[4];
    txtZwJb = boxes_[0];
    txtZc = boxes_[1];
    txtFl = boxes_[2];
    txtJb = boxes_[3];
    TxtJyz = boxes_[4];

    auto* buttons = new QHBoxLayout();
    NiceButton6 = new QPushButton(QStringLiteral("确定"), this);
    NiceButton5 = new QPushButton(QStringLiteral("删除"), this);
    NiceButton4 = new QPushButton(QStringLiteral("刷新"), this);
    NiceButton6->setObjectName(QStringLiteral("NiceButton6"));
    NiceButton5->setObjectName(QStringLiteral("NiceButton5"));
    NiceButton4->setObjectName(QStringLiteral("NiceButton4"));
    buttons->addStretch(1);
    buttons->addWidget(NiceButton6);
    buttons->addWidget(NiceButton5);
    buttons->addWidget(NiceButton4);
    v->addLayout(buttons);

    ui::OnSignal(NiceButton6, &QPushButton::clicked, this, [this] { NiceButton6_Click(); });
    ui::OnSignal(NiceButton5, &QPushButton::clicked, this, [this] { NiceButton5_Click(); });
    ui::OnSignal(NiceButton4, &QPushButton::clicked, this, [this] { NiceButton4_Click(); });
    // Enter in a page's edit box presses 确定
    ui::SetDefaultButton(this, NiceButton6);
    BindTabs(Stab);
    // the window's load fills nothing: the lists are filled by the tab procedure and 刷新
}

// The page shown (the window opened on it, its tab, the menu command that
// brings the window to the front) is listed anew and left adding: the
// placeholder row highlighted, a value typed in the box kept, so that nothing
// asks and what is typed at once changes no stored value.
void frmDmxx::Stab_Click(int PreviousTab) {
    Q_UNUSED(PreviousTab);
    const int p = Stab->currentIndex();
    if (p < 0 || p >= 5) return;
    const CodeTable& t = CodeTables()[p];
    viewlst(" 1=1 ", t.table, lists_[p], ViewlstOption::CodeTable, ViewlstHighlight::None);
    toPlaceholder(p);
}

// 刷新 lists the page anew and shows its first value; a value typed in the
// box asks first, and 否 keeps the page as it is.
void frmDmxx::refill(int p) {
    if (!ui::MayDropInput(shown_[p])) return;
    const CodeTable& t = CodeTables()[p];
    viewlst(" 1=1 ", t.table, lists_[p], ViewlstOption::CodeTable);
}

// The list as the values now stand, after a command found its value gone:
// the value the box showed is highlighted no more, and the page is left
// adding, as when it opens: 添加新记录 highlighted, a value typed kept in the
// box to be added, a value that only showed the one gone cleared.
void frmDmxx::showAsStored(int p) {
    const CodeTable& t = CodeTables()[p];
    lists_[p]->Relist(
        [&] { viewlst(" 1=1 ", t.table, lists_[p], ViewlstOption::CodeTable, ViewlstHighlight::None); });
    if (!lists_[p]->SelectedItem()) toPlaceholder(p);
}

QWidget* frmDmxx::StartControl() const {
    const int p = Stab->currentIndex();
    return p >= 0 && p < 5 ? boxes_[p] : nullptr;
}

// A value row puts its value in the box. The placeholder row means adding:
// a value typed in the box stays to be added, a value that only showed a
// stored one is cleared.
void frmDmxx::listClick(int page, ui::ListItem* it) {
    if (!it) return;
    if (IsPlaceholder(it)) {
        if (shown_[page].Changed()) return;
        boxes_[page]->clear();
    } else {
        boxes_[page]->setText(ui::ListView::Text(it));
    }
    shown_[page].Mark();
}

// The page's edit box emptied by a command: nothing typed is left in it.
void frmDmxx::emptyBox(int page) {
    boxes_[page]->clear();
    shown_[page].Mark();
}

// The page left adding: the box emptied and the placeholder row highlighted,
// so that no value row stands highlighted over a box that does not show it.
void frmDmxx::toAdding(int page) {
    emptyBox(page);
    toPlaceholder(page);
}

// The placeholder row highlighted (none when the list has none).
void frmDmxx::toPlaceholder(int page) {
    ui::ListView* lst = lists_[page];
    ui::ListItem* last = lst->Count() > 0 ? lst->Item(lst->Count() - 1) : nullptr;
    lst->SetSelectedItem(IsPlaceholder(last) ? last : nullptr);
}

QString frmDmxx::DeleteQuestion(const QString& field, const QString& value) {
    return QStringLiteral("您将永久删除%1“%2”，删除后不能恢复。\n是否删除？").arg(field, value);
}

bool frmDmxx::Unsaved() const {
    return std::any_of(shown_.begin(), shown_.end(), [](const ui::ShownInput& s) { return s.Changed(); });
}

void frmDmxx::NiceButton6_Click() {
    const int p = Stab->currentIndex();
    if (p < 0 || p >= 5) return;
    const CodeTable& t = CodeTables()[p];
    ui::ListView* lst = lists_[p];
    QLineEdit* box = boxes_[p];
    ui::ListItem* sel = lst->SelectedItem();
    if (!sel) {
        ui::MsgBox(QStringLiteral("请先选择要修改的%1或“%2”!").arg(t.field, kPlaceholderText),
                   ui::vbExclamation, QStringLiteral("提示"));
        return;
    }
    const QString value = box->text();

    if (IsPlaceholder(sel)) { // adding
        if (IsBlank(value)) {
            ui::MsgBox(QStringLiteral("请填写") + t.field + QStringLiteral("!"), ui::vbInformation,
                       QStringLiteral("提示"));
            box->setFocus();
            return;
        }
        if (CodeValueExists(Cnn, t, value)) {
            ui::MsgBox(QStringLiteral("已用相同的记录!"), ui::vbInformation, QStringLiteral("提示"));
            emptyBox(p);
            return;
        }
        if (value == kPlaceholderText) return; // the placeholder's text is never a value
        const QString id = AddCodeValue(Cnn, t, value);
        // the placeholder row becomes the new value's row; a new placeholder follows
        sel->setText(0, value);
        ui::ListView::SetTag(sel, id);
        ui::ListView::SetForeColor(sel, 0, QColor(Qt::black));
        ui::ListItem* ph = lst->AddItem(kPlaceholderText, kPlaceholderTag);
        ui::ListView::SetForeColor(ph, 0, QColor(255, 0, 0));
        toAdding(p);
        box->setFocus();
        return;
    }

    // changing the selected value
    if (IsBlank(value)) return;
    if (value == kPlaceholderText) return; // refused as a value
    if (CodeValueExists(Cnn, t, value)) {
        ui::MsgBox(QStringLiteral("已用相同的记录!"), ui::vbInformation, QStringLiteral("提示"));
        toAdding(p);
        return;
    }
    if (!AskChangeRecord()) return;
    if (const sys::Status r = ChangeCodeValue(Cnn, t, ui::ListView::Text(sel), value); !r) return told(p, r);
    sel->setText(0, value);
    toAdding(p);
}

// A write refused because its value is gone: said under "警告", the list
// shown as it now stands, the box as it was.
void frmDmxx::told(int p, const sys::Status& r) {
    ui::MsgBox(r.message(), r.gone() ? ui::vbExclamation : ui::vbInformation,
               r.gone() ? ui::WarnTitle : QStringLiteral("提示"));
    if (r.gone()) showAsStored(p);
}

// 删除 asks first, 否 the default: one key on the focused button must not
// delete a value. The page is left adding. With no row highlighted it says
// which to pick.
void frmDmxx::NiceButton5_Click() {
    const int p = Stab->currentIndex();
    if (p < 0 || p >= 5) return;
    const CodeTable& t = CodeTables()[p];
    ui::ListItem* sel = lists_[p]->SelectedItem();
    if (!sel) {
        ui::MsgBox(QStringLiteral("请先选择要删除的%1!").arg(t.field), ui::vbExclamation,
                   QStringLiteral("提示"));
        return;
    }
    if (IsPlaceholder(sel)) return; // 添加新记录 stands for no value
    if (!ui::AskBeforeLoss(DeleteQuestion(t.field, ui::ListView::Text(sel)), ui::vbQuestion,
                           QStringLiteral("提示")))
        return;
    if (const sys::Status r = DeleteCodeValue(Cnn, t, ui::ListView::Text(sel)); !r) return told(p, r);
    lists_[p]->RemoveItem(sel);
    toAdding(p);
}

void frmDmxx::NiceButton4_Click() {
    const int p = Stab->currentIndex();
    if (p >= 0 && p < 5) refill(p);
}

void frmDmxx::closeEvent(QCloseEvent* e) {
    // a closed window is discarded: the next opening loads it afresh
    e->accept();
    deleteLater();
}
