/*
 * Holds the process-wide surroundings the rest of the program reads: the program folder, the
 * key=value settings file beside it, a bounded error log, a replaceable clock, a seedable
 * pseudo-random generator, OpenSSL random bytes and PBKDF2-SHA256 password hashes. The file-scope
 * globals are plain unsynchronised state; only the derivation counter is atomic. Setting rereads
 * the file on every call and WriteSetting rewrites it whole. The hash text HashPassword builds is
 * the one IsPasswordHash, VerifyPassword and UnmatchableHash split on '$'.
 */
#include "sys/System.h"

#include "sys/AtomicFile.h"
#include "sys/Errno.h"

#include <atomic>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <random>
#include <cerrno>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {
// Empty means not set, and ProgramDir falls back.
QString g_programDir;
// An empty function means the real clock.
std::function<QDateTime()> g_clock;
QStringList g_logged;
// Set by FixRandomSeed so that Randomize leaves the test's seed alone.
bool g_fixed = false;
std::mt19937_64 g_rng{std::random_device{}()};
} // namespace

QString ProgramDir() {
    // An explicit folder wins; without an application object the working directory stands in.
    if (!g_programDir.isEmpty()) return g_programDir;
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void SetProgramDir(const QString& dir) {
    g_programDir = dir;
}

QString SettingsPath(const QString& dir) {
    QString d = dir.isEmpty() ? ProgramDir() : dir;
    // SettingsPath("/opt/app") and SettingsPath("/opt/app/") both give "/opt/app/tolvane.conf".
    if (!d.endsWith('/')) d += '/';
    return d + QStringLiteral("tolvane.conf");
}

namespace {
QStringList readLines(const QString& path) {
    QFile f(path);
    // A missing or unreadable file reads as no lines, so Setting returns its fallback.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(f.readAll()).split('\n');
}
} // namespace

QString Setting(const QString& key, const QString& fallback) {
    // The file is read afresh on each call; the first line whose key matches without regard to
    // case wins.
    for (const QString& line : readLines(SettingsPath())) {
        const QString t = line.trimmed();
        if (t.startsWith('#') || t.isEmpty()) continue;
        const int eq = t.indexOf('=');
        // eq > 0 leaves a line that starts with '=' without a key; the value keeps any later '=':
        // "A = b=c" gives "b=c".
        if (eq > 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return t.mid(eq + 1).trimmed();
    }
    return fallback;
}

Status WriteSetting(const QString& key, const QString& value, const QString& dir) {
    const QString path = SettingsPath(dir);
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const auto breaks = [](const QString& t) { return t.contains('\n') || t.contains('\r'); };
    // A line break would split one setting into lines that later read as other keys.
    if (breaks(key) || breaks(value))
        return Status::Refused(
            QStringLiteral("设置“%1”的内容不能换行，没有写入设置文件“%2”。").arg(key, shown));
    // What the file holds stays: a file there that cannot be read is not
    // replaced by one that holds this key alone.
    QStringList lines;
    // open(2) lets a missing file (ENOENT) be told apart from one that is there but unreadable;
    // only the second fails.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT)
        return Status::Failed(QStringLiteral("无法读取设置文件“%1”：%2。").arg(shown, ErrnoText(errno)));
    if (fd >= 0) {
        QFile in;
        // AutoCloseHandle hands fd to QFile; only when that open fails is fd closed here.
        if (!in.open(fd, QIODevice::ReadOnly | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return Status::Failed(QStringLiteral("无法读取设置文件“%1”：%2。").arg(shown, ErrnoText(errno)));
        }
        lines = QString::fromUtf8(in.readAll()).split('\n');
    }
    // Trailing blank lines are dropped so repeated writes do not grow the file; the join below
    // adds exactly one final newline.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    bool replaced = false;
    // Every line with the key is rewritten, not just the first, and takes the key's spelling as
    // given.
    for (QString& line : lines) {
        const int eq = line.indexOf('=');
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            line = key + '=' + value;
            replaced = true;
        }
    }
    if (!replaced) lines << key + '=' + value;
    const Status written = WriteFileAtomically(path, (lines.join('\n') + '\n').toUtf8(), 0600);
    if (!written)
        return Status::Failed(QStringLiteral("无法写入设置文件“%1”：%2。").arg(shown, written.message()));
    return Status::Done();
}

SettingsState SettingsFileState(const QString& dir) {
    const QString path = SettingsPath(dir);
    const QFileInfo fi(path);
    const QByteArray folder = QFile::encodeName(fi.absolutePath());
    // A folder that cannot be searched hides the file whatever its own mode; other errors of this
    // check fall through to the checks below.
    if (::faccessat(AT_FDCWD, folder.constData(), X_OK, AT_EACCESS) != 0 && errno == EACCES)
        return SettingsState::NoPermission;
    if (!fi.exists()) return SettingsState::Missing;
    if (fi.isDir()) return SettingsState::Unreadable;
    // AT_EACCESS checks with the effective user and group, as an open would.
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK, AT_EACCESS) != 0)
        return errno == EACCES ? SettingsState::NoPermission : SettingsState::Unreadable;
    QFile f(path);
    // The open catches what the access checks cannot see.
    if (!f.open(QIODevice::ReadOnly)) return SettingsState::Unreadable;
    return SettingsState::Ok;
}

void LogError(const QString& context, const QString& text) {
    const QString line = context + QStringLiteral(": ") + text;
    QTextStream(stderr) << "Tolvane: " << line << Qt::endl;
    // At most 100 lines are kept: the 101st drops the oldest.
    if (g_logged.size() >= 100) g_logged.removeFirst();
    g_logged << line;
}
const QStringList& LoggedErrors() {
    return g_logged;
}
void ClearLoggedErrors() {
    g_logged.clear();
}

QDateTime Now() {
    return g_clock ? g_clock() : QDateTime::currentDateTime();
}
QDate Today() {
    return Now().date();
}
void SetClock(std::function<QDateTime()> clock) {
    g_clock = std::move(clock);
}

double Rnd() {
    // Draws from the shared g_rng, so after FixRandomSeed the same calls give the same numbers.
    return std::uniform_real_distribution<double>(0.0, 1.0)(g_rng);
}
void Randomize() {
    if (!g_fixed)
        g_rng.seed(static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch()) ^ std::random_device{}());
}
void FixRandomSeed(uint64_t seed) {
    g_fixed = true;
    g_rng.seed(seed);
}
void UnfixRandomSeed() {
    g_fixed = false;
    // Reseeds at once, so the fixed sequence does not go on.
    Randomize();
}

bool SecureRandom(unsigned char* buf, int n) {
    // RAND_bytes returns 1 only on success.
    return RAND_bytes(buf, n) == 1;
}

namespace {
std::atomic<uint64_t> g_derivations{0};

QByteArray pbkdf2(const QByteArray& pw, const QByteArray& salt, int iterations) {
    // Counted before deriving, so a failed derivation counts too.
    ++g_derivations;
    // 32 bytes, the SHA-256 output length.
    QByteArray out(32, '\0');
    if (PKCS5_PBKDF2_HMAC(pw.constData(), pw.size(), reinterpret_cast<const unsigned char*>(salt.constData()),
                          salt.size(), iterations, EVP_sha256(), out.size(),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        return {};
    return out;
}
} // namespace

namespace {
constexpr int kProductionIterations = 600000;
int g_iterations = kProductionIterations;
} // namespace

int PasswordIterations() {
    return g_iterations;
}
void SetPasswordIterations(int iterations) {
    g_iterations = iterations > 0 ? iterations : kProductionIterations;
}

QString HashPassword(const QString& password, int iterations) {
    if (iterations <= 0) iterations = g_iterations;
    QByteArray salt(16, '\0');
    // Without random salt no hash is made; the caller gets an empty string.
    if (!SecureRandom(reinterpret_cast<unsigned char*>(salt.data()), salt.size())) return {};
    const QByteArray h = pbkdf2(password.toUtf8(), salt, iterations);
    if (h.isEmpty()) return {};
    // The result looks like "pbkdf2-sha256$600000$<24 base64 characters>$<44 base64 characters>",
    // the encodings of 16 and 32 bytes.
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(h.toBase64()));
}

uint64_t PasswordDerivations() {
    return g_derivations.load();
}

QString UnmatchableHash(const QString& like) {
    const QStringList p = like.split('$');
    // The count of like is copied so checking this hash costs what checking like would; a count
    // VerifyPassword refuses (above 100000000) becomes the current count, so a derivation still
    // runs.
    const int iterations =
        IsPasswordHash(like) && p[1].toInt() <= 100000000 ? p[1].toInt() : PasswordIterations();
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(QByteArray(16, '\0').toBase64()),
             QString::fromLatin1(QByteArray(32, '\0').toBase64()));
}

bool IsPasswordHash(const QString& stored) {
    const QStringList p = stored.split('$');
    // toInt of a non-number gives 0, so a count field such as "abc" fails the test.
    return p.size() == 4 && p[0] == QLatin1String("pbkdf2-sha256") && p[1].toInt() > 0;
}

bool VerifyPassword(const QString& password, const QString& stored) {
    if (!IsPasswordHash(stored)) return false;
    const QStringList p = stored.split('$');
    const int iterations = p[1].toInt();
    // The upper bound caps the work a stored hash can demand.
    if (iterations <= 0 || iterations > 100000000) return false;
    const QByteArray salt = QByteArray::fromBase64(p[2].toLatin1());
    const QByteArray want = QByteArray::fromBase64(p[3].toLatin1());
    const QByteArray got = pbkdf2(password.toUtf8(), salt, iterations);
    // A decoded hash of another length fails the size check; CRYPTO_memcmp takes the same time
    // wherever the bytes differ.
    return !got.isEmpty() && got.size() == want.size() &&
           CRYPTO_memcmp(got.constData(), want.constData(), got.size()) == 0;
}

QLocale ChineseLocale() {
    return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
}

QString GeneralDateTime(const QDateTime& t) {
    // Month, day and hour are unpadded, minutes and seconds two digits: 8:05:09 shows as
    // "8:05:09".
    return t.toString(QStringLiteral("yyyy/M/d H:mm:ss"));
}

QString ClockText(const QTime& t) {
    const QLocale zh = ChineseLocale();
    // On a 12-hour clock 0:30 gives 12:30 before noon and 13:05 gives 01:05 after it.
    int h = t.hour() % 12;
    if (h == 0) h = 12;
    return (t.hour() < 12 ? zh.amText() : zh.pmText()) + QLatin1Char(' ') +
           QStringLiteral("%1:%2:%3")
               .arg(h, 2, 10, QLatin1Char('0'))
               .arg(t.minute(), 2, 10, QLatin1Char('0'))
               .arg(t.second(), 2, 10, QLatin1Char('0'));
}

void KeepFreedMemory() {
    // blocks below 32 MB come from the heap, and up to 64 MB freed at its top
    // stay there; glibc's own thresholds move with the largest block freed and
    // would give a school's sheet back after every layout
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

} // namespace sys
