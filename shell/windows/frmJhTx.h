#pragma once
#include "ui/WindowsOnly.h"
// The model editor: adds, changes and deletes scheduling models (sz_xn).
// Modeless; one instance.
#include "ui/DatePicker.h"
#include "ui/Forms.h"

#include <QWidget>

class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
namespace ui {
class ListView;
}
class QTreeWidgetItem;

class frmJhTx : public QWidget {
    Q_OBJECT
  public:
    explicit frmJhTx(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr; // "信息设定"
    QComboBox* cmbXn = nullptr;
    QComboBox* cmbXq = nullptr;
    QLineEdit* Pkname = nullptr;
    ui::DatePicker* DTS = nullptr;      // 开学时间
    ui::DatePicker* DTE = nullptr;      // 放假时间
    QPushButton* NiceButton1 = nullptr; // 确定
    QPushButton* NiceButton4 = nullptr; // 刷新
    QPushButton* NiceButton5 = nullptr; // 删除
    ui::ListView* lstinfo = nullptr;

    // Where the work starts, also when the menu brings the window to the
    // front again: adding (the placeholder row highlighted; what was typed
    // stays, nothing asks), the focus in the first field.
    void StartAdding();

    void lstinfo_ItemClick(QTreeWidgetItem* item);
    void NiceButton1_Click(); // 确定
    // The icon of the box that shows a message of 确定: an exclamation mark
    // for dates out of order, information otherwise.
    static int SaveIcon(const QString& message);
    void NiceButton4_Click(); // 刷新
    void NiceButton5_Click(); // 删除
    // Asked by 删除 about the model of that 学年, 学期 and 排课名称, 否 the default.
    static QString DeleteQuestion(const QString& xn, const QString& xq, const QString& name);
    // How messages name the model of a row: models::ModelName.
    static QString ShownName(const QTreeWidgetItem* row);
    // The edit fields hold what the user typed or chose and 确定 has not
    // saved. Every close of the editor, a model picked and 刷新 ask before
    // they drop it then.
    bool Unsaved() const { return shown_.Changed(); }

  protected:
    void closeEvent(QCloseEvent* e) override; // closing unloads the window

  private:
    void Form_Load();
    void FillList();
    // Where the work starts: the placeholder row highlighted, adding.
    void ToAdding();
    void ShowGone(const QString& message);

    // the edit fields as a list click or a save last left them
    ui::ShownInput shown_;
};
