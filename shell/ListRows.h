#pragma once
// What the record lists show, read from the database: the column names of a
// table expression and its rows under a condition. The expression and the
// condition are program text (fixed table names, tree node conditions, the
// condition dialog's condition); values go in as parameters.
#include "db/Recordset.h"

#include <QString>
#include <QStringList>

// The placeholder row that ends the lists of the model editor and the code
// tables: its text and its tag.
inline const QString kPlaceholderTag = QStringLiteral("\t");
inline const QString kPlaceholderText = QStringLiteral("添加新记录");

// The field names of "select * from <source>" after the first (the id).
QStringList ListColumns(db::Connection& cnn, const QString& source, const db::Params& params = {});
// "select * from <source> where <condition>", in the order given (program
// text; none: the order written).
db::Recordset ListRows(db::Connection& cnn, const QString& source, const QString& condition,
                       const db::Params& params = {}, const QString& orderBy = QString());
