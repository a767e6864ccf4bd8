#pragma once
#include "ui/WindowsOnly.h"
// The about box: title, version, the contact text and System Information.
#include <QDialog>

class QLabel;
class QPushButton;

class FrmAbout : public QDialog {
    Q_OBJECT
  public:
    FrmAbout(); // loads the window

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QPushButton* Cmdok = nullptr;
    QPushButton* cmdSysInfo = nullptr;

  public slots:
    // Starts the system-information program named in the settings, or says
    // that it is not available.
    void StartSysInfo();
};

// The contact text of the settings; "\n" in it starts a new line.
QString ContactText();
