#include "scheduler/RunLock.h"

#include "sys/Errno.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString RunLock::LockPath(const QString& dbPath) {
    return dbPath + QStringLiteral("-run");
}

RunLock::RunLock(const QString& dbPath) {
    if (dbPath.isEmpty() || dbPath == QLatin1String(":memory:")) {
        held_ = true;
        return;
    }
    const QByteArray path = QFile::encodeName(LockPath(dbPath));
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        refusal_ = QStringLiteral("无法建立排课锁文件“%1”：%2，本次排课没有进行。")
                       .arg(LockPath(dbPath), sys::ErrnoText(errno));
        return;
    }
    // flock belongs to this open file: a second run in this program is refused
    // as surely as one in another program.
    int rc;
    do {
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        held_ = true;
        return;
    }
    refusal_ = errno == EWOULDBLOCK
                   ? QStringLiteral(
                         "另一个自动排课正在使用这个数据库，本次排课没有进行。请等那次排课结束后再开始排课。")
                   : QStringLiteral("无法锁定排课锁文件“%1”：%2，本次排课没有进行。")
                         .arg(LockPath(dbPath), sys::ErrnoText(errno));
    ::close(fd_);
    fd_ = -1;
}

RunLock::~RunLock() {
    if (fd_ >= 0) ::close(fd_); // closing the file releases its lock
}
