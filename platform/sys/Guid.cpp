#include "Guid.h"

#include "System.h"

namespace {
bool g_guidFails = false;
}

void SetGuidFailureForTest(bool fail) { g_guidFails = fail; }

QString CreateGUID() {
    unsigned char b[16];
    if (g_guidFails || !sys::SecureRandom(b, 16)) return QStringLiteral("00000000-0000-0000-0000-000000000000");
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40); // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80); // variant 10
    auto hex = [&](int from, int to) {
        QString s;
        for (int i = from; i < to; ++i) s += QStringLiteral("%1").arg(b[i], 2, 16, QLatin1Char('0'));
        return s.toUpper();
    };
    return hex(0, 4) + '-' + hex(4, 6) + '-' + hex(6, 8) + '-' + hex(8, 10) + '-' + hex(10, 16);
}

QString CreateGUIDEx() { return ('{' + CreateGUID() + '}').toLower(); }
