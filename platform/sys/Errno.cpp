/*
 * Turns an errno into a short cause the user can read: one switch over the errors file work meets,
 * a variant that blames the folder for a refused permission, and a test for having no room left.
 */
#include "sys/Errno.h"

#include <cerrno>
#include <cstring>

namespace sys {

QString ErrnoText(int err) {
    switch (err) {
    case ENOSPC:
        return QStringLiteral("磁盘空间已满");
    case EDQUOT:
        return QStringLiteral("磁盘配额已用完");
    case EFBIG:
        return QStringLiteral("文件超过了系统允许的大小");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有权限");
    case EROFS:
        return QStringLiteral("文件系统是只读的");
    case ENOENT:
        return QStringLiteral("文件或文件夹不存在");
    case ENOTDIR:
        return QStringLiteral("路径中有一部分不是文件夹");
    case EISDIR:
        return QStringLiteral("已有同名的文件夹");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    case EEXIST:
        return QStringLiteral("文件已经存在");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件太多");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正被其他程序使用");
    case EXDEV:
        return QStringLiteral("不能跨磁盘移动文件");
    case ENOMEM:
        return QStringLiteral("内存不足");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    case ESTALE:
        return QStringLiteral("网络文件已失效");
    case ELOOP:
        return QStringLiteral("路径中的链接太多");
    // Zero, no error number at all, gets a text of its own instead of a number.
    case 0:
        return QStringLiteral("系统没有说明原因");
    default:
        // Any other code shows its number with the system's own message, decoded from the local
        // encoding.
        return QStringLiteral("系统错误 %1（%2）").arg(err).arg(QString::fromLocal8Bit(std::strerror(err)));
    }
}

QString FolderErrnoText(int err) {
    // Only permission errors change here; every other code reads as in ErrnoText.
    if (err == EACCES || err == EPERM) return QStringLiteral("没有写入这个文件夹的权限");
    return ErrnoText(err);
}

bool IsDiskFull(int err) {
    return err == ENOSPC || err == EDQUOT;
}

} // namespace sys
