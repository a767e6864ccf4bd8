#include "ListSearch.h"

#include <QCollator>
#include <QLocale>

namespace {

// Matches one bracket list at p (pointing after "["); returns the position
// after "]" or -1 when the list is never closed.
int matchClass(const QString& pat, int p, QChar c, bool& matched) {
    bool negate = false;
    if (p < pat.size() && pat[p] == QLatin1Char('!')) {
        negate = true;
        ++p;
    }
    bool in = false;
    bool firstChar = true;
    while (p < pat.size() && (pat[p] != QLatin1Char(']') || firstChar)) {
        if (pat[p] == QLatin1Char(']') && firstChar) { // "[]" is an empty list
            break;
        }
        firstChar = false;
        const QChar lo = pat[p];
        if (p + 2 < pat.size() && pat[p + 1] == QLatin1Char('-') && pat[p + 2] != QLatin1Char(']')) {
            const QChar hi = pat[p + 2];
            if (c >= lo && c <= hi) in = true;
            p += 3;
        } else {
            if (c == lo) in = true;
            ++p;
        }
    }
    if (p >= pat.size()) return -1;
    matched = negate ? !in : in;
    return p + 1;
}

bool validPattern(const QString& pat) {
    for (int p = 0; p < pat.size(); ++p) {
        if (pat[p] != QLatin1Char('[')) continue;
        bool dummy = false;
        const int after = matchClass(pat, p + 1, QChar(), dummy);
        if (after < 0) return false;
        p = after - 1;
    }
    return true;
}

bool match(const QString& s, int i, const QString& pat, int p) {
    while (p < pat.size()) {
        const QChar pc = pat[p];
        if (pc == QLatin1Char('*')) {
            while (p < pat.size() && pat[p] == QLatin1Char('*')) ++p;
            if (p == pat.size()) return true;
            for (int k = i; k <= s.size(); ++k)
                if (match(s, k, pat, p)) return true;
            return false;
        }
        if (i >= s.size()) return false;
        const QChar c = s[i];
        if (pc == QLatin1Char('?')) {
            ++p;
        } else if (pc == QLatin1Char('#')) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
            ++p;
        } else if (pc == QLatin1Char('[')) {
            bool ok = false;
            const int after = matchClass(pat, p + 1, c, ok);
            if (after < 0 || !ok) return false;
            p = after;
        } else {
            if (c != pc) return false;
            ++p;
        }
        ++i;
    }
    return i == s.size();
}

} // namespace

bool LikeMatch(const QString& text, const QString& pattern) {
    if (!validPattern(pattern)) return false;
    return match(text, 0, pattern, 0);
}

bool HasFilterChars(const QString& text) {
    for (QChar c : text)
        if (c == u'=' || c == u'＝' || c == u'+' || c == u'＋') return true;
    return false;
}

QString StripFilterChars(const QString& text) {
    QString r;
    r.reserve(text.size());
    for (QChar c : text)
        if (!(c == u'=' || c == u'＝' || c == u'+' || c == u'＋')) r += c;
    return r;
}

int CompareListText(const QString& a, const QString& b) {
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Chinese, QLocale::China)};
        c.setNumericMode(false);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int r = collator.compare(a, b);
    return r != 0 ? r : QString::compare(a, b);
}
