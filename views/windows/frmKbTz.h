#pragma once
#include "ui/WindowsOnly.h"
// 课表调整: the window that holds the adjustment control QV_PkTz (class
// Verdalis of the control library, created by its class id) and binds it to
// the program's connection and the current model when it loads.
#include <QDialog>
#include <QString>
#include <QWidget>
#include "ui/Guard.h"

#include <stdexcept>

class QLabel;
class QLineEdit;
class QPushButton;

class frmKbTz : public QWidget {
    Q_OBJECT
  public:
    // The class id by which the window creates its control.
    static const char* const ControlClassId;

    // The control library is not registered for this program's folder, or
    // cannot be loaded from it; what() is the whole explanation, and the
    // handler that shows it opens KbTzRegisterBox.
    struct ControlUnavailable : ui::SelfShownError {
        explicit ControlUnavailable(const QString& why);
        void Show() const override;
        QString reason; // the registration store's or the loader's words
    };

    // Creates the window with its control; throws ControlUnavailable when the
    // control library is not registered or cannot be loaded.
    frmKbTz();
    // Why the control could not be made, and that the library must be
    // registered with tolvane-regsvr in this program's folder (a copied or
    // moved folder keeps the registration of the old one), with the command:
    // the text as standard error gets it (no word of selecting or of a
    // button, which a terminal does not have).
    static QString ControlUnavailableText(const QString& reason);
    // The line that registers the control library of the program folder
    // dir, as it is pasted into a terminal: into the folder, then the tool
    // with the library, each path in single quotes, so that any shell reads
    // a folder name with blanks, quotes or Chinese characters as it is.
    static QString RegisterLibraryCommand(const QString& dir);

    // The load: QvIni(Cnn, S_Xn, S_Xq, S_PkName, the window, 1) on the control,
    // late-bound. Errors go on to the caller.
    void Form_Load();

    QWidget* QV_PkTz = nullptr;
};

// The box that says why 课表调整 cannot open: the reason, then the command
// that registers the control library on a line of its own, in a field whose
// text is selected and copied as in any text box (复制命令 copies it whole),
// then when to run it. Its words can be selected and copied too.
class KbTzRegisterBox : public QDialog {
    Q_OBJECT
  public:
    explicit KbTzRegisterBox(const QString& reason, QWidget* parent = nullptr);

    QLabel* lblWhy = nullptr;
    QLineEdit* txtCommand = nullptr;
    QLabel* lblWhen = nullptr;
    QPushButton* cmdCopy = nullptr; // 复制命令
    QPushButton* cmdOk = nullptr;   // 确定
};

// The command 课表调整: the check of the model, then a new window, its load
// and the modal showing; the window is gone when it closes. An error leaves
// the window closed and goes on to the caller: from the menu, a control
// library that is not registered or cannot be loaded is told in
// KbTzRegisterBox; from the toolbar, which shows no error, it goes to
// standard error.
void OpenKbTz();
