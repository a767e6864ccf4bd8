// Two programs on one database file: another program (a second connection)
// changes the timetable while the control shows it. Every write of the
// control over its stale picture is refused with one message, writes
// nothing, and the control reads the timetable again; the control also
// catches up when its window is brought forward. Random interleaved writes of
// two connections through the control's data layer never book a class or a
// teacher twice in one period.
#include "adjustctl/AdjustData.h"
#include "school/Lessons.h"
#include "school/Plan.h"
#include "tests/adjustctl/AdjustFixture.h"

#include <QMap>
#include <functional>
#include <random>

using namespace adjtest;

namespace {

// The timetable as a comparable text: every lesson with its slot.
QStringList KcbRows(db::Connection& cnn) {
    QStringList rows;
    db::Recordset rs = cnn.Query("select id, 星期, 课节 from kcb order by id");
    for (; !rs.Eof(); rs.MoveNext())
        rows << rs.Fields(0).toString() + '@' + rs.Fields(1).toString() + ':' + rs.Fields(2).toString();
    return rows;
}

class TwoPrograms : public ControlTest {
  public:
    // what the user does, by grid (class grid: cls true)
    void Pick(bool cls) { cls ? PickClass1() : PickTeacher1(); }
    void Analyse(bool cls, int d, int p) { RightClick(Cell(cls, d, p)); }
    void Choose(bool cls, const QString& course) { ClickPlanItem(cls, course); }
    void DragIn(bool cls, int d1, int p1, int d2, int p2) { Drag(Cell(cls, d1, p1), Cell(cls, d2, p2)); }
    void ClickIn(bool cls, int d, int p) { LeftClick(Cell(cls, d, p)); }
    void Delete(bool cls) {
        QTest::mouseClick(Child<QPushButton>(cls ? "cmdDelBj" : "cmdDeljs"), Qt::LeftButton);
    }
    // what the other program does: moves or deletes a lesson
    void MoveElsewhere(const QString& kcbId, int day, int period) {
        ASSERT_EQ(other.Execute("update kcb set 星期=?, 课节=? where id=?", {day, period, kcbId}), 1);
    }
    void DeleteElsewhere(const QString& kcbId) {
        ASSERT_EQ(other.Execute("delete from kcb where id=?", {kcbId}), 1);
    }

  protected:
    void SetUp() override {
        ControlTest::SetUp();
        other.Open(db::Connection::MakeConnectionString(dbPath(), testdb::kPassword));
    }
    void TearDown() override {
        other.Close();
        ControlTest::TearDown();
    }
    // Brings the host window forward again, after another window was in front.
    void BringForward() {
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QApplication::setActiveWindow(&elsewhere);
        host->activateWindow();
        QApplication::setActiveWindow(host.get());
        QCoreApplication::processEvents();
    }

    // The grid of the selected class or teacher shows its lessons as stored.
    void ExpectGridShowsDatabase(bool cls) {
        SCOPED_TRACE(cls ? "class grid" : "teacher grid");
        auto* box = Child<QComboBox>(cls ? "cmbBj" : "cmbJs");
        ASSERT_GE(box->currentIndex(), 0);
        const QString id = Cnn.Scalar(cls ? "select id from info_bj where 班级=?"
                                          : "select id from info_js "
                                            "where 姓名=?",
                                      {box->currentText()})
                               .toString();
        QMap<QPair<int, int>, QString> stored;
        for (const school::Lesson& l : school::ReadLessons(
                 Cnn, school.xn, cls ? school::LessonFilter::Class(id) : school::LessonFilter::Teacher(id)))
            stored[{l.weekday, l.period}] = l.kcbId;
        for (int d = 1; d <= 7; ++d)
            for (int p = 1; p <= 8; ++p)
                EXPECT_EQ(Tag(Cell(cls, d, p)).section('\t', 0, 0), stored.value({d, p})) << d << "," << p;
    }
    // The plan list of the selected class or teacher shows its rows with
    // lessons left, as stored.
    void ExpectPlanListShowsDatabase(bool cls) {
        SCOPED_TRACE(cls ? "class plan list" : "teacher plan list");
        auto* box = Child<QComboBox>(cls ? "cmbBj" : "cmbJs");
        ASSERT_GE(box->currentIndex(), 0);
        QMap<QString, int> left; // course name -> lessons left
        db::Recordset rs = Cnn.Query(
            QStringLiteral("select info_jxjh.id, 课程名 from info_jxjh join info_kc on info_kc.id=kc_id "
                           "join info_bj on info_bj.id=bj_id join info_js on info_js.id=js_id where %1=?")
                .arg(cls ? "班级" : "姓名"),
            {box->currentText()});
        for (; !rs.Eof(); rs.MoveNext())
            if (const int n = school::RemainingLessons(Cnn, rs.Fields(0).toString()); n > 0)
                left[rs.Fields(1).toString()] = n;
        QTreeWidget* l = List(cls);
        ASSERT_EQ(l->topLevelItemCount(), left.size());
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            EXPECT_EQ(l->topLevelItem(i)->text(3), QString::number(left.value(l->topLevelItem(i)->text(0))))
                << l->topLevelItem(i)->text(0).toStdString();
    }
    // What the control shows is what is stored, with no analysis in force,
    // and the class and the teacher selected before stay selected.
    void ExpectReloaded(const QString& classShown, const QString& teacherShown) {
        EXPECT_EQ(Child<QComboBox>("cmbBj")->currentText(), classShown);
        EXPECT_EQ(Child<QComboBox>("cmbJs")->currentText(), teacherShown);
        for (bool cls : {true, false}) {
            if (Child<QComboBox>(cls ? "cmbBj" : "cmbJs")->currentIndex() < 0) continue;
            ExpectGridShowsDatabase(cls);
            ExpectPlanListShowsDatabase(cls);
        }
        ExpectWhiteExcept(true, {});
        ExpectWhiteExcept(false, {});
    }

    db::Connection other;
};

// One adjustment over a picture that another program changed meanwhile.
struct StaleCase {
    const char* name;
    std::function<void(TwoPrograms&, School&)> before;    // what the user did (analysis)
    std::function<void(TwoPrograms&, School&)> meanwhile; // the other program
    std::function<void(TwoPrograms&)> act;                // the user's adjustment
};

void PrintTo(const StaleCase& c, std::ostream* os) {
    *os << c.name;
}

class StaleAdjustment : public TwoPrograms, public testing::WithParamInterface<StaleCase> {};

// The user's analysis before the other program acts: the class (or the
// teacher) picked and its lesson at (day, period) right-clicked.
std::function<void(TwoPrograms&, School&)> Analysed(bool classGrid, int day, int period) {
    return [=](TwoPrograms& t, School&) {
        t.Pick(classGrid);
        t.Analyse(classGrid, day, period);
    };
}

// Or the class (or the teacher) picked and its plan row of the course clicked.
std::function<void(TwoPrograms&, School&)> Chosen(bool classGrid, const char* course) {
    return [=](TwoPrograms& t, School&) {
        t.Pick(classGrid);
        t.Choose(classGrid, QString::fromUtf8(course));
    };
}

// The small school: 高一(1)班 has 张老师's 语文 at (1,1) and (2,3) and 李老师's
// 数学 at (1,2); 张老师 teaches 初一(2)班 英语 at (1,3).
const StaleCase kStaleCases[] = {
    {"SwapOntoALessonMovedAway", Analysed(true, 1, 1), [](auto& t, auto& s) { t.MoveElsewhere(s.l12, 4, 4); },
     [](auto& t) { t.DragIn(true, 1, 1, 1, 2); }},
    {"SwapOfALessonMovedAway", Analysed(true, 1, 1), [](auto& t, auto& s) { t.MoveElsewhere(s.l11, 4, 5); },
     [](auto& t) { t.DragIn(true, 1, 1, 1, 2); }},
    {"MoveOfALessonMovedAway", Analysed(true, 1, 1), [](auto& t, auto& s) { t.MoveElsewhere(s.l11, 4, 5); },
     [](auto& t) { t.DragIn(true, 1, 1, 4, 4); }},
    {"MoveOntoACellTheClassFilled", Analysed(true, 1, 1),
     [](auto& t, auto& s) { t.MoveElsewhere(s.l12, 4, 4); }, [](auto& t) { t.DragIn(true, 1, 1, 4, 4); }},
    {"MoveWhereTheTeacherGotBusy", Analysed(true, 1, 1),
     [](auto& t, auto& s) { t.MoveElsewhere(s.l13, 4, 4); }, [](auto& t) { t.DragIn(true, 1, 1, 4, 4); }},
    {"SwapOfADeletedLesson", Analysed(true, 1, 1), [](auto& t, auto& s) { t.DeleteElsewhere(s.l12); },
     [](auto& t) { t.DragIn(true, 1, 1, 1, 2); }},
    {"TeacherGridMoveOntoACellTheTeacherFilled", Analysed(false, 1, 1),
     [](auto& t, auto& s) { t.MoveElsewhere(s.l13, 4, 4); }, [](auto& t) { t.DragIn(false, 1, 1, 4, 4); }},
    {"TeacherGridMoveWhereTheClassLessonInTheWayMoved", Analysed(false, 1, 1),
     [](auto& t, auto& s) {
         t.MoveElsewhere(s.l23, 1, 2);
         t.MoveElsewhere(s.l12, 2, 3);
     },
     [](auto& t) { t.DragIn(false, 1, 1, 1, 2); }},
    {"InsertWhereTheClassGotALesson", Chosen(true, "语文"),
     [](auto& t, auto& s) { t.MoveElsewhere(s.l12, 4, 1); }, [](auto& t) { t.ClickIn(true, 4, 1); }},
    {"InsertWhereTheTeacherGotALesson", Chosen(true, "语文"),
     [](auto& t, auto& s) { t.MoveElsewhere(s.l13, 4, 1); }, [](auto& t) { t.ClickIn(true, 4, 1); }},
    {"TeacherListInsertWhereTheTeacherGotALesson", Chosen(false, "语文"),
     [](auto& t, auto& s) { t.MoveElsewhere(s.l13, 4, 1); }, [](auto& t) { t.ClickIn(false, 4, 1); }},
    {"DeleteOfALessonMovedAway", Analysed(true, 1, 1), [](auto& t, auto& s) { t.MoveElsewhere(s.l11, 4, 4); },
     [](auto& t) { t.Delete(true); }},
    {"DeleteOfALessonDeletedMeanwhile", Analysed(true, 1, 1),
     [](auto& t, auto& s) { t.DeleteElsewhere(s.l11); }, [](auto& t) { t.Delete(true); }},
    {"TeacherGridDeleteOfALessonMovedAway", Analysed(false, 1, 3),
     [](auto& t, auto& s) { t.MoveElsewhere(s.l13, 4, 4); }, [](auto& t) { t.Delete(false); }},
};

TEST_P(StaleAdjustment, IsRefusedWritesNothingAndReadsTheTimetableAgain) {
    const StaleCase& c = GetParam();
    Bind();
    c.before(*this, school);
    const QString classShown = Child<QComboBox>("cmbBj")->currentText();
    const QString teacherShown = Child<QComboBox>("cmbJs")->currentText();
    c.meanwhile(*this, school);
    const QStringList stored = KcbRows(Cnn);
    ui::msgtest::Clear();

    c.act(*this);

    EXPECT_EQ(KcbRows(Cnn), stored);
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, QStringLiteral("提示"));
    EXPECT_EQ(ui::msgtest::Shown()[0].text, adjust::ChangedElsewhereText());
    ExpectReloaded(classShown, teacherShown);
    ExpectHostFree();
    ExpectNoDoubleBooking();

    // on the picture read again the next drop needs a new analysis, and
    // nothing was recorded as a drag source
    LeftClick(Cell(true, 4, 6));
    LeftClick(Cell(false, 4, 6));
    EXPECT_EQ(KcbRows(Cnn), stored);
}

INSTANTIATE_TEST_SUITE_P(TwoPrograms, StaleAdjustment, testing::ValuesIn(kStaleCases),
                         [](const testing::TestParamInfo<StaleCase>& i) {
                             return std::string(i.param.name);
                         });

// A current picture is not refused: the other program wrote elsewhere.
TEST_F(TwoPrograms, AChangeElsewhereThatTouchesNothingShownLetsTheAdjustmentThrough) {
    Bind();
    PickClass1();
    RightClick(Cell(true, 1, 1));
    MoveElsewhere(school.l13, 5, 5); // 张老师's lesson in the other class, away from every slot concerned
    Drag(Cell(true, 1, 1), Cell(true, 1, 2));
    ExpectAt(school.l11, 1, 2);
    ExpectAt(school.l12, 1, 1);
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    ExpectNoDoubleBooking();
}

TEST_F(TwoPrograms, TheControlCatchesUpWhenItsWindowIsBroughtForward) {
    Bind();
    PickClass1();
    PickTeacher1();
    RightClick(Cell(true, 1, 1));
    ASSERT_EQ(Back(Cell(true, 1, 1)), 0xBDF00F);

    // nothing changed: the analysis stays in force
    BringForward();
    EXPECT_EQ(Back(Cell(true, 1, 1)), 0xBDF00F);

    // the other program moves a lesson of the class and deletes one of the teacher's
    MoveElsewhere(school.l11, 4, 4);
    DeleteElsewhere(school.l13);
    BringForward();
    ExpectReloaded(QStringLiteral("高一(1)班"), QStringLiteral("张老师"));
    EXPECT_EQ(Caption(Cell(true, 4, 4)), QStringLiteral("张老师\r\n语"));
    EXPECT_TRUE(Tag(Cell(false, 1, 3)).isEmpty());
    EXPECT_EQ(PlanItem(false, QStringLiteral("英语"))->text(3), "2");

    // the control's own adjustment is no reason to read again: its marks stay
    RightClick(Cell(true, 4, 4));
    Drag(Cell(true, 4, 4), Cell(true, 4, 5));
    ASSERT_EQ(Back(Cell(true, 4, 5)), 0xFFC0C0);
    BringForward();
    EXPECT_EQ(Back(Cell(true, 4, 5)), 0xFFC0C0);

    // shown again after the other program wrote: read again
    host->hide();
    MoveElsewhere(school.l12, 5, 1);
    host->show();
    ExpectReloaded(QStringLiteral("高一(1)班"), QStringLiteral("张老师"));
    EXPECT_EQ(Caption(Cell(true, 5, 1)), QStringLiteral("李老师\r\n数"));
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

// ---- random interleaved writes of two programs through the data layer ------------------------------
// A school of four classes and five teachers in a week of 5 × 5 periods,
// partly placed; two programs, each with its own connection and its own
// picture of the timetable (read now and then, so mostly stale), move, swap,
// insert and delete at random. After every write no class and no teacher has
// two lessons in one slot, and a refused write changed nothing.
class RandomWrites : public testdb::DbTest, public testing::WithParamInterface<uint64_t> {};

struct Program {
    db::Connection* cnn;
    std::vector<school::Lesson> picture;
};

TEST_P(RandomWrites, NeverBookAClassOrATeacherTwice) {
    std::mt19937_64 rng(GetParam());
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    constexpr int kDays = 5, kPeriods = 5;

    const QString xn =
        schoolrows::Add(schoolrows::Model{"2026-2027", "1", "随机课表", "2026-09-01", "2027-01-20"});
    schoolrows::AddWeekdays(xn, 1, kDays, 3, 2, 0);
    std::vector<QString> classes, teachers, courses, plans;
    for (int i = 0; i < 4; ++i)
        classes.push_back(schoolrows::Add(schoolrows::Class{QStringLiteral("班%1").arg(i), "高中", "1"}));
    for (int i = 0; i < 5; ++i)
        teachers.push_back(schoolrows::Add(schoolrows::Teacher{QStringLiteral("师%1").arg(i)}));
    for (int i = 0; i < 4; ++i)
        courses.push_back(schoolrows::Add(schoolrows::Course{QStringLiteral("课%1").arg(i)}));
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k)
            plans.push_back(
                schoolrows::Add(schoolrows::Plan{courses[k], classes[c], teachers[(c + k) % 5], xn, 5}));
    // greedy start: most lessons placed, no one booked twice
    for (const QString& plan : plans)
        for (int n = pick(2, 5); n > 0; --n)
            for (int tries = 0; tries < 10; ++tries) {
                const adjust::Slot s{pick(1, kDays), pick(1, kPeriods)};
                if (adjust::InsertLesson(Cnn, plan, s).ok()) break;
            }
    ASSERT_EQ(DoubleBookings(Cnn, xn), 0);

    db::Connection second;
    second.Open(db::Connection::MakeConnectionString(dbPath(), testdb::kPassword));
    Program programs[] = {{&Cnn, school::ReadLessons(Cnn, xn)}, {&second, school::ReadLessons(second, xn)}};
    int done = 0, refused = 0;
    for (int step = 0; step < 150; ++step) {
        Program& p = programs[pick(0, 1)];
        const int what = pick(0, 99);
        if (what < 15 || p.picture.empty()) {
            p.picture = school::ReadLessons(*p.cnn, xn);
            continue;
        }
        const QStringList before = KcbRows(Cnn);
        const adjust::Slot slot{pick(1, kDays), pick(1, kPeriods)};
        const school::Lesson& l = p.picture[static_cast<size_t>(pick(0, int(p.picture.size()) - 1))];
        const adjust::ShownCell source{{l.weekday, l.period}, l.kcbId};
        sys::Status r;
        QString op;
        if (what < 65) { // a drop in one of the grids, onto what the picture shows there
            const auto kind = pick(0, 1) ? adjust::GridKind::Class : adjust::GridKind::Teacher;
            if (slot == source.slot) continue;
            QString shown;
            for (const school::Lesson& o : p.picture)
                if (o.weekday == slot.day && o.period == slot.period &&
                    (kind == adjust::GridKind::Class ? o.bjId == l.bjId : o.jsId == l.jsId))
                    shown = o.kcbId;
            r = adjust::MoveLessons(*p.cnn, kind, source, {slot, shown});
            op = "move";
        } else if (what < 85) {
            r = sys::Status::From(
                adjust::InsertLesson(*p.cnn, plans[static_cast<size_t>(pick(0, 15))], slot));
            op = "insert";
        } else {
            r = adjust::DeleteLesson(*p.cnn, source);
            op = "delete";
        }
        SCOPED_TRACE(testing::Message() << "step " << step << ": " << op.toStdString());
        ASSERT_FALSE(r.failed()) << r.message().toStdString();
        ASSERT_EQ(DoubleBookings(Cnn, xn), 0);
        if (r.ok()) {
            ++done;
            if (pick(0, 1)) p.picture = school::ReadLessons(*p.cnn, xn);
        } else {
            ++refused;
            ASSERT_EQ(KcbRows(Cnn), before);
        }
    }
    // the run did both
    EXPECT_GT(done, 10);
    EXPECT_GT(refused, 10);
    second.Close();
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomWrites, testing::Values(1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u));

} // namespace
