#pragma once
#include "ui/WindowsOnly.h"
// The rights editor "用户设置": the user tree, the right items of the chosen
// user with a check box each, saving and clearing a user's grants, importing
// right items from a rights-definition file, and the way to the user manager.
// Every toolbar command has a key, shown in its tool tip.
#include "shell/windows/Resizer.h"
#include "db/Connection.h"
#include "ui/ListView.h"
#include "ui/ShownInput.h"
#include "ui/TreeView.h"

#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class QTreeWidgetItem;

class frmSetUser : public QWidget {
    Q_OBJECT
  public:
    frmSetUser();
    ~frmSetUser() override;

    // Rebuilds the user tree and empties the list.
    void GetInfo();

    // The file-open dialog of 权限复核: returns the chosen file, "" when
    // cancelled. Tests replace it so that nothing blocks.
    using FileChooser = std::function<QString(QWidget* parent, const QString& filter)>;
    static void SetFileChooser(FileChooser f); // nullptr restores the dialog
    static inline const QString kRightsFilter = QStringLiteral("*.dat|*.dat|*.acc|*.acc");

    // ---- controls --------------------------------------------------------------------
    QWidget* CoolBar1 = nullptr;
    QToolBar* Tbar = nullptr;  // 用户管理, 显示模式, 权限复核, 清除权限
    QToolBar* Tbar1 = nullptr; // ischeck, nocheck, refresh, save, close
    QWidget* CoolBar2 = nullptr;
    QLabel* Pic = nullptr;
    QLabel* Image1 = nullptr;
    Resizer* resizer = nullptr; // the splitter (named "Resizer")
    ui::TreeView* TV = nullptr;
    ui::ListView* lstinfo = nullptr;
    QStatusBar* SBar = nullptr;
    QMenu* pop2 = nullptr;
    QAction* Mviewicon = nullptr;
    QAction* MviewSmall = nullptr;
    QAction* Mviewgrid = nullptr;
    QAction* MviewReport = nullptr;
    QAction* kkdk = nullptr;
    QAction* Mopen = nullptr;

    // ---- commands (what the buttons, menus and events run) -----------------------------
    void TbarClick(const QString& caption); // buttons of Tbar, by caption
    void Tbar1Click(const QString& key);    // buttons of Tbar1, by key
    void TV_NodeClick(QTreeWidgetItem* node);
    void lstinfo_DblClick();
    void ImportRights(const QString& path); // 权限复核 with the chosen file
    void SetView(int mode);                 // 0 large icons, 1 small icons, 2 list, 3 report
    int View() const { return view_; }

    QTreeWidgetItem* NodeByKey(const QString& key) const;
    // Asked by 清除权限 about the user named (否 the default).
    static QString ClearQuestion(const QString& user);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    void listNode(QTreeWidgetItem* node);
    void save();
    void clearRights();
    void showGone(QTreeWidgetItem* node, const QString& message);
    void importRights();
    void showViewMenu();
    void userManager();

    db::Connection rightsFile_; // the last rights-definition file opened
    ui::ShownInput grants_;     // the ticks of the right items listed
    int view_ = 3;
    bool shown_ = false;
};
