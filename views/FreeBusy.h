#pragma once
// The free/busy query of the current model for one date: the lessons held
// (listed by teacher or by class) and the teachers or classes without a
// lesson, in one period or over the whole day. Only reads the database.
#include "db/Connection.h"
#include "school/Week.h"
#include "sys/Result.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace freebusy {

// The question: 1 上课教师, 2 上课班级, 3 空闲教师, 4 空闲班级.
enum QueryKind : int { BusyTeachers = 1, BusyClasses = 2, FreeTeachers = 3, FreeClasses = 4 };

// The kind given by the two option pairs: 上课 (busy) or 空闲, 教师 or 班级.
int KindOf(bool busy, bool teachers);
// "上课教师查询" … "空闲班级查询"; "" outside 1 to 4.
QString QueryTitle(int kind);
// "上课教师列表" … "空闲班级列表"; "" outside 1 to 4.
QString ListTitle(int kind);

struct Column {
    QString caption;
    int widthTwips;
};
// Column headers of the result list for a kind (1 and 2 share theirs, which
// is also the layout after loading); empty outside 1 to 4.
const std::vector<Column>& Layout(int kind);

// The period box after typing or pasting. The number of a text is the whole
// number its leading digits make, blanks before them skipped (a sign is no
// number). A number of two or more digits is cut to the number of the first
// two characters (123 -> 12, 1.5 -> 1); a text whose number is 0 or that
// starts with no digit (a letter, 0, -1) becomes empty, any other becomes its
// number ( 7 -> 7, 7x -> 7).
QString NormalizeKj(const QString& text);
// The period of a normalised text; 0 for none (the whole day).
int PeriodOf(const QString& text);
// True when a period is given and it is greater than kjs.
bool PeriodTooLarge(const QString& text, int kjs);

// The weekday stored in kcb for a date (Monday 1 … Sunday 7).
int WeekdayOf(const QDate& date);

// Why the week has nothing to ask about on weekday d in period p (0: the
// whole day): the model does not teach that weekday, or that weekday has
// fewer periods; empty when the question can be answered.
QString DayRefusal(const school::WeekShape& week, int weekday, int period);

struct QueryRequest {
    QString xn, xq, pkName; // the model, found by its names
    QDate date;
    int kind = BusyTeachers;
    QString period; // empty: the whole day
    bool operator==(const QueryRequest&) const = default;
};

// Runs the query: the rows (item text, then the sub-items) in the one order
// of names, classes by 级别, 年级 and 班级, rows of a class without 级别 left
// out of the lesson and free-class lists. Refused with what to tell the user
// when not exactly one model has these names, its week cannot be used (the
// week's own reason, whatever was asked), a stored date of the model is no
// date, the date is not within its 开学时间 … 放假时间, or the date's weekday
// has no such period or is not taught (DayRefusal); refused without a word
// for a kind outside 1 to 4.
[[nodiscard]] sys::Result<std::vector<QStringList>> QueryKb(db::Connection& cnn, const QueryRequest& r);

inline const QString kDateMessage = QStringLiteral("日期必须在开学时间和放假时间之间!");
inline const QString kPeriodMessage = QStringLiteral("输入的课节数必须小于实际课节数!");
inline const QString kNoDaysMessage = QStringLiteral("您可能还未设置上课时间");

} // namespace freebusy
