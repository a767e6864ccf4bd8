#pragma once
// The adjustment control as the program meets it: the library copied into a
// program folder, registered in that folder's store, created by class id and
// bound with QvIni late-bound. A small school: two classes, two teachers,
// three plan rows, a few lessons, restrictions on one teacher and one class.
#include "shell/Globals.h"
#include "tests/support/SchoolRows.h"
#include "adjustctl/VerdalisInterface.h"
#include "com/Control.h"
#include "com/Registry.h"
#include "sys/Guid.h"
#include "sys/System.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace adjtest {

// A program folder for the whole test program, holding a copy of the library.
inline const QString& ProgramFolder() {
    static QTemporaryDir dir;
    static bool copied = false;
    if (!copied) {
        QFile::copy(QStringLiteral(VERDALIS_LIB), dir.path() + "/libverdalis.so");
        copied = true;
    }
    static const QString path = QFileInfo(dir.path()).canonicalFilePath();
    return path;
}
inline QString LibraryCopy() {
    return ProgramFolder() + "/libverdalis.so";
}

// The ids of the small school.
struct School {
    QString xn, c1, c2, t1, t2, k1, k2, k3, p1, p2, p3;
    QString l11, l23, l12, l13; // lessons: P1 at (1,1) and (2,3), P2 at (1,2), P3 at (1,3)
};

inline QString AddLesson(const QString& plan, int day, int period) {
    return schoolrows::AddLesson(plan, day, period);
}

inline School MakeSchool(int morning = 4, int afternoon = 4, int evening = 0) {
    School s;
    s.xn = schoolrows::Add(schoolrows::Model{"2026-2027", "1", "测试课表", "2026-09-01", "2027-01-20"});
    schoolrows::AddWeekdays(s.xn, 1, 5, morning, afternoon, evening);
    s.c1 = schoolrows::Add(schoolrows::Class{"高一(1)班", "高中", "1", "理"});
    s.c2 = schoolrows::Add(schoolrows::Class{"初一(2)班", "初中", "1", "理"});
    s.t1 = schoolrows::Add(schoolrows::Teacher{.name = "张老师", .code = "ZLS", .group = "语文组"});
    s.t2 = schoolrows::Add(schoolrows::Teacher{.name = "李老师", .code = "LLS", .group = "数学组"});
    s.k1 = schoolrows::Add(schoolrows::Course{"语文", "语"});
    s.k2 = schoolrows::Add(schoolrows::Course{"数学", "数"});
    s.k3 = schoolrows::Add(schoolrows::Course{"英语", "英"});
    auto plan = [&](const QString& c, const QString& k, const QString& t, int n) {
        return schoolrows::Add(schoolrows::Plan{k, c, t, s.xn, n});
    };
    s.p1 = plan(s.c1, s.k1, s.t1, 3);
    s.p2 = plan(s.c1, s.k2, s.t2, 2);
    s.p3 = plan(s.c2, s.k3, s.t1, 2);
    s.l11 = AddLesson(s.p1, 1, 1);
    s.l23 = AddLesson(s.p1, 2, 3);
    s.l12 = AddLesson(s.p2, 1, 2);
    s.l13 = AddLesson(s.p3, 1, 3);
    // the teacher may not teach on Wednesday 1 and 2; the class not on Wednesday 2 and Friday 8
    Cnn.Execute("insert into sz_js (id,js_id,xn_id,不排课节,是否连排) values (?,?,?,?,?)",
                {CreateGUIDEx(), s.t1, s.xn, "3:1\t2/", 1});
    Cnn.Execute("insert into sz_bj (id,bj_id,xn_id,不排课节) values (?,?,?,?)",
                {CreateGUIDEx(), s.c1, s.xn, "3:2/5:8/"});
    S_Xn = "2026-2027";
    S_Xq = "1";
    S_PkName = "测试课表";
    return s;
}

// The slots of the model in which a class or a teacher has more than one lesson.
inline int64_t DoubleBookings(db::Connection& cnn, const QString& xn) {
    int64_t n = 0;
    for (const char* who : {"bj_id", "js_id"})
        n += cnn.Scalar(QStringLiteral("select count(*) from (select %1, 星期, 课节 from kcb join info_jxjh "
                                       "on kcb.jxjh_id=info_jxjh.id where xn_id=? and %1 is not null "
                                       "group by %1, 星期, 课节 having count(*)>1)")
                            .arg(QString::fromLatin1(who)),
                        {xn})
                 .toInt();
    return n;
}

inline void Register() {
    sys::SetProgramDir(ProgramFolder());
    com::SetRegistryPath(ProgramFolder() + "/classes.reg");
    if (!com::FindClass(verdalis::ClassId)) {
        const sys::Status registered = com::RegisterServer(LibraryCopy());
        ASSERT_TRUE(registered.ok()) << registered.message().toStdString();
    }
}

// A host window with the control created by class id and bound to the school.
class ControlTest : public testdb::DbTest {
  protected:
    void SetUp() override {
        testdb::DbTest::SetUp();
        Register();
        school = MakeSchool();
    }
    void TearDown() override {
        host.reset();
        com::SetRegistryPath(QString());
        testdb::DbTest::TearDown();
    }

    // Creates and binds the control; the host is shown so mouse events reach it.
    QWidget* Bind() {
        host = std::make_unique<QWidget>();
        host->resize(1000, 640);
        const sys::Result<QWidget*> created = com::CreateControl(verdalis::ClassId, host.get());
        EXPECT_TRUE(created.ok()) << created.message().toStdString();
        if (!created.ok()) return nullptr;
        ctl = created.value();
        host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        const sys::Result<QVariant> r = com::Invoke(
            ctl, "QvIni",
            {QVariant::fromValue(&Cnn), S_Xn, S_Xq, S_PkName, QVariant::fromValue<QObject*>(host.get()), 1});
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        if (r.ok()) {
            EXPECT_FALSE(r.value().isValid());
        }
        return ctl;
    }

    template <class T> T* Child(const QString& name) const { return ctl->findChild<T*>(name); }
    QLabel* Cell(bool classGrid, int day, int period) const {
        const QString base = classGrid
                                 ? QStringLiteral("cmd%1").arg(day)
                                 : (day == 2 ? QStringLiteral("cmdJS2") : QStringLiteral("cmdJs%1").arg(day));
        return Child<QLabel>(base + QStringLiteral("(%1)").arg(period - 1));
    }
    static qint64 Back(QLabel* c) { return c->property("BackColor").toLongLong(); }
    static qint64 Fore(QLabel* c) { return c->property("ForeColor").toLongLong(); }
    static QString Tag(QLabel* c) { return c->property("Tag").toString(); }
    static QString Caption(QLabel* c) { return c->property("Caption").toString(); }

    // A pick in a combo box as the user makes it.
    void Pick(const QString& combo, const QString& text) {
        auto* box = Child<QComboBox>(combo);
        ASSERT_NE(box, nullptr);
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    void PickClass1() { Pick("cmbBj", QStringLiteral("高一(1)班")); }
    void PickTeacher1() { Pick("cmbJs", QStringLiteral("张老师")); }

    void RightClick(QLabel* c) { QTest::mouseClick(c, Qt::RightButton); }
    void LeftClick(QLabel* c) { QTest::mouseClick(c, Qt::LeftButton); }
    void Drag(QLabel* from, QLabel* to) {
        QTest::mousePress(from, Qt::LeftButton);
        QTest::mouseMove(to);
        QTest::mouseRelease(to, Qt::LeftButton);
    }
    QTreeWidget* List(bool classList) const {
        return Child<QTreeWidget>(classList ? QStringLiteral("lstBj") : QStringLiteral("lstJs"));
    }
    QTreeWidgetItem* PlanItem(bool classList, const QString& course) const {
        QTreeWidget* l = List(classList);
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(0) == course) return l->topLevelItem(i);
        return nullptr;
    }
    // A click on the plan item of that course, as the user makes it.
    void ClickPlanItem(bool classList, const QString& course) {
        QTreeWidget* l = List(classList);
        QTreeWidgetItem* it = PlanItem(classList, course);
        ASSERT_NE(it, nullptr);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(it).center());
    }
    int64_t KcbCount() { return Cnn.Scalar("select count(*) from kcb").toInt(); }

    struct Place {
        int day, period;
    };
    Place Where(const QString& kcbId) {
        db::Recordset rs = Cnn.Query("select 星期, 课节 from kcb where id=?", {kcbId});
        if (rs.Eof()) return {0, 0};
        return {static_cast<int>(rs.Fields(0).toInt()), static_cast<int>(rs.Fields(1).toInt())};
    }
    void ExpectAt(const QString& kcbId, int day, int period) {
        const Place p = Where(kcbId);
        EXPECT_EQ(p.day, day);
        EXPECT_EQ(p.period, period);
    }
    // Back colours of a grid other than the listed cells: white within the
    // week (Monday to Friday), the light grey of outside the week elsewhere.
    void ExpectWhiteExcept(bool cls, const std::vector<Place>& except) {
        for (int d = 1; d <= 7; ++d)
            for (int p = 1; p <= 8; ++p) {
                bool listed = false;
                for (const Place& e : except)
                    listed = listed || (e.day == d && e.period == p);
                if (!listed) {
                    EXPECT_EQ(Back(Cell(cls, d, p)), d <= 5 ? 0xFFFFFF : 0xD8D8D8) << d << "," << p;
                }
            }
    }
    // No class and no teacher has two lessons in one slot of the model.
    void ExpectNoDoubleBooking() { EXPECT_EQ(DoubleBookings(Cnn, school.xn), 0); }
    void ExpectNoWarning() {
        for (const auto& m : ui::msgtest::Shown())
            EXPECT_NE(m.title, QStringLiteral("警告")) << m.text.toStdString();
    }
    void ExpectHostFree() {
        EXPECT_TRUE(host->isEnabled());
        EXPECT_EQ(host->cursor().shape(), Qt::ArrowCursor);
        for (const char* g : {"cBj", "eBj", "CJs", "eJs"})
            EXPECT_FALSE(Child<QWidget>(g)->isVisible()) << g;
    }

    School school;
    std::unique_ptr<QWidget> host;
    QWidget* ctl = nullptr;
};

} // namespace adjtest
