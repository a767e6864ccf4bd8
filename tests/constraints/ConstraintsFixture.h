#pragma once
// A model with classes, teachers, courses and plan rows for the constraint
// window tests, the commands of the constraint windows registered, and small
// readers of the setting tables.
#include "Commands.h"
#include "Globals.h"
#include "Helpers.h"
#include "TestDb.h"
#include "db/Recordset.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

void RegisterConstraintsCommands();

class ConstraintsTest : public testdb::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        xn = AddModel("2026-2027", "1", "主课表");
        Choose("2026-2027", "1", "主课表", xn);
        ClearCommands();
        RegisterConstraintsCommands();
    }

    QString AddModel(const QString& y, const QString& t, const QString& name) {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into sz_xn (id, 学年, 学期, 排课名称, 开学时间, 放假时间) values (?,?,?,?,?,?)",
                    {id, y, t, name, "2026-09-01", "2027-01-20"});
        return id;
    }
    // Makes a model the current one, as the model chooser does.
    void Choose(const QString& y, const QString& t, const QString& name, const QString& id) {
        S_Xn = y;
        S_Xq = t;
        S_PkName = name;
        S_Kxsj = "2026-09-01";
        S_Fjsj = "2027-01-20";
        XnId = id;
    }
    void AddDay(int d, int m, int a, int e, const QString& model = QString()) {
        Cnn.Execute("insert into sz_xn_rq (id, xn_id, 上课日期, 上午, 下午, 晚上) values (?,?,?,?,?,?)",
                    {CreateGUIDEx(), model.isEmpty() ? xn : model, QString::number(d), m, a, e});
    }
    void AddWeek(int days, int m, int a, int e, const QString& model = QString()) {
        for (int d = 1; d <= days; ++d) AddDay(d, m, a, e, model);
    }
    QString AddClass(const QString& name, const QString& jb = "高中", const QString& nj = "高一",
                     const QString& wl = "理", const QString& fl = "普通") {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into info_bj (id, 班级, 级别, 年级, 文理类型, 分类) values (?,?,?,?,?,?)",
                    {id, name, jb, nj, wl, fl});
        return id;
    }
    QString AddTeacher(const QString& name, const QString& zwjb = "教师", const QString& zc = "一级") {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into info_js (id, 姓名, 职称, 职务级别) values (?,?,?,?)", {id, name, zc, zwjb});
        return id;
    }
    QString AddCourse(const QString& name) {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into info_kc (id, 课程名) values (?,?)", {id, name});
        return id;
    }
    QString AddPlan(const QString& kc, const QString& bj, const QString& js, int lessons,
                    const QString& model = QString()) {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into info_jxjh (id, kc_id, bj_id, js_id, xn_id, 每周课时) values (?,?,?,?,?,?)",
                    {id, kc, bj, js, model.isEmpty() ? xn : model, lessons});
        return id;
    }
    int64_t Count(const QString& sql, const db::Params& p = {}) { return Cnn.Scalar(sql, p).toInt(); }
    QString Text(const QString& sql, const db::Params& p = {}) { return Cnn.Scalar(sql, p).toString(); }
    // Runs the deletes of closed windows.
    static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static QStringList Messages() {
        QStringList out;
        for (const ui::MsgRecord& r : ui::msgtest::Shown()) out << r.text;
        return out;
    }

    QString xn;
};
