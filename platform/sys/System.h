#pragma once
// The program's surroundings: its folder, its settings file, the clock, a
// random source and password hashing. Time and chance can be fixed by tests.
#include "sys/Result.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace sys {

// Folder of the running program ("" before a QCoreApplication exists unless set).
QString ProgramDir();
void SetProgramDir(const QString& dir); // tests and tools

// ---- settings -------------------------------------------------------------------
// The settings file "tolvane.conf" beside the program (mode 0600), key=value
// lines. Keys used: DatabasePassword, RightsFilePassword, HomePage,
// ContactText, SystemInfoProgram, ClassRegistry, OutputFolder (the folder
// 结果输出 last saved in).
QString SettingsPath(const QString& dir = QString());
QString Setting(const QString& key, const QString& fallback = QString());
// Writes/replaces one key, the file replaced whole (sys::WriteFileAtomically)
// with mode 0600. Refused for a key or value that holds a line break;
// Failed, naming the file and the cause, when the file present cannot be
// read or the new one cannot be written.
Status WriteSetting(const QString& key, const QString& value, const QString& dir = QString());

// The state of the settings file, for messages that say what is wrong with it.
enum class SettingsState { Ok, Missing, NoPermission, Unreadable };
SettingsState SettingsFileState(const QString& dir = QString());

// ---- errors the program goes on after ----------------------------------------------
// Writes an error that a handler deliberately ignores to standard error as
// "Tolvane: <context>: <text>" (never a secret), and keeps the last lines for
// tests.
void LogError(const QString& context, const QString& text);
const QStringList& LoggedErrors();
void ClearLoggedErrors();

// ---- clock -----------------------------------------------------------------------
QDateTime Now();
QDate Today();
void SetClock(std::function<QDateTime()> clock); // nullptr restores the real clock

// The program's Chinese locale (zh_CN), whatever the machine's.
QLocale ChineseLocale();
// The general date-and-time form of that locale, e.g. "2026/12/14 8:25:36"
// (the log-in time of the status bar, the scheduler's completion line).
QString GeneralDateTime(const QDateTime& t);
// The clock form "AMPM hh:mm:ss": "上午 08:25:36", "下午 02:05:09".
QString ClockText(const QTime& t);

// ---- random -------------------------------------------------------------------------
// Uniform double in [0, 1), as the classic Rnd. Seeded from the clock unless
// fixed by a test.
double Rnd();
void Randomize();                  // reseed from the clock (a no-op when fixed)
void FixRandomSeed(uint64_t seed); // tests: one repeatable sequence
void UnfixRandomSeed();

// ---- secure randomness and passwords ---------------------------------------------------
// Fills buf with n cryptographically random bytes; false when the system cannot.
bool SecureRandom(unsigned char* buf, int n);
// Self-describing hash "pbkdf2-sha256$<iterations>$<salt b64>$<hash b64>".
// iterations 0: the installation's count, PasswordIterations().
QString HashPassword(const QString& password, int iterations = 0);
// The PBKDF2 iteration count of new hashes: 600 000, unless a test lowers it
// (hashes stay verifiable whatever count they carry).
int PasswordIterations();
void SetPasswordIterations(int iterations); // 0 restores 600 000
bool VerifyPassword(const QString& password, const QString& stored);
bool IsPasswordHash(const QString& stored);
// A hash of the same cost as like (PasswordIterations() when like is no hash)
// that no password verifies: checked in place of a user who does not exist,
// so that a refusal takes as long whether or not the name exists.
QString UnmatchableHash(const QString& like = QString());
// How many key derivations (hashes and verifications) the process has run.
uint64_t PasswordDerivations();

// Keeps the memory a large piece of work frees (a printed sheet, a timetable
// grid) in the process for the next one instead of handing it back to the
// system, which costs the next one a page fault for every page it touches.
// Called once at start.
void KeepFreedMemory();

} // namespace sys
