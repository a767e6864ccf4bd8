#pragma once
// The scheduler's view of the lessons already placed in the current model,
// and the statements on the timetable that the run and the window share.
#include "scheduler/WorkItem.h"
#include "condbuilder/Where.h"
#include "db/Connection.h"
#include "db/Statement.h"

#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

// The derived table "kcb" of the current model's lessons (school::LessonJoin),
// for use in place of a table name: every column of the plan row (id = the plan row's id, kc_id,
// bj_id, js_id, xn_id, 每周课时) and the lesson's jxjh_id, 星期 and 课节.
// It holds one '?' parameter: the model id, bound before the query's own.
QString KcbView();

// The seven range columns of the model's plan rows (级别, 年级, 分类, 文理类型,
// 姓名, 课程名, 班级), one row per plan row; one '?' parameter: the model id.
QString RangeSnapshotSql();

// Deletes the model's lessons whose plan row satisfies the range condition
// (blank = every lesson of the model); returns the rows deleted.
int64_t ClearTimetable(db::Connection& cnn, const QString& xnId, const cond::Where& rangeWhere);

struct DayCount {
    int64_t day = 0;
    int count = 0;
};

// What the placement and the slot test ask about the model's lessons.
class Timetable {
  public:
    virtual ~Timetable() = default;
    virtual bool ClassBusy(const QString& bj, int64_t day, int64_t period) = 0;
    virtual bool TeacherBusy(const QString& js, int64_t day, int64_t period) = 0;
    // Lessons of the course (any class) in the slot.
    virtual int CourseInSlot(const QString& kc, int64_t day, int64_t period) = 0;
    // Lessons of the course for the class on the weekday.
    virtual int CourseClassOnDay(const QString& kc, const QString& bj, int64_t day) = 0;
    // Lessons per weekday, by count descending, then weekday ascending.
    virtual std::vector<DayCount> RowDays(const QString& jxjh) = 0; // kcb by jxjh_id
    virtual std::vector<DayCount> ClassDays(const QString& bj) = 0;
    virtual std::vector<DayCount> TeacherDays(const QString& js) = 0;
    // Periods of the plan row's / the teacher's lessons on the weekday, ascending.
    virtual std::vector<int64_t> RowPeriods(const QString& jxjh, int64_t day) = 0;
    virtual std::vector<int64_t> TeacherPeriods(const QString& js, int64_t day) = 0;
    // A lesson of the plan row was just inserted into kcb.
    virtual void Added(const QString& jxjh, int64_t day, int64_t period) = 0;
};

// Answers every question with a query on the database.
class SqlTimetable : public Timetable {
  public:
    SqlTimetable(db::Connection& cnn, const QString& xnId);
    ~SqlTimetable() override;
    bool ClassBusy(const QString& bj, int64_t day, int64_t period) override;
    bool TeacherBusy(const QString& js, int64_t day, int64_t period) override;
    int CourseInSlot(const QString& kc, int64_t day, int64_t period) override;
    int CourseClassOnDay(const QString& kc, const QString& bj, int64_t day) override;
    std::vector<DayCount> RowDays(const QString& jxjh) override;
    std::vector<DayCount> ClassDays(const QString& bj) override;
    std::vector<DayCount> TeacherDays(const QString& js) override;
    std::vector<int64_t> RowPeriods(const QString& jxjh, int64_t day) override;
    std::vector<int64_t> TeacherPeriods(const QString& js, int64_t day) override;
    void Added(const QString&, int64_t, int64_t) override {}

  private:
    // The questions, each prepared once and bound per question.
    enum Question {
        kClassBusy,
        kTeacherBusy,
        kCourseInSlot,
        kCourseClassOnDay,
        kRowDays,
        kClassDays,
        kTeacherDays,
        kRowPeriods,
        kTeacherPeriods,
        kQuestions
    };
    db::Statement& ask(Question q, const db::Params& params);
    int64_t count(Question q, const db::Params& params);
    std::vector<DayCount> days(Question q, const db::Params& params);
    std::vector<int64_t> periods(Question q, const QString& id, int64_t day);
    db::Connection& cnn_;
    QString xnId_;
    std::array<std::unique_ptr<db::Statement>, kQuestions> prepared_;
};

// Answers from an index of the model's lessons read once and kept current
// with every lesson the run adds; gives the same answers as SqlTimetable.
class MemoryTimetable : public Timetable {
  public:
    MemoryTimetable(db::Connection& cnn, const QString& xnId);
    bool ClassBusy(const QString& bj, int64_t day, int64_t period) override;
    bool TeacherBusy(const QString& js, int64_t day, int64_t period) override;
    int CourseInSlot(const QString& kc, int64_t day, int64_t period) override;
    int CourseClassOnDay(const QString& kc, const QString& bj, int64_t day) override;
    std::vector<DayCount> RowDays(const QString& jxjh) override;
    std::vector<DayCount> ClassDays(const QString& bj) override;
    std::vector<DayCount> TeacherDays(const QString& js) override;
    std::vector<int64_t> RowPeriods(const QString& jxjh, int64_t day) override;
    std::vector<int64_t> TeacherPeriods(const QString& js, int64_t day) override;
    void Added(const QString& jxjh, int64_t day, int64_t period) override;

  private:
    struct Key {
        int a;
        int64_t b, c;
        bool operator==(const Key& o) const { return a == o.a && b == o.b && c == o.c; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            uint64_t h = static_cast<uint64_t>(k.a) * 0x9E3779B97F4A7C15ull;
            h ^= static_cast<uint64_t>(k.b) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
            h ^= static_cast<uint64_t>(k.c) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
            return static_cast<size_t>(h);
        }
    };
    using Counts = std::unordered_map<Key, int, KeyHash>;
    using PeriodLists = std::unordered_map<Key, std::vector<int64_t>, KeyHash>;
    using DayMaps = std::unordered_map<int, std::map<int64_t, int>>;
    struct PlanKeys {
        int row, bj, js, kc;
    };

    int intern(const db::Variant& v);
    int find(const QString& s) const; // -1 when unknown
    void add(const PlanKeys& k, const db::Variant& day, const db::Variant& period);
    static std::vector<DayCount> ordered(const DayMaps& m, int ent);
    static int count(const Counts& m, const Key& k);

    QHash<QString, int> ids_;
    QHash<QString, PlanKeys> plans_;
    Counts classSlot_, teacherSlot_, courseSlot_, courseClassDay_;
    DayMaps rowDays_, classDays_, teacherDays_;
    PeriodLists rowPeriods_, teacherPeriods_;
};

enum class TimetableMode { Memory, Sql };
std::unique_ptr<Timetable> MakeTimetable(TimetableMode mode, db::Connection& cnn, const QString& xnId);
