#pragma once
// The slot test and the placement of one work item.
#include "scheduler/RunReport.h"
#include "scheduler/Timetable.h"
#include "scheduler/WorkItem.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "school/Forbidden.h"

#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

// The model's expectation conditions the placement uses (first sz_qw row).
struct Expectations {
    QString wenke;       // 文科
    QString like;        // 理科
    QString jieshu;      // 节数
    bool stored = false; // the model has a sz_qw row
    static Expectations Read(db::Connection& cnn, const QString& xnId);
};

// The teacher maximum m: the whole part of the number 节数 begins with
// ("2.5" is 2); 0 for an empty text, a text without a number or a negative one.
int TeacherMaximum(const QString& jieshu);
// The trace line of a run whose model sets no teacher maximum.
QString NoDailyMaximumLine();
// The last line of a run whose model has no expectation conditions saved:
// one lesson a day per teacher, and where the maximum is set.
QString NoExpectationsClosingLine();

// One teaching weekday of the day list, as the weekday ordering sees it.
struct DayEntry {
    QString weekday; // the weekday number as text (上课日期)
    int64_t day = 0; // its number
    int n = 0;       // periods of the weekday
    int rowCount = 0;
    int classKey = 0;
    bool closed = false;
};

// Everything one placement works with, and what a run's placements share:
// the model's day list and teacher maximum read once, and the lesson insert
// prepared once.
struct PlaceContext {
    PlaceContext(db::Connection& cnn, const RunOptions& options, RunState& state, RunReport& report,
                 RandomSource& random, Timetable& timetable, Expectations expectations);
    ~PlaceContext();
    PlaceContext(const PlaceContext&) = delete;
    PlaceContext& operator=(const PlaceContext&) = delete;

    db::Connection& cnn;
    const RunOptions& options;
    RunState& state;
    RunReport& report;
    RandomSource& random;
    Timetable& timetable;
    const Expectations expectations;
    const int teacherMaximum; // TeacherMaximum(expectations.jieshu)

    // The day list of state.DayKjs (DayListFrom), read again only when DayKjs changes.
    const std::vector<DayEntry>& Week();
    // Writes one lesson of the plan row into kcb, with a new row id.
    void InsertLesson(const QString& jxjhId, int64_t day, int64_t period);
    // A forbidden-period text, read once however many work items carry it.
    const school::ForbiddenPeriods& Forbidden(const QString& text);

  private:
    std::unordered_map<QString, school::ForbiddenPeriods> forbidden_;
    QStringList weekOf_;
    std::vector<DayEntry> week_;
    std::unique_ptr<db::Statement> insert_;
};

// The slot test: may one lesson of the work item go to this weekday and period?
// Runs the teacher, course, plan-row and class forbidden periods and the two
// course limits in that order, each unless switched off, and traces each step.
bool CheckSlot(const QString& period, const QString& weekday, const WorkItem& row, bool ignoreTeacher,
               PlaceContext& ctx);

// ---- the weekday ordering ----------------------------------------------------------

// A fresh day list in DayKjs order ("<weekday>\t<periods>" entries).
std::vector<DayEntry> DayListFrom(const QStringList& dayKjs);
// By the plan row's lessons per weekday (count descending, weekday ascending).
void OrderByRow(std::vector<DayEntry>& days, const std::vector<DayCount>& rowDays, double lj);
// By the class's lessons per weekday (count descending, weekday ascending).
void OrderByClass(std::vector<DayEntry>& days, const std::vector<DayCount>& classDays);
// Closes the weekdays on which the teacher has m or more lessons.
void CloseByTeacher(std::vector<DayEntry>& days, const std::vector<DayCount>& teacherDays, int m);

// ---- the candidate periods of one weekday ---------------------------------------------

enum class DayPart { None, Morning, Afternoon };
DayPart PreferredPart(const QString& stream, const Expectations& qw);
// The ordered candidate periods 1..n of a weekday for the preferred part.
std::vector<int> CandidateList(int n, DayPart part, RandomSource& random);

// Places the lessons of one work item; on a lesson without a slot it adds
// the failure line to the failure list and returns; after a placed lesson it
// returns when a stop was requested (state.IsIdle).
void PlaceWorkRow(const WorkItem& row, PlaceContext& ctx);
