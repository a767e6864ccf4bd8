#include "sys/AtomicFile.h"

#include "sys/Errno.h"
#include "sys/System.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

AtomicFile::AtomicFile(const QString& target, int mode) : mode_(mode) {
    const QFileInfo fi(target);
    target_ = QFile::encodeName(fi.absoluteFilePath());
    folder_ = QFile::encodeName(fi.absolutePath());
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !part_.isEmpty()) ::unlink(part_.constData());
}

Status AtomicFile::Open() {
    // A short name of its own, whatever the length of the target's name.
    const mode_t mode = mode_ == UsualMode ? 0666 : static_cast<mode_t>(mode_);
    for (int i = 0; fd_ < 0 && i < 100; ++i) {
        const QByteArray name =
            folder_ + "/.part-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            part_ = name;
        } else if (errno != EEXIST) {
            return Status::Failed(FolderErrnoText(errno));
        }
    }
    if (fd_ < 0) return Status::Failed(FolderErrnoText(EEXIST));
    // the umask takes no rights from an explicit mode, and adds none to it
    if (mode_ != UsualMode && ::fchmod(fd_, mode) != 0) return Status::Failed(ErrnoText(errno));
    return Status::Done();
}

Status AtomicFile::Write(const QByteArray& bytes) {
    if (fd_ < 0) return Status::Failed(ErrnoText(EBADF));
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return Status::Failed(ErrnoText(errno));
        }
        p += n;
        left -= n;
    }
    return Status::Done();
}

Status AtomicFile::Commit() {
    if (fd_ < 0) return Status::Failed(ErrnoText(EBADF));
    // a full disk may first show here, where the system writes what it kept
    if (::fsync(fd_) != 0) return Status::Failed(ErrnoText(errno));
    struct stat old {};
    if (mode_ == UsualMode && ::stat(target_.constData(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(fd_, old.st_mode & 07777) != 0)
        return Status::Failed(ErrnoText(errno));
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Status::Failed(ErrnoText(errno));
    if (std::rename(part_.constData(), target_.constData()) != 0)
        return Status::Failed(FolderErrnoText(errno));
    committed_ = true;
    // The file is in place; the folder's sync makes its new name outlast a
    // power cut. A folder the system cannot sync changes nothing written.
    const int dir = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0)
        LogError(QStringLiteral("同步文件夹“%1”").arg(QFile::decodeName(folder_)), ErrnoText(errno));
    if (dir >= 0) ::close(dir);
    return Status::Done();
}

Status WriteFileAtomically(const QString& path, const QByteArray& bytes, int mode) {
    AtomicFile f(path, mode);
    if (Status s = f.Open(); !s) return s;
    if (Status s = f.Write(bytes); !s) return s;
    return f.Commit();
}

} // namespace sys
