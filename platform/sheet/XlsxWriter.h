#pragma once
// Saves a sheet as an .xlsx workbook: every value, merge, font, alignment,
// border, row height and column width as laid out, on a worksheet named
// after what the sheet holds, and set up for printing as the sheet's page
// set-up says: A4, printable margins, the orientation, the print area
// without its left-out columns, the heading rows and label columns on every
// page, the page breaks, the scale (else one page wide). A merged range
// that prints on several pages across is merged once per page, each piece
// showing the value. Blocks that repeat heading rows of their own go to a
// worksheet each (named after the block's title), and blocks beyond the
// page breaks a worksheet can hold to further worksheets ("name (2)", …),
// each opening at A1 with its rows from row 1.
#include "sheet/Sheet.h"
#include "sys/Result.h"

#include <QString>

namespace sheet {

// Writes the workbook to a file beside path first and puts it in place only
// when it is complete, so a failed write leaves an existing file as it was.
// A new file gets the user's usual mode (the umask's), a replaced file keeps
// its mode. Refused, with a text for the user, when the path cannot take the
// workbook (no such folder, a name too long, a folder of that name, a file
// the user may not write, a sheet larger than a worksheet); Failed when the
// system fails the write.
sys::Status WriteXlsx(const Sheet& s, const QString& path);

// Refused, saying so, when path is a file the user may not write, judged by
// its mode bits alone (also for root, whom the system would let replace it).
sys::Status MayReplace(const QString& path);

// The name the worksheet is saved under: the sheet's page name without the
// characters a worksheet name cannot hold, at most 31 characters; "Sheet1"
// when nothing is left.
QString WorksheetName(const Sheet& s);

} // namespace sheet
