/*
 * Wraps the engine's default file layer in a layer of its own that behaves like a full disk on
 * request. The constructor copies the system layer, swaps in its own xOpen and registers the copy
 * as the new default. Each file opened through it keeps the system's file right behind its own
 * header, and every I/O method forwards to that file. While g_full is set, xWrite, xOpen and
 * xShmMap refuse to grow or create files. The flag is shared by all open files and is cleared on
 * construction and destruction, so Fill must be called between the two.
 */
#include "tests/support/FullDisk.h"

#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace testdb {

namespace {

// Read on every write, create and shared-memory map, so a change takes effect on files that are
// already open.
bool g_full = false;
// The layer that was the default when the constructor ran; xOpen hands every open on to it.
sqlite3_vfs* g_system = nullptr; // the file layer below
sqlite3_vfs g_vfs;               // this one
// Installed on a file only after the system's open has given that file methods of its own.
sqlite3_io_methods g_methods;

// A file of this layer: the system's file follows it in the same block.
struct File {
    // Must stay first so that the sqlite3_file pointer the engine passes can be cast to File.
    sqlite3_file base;
    sqlite3_file* below;
    const char* name; // unchanged while the file is open
};

// The size of a file on the disk, -1 when there is none.
long long sizeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

sqlite3_file* below(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->below;
}

int xClose(sqlite3_file* f) {
    return below(f)->pMethods->xClose(below(f));
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return below(f)->pMethods->xRead(below(f), buf, n, at);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    // Example: a file of 8192 bytes takes a 4096-byte write at offset 4096 (ends at 8192), but a
    // write at 8192 would end at 12288 and gets SQLITE_FULL.
    if (g_full) {
        sqlite3_int64 size = 0;
        const int rc = below(f)->pMethods->xFileSize(below(f), &size);
        if (rc != SQLITE_OK) return rc;
        if (at + n > size) return SQLITE_FULL;
    }
    return below(f)->pMethods->xWrite(below(f), buf, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return below(f)->pMethods->xTruncate(below(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    return below(f)->pMethods->xSync(below(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return below(f)->pMethods->xFileSize(below(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return below(f)->pMethods->xLock(below(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return below(f)->pMethods->xUnlock(below(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return below(f)->pMethods->xCheckReservedLock(below(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return below(f)->pMethods->xFileControl(below(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return below(f)->pMethods->xSectorSize(below(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return below(f)->pMethods->xDeviceCharacteristics(below(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    const char* name = reinterpret_cast<File*>(f)->name;
    // Example: mapping region 1 of 32768 bytes needs a -shm file of 65536 bytes; a missing -shm
    // file counts as -1 and is always too small.
    if (g_full && extend && name &&
        sizeOf(std::string(name) + "-shm") < static_cast<long long>(region + 1) * size) {
        // The engine reads errno to report the system's reason.
        errno = ENOSPC;
        return SQLITE_IOERR_SHMSIZE;
    }
    return below(f)->pMethods->xShmMap(below(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return below(f)->pMethods->xShmLock(below(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    below(f)->pMethods->xShmBarrier(below(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return below(f)->pMethods->xShmUnmap(below(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return below(f)->pMethods->xFetch(below(f), at, n, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return below(f)->pMethods->xUnfetch(below(f), at, p);
}

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // The block the engine allocates has szOsFile bytes (see the constructor), so the system's
    // file fits right after this header.
    file->below = reinterpret_cast<sqlite3_file*>(file + 1);
    // With null methods the engine does not call xClose on a failed open.
    file->base.pMethods = nullptr;
    file->name = name;
    // A create is refused only for a path with no file yet; reopening an existing file still
    // works.
    if (g_full && name && (flags & SQLITE_OPEN_CREATE) && sizeOf(name) < 0) {
        errno = ENOSPC;
        return SQLITE_CANTOPEN;
    }
    const int rc = g_system->xOpen(g_system, name, file->below, flags, outFlags);
    // If the system's open failed without setting up methods, this file keeps null methods as
    // well.
    if (file->below->pMethods) file->base.pMethods = &g_methods;
    return rc;
}

} // namespace

FullDisk::FullDisk() {
    g_system = sqlite3_vfs_find(nullptr);
    if (!g_system) throw std::runtime_error("no file layer");
    // Every field of the system layer is copied, so the members not replaced here still go to the
    // system's own functions.
    std::memcpy(&g_vfs, g_system, sizeof g_vfs);
    g_vfs.zName = "tolvane-full-disk";
    // Room for this header plus the system's file in one allocation.
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_system->szOsFile;
    g_vfs.xOpen = xOpen;
    g_vfs.pNext = nullptr;
    // Version 3 tells the engine that the shared-memory and fetch methods are present.
    g_methods = sqlite3_io_methods{3,
                                   xClose,
                                   xRead,
                                   xWrite,
                                   xTruncate,
                                   xSync,
                                   xFileSize,
                                   xLock,
                                   xUnlock,
                                   xCheckReservedLock,
                                   xFileControl,
                                   xSectorSize,
                                   xDeviceCharacteristics,
                                   xShmMap,
                                   xShmLock,
                                   xShmBarrier,
                                   xShmUnmap,
                                   xFetch,
                                   xUnfetch};
    g_full = false;
    // The 1 makes this the default layer for connections opened from now on.
    sqlite3_vfs_register(&g_vfs, 1);
}

FullDisk::~FullDisk() {
    g_full = false;
    sqlite3_vfs_unregister(&g_vfs);
}

void FullDisk::Fill(bool full) {
    g_full = full;
}

} // namespace testdb
