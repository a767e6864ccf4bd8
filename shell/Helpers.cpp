/*
 * GetPyCode gives one output character per input character: ASCII as it is (upper-cased), a
 * two-byte code found in kTable as its initial, and anything else unchanged or as '?'. IsBlank and
 * WholeNumber check the text of input boxes.
 */
#include "shell/Helpers.h"

#include "sys/TextCodec.h"

namespace {
struct Range {
    unsigned from, to;
    char letter;
};
// Level-1 GB2312 characters are ordered by pinyin; these are the bounds of each initial.
constexpr Range kTable[] = {
    {0xB0A1, 0xB0C4, 'A'}, {0xB0C5, 0xB2C0, 'B'}, {0xB2C1, 0xB4ED, 'C'}, {0xB4EE, 0xB6E9, 'D'},
    {0xB6EA, 0xB7A1, 'E'}, {0xB7A2, 0xB8C0, 'F'}, {0xB8C1, 0xB9FD, 'G'}, {0xB9FE, 0xBBF6, 'H'},
    {0xBBF7, 0xBFA5, 'J'}, {0xBFA6, 0xC0AB, 'K'}, {0xC0AC, 0xC2E7, 'L'}, {0xC2E8, 0xC4C2, 'M'},
    {0xC4C3, 0xC5B5, 'N'}, {0xC5B6, 0xC5BD, 'O'}, {0xC5BE, 0xC6D9, 'P'}, {0xC6DA, 0xC8BA, 'Q'},
    {0xC8BB, 0xC8F5, 'R'}, {0xC8F6, 0xCBF9, 'S'}, {0xCBFA, 0xCDD9, 'T'}, {0xCDDA, 0xCEF3, 'W'},
    {0xCEF4, 0xD1B8, 'X'}, {0xD1B9, 0xD4D0, 'Y'}, {0xD4D1, 0xD7F9, 'Z'},
};

} // namespace

QString GetPyCode(const QString& s) {
    const QString up = s.toUpper();
    QString r;
    r.reserve(up.size());
    for (int i = 0; i < up.size(); ++i) {
        QString ch = up.mid(i, 1);
        // A surrogate pair yields two '?', so the result keeps the input's length in UTF-16 units.
        if (up[i].isHighSurrogate() && i + 1 < up.size()) {
            // a character outside the basic plane: code page 936 has no code for it
            r += QStringLiteral("??");
            ++i;
            continue;
        }
        const ushort u = up[i].unicode();
        if (u < 0x80) {
            r += up[i];
            continue;
        }
        const QByteArray g = sys::ToGbk(ch);
        if (g == "?") { // not in the code page
            r += '?';
            continue;
        }
        // A two-byte code outside every range, or a code of any other size, leaves the upper-cased
        // character as it is.
        if (g.size() == 2) {
            // The two bytes form one number, first byte high, so it can be compared with the table
            // bounds.
            const unsigned code = (static_cast<unsigned char>(g[0]) << 8) | static_cast<unsigned char>(g[1]);
            bool found = false;
            for (const Range& rg : kTable)
                if (code >= rg.from && code <= rg.to) {
                    r += QLatin1Char(rg.letter);
                    found = true;
                    break;
                }
            if (found) continue;
        }
        r += up[i];
    }
    return r;
}

bool IsBlank(const QString& s) {
    return s.trimmed().isEmpty();
}

std::optional<int64_t> WholeNumber(const QString& text, int64_t lo, int64_t hi) {
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
    // An empty text, or a sign with no digits after it, is no number.
    if (i == t.size()) return std::nullopt;
    for (int k = i; k < t.size(); ++k)
        if (t[k] < QLatin1Char('0') || t[k] > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok); // false on overflow
    // The range is checked after parsing: with [0, 5], "+7" is refused and "+5" gives 5.
    if (!ok || v < lo || v > hi) return std::nullopt;
    return static_cast<int64_t>(v);
}
