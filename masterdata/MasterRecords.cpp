#include "MasterRecords.h"

#include "Helpers.h"
#include "db/Variant.h"

double LeadingNumber(const QString& text) {
    QString t;
    t.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') t += c;
    return db::Val(t);
}

namespace {
std::optional<Refusal> refuse(const QString& msg, const QString& focus = QString()) { return Refusal{msg, focus}; }
db::Variant rsValue(const QString& rs) {
    const double v = LeadingNumber(rs);
    if (v == static_cast<double>(static_cast<int64_t>(v))) return db::Variant(static_cast<int64_t>(v));
    return db::Variant(v);
}
} // namespace

std::optional<Refusal> CheckClassAdd(const ClassRecord& r) {
    if (r.bj.isEmpty()) return refuse(QStringLiteral("请填写班级名称!"), QStringLiteral("txtBjName"));
    if (r.jb.isEmpty()) return refuse(QStringLiteral("请选择级别!"));
    if (r.nj.isEmpty()) return refuse(QStringLiteral("请选择年级!"));
    if (r.fl.isEmpty()) return refuse(QStringLiteral("请选择分类!"));
    if (r.rs.isEmpty()) return refuse(QStringLiteral("请填写人数"), QStringLiteral("txtBjRs"));
    return std::nullopt;
}

std::optional<Refusal> CheckTeacherAdd(const TeacherRecord& r) {
    if (r.name.isEmpty()) return refuse(QStringLiteral("教师姓名不能为空,请填写!"), QStringLiteral("txtJsName"));
    if (r.zwjb.isEmpty()) return refuse(QStringLiteral("请选择职务级别!"));
    if (r.zc.isEmpty()) return refuse(QStringLiteral("请选择职称!"));
    if (r.jyz.isEmpty()) return refuse(QStringLiteral("请选择教研组!"));
    return std::nullopt;
}

std::optional<Refusal> CheckCourseAdd(const CourseRecord& r) {
    if (r.name.isEmpty()) return refuse(QStringLiteral("请填写课程名称"), QStringLiteral("txtKcName"));
    if (r.jyz.isEmpty()) return refuse(QStringLiteral("请选择教研组"));
    return std::nullopt;
}

bool ClassUpdateComplete(const ClassRecord& r, bool wllxRequired) {
    return !(r.bj.isEmpty() || r.jb.isEmpty() || r.nj.isEmpty() || (wllxRequired && r.wllx.isEmpty()) ||
             r.fl.isEmpty() || r.jc.isEmpty() || r.jm.isEmpty() || r.rs.isEmpty());
}
bool TeacherUpdateComplete(const TeacherRecord& r) {
    return !(r.name.isEmpty() || r.zwjb.isEmpty() || r.zc.isEmpty() || r.jyz.isEmpty());
}
bool CourseUpdateComplete(const CourseRecord& r) { return !(r.name.isEmpty() || r.jyz.isEmpty()); }

bool ClassExists(db::Connection& cnn, const ClassRecord& r, const QString& exceptId) {
    return cnn.Scalar(QStringLiteral("select count(*) from info_bj where 班级 = ? and 年级 = ? and 级别 = ? and id <> ?"),
                      {r.bj, r.nj, r.jb, exceptId})
               .toInt() > 0;
}
bool TeacherExists(db::Connection& cnn, const QString& name, const QString& exceptId) {
    return cnn.Scalar(QStringLiteral("select count(*) from info_js where 姓名 = ? and id <> ?"), {name, exceptId})
               .toInt() > 0;
}
bool CourseExists(db::Connection& cnn, const QString& name, const QString& exceptId) {
    return cnn.Scalar(QStringLiteral("select count(*) from info_kc where 课程名 = ? and id <> ?"), {name, exceptId})
               .toInt() > 0;
}

QString InsertClass(db::Connection& cnn, const ClassRecord& r) {
    const QString id = CreateGUIDEx();
    cnn.Execute(QStringLiteral("insert into info_bj (id, 班级, 级别, 年级, 文理类型, 分类, 简称, 简码, 人数) "
                               "values (?,?,?,?,?,?,?,?,?)"),
                {id, r.bj, r.jb, r.nj, r.wllx, r.fl, r.jc, r.jm, rsValue(r.rs)});
    return id;
}
QString InsertTeacher(db::Connection& cnn, const TeacherRecord& r) {
    const QString id = CreateGUIDEx();
    cnn.Execute(QStringLiteral("insert into info_js (id, 姓名, 简码, 职称, 职务级别, 教研组) values (?,?,?,?,?,?)"),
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
    cnn.Execute(QStringLiteral("update info_bj set 班级 = ?, 级别 = ?, 年级 = ?, 文理类型 = ?, 分类 = ?, 简称 = ?, "
                               "简码 = ?, 人数 = ? where id = ?"),
                {r.bj, r.jb, r.nj, r.wllx, r.fl, r.jc, r.jm, rsValue(r.rs), id});
}
void UpdateTeacher(db::Connection& cnn, const QString& id, const TeacherRecord& r) {
    cnn.Execute(QStringLiteral("update info_js set 姓名 = ?, 简码 = ?, 职称 = ?, 职务级别 = ?, 教研组 = ? where id = ?"),
                {r.name, r.jm, r.zc, r.zwjb, r.jyz, id});
}
void UpdateCourse(db::Connection& cnn, const QString& id, const CourseRecord& r) {
    cnn.Execute(QStringLiteral("update info_kc set 课程名 = ?, 课程简称 = ?, 简码 = ?, 教研组 = ? where id = ?"),
                {r.name, r.jc, r.jm, r.jyz, id});
}

namespace {
QString checkedTable(const QString& table) {
    if (table == u"info_bj" || table == u"info_js" || table == u"info_kc") return table;
    throw std::invalid_argument("not a master table");
}
} // namespace

void DeleteMasterRow(db::Connection& cnn, const QString& table, const QString& id) {
    cnn.Execute(QStringLiteral("delete from %1 where id = ?").arg(checkedTable(table)), {id});
}
void ClearMasterTable(db::Connection& cnn, const QString& table) {
    cnn.Execute(QStringLiteral("delete from %1").arg(checkedTable(table)));
}
