#pragma once
// The text of a forbidden-period field (不排课节): one segment per weekday
// with forbidden periods, in weekday order: the weekday digit, ':', the
// period numbers separated by TAB, and '/'.
// Example: periods 2 and 3 on Monday, period 2 on Wednesday -> "1:2\t3/3:2/".
#include <QString>
#include <stdexcept>
#include <vector>

namespace sys {

struct ForbiddenDay {
    int weekday = 0;     // the number before the colon (any whole number)
    QString periodList;  // the text after the colon: periods separated by TAB
};

// A segment that is not a weekday number, a colon and the periods.
class ForbiddenPeriodsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Splits the text at '/' (empty segments skipped) and each segment at ':'.
// Segments come back in the order written, a weekday listed twice twice.
// Throws ForbiddenPeriodsError for a malformed segment.
std::vector<ForbiddenDay> ParseForbiddenPeriods(const QString& text);

// True when the TAB-separated period list names period p (whole entries:
// "1" never matches "11").
bool PeriodListHas(const QString& periodList, int period);

// The readable form of a text over several lines (CR LF between them):
// "不排课节:节", then per weekday " 星期<d>:<p>节 <p>节" with a closing blank
// after the very last period; an empty text gives "".
QString ForbiddenPeriodsSummary(const QString& text);

} // namespace sys
