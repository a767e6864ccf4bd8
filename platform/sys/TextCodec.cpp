/*
 * Converts text to GBK bytes with iconv, or keeps ASCII and writes '?' for the rest when no
 * converter opens. The UTF-8 form passes through a 4096-byte buffer; E2BIG only means the buffer
 * filled, so the loop goes on.
 */
#include "sys/TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace sys {

QByteArray ToGbk(const QString& text) {
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) { // no converter: keep ASCII, mark the rest
        for (QChar c : text)
            out += c.unicode() < 128 ? static_cast<char>(c.unicode()) : '?';
        return out;
    }
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    char buf[4096];
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, static_cast<int>(dst - buf));
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // A character GBK lacks (or a broken sequence): "?" and go on after it.
            const unsigned char lead = static_cast<unsigned char>(*src);
            // Any other failure skips one UTF-8 sequence by its lead byte: 0xE4 skips 3 bytes, a
            // stray 0x80–0xBF byte skips 1.
            size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            len = std::min(len, srcLeft);
            src += len;
            srcLeft -= len;
            out += '?';
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace sys
