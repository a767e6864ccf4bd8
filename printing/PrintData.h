#pragma once
// What the print windows read before they lay a sheet out: the derived
// lesson-level and plan-level tables, the class, teacher and course check
// lists, the period counts of the model, the statistics condition, and the
// progress bar the sheets step.
#include "db/Connection.h"
#include "school/Lessons.h"
#include "school/Model.h"
#include "school/Week.h"
#include "sheet/Sheet.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace printing {

// The lesson-level table TbKb: one row per plan row of the model and lesson
// of it (星期/课节 Null for a plan row without lessons), with the class,
// teacher and course fields. A parenthesised query aliased tt to put behind
// "from"; its one '?' takes the model id, before any parameter of the query
// around it.
QString TbKb();
// The plan-level table TbJh: one row per plan row of the model with con, the
// number of its kcb rows (Null when it has none). Same '?' as TbKb.
QString TbJh();

// The model's lessons by the class (classes) or the teacher of their plan
// row, each one's by weekday, period and the order written: one read for a
// whole sheet of classes or teachers.
QHash<QString, std::vector<school::Lesson>> LessonsByEntity(db::Connection& cnn, const QString& xnId,
                                                            bool classes);

// Whether model xnId has a lesson in its timetable.
bool HasTimetable(db::Connection& cnn, const QString& xnId);
// What the print windows say, in place of their empty lists and on 显示数据,
// when the model has no timetable yet.
QString NoTimetableText();

// Check-list queries (first column the id, second the label a); one '?': the model id.
QString ClassListQuery();   // classes with at least one lesson, 级别 年级年级 班级
QString TeacherListQuery(); // teachers with at least one lesson, 教研组 姓名

// An item of a check list, as the sheets that walk a list read it.
struct ListEntry {
    QString id;   // the item's tag
    QString text; // its label
    bool checked = false;
};
// Reads a check list's rows in query order (ShowBj); an empty label reads "".
std::vector<ListEntry> ReadList(db::Connection& cnn, const QString& query, const QString& xnId);

// A course of the course list: its text (教研组, a blank, 课程名) and the 课程名 it stands for.
struct CourseItem {
    QString text;
    QString name;
};
// ShowKc: the courses with lessons in the model (none when its timetable is
// empty); refused with the reason when not exactly one model has these names.
[[nodiscard]] sys::Result<std::vector<CourseItem>> CourseList(db::Connection& cnn,
                                                              const school::ModelKey& model);

// Xq: "星期一" … "星期日".
const std::array<QString, school::kDaysOfWeek>& WeekdayNames();

// GetKjs: the largest 上午, 下午 and 晚上 taken each by itself, and Kjs, the
// largest daily total, over the model's week; and the weekdays with periods.
struct PeriodCounts {
    bool hasWeekdays = false;
    int swMax = 0, xwMax = 0, wsMax = 0, kjs = 0;
    std::array<bool, school::kDaysOfWeek> taught{}; // taught[d - 1]: weekday d has periods
};
PeriodCounts GetKjs(const school::WeekShape& week);

// The statistics condition: one blank, then the column's value among the
// ids that BindTjIds has put into the connection's temporary table tj_ids.
QString TjWhere(const QString& column);
// Binds the ticked ids of a statistics page, any number of them, as values
// into the temporary table tj_ids that TjWhere reads (what it held before
// is gone). The table lives in memory with the connection, not in the file.
void BindTjIds(db::Connection& cnn, const QStringList& ids);

// The progress bar of a print window: a maximum and a value that a step
// never takes past the maximum. The window listens to show it.
class Progress {
  public:
    void SetMax(int m) {
        max_ = m;
        notify();
    }
    void SetValue(int v) {
        value_ = v;
        notify();
    }
    void Step() { SetValue(value_ >= max_ ? value_ : value_ + 1); }
    int Max() const { return max_; }
    int Value() const { return value_; }
    void SetListener(std::function<void(int max, int value)> f) { listener_ = std::move(f); }

  private:
    void notify() {
        if (listener_) listener_(max_, value_);
    }
    int max_ = 100, value_ = 0;
    std::function<void(int, int)> listener_;
};

} // namespace printing
