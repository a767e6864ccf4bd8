#pragma once
// The system's refusals of a file write, made real for a test: a small disk
// of its own (a tmpfs the test mounts, where the system permits it) that is
// full or read-only, and a folder the program may not write into. And the
// ways the database file the program has open is taken from under it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include "tests/support/TestDb.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace testdb {

// A file system of a few pages at a new folder, gone with the object. A
// system that does not let the test mount one leaves Mounted() false and
// Why() telling why, for GTEST_SKIP.
class SmallDisk {
  public:
    explicit SmallDisk(int kib = 256) : folder_(std::make_unique<QTemporaryDir>()) {
        if (!folder_->isValid()) {
            why_ = "no temporary folder";
            return;
        }
        path_ = QFile::encodeName(folder_->path());
        options_ = "size=" + QByteArray::number(kib) + "k,mode=0755";
        if (::mount("tolvane-test", path_.constData(), "tmpfs", 0, options_.constData()) != 0)
            why_ = std::string("cannot mount a small file system here: ") + std::strerror(errno);
        else
            mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    QString Path() const { return folder_->path(); }

    // Fills what room is left with one file, until the system says the disk is full.
    void Fill() {
        const QByteArray name = path_ + "/filler";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const QByteArray block(4096, 'x');
        int err = 0;
        for (;;) {
            const ssize_t n = ::write(fd, block.constData(), static_cast<size_t>(block.size()));
            if (n < 0) {
                err = errno;
                break;
            }
        }
        ::close(fd);
        ASSERT_EQ(err, ENOSPC) << std::strerror(err);
    }
    // Mounts the disk read-only (true) or writable again (false).
    void ReadOnly(bool ro) {
        ASSERT_EQ(::mount("tolvane-test", path_.constData(), "tmpfs", MS_REMOUNT | (ro ? MS_RDONLY : 0),
                          options_.constData()),
                  0)
            << std::strerror(errno);
    }

  private:
    std::unique_ptr<QTemporaryDir> folder_;
    QByteArray path_, options_;
    bool mounted_ = false;
    std::string why_;
};

// A refusal of the system, made real around a write: `in` runs the write
// inside the fault and lifts it afterwards; `cause` is how the program names it.
struct DiskFault {
    const char* what;
    std::function<void(const std::function<void()>&)> in;
    const char* cause;
};

// The refusals of the disk itself: full, and mounted read-only.
inline std::vector<DiskFault> DiskFaults(SmallDisk& disk) {
    return {
        {"the disk is full",
         [&disk](const std::function<void()>& write) {
             disk.Fill();
             write();
             QFile::remove(disk.Path() + "/filler");
         },
         "磁盘空间已满"},
        {"the file system is read-only",
         [&disk](const std::function<void()>& write) {
             disk.ReadOnly(true);
             write();
             disk.ReadOnly(false);
         },
         "文件系统是只读的"},
    };
}

// Runs f as an ordinary user (nobody) when the tests run as root, so that
// file permissions count; as the user itself otherwise.
inline void AsOrdinaryUser(const std::function<void()>& f) {
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::setegid(65534), 0);
        ASSERT_EQ(::seteuid(65534), 0);
    }
    f();
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
        ASSERT_EQ(::setegid(0), 0);
    }
}

// Runs f as a user without rights to the folder: an ordinary user (nobody)
// for a test run as root, whom no folder refuses, else the user itself with
// the folder's write rights taken away while f runs.
inline void WithoutWriteRights(const QString& folder, const std::function<void()>& f) {
    const QFileDevice::Permissions before = QFile::permissions(folder);
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther));
    AsOrdinaryUser(f);
    ASSERT_TRUE(QFile::setPermissions(folder, before));
}

// The ways the path of an open database file comes to name another file:
// the file deleted, another database renamed over it, or the school's
// backup (an older copy, at folder + "/backup") renamed over it.
struct FileReplacement {
    const char* what;
    std::function<void(const QString& folder, const QString& path)> replace;
    enum class Left { Nothing, AnotherDatabase, TheBackup } left; // what the path names afterwards
};
inline const std::vector<FileReplacement>& FileReplacements() {
    auto renameOver = [](const QString& from, const QString& to) {
        ASSERT_EQ(std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0)
            << std::strerror(errno);
    };
    static const std::vector<FileReplacement> all = {
        {"deleted", [](const QString&, const QString& path) { ASSERT_TRUE(QFile::remove(path)); },
         FileReplacement::Left::Nothing},
        {"replaced by another database",
         [renameOver](const QString& folder, const QString& path) {
             ASSERT_TRUE(QDir().mkpath(folder + "/other"));
             renameOver(CreateDatabase(folder + "/other"), path);
         },
         FileReplacement::Left::AnotherDatabase},
        {"restored from an older copy",
         [renameOver](const QString& folder, const QString& path) { renameOver(folder + "/backup", path); },
         FileReplacement::Left::TheBackup},
    };
    return all;
}

} // namespace testdb
