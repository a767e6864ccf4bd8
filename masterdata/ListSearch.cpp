#include "masterdata/ListSearch.h"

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

// Matches one token of the pattern (not a star) against c; returns the
// position after the token, or -1 when the token does not match c.
int matchToken(const QString& pat, int p, QChar c) {
    const QChar pc = pat[p];
    if (pc == QLatin1Char('?')) return p + 1;
    if (pc == QLatin1Char('#')) return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? p + 1 : -1;
    if (pc == QLatin1Char('[')) {
        bool ok = false;
        const int after = matchClass(pat, p + 1, c, ok);
        return after >= 0 && ok ? after : -1;
    }
    return c == pc ? p + 1 : -1;
}

// Every token but "*" takes exactly one character, so the classic
// back-to-the-last-star walk decides the match in at most
// text length × pattern length steps.
bool match(const QString& s, const QString& pat) {
    int i = 0, p = 0;
    int starP = -1, starI = 0;
    while (i < s.size()) {
        if (p < pat.size() && pat[p] == QLatin1Char('*')) {
            while (p < pat.size() && pat[p] == QLatin1Char('*'))
                ++p;
            starP = p;
            starI = i;
            continue;
        }
        const int next = p < pat.size() ? matchToken(pat, p, s[i]) : -1;
        if (next >= 0) {
            p = next;
            ++i;
        } else if (starP >= 0) {
            p = starP;
            i = ++starI;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == QLatin1Char('*'))
        ++p;
    return p == pat.size();
}

} // namespace

bool LikeMatch(const QString& text, const QString& pattern) {
    if (!validPattern(pattern)) return false;
    return match(text, pattern);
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
