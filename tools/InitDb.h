#pragma once
// Creates a new Tolvane installation in a folder: the encrypted database
// "qv_nb" from the schema, the settings file with the generated database
// password, the right items, the first 管理员 account with every right, and
// the rights-definition file "rights.dat" for the rights editor's import.
#include <QString>
#include <QStringList>

struct RightItem {
    QString contra, title, detail;
};

QString SchemaSql();              // data/schema.sql
QList<RightItem> RightItems();    // data/rights.tsv
QString RandomLetters(int n);     // n random lower-case letters

struct InitDbResult {
    bool ok = false;
    QString message;
};

// Refuses (ok=false) when the folder already holds a database.
InitDbResult InitDb(const QString& dir, const QString& adminName, const QString& adminPassword,
                    int hashIterations = 600000);

// Writes the rights-definition file (an encrypted database with one table
// e_userqx) with the given password.
void WriteRightsFile(const QString& path, const QString& password);
