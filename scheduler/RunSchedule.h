#pragma once
// One whole scheduling run of the current model: the optional delete of its
// timetable within the range, the day table, the work list in tem_jxjh, the
// placement of every work item, the completion and rate lines and the run log.
#include "scheduler/Placement.h"
#include "scheduler/RunReport.h"
#include "scheduler/Timetable.h"
#include "scheduler/WorkItem.h"
#include "db/Connection.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

struct RunInputs {
    QString xnId;      // XnId
    QString xn;        // S_Xn (学年), for the texts
    QString xq;        // S_Xq (学期)
    QString name;      // S_PkName (排课名称), for the texts
    cond::Where where; // the range condition; empty = the whole plan
    RunOptions options;
    TimetableMode mode = TimetableMode::Memory;
    std::function<double()> seconds; // elapsed-time source in seconds (default: a monotonic clock)
    std::function<QDateTime()> now;  // date and time of the completion line (default: sys::Now)
};

// The run in its phases: prepare (the day table, the transaction, the delete,
// the work list), place, commit, report (the completion and rate lines) and
// log. A refused run (another run holds the file, the database is locked,
// the model deleted since the window showed it, no teaching weekday) writes
// nothing, the previous log included; a run that an error ends writes no
// rate line. Nothing is shown while the run's transaction holds the file:
// its errors are shown once it has been committed or undone. The lessons placed
// before a stop or an error are kept, except when the disk is full or the
// database file was replaced underneath: then the whole run is undone and
// says so (DiskFullText, FileReplacedText). A file replaced during the
// commit itself is said as that (FileCommittedAwayText); no completion line
// follows.
void RunSchedule(db::Connection& cnn, const RunInputs& in, RunState& state, RunReport& report,
                 RandomSource& random);

// What a run that meets a full disk says, in its window and in its log: it
// has undone everything it wrote, so the previous timetable is unchanged.
QString DiskFullText();
// What a run says whose database file at path was deleted or replaced by
// another file while it ran: nothing of it was saved, and the timetable in
// the file the program has open is unchanged.
QString FileReplacedText(const QString& path);
// What a run says whose database file at path was deleted or replaced while
// its results were being committed: they went into the file the program has
// open, which the path no longer names, so the timetable at the path is not
// the one just made.
QString FileCommittedAwayText(const QString& path);
// What a run says whose log file at path could not be written for cause,
// and, when there was one, that the previous log was kept.
QString LogFailureText(const QString& path, const QString& cause, bool previousKept);

// ---- pieces of the run, open for tests ------------------------------------------------------

// Lessons of a plan row that get no work item: the row has no teacher or no
// course, or asks for more lessons than the week has periods (the rest).
struct UnplannableRow {
    QString className, courseName, teacherName, reason;
    int64_t remaining = 0;
    // The failure text after "班级:" + the class name.
    QString Tail() const;
};

struct WorkList {
    std::vector<WorkItem> items;         // in placement order
    std::vector<UnplannableRow> orphans; // reported as failures before the items
    int groups = 0;
};

// Empties tem_jxjh, fills it from the model's plan rows with lessons left
// (within the range), at most weekPeriods lessons of each plan row, and reads
// it back in descending ord.
WorkList BuildWorkList(db::Connection& cnn, const QString& xnId, const cond::Where& where,
                       int64_t weekPeriods, RunReport& report);
// The periods of a week: the sum of the day table's period counts.
int64_t WeekPeriods(const QStringList& dayKjs);

// "h时m分s秒" of a number of seconds.
QString TimeText(double seconds);
// part / whole in percent, rounded to two decimals (halves to even) on the
// exact value, in plain decimal ("58.12", "62.5", "100").
QString PercentText(int64_t part, int64_t whole);
// The grade of the success rate succeeded / taken, compared unrounded.
QString Grade(int64_t succeeded, int64_t taken);
// "本次排课记录共...": the rate line.
QString RateLine(int total, int taken, int failed);
// The run log's bytes: the trace and failure lines framed as the log file
// holds them, in the system's encoding (UTF-8). progress(i, n) is called
// when the whole percent of the i-th of the n trace lines changes.
QByteArray RunLogBytes(const std::vector<TraceLine>& trace, const QStringList& failures,
                       const std::function<void(int, int)>& progress = {});
// The run log file "rz.txt" in the program's folder.
QString RunLogPath();
