#pragma once
// A school to print: a model with its weekdays, classes, teachers, courses,
// plan rows and lessons, made row by row in the test's database; and the
// written workbook read back.
#include "Globals.h"
#include "Helpers.h"
#include "PrintData.h"
#include "TestDb.h"
#include "XlsxRead.h"
#include "sheet/XlsxWriter.h"

namespace printtest {

class PrintTest : public testdb::DbTest {
protected:
    void SetUp() override {
        testdb::DbTest::SetUp();
        Model();
    }

    // The current model (学年 2005-2006, 学期 1 unless told otherwise).
    QString Model(const QString& xn = QStringLiteral("2005-2006"), const QString& xq = QStringLiteral("1"),
                  const QString& name = QStringLiteral("课表一")) {
        XnId = CreateGUIDEx();
        Cnn.Execute("insert into sz_xn (id,学年,学期,排课名称,开学时间,放假时间) values (?,?,?,?,?,?)",
                    {XnId, xn, xq, name, "2005-09-01", "2006-01-20"});
        S_Xn = xn;
        S_Xq = xq;
        S_PkName = name;
        return XnId;
    }
    void Weekday(int day, int am, int pm, int ev) {
        Cnn.Execute("insert into sz_xn_rq (id,xn_id,上课日期,上午,下午,晚上) values (?,?,?,?,?,?)",
                    {CreateGUIDEx(), XnId, QString::number(day), am, pm, ev});
    }
    void Week(int days, int am, int pm, int ev) {
        for (int d = 1; d <= days; ++d) Weekday(d, am, pm, ev);
    }
    QString Class(const QString& name, const QString& jb = QStringLiteral("初中"), const QString& nj = QStringLiteral("1"),
                  const QString& wl = QString(), const QString& fl = QStringLiteral("普通")) {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into info_bj (id,班级,级别,年级,文理类型,分类,简称,简码,人数) values (?,?,?,?,?,?,?,?,?)",
                    {id, name, jb, nj, wl, fl, name, "", 40});
        return id;
    }
    QString Teacher(const QString& name, const QString& group) {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into info_js (id,姓名,简码,职称,职务级别,教研组) values (?,?,?,?,?,?)",
                    {id, name, "", "", "", group});
        return id;
    }
    QString Course(const QString& name, const QString& group) {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into info_kc (id,课程名,课程简称,简码,教研组) values (?,?,?,?,?)", {id, name, name, "", group});
        return id;
    }
    QString Plan(const QString& bj, const QString& kc, const QString& js, const db::Variant& lessons) {
        const QString id = CreateGUIDEx();
        Cnn.Execute("insert into info_jxjh (id,kc_id,bj_id,js_id,xn_id,每周课时) values (?,?,?,?,?,?)",
                    {id, kc, bj, js, XnId, lessons});
        return id;
    }
    void Lesson(const QString& plan, int day, int period) {
        Cnn.Execute("insert into kcb (id,jxjh_id,星期,课节) values (?,?,?,?)", {CreateGUIDEx(), plan, day, period});
    }
    // Places n lessons of a plan row on Monday.. in order, one per period.
    void Lessons(const QString& plan, int n, int firstPeriod = 1) {
        for (int i = 0; i < n; ++i) Lesson(plan, 1 + i / 8, firstPeriod + i % 8);
    }

    // The courses 语文 and 数学 of 语文组 and 数学组, their teachers 张三 and
    // 李四, and two classes of 初中 1年级.
    void TwoOfEach(const QString& class1 = QStringLiteral("1班"), const QString& class2 = QStringLiteral("2班"),
                   const QString& fl1 = QStringLiteral("普通"), const QString& fl2 = QStringLiteral("普通")) {
        yw = Course("语文", "语文组");
        sx = Course("数学", "数学组");
        zs = Teacher("张三", "语文组");
        ls = Teacher("李四", "数学组");
        c1 = Class(class1, "初中", "1", QString(), fl1);
        c2 = Class(class2, "初中", "1", QString(), fl2);
    }
    QString yw, sx, zs, ls, c1, c2;

    xlsxread::Book Written(const sheet::Sheet& s, const QString& name = QStringLiteral("out.xlsx")) {
        const QString path = dir() + '/' + name;
        sheet::WriteXlsx(s, path);
        return xlsxread::Read(path);
    }

    printing::Progress bar;
};

} // namespace printtest
