/*
 * A rights editor: a user tree (TV) on the left and a checkbox list (lstinfo) on the right, filled
 * by GetInfo from users::BuildUserTree. Picking or expanding a node runs listNode, which lists a
 * module's or role's entries or, for a user, each right with its stored grant ticked. grants_ then
 * records those ticks with Mark, so later changes count as unsaved input. 保存 writes the current
 * user's ticks with rights::SaveGrants and 清除权限 removes them with ClearGrants; both recover
 * through showGone when the user has been deleted meanwhile. 权限复核 imports right items from a file
 * picked through a replaceable FileChooser.
 */
#include "shell/windows/frmSetUser.h"

#include "shell/Globals.h"
#include "shell/windows/ListSort.h"
#include "shell/RightsAdmin.h"
#include "shell/windows/UserTreeView.h"
#include "shell/Users.h"
#include "shell/windows/frmYHGL.h"
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "ui/Keys.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

using namespace usertree;

namespace {

const QString kClearedText = QStringLiteral(
    "清除完毕，该用户已不能使用任何受权限控制的功能，请立即为该用户重新设置权限，或将其直接删除！");

// A function-local static, so one chooser serves every instance; while it is empty, importRights
// falls back to QFileDialog.
frmSetUser::FileChooser& chooser() {
    static frmSetUser::FileChooser f;
    return f;
}

// "*.dat|*.dat|*.acc|*.acc" (description|pattern pairs) in the dialog's own form.
QString dialogFilter(const QString& filter) {
    // Pairs are read two at a time and an odd piece at the end is dropped: "a|b|c" gives "a (b)",
    // and "*.dat|*.dat|*.acc|*.acc" gives "*.dat (*.dat);;*.acc (*.acc)".
    const QStringList p = filter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < p.size(); i += 2)
        out << p[i] + " (" + p[i + 1] + ")";
    return out.join(QStringLiteral(";;"));
}

db::Variant nodeValue(const QTreeWidgetItem* n, int role) {
    // Reads the node's column-0 data for that role as a db::Variant.
    return db::Variant::fromQVariant(n->data(0, role));
}
} // namespace

void frmSetUser::SetFileChooser(FileChooser f) {
    chooser() = std::move(f);
}

frmSetUser::frmSetUser() {
    setObjectName(QStringLiteral("frmSetUser"));
    setWindowTitle(QStringLiteral("用户设置"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    resize(ui::Tw(10800), ui::Tw(7200));
    QStyle* st = QApplication::style();

    // Two bands: the captioned toolbar and the image toolbar.
    CoolBar1 = new QWidget(this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    Tbar = new QToolBar(CoolBar1);
    Tbar->setObjectName(QStringLiteral("Tbar"));
    Tbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Every command has a key, shown in its tool tip; 清除权限's tip says
    // what it does.
    struct Command {
        const char* caption;
        QKeySequence key;
        const char* tip;
    };
    // These actions get no object name; TbarClick dispatches on the caption, so these captions and
    // the strings compared there must match.
    for (const Command& c : {Command{"用户管理", QKeySequence(Qt::CTRL | Qt::Key_U), ""},
                             Command{"显示模式", QKeySequence(Qt::CTRL | Qt::Key_M), ""},
                             Command{"权限复核", QKeySequence(Qt::CTRL | Qt::Key_O), ""},
                             Command{"清除权限", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete),
                                     "将用户所有权限设置从库中清除，这样可以重新设置其权限"}}) {
        QAction* a = Tbar->addAction(QString::fromUtf8(c.caption));
        ui::SetShortcut(a, c.key, QString::fromUtf8(c.tip));
    }
    Tbar1 = new QToolBar(CoolBar1);
    Tbar1->setObjectName(QStringLiteral("Tbar1"));
    struct Button {
        const char* key;
        const char* tip;
        QStyle::StandardPixmap icon;
        QKeySequence shortcut;
    };
    for (const Button& b :
         {Button{"ischeck", "全部选中", QStyle::SP_DialogApplyButton, QKeySequence(Qt::CTRL | Qt::Key_A)},
          Button{"nocheck", "全部取消", QStyle::SP_DialogCancelButton,
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
          Button{"refresh", "刷新", QStyle::SP_BrowserReload, QKeySequence(Qt::Key_F5)},
          Button{"save", "保存", QStyle::SP_DialogSaveButton, QKeySequence(Qt::CTRL | Qt::Key_S)},
          Button{"close", "关闭", QStyle::SP_DialogCloseButton, QKeySequence(Qt::CTRL | Qt::Key_W)}}) {
        QAction* a = Tbar1->addAction(st->standardIcon(b.icon), QString::fromUtf8(b.tip));
        // Tbar1Click dispatches on this object name, not on the visible caption.
        a->setObjectName(QString::fromLatin1(b.key));
        ui::SetShortcut(a, b.shortcut);
    }
    auto* bands = new QVBoxLayout(CoolBar1);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(0);
    bands->addWidget(Tbar);
    bands->addWidget(Tbar1);

    CoolBar2 = new QWidget(this);
    CoolBar2->setObjectName(QStringLiteral("CoolBar2"));
    CoolBar2->setFixedHeight(ui::Tw(600));
    Pic = new QLabel(CoolBar2);
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setFixedSize(ui::Tw(4800), ui::Tw(540));
    Image1 = new QLabel(Pic);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(st->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(32, 32));
    auto* caption = new QLabel(QStringLiteral("用户权限设置"), Pic);
    // Pixel offset that puts the caption beside the image.
    caption->move(40, 8);

    // The splitter: its second contained control is pane 1 (InvertControls),
    // so the list goes in first and the tree stands on the left.
    resizer = new Resizer(this);
    resizer->setObjectName(QStringLiteral("Resizer"));
    lstinfo = new ui::ListView(resizer);
    lstinfo->setObjectName(QStringLiteral("lstinfo"));
    lstinfo->SetCheckboxes(true);
    lstinfo->AddColumn(QStringLiteral("权限名称"), 200);
    lstinfo->AddColumn(QStringLiteral("权限内容"), 320);
    // A right-click on the list opens pop2 at the pointer, through the customContextMenuRequested
    // connection below.
    lstinfo->setContextMenuPolicy(Qt::CustomContextMenu);
    TV = new ui::TreeView(resizer);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setGeometry(0, 0, ui::Tw(3000), 100);
    resizer->SetBorderStyle(0);
    resizer->SetInvertControls(true);

    SBar = new QStatusBar(this);
    SBar->setObjectName(QStringLiteral("SBar"));
    SBar->setSizeGripEnabled(false);

    pop2 = new QMenu(this);
    pop2->setObjectName(QStringLiteral("pop2"));
    Mviewicon = pop2->addAction(QStringLiteral("大图标显示"));
    MviewSmall = pop2->addAction(QStringLiteral("小图标显示"));
    Mviewgrid = pop2->addAction(QStringLiteral("列表显示"));
    MviewReport = pop2->addAction(QStringLiteral("详细资料显示"));
    kkdk = pop2->addSeparator();
    Mopen = pop2->addAction(QStringLiteral("打开"));
    Mviewicon->setObjectName(QStringLiteral("Mviewicon"));
    MviewSmall->setObjectName(QStringLiteral("MviewSmall"));
    Mviewgrid->setObjectName(QStringLiteral("Mviewgrid"));
    MviewReport->setObjectName(QStringLiteral("MviewReport"));
    kkdk->setObjectName(QStringLiteral("kkdk"));
    Mopen->setObjectName(QStringLiteral("Mopen"));

    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addWidget(CoolBar1);
    all->addWidget(CoolBar2);
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(ui::Tw(50), 0, 0, 0);
    middle->addWidget(resizer);
    all->addLayout(middle, 1);
    all->addWidget(SBar);

    ui::OnSignal(Tbar, &QToolBar::actionTriggered, this, [this](QAction* a) { TbarClick(a->text()); });
    ui::OnSignal(Tbar1, &QToolBar::actionTriggered, this,
                 [this](QAction* a) { Tbar1Click(a->objectName()); });
    ui::OnSignal(TV, &ui::TreeView::NodeClick, this, [this](ui::TreeNode* n) { TV_NodeClick(n); });
    // a node expanded is listed as a click lists it, and selected
    ui::OnSignal(TV, &ui::TreeView::Expand, this, [this](ui::TreeNode* n) { TV->ClickNode(n); });
    // The ticks of the user listed are input until 保存: a node picked, 刷新
    // and every way of closing the window ask before they drop them.
    grants_ = ui::ShownInput([this] {
        ui::ShownInput::State ticks;
        for (int i = 0; i < lstinfo->Count(); ++i) {
            const ui::ListItem* it = lstinfo->Item(i);
            if (rights::IsRightItemTag(ui::ListView::TagText(it)))
                ticks.insert(ui::ListView::TagText(it), ui::ListView::Checked(it) ? "1" : "0");
        }
        return ticks;
    });
    TV->SetPickReplacesInput(grants_);
    // Escape consults grants_.Changed(), so unsaved ticks are not dropped silently.
    ui::CloseOnEscape(this, [this] { return grants_.Changed(); });
    ui::OnSignal(lstinfo, &ui::ListView::ItemDblClick, this, [this](ui::ListItem*) { lstinfo_DblClick(); });
    connect(lstinfo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pop2->popup(lstinfo->viewport()->mapToGlobal(p)); });
    SortOnHeadingClick(lstinfo);
    ui::OnSignal(Mviewicon, &QAction::triggered, this, [this] { SetView(0); });
    ui::OnSignal(MviewSmall, &QAction::triggered, this, [this] { SetView(1); });
    ui::OnSignal(Mviewgrid, &QAction::triggered, this, [this] { SetView(2); });
    ui::OnSignal(MviewReport, &QAction::triggered, this, [this] { SetView(3); });
    ui::OnSignal(Mopen, &QAction::triggered, this, [this] { lstinfo_DblClick(); });

    // Run under ui::Guard so that a database error while building the tree is reported instead of
    // leaving the constructor.
    ui::Guard([this] { GetInfo(); });
    TV->setFocus(); // the window opens on the users to pick from
}

frmSetUser::~frmSetUser() {
    // ImportRights opens rightsFile_ and leaves it open; it is closed here with the window.
    rightsFile_.Close();
}

void frmSetUser::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // keeps the picture centred in its band
    Pic->move(qMax(0, (CoolBar2->width() - Pic->width()) / 2), 0);
}

void frmSetUser::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The splitter width is set on the first show only, so later shows keep a width the user
    // dragged.
    if (!shown_) {
        shown_ = true;
        resizer->SetControl1Size(3000); // the tree's first width, in twips
    }
}

void frmSetUser::GetInfo() {
    const auto nodes = users::BuildUserTree(Cnn, users::TagStyle::RightsEditor);
    // The list is emptied because its rows belong to nodes about to be replaced.
    lstinfo->ClearItems();
    usertree::Fill(TV, nodes);
}

QTreeWidgetItem* frmSetUser::NodeByKey(const QString& key) const {
    return usertree::NodeByKey(TV, key);
}

void frmSetUser::TV_NodeClick(QTreeWidgetItem* node) {
    if (node) listNode(node);
}

void frmSetUser::listNode(QTreeWidgetItem* node) {
    lstinfo->ClearItems();
    if (!node) return;
    const QString key = node->data(0, KeyRole).toString();
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    // The prefix of the node key picks the source: module and role nodes list child entries, and a
    // user node lists its rights with ticks.
    switch (users::KindOfKey(key)) {
    case users::NodeKind::Module:
        for (const users::NodeItem& i : users::ModuleNodeItems(Cnn, nodeValue(node, QxRole), key))
            lstinfo->AddItem(i.text, i.tag)->setIcon(0, icon);
        break;
    case users::NodeKind::Role:
        for (const users::NodeItem& i :
             users::RoleNodeItems(Cnn, nodeValue(node, QxRole), nodeValue(node, AdminRole), key))
            lstinfo->AddItem(i.text, i.tag)->setIcon(0, icon);
        break;
    case users::NodeKind::User: {
        const db::Variant userId = nodeValue(node, UserIdRole);
        for (const rights::RightRow& r : rights::RightsOfUser(Cnn, userId)) {
            ui::ListItem* it = lstinfo->AddItem({r.title, r.detail}, rights::RightItemTag(r.id, userId));
            it->setIcon(0, icon);
            ui::ListView::SetChecked(it, r.granted);
        }
        // A user's rows are rights, which 打开 (lstinfo_DblClick) ignores.
        Mopen->setEnabled(false);
        break;
    }
    case users::NodeKind::Other:
        break;
    }
    grants_.Mark(); // the user's stored grants
}

// Module and role rows carry the key of a tree node as their tag; a double-click selects that node
// and lists it. Right rows and unknown keys do nothing.
void frmSetUser::lstinfo_DblClick() {
    ui::ListItem* it = lstinfo->SelectedItem();
    if (!it) return;
    const QString tag = ui::ListView::TagText(it);
    if (rights::IsRightItemTag(tag)) return;
    auto* node = static_cast<ui::TreeNode*>(NodeByKey(tag));
    if (!node) return;
    TV->scrollToItem(node);
    TV->ClickNode(node); // selected and listed
}

void frmSetUser::SetView(int mode) {
    view_ = mode;
    // Only mode 3 shows the header and the columns after the first; mode 0 alone uses 32×32 icons,
    // the others 16×16.
    const bool report = mode == 3;
    lstinfo->header()->setVisible(report);
    for (int c = 1; c < lstinfo->ColumnCount(); ++c)
        lstinfo->setColumnHidden(c, !report);
    lstinfo->setIconSize(mode == 0 ? QSize(32, 32) : QSize(16, 16));
}

void frmSetUser::TbarClick(const QString& caption) {
    // Errors of these commands are shown and end the command.
    ui::Guard(
        [&] {
            if (caption == QStringLiteral("用户管理"))
                userManager();
            else if (caption == QStringLiteral("显示模式"))
                showViewMenu();
            else if (caption == QStringLiteral("权限复核"))
                importRights();
            else if (caption == QStringLiteral("清除权限"))
                clearRights();
        },
        QStringLiteral("提示"), ui::vbInformation);
}

void frmSetUser::Tbar1Click(const QString& key) {
    // ischeck and nocheck tick or untick every row shown; 刷新 reloads the tree only when the user
    // agrees to drop unsaved ticks.
    if (key == QStringLiteral("ischeck"))
        for (int i = 0; i < lstinfo->Count(); ++i)
            ui::ListView::SetChecked(lstinfo->Item(i), true);
    else if (key == QStringLiteral("nocheck"))
        for (int i = 0; i < lstinfo->Count(); ++i)
            ui::ListView::SetChecked(lstinfo->Item(i), false);
    else if (key == QStringLiteral("refresh")) {
        if (ui::MayDropInput(grants_)) GetInfo();
    } else if (key == QStringLiteral("save"))
        save();
    else if (key == QStringLiteral("close"))
        close();
}

// 显示模式 shows its menu at the pointer when clicked; by its key, below its
// button.
void frmSetUser::showViewMenu() {
    QWidget* button = nullptr;
    for (QAction* a : Tbar->actions())
        if (a->text() == QStringLiteral("显示模式")) button = Tbar->widgetForAction(a);
    // No button found, or the pointer over it, means a mouse click: the menu opens at the pointer.
    // Otherwise it was the shortcut, and the menu opens under the button's lower-left corner.
    if (!button || button->rect().contains(button->mapFromGlobal(QCursor::pos()))) {
        pop2->popup(QCursor::pos());
        return;
    }
    pop2->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void frmSetUser::userManager() {
    auto& f = ui::Instance<frmYHGL>();
    ui::ShowModal(&f);
    ui::Unload(&f); // loaded afresh at its next showing
}

void frmSetUser::save() {
    QTreeWidgetItem* node = TV->currentItem();
    // Nothing happens when the list is empty, no node is current, or the current node's key does
    // not start with "us".
    if (lstinfo->Count() < 1 || !node) return;
    if (!node->data(0, KeyRole).toString().startsWith(QStringLiteral("us"))) return;
    const db::Variant userId = nodeValue(node, UserIdRole);
    std::vector<rights::Grant> grants;
    for (int i = 0; i < lstinfo->Count(); ++i) {
        const QString tag = ui::ListView::TagText(lstinfo->Item(i));
        // only right items of the selected user (the list shows nothing else after a user node)
        if (!rights::IsRightItemTag(tag) || rights::TagUserId(tag) != userId.toString()) return;
        grants.push_back({rights::TagItemId(tag), ui::ListView::Checked(lstinfo->Item(i))});
    }
    // The user's id and displayed name go to SaveGrants together.
    const sys::Status saved = rights::SaveGrants(Cnn, {userId, node->text(0)}, grants);
    if (saved.gone()) {
        showGone(node, saved.message());
        return;
    }
    if (!saved) {
        ui::MsgBox(saved.message(), ui::vbExclamation, QStringLiteral("提示"));
        return;
    }
    // Marked before the message, so the saved ticks no longer count as unsaved.
    grants_.Mark();
    ui::MsgBox(QStringLiteral("保存完毕!"), ui::vbExclamation, QStringLiteral("保存"));
}

// The user listed was deleted meanwhile (in 用户管理 or by another program):
// said, and the tree shown as it now stands, on the user's role, whose users
// are listed; the ticks, which belong to no user any more, go with the list.
void frmSetUser::showGone(QTreeWidgetItem* node, const QString& message) {
    // The role key is read while node still belongs to the tree, before GetInfo refills it.
    const QString role = node->parent() ? node->parent()->data(0, KeyRole).toString() : QString();
    ui::MsgBox(message, ui::vbExclamation, ui::WarnTitle);
    GetInfo();
    auto* parent = static_cast<ui::TreeNode*>(NodeByKey(role));
    if (!parent) return; // the role went with its last user
    TV->scrollToItem(parent);
    TV->SetCurrentNode(parent);
}

QString frmSetUser::ClearQuestion(const QString& user) {
    // %1 takes the user's name as shown in the tree.
    return QStringLiteral("您将清除用户“%1”的全部权限设置。\n清除后该用户不能使用任何受权限控制的功能。\n"
                          "是否清除？")
        .arg(user);
}

void frmSetUser::clearRights() {
    QTreeWidgetItem* node = TV->currentItem();
    if (!node) {
        ui::MsgBox(QStringLiteral("请选中一个指定的用户"), ui::vbInformation, QStringLiteral("提示"));
        return;
    }
    // Here the "us" prefix is compared without letter case; a node that is not a user is ignored
    // silently.
    if (!node->data(0, KeyRole).toString().startsWith(QStringLiteral("us"), Qt::CaseInsensitive)) return;
    // 否 the default: one key must not clear what the user may do
    if (!ui::AskBeforeLoss(ClearQuestion(node->text(0)), ui::vbQuestion, QStringLiteral("提示"))) return;
    const sys::Result<int64_t> cleared =
        rights::ClearGrants(Cnn, {nodeValue(node, UserIdRole), node->text(0)});
    if (cleared.gone()) {
        showGone(node, cleared.message());
        return;
    }
    if (!cleared) {
        ui::MsgBox(cleared.message(), ui::vbExclamation, QStringLiteral("提示"));
        return;
    }
    // The list is then rebuilt, so the cleared grants show unticked and become the new baseline.
    ui::MsgBox(kClearedText, ui::vbCritical, QStringLiteral("严重警告"));
    listNode(node);
}

void frmSetUser::importRights() {
    // A set chooser gets the raw "|" filter; the file dialog gets it converted by dialogFilter.
    const QString path =
        chooser() ? chooser()(this, kRightsFilter)
                  : QFileDialog::getOpenFileName(this, QString(), QString(), dialogFilter(kRightsFilter));
    if (path.isEmpty()) return; // cancelled
    ImportRights(path);
}

void frmSetUser::ImportRights(const QString& path) {
    // imported turns true only when the guarded block runs to its end. A failed ImportRightItems
    // shows its own message, and a thrown error is shown by ui::Guard, so 复核完成 appears only after
    // a real import.
    bool imported = false;
    ui::Guard(
        [&] {
            rights::OpenRightsFile(rightsFile_, path, QString());
            const auto r = rights::ImportRightItems(rightsFile_, Cnn);
            if (!r) {
                ui::MsgBox(r.message(), ui::vbExclamation, QStringLiteral("提示"));
                return;
            }
            imported = true;
        },
        QStringLiteral("提示"), ui::vbInformation);
    if (!imported) return;
    ui::MsgBox(QStringLiteral("复核完成！"), ui::vbInformation, QStringLiteral("提示"));
}
