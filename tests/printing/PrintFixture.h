#pragma once
// A school to print: a model with its weekdays, classes, teachers, courses,
// plan rows and lessons, made row by row in the test's database; and the
// written workbook read back.
#include "shell/Globals.h"
#include "shell/Helpers.h"
#include "printing/PrintData.h"
#include "tests/support/SchoolRows.h"
#include "tests/support/XlsxRead.h"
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
        XnId = schoolrows::Add(schoolrows::Model{xn, xq, name, "2005-09-01", "2006-01-20"});
        S_Xn = xn;
        S_Xq = xq;
        S_PkName = name;
        return XnId;
    }
    // The id of the current model.
    QString XnId;
    // Its week as stored now.
    school::WeekShape StoredWeek() {
        const sys::Result<school::WeekShape> w = school::ReadWeekShape(Cnn, XnId);
        EXPECT_TRUE(w.ok()) << w.message().toStdString();
        return w.ok() ? w.value() : school::WeekShape{};
    }
    void Weekday(int day, int am, int pm, int ev) { schoolrows::AddWeekdays(XnId, day, 1, am, pm, ev); }
    void Week(int days, int am, int pm, int ev) { schoolrows::AddWeekdays(XnId, 1, days, am, pm, ev); }
    QString Class(const QString& name, const QString& jb = QStringLiteral("初中"),
                  const QString& nj = QStringLiteral("1"), const QString& wl = QString(),
                  const QString& fl = QStringLiteral("普通")) {
        return schoolrows::Add(schoolrows::Class{name, jb, nj, wl, fl, name, "", 40});
    }
    QString Teacher(const QString& name, const QString& group) {
        return schoolrows::Add(schoolrows::Teacher{name, "", "", "", group});
    }
    QString Course(const QString& name, const QString& group) {
        return schoolrows::Add(schoolrows::Course{name, name, "", group});
    }
    QString Plan(const QString& bj, const QString& kc, const QString& js, const db::Variant& lessons) {
        return schoolrows::Add(schoolrows::Plan{kc, bj, js, XnId, lessons});
    }
    void Lesson(const QString& plan, int day, int period) { schoolrows::AddLesson(plan, day, period); }
    // Places n lessons of a plan row on Monday.. in order, one per period.
    void Lessons(const QString& plan, int n, int firstPeriod = 1) {
        for (int i = 0; i < n; ++i)
            Lesson(plan, 1 + i / 8, firstPeriod + i % 8);
    }

    // The courses 语文 and 数学 of 语文组 and 数学组, their teachers 张三 and
    // 李四, and two classes of 初中 1年级.
    void TwoOfEach(const QString& class1 = QStringLiteral("1班"),
                   const QString& class2 = QStringLiteral("2班"), const QString& fl1 = QStringLiteral("普通"),
                   const QString& fl2 = QStringLiteral("普通")) {
        yw = Course("语文", "语文组");
        sx = Course("数学", "数学组");
        zs = Teacher("张三", "语文组");
        ls = Teacher("李四", "数学组");
        c1 = Class(class1, "初中", "1", QString(), fl1);
        c2 = Class(class2, "初中", "1", QString(), fl2);
    }
    QString yw, sx, zs, ls, c1, c2;

    // The sheet written to name, its worksheet number worksheet (from 0) read back.
    xlsxread::Book Written(const sheet::Sheet& s, const QString& name = QStringLiteral("out.xlsx"),
                           int worksheet = 0) {
        const QString path = dir() + '/' + name;
        const sys::Status r = sheet::WriteXlsx(s, path);
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        return xlsxread::Read(path, worksheet);
    }

    printing::Progress bar;
};

} // namespace printtest
