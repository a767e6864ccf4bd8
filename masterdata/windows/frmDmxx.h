#pragma once
#include "ui/WindowsOnly.h"
// The code-table window: one page per code table, a record list with the
// placeholder row "添加新记录", an edit box, and 确定/删除/刷新 for the page shown.
#include "shell/windows/WindowCommands.h"
#include "ui/Forms.h"
#include "ui/ListView.h"
#include "sys/Result.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <array>

class frmDmxx : public QWidget, public TabbedWindow {
    Q_OBJECT
  public:
    frmDmxx();

    QTabWidget* Stab;
    ui::ListView *lstZwJb, *lstZc, *lstFl, *lstJb, *LstJyz;
    QLineEdit *txtZwJb, *txtZc, *txtFl, *txtJb, *TxtJyz;
    QPushButton* NiceButton6; // 确定
    QPushButton* NiceButton5; // 删除
    QPushButton* NiceButton4; // 刷新

    // The tab procedure: refills the list of the page shown and leaves it
    // adding (the placeholder row highlighted, a value typed kept).
    void Stab_Click(int PreviousTab);
    void TabClick(int previousTab) override { Stab_Click(previousTab); }
    // The edit box of the page shown.
    QWidget* StartControl() const override;

    void NiceButton6_Click(); // 确定
    void NiceButton5_Click(); // 删除
    void NiceButton4_Click(); // 刷新

    // Asked by 删除 about the value of the field named (否 the default).
    static QString DeleteQuestion(const QString& field, const QString& value);

    ui::ListView* List(int page) const { return lists_[page]; }
    QLineEdit* Box(int page) const { return boxes_[page]; }
    // Some page's edit box holds a value typed and not saved. Every close of
    // the window asks before it drops it then, and so do a value row picked
    // in that page's list and 刷新.
    bool Unsaved() const;

  protected:
    void closeEvent(QCloseEvent* e) override; // closing unloads the window

  private:
    void listClick(int page, ui::ListItem* it);
    void emptyBox(int page);
    void toAdding(int page);
    void toPlaceholder(int page);
    void refill(int page);
    void showAsStored(int page);
    void told(int page, const sys::Status& r);
    std::array<ui::ListView*, 5> lists_{};
    std::array<QLineEdit*, 5> boxes_{};
    // each edit box as a list click or a command last left it
    std::array<ui::ShownInput, 5> shown_{};
};
