#pragma once
// The combined timetables of all classes and of all teachers (the ZhKb
// layout) as data: the periods per day, the bands of rows with their classes
// or teachers, and the lesson text of every occupied slot, read with one
// query per fill. The windows lay this out in their grids.
#include "db/Connection.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace views {

// What tells the class and the teacher timetable apart.
struct ZhKbKind {
    QString lessonTable;  // the model's lesson table: " (select ... ?) as x where %1" (model id bound,
                          // condition %1)
    QString conditionSql; // the recordset handed to the condition dialog
    QStringList bandCols; // 级别, 年级  |  教研组
    QString idCol;        // bj_id  |  js_id
    QString nameCol;      // 班级  |  教师姓名
    QString secondCol;    // the lesson text's second line: 教师姓名  |  班级
    QString corner;       // cell (1, 0): 班级  |  教师
    // The band row's label from its values (Null as empty text).
    QString (*bandLabel)(const QStringList& values);
};
const ZhKbKind& ClassKind();
const ZhKbKind& TeacherKind();

// "(" + the first character of 文理类型 + ")"; empty text for an empty 文理类型.
QString StreamMark(const QString& stream);

// 课程名, a carriage return, the second text and, when the class's 文理类型
// is not empty, "(" + its first character + ")".
QString LessonText(const QString& course, const QString& second, const QString& stream);

// The column of a lesson in the ZhKb layout; -1 when the weekday is outside
// 1..kDaysOfWeek or the period outside 1..kjs (such lessons are not drawn).
int ZhKbColumn(int kjs, int64_t weekday, int64_t period);

struct ZhKbCell {
    int col = 0;
    QString text;
};
struct ZhKbEntity {
    QString id;
    QString name;                // column-0 label
    std::vector<ZhKbCell> cells; // in the order read: a later one in the same column replaces an earlier one
};
struct ZhKbBand {
    QString label;
    std::vector<ZhKbEntity> rows;
};

// The bands of the lessons of the model that satisfy the condition (Jet SQL
// over the lesson table's columns, inserted as text; blank = " 1=1 "). Bands
// ascend by their values, classes and teachers by name, then id (Chinese in
// pinyin order, Null first); an empty or Null band value keeps its rows.
// Lessons outside the kjs columns are left out.
std::vector<ZhKbBand> LoadZhKb(db::Connection& cnn, const ZhKbKind& kind, const QString& xnId,
                               const QString& condition, int kjs);

// Texts of the day headings: "星    期    一" … "星    期    日".
QString DayHeading(int weekday);

} // namespace views
