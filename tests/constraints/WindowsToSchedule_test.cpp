// The settings a timetabler makes in the constraint windows alone, then a
// scheduling run that obeys them.
#include "tests/constraints/ConstraintsFixture.h"
#include "scheduler/RunSchedule.h"
#include "constraints/windows/frmJbSz.h"
#include "constraints/windows/frmSZ.h"
#include "sys/System.h"

namespace {

class WindowsToSchedule : public ConstraintsTest {
  protected:
    void run() {
        const QStringList errors = Schedule(7);
        EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    }
};

TEST_F(WindowsToSchedule, TeacherForbiddenOnMondayFirstTwoPeriods) {
    const QString teacher = AddTeacher("王老师", "教师", "一级");
    const QString other = AddTeacher("赵老师", "教师", "二级");
    const QString math = AddCourse("数学"), chinese = AddCourse("语文");
    for (const char* name : {"高一(1)班", "高一(2)班", "高一(3)班"}) {
        const QString bj = AddClass(name);
        AddPlan(math, bj, teacher, 5);
        AddPlan(chinese, bj, other, 5);
    }
    // 上课日期设置: the proposed Monday to Friday 4/4/1, saved as it stands
    ASSERT_TRUE(RunCommand("M_Jbsz"));
    frmJbSz& jb = ui::Instance<frmJbSz>();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(jb.chkRq[i]->isChecked());
        jb.txtSw[i]->setText("4");
        jb.txtXw[i]->setText("4");
        jb.txtWs[i]->setText("1");
    }
    jb.Cmdok->click();
    ASSERT_EQ(ui::msgtest::LastText(), "添加成功");
    // 期望条件设置: at most 6 lessons a day for a teacher
    ASSERT_TRUE(RunCommand("M_Qw"));
    jb.txtJs->setText("6");
    jb.Cmdok->click();
    ASSERT_EQ(ui::msgtest::LastText(), "添加成功");
    // 教师限定: the teacher's 星期一 第1、2节 unticked
    ASSERT_TRUE(RunCommand("M_Jsxd"));
    frmSZ& sz = ui::Instance<frmSZ>();
    sz.TrvJs->ClickNode(sz.TrvJs->Root(0));
    ui::ListItem* it = nullptr;
    for (int i = 0; i < sz.LstJs->Count(); ++i)
        if (ui::ListView::Text(sz.LstJs->Item(i)) == "王老师") it = sz.LstJs->Item(i);
    ASSERT_NE(it, nullptr);
    sz.LstJs->ClickItem(it);
    ASSERT_EQ(sz.kjJs->Count(1), 9);
    sz.kjJs->Box(1, 1)->click();
    sz.kjJs->Box(1, 2)->click();
    sz.Cmdok->click();
    ASSERT_EQ(ui::msgtest::LastText(), "操作成功");

    run();
    // the lessons are placed, none of the teacher's on Monday 1 or 2
    EXPECT_GE(Count("select count(*) from kcb"), 25);
    EXPECT_EQ(Count("select count(*) from kcb k join info_jxjh p on p.id = k.jxjh_id "
                    "where p.js_id = ? and k.星期 = 1 and k.课节 in (1, 2)",
                    {teacher}),
              0);
    EXPECT_GE(
        Count("select count(*) from kcb k join info_jxjh p on p.id = k.jxjh_id where p.js_id = ?", {teacher}),
        12);
    EXPECT_LE(Count("select max(课节) from kcb"), 9);
    EXPECT_EQ(Count("select count(*) from kcb where 星期 > 5"), 0);
}

} // namespace
