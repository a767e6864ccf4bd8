#pragma once
// Every file the program writes (the run log, the settings, the registration
// store, the sheets) is written whole or not at all: into a new file beside
// its target, synced, renamed over the target, and the folder synced. Until
// the rename the target is untouched, so a failure (a full disk, a folder
// that may not be written, a read-only file system) leaves the previous file
// byte for byte; the new file is then removed. A target that is a symbolic
// link is written through it: the new file is made beside the link's target
// and replaces that, and the link stays a link. The new file of a write that
// was ended before its rename (a killed program) is removed by the next
// write of the same target. A failure names its cause in the user's words
// (sys::ErrnoText), for the caller's own sentence.
#include "sys/Result.h"

#include <QByteArray>
#include <QString>

namespace sys {

// The mode of a written file: an explicit mode (0600), or UsualMode: a new
// file gets the user's usual mode (0666 less the umask), a replaced file
// keeps its own.
inline constexpr int UsualMode = -1;

// A new file beside a target, put in its place by Commit. A file that was
// not committed is removed when the AtomicFile goes away.
class AtomicFile {
  public:
    explicit AtomicFile(const QString& target, int mode = UsualMode);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the new file in the target's folder. Failed: the cause.
    Status Open();
    // The new file's path in the system's encoding, for a writer that
    // opens the file itself ("" before Open).
    const QByteArray& Path() const { return part_; }
    // Appends bytes to the new file. Failed: the cause.
    Status Write(const QByteArray& bytes);
    // Syncs the new file (whoever wrote it), gives it its mode, renames it
    // over the target and syncs the folder. Failed: the cause; the target
    // is as it was.
    Status Commit();

  private:
    QByteArray target_, folder_, part_;
    int mode_;
    bool loop_ = false; // the target's links go round in a loop
    int fd_ = -1;
    bool committed_ = false;
};

// Writes bytes to path through an AtomicFile. Failed: the cause alone
// ("磁盘空间已满", "没有写入这个文件夹的权限", "文件系统是只读的", …).
Status WriteFileAtomically(const QString& path, const QByteArray& bytes, int mode = UsualMode);

} // namespace sys
