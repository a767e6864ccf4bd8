#pragma once
// A disk that runs out of room when the test says so. While a FullDisk lives,
// database connections opened meanwhile write through it (it is the engine's
// default file layer, over the system's); once filled, every write that would
// make a file longer fails as a write to a full disk does, so that a commit,
// which appends to the write-ahead log, fails with the engine's own "full"
// error. Writes within a file's present length still go through. A full disk
// also creates no new file (the write-ahead log of a database opened anew)
// and does not grow the shared-memory index beside a database; those fail as
// the system's file layer fails them, with errno ENOSPC for the engine to read.
namespace testdb {

class FullDisk {
  public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    void Fill(bool full = true);
};

} // namespace testdb
