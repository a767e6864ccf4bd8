#pragma once
// Reads a written .xlsx back with an independent reader (openpyxl of the
// system's Python): the worksheets' names and which of them hold nothing;
// values, merged ranges, fonts, alignments, borders, row heights, column
// widths and the page set-up of one worksheet. And, for every
// worksheet, what decides how it prints (ReadPrint).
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
ws = wb.worksheets[int(sys.argv[2])]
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
               "titleCols": plain(ws.print_title_cols),
               "pageStarts": [b.id + 1 for b in ws.row_breaks.brk],
               "columnStarts": [b.id + 1 for b in ws.col_breaks.brk],
               "margins": [m.left, m.right, m.top, m.bottom],
               "active": sel[0].activeCell if sel else "A1", "topLeft": ws.sheet_view.topLeftCell or "A1"}
out["empty"] = [w.title for w in wb.worksheets if not w._cells]
print(json.dumps(out))
)PY";

// How the worksheet read prints.
struct Page {
    QString orientation; // "portrait" or "landscape"
    int paper = 0;       // 9: A4
    bool fitToPage = false;
    int fitWidth = 0, fitHeight = 0; // pages across and down when fitToPage (0: as many as it takes)
    int scale = 100;
    QString titleRows;       // "2:4", "" for none
    QString titleCols;       // "A:A", "" for none
    QString area;            // "A1:BE64" ("A1:I9,R1:Y9" for several ranges), "" for none
    QList<int> pageStarts;   // rows a page break puts at the top of a page
    QList<int> columnStarts; // columns a page break puts at the left of a page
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

inline const char* kPrintScript = R"PY(
import json, sys, openpyxl
from openpyxl.utils import column_index_from_string, range_boundaries
wb = openpyxl.load_workbook(sys.argv[1])
out = []
def ranges(ref):
    if ref is None:
        return []
    if isinstance(ref, str):
        ref = ref.split(",")
    return [r.split("!")[-1].replace("$", "") for r in ref]
def span(ref, rows):  # "2:4" or "A:A" -> [first, last]
    if not ref:
        return [0, 0]
    a, b = ref.split("!")[-1].replace("$", "").split(":")
    return [int(a), int(b)] if rows else [column_index_from_string(a), column_index_from_string(b)]
for ws in wb.worksheets:
    ps, pr, m = ws.page_setup, ws.sheet_properties.pageSetUpPr, ws.page_margins
    areas = [list(range_boundaries(r)) for r in ranges(ws.print_area)]  # [c1, r1, c2, r2]
    # a column's width in points as LibreOffice prints it without the
    # workbook's font: a 7-point digit, so the file's characters (with the
    # cell margin) times 7
    points = {}
    for k, d in ws.column_dimensions.items():
        if d.width is not None and d.customWidth:
            for c in range(d.min or column_index_from_string(k), (d.max or column_index_from_string(k)) + 1):
                points[str(c)] = round(d.width * 7)
    heights = {str(i): d.height for i, d in ws.row_dimensions.items() if d.height is not None}
    smallest = 0
    for c in ws._cells.values():
        if c.value is None or c.value == "":
            continue
        if areas and not any(a[0] <= c.column <= a[2] and a[1] <= c.row <= a[3] for a in areas):
            continue
        sz = c.font.sz or 11
        smallest = sz if smallest == 0 else min(smallest, sz)
    titles = sorted(r.min_row for r in ws.merged_cells.ranges if r.min_col == (areas[0][0] if areas else 1)
                    and r.max_col > r.min_col and r.min_row == r.max_row)
    rt = ws.print_title_rows
    ct = ws.print_title_cols
    out.append({"name": ws.title, "orientation": ps.orientation or "portrait",
                "paper": int(ps.paperSize or 1), "fitToPage": bool(pr is not None and pr.fitToPage),
                "fitWidth": 1 if ps.fitToWidth is None else int(ps.fitToWidth),
                "scale": 100 if ps.scale is None else int(ps.scale),
                "margins": [m.left, m.right, m.top, m.bottom], "areas": areas,
                "titleRows": span(rt, True), "titleCols": span(ct, False),
                "rowBreaks": [b.id + 1 for b in ws.row_breaks.brk],
                "colBreaks": [b.id + 1 for b in ws.col_breaks.brk],
                "points": points, "heights": heights, "smallest": smallest, "titles": titles})
print(json.dumps(out))
)PY";

// How a worksheet prints: its page set-up with the widths and heights that
// decide how much a page holds.
struct Printed {
    QString name;
    bool landscape = false;
    int paper = 0;
    bool fitToPage = false; // one page wide (fitWidth 1) when set
    int fitWidth = 0;
    int scale = 100;
    QList<double> margins;   // left, right, top, bottom in inches
    QList<QList<int>> areas; // the print area's ranges: first column, first row, last column, last row
    int titleFirst = 0, titleLast = 0; // rows repeated at the top (0: none)
    int labelFirst = 0, labelLast = 0; // columns repeated at the left (0: none)
    QList<int> rowBreaks, colBreaks;   // rows and columns that begin a page
    QJsonObject points, heights;       // set widths and heights, in points, by number
    double smallest = 0;               // the smallest font of the text in the print area
    QList<int> titles; // rows of the merged one-row ranges beginning at the area's first column

    // Points of a column (a default column: 64) and of a row (15 unless set).
    double width(int c) const { return points.value(QString::number(c)).toDouble(64); }
    double height(int r) const { return heights.value(QString::number(r)).toDouble(15); }
    // The printable width and height of the paper in points (A4).
    double pageWidth() const {
        return (landscape ? 841.9 : 595.3) - 72.0 * (margins.value(0) + margins.value(1));
    }
    double pageHeight() const {
        return (landscape ? 595.3 : 841.9) - 72.0 * (margins.value(2) + margins.value(3));
    }
};

inline QList<Printed> ReadPrint(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromUtf8(kPrintScript), path});
    if (!p.waitForFinished(300000)) ADD_FAILURE() << "the reader did not finish";
    const QByteArray err = p.readAllStandardError();
    if (p.exitCode() != 0) ADD_FAILURE() << "reader failed: " << err.toStdString();
    QList<Printed> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        const QJsonObject o = v.toObject();
        Printed w;
        w.name = o.value("name").toString();
        w.landscape = o.value("orientation").toString() == "landscape";
        w.paper = o.value("paper").toInt();
        w.fitToPage = o.value("fitToPage").toBool();
        w.fitWidth = o.value("fitWidth").toInt();
        w.scale = o.value("scale").toInt();
        for (const QJsonValue& m : o.value("margins").toArray())
            w.margins << m.toDouble();
        for (const QJsonValue& a : o.value("areas").toArray()) {
            QList<int> r;
            for (const QJsonValue& x : a.toArray())
                r << x.toInt();
            w.areas << r;
        }
        const QJsonArray tr = o.value("titleRows").toArray(), tc = o.value("titleCols").toArray();
        w.titleFirst = tr.at(0).toInt();
        w.titleLast = tr.at(1).toInt();
        w.labelFirst = tc.at(0).toInt();
        w.labelLast = tc.at(1).toInt();
        for (const QJsonValue& b : o.value("rowBreaks").toArray())
            w.rowBreaks << b.toInt();
        for (const QJsonValue& b : o.value("colBreaks").toArray())
            w.colBreaks << b.toInt();
        w.points = o.value("points").toObject();
        w.heights = o.value("heights").toObject();
        w.smallest = o.value("smallest").toDouble();
        for (const QJsonValue& t : o.value("titles").toArray())
            w.titles << t.toInt();
        out << w;
    }
    return out;
}

// The workbook at path, its worksheet number worksheet (from 0) in detail.
inline Book Read(const QString& path, int worksheet = 0) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromUtf8(kScript), path, QString::number(worksheet)});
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
    b.page.titleCols = pg.value("titleCols").toString();
    for (const QJsonValue& c : pg.value("columnStarts").toArray())
        b.page.columnStarts << c.toInt();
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
