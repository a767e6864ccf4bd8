/*
 * Parses, tests and formats the forbidden-period text, matching periods as whole TAB-separated
 * entries.
 */
#include "ForbiddenPeriods.h"

#include <QStringList>

namespace sys {

std::vector<ForbiddenDay> ParseForbiddenPeriods(const QString& text) {
    std::vector<ForbiddenDay> out;
    const QStringList segments = text.split(QChar('/'), Qt::SkipEmptyParts);
    for (const QString& seg : segments) {
        const int colon = seg.indexOf(QChar(':'));
        bool ok = false;
        // No colon, or a colon first, leaves ok false, so "2\t3/" and ":2/" both throw; the
        // periods after the colon go unchecked.
        const int d = colon > 0 ? seg.left(colon).trimmed().toInt(&ok) : 0;
        if (!ok)
            throw ForbiddenPeriodsError(
                QStringLiteral("不排课节“%1”的格式不对：应为星期数字、冒号和课节").arg(seg).toStdString());
        out.push_back(ForbiddenDay{d, seg.mid(colon + 1)});
    }
    return out;
}

bool PeriodListHas(const QString& periodList, int period) {
    // With TABs at both ends each entry is matched whole: "\t1\t11\t" holds "\t1\t" once.
    const QString hay = QChar('\t') + periodList + QChar('\t');
    return hay.contains(QChar('\t') + QString::number(period) + QChar('\t'));
}

QString ForbiddenPeriodsSummary(const QString& text) {
    if (text.isEmpty()) return QString();
    QString t = text;
    t.chop(1); // the '/' that ends the last segment
    t = QStringLiteral("不排课节:") + QChar('/') + t;
    // Example "1:2\t3/" becomes "不排课节:/1:2\t3", then "不排课节:节\r\n 星期1:2\t3", and after the TABs
    // "…2节 3节 ".
    t.replace(QChar('/'), QStringLiteral("节\r\n 星期"));
    t += QChar('\t');
    t.replace(QChar('\t'), QStringLiteral("节 "));
    return t;
}

} // namespace sys
