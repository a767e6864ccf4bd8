#pragma once
// One scheduling run at a time per database file, whichever program runs it:
// a run holds an exclusive lock on a small file beside the database for as
// long as it lasts. The system releases the lock when the holder ends, also
// when it is killed, so a lock is never left behind by a crash.
#include <QString>

class RunLock {
  public:
    // Tries to take the lock of the database file at once, without waiting.
    // An in-memory database (no file) has nothing to share and is always held.
    explicit RunLock(const QString& dbPath);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    bool Held() const { return held_; }
    // Why the lock is not held, in words for the user.
    const QString& Refusal() const { return refusal_; }
    // The lock file of a database file.
    static QString LockPath(const QString& dbPath);

  private:
    int fd_ = -1;
    bool held_ = false;
    QString refusal_;
};
