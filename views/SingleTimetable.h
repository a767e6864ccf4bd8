#pragma once
// The week of one class or one teacher (the ZdKb layout) as data: the trees
// of the teachers and classes that have lessons, the number of period rows,
// the shaded afternoon rows and the lesson texts by (课节, 星期).
#include "db/Connection.h"
#include "school/Week.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace views {

// The seven fixed grade roots of the class tree, in tree order.
struct GradeRoot {
    QString name; // key and text: 初一 … 高三
    QString jb;   // 级别
    QString nj;   // 年级
};
const std::vector<GradeRoot>& GradeRoots();

// The distinct non-empty values of a column of the model's lesson table (班级,
// 教师姓名, 课程名, …) among the lessons whose class has that 级别 and 年级, in
// pinyin order; nothing when there is no such lesson (empty values count as
// lessons but are not listed).
std::optional<QStringList> GradeValues(db::Connection& cnn, const QString& modelId, const QString& column,
                                       const QString& jb, const QString& nj);

// The children of the teacher root: name + "--(" + 职务级别 + ":" + 职称 + ")"
// for every distinct non-empty teacher name of the model's lessons (pinyin
// order), the titles taken from the first teacher row with that name.
QStringList TeacherNodes(db::Connection& cnn, const QString& modelId);

// The teacher's name in a node text: the text up to the first "--".
QString TeacherOfNode(const QString& nodeText);

struct ZdKbShape {
    int rows = 1;      // period rows
    int shadeFrom = 0; // afternoon rows to shade, within 1..rows (none when shadeFrom > shadeTo)
    int shadeTo = -1;
};
// The grid's period rows for a model and its week: the largest of Kjs, the
// largest 课节 of the model's lessons on the days of the week, and 1; the
// afternoon rows from the largest 上午 + 1 to the largest 上午 + largest 下午,
// cut to the period rows. Reads through the timetable's slot index: its cost
// follows the lessons beyond Kjs, not the size of the school.
ZdKbShape ReadZdKbShape(db::Connection& cnn, const QString& modelId, const school::WeekShape& week);

struct ZdKbCell {
    int period = 0;  // row
    int weekday = 0; // column
    QString text;
};
enum class WeekOf { Class, Teacher };
// The lessons of the classes named name (or of the teachers named name) in
// the model, by weekday and period, a cell's lessons in the order written (a
// later one replaces an earlier one), read through their class's or
// teacher's plan rows; lessons with a weekday outside 1..kDaysOfWeek or a
// period below 1 are left out. Class lessons read 课程名(教师姓名), teacher
// lessons 课程名, a carriage return and 班级; both end with (文)/(理) for
// such classes.
std::vector<ZdKbCell> LoadWeek(db::Connection& cnn, WeekOf of, const QString& modelId, const QString& name);

// Row 0 of the grid: "节/周", "星期一" … "星期日".
const QStringList& ZdKbHeadings();

} // namespace views
