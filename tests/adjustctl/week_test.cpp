// The control keeps every lesson inside the model's week: on a model of
// Monday to Friday whose Wednesday has 6 periods, no cell outside the week is
// usable in either grid, and neither a drag, an insert nor a direct call of
// the data layer writes a lesson there. Also the notice about lessons stored
// outside the week, and the insert from the teacher's plan list.
#include "adjustctl/AdjustData.h"
#include "tests/adjustctl/AdjustFixture.h"

#include <climits>

using namespace adjtest;

namespace {

class WeekTest : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        Cnn.Execute("update sz_xn_rq set 下午=2 where xn_id=? and 上课日期='3'", {school.xn});
    }
    static bool InWeek(int d, int p) { return d <= 5 && p <= (d == 3 ? 6 : 8); }
    // No cell outside the week takes a drop; each shows so in its own
    // light grey and says why.
    void ExpectOutsideBlocked(bool cls) {
        for (int d = 1; d <= 7; ++d)
            for (int p = 1; p <= 8; ++p) {
                if (InWeek(d, p)) continue;
                SCOPED_TRACE(testing::Message() << (cls ? "class " : "teacher ") << d << "," << p);
                EXPECT_EQ(Back(Cell(cls, d, p)), 0xD8D8D8);
                EXPECT_EQ(Cell(cls, d, p)->toolTip(), adjust::OutsideWeekReason());
            }
    }
    int64_t Outside() {
        return Cnn
            .Scalar("select count(*) from kcb where not (星期 between 1 and 5 and 课节 between 1 and "
                    "(case when 星期=3 then 6 else 8 end))")
            .toInt();
    }
    struct Place {
        int64_t day, period;
    };
    Place Where(const QString& kcbId) {
        db::Recordset rs = Cnn.Query("select 星期, 课节 from kcb where id=?", {kcbId});
        return rs.Eof() ? Place{0, 0} : Place{rs.Fields(0).toInt(), rs.Fields(1).toInt()};
    }
};

TEST_F(WeekTest, TheGridKeepsItsShapeAndOnlyTheWeekIsUsable) {
    Bind();
    EXPECT_NE(Cell(true, 7, 8), nullptr); // seven weekdays of 8 periods, as before
    EXPECT_TRUE(Cell(true, 3, 8)->isVisible());
    ExpectOutsideBlocked(true); // from the start, before any analysis
    ExpectOutsideBlocked(false);
    EXPECT_EQ(Back(Cell(true, 1, 1)), 0xFFFFFF);
    PickClass1();
    ExpectOutsideBlocked(true);
    RightClick(Cell(true, 1, 1)); // class grid
    ExpectOutsideBlocked(true);
    EXPECT_EQ(Back(Cell(true, 3, 6)), 0xFAE8DC);
    EXPECT_EQ(Back(Cell(true, 4, 8)), 0xFAE8DC);

    RightClick(Cell(false, 1, 3)); // teacher grid: 张老师 in 初一(2)班
    ExpectOutsideBlocked(false);
    EXPECT_EQ(Back(Cell(false, 1, 3)), 0xBDF00F);

    ClickPlanItem(false, QStringLiteral("语文")); // a plan item
    ExpectOutsideBlocked(false);
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

TEST_F(WeekTest, NoDragNorInsertWritesOutsideTheWeek) {
    Bind();
    PickClass1();
    const int64_t before = KcbCount();
    const struct { int day, period; } targets[] = {{6, 1}, {7, 8}, {3, 7}, {3, 8}};
    for (const auto& t : targets) {
        RightClick(Cell(true, 1, 1));
        Drag(Cell(true, 1, 1), Cell(true, t.day, t.period));
        ClickPlanItem(true, QStringLiteral("语文"));
        LeftClick(Cell(true, t.day, t.period));
    }
    EXPECT_EQ(KcbCount(), before);
    EXPECT_EQ(Outside(), 0);
    EXPECT_EQ(Where(school.l11).day, 1);
    EXPECT_TRUE(ui::msgtest::Shown().empty()); // a refused drop says nothing
}

TEST_F(WeekTest, TheDataLayerRefusesEveryWriteOutsideTheWeek) {
    const int64_t before = KcbCount();
    const struct {
        int day, period;
    } outside[] = {{6, 1}, {7, 1}, {3, 7}, {1, 9}, {0, 1}, {1, 0}, {8, 1}, {INT_MAX, INT_MIN}};
    for (const auto& s : outside) {
        SCOPED_TRACE(testing::Message() << s.day << "," << s.period);
        const auto inserted = adjust::InsertLesson(Cnn, school.p1, {s.day, s.period});
        EXPECT_TRUE(inserted.refused());
        EXPECT_FALSE(inserted.message().isEmpty());
        const auto moved = adjust::MoveLessons(Cnn, adjust::GridKind::Class, {{1, 1}, school.l11},
                                               {{s.day, s.period}, QString()});
        EXPECT_TRUE(moved.refused());
        EXPECT_FALSE(moved.message().isEmpty());
    }
    // a lesson stored outside the week may come back into a free slot, but
    // may not send the class's lesson there into its place
    const QString stray = AddLesson(school.p2, 6, 2);
    EXPECT_TRUE(
        adjust::MoveLessons(Cnn, adjust::GridKind::Teacher, {{6, 2}, stray}, {{1, 1}, QString()}).refused());
    EXPECT_TRUE(
        adjust::MoveLessons(Cnn, adjust::GridKind::Class, {{6, 2}, stray}, {{1, 2}, school.l12}).refused());
    EXPECT_EQ(Where(school.l11).day, 1);
    EXPECT_EQ(Where(school.l11).period, 1);
    EXPECT_EQ(Where(school.l12).day, 1);
    EXPECT_EQ(Where(school.l12).period, 2);
    EXPECT_EQ(Where(stray).day, 6);
    EXPECT_TRUE(adjust::MoveLessons(Cnn, adjust::GridKind::Class, {{6, 2}, stray}, {{4, 7}, QString()}).ok());
    EXPECT_EQ(Where(stray).day, 4);

    EXPECT_EQ(KcbCount(), before + 1);
    EXPECT_EQ(Outside(), 0);
    // inside the week the writes go on as before
    const auto inserted = adjust::InsertLesson(Cnn, school.p1, {3, 6});
    ASSERT_TRUE(inserted.ok()) << inserted.message().toStdString();
    EXPECT_EQ(Where(inserted.value()).period, 6);
    EXPECT_TRUE(adjust::InsertLesson(Cnn, school.p1, {4, 1}).refused()); // no lessons left
    EXPECT_TRUE(adjust::InsertLesson(Cnn, "{no-such-plan}", {1, 1}).refused());
}

TEST_F(WeekTest, LessonsOutsideTheWeekAreToldOncePerClassOrTeacher) {
    AddLesson(school.p2, 6, 5); // 李老师 in 高一(1)班 on Saturday
    AddLesson(school.p1, 3, 7); // 张老师 beyond Wednesday's periods
    Bind();
    PickClass1();
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, QStringLiteral("提示"));
    EXPECT_TRUE(ui::msgtest::LastText().contains("2"));
    EXPECT_TRUE(Tag(Cell(true, 6, 5)).isEmpty());
    ui::msgtest::Clear();

    RightClick(Cell(true, 1, 1)); // loads 张老师: told once
    EXPECT_EQ(ui::msgtest::Shown().size(), 1u);
    RightClick(Cell(true, 1, 2)); // 李老师: told once
    EXPECT_EQ(ui::msgtest::Shown().size(), 2u);
    for (int i = 0; i < 3; ++i) {
        RightClick(Cell(true, 1, 1));
        RightClick(Cell(true, 1, 2));
        PickClass1();
    }
    RightClick(Cell(true, 1, 1));
    Drag(Cell(true, 1, 1), Cell(true, 4, 4)); // a move reloads the teacher's week
    EXPECT_EQ(Where(school.l11).day, 4);
    EXPECT_EQ(ui::msgtest::Shown().size(), 2u);
}

TEST_F(WeekTest, APlanItemOfTheTeacherListPlacedOnTheTeacherGrid) {
    Bind();
    PickTeacher1();
    QTreeWidgetItem* it = PlanItem(false, QStringLiteral("英语")); // 初一(2)班, 1 lesson left
    ASSERT_NE(it, nullptr);
    ASSERT_EQ(it->text(3), "1");
    ClickPlanItem(false, QStringLiteral("英语"));
    ExpectOutsideBlocked(false);
    EXPECT_EQ(Back(Cell(false, 1, 1)), 0xFFFFFF); // the teacher teaches there
    ASSERT_EQ(Back(Cell(false, 2, 4)), 0xFAE8DC);
    const int64_t before = KcbCount();
    LeftClick(Cell(false, 2, 4));

    ASSERT_EQ(KcbCount(), before + 1);
    db::Recordset rs = Cnn.Query("select id, jxjh_id from kcb where 星期=2 and 课节=4");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields(1).toString(), school.p3);
    QLabel* target = Cell(false, 2, 4);
    EXPECT_EQ(Tag(target), rs.Fields(0).toString() + '\t' + school.c2 + '\t' + school.t1 + '\t' + school.k3);
    EXPECT_EQ(Caption(target), QStringLiteral("英语\r\n初一(2)班")); // course and class of the item
    EXPECT_EQ(Back(target), 0xFFC0C0);
    EXPECT_EQ(it->text(3), "0"); // lowered in place; this list is not reloaded
    // the counterpart: the class, its week and its plan list read again
    EXPECT_EQ(Child<QComboBox>("cmbBj")->currentText(), QStringLiteral("初一(2)班"));
    EXPECT_EQ(Caption(Cell(true, 2, 4)), QStringLiteral("张老师\r\n英"));
    EXPECT_EQ(PlanItem(true, QStringLiteral("英语")), nullptr);
    EXPECT_TRUE(host->isEnabled());
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    // nothing left: the item starts no analysis and a click places nothing
    ClickPlanItem(false, QStringLiteral("英语"));
    LeftClick(Cell(false, 2, 5));
    EXPECT_EQ(KcbCount(), before + 1);
}

} // namespace
