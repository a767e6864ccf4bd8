#pragma once
#include "ui/WindowsOnly.h"
// Commands that open windows: tabbed windows opened on a page, the check
// before the adjustment window, the presets of the free/busy query window.
#include "shell/Commands.h"
#include "school/Model.h"
#include "sys/Result.h"

#include <QString>
#include <functional>
#include <vector>

class QTabWidget;
class QWidget;

// ---- tabbed windows -----------------------------------------------------------
// A window with a tab control that commands open on a given page. The window
// class derives from QWidget and from this interface.
class TabbedWindow {
  public:
    virtual ~TabbedWindow() = default;
    // Shows the given page of the tab control (counting from 0) without
    // running the tab procedure. Without its own, the page of the tab control
    // given to BindTabs.
    virtual void SetPage(int page);
    // The window's public tab procedure, told which page was shown before.
    virtual void TabClick(int previousTab) = 0;
    // The control of the page shown where the user starts: the field to type
    // in, or the list to pick from. The window opens with the focus there,
    // and a page shown again (its tab picked, unless the user goes on along
    // the tab bar; a command that opens it) puts it there.
    // Without its own: none, the window's first control takes the focus.
    virtual QWidget* StartControl() const { return nullptr; }

  protected:
    // Follows the window's tab control: a page the user picks runs TabClick,
    // through the error guard, with the page shown before it.
    void BindTabs(QTabWidget* tabs);

  private:
    QTabWidget* tabs_ = nullptr;
    int shownTab_ = 0;
};

// Sets the page, runs the tab procedure with previous page 0, then shows the
// window modeless and brings it to the front with the focus on the page's
// start control - in that order on every use.
// w must implement TabbedWindow.
void OpenOnPage(QWidget* w, int page);
// Sets the page and shows the window modeless without running the tab
// procedure. w must implement TabbedWindow.
void OpenPageOnly(QWidget* w, int page);
// Shows a window modeless and brings it to the front (a loaded window is
// shown again as it was, a minimized one in the state it had before it was
// minimized; one that follows the database catches up first). A tabbed
// window shown anew has the focus on its page's start control.
void ShowModeless(QWidget* w);

// Registers the command of a tabbed window opened on a page: the guard when
// asked for, then OpenOnPage (or OpenPageOnly when tabProcedure is false).
// window returns the window's one instance (e.g. &ui::Instance<frmSZ>()).
void RegisterPageCommand(const QString& menuName, std::function<QWidget*()> window, int page, bool guard,
                         bool tabProcedure = true);

// ---- the current model ------------------------------------------------------------
// The current model as stored now, with a usable week when asked for; when
// there is none, the reason is told (information icon) under the title given.
[[nodiscard]] sys::Result<school::Model> CurrentModelTold(bool withWeek,
                                                          const QString& title = QStringLiteral("提示"));

// ---- 课表调整 ---------------------------------------------------------------------
// The check before the adjustment window opens, run instead of the guard
// (register 课表调整 without guard): when a model is chosen DlgOk becomes
// True, otherwise the model chooser asks; then the current model must be found
// with a usable week, else the reason is told (提示), and must have teaching
// weekdays, else "您当前选择的学年学期没有任何设置，请选择一个正确的排课" (提示).
// True when the window may open.
bool KbTzCheck();

// ---- the free/busy query window ------------------------------------------------
// The query window implements this beside QWidget: the caption of its frame
// Ncx, and its option buttons OptYk, OptWk, OptJs and OptBj by name (setting
// one True runs its click handling as a user's click would).
class QueryWindow {
  public:
    virtual ~QueryWindow() = default;
    virtual void SetQueryCaption(const QString& caption) = 0;
    virtual void SetOption(const QString& optionName, bool value) = 0;
};

struct QueryPreset {
    QString menuName; // M_KxJs, M_KxBj, M_SkJs, M_SkBj
    QString caption;  // the caption of Ncx
    QString true1, true2, false1, false2;
};
const std::vector<QueryPreset>& QueryPresets();
// Shows w modeless, then writes the preset of menuName: the caption, the two
// options set True, then the two set False. Unknown menu names only show it.
// w must implement QueryWindow.
void OpenQueryPreset(QWidget* w, const QString& menuName);
// Registers the four query commands (guarded) on the query window.
void RegisterQueryCommands(std::function<QWidget*()> window);
