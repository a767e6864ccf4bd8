#pragma once
#include "ui/WindowsOnly.h"
// The main window: menu bar, toolbar, status bar with the welcome text, the
// typed-in slogan, the log-in time and the clock.
#include <QMainWindow>
#include <QString>

class QAction;
class QLabel;
class QStatusBar;
class QTimer;
class QToolBar;

class frmMain : public QMainWindow {
    Q_OBJECT
  public:
    frmMain();

    // Adds the integer columns lpcs and lpjs to sz_jxjh when they are missing.
    void Inidh();

    // The menu item or separator with that object name (nullptr if none);
    // top-level menus are found by their menu action.
    QAction* MenuItem(const QString& name) const;
    // The toolbar button with that key (exact), nullptr if none.
    QAction* ToolButton(const QString& key) const;
    // Text of status bar panel 1..4.
    QString PanelText(int panel) const;

    static const QString Slogan;

    QToolBar* Toolbar1 = nullptr;
    QLabel* Ima = nullptr;
    QStatusBar* SBar = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

  public slots:
    // Runs the command of a menu item; an error ends the program with its text.
    void MenuClick(const QString& name);
    // Runs the command of the toolbar button with that key (letter case
    // ignored); every error is ignored.
    void Toolbar1_ButtonClick(const QString& key);
    void Timer1_Timer();
    void Timer2_Timer();

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void formLoad();
    void applyCommandStates();

    QLabel* panels_[4] = {};
    int sloganCounter_ = 0;
};

// The program's 退出 and the main window's close: ends the program
// (ExitProgram) once every window that holds input not yet saved has been
// asked about it as its own close would ask (ui::AskBeforeQuitting); a 否
// keeps that window and the program running. The signals that end the
// program do not ask.
void QuitProgram();
