#pragma once
#include "ui/WindowsOnly.h"
// The windows that show what the database holds (the timetables, the
// free/busy query): each loads again when it is shown, activated or brought
// forward by a menu command after anything was written to the database, by
// any window or program, or after another model became current.
#include "db/Connection.h"
#include "school/Model.h"
#include "ui/WindowKit.h"

// What a view loaded last: the database's change mark and the current
// model's names as they were when the load began to read.
class ShownMark {
  public:
    // Marks the database and the current model as they are now.
    void Take();
    // True when a row was written or another model became current since Take
    // (and before the first Take).
    bool Moved();

  private:
    bool taken_ = false;
    db::Connection::ChangeMark changes_;
    school::ModelKey model_;
};

class DatabaseView : public ui::FollowingWindow {
  public:
    // How many times the views have loaded again because the database or the
    // current model changed, since the program started (for tests and
    // measurements: a load costs a large school up to a second).
    static int64_t FollowReloads();

  protected:
    // Loads again what the window shows; the mark is taken just before it.
    virtual void Reload() = 0;
    // To be called just before a load (the first one, or one the user asked
    // for) reads the database: a write that lands while it reads moves the
    // mark again and is caught at the next activation.
    void Loading() { mark_.Take(); }
    // True when a row was written or another model became current since the
    // last load: the mark is taken anew and the reload counted, and the
    // caller loads again now (Follow does it with Reload).
    bool Behind();
    bool Follow() override;

  private:
    ShownMark mark_;
};
