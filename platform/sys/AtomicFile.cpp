#include "sys/AtomicFile.h"

#include "sys/Errno.h"
#include "sys/System.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

// The links a path may pass through at its end before it counts as a loop,
// as the system counts them.
constexpr int kMostLinks = 40;

// The file a path names at its end: a symbolic link (and a link to a link)
// followed to its target, relative targets from the link's folder. The link
// itself stays as it is. Empty when the links go round in a loop.
QByteArray followLinks(QByteArray path) {
    for (int i = 0; i < kMostLinks; ++i) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        QByteArray to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.constData(), to.data(), static_cast<size_t>(to.size()));
        if (n <= 0 || n >= to.size()) return path; // unreadable: the path as it is
        to.truncate(n);
        path = to.startsWith('/') ? to : path.left(path.lastIndexOf('/') + 1) + to;
    }
    return QByteArray();
}

// The start of the names of a target's new files: "." + its name + ".part-",
// or for a name too long to stand in another name, a digest of it.
QByteArray partPrefix(const QByteArray& name) {
    if (name.size() <= 200) return "." + name + ".part-";
    return "." + QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(16) + ".part-";
}

// Removes the new files of a target that a write left behind when it was
// ended before its rename (a killed program): a writer holds a lock on its
// file until it is renamed, and nobody holds one on a left file.
void removeLeftFiles(int dir, const QByteArray& prefix) {
    const int listFd = ::dup(dir);
    if (listFd < 0) return;
    DIR* d = ::fdopendir(listFd);
    if (!d) {
        ::close(listFd);
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (!name.startsWith(prefix)) continue;
        const int fd = ::openat(dir, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlinkat(dir, e->d_name, 0) != 0)
            LogError(QStringLiteral("删除未写完的文件“%1”").arg(QFile::decodeName(name)), ErrnoText(errno));
        ::close(fd);
    }
    ::closedir(d);
}

} // namespace

AtomicFile::AtomicFile(const QString& target, int mode) : mode_(mode) {
    const QByteArray named = QFile::encodeName(QFileInfo(target).absoluteFilePath());
    target_ = followLinks(named);
    if (target_.isEmpty()) {
        loop_ = true;
        target_ = named;
    }
    folder_ = target_.left(std::max<qsizetype>(target_.lastIndexOf('/'), 1));
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !part_.isEmpty()) ::unlink(part_.constData());
}

Status AtomicFile::Open() {
    if (loop_) return Status::Failed(ErrnoText(ELOOP));
    const QByteArray prefix = partPrefix(target_.mid(target_.lastIndexOf('/') + 1));
    // Writers of one folder take turns while they clear what killed writes
    // left and make their own file, which they then lock: no writer takes
    // another's file, new or in use, for a left one. A folder that cannot
    // be locked is written all the same.
    const int dir = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0 && ::flock(dir, LOCK_EX) == 0) removeLeftFiles(dir, prefix);
    // A short name of its own after the prefix.
    const mode_t mode = mode_ == UsualMode ? 0666 : static_cast<mode_t>(mode_);
    int err = EEXIST;
    for (int i = 0; fd_ < 0 && i < 100; ++i) {
        const QByteArray name =
            folder_ + "/" + prefix + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            part_ = name;
            ::flock(fd_, LOCK_EX);
        } else if ((err = errno) != EEXIST) {
            break;
        }
    }
    if (dir >= 0) ::close(dir); // and with it the folder's lock
    if (fd_ < 0) return Status::Failed(FolderErrnoText(err));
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
    // Renamed while the file is still open and locked, so that no other
    // writer takes it for one left behind.
    if (std::rename(part_.constData(), target_.constData()) != 0)
        return Status::Failed(FolderErrnoText(errno));
    committed_ = true;
    const int fd = fd_;
    fd_ = -1;
    // synced above: closing can lose nothing written
    if (::close(fd) != 0)
        LogError(QStringLiteral("关闭文件“%1”").arg(QFile::decodeName(target_)), ErrnoText(errno));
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
