#pragma once
// Creates a new Tolvane installation in a folder: the encrypted database
// "qv_nb" from the schema, the settings file with the generated database
// password, the right items, the first 管理员 account with every right, and
// the rights-definition file "rights.dat" for the rights editor's import.
#include "db/Connection.h"
#include "sys/Result.h"

#include <QString>
#include <QStringList>

struct RightItem {
    QString contra, title, detail;
};

QString SchemaSql();           // data/schema.sql
QList<RightItem> RightItems(); // data/rights.tsv
QString RandomLetters(int n);  // n random lower-case letters
// The generated database password: 32 random letters, about 150 bits (an
// installation keeps whatever key its settings file holds).
constexpr int kDatabaseKeyLetters = 32;

// Inserts the right items of data/rights.tsv into e_userqx for the module.
void InsertRightItems(db::Connection& c);

// Done with the text to show, or Refused when the folder already holds a
// database or the administrator is incomplete, or Failed with the error that
// stopped it (nothing is left behind then). The administrator's hash uses the
// installation's iteration count (sys::PasswordIterations).
sys::Status InitDb(const QString& dir, const QString& adminName, const QString& adminPassword);

// Writes the rights-definition file (an encrypted database with one table
// e_userqx) with the given password.
void WriteRightsFile(const QString& path, const QString& password);
