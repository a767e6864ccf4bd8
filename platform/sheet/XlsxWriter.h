#pragma once
// Saves a sheet as an .xlsx workbook: every value, merge, font, alignment,
// border, row height and column width as laid out, on the first of three
// worksheets "Sheet1" to "Sheet3".
#include "Sheet.h"

#include <QString>
#include <stdexcept>

namespace sheet {

class WriteError : public std::runtime_error {
public:
    explicit WriteError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Writes the workbook to a file beside path first and puts it in place only
// when it is complete, so a failed write leaves an existing file as it was.
// Throws WriteError with a text for the user.
void WriteXlsx(const Sheet& s, const QString& path);

} // namespace sheet
