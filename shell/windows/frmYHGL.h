#pragma once
#include "ui/WindowsOnly.h"
// The user manager "用户管理": the user tree, the list of the clicked node's
// users, and the fields to add, change and delete a user.
#include "shell/Users.h"
#include "ui/ListView.h"
#include "ui/TreeView.h"
#include "ui/ShownInput.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

class frmYHGL : public QWidget {
    Q_OBJECT
  public:
    frmYHGL();

    void GetInfo();  // rebuilds the user tree and empties the user list
    void LstInit();  // the five column headers of the user list
    void comb();     // fills the two drop-down lists
    void txtclear(); // empties the id, name and password boxes

    // The tree node with that key (nullptr when there is none).
    QTreeWidgetItem* NodeByKey(const QString& key) const;

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    ui::TreeView* TV = nullptr;
    ui::ListView* lstUserXI = nullptr;
    QLineEdit* txtYHBH = nullptr;
    QLineEdit* txtYHXM = nullptr;
    QLineEdit* txtYHMM = nullptr;
    QComboBox* comGLQX = nullptr;
    QComboBox* comYHQX = nullptr;
    QPushButton* NBtXG = nullptr; // 修改信息
    QPushButton* NBtSc = nullptr; // 删除用户
    QPushButton* NBtTj = nullptr; // 添加用户
    QPushButton* NBtFh = nullptr; // 返回

    // Handlers (also what the controls' events run).
    void TV_NodeClick(QTreeWidgetItem* node);
    void lstUserXI_Click();
    void NBtTj_Click();
    void NBtXG_Click();
    void NBtSc_Click();

  private:
    ui::ShownInput form_; // the user's fields as a pick or a command left them
    // Lists the users of the node.
    void listUsers(const QTreeWidgetItem* node);
    // The name of the user shown (the highlighted row whose number the form
    // holds); "" when none is.
    QString shownName() const;
    // Shows a result's message, moves the focus it names; a done edit empties the boxes and reloads the tree.
    void apply(const sys::Status& r);
};
