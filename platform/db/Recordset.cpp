// The recordset: a static snapshot of a query, or an updatable set over one
// table whose edits become statements on its connection.
#include "db/Recordset.h"
#include "db/Statement.h"

namespace db {

// Close runs first, and rows are gathered in local vectors that move into the members only after
// the last step. A failing step therefore leaves the recordset closed, not half filled. With
// withRowId, column 0 is the rowid: it goes to rowIds_ and is kept out of names and values, so
// field 0 is still the table's first column.
void Recordset::load(Connection& cnn, const QString& sql, const Params& params, bool withRowId) {
    Close();
    Statement st(cnn, sql, params);
    const int cols = st.ColumnCount();
    const int first = withRowId ? 1 : 0;
    QStringList names, declTypes;
    for (int c = first; c < cols; ++c) {
        names << st.ColumnName(c);
        declTypes << st.ColumnDeclType(c);
    }
    std::vector<std::vector<Variant>> rows;
    std::vector<int64_t> rowIds;
    while (st.Step()) { // a failing step throws before anything is kept
        std::vector<Variant> row;
        row.reserve(cols - first);
        for (int c = first; c < cols; ++c)
            row.push_back(st.Column(c));
        // rowIds_ stays parallel to rows_: rowIds_[k] is the rowid of rows_[k], which Update and
        // Delete use to address the row.
        if (withRowId) rowIds.push_back(st.ColumnInt(0));
        rows.push_back(std::move(row));
    }
    names_ = std::move(names);
    declTypes_ = std::move(declTypes);
    rows_ = std::move(rows);
    rowIds_ = std::move(rowIds);
    cnn_ = &cnn;
    open_ = true;
    pos_ = 0;
}

void Recordset::Open(Connection& cnn, const QString& sql, const Params& params) {
    load(cnn, sql, params, false);
    updatable_ = false;
}

// Only the table name is quoted; where and orderBy go into the SQL as they stand. The leading
// rowid is what lets edits find their row again.
void Recordset::OpenTable(Connection& cnn, const QString& table, const QString& where, const Params& params,
                          const QString& orderBy) {
    QString sql = QStringLiteral("SELECT rowid, * FROM ") + QuoteIdent(table);
    if (!where.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.trimmed().isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
    load(cnn, sql, params, true);
    updatable_ = true;
    table_ = table;
}

void Recordset::Close() {
    open_ = false;
    updatable_ = false;
    names_.clear();
    declTypes_.clear();
    rows_.clear();
    rowIds_.clear();
    dirty_.clear();
    edit_ = Edit::None;
    pos_ = 0;
}

int Recordset::FieldIndex(const QString& name) const {
    // This is a linear scan, and the first match wins when names repeat (for example two columns
    // both named "id").
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const std::vector<Variant>& Recordset::current() const {
    if (!open_) throw DbError(DbError::Kind::NotOpen, QStringLiteral("记录集没有打开。"));
    // pos_ may run from -1 (BOF) to rows_.size() (EOF). Both ends throw here, as does any value
    // set beyond them by Move.
    if (pos_ < 0 || pos_ >= static_cast<long>(rows_.size()))
        throw DbError(DbError::Kind::Sql,
                      QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前记录已被删除。"));
    return rows_[pos_];
}

Field Recordset::Fields(int i) const {
    const auto& row = current();
    if (i < 0 || i >= static_cast<int>(row.size()))
        throw DbError(DbError::Kind::Sql,
                      QStringLiteral("在对应所需名称或序数的集合中，未找到项目：%1").arg(i));
    return Field(names_[i], row[i]);
}

Field Recordset::Fields(const QString& name) const {
    const int i = FieldIndex(name);
    if (i < 0)
        throw DbError(DbError::Kind::Sql,
                      QStringLiteral("在对应所需名称或序数的集合中，未找到项目：%1").arg(name));
    return Fields(i);
}

void Recordset::AddNew() {
    if (!updatable_) throw DbError(DbError::Kind::Sql, QStringLiteral("记录集是只读的。"));
    // A pending edit is written before the new row starts. The new row is appended at the end with
    // rowid 0 until its INSERT runs, and no field starts dirty.
    if (edit_ != Edit::None) Update();
    rows_.emplace_back(names_.size());
    rowIds_.push_back(0);
    pos_ = static_cast<long>(rows_.size()) - 1;
    dirty_.assign(names_.size(), false);
    edit_ = Edit::Adding;
}

void Recordset::SetField(int i, const Variant& v) {
    if (!updatable_) throw DbError(DbError::Kind::Sql, QStringLiteral("记录集是只读的。"));
    // This call is made only for its check: it throws at BOF or EOF before anything changes.
    current();
    if (i < 0 || i >= names_.size())
        throw DbError(DbError::Kind::Sql,
                      QStringLiteral("在对应所需名称或序数的集合中，未找到项目：%1").arg(i));
    // The first SetField on a row not being added starts a change. Later calls add to the same
    // dirty set.
    if (edit_ == Edit::None) {
        edit_ = Edit::Changing;
        dirty_.assign(names_.size(), false);
    }
    rows_[pos_][i] = v;
    dirty_[i] = true;
}

void Recordset::SetField(const QString& name, const Variant& v) {
    const int i = FieldIndex(name);
    if (i < 0)
        throw DbError(DbError::Kind::Sql,
                      QStringLiteral("在对应所需名称或序数的集合中，未找到项目：%1").arg(name));
    SetField(i, v);
}

void Recordset::Update() {
    if (edit_ == Edit::None) return;
    QStringList cols;
    Params vals;
    // Only dirty columns are written. For example, after AddNew and SetField("name", x) this
    // builds INSERT INTO "t" ("name") VALUES (?). With no field set, it builds DEFAULT VALUES.
    for (int i = 0; i < names_.size(); ++i)
        if (dirty_[i]) {
            cols << QuoteIdent(names_[i]);
            vals.push_back(rows_[pos_][i]);
        }
    if (edit_ == Edit::Adding) {
        QString sql;
        if (cols.isEmpty())
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuoteIdent(table_));
        else
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QuoteIdent(table_), cols.join(','), QStringList(cols.size(), "?").join(','));
        cnn_->Execute(sql, vals);
        rowIds_[pos_] = cnn_->LastInsertRowId();
        // Read back what the database made of the row (defaults, assigned ids).
        Recordset back;
        back.load(*cnn_, QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid=?").arg(QuoteIdent(table_)),
                  {Variant(rowIds_[pos_])}, true);
        // When the read-back finds no row, the values as set stay.
        if (!back.rows_.empty()) rows_[pos_] = back.rows_.front();
    } else if (!cols.isEmpty()) {
        QStringList sets;
        for (const QString& c : cols)
            sets << c + "=?";
        vals.push_back(Variant(rowIds_[pos_]));
        cnn_->Execute(
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(QuoteIdent(table_), sets.join(',')), vals);
    }
    // If Execute throws, this line is not reached: the edit and its dirty flags stay, so the edit
    // can be retried or cancelled.
    edit_ = Edit::None;
    dirty_.clear();
}

void Recordset::CancelUpdate() {
    // The unsaved row is removed and the position moves to EOF, for example to 4 when 4 rows
    // remain.
    if (edit_ == Edit::Adding) {
        rows_.erase(rows_.begin() + pos_);
        rowIds_.erase(rowIds_.begin() + pos_);
        pos_ = static_cast<long>(rows_.size());
    }
    edit_ = Edit::None;
    dirty_.clear();
}

void Recordset::Delete() {
    if (!updatable_) throw DbError(DbError::Kind::Sql, QStringLiteral("记录集是只读的。"));
    current();
    // Deleting a row being added only drops it; no SQL runs.
    if (edit_ == Edit::Adding) {
        CancelUpdate();
        return;
    }
    cnn_->Execute(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(QuoteIdent(table_)),
                  {Variant(rowIds_[pos_])});
    rows_.erase(rows_.begin() + pos_);
    rowIds_.erase(rowIds_.begin() + pos_);
    // As in ADO, MoveNext after a Delete reaches the row that followed it.
    --pos_;
    edit_ = Edit::None;
}

} // namespace db
