/*
 * Builds the main window from MainMenuTable and ToolbarTable and gives each menu item and tool
 * button a handler that runs its command by name. After building it applies the user's rights and
 * which commands exist. Tool buttons carry their key in the kToolbarKeyProperty property;
 * ToolButton finds them by it, and MenuItem skips any action that has it. For the window's whole
 * life Timer1 refreshes the clock panel each second and Timer2 types the slogan into panel 2 one
 * character per 50 ms. Closing the window always goes through QuitProgram.
 */
#include "shell/windows/frmMain.h"

#include "shell/Commands.h"
#include "shell/Globals.h"
#include "shell/KcbCheck.h"
#include "shell/MainMenus.h"
#include "shell/ProgramExit.h"
#include "shell/Rights.h"
#include "shell/windows/RightsApply.h"
#include "sys/System.h"
#include "ui/Forms.h"
#include "ui/Guard.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

// Timer2_Timer shows the first n characters of this text, with n cycling from 1 to 100.
const QString frmMain::Slogan =
    QStringLiteral("Tolvane·全智能排课专家：祝您工作顺利！:)======>开心才会幸福！");

namespace {
// Keeps the tool tip of a button that has none from falling back to its caption.
class NoToolTip : public QObject {
  public:
    using QObject::QObject;
    // Returning true only for tool-tip events swallows them; every other event passes through to
    // the button.
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::ToolTip; }
};

QStyle::StandardPixmap iconFor(const QString& key) {
    static const QHash<QString, QStyle::StandardPixmap> icons = {
        {"M_XnXq", QStyle::SP_DirOpenIcon},
        {"M_Zw", QStyle::SP_FileDialogDetailedView},
        {"M_Jsxx", QStyle::SP_FileDialogInfoView},
        {"M_Jxjh", QStyle::SP_FileDialogListView},
        {"M_PkJh", QStyle::SP_FileDialogNewFolder},
        {"M_Jbsz", QStyle::SP_BrowserReload},
        {"M_Qw", QStyle::SP_DialogApplyButton},
        {"M_Jsxd", QStyle::SP_DialogNoButton},
        {"M_Xk", QStyle::SP_DialogResetButton},
        {"M_BjSz", QStyle::SP_DialogDiscardButton},
        {"M_Kcxd", QStyle::SP_FileDialogContentsView},
        {"M_KsPk", QStyle::SP_MediaPlay},
        {"M_KbTz", QStyle::SP_ArrowRight},
        {"M_JsZhkb", QStyle::SP_FileIcon},
        {"M_bjZhkb", QStyle::SP_FileLinkIcon},
        {"M_Kxjs", QStyle::SP_FileDialogStart},
        {"M_KxBj", QStyle::SP_FileDialogToParent},
        {"M_Close", QStyle::SP_DialogCloseButton},
    };
    // A key missing from the table gets the plain file icon.
    return icons.value(key, QStyle::SP_FileIcon);
}
} // namespace

frmMain::frmMain() {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tolvane"));
    resize(ui::Tw(12000), ui::Tw(8000));
    buildMenus();
    buildToolbar();
    Ima = new QLabel(this);
    Ima->setObjectName(QStringLiteral("Ima"));
    Ima->setAlignment(Qt::AlignCenter);
    Ima->setText(QStringLiteral("Tolvane\n全智能排课系统"));
    Ima->setStyleSheet(QStringLiteral(
        "QLabel#Ima { color: #ffffff; font-size: 40px; font-weight: bold;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1d4f91, stop:1 #6fa8dc); }"));
    setCentralWidget(Ima);
    buildStatusBar();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(50);
    connect(Timer2, &QTimer::timeout, this, &frmMain::Timer2_Timer);

    // formLoad runs before the timers start, so the clock panel stays empty until Timer1's first
    // tick one second later.
    formLoad();
    Timer1->start();
    Timer2->start();
}

void frmMain::buildMenus() {
    QMenu* menu = nullptr;
    // The table must begin with a Menu entry, because each Separator and Item goes into the last
    // Menu seen and menu starts as nullptr.
    for (const MenuEntry& e : MainMenuTable()) {
        switch (e.kind) {
        case MenuEntry::Menu:
            menu = menuBar()->addMenu(e.caption);
            menu->setObjectName(e.name);
            menu->menuAction()->setObjectName(e.name);
            break;
        case MenuEntry::Separator: {
            QAction* s = menu->addSeparator();
            s->setObjectName(e.name);
            break;
        }
        case MenuEntry::Item: {
            QAction* a = menu->addAction(e.caption);
            a->setObjectName(e.name);
            if (!e.shortcut.isEmpty()) a->setShortcut(QKeySequence(e.shortcut));
            const QString name = e.name;
            // The name is captured by value, so the handler does not depend on the table entry it
            // came from.
            connect(a, &QAction::triggered, this, [this, name] { MenuClick(name); });
            break;
        }
        }
    }
}

void frmMain::buildToolbar() {
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // One filter, owned by the window, serves every button that has no tip.
    auto* noTip = new NoToolTip(this);
    for (const ToolButtonEntry& b : ToolbarTable()) {
        QAction* a = Toolbar1->addAction(style()->standardIcon(iconFor(b.key)), b.caption);
        a->setProperty(kToolbarKeyProperty, b.key);
        // A tool button shows the action's icon text, which Qt makes from its
        // text without the trailing dots ("退出..." would read "退出"); given
        // as it is, the button keeps its caption through every change.
        a->setIconText(b.caption);
        a->setToolTip(b.tip);
        if (b.tip.isEmpty()) {
            // The filter goes on the button widget, since that is where tool-tip events arrive.
            if (QWidget* w = Toolbar1->widgetForAction(a)) w->installEventFilter(noTip);
        }
        const QString key = b.key;
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
}

void frmMain::buildStatusBar() {
    SBar = new QStatusBar(this);
    SBar->setObjectName(QStringLiteral("SBar"));
    setStatusBar(SBar);
    // Panels 1 to 4 hold the welcome text, the slogan, the log-in time and the clock; they share
    // the bar's width in the ratio 3:4:2:1, so the welcome panel gets 3 parts in 10.
    const int stretch[4] = {3, 4, 2, 1};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(SBar);
        panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        SBar->addPermanentWidget(panels_[i], stretch[i]);
    }
}

void frmMain::formLoad() {
    // the load goes on whatever the rights lookup meets
    ui::GuardQuiet(QStringLiteral("主窗口加载：设置权限"), [this] { SetRights(Toolbar1, this); });
    ui::GuardQuiet(QStringLiteral("主窗口加载：命令状态"), [this] { applyCommandStates(); });
    panels_[0]->setText(QStringLiteral("欢迎您回来，亲爱的[") + UserName +
                        QStringLiteral("]，您的用户级别为:") + UserJb);
    const QDateTime now = sys::Now();
    panels_[2]->setText(QStringLiteral("登陆时间:") + sys::GeneralDateTime(now));
    Inidh();
}

// A menu item or button runs only when its command exists; a button that runs
// another item's command needs the rights of both.
void frmMain::applyCommandStates() {
    for (const MenuEntry& e : MainMenuTable()) {
        if (e.kind != MenuEntry::Item) continue;
        // Menu items are only ever switched off here, so an item that SetRights disabled stays
        // disabled.
        if (QAction* a = MenuItem(e.name); a && !CommandRegistered(e.name)) a->setEnabled(false);
    }
    for (const ToolButtonEntry& b : ToolbarTable()) {
        QAction* a = ToolButton(b.key);
        if (!a) continue;
        bool on = a->isEnabled() && CommandRegistered(b.runs);
        // A button that runs a different command (compared without letter case) stays on only if
        // GetRight grants that command. on is set false first, so a failed lookup leaves the
        // button off.
        if (on && b.runs.compare(b.key, Qt::CaseInsensitive) != 0) {
            on = false;
            ui::GuardQuiet(QStringLiteral("读取权限 ") + b.runs, [&] { on = GetRight(Cnn, b.runs, 0); });
        }
        a->setEnabled(on);
    }
}

void frmMain::Inidh() {
    EnsurePlanRestrictionColumns(Cnn);
}

QAction* frmMain::MenuItem(const QString& name) const {
    for (QAction* a : findChildren<QAction*>(name))
        if (!a->property(kToolbarKeyProperty).isValid()) return a;
    return nullptr;
}

QAction* frmMain::ToolButton(const QString& key) const {
    for (QAction* a : Toolbar1->actions())
        if (a->property(kToolbarKeyProperty).toString() == key) return a;
    return nullptr;
}

QString frmMain::PanelText(int panel) const {
    // Panels are numbered from 1; panel 1 is panels_[0], and anything outside 1..4 gives an empty
    // string.
    if (panel < 1 || panel > 4) return QString();
    return panels_[panel - 1]->text();
}

void frmMain::MenuClick(const QString& name) {
    ui::Guard([&] { RunCommand(name); });
}

// A toolbar command stops quietly at the failing step; the error goes to
// standard error.
void frmMain::Toolbar1_ButtonClick(const QString& key) {
    ui::GuardQuiet(QStringLiteral("工具栏按钮 ") + key, [&] {
        const QString cmd = ToolbarCommand(key);
        // An empty command name from ToolbarCommand makes the click do nothing.
        if (!cmd.isEmpty()) RunCommand(cmd);
    });
}

void frmMain::Timer1_Timer() {
    // The time is read afresh on each tick, so a late tick still shows the right time.
    panels_[3]->setText(sys::ClockText(sys::Now().time()));
}

void frmMain::Timer2_Timer() {
    // The counter cycles 1..100, and any value outside that range restarts it at 1. A full cycle
    // takes 100 × 50 ms = 5 s. Once the counter passes the slogan's length the full text stays
    // until the wrap.
    if (sloganCounter_ >= 100 || sloganCounter_ < 1)
        sloganCounter_ = 1;
    else
        ++sloganCounter_;
    if (sloganCounter_ <= Slogan.size()) panels_[1]->setText(Slogan.left(sloganCounter_));
}

void frmMain::closeEvent(QCloseEvent* e) {
    e->ignore(); // the program ends, or goes on with its window
    QuitProgram();
}

void QuitProgram() {
    if (ui::AskBeforeQuitting()) ExitProgram();
}
