#pragma once
#include "ui/WindowsOnly.h"
// 课表调整: the window that holds the adjustment control QV_PkTz (class
// Verdalis of the control library, created by its class id) and binds it to
// the program's connection and the current model when it loads.
#include <QWidget>

class frmKbTz : public QWidget {
    Q_OBJECT
  public:
    // The class id by which the window creates its control.
    static const char* const ControlClassId;

    // Creates the window with its control; throws an error when the control
    // library is not registered or cannot be loaded, with the reason and
    // what to do (ControlUnavailableText).
    frmKbTz();
    // Why the control could not be made, and that the library must be
    // registered with tolvane-regsvr in this program's folder (a copied or
    // moved folder keeps the registration of the old one).
    static QString ControlUnavailableText(const QString& reason);

    // The load: QvIni(Cnn, S_Xn, S_Xq, S_PkName, the window, 1) on the control,
    // late-bound. Errors go on to the caller.
    void Form_Load();

    QWidget* QV_PkTz = nullptr;
};

// The command 课表调整: the check of the model, then a new window, its load
// and the modal showing; the window is gone when it closes. An error leaves
// the window closed and goes on to the caller.
void OpenKbTz();
