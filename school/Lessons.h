#pragma once
// A model's lessons: the timetable table kcb joined to its teaching-plan row
// (info_jxjh) and the plan row's class, teacher and course. Every reader of
// lessons starts from this one join; every writer of a kcb row goes through
// the statements here.
#include "db/Connection.h"

#include <QString>
#include <vector>

namespace db {
class Statement;
}

namespace school {

// " from kcb join info_jxjh on … left join info_bj on … left join info_js on …
// left join info_kc on … " (a lesson whose plan row is gone is no lesson; a
// plan row whose class, teacher or course row is gone keeps its lessons, with
// Null names).
QString LessonJoin();

// One lesson with the names the windows show.
struct Lesson {
    QString kcbId, jxjhId, bjId, jsId, kcId;
    int weekday = 0;      // 星期
    int period = 0;       // 课节
    QString className;    // info_bj.班级
    QString level;        // info_bj.级别
    QString grade;        // info_bj.年级
    QString wl;           // info_bj.文理类型
    QString teacherName;  // info_js.姓名
    QString teacherGroup; // info_js.教研组
    QString courseName;   // info_kc.课程名
    QString courseShort;  // info_kc.课程简称
};

// The select list of a Lesson, in the order ReadLessons reads a row.
QString LessonColumns();

// Which of the model's lessons to read: all, or those of one class or one
// teacher, given by id or by name (every class or teacher of that name).
struct LessonFilter {
    QString bjId;        // empty: every class
    QString jsId;        // empty: every teacher
    QString className;   // 班级; empty: every class
    QString teacherName; // 姓名; empty: every teacher
    bool IsEmpty() const;

    static LessonFilter Class(const QString& bjId) { return With(&LessonFilter::bjId, bjId); }
    static LessonFilter Teacher(const QString& jsId) { return With(&LessonFilter::jsId, jsId); }
    static LessonFilter ClassNamed(const QString& name) { return With(&LessonFilter::className, name); }
    static LessonFilter TeacherNamed(const QString& name) { return With(&LessonFilter::teacherName, name); }

  private:
    static LessonFilter With(QString LessonFilter::*field, const QString& value) {
        LessonFilter f;
        f.*field = value;
        return f;
    }
};

// The lessons of model xnId, by weekday, period and then the order written.
// With a filter they are read through the plan rows of that class or teacher
// (their indexes), so the cost follows their lessons, not the school's.
std::vector<Lesson> ReadLessons(db::Connection& cnn, const QString& xnId, const LessonFilter& filter = {});

// The statement that stores one lesson: id, jxjh_id, 星期, 课节 (in this order).
QString InsertLessonSql();

// Stores a lesson of plan row jxjhId at the slot; returns its new id.
QString InsertLesson(db::Connection& cnn, const QString& jxjhId, int weekday, int period);

// Moves the lesson from the slot it stands in (fromWeekday, fromPeriod) to
// the slot (weekday, period); returns the rows changed (0: the lesson is gone
// or no longer in that slot, and nothing was changed).
int64_t MoveLesson(db::Connection& cnn, const QString& kcbId, int fromWeekday, int fromPeriod, int weekday,
                   int period);

} // namespace school
