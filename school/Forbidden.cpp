/*
 * Reads forbidden-period texts. SegmentOf finds the first "<d>:" and returns the rest of that
 * segment. BpkjForbids looks for one whole period entry in a segment, while ForbiddenPeriods
 * splits every weekday's segment once so many slots can be asked without rescanning. The summary
 * and the form check work on the raw text.
 */
#include "school/Forbidden.h"

#include <QStringList>

namespace school {

namespace {

// What follows "<d>:" in weekday d's segment, up to its '/' or the end of the
// text; a null text when the text has no segment for the weekday.
QString SegmentOf(const QString& text, const QString& weekday) {
    if (text.isEmpty()) return QString();
    const int start = text.indexOf(weekday + QChar(':'));
    if (start < 0) return QString();
    const int end = text.indexOf(QChar('/'), start);
    const QString seg = end < 0 ? text.mid(start) : text.mid(start, end - start);
    // mid(2) drops "<d>:". A segment with nothing after the colon comes back empty but not null,
    // so the weekday still counts as present.
    return seg.mid(2).isNull() ? QStringLiteral("") : seg.mid(2);
}

} // namespace

bool BpkjForbids(const QString& text, const QString& weekday, const QString& period) {
    const QString seg = SegmentOf(text, weekday);
    if (seg.isNull()) return false;
    // Framing with TABs makes only whole entries match. Asking about period 1 looks for "\t1\t" in
    // "\t11\t" and fails.
    const QString hay = QChar('\t') + seg + QChar('\t');
    return hay.contains(QChar('\t') + period + QChar('\t'));
}

bool BpkjForbids(const QString& text, int weekday, int period) {
    return BpkjForbids(text, QString::number(weekday), QString::number(period));
}

ForbiddenPeriods::ForbiddenPeriods(const QString& text) {
    for (int d = 1; d <= static_cast<int>(days_.size()); ++d) {
        const QString seg = SegmentOf(text, QString::number(d));
        if (seg.isNull()) continue;
        const QStringList entries = seg.split(QChar('\t'));
        days_[static_cast<size_t>(d - 1)].assign(entries.begin(), entries.end());
    }
}

bool ForbiddenPeriods::Forbids(int weekday, int period) const {
    // Weekdays outside 1..9 forbid nothing.
    if (weekday < 1 || weekday > static_cast<int>(days_.size())) return false;
    const QString p = QString::number(period);
    for (const QString& e : days_[static_cast<size_t>(weekday - 1)])
        if (e == p) return true;
    return false;
}

bool ForbiddenPeriods::Empty() const {
    // Empty entries, as read from "1:/", do not count, so such a text is Empty.
    for (const auto& d : days_)
        for (const QString& e : d)
            if (!e.isEmpty()) return false;
    return true;
}

QString ForbiddenPeriodsSummary(const QString& text) {
    if (text.isEmpty()) return QString();
    QString t = text;
    t.chop(1); // the '/' that ends the last segment
    // Example: "1:8\t9/3:1/" becomes "不排课节:节\r\n 星期1:8节 9节\r\n 星期3:1节 ". The '/' added in front
    // turns into the first line's "节", and the TAB appended below gives the closing "节 ".
    t = QStringLiteral("不排课节:") + QChar('/') + t;
    t.replace(QChar('/'), QStringLiteral("节\r\n 星期"));
    t += QChar('\t');
    t.replace(QChar('\t'), QStringLiteral("节 "));
    return t;
}

bool BpkjWellFormed(const QString& text) {
    // Empty segments are skipped, so a trailing '/' and an empty text pass. The weekday part only
    // has to parse as a number, so "1.5:2" passes too.
    for (const QString& seg : text.split(QChar('/'), Qt::SkipEmptyParts)) {
        const int colon = seg.indexOf(QChar(':'));
        if (colon < 0) return false;
        bool number = false;
        seg.left(colon).trimmed().toDouble(&number);
        if (!number) return false;
    }
    return true;
}

} // namespace school
