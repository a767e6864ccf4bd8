#pragma once
// Classes (info_bj), teachers (info_js) and courses (info_kc): their required
// fields, uniqueness rules and the statements that add, change, delete and
// clear them. Values always reach SQL as parameters.
#include "db/Connection.h"
#include "sys/Result.h"

#include <QString>
#include <QStringList>
#include <cstdint>

struct ClassRecord {
    QString bj, jb, nj, wllx, fl, jc, jm, rs; // 班级 级别 年级 文理类型 分类 简称 简码 人数 (as typed)
};
struct TeacherRecord {
    QString name, jm, zc, zwjb, jyz; // 姓名 简码 职称 职务级别 教研组
};
struct CourseRecord {
    QString name, jc, jm, jyz; // 课程名 课程简称 简码 教研组
};

// The number a pupil-count text begins with: digits with an optional sign,
// decimal point and exponent, blanks, tabs and line feeds skipped wherever
// they stand; 0 when the text does not begin with a number.
double LeadingNumber(const QString& text);

// 人数 is a whole number from 0 to this.
inline constexpr int64_t kMaxPupils = 32767;
// The text a list shows for a typed pupil count: the number stored.
QString StoredPupilCount(const QString& typed);

// Required fields on add, in check order: Refused with the message of the
// first empty one and the edit box that takes the focus. A name of blanks
// only is empty; a 人数 that is no whole number in range is refused with
// "请输入合法的数据!".
sys::Status CheckClassAdd(const ClassRecord& r);
sys::Status CheckTeacherAdd(const TeacherRecord& r);
sys::Status CheckCourseAdd(const CourseRecord& r);
// Required fields on change: true when all are filled (an empty one stops
// the change without a message). wllxRequired: the selected row has a 文理类型.
bool ClassUpdateComplete(const ClassRecord& r, bool wllxRequired);
// The class change's checks: an incomplete record is refused silently (an
// empty message), a 人数 that is no whole number in range with its message.
sys::Status CheckClassUpdate(const ClassRecord& r, bool wllxRequired);
bool TeacherUpdateComplete(const TeacherRecord& r);
bool CourseUpdateComplete(const CourseRecord& r);

// Uniqueness: another row (not exceptId) with the same 班级+年级+级别, 姓名
// or 课程名; exact text comparison, a NULL never equals.
bool ClassExists(db::Connection& cnn, const ClassRecord& r, const QString& exceptId = QString());
bool TeacherExists(db::Connection& cnn, const QString& name, const QString& exceptId = QString());
bool CourseExists(db::Connection& cnn, const QString& name, const QString& exceptId = QString());

// Insert a row with a new id (returned); update the row with that id.
QString InsertClass(db::Connection& cnn, const ClassRecord& r);
QString InsertTeacher(db::Connection& cnn, const TeacherRecord& r);
QString InsertCourse(db::Connection& cnn, const CourseRecord& r);
void UpdateClass(db::Connection& cnn, const QString& id, const ClassRecord& r);
void UpdateTeacher(db::Connection& cnn, const QString& id, const TeacherRecord& r);
void UpdateCourse(db::Connection& cnn, const QString& id, const CourseRecord& r);

// ---- the three tables alike ----------------------------------------------------
// The master-data window runs one set of handlers over the three tables; a
// row's values come in the order of the table's columns after the id (the
// order of its record list and of the records above).
enum class MasterTable { Classes, Teachers, Courses };
QString MasterTableName(MasterTable t); // info_bj, info_js, info_kc

// As the Check*Add above; a class named as a list's placeholder row is
// refused without a word.
sys::Status CheckMasterAdd(MasterTable t, const QStringList& values);
// wllxRequired counts for classes only.
bool MasterUpdateComplete(MasterTable t, const QStringList& values, bool wllxRequired);
// The change's checks of a page: MasterUpdateComplete (refused silently), and
// for classes the pupil count (refused with its message).
sys::Status CheckMasterUpdate(MasterTable t, const QStringList& values, bool wllxRequired);
// The values as the list shows them after a write: the stored pupil count.
QStringList StoredValues(MasterTable t, QStringList values);
bool MasterExists(db::Connection& cnn, MasterTable t, const QStringList& values,
                  const QString& exceptId = QString());
QString InsertMaster(db::Connection& cnn, MasterTable t, const QStringList& values);
void UpdateMaster(db::Connection& cnn, MasterTable t, const QString& id, const QStringList& values);
void DeleteMasterRow(db::Connection& cnn, MasterTable t, const QString& id);
void ClearMasterTable(db::Connection& cnn, MasterTable t);

// Told when another row already has a record's values.
inline const QString kDuplicateRecordText = QStringLiteral("已有相同的记录!");

// What a message calls a record of the table: 班级, 教师, 学科.
QString MasterRecordKind(MasterTable t);
// The name a message gives a record of the table: 班级“高一1班”, 教师“赵强”,
// 学科“数学”.
QString MasterRecordName(MasterTable t, const QString& name);
// 修改 of the record the window shows (its id, and its name as shown), all
// or nothing: Gone, naming the record, when another window or program deleted
// it meanwhile; Refused with "已有相同的记录!" when another row already has
// its values (MasterExists); otherwise the row takes the values.
sys::Status ChangeMaster(db::Connection& cnn, MasterTable t, const QString& id, const QString& shownName,
                         const QStringList& values);
// 删除 of the record the window shows: Gone, naming it, when it is no longer
// there. Nothing else is looked at or deleted.
sys::Status DeleteMaster(db::Connection& cnn, MasterTable t, const QString& id, const QString& shownName);
