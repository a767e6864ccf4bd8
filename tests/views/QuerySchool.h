#pragma once
// The small school of the free/busy query and model reuse tests: one model
// (2026-09-01 to 2027-01-20, five days of 4 + 4 periods), three classes,
// three teachers, and on Monday (2026-09-07):
//   period 1: 张老师 in 高一(1)班, 李老师 in 高一(2)班, and a lesson of 高一(3)班
//             whose teacher row is gone;
//   period 3: 张老师 in 高一(2)班.
// 王老师 has no plan row; 高一(4)班 has no 级别 and no lesson.
#include "tests/scheduler/SchedFixture.h"

class QuerySchool : public SchedTest {
  protected:
    void SetUp() override {
        SchedTest::SetUp();
        Cnn.Execute("update sz_xn set 开学时间 = '2026-09-01', 放假时间 = '2027-01-20' where id = ?", {xn});
        AddDays(5);
        c1 = AddClass("高一(1)班", "", "重点");
        c2 = AddClass("高一(2)班");
        c3 = AddClass("高一(3)班");
        c4 = CreateGUIDEx();
        Cnn.Execute("insert into info_bj (id, 班级, 级别, 年级) values (?,?,NULL,'高一')", {c4, "高一(4)班"});
        zhang = AddTeacher("张老师");
        li = AddTeacher("李老师");
        wang = AddTeacher("王老师");
        yw = AddCourse("语文");
        sx = AddCourse("数学");
        p1 = AddPlan(yw, c1, zhang, 4);
        p2 = AddPlan(sx, c2, li, 4);
        p3 = AddPlan(yw, c2, zhang, 4);
        p4 = AddPlan(sx, c3, CreateGUIDEx(), 4); // its teacher row is gone
        AddLesson(p1, 1, 1);
        AddLesson(p2, 1, 1);
        AddLesson(p4, 1, 1);
        AddLesson(p3, 1, 3);
    }

    QString c1, c2, c3, c4, zhang, li, wang, yw, sx, p1, p2, p3, p4;
};
