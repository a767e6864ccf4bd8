// Picking a class or teacher, the week grids and plan lists it loads, and the
// position analysis started by a right click on a lesson or a click on a plan
// item, driven with real mouse events on the control created by class id.
#include "tests/adjustctl/AdjustFixture.h"
#include "adjustctl/Placement.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace adjtest;

namespace {

const QString kTeacherReason = QStringLiteral("[教师]已在此课节被设定不能排课");
const QString kClassReason = QStringLiteral("[该班级]已在此课节被设定不能排课");

class AnalysisTest : public ControlTest {
  protected:
    // Expected back colour and tool tip of every cell of a grid: the listed
    // cells, and `rest` everywhere else; 星期六 and 星期日, outside the
    // model's week, always show their own light grey and the week's reason.
    struct Expect {
        int day, period;
        qint64 back;
        QString tip;
    };
    void ExpectGrid(bool cls, const std::vector<Expect>& cells, qint64 rest) {
        for (int d = 1; d <= 7; ++d)
            for (int p = 1; p <= 8; ++p) {
                SCOPED_TRACE(
                    QStringLiteral("%1 %2,%3").arg(cls ? "class" : "teacher").arg(d).arg(p).toStdString());
                const bool outside = d > 5;
                qint64 back = outside ? 0xD8D8D8 : rest;
                QString tip = outside ? adjust::OutsideWeekReason() : QString();
                for (const Expect& e : cells)
                    if (e.day == d && e.period == p) back = e.back, tip = e.tip;
                EXPECT_EQ(Back(Cell(cls, d, p)), back);
                EXPECT_EQ(Cell(cls, d, p)->toolTip(), tip);
            }
    }
};

TEST_F(AnalysisTest, PickingAClassLoadsItsWeekAndItsRemainingPlanRows) {
    Bind();
    PickClass1();
    EXPECT_EQ(Caption(Cell(true, 1, 1)), QStringLiteral("张老师\r\n语"));
    EXPECT_EQ(Tag(Cell(true, 1, 1)), school.l11 + '\t' + school.c1 + '\t' + school.t1 + '\t' + school.k1);
    EXPECT_EQ(Caption(Cell(true, 1, 2)), QStringLiteral("李老师\r\n数"));
    EXPECT_EQ(Caption(Cell(true, 2, 3)), QStringLiteral("张老师\r\n语"));
    EXPECT_TRUE(Tag(Cell(true, 1, 3)).isEmpty()); // the teacher's lesson in another class
    ExpectGrid(true, {}, 0xFFFFFF);
    EXPECT_TRUE(host->isEnabled());
    EXPECT_EQ(host->cursor().shape(), Qt::ArrowCursor);

    QTreeWidget* l = List(true);
    ASSERT_EQ(l->topLevelItemCount(), 2);
    QTreeWidgetItem* yw = PlanItem(true, QStringLiteral("语文"));
    ASSERT_NE(yw, nullptr);
    EXPECT_EQ(yw->text(1), QStringLiteral("高一(1)班"));
    EXPECT_EQ(yw->text(2), QStringLiteral("张老师"));
    EXPECT_EQ(yw->text(3), "1");
    EXPECT_EQ(yw->text(4), QStringLiteral("语文组"));
    EXPECT_EQ(yw->text(5), QStringLiteral("高中"));
    EXPECT_EQ(yw->text(6), "1");
    EXPECT_EQ(yw->text(7), "3");
    EXPECT_EQ(yw->data(0, Qt::UserRole).value<adjust::LessonKey>(),
              (adjust::LessonKey{school.p1, school.c1, school.t1, school.k1}));
    EXPECT_EQ(yw->toolTip(0),
              QStringLiteral("课程名:语文:\r\n\r\n同时排班数:1000\r\n每天最上课节数:1000\r\n"
                             "班级:高一(1)班:\r\n不排课节:节\r\n 星期3:2节\r\n 星期5:8节 \r\n"
                             "教师:张老师:\r\n不排课节:节\r\n 星期3:1节 2节 \r\n是否连排:是"));
    QTreeWidgetItem* sx = PlanItem(true, QStringLiteral("数学"));
    ASSERT_NE(sx, nullptr);
    EXPECT_EQ(sx->toolTip(0), QStringLiteral("课程名:数学:\r\n\r\n同时排班数:1000\r\n每天最上课节数:1000\r\n"
                                             "班级:高一(1)班:\r\n不排课节:节\r\n 星期3:2节\r\n 星期5:8节 \r\n"
                                             "教师:李老师:\r\n\r\n"));

    // the display boxes take effect at the next load
    Child<QCheckBox>("chkJs")->setChecked(false);
    EXPECT_EQ(Caption(Cell(true, 1, 1)), QStringLiteral("张老师\r\n语"));
    PickClass1();
    EXPECT_EQ(Caption(Cell(true, 1, 1)), QStringLiteral("语"));
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

TEST_F(AnalysisTest, RightClickOnALessonShowsWhereItMayGoAndItsTeacher) {
    Bind();
    PickClass1();
    RightClick(Cell(true, 1, 1));
    ExpectGrid(true,
               {
                   {1, 1, 0xBDF00F, ""},                                    // the analysed lesson
                   {2, 3, 0xFFFFFF, ""},                                    // its teacher teaches there
                   {1, 3, 0xFFFFFF, ""},                                    // ... in another class
                   {3, 1, 0xFF80FF, kTeacherReason},                        // teacher restriction
                   {3, 2, 0xFF80FF, kTeacherReason + " / " + kClassReason}, // both
                   {5, 8, 0xFF80FF, " / " + kClassReason},                  // class only
               },
               0xFAE8DC); // every other slot, also (1,2) whose teacher is free in (1,1): a swap
    EXPECT_EQ(Fore(Cell(true, 1, 1)), 255);
    EXPECT_EQ(Fore(Cell(true, 2, 3)), 255);
    EXPECT_EQ(Fore(Cell(true, 1, 2)), 0);

    // the counterpart: the teacher is selected and the teacher grid loaded, all white
    EXPECT_EQ(Child<QComboBox>("cmbJs")->currentText(), QStringLiteral("张老师"));
    EXPECT_EQ(Caption(Cell(false, 1, 3)), QStringLiteral("初一(2)班\r\n英"));
    EXPECT_EQ(Caption(Cell(false, 1, 1)), QStringLiteral("高一(1)班\r\n语"));
    ExpectGrid(false, {}, 0xFFFFFF);
    EXPECT_EQ(List(false)->topLevelItemCount(), 2);
    EXPECT_TRUE(host->isEnabled());

    // a click on an empty cell changes nothing
    RightClick(Cell(true, 4, 4));
    EXPECT_EQ(Back(Cell(true, 1, 1)), 0xBDF00F);
    EXPECT_EQ(Back(Cell(true, 4, 4)), 0xFAE8DC);
}

TEST_F(AnalysisTest, TeacherInAnotherSlotBlocksTheSwap) {
    // the class's other teacher teaches another class in the analysed slot
    const QString p4 = CreateGUIDEx();
    Cnn.Execute("insert into info_jxjh (id,kc_id,bj_id,js_id,xn_id,每周课时) values (?,?,?,?,?,2)",
                {p4, school.k2, school.c2, school.t2, school.xn});
    AddLesson(p4, 2, 3);
    Bind();
    PickClass1();
    RightClick(Cell(true, 2, 3)); // 张老师's lesson at (2,3); 李老师 teaches 初一(2)班 then
    EXPECT_EQ(Back(Cell(true, 1, 2)), 0xFFFFFF); // 李老师's lesson in the class cannot come to (2,3)
    EXPECT_EQ(Back(Cell(true, 2, 3)), 0xBDF00F);
    EXPECT_EQ(Back(Cell(true, 4, 1)), 0xFAE8DC);
}

// A teacher's restriction text that is not in the stored form: the slots it
// forbids are read as the scheduler reads them, and the text is told under
// "警告" once the analysis is done, naming the teacher, and only the first
// time while the control lives.
TEST_F(AnalysisTest, AMalformedRestrictionTextIsToldOnceWithItsTextAndWhose) {
    Cnn.Execute("update sz_js set 不排课节 = ? where js_id = ?", {"14/2:4/", school.t1});
    Bind();
    PickClass1();
    RightClick(Cell(true, 1, 1));
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, "警告");
    EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbInformation);
    EXPECT_TRUE(ui::msgtest::LastText().contains("“14/2:4/”")) << ui::msgtest::LastText().toStdString();
    EXPECT_EQ(Back(Cell(true, 2, 4)), 0xFF80FF); // Tuesday 4, read as the scheduler reads it
    EXPECT_EQ(Back(Cell(true, 1, 4)), 0xFAE8DC); // "14" names no weekday
    EXPECT_EQ(Back(Cell(true, 1, 1)), 0xBDF00F);
    EXPECT_TRUE(host->isEnabled());
    // it names the teacher, and is told once while the control lives
    EXPECT_TRUE(ui::msgtest::LastText().startsWith(QStringLiteral("教师“张老师”的不排课节设置")))
        << ui::msgtest::LastText().toStdString();
    RightClick(Cell(true, 1, 1));
    RightClick(Cell(true, 2, 3));
    PickTeacher1();
    RightClick(Cell(false, 1, 3));
    ClickPlanItem(false, QStringLiteral("语文"));
    EXPECT_EQ(ui::msgtest::Shown().size(), 1u);
    // another text is told in its turn, naming its class
    Cnn.Execute("update sz_bj set 不排课节 = ? where bj_id = ?", {"周三", school.c1});
    PickClass1();
    RightClick(Cell(true, 1, 1));
    ASSERT_EQ(ui::msgtest::Shown().size(), 2u);
    EXPECT_TRUE(ui::msgtest::LastText().startsWith(QStringLiteral("班级“高一(1)班”的不排课节设置“周三”")))
        << ui::msgtest::LastText().toStdString();
    RightClick(Cell(true, 1, 2));
    EXPECT_EQ(ui::msgtest::Shown().size(), 2u);
}

TEST_F(AnalysisTest, PlanItemMarksEverySlotTheClassOrTeacherUses) {
    // a plan row without a teacher still occupies its class's slot
    const QString p4 = CreateGUIDEx();
    Cnn.Execute("insert into info_jxjh (id,kc_id,bj_id,js_id,xn_id,每周课时) values (?,?,?,NULL,?,1)",
                {p4, school.k3, school.c1, school.xn});
    AddLesson(p4, 4, 4);
    Bind();
    PickClass1();
    ClickPlanItem(true, QStringLiteral("语文"));
    ExpectGrid(true,
               {
                   {1, 1, 0xFFFFFF, ""},
                   {1, 2, 0xFFFFFF, ""},
                   {2, 3, 0xFFFFFF, ""},
                   {1, 3, 0xFFFFFF, ""},
                   {4, 4, 0xFFFFFF, ""},
                   {3, 1, 0xFF80FF, kTeacherReason},
                   {3, 2, 0xFF80FF, kTeacherReason + " / " + kClassReason},
                   {5, 8, 0xFF80FF, " / " + kClassReason},
               },
               0xFAE8DC);
    ExpectGrid(false, {}, 0xFFFFFF);
    auto* help = Child<QPlainTextEdit>("txtHelp");
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->toPlainText().startsWith(QStringLiteral("课程名:语文:")));
    // the box lies over the other list; a click hides it
    EXPECT_GE(help->x(), Child<QWidget>("FrajxjhBj")->width() - 1);
    QTest::mouseClick(help->viewport(), Qt::LeftButton);
    EXPECT_FALSE(help->isVisible());
}

TEST_F(AnalysisTest, CourseRestrictionAddsItsReasonOnceOnEveryListedDay) {
    Cnn.Execute("insert into sz_kc (id,kc_id,xn_id,不排课节) values (?,?,?,?)",
                {CreateGUIDEx(), school.k1, school.xn, "2:5/4:5/2:5/"});
    Bind();
    PickClass1();
    RightClick(Cell(true, 1, 1));
    const QString course = QStringLiteral(" / [该课程]已在此课节被设定不能排课");
    EXPECT_EQ(Cell(true, 2, 5)->toolTip(), course);
    EXPECT_EQ(Cell(true, 4, 5)->toolTip(), course);
    EXPECT_EQ(Back(Cell(true, 4, 5)), 0xFF80FF);
    EXPECT_TRUE(Cell(true, 2, 6)->toolTip().isEmpty());
}

TEST_F(AnalysisTest, LessonsOutsideTheWeekAreSkippedAndCounted) {
    AddLesson(school.p2, 8, 1); // no such weekday
    AddLesson(school.p2, 2, 9); // beyond the model's periods
    AddLesson(school.p2, 3, 0); // never shown
    Bind();
    PickClass1();
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, QStringLiteral("提示"));
    EXPECT_TRUE(ui::msgtest::LastText().contains("2"));
    EXPECT_EQ(Caption(Cell(true, 2, 3)), QStringLiteral("张老师\r\n语")); // the lessons after them are shown
    ui::msgtest::Clear();
    RightClick(Cell(true, 1, 2)); // 李老师's lesson: its outside lessons block nothing and stop nothing
    EXPECT_EQ(Back(Cell(true, 1, 2)), 0xBDF00F);
    for (const auto& m : ui::msgtest::Shown())
        EXPECT_NE(m.title, QStringLiteral("警告")) << m.text.toStdString();
    EXPECT_TRUE(host->isEnabled());
}

TEST_F(AnalysisTest, FiltersNarrowTheClassesAndACounterpartOutsideThemIsFound) {
    Bind();
    Pick("cmbJb", QStringLiteral("高中"));
    auto* nj = Child<QComboBox>("cmbNj");
    ASSERT_EQ(nj->count(), 2);
    EXPECT_EQ(nj->itemText(0), "1");
    EXPECT_EQ(nj->itemText(1), "");
    EXPECT_EQ(Child<QComboBox>("cmbBj")->count(), 2); // not refilled until a 年级 is picked
    Pick("cmbNj", "1");
    auto* bj = Child<QComboBox>("cmbBj");
    ASSERT_EQ(bj->count(), 1);
    EXPECT_EQ(bj->currentIndex(), -1);

    PickTeacher1();
    RightClick(Cell(false, 1, 3)); // 初一(2)班, outside the filter
    EXPECT_EQ(bj->count(), 2);
    EXPECT_EQ(bj->currentText(), QStringLiteral("初一(2)班"));
    EXPECT_EQ(Caption(Cell(true, 1, 3)), QStringLiteral("张老师\r\n英"));
    EXPECT_EQ(Back(Cell(false, 1, 3)), 0xBDF00F);
    EXPECT_EQ(Child<QComboBox>("cmbJb")->currentText(), QStringLiteral("高中")); // filters stay
}

TEST_F(AnalysisTest, ShortCodeSelectsTheTeacher) {
    Bind();
    auto* jm = Child<QLineEdit>("txtJm");
    QTest::keyClicks(jm, "lls");
    EXPECT_EQ(Child<QComboBox>("cmbJs")->currentIndex(), -1); // only Enter searches
    QTest::keyClick(jm, Qt::Key_Return);
    EXPECT_EQ(Child<QComboBox>("cmbJs")->currentText(), QStringLiteral("李老师"));
    EXPECT_EQ(Caption(Cell(false, 1, 2)), QStringLiteral("高一(1)班\r\n数"));
    EXPECT_EQ(List(false)->topLevelItemCount(), 1);
    jm->setText("LL"); // a prefix is no match
    QTest::keyClick(jm, Qt::Key_Return);
    EXPECT_EQ(Child<QComboBox>("cmbJs")->currentText(), QStringLiteral("李老师"));
}

TEST_F(AnalysisTest, ValuesWithQuotesStayValues) {
    Cnn.Execute("update info_bj set 级别=? where id=?", {"高'中", school.c1});
    Bind();
    Pick("cmbJb", QStringLiteral("高'中"));
    Pick("cmbNj", "1");
    EXPECT_EQ(Child<QComboBox>("cmbBj")->count(), 1);
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

} // namespace
