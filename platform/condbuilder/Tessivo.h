#pragma once
#include "ui/WindowsOnly.h"
// The condition builder control: given a recordset (S_Rs) and prepared by
// IniWhere, it lets the user put together a condition over the recordset's
// columns, one term per row (并且/或者, column, comparison, value), and
// returns it in S_Where. Its 完成 button raises WhereOk.
#include "condbuilder/Condition.h"

#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class Tessivo : public QWidget {
    Q_OBJECT
  public:
    explicit Tessivo(QWidget* parent = nullptr);

    // The recordset whose columns may be filtered; it belongs to the caller
    // and must outlive the builder's use of it (until IniWhere is called
    // again, Reset, or the host unloads).
    const db::Recordset* S_Rs = nullptr;
    void SetRs(const db::Recordset& rs) { S_Rs = &rs; }

    // Prepares the builder from S_Rs: its columns and types, no terms.
    void IniWhere();
    // Forgets the recordset and every term.
    void Reset();

    // The condition the user built; empty when there are no terms or when a
    // term is not valid (Check tells why).
    cond::Where S_Where() const;
    // True when every term is valid; otherwise the message for the user.
    bool Check(QString* error = nullptr) const;

    const std::vector<cond::Column>& Columns() const { return columns_; }
    std::vector<cond::Term> Terms() const;

    // ---- rows (also used by tests and code) -----------------------------------------
    int TermCount() const;
    // Adds a row; returns its index. An unknown column name leaves the first column.
    int AddTerm(const cond::Term& t);
    void AddTerm() { AddTerm(cond::Term{}); }
    void RemoveTerm(int row);
    void ClearTerms();

    // Controls.
    QTableWidget* grdTerms = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdDone = nullptr;
    QLabel* lblWhere = nullptr;

  signals:
    void WhereOk();

  private:
    struct Row {
        QComboBox* join;
        QComboBox* column;
        QComboBox* op;
        QComboBox* value;
    };
    void fillValues(int row);
    void fitColumns();
    void showPreview();
    void done();

    std::vector<cond::Column> columns_;
    std::vector<Row> rows_;
};
