#pragma once
// The five code tables (position levels, titles, categories, levels and
// teaching groups): an id and one value each, every value unique within its
// table (exact text comparison).
#include "db/Connection.h"
#include "sys/Result.h"

#include <QString>
#include <vector>

struct CodeTable {
    QString tabCaption; // "职务信息"
    QString table;      // "dm_zwjb"
    QString field;      // "职务级别"
};

// In page order: 0 职务, 1 职称, 2 分类, 3 级别, 4 教研组.
const std::vector<CodeTable>& CodeTables();

// True when some row of the table holds exactly this value.
bool CodeValueExists(db::Connection& cnn, const CodeTable& t, const QString& value);
// Adds a row with a new id and the value as given; returns the id.
QString AddCodeValue(db::Connection& cnn, const CodeTable& t, const QString& value);
// The name a message gives a value of the table: 职务级别“普通教师”.
QString CodeValueName(const CodeTable& t, const QString& value);
// Changes the first row whose value is oldValue, all or nothing: Gone, naming
// the value, when no row holds it any more (deleted or changed by another
// window or program since the list showed it).
sys::Status ChangeCodeValue(db::Connection& cnn, const CodeTable& t, const QString& oldValue,
                            const QString& newValue);
// Deletes the first row whose value is value; Gone, naming it, when there is none.
sys::Status DeleteCodeValue(db::Connection& cnn, const CodeTable& t, const QString& value);
// Every value of the table in stored order (for the drop-down lists).
QStringList CodeValues(db::Connection& cnn, const QString& table, const QString& field);
