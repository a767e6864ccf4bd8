#pragma once
// One whole scheduling run of the current model: the optional delete of its
// timetable within the range, the day table, the work list in tem_jxjh, the
// placement of every work item, the completion and rate lines and the run log.
#include "Placement.h"
#include "RunReport.h"
#include "Timetable.h"
#include "WorkItem.h"
#include "db/Connection.h"
#include "sys/TextCodec.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

struct RunInputs {
    QString xnId;  // XnId
    QString xn;    // S_Xn (学年), for the texts
    QString xq;    // S_Xq (学期)
    QString where; // the range condition; blank = the whole plan
    RunOptions options;
    TimetableMode mode = TimetableMode::Memory;
    std::function<double()> seconds;  // elapsed-time source in seconds (default: a monotonic clock)
    std::function<QDateTime()> now;   // date and time of the completion line (default: sys::Now)
};

void RunSchedule(db::Connection& cnn, const RunInputs& in, RunState& state, RunReport& report,
                 RandomSource& random);

// ---- pieces of the run, open for tests ------------------------------------------------------

// A plan row with lessons left but without a teacher or a course.
struct UnplannableRow {
    QString className, courseName, reason;
    int remaining = 0;
};

struct WorkList {
    std::vector<WorkItem> items;         // in placement order
    std::vector<UnplannableRow> orphans; // reported as failures before the items
    int groups = 0;
};

// Empties tem_jxjh, fills it from the model's plan rows with lessons left
// (within the range), and reads it back in descending ord.
WorkList BuildWorkList(db::Connection& cnn, const QString& xnId, const QString& where, RunReport& report);

// "h时m分s秒" of a number of seconds.
QString TimeText(double seconds);
// The grade of a success rate in percent.
QString Grade(double rate);
// "本次排课记录共...": the rate line.
QString RateLine(int total, int taken, int failed);
// The run log's bytes: the trace and failure lines framed as the log file holds them, in GBK.
QByteArray RunLogBytes(const std::vector<TraceLine>& trace, const QStringList& failures,
                       const std::function<void(int, int)>& progress = {});
// Text in the GBK code page; characters it lacks become "?".
using sys::ToGbk;
// The run log file "rz.txt" in the program's folder.
QString RunLogPath();
