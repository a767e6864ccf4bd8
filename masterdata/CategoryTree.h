#pragma once
// The rules of the category trees: what a node of a level reads, which key it
// gets and which SQL condition (its tag) selects its rows. No widgets here; the
// tree filler IniTrv (Trv.h) puts these nodes into a tree view.
#include "condbuilder/Where.h"
#include "db/Connection.h"

#include <QString>
#include <vector>

struct TrvNodeSpec {
    QString text;    // "级别:初中"
    QString key;     // "$初中", "重点$$初中"
    cond::Where tag; // "级别='初中'", "分类='重点' and 级别='初中'"
};

// A value as one SQL text literal: in quotes, its single quotes doubled.
QString TrvQuote(const QString& value);

// The column a level's query returns: the field expression itself, or, when it
// contains "format" in any letter case, the expression in lower case cut
// before its first " as ".
QString TrvColumn(const QString& name);

// The value as it stands in a node key: "\\" for a backslash and "\\d" for
// "$", so that the "$" between a value and its parent's key is the first
// "$" of a key and no two paths give the same key.
QString TrvKeyPart(const QString& value);

// The node a level's value makes. parentKey/parentTag are empty on the first
// level. An empty or absent value gives one node whose condition matches both
// empty text and NULL.
TrvNodeSpec TrvMakeNode(const QString& title, const QString& name, const QString& value, bool first,
                        const QString& parentKey = QString(), const cond::Where& parentTag = {});

// The query of a level: "select distinct <name> from <table>", with
// " where <parentTag>" below the first level.
QString TrvLevelSql(const QString& name, const QString& table, const cond::Where& parentTag = {});

// Reads one level: the distinct values in the order the database returns
// them, one node each (empty text and NULL together make one node).
// Throws db::DbError when the database rejects the query.
std::vector<TrvNodeSpec> TrvLoadLevel(db::Connection& cnn, const QString& title, const QString& table,
                                      const QString& name, bool first, const QString& parentKey = QString(),
                                      const cond::Where& parentTag = {});
