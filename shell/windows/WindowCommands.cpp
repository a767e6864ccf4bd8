#include "shell/windows/WindowCommands.h"

#include "shell/Globals.h"
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "ui/MsgBox.h"
#include "ui/WindowKit.h"

#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <stdexcept>

namespace {
TabbedWindow& tabbed(QWidget* w) {
    auto* t = dynamic_cast<TabbedWindow*>(w);
    if (!t) throw std::logic_error("window has no tab procedure");
    return *t;
}
} // namespace

namespace {
// The focus on the start control of the page a tabbed window shows.
void focusStart(QWidget* w) {
    if (auto* t = dynamic_cast<TabbedWindow*>(w))
        if (QWidget* c = t->StartControl()) c->setFocus(Qt::OtherFocusReason);
}
} // namespace

void TabbedWindow::BindTabs(QTabWidget* tabs) {
    tabs_ = tabs;
    shownTab_ = tabs->currentIndex();
    ui::OnSignal(tabs, &QTabWidget::currentChanged, tabs, [this](int) {
        const int previous = shownTab_;
        shownTab_ = tabs_->currentIndex();
        TabClick(previous);
        // work on the page starts at its start control, unless the user goes
        // from tab to tab on the tab bar itself
        if (!tabs_->tabBar()->hasFocus())
            if (QWidget* c = StartControl()) c->setFocus(Qt::TabFocusReason);
    });
}

void TabbedWindow::SetPage(int page) {
    if (!tabs_) return;
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(page);
    shownTab_ = tabs_->currentIndex();
}

void ShowModeless(QWidget* w) {
    // a minimized window comes back as it stood before: maximized, full
    // screen or normal (the window keeps that state while it is minimized)
    if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    ui::PlaceUnplaced(w);
    const bool shown = w->isVisible();
    if (!shown) focusStart(w);
    w->show();
    w->raise();
    w->activateWindow();
    // a window brought forward catches up with what changed while it stood open
    if (auto* f = dynamic_cast<ui::FollowingWindow*>(w); f && shown) f->CatchUp();
}

void OpenOnPage(QWidget* w, int page) {
    TabbedWindow& t = tabbed(w);
    t.SetPage(page);
    t.TabClick(0);
    // the page shown again, on the same page or another: work starts there
    if (w->isVisible()) focusStart(w);
    ShowModeless(w);
}

void OpenPageOnly(QWidget* w, int page) {
    TabbedWindow& t = tabbed(w);
    const QWidget* start = t.StartControl();
    t.SetPage(page);
    if (w->isVisible() && t.StartControl() != start) focusStart(w); // turned to another page
    ShowModeless(w);
}

void RegisterPageCommand(const QString& menuName, std::function<QWidget*()> window, int page, bool guard,
                         bool tabProcedure) {
    RegisterCommand(
        menuName,
        [window = std::move(window), page, tabProcedure] {
            QWidget* w = window();
            if (tabProcedure)
                OpenOnPage(w, page);
            else
                OpenPageOnly(w, page);
        },
        guard);
}

// ---- the current model ------------------------------------------------------------
sys::Result<school::Model> CurrentModelTold(bool withWeek, const QString& title) {
    sys::Result<school::Model> model = withWeek ? CurrentModelWithWeek() : CurrentModel();
    if (!model) ui::MsgBox(model.message(), ui::vbInformation, title);
    return model;
}

// ---- 课表调整 ---------------------------------------------------------------------
bool KbTzCheck() {
    if (ModelChosen())
        DlgOk = true;
    else if (!XnCheck())
        return false;
    if (!DlgOk) return false;
    const sys::Result<school::Model> model = CurrentModelTold(true);
    if (!model) return false;
    if (model.value().week.value().TeachingDays() > 0) return true;
    ui::MsgBox(QStringLiteral("您当前选择的学年学期没有任何设置，请选择一个正确的排课"), ui::vbInformation,
               QStringLiteral("提示"));
    return false;
}

// ---- the free/busy query window ------------------------------------------------
const std::vector<QueryPreset>& QueryPresets() {
    static const std::vector<QueryPreset> t = {
        {QStringLiteral("M_KxJs"), QStringLiteral("空闲教师查询"), QStringLiteral("OptWk"),
         QStringLiteral("OptJs"), QStringLiteral("OptYk"), QStringLiteral("OptBj")},
        {QStringLiteral("M_KxBj"), QStringLiteral("空闲班级查询"), QStringLiteral("OptWk"),
         QStringLiteral("OptBj"), QStringLiteral("OptYk"), QStringLiteral("OptJs")},
        {QStringLiteral("M_SkJs"), QStringLiteral("上课教师查询"), QStringLiteral("OptYk"),
         QStringLiteral("OptJs"), QStringLiteral("OptWk"), QStringLiteral("OptBj")},
        {QStringLiteral("M_SkBj"), QStringLiteral("上课班级查询"), QStringLiteral("OptYk"),
         QStringLiteral("OptBj"), QStringLiteral("OptWk"), QStringLiteral("OptJs")},
    };
    return t;
}

void OpenQueryPreset(QWidget* w, const QString& menuName) {
    auto* q = dynamic_cast<QueryWindow*>(w);
    if (!q) throw std::logic_error("window has no query presets");
    ShowModeless(w);
    for (const QueryPreset& p : QueryPresets()) {
        if (p.menuName.compare(menuName, Qt::CaseInsensitive) != 0) continue;
        q->SetQueryCaption(p.caption);
        q->SetOption(p.true1, true);
        q->SetOption(p.true2, true);
        q->SetOption(p.false1, false);
        q->SetOption(p.false2, false);
        return;
    }
}

void RegisterQueryCommands(std::function<QWidget*()> window) {
    for (const QueryPreset& p : QueryPresets()) {
        const QString name = p.menuName;
        RegisterCommand(
            name, [window, name] { OpenQueryPreset(window(), name); }, true);
    }
}
