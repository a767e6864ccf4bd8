#pragma once
// A school written row by row into the test's database through the shared
// connection Cnn: a model and its weekdays, classes, teachers, courses, plan
// rows and lessons. Every insert makes a fresh id and returns it; a field not
// given is written as NULL, as when its column is left out. SchoolTest is the
// fixture over them: a current model and the inserts every test folder
// writes the same way.
#include "shell/Globals.h"
#include "tests/support/TestDb.h"
#include "db/Connection.h"
#include "db/Variant.h"
#include "school/Week.h"
#include "sys/Guid.h"

#include <QString>
#include <QStringList>

namespace schoolrows {

using db::Variant;

struct Model { // sz_xn
    Variant xn{}, xq{}, name{}, start{}, end{};
};
struct Class { // info_bj
    Variant name{}, jb{}, nj{}, wl{}, fl{}, shortName{}, code{}, size{};
};
struct Teacher { // info_js
    Variant name{}, code{}, zc{}, zwjb{}, group{};
};
struct Course { // info_kc
    Variant name{}, shortName{}, code{}, group{};
};
struct Plan { // info_jxjh
    Variant kc{}, bj{}, js{}, xn{}, lessons{};
};

// Inserts one row with a fresh id and these columns; returns the id.
inline QString Insert(const QString& table, const QStringList& columns, db::Params values) {
    const QString id = CreateGUIDEx();
    values.insert(values.begin(), id);
    Cnn.Execute(
        QStringLiteral("insert into %1 (id, %2) values (?%3)")
            .arg(table, columns.join(QStringLiteral(", ")), QStringLiteral(",?").repeated(columns.size())),
        values);
    return id;
}

inline QString Add(const Model& m) {
    return Insert("sz_xn", {"学年", "学期", "排课名称", "开学时间", "放假时间"},
                  {m.xn, m.xq, m.name, m.start, m.end});
}
inline QString Add(const Class& c) {
    return Insert("info_bj", {"班级", "级别", "年级", "文理类型", "分类", "简称", "简码", "人数"},
                  {c.name, c.jb, c.nj, c.wl, c.fl, c.shortName, c.code, c.size});
}
inline QString Add(const Teacher& t) {
    return Insert("info_js", {"姓名", "简码", "职称", "职务级别", "教研组"},
                  {t.name, t.code, t.zc, t.zwjb, t.group});
}
inline QString Add(const Course& k) {
    return Insert("info_kc", {"课程名", "课程简称", "简码", "教研组"},
                  {k.name, k.shortName, k.code, k.group});
}
inline QString Add(const Plan& p) {
    return Insert("info_jxjh", {"kc_id", "bj_id", "js_id", "xn_id", "每周课时"},
                  {p.kc, p.bj, p.js, p.xn, p.lessons});
}
// Weekdays first .. first + days - 1 of a model, each with m, a and e periods.
inline void AddWeekdays(const Variant& model, int first, int days, const Variant& m, const Variant& a,
                        const Variant& e) {
    for (int d = first; d < first + days; ++d)
        Insert("sz_xn_rq", {"xn_id", "上课日期", "上午", "下午", "晚上"},
               {model, QString::number(d), m, a, e});
}
// One lesson of a plan row in the timetable (kcb).
inline QString AddLesson(const Variant& plan, const Variant& day, const Variant& period) {
    return Insert("kcb", {"jxjh_id", "星期", "课节"}, {plan, day, period});
}

} // namespace schoolrows

namespace testdb {

// A fresh database with the model 2026-2027 / 1 / 主课表 as the current one
// (xn), and the inserts the scheduler, view and constraint tests share.
class SchoolTest : public DbTest {
  protected:
    // Models get these term dates (none when not given); the first is chosen.
    void SetUpModel(const db::Variant& start = {}, const db::Variant& end = {}) {
        DbTest::SetUp();
        start_ = start;
        end_ = end;
        xn = AddModel("2026-2027", "1", "主课表");
        S_Xn = "2026-2027";
        S_Xq = "1";
        S_PkName = "主课表";
    }
    void SetUp() override { SetUpModel(); }

    QString AddModel(const QString& y, const QString& t, const QString& name) {
        return schoolrows::Add(schoolrows::Model{y, t, name, start_, end_});
    }
    // Weekdays 1 .. days of the current model (or of another one).
    void AddWeek(int days, int m, int a, int e, const QString& model = QString()) {
        schoolrows::AddWeekdays(model.isEmpty() ? xn : model, 1, days, m, a, e);
    }
    QString AddCourse(const QString& name) { return schoolrows::Add(schoolrows::Course{name}); }
    QString AddPlan(const QString& kc, const QString& bj, const QString& js, int lessons,
                    const QString& model = QString()) {
        return schoolrows::Add(schoolrows::Plan{kc, bj, js, model.isEmpty() ? xn : model, lessons});
    }
    QString AddLesson(const QString& plan, const db::Variant& day, const db::Variant& period) {
        return schoolrows::AddLesson(plan, day, period);
    }

    // The week of the current model (or of another one) as stored now.
    school::WeekShape Week(const QString& model = QString()) {
        const sys::Result<school::WeekShape> w = school::ReadWeekShape(Cnn, model.isEmpty() ? xn : model);
        EXPECT_TRUE(w.ok()) << w.message().toStdString();
        return w.ok() ? w.value() : school::WeekShape{};
    }

    QString xn;

  private:
    db::Variant start_, end_;
};

} // namespace testdb
