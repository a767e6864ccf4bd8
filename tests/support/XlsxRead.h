#pragma once
// Reads a written .xlsx back with an independent reader (openpyxl of the
// system's Python): the worksheets' names and which of them hold nothing;
// values, merged ranges, fonts, alignments, borders, row heights, column
// widths and the page set-up of the first worksheet.
#include <QJsonArray>
#include <cmath>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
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
def plain(ref):  # "'name'!$A$1:$B$2" -> "A1:B2"
    if isinstance(ref, (list, tuple)):
        ref = ",".join(ref)
    return "" if ref is None else ",".join(r.split("!")[-1].replace("$", "") for r in ref.split(","))
ps, pr, m = ws.page_setup, ws.sheet_properties.pageSetUpPr, ws.page_margins
sel = ws.sheet_view.selection
out["page"] = {"orientation": ps.orientation or "portrait", "paper": int(ps.paperSize or 1),
               "fitToPage": bool(pr is not None and pr.fitToPage),
               "fitWidth": 1 if ps.fitToWidth is None else int(ps.fitToWidth),
               "fitHeight": 1 if ps.fitToHeight is None else int(ps.fitToHeight),
               "scale": 100 if ps.scale is None else int(ps.scale),
               "titleRows": plain(ws.print_title_rows), "area": plain(ws.print_area),
               "pageStarts": [b.id + 1 for b in ws.row_breaks.brk],
               "margins": [m.left, m.right, m.top, m.bottom],
               "active": sel[0].activeCell if sel else "A1", "topLeft": ws.sheet_view.topLeftCell or "A1"}
out["empty"] = [w.title for w in wb.worksheets if not w._cells]
print(json.dumps(out))
)PY";

// How the first worksheet prints.
struct Page {
    QString orientation; // "portrait" or "landscape"
    int paper = 0;       // 9: A4
    bool fitToPage = false;
    int fitWidth = 0, fitHeight = 0; // pages across and down when fitToPage (0: as many as it takes)
    int scale = 100;
    QString titleRows;       // "2:4", "" for none
    QString area;            // "A1:BE64", "" for none
    QList<int> pageStarts;   // rows a page break puts at the top of a page
    QList<double> margins;   // left, right, top, bottom in inches
    QString active, topLeft; // the cell selected and the one in the view's corner
};

struct Book {
    QStringList sheets;
    QStringList emptySheets;
    Page page;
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
    for (const QJsonValue& s : o.value("sheets").toArray())
        b.sheets << s.toString();
    b.cells = o.value("cells").toObject();
    for (const QJsonValue& m : o.value("merges").toArray())
        b.merges.insert(m.toString());
    b.rows = o.value("rows").toObject();
    b.cols = o.value("cols").toObject();
    for (const QJsonValue& s : o.value("empty").toArray())
        b.emptySheets << s.toString();
    const QJsonObject pg = o.value("page").toObject();
    b.page.orientation = pg.value("orientation").toString();
    b.page.paper = pg.value("paper").toInt();
    b.page.fitToPage = pg.value("fitToPage").toBool();
    b.page.fitWidth = pg.value("fitWidth").toInt();
    b.page.fitHeight = pg.value("fitHeight").toInt();
    b.page.scale = pg.value("scale").toInt();
    b.page.titleRows = pg.value("titleRows").toString();
    b.page.area = pg.value("area").toString();
    for (const QJsonValue& r : pg.value("pageStarts").toArray())
        b.page.pageStarts << r.toInt();
    for (const QJsonValue& m : pg.value("margins").toArray())
        b.page.margins << m.toDouble();
    b.page.active = pg.value("active").toString();
    b.page.topLeft = pg.value("topLeft").toString();
    return b;
}

} // namespace xlsxread
