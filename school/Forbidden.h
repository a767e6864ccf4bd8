#pragma once
// The one reader of a forbidden-period text (field 不排课节 of the restriction
// tables): one segment per weekday with forbidden periods, in weekday order:
// the weekday digit, ':', the period numbers separated by TAB, and '/'.
// Example: periods 8 and 9 on Monday, period 1 on Wednesday -> "1:8\t9/3:1/".
//
// The reading is the scheduler's: the first "<d>:" in the text opens the
// segment of weekday d, which runs to the next '/' (or the end of the text);
// a later segment of the same weekday is not read; entries match whole ("1"
// never matches "11"). A text without colons forbids nothing.
#include <QString>
#include <array>
#include <vector>

namespace school {

// True when the text forbids the period on the weekday (both as decimal texts).
bool BpkjForbids(const QString& text, const QString& weekday, const QString& period);
bool BpkjForbids(const QString& text, int weekday, int period);

// A text read once, for asking about many slots: the same answers as
// BpkjForbids for every weekday 1..9 and every period.
class ForbiddenPeriods {
  public:
    ForbiddenPeriods() = default;
    explicit ForbiddenPeriods(const QString& text);

    bool Forbids(int weekday, int period) const;
    bool Empty() const;

  private:
    // the period entries of the segment read for weekday d (index d - 1)
    std::array<std::vector<QString>, 9> days_;
};

// True when the text is in the stored form: segments, separated by '/'
// (empty ones passed over), each a weekday number, ':' and the periods. A
// segment without ':' or whose weekday is no number is not.
bool BpkjWellFormed(const QString& text);

// The readable form of a text over several lines (CR LF between them):
// "不排课节:节", then per weekday " 星期<d>:<p>节 <p>节" with a closing blank
// after the very last period; an empty text gives "".
QString ForbiddenPeriodsSummary(const QString& text);

} // namespace school
