// Placing, moving, swapping and deleting lessons with real mouse events on
// the control created by class id; the database holds what the screen shows.
#include "adjustctl/AdjustData.h"
#include "tests/adjustctl/AdjustFixture.h"

#include <QRegularExpression>

using namespace adjtest;

namespace {

using DropTest = ControlTest;

TEST_F(DropTest, LeftClickAfterAPlanItemPlacesOneLesson) {
    Bind();
    PickClass1();
    ClickPlanItem(true, QStringLiteral("语文"));
    const int64_t before = KcbCount();
    LeftClick(Cell(true, 4, 1));

    ASSERT_EQ(KcbCount(), before + 1);
    db::Recordset rs = Cnn.Query("select id, jxjh_id, typeof(星期), typeof(课节), 星期, 课节 from kcb "
                                 "where 星期=4 and 课节=1");
    ASSERT_EQ(rs.RecordCount(), 1);
    const QString id = rs.Fields(0).toString();
    EXPECT_TRUE(QRegularExpression("^\\{[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\\}$").match(id).hasMatch());
    EXPECT_EQ(rs.Fields(1).toString(), school.p1);
    EXPECT_EQ(rs.Fields(2).toString(), "integer");
    EXPECT_EQ(rs.Fields(3).toString(), "integer");

    QLabel* target = Cell(true, 4, 1);
    EXPECT_EQ(Back(target), 0xFFC0C0);
    EXPECT_EQ(Caption(target), QStringLiteral("张老师\r\n高一(1)班"));
    EXPECT_EQ(Tag(target), id + '\t' + school.c1 + '\t' + school.t1 + '\t' + school.k1);
    ExpectWhiteExcept(true, {{4, 1}});
    EXPECT_EQ(PlanItem(true, QStringLiteral("语文"))->text(3), "0");
    // the counterpart: the teacher's week and plan list, read again
    EXPECT_EQ(Child<QComboBox>("cmbJs")->currentText(), QStringLiteral("张老师"));
    EXPECT_EQ(Caption(Cell(false, 4, 1)), QStringLiteral("高一(1)班\r\n语"));
    EXPECT_EQ(PlanItem(false, QStringLiteral("语文")), nullptr);
    EXPECT_NE(PlanItem(false, QStringLiteral("英语")), nullptr);
    ExpectHostFree();

    // no analysis in force: a second click is refused
    LeftClick(Cell(true, 4, 2));
    EXPECT_EQ(KcbCount(), before + 1);
    ExpectNoWarning();
    ExpectNoDoubleBooking();
}

TEST_F(DropTest, InsertChecksTheLessonsLeftInTheDatabase) {
    Bind();
    PickClass1();
    ClickPlanItem(true, QStringLiteral("语文"));
    AddLesson(school.p1, 5, 5); // placed elsewhere meanwhile: none left
    const int64_t before = KcbCount();
    LeftClick(Cell(true, 4, 1));
    EXPECT_EQ(KcbCount(), before);
    ASSERT_FALSE(ui::msgtest::Shown().empty());
    EXPECT_EQ(ui::msgtest::Shown().back().title, QStringLiteral("提示"));
    // read again: the plan row has no lessons left, the lesson placed meanwhile shows
    EXPECT_EQ(PlanItem(true, QStringLiteral("语文")), nullptr);
    EXPECT_TRUE(Tag(Cell(true, 4, 1)).isEmpty());
    EXPECT_EQ(Caption(Cell(true, 5, 5)), QStringLiteral("张老师\r\n语"));
    ExpectHostFree();
}

TEST_F(DropTest, DragOntoALessonSwapsTheTwo) {
    Bind();
    PickClass1();
    RightClick(Cell(true, 1, 1));
    ASSERT_EQ(Back(Cell(true, 1, 2)), 0xFAE8DC);
    const int64_t before = KcbCount();
    Drag(Cell(true, 1, 1), Cell(true, 1, 2));
    EXPECT_EQ(KcbCount(), before);
    ExpectAt(school.l11, 1, 2);
    ExpectAt(school.l12, 1, 1);
    EXPECT_EQ(Caption(Cell(true, 1, 1)), QStringLiteral("李老师\r\n数"));
    EXPECT_EQ(Caption(Cell(true, 1, 2)), QStringLiteral("张老师\r\n语"));
    EXPECT_TRUE(Tag(Cell(true, 1, 2)).startsWith(school.l11));
    EXPECT_EQ(Back(Cell(true, 1, 1)), 0xFFC0C0);
    EXPECT_EQ(Back(Cell(true, 1, 2)), 0xFFC0C0);
    ExpectWhiteExcept(true, {{1, 1}, {1, 2}});
    EXPECT_EQ(Caption(Cell(false, 1, 2)), QStringLiteral("高一(1)班\r\n语")); // the moved lesson's teacher
    ExpectHostFree();
    ExpectNoWarning();
    ExpectNoDoubleBooking();
}

TEST_F(DropTest, DragOntoAFreeCellMovesTheLesson) {
    Bind();
    PickClass1();
    RightClick(Cell(true, 1, 1));
    Drag(Cell(true, 1, 1), Cell(true, 4, 4));
    ExpectAt(school.l11, 4, 4);
    ExpectAt(school.l12, 1, 2);
    EXPECT_TRUE(Tag(Cell(true, 1, 1)).isEmpty());
    EXPECT_EQ(Caption(Cell(true, 4, 4)), QStringLiteral("张老师\r\n语"));
    ExpectWhiteExcept(true, {{1, 1}, {4, 4}});
    ExpectHostFree();
    ExpectNoDoubleBooking();
}

TEST_F(DropTest, TeacherGridMoveTakesTheClassLessonInTheWayToTheSourceSlot) {
    Bind();
    PickTeacher1();
    RightClick(Cell(false, 1, 1)); // 张老师 in 高一(1)班 at (1,1); the class has 李老师 at (1,2)
    ASSERT_EQ(Back(Cell(false, 1, 2)), 0xFAE8DC);
    Drag(Cell(false, 1, 1), Cell(false, 1, 2));
    ExpectAt(school.l11, 1, 2);
    ExpectAt(school.l12, 1, 1);
    EXPECT_TRUE(Tag(Cell(false, 1, 1)).isEmpty()); // the other lesson belongs to another teacher
    EXPECT_EQ(Caption(Cell(false, 1, 2)), QStringLiteral("高一(1)班\r\n语"));
    EXPECT_EQ(Child<QComboBox>("cmbBj")->currentText(), QStringLiteral("高一(1)班"));
    EXPECT_EQ(Caption(Cell(true, 1, 1)), QStringLiteral("李老师\r\n数"));
    ExpectNoDoubleBooking();
}

TEST_F(DropTest, DropsThatAreNotAllowedWriteNothing) {
    Bind();
    PickClass1();
    const int64_t before = KcbCount();
    RightClick(Cell(true, 1, 1));
    Drag(Cell(true, 1, 1), Cell(true, 2, 3)); // onto a blocked (white) cell
    RightClick(Cell(true, 1, 1));
    LeftClick(Cell(true, 1, 1)); // a lesson dropped on itself
    EXPECT_EQ(Back(Cell(true, 1, 1)), 0xBDF00F);
    Drag(Cell(true, 5, 5), Cell(true, 4, 4));            // a drag that does not start on the analysed cell
    Drag(Cell(true, 1, 1), Cell(false, 3, 3));           // into the other grid
    QTest::mousePress(Cell(true, 1, 1), Qt::LeftButton); // released outside the cells
    QTest::mouseRelease(Child<QWidget>("lstBj")->parentWidget(), Qt::LeftButton);
    EXPECT_EQ(KcbCount(), before);
    ExpectAt(school.l11, 1, 1);
    ExpectAt(school.l12, 1, 2);
    ExpectAt(school.l23, 2, 3);
    ExpectHostFree();
    ExpectNoWarning();
    // the drag released outside stays the source: a later click on a usable cell moves it
    RightClick(Cell(true, 1, 1));
    QTest::mousePress(Cell(true, 1, 1), Qt::LeftButton);
    QTest::mouseRelease(Child<QWidget>("lstBj")->parentWidget(), Qt::LeftButton);
    LeftClick(Cell(true, 4, 6));
    ExpectAt(school.l11, 4, 6);
}

TEST_F(DropTest, AFailingSecondUpdateLeavesBothLessonsWhereTheyWere) {
    Bind();
    PickClass1();
    Cnn.Execute(QStringLiteral("create trigger no_move before update on kcb when old.id = %1 "
                               "begin select raise(abort, '课表已锁定'); end")
                    .arg(db::QuoteText(school.l11)));
    RightClick(Cell(true, 1, 1));
    Drag(Cell(true, 1, 1), Cell(true, 1, 2));
    ExpectAt(school.l11, 1, 1);
    ExpectAt(school.l12, 1, 2);
    ASSERT_FALSE(ui::msgtest::Shown().empty());
    EXPECT_EQ(ui::msgtest::Shown().back().title, QStringLiteral("警告"));
    EXPECT_TRUE(ui::msgtest::LastText().contains(QStringLiteral("课表已锁定")));
    // the screen shows the database again
    EXPECT_EQ(Caption(Cell(true, 1, 1)), QStringLiteral("张老师\r\n语"));
    EXPECT_EQ(Caption(Cell(true, 1, 2)), QStringLiteral("李老师\r\n数"));
    ExpectHostFree();
}

TEST_F(DropTest, DeleteRemovesTheAnalysedLessonOnly) {
    Bind();
    PickClass1();
    const int64_t before = KcbCount();
    // nothing analysed: nothing deleted
    QTest::mouseClick(Child<QPushButton>("cmdDelBj"), Qt::LeftButton);
    EXPECT_EQ(KcbCount(), before);

    RightClick(Cell(true, 1, 1));
    // the teacher grid's button finds no analysed cell there
    QTest::mouseClick(Child<QPushButton>("cmdDeljs"), Qt::LeftButton);
    EXPECT_EQ(KcbCount(), before);
    ExpectWhiteExcept(false, {});

    RightClick(Cell(true, 1, 1));
    QTest::mouseClick(Child<QPushButton>("cmdDelBj"), Qt::LeftButton);
    EXPECT_EQ(KcbCount(), before - 1);
    EXPECT_EQ(Where(school.l11).day, 0);
    EXPECT_TRUE(Tag(Cell(true, 1, 1)).isEmpty());
    EXPECT_TRUE(Caption(Cell(true, 1, 1)).isEmpty());
    ExpectWhiteExcept(true, {});
    for (int d = 1; d <= 7; ++d)
        for (int p = 1; p <= 8; ++p)
            EXPECT_TRUE(Tag(Cell(false, d, p)).isEmpty()); // the other grid is emptied
    EXPECT_EQ(PlanItem(true, QStringLiteral("语文"))->text(3), "2");
    EXPECT_EQ(PlanItem(false, QStringLiteral("语文"))->text(3), "2");

    QTest::mouseClick(Child<QPushButton>("cmdDelBj"), Qt::LeftButton); // again: nothing left to delete
    EXPECT_EQ(KcbCount(), before - 1);
    // a drag of the emptied cell moves nothing
    Drag(Cell(true, 1, 1), Cell(true, 4, 4));
    EXPECT_EQ(KcbCount(), before - 1);
    ExpectNoWarning();
}

TEST_F(DropTest, DeletingALessonThatIsGoneSaysSo) {
    Bind();
    PickClass1();
    RightClick(Cell(true, 1, 1));
    Cnn.Execute("delete from kcb where id=?", {school.l11});
    QTest::mouseClick(Child<QPushButton>("cmdDelBj"), Qt::LeftButton);
    ASSERT_FALSE(ui::msgtest::Shown().empty());
    EXPECT_EQ(ui::msgtest::Shown().back().title, QStringLiteral("提示"));
    EXPECT_EQ(ui::msgtest::LastText(), adjust::ChangedElsewhereText());
    EXPECT_TRUE(Tag(Cell(true, 1, 1)).isEmpty());
}

TEST_F(DropTest, ASequenceOfAdjustmentsBooksNobodyTwice) {
    Bind();
    PickClass1();
    RightClick(Cell(true, 1, 1));
    Drag(Cell(true, 1, 1), Cell(true, 1, 2)); // swap
    RightClick(Cell(true, 2, 3));
    Drag(Cell(true, 2, 3), Cell(true, 1, 3)); // blocked: 张老师 teaches 初一(2)班 there
    ClickPlanItem(true, QStringLiteral("数学"));
    LeftClick(Cell(true, 1, 3)); // blocked for the class? no: free, 李老师 free
    PickTeacher1();
    RightClick(Cell(false, 1, 3));
    Drag(Cell(false, 1, 3), Cell(false, 1, 1)); // the class 初一(2)班 is free there, 张老师 too
    ExpectNoDoubleBooking();
    ExpectHostFree();
    ExpectNoWarning();
}

} // namespace
