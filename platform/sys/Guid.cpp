#include "sys/Guid.h"

#include "sys/System.h"

#include <cstring>
#include <unistd.h>

namespace {
bool g_guidFails = false;

// The 36 characters "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" of 16 bytes, written
// straight into out with the given hex digits (an id is made for every
// lesson a scheduling run places, so no general formatting here).
void writeGuid(const unsigned char* b, const char* digits, char16_t* out) {
    int pos = 0;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out[pos++] = u'-';
        out[pos++] = static_cast<char16_t>(digits[b[i] >> 4]);
        out[pos++] = static_cast<char16_t>(digits[b[i] & 0x0F]);
    }
}

// 16 bytes from the secure random source, drawn from it in blocks (a
// scheduling run makes an id for every lesson it places); a forked child
// draws its own block.
bool randomBytes(unsigned char* out) {
    thread_local unsigned char pool[16 * 64];
    thread_local size_t used = sizeof pool;
    thread_local pid_t owner = 0;
    const pid_t pid = ::getpid();
    if (used == sizeof pool || owner != pid) {
        if (!sys::SecureRandom(pool, static_cast<int>(sizeof pool))) {
            used = sizeof pool;
            return false;
        }
        used = 0;
        owner = pid;
    }
    std::memcpy(out, pool + used, 16);
    std::memset(pool + used, 0, 16); // handed out once
    used += 16;
    return true;
}

// The GUID bytes (version 4, variant 10); all zeros when none can be made.
void guidBytes(unsigned char* b) {
    if (g_guidFails || !randomBytes(b)) {
        for (int i = 0; i < 16; ++i)
            b[i] = 0;
        return;
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40); // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80); // variant 10
}

} // namespace

void SetGuidFailureForTest(bool fail) {
    g_guidFails = fail;
}

QString CreateGUID() {
    unsigned char b[16];
    guidBytes(b);
    QString s(36, Qt::Uninitialized);
    writeGuid(b, "0123456789ABCDEF", reinterpret_cast<char16_t*>(s.data()));
    return s;
}

QString CreateGUIDEx() {
    unsigned char b[16];
    guidBytes(b);
    QString s(38, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(s.data());
    p[0] = u'{';
    writeGuid(b, "0123456789abcdef", p + 1);
    p[37] = u'}';
    return s;
}
