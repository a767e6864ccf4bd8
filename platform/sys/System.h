#pragma once
// The program's surroundings: its folder, its settings file, the clock, a
// random source and password hashing. Time and chance can be fixed by tests.
#include <QDateTime>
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
// ContactText, SystemInfoProgram.
QString SettingsPath(const QString& dir = QString());
QString Setting(const QString& key, const QString& fallback = QString());
// Writes/replaces one key; creates the file with mode 0600. False on failure.
bool WriteSetting(const QString& key, const QString& value, const QString& dir = QString());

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

} // namespace sys
