#pragma once
// A small school for the timetable views: one model with weekdays of 4 + 4
// periods, two classes (高一(1)班 without stream, 高二(1)班 理), two teachers in
// two teaching groups, three plan rows and lessons at known slots. The
// commands of the views are registered; message boxes and modal windows go
// through their test hooks.
#include "Commands.h"
#include "Globals.h"
#include "TestDb.h"
#include "sys/Guid.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

void RegisterViewsCommands();

class TimetableTest : public testdb::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        xn = AddModel("2026-2027", "1", "主课表");
        XnId = xn;
        S_Xn = "2026-2027";
        S_Xq = "1";
        S_PkName = "主课表";
        ClearCommands();
        RegisterViewsCommands();
        ui::msgtest::Enable();
        ui::modaltest::Enable();
    }

    // The example: weekdays 1-5 (4 + 4), the classes, teachers, plan rows and lessons.
    void Example() {
        AddDays(5);
        c1 = AddClass("高一(1)班", "高中", "1", "");
        c2 = AddClass("高二(1)班", "高中", "2", "理");
        zhang = AddTeacher("张三", "数学组");
        li = AddTeacher("李四", "语文组");
        const QString math = AddCourse("数学"), chinese = AddCourse("语文");
        p1 = AddPlan(math, c1, zhang);
        p2 = AddPlan(chinese, c1, li);
        p3 = AddPlan(math, c2, zhang);
        AddLesson(p1, 1, 1);
        AddLesson(p1, 3, 2);
        AddLesson(p2, 2, 5);
        AddLesson(p3, 1, 2);
        AddLesson(p3, 5, 8);
    }

    QString AddModel(const QString& y, const QString& t, const QString& name) {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into sz_xn (id, 学年, 学期, 排课名称) values (?,?,?,?)", {id, y, t, name});
        return id;
    }
    void AddDays(int days, int m = 4, int a = 4, int e = 0, int first = 1) {
        for (int d = first; d < first + days; ++d)
            Cnn.Execute("insert into sz_xn_rq (id, xn_id, 上课日期, 上午, 下午, 晚上) values (?,?,?,?,?,?)",
                        {CreateGUIDEx(), xn, QString::number(d), m, a, e});
    }
    QString AddClass(const QString& name, const db::Variant& jb, const db::Variant& nj, const QString& stream) {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into info_bj (id, 班级, 级别, 年级, 文理类型, 分类) values (?,?,?,?,?,?)",
                    {id, name, jb, nj, stream, "普通"});
        return id;
    }
    QString AddTeacher(const QString& name, const db::Variant& group, const QString& zwjb = QString(),
                       const QString& zc = QString()) {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into info_js (id, 姓名, 职务级别, 职称, 教研组) values (?,?,?,?,?)", {id, name, zwjb, zc, group});
        return id;
    }
    QString AddCourse(const QString& name) {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into info_kc (id, 课程名) values (?,?)", {id, name});
        return id;
    }
    QString AddPlan(const QString& kc, const QString& bj, const QString& js, const QString& model = QString()) {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into info_jxjh (id, kc_id, bj_id, js_id, xn_id, 每周课时) values (?,?,?,?,?,4)",
                    {id, kc, bj, js, model.isEmpty() ? xn : model});
        return id;
    }
    void AddLesson(const QString& plan, const db::Variant& day, const db::Variant& period) {
        Cnn.Execute("insert into kcb (id, jxjh_id, 星期, 课节) values (?,?,?,?)", {CreateGUIDEx(), plan, day, period});
    }

    QString xn, c1, c2, zhang, li, p1, p2, p3;
};
