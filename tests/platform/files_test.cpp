// Files the program writes are written whole or not at all: the previous
// file stays byte for byte when the disk is full, the file system read-only
// or the folder closed to the user, nothing is left beside it, and the
// message names the cause in Chinese. The settings, the registration store
// and the sheets write through the same writer.
#include "tests/support/FileFaults.h"

#include "com/Registry.h"
#include "sheet/XlsxWriter.h"
#include "sys/AtomicFile.h"
#include "sys/Errno.h"
#include "sys/System.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

int modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A previous file, more than a page long, with a character of three bytes
// across the page's edge.
QByteArray previous() {
    return QByteArray(4095, 'a') + QStringLiteral("课").toUtf8() + "\r\n";
}

} // namespace

TEST(AtomicFile, WritesTheWholeFileWithItsMode) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/rz.txt";
    const mode_t mask = ::umask(022);
    ::umask(mask);
    struct Case {
        const char* what;
        bool before;    // a file was there
        int oldMode;    // its mode
        int mode;       // asked for
        int expectMode; // the file's mode after
    } cases[] = {
        {"new, 0600", false, 0, 0600, 0600},
        {"replaced 0644, 0600", true, 0644, 0600, 0600},
        {"new, usual", false, 0, sys::UsualMode, int(0666 & ~mask)},
        {"replaced 0640, usual", true, 0640, sys::UsualMode, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        if (c.before) {
            put(path, previous());
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(c.oldMode)), 0);
        }
        const QByteArray bytes = "\"\r\n" + QStringLiteral("自动排课失败的课程列表").toUtf8() + "\"\r\n";
        const sys::Status r = sys::WriteFileAtomically(path, bytes, c.mode);
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        EXPECT_EQ(bytesOf(path), bytes);
        EXPECT_EQ(modeOf(path), c.expectMode);
        EXPECT_EQ(filesIn(tmp.path()), QStringList{"rz.txt"});
    }
}

// The system's refusals, each with the previous file kept and its cause named.
TEST(AtomicFile, AFailedWriteKeepsThePreviousFileAndNamesTheCause) {
    testdb::SmallDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const QString path = disk.Path() + "/rz.txt";
    put(path, previous());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bigger(64 * 1024, 'b');

    std::vector<testdb::DiskFault> cases = testdb::DiskFaults(disk);
    cases.push_back(
        {"the folder may not be written",
         [&](const std::function<void()>& write) { testdb::WithoutWriteRights(disk.Path(), write); },
         "没有写入这个文件夹的权限"});
    for (const testdb::DiskFault& c : cases) {
        SCOPED_TRACE(c.what);
        for (int mode : {0600, sys::UsualMode}) {
            sys::Status r;
            c.in([&] { r = sys::WriteFileAtomically(path, bigger, mode); });
            EXPECT_TRUE(r.failed());
            EXPECT_EQ(r.message(), QString::fromUtf8(c.cause));
            EXPECT_EQ(bytesOf(path), previous());
            EXPECT_EQ(modeOf(path), 0600);
            EXPECT_EQ(filesIn(disk.Path()), QStringList{"rz.txt"});
        }
    }
    // and afterwards the same write goes through
    ASSERT_TRUE(sys::WriteFileAtomically(path, bigger, 0600).ok());
    EXPECT_EQ(bytesOf(path), bigger);
}

TEST(AtomicFile, AFolderInTheWayOrNoFolderIsNamed) {
    QTemporaryDir tmp;
    QDir(tmp.path()).mkdir("rz.txt");
    const sys::Status folder = sys::WriteFileAtomically(tmp.path() + "/rz.txt", "x", 0600);
    EXPECT_EQ(folder.message(), QStringLiteral("已有同名的文件夹"));
    const sys::Status missing = sys::WriteFileAtomically(tmp.path() + "/none/rz.txt", "x", 0600);
    EXPECT_EQ(missing.message(), QStringLiteral("文件或文件夹不存在"));
    EXPECT_TRUE(filesIn(tmp.path()).isEmpty());
}

// A target that is a symbolic link is written through it, as the user set
// it up: the link's target gets the new content and keeps its mode, the link
// stays the same link, and nothing is left in either folder. The settings
// file and a sheet write the same way; links that go round are refused.
TEST(AtomicFile, ALinkIsWrittenThroughAndStaysALink) {
    QTemporaryDir tmp;
    const QString program = tmp.path() + "/program", kept = tmp.path() + "/kept";
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(QDir().mkpath(kept));
    auto link = [](const QString& to, const QString& at) {
        ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()), 0);
    };
    auto linkText = [](const QString& at) {
        QByteArray to(4096, '\0');
        const ssize_t n = ::readlink(QFile::encodeName(at).constData(), to.data(), size_t(to.size()));
        return n < 0 ? QString() : QFile::decodeName(to.left(n));
    };
    struct Case {
        const char* what;
        QString link, linkTo, target; // the link, what it says, the file it names in the end
        int oldMode;                  // the target's mode before (0: no target yet)
        std::function<sys::Status()> write;
        std::function<bool(const QByteArray&)> written; // the target holds the write
        int mode;                                       // the target's mode after
    };
    const QByteArray text = QStringLiteral("第一行\r\n").toUtf8();
    sheet::Sheet s;
    s.Cells(1, 1).SetValue(QStringLiteral("高一(1)班"));
    const Case cases[] = {
        {"the settings file", sys::SettingsPath(program), kept + "/tolvane.conf", kept + "/tolvane.conf",
         0600, [&] { return sys::WriteSetting("OutputFolder", QStringLiteral("/home/教务"), program); },
         [](const QByteArray& b) { return b.contains(QStringLiteral("OutputFolder=/home/教务").toUtf8()); },
         0600},
        {"a sheet", kept + "/课表.xlsx", "../program/课表-真.xlsx", program + QStringLiteral("/课表-真.xlsx"),
         0640, [&] { return sheet::WriteXlsx(s, kept + QStringLiteral("/课表.xlsx")); },
         [](const QByteArray& b) { return b.startsWith("PK"); }, 0640},
        {"a link to a link", program + "/rz.txt", "rz-link.txt", kept + "/rz-final.txt", 0644,
         [&] { return sys::WriteFileAtomically(program + "/rz.txt", text); },
         [&](const QByteArray& b) { return b == text; }, 0644},
        {"a link to a file not yet there", program + "/new.txt", kept + "/new.txt", kept + "/new.txt", 0,
         [&] { return sys::WriteFileAtomically(program + "/new.txt", text, 0600); },
         [&](const QByteArray& b) { return b == text; }, 0600},
    };
    link(kept + "/rz-final.txt", program + "/rz-link.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.oldMode) {
            put(c.target, previous());
            ASSERT_EQ(::chmod(QFile::encodeName(c.target).constData(), mode_t(c.oldMode)), 0);
        }
        link(c.linkTo, c.link);
        const QStringList programBefore = filesIn(program), keptBefore = filesIn(kept);
        const sys::Status r = c.write();
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        EXPECT_TRUE(QFileInfo(c.link).isSymLink());
        EXPECT_EQ(linkText(c.link), c.linkTo);
        EXPECT_TRUE(c.written(bytesOf(c.target)));
        EXPECT_EQ(modeOf(c.target), c.mode);
        // nothing new beside the link or the target but a target that was not there
        EXPECT_EQ(filesIn(program), programBefore);
        QStringList keptAfter = keptBefore, keptNow = filesIn(kept);
        if (!c.oldMode) keptAfter << QFileInfo(c.target).fileName();
        keptAfter.sort();
        keptNow.sort();
        EXPECT_EQ(keptNow, keptAfter);
    }
    link("loop-b", program + "/loop-a");
    link("loop-a", program + "/loop-b");
    const sys::Status loop = sys::WriteFileAtomically(program + "/loop-a", text);
    EXPECT_TRUE(loop.failed());
    EXPECT_EQ(loop.message(), sys::ErrnoText(ELOOP));
    EXPECT_EQ(linkText(program + "/loop-a"), "loop-b");
}

// A write ended before its rename (the program killed) leaves its new file
// beside the target; the next write of that target removes it. It leaves
// alone the new file of a write still in progress, what other targets left,
// and files of other programs.
TEST(AtomicFile, TheNextWriteRemovesWhatAKilledWriteLeft) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/rz.txt";
    put(path, previous());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) { // killed in the middle of its write
        sys::AtomicFile f(path, 0600);
        if (!f.Open().ok() || !f.Write(QByteArray(100000, 'k')).ok()) ::_exit(1);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList left = filesIn(tmp.path()).filter(".rz.txt.part-");
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(bytesOf(tmp.path() + "/" + left[0]), QByteArray(100000, 'k'));
    put(tmp.path() + "/.other.txt.part-abc", "another target's");
    put(tmp.path() + "/.part-abc", "another program's");
    sys::AtomicFile inProgress(path, 0600); // a write of the same target, not yet renamed
    ASSERT_TRUE(inProgress.Open().ok());
    ASSERT_TRUE(inProgress.Write("in progress").ok());

    ASSERT_TRUE(sys::WriteFileAtomically(path, "next", 0600).ok());
    EXPECT_EQ(bytesOf(path), "next");
    const QStringList after = filesIn(tmp.path());
    ASSERT_EQ(after.filter(".rz.txt.part-").size(), 1); // the write in progress, not the killed one
    EXPECT_EQ(bytesOf(tmp.path() + "/" + after.filter(".rz.txt.part-")[0]), "in progress");
    EXPECT_TRUE(after.contains(".other.txt.part-abc"));
    EXPECT_TRUE(after.contains(".part-abc"));
    ASSERT_TRUE(inProgress.Commit().ok());
    EXPECT_EQ(bytesOf(path), "in progress");
    EXPECT_EQ(filesIn(tmp.path()), (QStringList{".other.txt.part-abc", ".part-abc", "rz.txt"}));
}

// The settings file: a failed write names the file and the cause and keeps
// every key; a file that cannot be read is not replaced by one key alone; a
// value that would break its lines is refused.
TEST(Settings, AFailedWriteNamesTheFileAndTheCauseAndKeepsEveryKey) {
    testdb::SmallDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const QString conf = sys::SettingsPath(disk.Path());
    ASSERT_TRUE(sys::WriteSetting("DatabasePassword", "key1", disk.Path()).ok());
    ASSERT_TRUE(sys::WriteSetting("HomePage", "https://school.example/", disk.Path()).ok());
    const QByteArray before = bytesOf(conf);
    EXPECT_EQ(before, "DatabasePassword=key1\nHomePage=https://school.example/\n");
    EXPECT_EQ(modeOf(conf), 0600);

    disk.Fill();
    const sys::Status full = sys::WriteSetting("OutputFolder", QString(8000, 'x'), disk.Path());
    QFile::remove(disk.Path() + "/filler");
    EXPECT_TRUE(full.failed());
    EXPECT_EQ(full.message(), QStringLiteral("无法写入设置文件“%1”：磁盘空间已满。").arg(conf));
    EXPECT_EQ(bytesOf(conf), before);

    ASSERT_EQ(::chmod(QFile::encodeName(conf).constData(), 0), 0);
    sys::Status unreadable;
    testdb::WithoutWriteRights(disk.Path(),
                               [&] { unreadable = sys::WriteSetting("HomePage", "x", disk.Path()); });
    ASSERT_EQ(::chmod(QFile::encodeName(conf).constData(), 0600), 0);
    EXPECT_TRUE(unreadable.failed());
    EXPECT_TRUE(unreadable.message().startsWith(QStringLiteral("无法读取设置文件“%1”：").arg(conf)))
        << unreadable.message().toStdString();
    EXPECT_TRUE(unreadable.message().contains(QStringLiteral("没有权限")))
        << unreadable.message().toStdString();
    EXPECT_EQ(bytesOf(conf), before);

    for (const char* value : {"a\nDatabasePassword=other", "a\rb"}) {
        const sys::Status broken = sys::WriteSetting("OutputFolder", QString::fromUtf8(value), disk.Path());
        EXPECT_TRUE(broken.refused());
        EXPECT_TRUE(broken.message().contains(QStringLiteral("不能换行"))) << broken.message().toStdString();
    }
    EXPECT_EQ(bytesOf(conf), before);
    EXPECT_EQ(filesIn(disk.Path()), QStringList{"tolvane.conf"});
}

// The registration store and a sheet on a full disk: the previous file stays
// and the message names the full disk.
TEST(AtomicFile, TheStoreAndTheSheetOnAFullDisk) {
    testdb::SmallDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    QTemporaryDir program;
    sys::SetProgramDir(program.path());
    const QString store = disk.Path() + "/classes.reg";
    com::SetRegistryPath(store);
    com::ClassEntry e;
    e.clsid = "{3FFCC596-6C7C-491B-9C62-BEA449494D27}";
    e.progId = "Lumeko.Verdalis";
    e.library = program.path() + "/libverdalis.so";
    ASSERT_TRUE(com::RegisterClass(e).ok());
    const QByteArray storeBefore = bytesOf(store);
    const QString sheetPath = disk.Path() + "/课表.xlsx";
    put(sheetPath, previous());

    disk.Fill();
    e.typeLibName = QString(8000, 'T');
    const sys::Status registered = com::RegisterClass(e);
    sheet::Sheet s;
    for (int r = 1; r <= 2000; ++r)
        s.Cells(r, 1).SetValue(QStringLiteral("第%1行").arg(r));
    const sys::Status saved = sheet::WriteXlsx(s, sheetPath);
    QFile::remove(disk.Path() + "/filler");
    com::SetRegistryPath(QString());
    sys::SetProgramDir(QString());

    EXPECT_TRUE(registered.failed());
    EXPECT_EQ(registered.message(), QStringLiteral("无法写入控件注册文件“%1”：磁盘空间已满。").arg(store));
    EXPECT_EQ(bytesOf(store), storeBefore);
    EXPECT_TRUE(saved.failed());
    EXPECT_EQ(saved.message(), QStringLiteral("无法保存文件“%1”：磁盘空间已满。").arg(sheetPath));
    EXPECT_EQ(bytesOf(sheetPath), previous());
    EXPECT_EQ(filesIn(disk.Path()), (QStringList{"classes.reg", QStringLiteral("课表.xlsx")}));
}

TEST(Errno, AFolderClosedToTheUserIsNamedAsSuch) {
    EXPECT_EQ(sys::FolderErrnoText(EACCES), QStringLiteral("没有写入这个文件夹的权限"));
    EXPECT_EQ(sys::FolderErrnoText(EPERM), QStringLiteral("没有写入这个文件夹的权限"));
    EXPECT_EQ(sys::FolderErrnoText(ENOSPC), sys::ErrnoText(ENOSPC));
    EXPECT_EQ(sys::FolderErrnoText(EROFS), QStringLiteral("文件系统是只读的"));
}
