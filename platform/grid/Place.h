#pragma once
#include "ui/WindowsOnly.h"
// Rows (or columns) found again after they were loaded anew: by their key,
// what they show (a class, a teacher, a row of a query's answer), not by
// their index, so that rows added or removed before them do not move the
// user's place in the grid or in a window's list.
#include <QHash>
#include <QString>
#include <QStringList>

namespace grid {

class Relocation {
  public:
    // The keys of the rows before and after the load. Rows with equal keys
    // are told apart by their order: the second row with a key is found as
    // the second row with it.
    Relocation(const QStringList& before, const QStringList& after);

    // Where old row i stands now: the row with its key. When that row is gone
    // the row that now stands where it stood: the first row after it that is
    // still there, else the row after the last row before it that is still
    // there, else the same index. Always within the new rows; -1 when there
    // are none now or i is -1 (no row). exact is set when the row itself was
    // found.
    int Find(int i, bool* exact = nullptr) const;

  private:
    QStringList before_;      // the old keys, each with its occurrence
    QHash<QString, int> now_; // the new keys, each with its occurrence -> index
    int count_ = 0;
};

} // namespace grid
