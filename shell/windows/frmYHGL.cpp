#include "shell/windows/frmYHGL.h"

#include "shell/Globals.h"
#include "shell/windows/UserTreeView.h"
#include "shell/Users.h"
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "ui/Keys.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace usertree;

namespace {
const QString kTitle = QStringLiteral("提示");

void info(const QString& text) {
    ui::MsgBox(text, ui::vbInformation, kTitle);
}
} // namespace

frmYHGL::frmYHGL() {
    setObjectName(QStringLiteral("frmYHGL"));
    setWindowTitle(QStringLiteral("用户管理"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(ui::Tw(10500), ui::Tw(6600));

    Frame1 = new QGroupBox(QStringLiteral("用户列表"), this);
    Frame2 = new QGroupBox(QStringLiteral("用户信息"), this);
    Frame3 = new QGroupBox(this);
    Frame4 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame4->setObjectName(QStringLiteral("Frame4"));

    TV = new ui::TreeView(Frame1);
    TV->setObjectName(QStringLiteral("TV"));
    (new QVBoxLayout(Frame1))->addWidget(TV);

    lstUserXI = new ui::ListView(Frame2);
    lstUserXI->setObjectName(QStringLiteral("lstUserXI"));
    (new QVBoxLayout(Frame2))->addWidget(lstUserXI);

    txtYHBH = new QLineEdit(Frame3);
    txtYHXM = new QLineEdit(Frame3);
    txtYHMM = new QLineEdit(Frame3);
    txtYHMM->setEchoMode(QLineEdit::Password);
    // the number is the stored user's, shown from the list: 修改信息 changes
    // the user shown, never one whose number was typed
    txtYHBH->setReadOnly(true);
    comGLQX = new QComboBox(Frame3);
    comYHQX = new QComboBox(Frame3);
    txtYHBH->setObjectName(QStringLiteral("txtYHBH"));
    txtYHXM->setObjectName(QStringLiteral("txtYHXM"));
    txtYHMM->setObjectName(QStringLiteral("txtYHMM"));
    comGLQX->setObjectName(QStringLiteral("comGLQX"));
    comYHQX->setObjectName(QStringLiteral("comYHQX"));
    auto* fields = new QFormLayout(Frame3);
    fields->addRow(QStringLiteral("用户编号"), txtYHBH);
    fields->addRow(QStringLiteral("用户姓名"), txtYHXM);
    fields->addRow(QStringLiteral("用户密码"), txtYHMM);
    fields->addRow(QStringLiteral("管理权限"), comGLQX);
    fields->addRow(QStringLiteral("用户权限"), comYHQX);

    NBtXG = new QPushButton(QStringLiteral("修改信息"), Frame4);
    NBtSc = new QPushButton(QStringLiteral("删除用户"), Frame4);
    NBtTj = new QPushButton(QStringLiteral("添加用户"), Frame4);
    NBtFh = new QPushButton(QStringLiteral("返回"), Frame4);
    NBtXG->setObjectName(QStringLiteral("NBtXG"));
    NBtSc->setObjectName(QStringLiteral("NBtSc"));
    NBtTj->setObjectName(QStringLiteral("NBtTj"));
    NBtFh->setObjectName(QStringLiteral("NBtFh"));
    auto* buttons = new QHBoxLayout(Frame4);
    buttons->addWidget(NBtXG);
    buttons->addWidget(NBtSc);
    buttons->addWidget(NBtTj);
    buttons->addWidget(NBtFh);

    auto* right = new QVBoxLayout;
    right->addWidget(Frame2, 1);
    right->addWidget(Frame3);
    right->addWidget(Frame4);
    auto* all = new QHBoxLayout(this);
    all->addWidget(Frame1, 1);
    all->addLayout(right, 2);

    // what is typed or chosen in the user's fields is input until a command
    // saves it: a user picked, a node picked (whose list shows its first
    // user) and every way of closing the window ask before they drop it
    form_ = ui::ShownInput([this] {
        return QStringList{txtYHBH->text(), txtYHXM->text(), txtYHMM->text(), comGLQX->currentText(),
                           comYHQX->currentText()};
    });
    TV->SetPickReplacesInput(form_);
    lstUserXI->SetPickReplacesInput(form_);
    // Esc closes it as 返回 does; every way out asks while the fields hold input
    ui::CloseOnEscape(this, [this] { return form_.Changed(); });
    ui::OnSignal(TV, &ui::TreeView::NodeClick, this, [this](ui::TreeNode* node) { TV_NodeClick(node); });
    ui::OnSignal(lstUserXI, &ui::ListView::ItemClick, this, [this](ui::ListItem*) { lstUserXI_Click(); });
    ui::OnSignal(NBtTj, &QPushButton::clicked, this, [this] { NBtTj_Click(); });
    ui::OnSignal(NBtXG, &QPushButton::clicked, this, [this] { NBtXG_Click(); });
    ui::OnSignal(NBtSc, &QPushButton::clicked, this, [this] { NBtSc_Click(); });
    ui::OnSignal(NBtFh, &QPushButton::clicked, this, [this] { close(); });
    // Enter in the last field adds: the one command that changes no user already stored
    ui::SetDefaultButton(Frame3, NBtTj);

    ui::Guard([this] {
        comb();
        GetInfo();
        LstInit();
    });
    form_.Mark(); // an empty form
    // the window opens adding: no user highlighted, the fields empty, the
    // focus in the first one a new user is typed into
    txtYHXM->setFocus();
}

void frmYHGL::comb() {
    comYHQX->clear();
    comYHQX->addItem(users::kUserText);
    comYHQX->addItem(users::kAdminText);
    comYHQX->setCurrentIndex(-1);
    comGLQX->clear();
    comGLQX->addItems(users::ModuleTexts(Cnn));
    comGLQX->setCurrentIndex(-1);
}

void frmYHGL::LstInit() {
    lstUserXI->ClearColumns();
    for (const char* h : {"用户编号", "用户姓名", "用户密码", "管理权限", "用户权限"})
        lstUserXI->AddColumn(QString::fromUtf8(h));
}

void frmYHGL::txtclear() {
    txtYHBH->clear();
    txtYHXM->clear();
    txtYHMM->clear();
}

void frmYHGL::GetInfo() {
    const auto nodes = users::BuildUserTree(Cnn, users::TagStyle::UserManager);
    lstUserXI->ClearItems();
    usertree::Fill(TV, nodes);
}

QTreeWidgetItem* frmYHGL::NodeByKey(const QString& key) const {
    return usertree::NodeByKey(TV, key);
}

void frmYHGL::TV_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    listUsers(node);
    lstUserXI->SelectFirst();
}

void frmYHGL::listUsers(const QTreeWidgetItem* node) {
    const auto rows = users::UsersForNode(Cnn, node->text(0));
    lstUserXI->ClearItems();
    for (const users::UserRow& r : rows) {
        ui::ListItem* it = lstUserXI->AddItem(r.id.toString(), r.id.toString());
        lstUserXI->SetSubItem(it, 1, r.name);
        lstUserXI->SetSubItem(it, 2, users::kPasswordMask); // never the stored password
        lstUserXI->SetSubItem(it, 3, r.qx);
        lstUserXI->SetSubItem(it, 4, r.admin.isNull() ? QString() : users::RoleText(r.admin));
    }
}

QString frmYHGL::shownName() const {
    const ui::ListItem* it = lstUserXI->SelectedItem();
    return it && ui::ListView::Text(it) == txtYHBH->text() ? ui::ListView::SubItem(it, 1) : QString();
}

void frmYHGL::lstUserXI_Click() {
    ui::ListItem* it = lstUserXI->SelectedItem();
    if (!it) {
        info(QStringLiteral("请选择一个用户"));
        return;
    }
    txtYHBH->setText(ui::ListView::Text(it));
    txtYHXM->setText(ui::ListView::SubItem(it, 1));
    txtYHMM->clear(); // a stored password is never shown; empty keeps it
    const int q = comGLQX->findText(ui::ListView::SubItem(it, 3));
    if (q >= 0) comGLQX->setCurrentIndex(q);
    const int r = comYHQX->findText(ui::ListView::SubItem(it, 4));
    if (r >= 0) comYHQX->setCurrentIndex(r);
    form_.Mark();
}

void frmYHGL::apply(const sys::Status& r) {
    if (r.gone()) {
        // the user shown was deleted meanwhile: said, the fields as they
        // are, the list as it now stands
        ui::MsgBox(r.message(), ui::vbExclamation, ui::WarnTitle);
        if (const QTreeWidgetItem* node = TV->currentItem())
            lstUserXI->Relist([this, node] { listUsers(node); });
        return;
    }
    if (users::ClearsName(r)) txtYHXM->clear();
    if (!r.message().isEmpty()) info(r.message());
    if (!r.focus().isEmpty())
        if (auto* w = findChild<QWidget*>(r.focus())) w->setFocus();
    if (r.ok()) {
        txtclear();
        form_.Mark(); // saved
        GetInfo();
        // the form is empty again, ready for the next user: what is typed
        // now is that user's name
        txtYHXM->setFocus(Qt::OtherFocusReason);
    }
}

void frmYHGL::NBtTj_Click() {
    apply(users::AddUser(Cnn, txtYHXM->text(), txtYHMM->text(), comGLQX->currentText(),
                         comYHQX->currentText()));
}

void frmYHGL::NBtXG_Click() {
    apply(users::ChangeUser(Cnn, txtYHBH->text(), txtYHXM->text(), txtYHMM->text(), comGLQX->currentText(),
                            comYHQX->currentText(), users::kInstalledStrength, shownName()));
}

void frmYHGL::NBtSc_Click() {
    ui::ListItem* it = lstUserXI->Count() > 0 ? lstUserXI->SelectedItem() : nullptr;
    if (!it) {
        info(QStringLiteral("请选择要删除的用户!"));
        return;
    }
    const QString name = ui::ListView::SubItem(it, 1);
    apply(users::DeleteUser(
        Cnn, ui::ListView::Text(it),
        [&] { return ui::AskBeforeLoss(QStringLiteral("你确定要删除") + name + QStringLiteral("用户吗?")); },
        name));
}
