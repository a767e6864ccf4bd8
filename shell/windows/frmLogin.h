#pragma once
#include "ui/WindowsOnly.h"
// The log-in window, with the panel for changing one's own password.
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmLogin : public QDialog {
    Q_OBJECT
  public:
    frmLogin();

    // Runs 确定 of the log-in mode exactly as a click on Cmdok does.
    void Logins();

    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* Cmdok = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdEdit = nullptr;
    QFrame* Frame2 = nullptr;
    QLineEdit* txtNew = nullptr;
    QLineEdit* txtQr = nullptr;
    QPushButton* cmdOk1 = nullptr;
    QPushButton* cmdFh = nullptr;

    static constexpr int LoginHeight = 2600; // twips
    static constexpr int EditHeight = 4800;  // twips

  public slots:
    void Cmdok_Click();
    void cmdCancel_Click();
    void cmdEdit_Click();
    void cmdFh_Click();
    void cmdOk1_Click();

  protected:
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void setInnerHeight(int twips);
    bool succeeded_ = false;
};

// Shows the log-in window modeless (the start-up window after the splash).
void ShowLoginWindow();
// The start-up windows once the database is open: the splash (modal), then
// the log-in window.
void ShowStartupWindows();
