#pragma once
// Reads a written .xlsx back with an independent reader (openpyxl of the
// system's Python): values, merged ranges, fonts, alignments, borders, row
// heights and column widths of the first worksheet.
#include <QJsonArray>
#include <cmath>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace xlsxread {

inline const char* kScript = R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
out = {"sheets": wb.sheetnames, "cells": {}, "merges": [str(m) for m in ws.merged_cells.ranges],
       "rows": {}, "cols": {}}
for c in ws._cells.values():  # the cells the file holds, not every row up to the last
    b = c.border
    edges = "".join(k for k, s in (("L", b.left), ("T", b.top), ("R", b.right), ("B", b.bottom))
                    if s is not None and s.style == "thin")
    if c.value is None and not edges and not c.font.b:
        continue
    out["cells"][c.coordinate] = {"v": c.value, "bold": bool(c.font.b), "size": c.font.sz,
                                  "font": c.font.name, "h": c.alignment.horizontal,
                                  "va": c.alignment.vertical, "border": edges}
for i, d in ws.row_dimensions.items():
    if d.height is not None:
        out["rows"][str(i)] = d.height
for k, d in ws.column_dimensions.items():
    if d.width is not None and d.customWidth:
        out["cols"][k] = d.width
print(json.dumps(out))
)PY";

struct Book {
    QStringList sheets;
    QJsonObject cells;
    QSet<QString> merges;
    QJsonObject rows, cols;

    QJsonObject cell(const QString& ref) const { return cells.value(ref).toObject(); }
    QJsonValue value(const QString& ref) const { return cell(ref).value("v"); }
    QString text(const QString& ref) const {
        const QJsonValue v = value(ref);
        return v.isDouble() ? QString::number(v.toDouble()) : v.toString();
    }
    bool bold(const QString& ref) const { return cell(ref).value("bold").toBool(); }
    double size(const QString& ref) const { return cell(ref).value("size").toDouble(); }
    QString border(const QString& ref) const { return cell(ref).value("border").toString(); }
    QString halign(const QString& ref) const { return cell(ref).value("h").toString(); }
    QString valign(const QString& ref) const { return cell(ref).value("va").toString(); }
    // Row height in points; a row without its own height has the workbook's default, 15.
    double rowHeight(int r) const { return rows.value(QString::number(r)).toDouble(15); }
    // Column width in characters as the spreadsheet shows it (the file adds the cell padding).
    double colWidth(const QString& c) const {
        const double w = cols.value(c).toDouble(-1);
        return w < 0 ? w : std::floor(w);
    }
};

inline Book Read(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kScript), path});
    if (!p.waitForFinished(60000)) ADD_FAILURE() << "the reader did not finish";
    const QByteArray err = p.readAllStandardError();
    if (p.exitCode() != 0) ADD_FAILURE() << "reader failed: " << err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    Book b;
    for (const QJsonValue& s : o.value("sheets").toArray()) b.sheets << s.toString();
    b.cells = o.value("cells").toObject();
    for (const QJsonValue& m : o.value("merges").toArray()) b.merges.insert(m.toString());
    b.rows = o.value("rows").toObject();
    b.cols = o.value("cols").toObject();
    return b;
}

} // namespace xlsxread
