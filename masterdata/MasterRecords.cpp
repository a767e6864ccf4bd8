/*
 * Checks and stores the three master tables. Each table has a typed record with its own check,
 * uniqueness query, insert and update. The MasterTable functions turn a value list into the right
 * record by position and pass it on. A change or delete from the window runs inside db::Write in a
 * fixed order: RequireRecord, then MasterExists, then UpdateMaster or DeleteMasterRow. So a record
 * that has vanished or collides stops the write before anything changes. The pupil count is
 * checked as text and stored as the whole number it holds.
 */
#include "masterdata/MasterRecords.h"

#include "shell/Helpers.h"
#include "shell/ListRows.h"
#include "db/Variant.h"
#include "db/Write.h"

double LeadingNumber(const QString& text) {
    QString t;
    t.reserve(text.size());
    // Blanks are dropped anywhere in the text, not only in front, so "1 2" reads as 12 before
    // db::Val takes its leading number.
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') t += c;
    return db::Val(t);
}

namespace {
sys::Status refuse(const QString& msg, const QString& focus = QString()) {
    return sys::Status::Refused(msg, focus);
}
// The pupil count as stored: the whole number the box holds (the checks
// before every write refuse anything else).
db::Variant rsValue(const QString& rs) {
    // Text that is not a whole number from 0 to kMaxPupils becomes 0 here. CheckClassAdd and
    // CheckClassUpdate refuse such text first, so "40" is stored as 40 and "40000" never gets this
    // far.
    return db::Variant(WholeNumber(rs, 0, kMaxPupils).value_or(0));
}
} // namespace

QString StoredPupilCount(const QString& typed) {
    return rsValue(typed).toString();
}

sys::Status CheckClassAdd(const ClassRecord& r) {
    // The checks follow the form's order and stop at the first failure, so only one message shows.
    // The second argument names the edit box to focus; choice fields name none.
    if (IsBlank(r.bj)) return refuse(QStringLiteral("请填写班级名称!"), QStringLiteral("txtBjName"));
    if (r.jb.isEmpty()) return refuse(QStringLiteral("请选择级别!"));
    if (r.nj.isEmpty()) return refuse(QStringLiteral("请选择年级!"));
    if (r.fl.isEmpty()) return refuse(QStringLiteral("请选择分类!"));
    // Empty and malformed pupil counts get different messages: "" asks for a number, while "abc"
    // or "-1" gets kBadNumberText.
    if (r.rs.isEmpty()) return refuse(QStringLiteral("请填写人数"), QStringLiteral("txtBjRs"));
    if (!WholeNumber(r.rs, 0, kMaxPupils)) return refuse(kBadNumberText, QStringLiteral("txtBjRs"));
    return sys::Status::Done();
}

sys::Status CheckTeacherAdd(const TeacherRecord& r) {
    if (IsBlank(r.name))
        return refuse(QStringLiteral("教师姓名不能为空,请填写!"), QStringLiteral("txtJsName"));
    if (r.zwjb.isEmpty()) return refuse(QStringLiteral("请选择职务级别!"));
    if (r.zc.isEmpty()) return refuse(QStringLiteral("请选择职称!"));
    if (r.jyz.isEmpty()) return refuse(QStringLiteral("请选择教研组!"));
    return sys::Status::Done();
}

sys::Status CheckCourseAdd(const CourseRecord& r) {
    if (IsBlank(r.name)) return refuse(QStringLiteral("请填写课程名称"), QStringLiteral("txtKcName"));
    if (r.jyz.isEmpty()) return refuse(QStringLiteral("请选择教研组"));
    return sys::Status::Done();
}

bool ClassUpdateComplete(const ClassRecord& r, bool wllxRequired) {
    // Only the name goes through IsBlank; every other field fails only when it is empty. 文理类型
    // counts only when wllxRequired is set.
    return !(IsBlank(r.bj) || r.jb.isEmpty() || r.nj.isEmpty() || (wllxRequired && r.wllx.isEmpty()) ||
             r.fl.isEmpty() || r.jc.isEmpty() || r.jm.isEmpty() || r.rs.isEmpty());
}
bool TeacherUpdateComplete(const TeacherRecord& r) {
    return !(IsBlank(r.name) || r.zwjb.isEmpty() || r.zc.isEmpty() || r.jyz.isEmpty());
}
bool CourseUpdateComplete(const CourseRecord& r) {
    return !(IsBlank(r.name) || r.jyz.isEmpty());
}

sys::Status CheckClassUpdate(const ClassRecord& r, bool wllxRequired) {
    // Completeness is checked before the number, so an empty 人数 is refused silently rather than
    // with kBadNumberText.
    if (!ClassUpdateComplete(r, wllxRequired)) return refuse(QString());
    if (!WholeNumber(r.rs, 0, kMaxPupils)) return refuse(kBadNumberText, QStringLiteral("txtBjRs"));
    return sys::Status::Done();
}

bool ClassExists(db::Connection& cnn, const ClassRecord& r, const QString& exceptId) {
    // exceptId leaves the row being changed out of the count, so saving a record under its own
    // values is not a duplicate.
    return cnn.Scalar(
                  QStringLiteral(
                      "select count(*) from info_bj where 班级 = ? and 年级 = ? and 级别 = ? and id <> ?"),
                  {r.bj, r.nj, r.jb, exceptId})
               .toInt() > 0;
}
bool TeacherExists(db::Connection& cnn, const QString& name, const QString& exceptId) {
    return cnn.Scalar(QStringLiteral("select count(*) from info_js where 姓名 = ? and id <> ?"),
                      {name, exceptId})
               .toInt() > 0;
}
bool CourseExists(db::Connection& cnn, const QString& name, const QString& exceptId) {
    return cnn.Scalar(QStringLiteral("select count(*) from info_kc where 课程名 = ? and id <> ?"),
                      {name, exceptId})
               .toInt() > 0;
}

QString InsertClass(db::Connection& cnn, const ClassRecord& r) {
    const QString id = CreateGUIDEx();
    // 人数 is stored as a number through rsValue, not as the typed text.
    cnn.Execute(QStringLiteral("insert into info_bj (id, 班级, 级别, 年级, 文理类型, 分类, 简称, 简码, 人数) "
                               "values (?,?,?,?,?,?,?,?,?)"),
                {id, r.bj, r.jb, r.nj, r.wllx, r.fl, r.jc, r.jm, rsValue(r.rs)});
    return id;
}
QString InsertTeacher(db::Connection& cnn, const TeacherRecord& r) {
    const QString id = CreateGUIDEx();
    cnn.Execute(
        QStringLiteral("insert into info_js (id, 姓名, 简码, 职称, 职务级别, 教研组) values (?,?,?,?,?,?)"),
        {id, r.name, r.jm, r.zc, r.zwjb, r.jyz});
    return id;
}
QString InsertCourse(db::Connection& cnn, const CourseRecord& r) {
    const QString id = CreateGUIDEx();
    cnn.Execute(QStringLiteral("insert into info_kc (id, 课程名, 课程简称, 简码, 教研组) values (?,?,?,?,?)"),
                {id, r.name, r.jc, r.jm, r.jyz});
    return id;
}

void UpdateClass(db::Connection& cnn, const QString& id, const ClassRecord& r) {
    cnn.Execute(
        QStringLiteral("update info_bj set 班级 = ?, 级别 = ?, 年级 = ?, 文理类型 = ?, 分类 = ?, 简称 = ?, "
                       "简码 = ?, 人数 = ? where id = ?"),
        {r.bj, r.jb, r.nj, r.wllx, r.fl, r.jc, r.jm, rsValue(r.rs), id});
}
void UpdateTeacher(db::Connection& cnn, const QString& id, const TeacherRecord& r) {
    cnn.Execute(QStringLiteral(
                    "update info_js set 姓名 = ?, 简码 = ?, 职称 = ?, 职务级别 = ?, 教研组 = ? where id = ?"),
                {r.name, r.jm, r.zc, r.zwjb, r.jyz, id});
}
void UpdateCourse(db::Connection& cnn, const QString& id, const CourseRecord& r) {
    cnn.Execute(
        QStringLiteral("update info_kc set 课程名 = ?, 课程简称 = ?, 简码 = ?, 教研组 = ? where id = ?"),
        {r.name, r.jc, r.jm, r.jyz, id});
}

QString MasterTableName(MasterTable t) {
    // Any value other than Classes or Teachers falls through to info_kc, so a table name is always
    // returned; the dispatch functions below use the same pattern.
    switch (t) {
    case MasterTable::Classes:
        return QStringLiteral("info_bj");
    case MasterTable::Teachers:
        return QStringLiteral("info_js");
    case MasterTable::Courses:
        break;
    }
    return QStringLiteral("info_kc");
}

namespace {
ClassRecord classOf(const QStringList& v) {
    // QStringList::value gives an empty string past the end of the list. A short list therefore
    // yields empty fields, which the completeness checks refuse, instead of reading out of range.
    return ClassRecord{v.value(0), v.value(1), v.value(2), v.value(3),
                       v.value(4), v.value(5), v.value(6), v.value(7)};
}
TeacherRecord teacherOf(const QStringList& v) {
    return TeacherRecord{v.value(0), v.value(1), v.value(2), v.value(3), v.value(4)};
}
CourseRecord courseOf(const QStringList& v) {
    return CourseRecord{v.value(0), v.value(1), v.value(2), v.value(3)};
}
} // namespace

sys::Status CheckMasterAdd(MasterTable t, const QStringList& v) {
    switch (t) {
    case MasterTable::Classes: {
        const ClassRecord r = classOf(v);
        const sys::Status checked = CheckClassAdd(r);
        // A class is compared with kPlaceholderText only after it passes every other check, so an
        // incomplete one still gets its own message.
        if (checked && r.bj == kPlaceholderText)
            return sys::Status::Refused(QString()); // never stored as a class
        return checked;
    }
    case MasterTable::Teachers:
        return CheckTeacherAdd(teacherOf(v));
    case MasterTable::Courses:
        break;
    }
    return CheckCourseAdd(courseOf(v));
}

sys::Status CheckMasterUpdate(MasterTable t, const QStringList& v, bool wllxRequired) {
    // Teachers and courses have no number field, so for them the change check is completeness
    // alone.
    if (t == MasterTable::Classes) return CheckClassUpdate(classOf(v), wllxRequired);
    return MasterUpdateComplete(t, v, wllxRequired) ? sys::Status::Done() : sys::Status::Refused(QString());
}

QStringList StoredValues(MasterTable t, QStringList v) {
    // Index 7 is 人数 in the class order, and the size test leaves a shorter list unchanged. After a
    // write, the list shows the number rsValue stored, not the typed text.
    if (t == MasterTable::Classes && v.size() > 7) v[7] = StoredPupilCount(v[7]);
    return v;
}

bool MasterUpdateComplete(MasterTable t, const QStringList& v, bool wllxRequired) {
    switch (t) {
    case MasterTable::Classes:
        return ClassUpdateComplete(classOf(v), wllxRequired);
    case MasterTable::Teachers:
        return TeacherUpdateComplete(teacherOf(v));
    case MasterTable::Courses:
        break;
    }
    return CourseUpdateComplete(courseOf(v));
}

bool MasterExists(db::Connection& cnn, MasterTable t, const QStringList& v, const QString& exceptId) {
    switch (t) {
    case MasterTable::Classes:
        return ClassExists(cnn, classOf(v), exceptId);
    case MasterTable::Teachers:
        // Teachers and courses are unique by name alone, so only the first value is passed.
        return TeacherExists(cnn, v.value(0), exceptId);
    case MasterTable::Courses:
        break;
    }
    return CourseExists(cnn, v.value(0), exceptId);
}

QString InsertMaster(db::Connection& cnn, MasterTable t, const QStringList& v) {
    switch (t) {
    case MasterTable::Classes:
        return InsertClass(cnn, classOf(v));
    case MasterTable::Teachers:
        return InsertTeacher(cnn, teacherOf(v));
    case MasterTable::Courses:
        break;
    }
    return InsertCourse(cnn, courseOf(v));
}

void UpdateMaster(db::Connection& cnn, MasterTable t, const QString& id, const QStringList& v) {
    switch (t) {
    case MasterTable::Classes:
        return UpdateClass(cnn, id, classOf(v));
    case MasterTable::Teachers:
        return UpdateTeacher(cnn, id, teacherOf(v));
    case MasterTable::Courses:
        break;
    }
    UpdateCourse(cnn, id, courseOf(v));
}

void DeleteMasterRow(db::Connection& cnn, MasterTable t, const QString& id) {
    cnn.Execute(QStringLiteral("delete from %1 where id = ?").arg(MasterTableName(t)), {id});
}
void ClearMasterTable(db::Connection& cnn, MasterTable t) {
    // There is no where clause, so every row of the table is deleted.
    cnn.Execute(QStringLiteral("delete from %1").arg(MasterTableName(t)));
}

QString MasterRecordKind(MasterTable t) {
    return QString::fromUtf8(t == MasterTable::Classes    ? "班级"
                             : t == MasterTable::Teachers ? "教师"
                                                          : "学科");
}

QString MasterRecordName(MasterTable t, const QString& name) {
    return QStringLiteral("%1“%2”").arg(MasterRecordKind(t), name);
}

sys::Status ChangeMaster(db::Connection& cnn, MasterTable t, const QString& id, const QString& shownName,
                         const QStringList& values) {
    return db::Write(cnn, [&] {
        // RequireRecord runs first, so a record deleted meanwhile gives Gone even when its new
        // values would also collide.
        db::RequireRecord(cnn, {MasterTableName(t), id, MasterRecordName(t, shownName)});
        // Thrown inside db::Write, so the write ends as Refused before UpdateMaster runs.
        if (MasterExists(cnn, t, values, id)) throw db::Refusal(kDuplicateRecordText);
        UpdateMaster(cnn, t, id, values);
    });
}

sys::Status DeleteMaster(db::Connection& cnn, MasterTable t, const QString& id, const QString& shownName) {
    return db::Write(cnn, [&] {
        db::RequireRecord(cnn, {MasterTableName(t), id, MasterRecordName(t, shownName)});
        DeleteMasterRow(cnn, t, id);
    });
}
