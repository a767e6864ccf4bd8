#pragma once
// A recordset in the ADO manner: either a static snapshot of a query, or an
// updatable set over one table whose rows can be added, changed and deleted.
#include "db/Connection.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

class Field {
  public:
    Field(const QString& name, const Variant& value) : name_(name), value_(value) {}
    const QString& Name() const { return name_; }
    const Variant& Value() const { return value_; }
    QString toString() const { return value_.toString(); }
    int64_t toInt() const { return value_.toInt(); }
    double toDouble() const { return value_.toDouble(); }
    bool isNull() const { return value_.isNull(); }

  private:
    QString name_;
    Variant value_;
};

class Recordset {
  public:
    Recordset() = default;

    // Static, read-only snapshot of any query.
    void Open(Connection& cnn, const QString& sql, const Params& params = {});
    // Updatable set over one table: where/order are SQL text with '?' parameters.
    void OpenTable(Connection& cnn, const QString& table, const QString& where = QString(),
                   const Params& params = {}, const QString& orderBy = QString());
    void Close();
    bool IsOpen() const { return open_; }

    bool Eof() const { return !open_ || pos_ >= static_cast<long>(rows_.size()); }
    bool Bof() const { return !open_ || pos_ < 0 || rows_.empty(); }
    void MoveFirst() { pos_ = 0; }
    void MoveLast() { pos_ = static_cast<long>(rows_.size()) - 1; }
    void MoveNext() {
        if (pos_ < static_cast<long>(rows_.size())) ++pos_;
    }
    void MovePrevious() {
        if (pos_ >= 0) --pos_;
    }
    void Move(long absolute) { pos_ = absolute; }
    long AbsolutePosition() const { return pos_; }
    long RecordCount() const { return open_ ? static_cast<long>(rows_.size()) : 0; }

    int FieldCount() const { return static_cast<int>(names_.size()); }
    const QStringList& FieldNames() const { return names_; }
    QString FieldName(int i) const { return names_.value(i); }
    // Index of the first column with that name (letter case ignored), -1 if none.
    int FieldIndex(const QString& name) const;
    // Declared type of a column that comes straight from a table ("TEXT",
    // "INTEGER", ...); "" for an expression or an unknown column.
    QString FieldDeclType(int i) const { return declTypes_.value(i); }

    // Values of the current row; throw DbError at EOF/BOF or for an unknown name.
    Field Fields(int i) const;
    Field Fields(const QString& name) const;
    Variant operator[](int i) const { return Fields(i).Value(); }
    Variant operator[](const QString& name) const { return Fields(name).Value(); }

    // Editing (only after OpenTable).
    void AddNew();
    void SetField(const QString& name, const Variant& v);
    void SetField(int i, const Variant& v);
    void Update();
    void CancelUpdate();
    void Delete();

  private:
    const std::vector<Variant>& current() const;
    void load(Connection& cnn, const QString& sql, const Params& params, bool withRowId);

    Connection* cnn_ = nullptr;
    bool open_ = false;
    bool updatable_ = false;
    QString table_;
    QStringList names_;
    QStringList declTypes_;
    std::vector<std::vector<Variant>> rows_;
    std::vector<int64_t> rowIds_;
    long pos_ = 0;
    // pending edit of the current row
    enum class Edit { None, Adding, Changing } edit_ = Edit::None;
    std::vector<bool> dirty_;
};

} // namespace db
