#include "sys/NaturalOrder.h"

#include <QCollator>
#include <QLocale>

namespace sys {

namespace {

const QCollator& pinyin() {
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Chinese, QLocale::China)};
        c.setNumericMode(false);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// 一 … 九 as 1 … 9, 十 as 10; 0 for any other character.
int numeral(QChar c) {
    static const QString digits = QStringLiteral("一二三四五六七八九十");
    const qsizetype i = digits.indexOf(c);
    return i < 0 ? 0 : int(i) + 1;
}

// One piece of a name: a run of text, or a number as its digits without
// leading zeros (so that numbers of any length compare by length, then digits).
struct Piece {
    bool number = false;
    QStringView text; // the text run
    QString digits;   // the number's value
};

// The next piece of s from i on; i moves past it.
Piece next(const QString& s, qsizetype& i) {
    const qsizetype n = s.size();
    Piece p;
    if (s[i].isDigit() && s[i].digitValue() >= 0) {
        p.number = true;
        for (; i < n && s[i].isDigit() && s[i].digitValue() >= 0; ++i)
            if (!(p.digits.isEmpty() && s[i].digitValue() == 0)) p.digits += QChar(u'0' + s[i].digitValue());
        return p;
    }
    if (numeral(s[i])) {
        // D, 十, 十D, D十, D十D: the longest of these that stands here
        auto at = [&](qsizetype k) { return k < n ? numeral(s[k]) : 0; };
        int value = 0;
        const int first = at(i);
        if (first == 10) {
            value = 10;
            ++i;
            if (const int d = at(i); d && d < 10) value += d, ++i;
        } else if (at(i + 1) == 10) {
            value = first * 10;
            i += 2;
            if (const int d = at(i); d && d < 10) value += d, ++i;
        } else {
            value = first;
            ++i;
        }
        p.number = true;
        p.digits = QString::number(value);
        return p;
    }
    const qsizetype from = i;
    while (i < n && !(s[i].isDigit() && s[i].digitValue() >= 0) && !numeral(s[i]))
        ++i;
    p.text = QStringView(s).mid(from, i - from);
    return p;
}

bool hasNumber(const QString& s) {
    for (QChar c : s)
        if ((c.isDigit() && c.digitValue() >= 0) || numeral(c)) return true;
    return false;
}

int byPieces(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const Piece x = next(a, i), y = next(b, j);
        if (x.number != y.number) return x.number ? -1 : 1;
        int c = 0;
        if (x.number) {
            c = x.digits.size() != y.digits.size() ? (x.digits.size() < y.digits.size() ? -1 : 1)
                                                   : x.digits.compare(y.digits);
        } else {
            c = pinyin().compare(x.text, y.text);
        }
        if (c) return c;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

} // namespace

int CompareNatural(const QString& a, const QString& b) {
    if (a == b) return 0;
    int c = hasNumber(a) || hasNumber(b) ? byPieces(a, b) : pinyin().compare(a, b);
    if (c == 0) c = pinyin().compare(a, b);
    if (c == 0) c = QString::compare(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString NaturalOrderBy(const QString& expr) {
    return expr + QStringLiteral(" collate ") + QLatin1String(kNaturalCollation);
}

QString NaturalOrderBy(const QStringList& exprs) {
    QStringList terms;
    for (const QString& e : exprs)
        terms << NaturalOrderBy(e);
    return terms.join(QLatin1Char(','));
}

} // namespace sys
