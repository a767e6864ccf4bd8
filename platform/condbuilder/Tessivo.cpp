/*
 * A widget that edits condition terms as table rows of four choice boxes and shows the resulting
 * condition below the table. rows_ holds the boxes of each table row at the same index, so every
 * row insertion or removal updates both. IniWhere takes columns_ from the recordset, and
 * BuildWhere checks terms against that list. Each edit rebuilds the preview through showPreview.
 * Check and S_Where build the condition afresh from the boxes, and 完成 raises WhereOk only when it
 * builds without error.
 */
#include "condbuilder/Tessivo.h"

#include "ui/MsgBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

Tessivo::Tessivo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Tessivo"));
    grdTerms = new QTableWidget(0, 4, this);
    grdTerms->setObjectName(QStringLiteral("grdTerms"));
    grdTerms->setHorizontalHeaderLabels(
        {QStringLiteral("关系"), QStringLiteral("列"), QStringLiteral("比较"), QStringLiteral("值")});
    grdTerms->verticalHeader()->setVisible(false);
    grdTerms->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTerms->setSelectionMode(QAbstractItemView::SingleSelection);
    // the first three columns are sized by fitColumns to their choice boxes
    grdTerms->horizontalHeader()->setStretchLastSection(true);
    fitColumns(); // no term yet: the headers alone

    cmdAdd = new QPushButton(QStringLiteral("添加条件"), this);
    cmdDelete = new QPushButton(QStringLiteral("删除条件"), this);
    cmdClear = new QPushButton(QStringLiteral("清除"), this);
    cmdDone = new QPushButton(QStringLiteral("完成"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdDone->setObjectName(QStringLiteral("cmdDone"));
    lblWhere = new QLabel(this);
    lblWhere->setObjectName(QStringLiteral("lblWhere"));
    lblWhere->setWordWrap(true);
    lblWhere->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdClear);
    buttons->addStretch();
    buttons->addWidget(cmdDone);
    auto* top = new QHBoxLayout;
    top->addWidget(grdTerms, 1);
    top->addLayout(buttons);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(2, 2, 2, 2);
    all->addLayout(top, 1);
    all->addWidget(lblWhere);

    connect(cmdAdd, &QPushButton::clicked, this, [this] { AddTerm(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] {
        // With no row selected the last row is removed. With no rows at all, r is -1 and
        // RemoveTerm ignores it.
        int r = grdTerms->currentRow();
        if (r < 0) r = TermCount() - 1;
        RemoveTerm(r);
    });
    connect(cmdClear, &QPushButton::clicked, this, [this] { ClearTerms(); });
    connect(cmdDone, &QPushButton::clicked, this, [this] { done(); });
    showPreview();
}

// Earlier terms are dropped because their columns may not exist in the new recordset. Adding stays
// disabled when there are no columns, since AddTerm refuses then.
void Tessivo::IniWhere() {
    ClearTerms();
    columns_.clear();
    if (S_Rs) columns_ = cond::ColumnsOf(*S_Rs);
    cmdAdd->setEnabled(!columns_.empty());
    showPreview();
}

void Tessivo::Reset() {
    ClearTerms();
    columns_.clear();
    S_Rs = nullptr;
    showPreview();
}

int Tessivo::TermCount() const {
    return static_cast<int>(rows_.size());
}

// Returns -1 without adding a row when no columns are known. setCellWidget gives the table
// ownership of the boxes.
int Tessivo::AddTerm(const cond::Term& t) {
    if (columns_.empty()) return -1;
    const int r = grdTerms->rowCount();
    grdTerms->insertRow(r);
    Row row{new QComboBox, new QComboBox, new QComboBox, new QComboBox};
    row.join->addItem(cond::JoinCaption(cond::Join::And));
    row.join->addItem(cond::JoinCaption(cond::Join::Or));
    row.join->setCurrentIndex(t.join == cond::Join::Or ? 1 : 0);
    int colIndex = 0;
    for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
        row.column->addItem(columns_[i].name);
        if (columns_[i].name == t.column) colIndex = i;
    }
    row.column->setCurrentIndex(colIndex);
    for (const cond::OpInfo& o : cond::Operators())
        row.op->addItem(o.caption, static_cast<int>(o.op));
    for (QComboBox* b : {row.join, row.column, row.op})
        b->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row.value->setMinimumContentsLength(6);
    row.value->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    row.op->setCurrentIndex(row.op->findData(static_cast<int>(t.op)));
    row.value->setEditable(true);
    row.value->setInsertPolicy(QComboBox::NoInsert);
    grdTerms->setCellWidget(r, 0, row.join);
    grdTerms->setCellWidget(r, 1, row.column);
    grdTerms->setCellWidget(r, 2, row.op);
    grdTerms->setCellWidget(r, 3, row.value);
    // The row must be in rows_ before fillValues, which finds it by index. t.value is set
    // afterwards because fillValues restores the text the box held, which is empty for a new box.
    rows_.push_back(row);
    fillValues(r);
    row.value->setEditText(t.value);

    // The first row has nothing before it to join.
    row.join->setEnabled(r > 0);
    QComboBox* columnBox = row.column;
    // These handlers are connected only after the boxes are filled and set, so building the row
    // fires none of them. This handler finds its row by the box pointer rather than by r, since
    // removing an earlier row shifts the indexes.
    connect(row.column, &QComboBox::currentIndexChanged, this, [this, columnBox] {
        for (int i = 0; i < TermCount(); ++i)
            if (rows_[i].column == columnBox) fillValues(i);
        showPreview();
    });
    QComboBox* opBox = row.op;
    QComboBox* valueBox = row.value;
    // Disables the value box for comparisons without a value, such as 为空. It runs once now and
    // again whenever the comparison changes.
    auto valueState = [opBox, valueBox] {
        const auto op = static_cast<cond::Op>(opBox->currentData().toInt());
        valueBox->setEnabled(cond::OperatorInfo(op).needsValue);
    };
    valueState();
    connect(row.op, &QComboBox::currentIndexChanged, this, [this, valueState] {
        valueState();
        showPreview();
    });
    connect(row.join, &QComboBox::currentIndexChanged, this, [this] { showPreview(); });
    connect(row.value, &QComboBox::editTextChanged, this, [this] { showPreview(); });
    grdTerms->setCurrentCell(r, 1);
    fitColumns();
    showPreview();
    return r;
}

void Tessivo::fitColumns() {
    // the cells hold choice boxes, which the table's own sizing does not
    // see: each column takes the widest box (the longest choice) or its header
    QHeaderView* h = grdTerms->horizontalHeader();
    // Only the first three columns are sized here; the value column stretches over the remaining
    // width.
    for (int c = 0; c < 3; ++c) {
        int w = h->sectionSizeHint(c);
        for (int r = 0; r < grdTerms->rowCount(); ++r)
            if (QWidget* cell = grdTerms->cellWidget(r, c)) w = std::max(w, cell->sizeHint().width());
        h->resizeSection(c, w);
    }
}

void Tessivo::RemoveTerm(int row) {
    if (row < 0 || row >= TermCount()) return;
    grdTerms->removeRow(row);
    rows_.erase(rows_.begin() + row);
    // The new first row, if any, has nothing before it to join.
    if (!rows_.empty()) rows_.front().join->setEnabled(false);
    showPreview();
}

void Tessivo::ClearTerms() {
    grdTerms->setRowCount(0);
    rows_.clear();
    showPreview();
}

// Refills a row's value list from the distinct values of its current column and keeps what the
// user typed. Signals are blocked so that clear() does not report an empty text and redraw the
// preview midway. A name the recordset lacks gives an empty list.
void Tessivo::fillValues(int r) {
    if (r < 0 || r >= TermCount()) return;
    QComboBox* v = rows_[r].value;
    const QString typed = v->currentText();
    const QSignalBlocker block(v);
    v->clear();
    const int c = rows_[r].column->currentIndex();
    if (S_Rs && c >= 0) v->addItems(cond::DistinctValues(*S_Rs, S_Rs->FieldIndex(columns_[c].name)));
    v->setEditText(typed);
}

std::vector<cond::Term> Tessivo::Terms() const {
    std::vector<cond::Term> out;
    for (const Row& r : rows_) {
        cond::Term t;
        t.join = r.join->currentIndex() == 1 ? cond::Join::Or : cond::Join::And;
        t.column = r.column->currentText();
        t.op = static_cast<cond::Op>(r.op->currentData().toInt());
        // A comparison that takes no value gets an empty value, whatever the box still shows.
        t.value = cond::OperatorInfo(t.op).needsValue ? r.value->currentText() : QString();
        out.push_back(t);
    }
    return out;
}

bool Tessivo::Check(QString* error) const {
    const cond::BuildResult b = cond::BuildWhere(columns_, Terms());
    if (!b.ok && error) *error = b.error;
    return b.ok;
}

cond::Where Tessivo::S_Where() const {
    const cond::BuildResult b = cond::BuildWhere(columns_, Terms());
    // An invalid term gives the same empty condition as no terms; Check tells the two apart.
    return b.ok ? b.where : cond::Where();
}

void Tessivo::showPreview() {
    const cond::BuildResult b = cond::BuildWhere(columns_, Terms());
    if (!b.ok)
        lblWhere->setText(b.error);
    else if (b.where.IsEmpty())
        lblWhere->setText(QStringLiteral("（没有条件：全部记录）"));
    else
        lblWhere->setText(b.where.Sql());
    // Deleting and clearing are enabled only while there are rows.
    cmdDelete->setEnabled(!rows_.empty());
    cmdClear->setEnabled(!rows_.empty());
}

void Tessivo::done() {
    QString error;
    // A failing condition is shown in a message box, and WhereOk is not raised.
    if (!Check(&error)) {
        ui::MsgBox(error, ui::vbInformation, QStringLiteral("提示"));
        return;
    }
    emit WhereOk();
}
