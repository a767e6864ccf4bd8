// The timetable views follow what another program writes to the database
// without losing the user's place: the first class or teacher in view, the
// current cell and the query list's selected row stay on what they showed,
// also when rows before them came or went. A write that lands while a view
// reads is caught at the next activation.
#include "tests/views/TimetableFixture.h"

#include "db/Connection.h"
#include "views/windows/frmBjKb.h"
#include "views/windows/frmCx.h"
#include "views/windows/frmJsKb.h"
#include "views/windows/frmKB.h"
#include "ui/ListView.h"
#include "ui/TreeView.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <functional>

namespace {

const QDate kMonday(2026, 9, 7);

// The school: 40 classes in two grades, each taught by a teacher of its own
// (教师01 … 教师20 in 数学组, 教师21 … 教师40 in 语文组) with one lesson.
class PlaceTest : public TimetableTest {
  public:
    using TimetableTest::xn;
    void SetUp() override {
        TimetableTest::SetUp();
        AddDays(5);
        Cnn.Execute("update sz_xn set 开学时间 = '2026-09-01', 放假时间 = '2027-01-20' where id = ?", {xn});
        course = AddCourse("数学");
        for (int i = 1; i <= 40; ++i) {
            const QString c = AddClass(ClassName(i), "高中", i <= 20 ? "1" : "2", "");
            const QString t = AddTeacher(TeacherName(i), i <= 20 ? "数学组" : "语文组");
            plans[i] = AddPlan(course, c, t);
            AddLesson(plans[i], 1 + i % 5, 1 + i % 8);
        }
    }
    static QString ClassName(int i) {
        return i <= 20 ? QStringLiteral("高一(%1)班").arg(i, 2, 10, QChar('0'))
                       : QStringLiteral("高二(%1)班").arg(i - 20, 2, 10, QChar('0'));
    }
    static QString TeacherName(int i) { return QStringLiteral("教师%1").arg(i, 2, 10, QChar('0')); }

    // A statement run by another program on the same file.
    void Elsewhere(const QString& sql, const db::Params& params = {}) {
        db::Connection other;
        other.Open(db::Connection::MakeConnectionString(dbPath(), testdb::kPassword));
        other.Execute(sql, params);
    }
    // Another program adds a class with its teacher and a lesson.
    void AddElsewhere(const QString& cls, const QString& jb, const QString& nj, const QString& teacher,
                      const QString& group) {
        const QString c = CreateGUIDEx(), t = CreateGUIDEx(), p = CreateGUIDEx();
        Elsewhere("insert into info_bj (id, 班级, 级别, 年级) values (?, ?, ?, ?)", {c, cls, jb, nj});
        Elsewhere("insert into info_js (id, 姓名, 教研组) values (?, ?, ?)", {t, teacher, group});
        Elsewhere(
            "insert into info_jxjh (id, kc_id, bj_id, js_id, xn_id, 每周课时) values (?, ?, ?, ?, ?, 4)",
            {p, course, c, t, xn});
        Elsewhere("insert into kcb (id, jxjh_id, 星期, 课节) values (?, ?, 2, 2)", {CreateGUIDEx(), p});
    }
    // Another program takes away the lessons and plan row of class and teacher i.
    void RemoveElsewhere(int i) {
        Elsewhere("delete from kcb where jxjh_id = ?", {plans[i]});
        Elsewhere("delete from info_jxjh where id = ?", {plans[i]});
    }

    static int RowOf(const grid::FlexGrid& g, const QString& label) {
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            if (g.TextMatrix(r, 0) == label) return r;
        return -1;
    }
    static int ColOf(const grid::FlexGrid& g, int day, int period) {
        for (int c = 1; c < g.Cols(); ++c)
            if (g.TextMatrix(0, c).endsWith(school::WeekdayName(day).right(1)) &&
                g.TextMatrix(1, c) == QString::number(period))
                return c;
        return -1;
    }
    // The fixed name column and heading rows show the rows and columns the
    // data area shows: each overlay is scrolled as the grid is.
    static void ExpectFixedPartsFollow(const grid::FlexGrid& g) {
        QApplication::processEvents();
        const QRect vp = g.viewport()->geometry();
        int overlays = 0;
        for (const QTableView* o : g.findChildren<QTableView*>(Qt::FindDirectChildrenOnly)) {
            if (!o->isVisible()) continue;
            ++overlays;
            if (o->height() == vp.height()) { // the name column
                EXPECT_EQ(o->verticalScrollBar()->value(), g.verticalScrollBar()->value());
            }
            if (o->width() == vp.width()) { // the heading rows
                EXPECT_EQ(o->horizontalScrollBar()->value(), g.horizontalScrollBar()->value());
            }
        }
        EXPECT_EQ(overlays, 3);
    }
    static void SmallWindow(QWidget* window, grid::FlexGrid* g) {
        window->showNormal();
        window->resize(520, 360);
        g->resize(std::min(g->width(), 480), std::min(g->height(), 300));
        QApplication::processEvents();
    }

    QString course;
    std::map<int, QString> plans;
};

struct View {
    const char* name;
    const char* menu;
    ZhKbWindow* (*window)();
    QString (*label)(int);
};
const View kViews[] = {
    {"班级综合课表", "M_bjZhkb", [] { return static_cast<ZhKbWindow*>(&ui::Instance<frmBjKb>()); },
     &PlaceTest::ClassName},
    {"教师综合课表", "M_JsZhkb", [] { return static_cast<ZhKbWindow*>(&ui::Instance<frmJsKb>()); },
     &PlaceTest::TeacherName},
};

struct Change {
    const char* what;
    std::function<void(PlaceTest&)> make;
    int top, current; // the classes or teachers expected after it, by number
    // the view shows the change
    std::function<bool(const grid::FlexGrid&, const View&)> shown;
};
const std::vector<Change>& Changes() {
    static const std::vector<Change> t{
        {"a lesson moved",
         [](PlaceTest& p) {
             p.Elsewhere("update kcb set 星期 = 5, 课节 = 7 where jxjh_id = ?", {p.plans[26]});
         },
         25, 27,
         [](const grid::FlexGrid& g, const View& v) {
             return !g.TextMatrix(PlaceTest::RowOf(g, v.label(26)), PlaceTest::ColOf(g, 5, 7)).isEmpty();
         }},
        {"one added before them in their band",
         [](PlaceTest& p) { p.AddElsewhere("高二(00)班", "高中", "2", "教师21a", "语文组"); }, 25, 27,
         [](const grid::FlexGrid& g, const View&) {
             return PlaceTest::RowOf(g, "高二(00)班") > 0 || PlaceTest::RowOf(g, "教师21a") > 0;
         }},
        {"a band added before them",
         [](PlaceTest& p) { p.AddElsewhere("初一(01)班", "初中", "1", "教师00", "化学组"); }, 25, 27,
         [](const grid::FlexGrid& g, const View&) {
             return PlaceTest::RowOf(g, "初一(01)班") > 0 || PlaceTest::RowOf(g, "教师00") > 0;
         }},
        {"one removed before them", [](PlaceTest& p) { p.RemoveElsewhere(3); }, 25, 27,
         [](const grid::FlexGrid& g, const View& v) { return PlaceTest::RowOf(g, v.label(3)) < 0; }},
        {"the first in view removed: the next one stands there", [](PlaceTest& p) { p.RemoveElsewhere(25); },
         26, 27, [](const grid::FlexGrid& g, const View& v) { return PlaceTest::RowOf(g, v.label(25)) < 0; }},
        {"the current one removed: the next one is current", [](PlaceTest& p) { p.RemoveElsewhere(27); }, 25,
         28, [](const grid::FlexGrid& g, const View& v) { return PlaceTest::RowOf(g, v.label(27)) < 0; }},
        {"a period fewer each day",
         [](PlaceTest& p) { p.Elsewhere("update sz_xn_rq set 下午 = '3' where xn_id = ?", {p.xn}); }, 25, 27,
         [](const grid::FlexGrid& g, const View&) { return g.Cols() == 1 + 7 * 7; }},
    };
    return t;
}

class CombinedPlace : public PlaceTest, public testing::WithParamInterface<std::tuple<int, int>> {};

// A combined view scrolled to the middle with a cell made current, changed
// elsewhere and brought forward by its menu item: the same first row in
// view, the same current cell and the same first column, found by the class
// or teacher and by the day and period they show.
TEST_P(CombinedPlace, KeepsTheUsersPlaceThroughAReload) {
    const View& v = kViews[std::get<0>(GetParam())];
    const Change& ch = Changes()[size_t(std::get<1>(GetParam()))];
    SCOPED_TRACE(testing::Message() << v.name << ": " << ch.what);
    ASSERT_TRUE(RunCommand(v.menu));
    ZhKbWindow* w = v.window();
    grid::FlexGrid& g = *w->MSF;
    SmallWindow(w, &g);
    const int top = RowOf(g, v.label(25)), current = RowOf(g, v.label(27));
    const int day3 = ColOf(g, 3, 2), day2 = ColOf(g, 2, 3);
    ASSERT_GT(top, 0);
    ASSERT_GT(day3, 0);
    g.SetCurrentCell(current, day3);
    g.SetTopRow(top);
    g.SetLeftCol(day2);
    ASSERT_EQ(g.TopRow(), top);
    ASSERT_GT(g.verticalScrollBar()->value(), 0);

    ch.make(*this);
    ASSERT_TRUE(RunCommand(v.menu)); // brought forward: it reads the database again
    EXPECT_EQ(v.window(), w);
    EXPECT_TRUE(ch.shown(g, v));
    EXPECT_EQ(g.TextMatrix(g.TopRow(), 0), v.label(ch.top));
    EXPECT_EQ(g.TextMatrix(g.Row(), 0), v.label(ch.current));
    EXPECT_EQ(g.Col(), ColOf(g, 3, 2));
    EXPECT_EQ(g.LeftCol(), ColOf(g, 2, 3));
    ExpectFixedPartsFollow(g);
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(ViewsAndChanges, CombinedPlace,
                         testing::Combine(testing::Range(0, 2), testing::Range(0, int(Changes().size()))));

// The week of one class keeps its place too: the same first period in view
// and the same current cell when it is activated after another program
// moved a lesson.
TEST_F(PlaceTest, TheSingleWeekKeepsTheUsersPlaceThroughAReload) {
    Elsewhere("update sz_xn_rq set 晚上 = '4' where xn_id = ?", {xn}); // 12 periods: the week scrolls
    ASSERT_TRUE(RunCommand("M_ZDBjKb"));
    frmKB& w = ui::Instance<frmKB>();
    ui::TreeNode* grade = w.TrvBj->FindKey(QStringLiteral("高二"));
    ASSERT_NE(grade, nullptr);
    w.TrvBj->ClickNode(ui::TreeView::FirstChild(grade));
    grid::FlexGrid& g = *w.MSF;
    SmallWindow(&w, &g);
    g.SetCurrentCell(7, 4);
    g.SetTopRow(5);
    g.SetLeftCol(3);
    ASSERT_EQ(g.TopRow(), 5);
    Elsewhere("update kcb set 星期 = 4, 课节 = 7 where jxjh_id = ?", {plans[21]});
    w.CatchUp(); // as its activation does (the menu item starts on a new, empty week)
    EXPECT_FALSE(g.TextMatrix(7, 4).isEmpty()); // the moved lesson is shown
    EXPECT_EQ(g.TopRow(), 5);
    EXPECT_EQ(g.Row(), 7);
    EXPECT_EQ(g.Col(), 4);
    EXPECT_EQ(g.LeftCol(), 3);
    ExpectFixedPartsFollow(g);
}

struct ListChange {
    const char* what;
    std::function<void(PlaceTest&)> make;
    int top, selected; // teachers expected after it, by number
};
const std::vector<ListChange>& ListChanges() {
    static const std::vector<ListChange> t{
        {"a teacher added before them",
         [](PlaceTest& p) {
             p.Elsewhere("insert into info_js (id, 姓名) values (?, '教师09a')", {CreateGUIDEx()});
         },
         50, 55},
        {"a teacher removed before them",
         [](PlaceTest& p) { p.Elsewhere("delete from info_js where 姓名 = '教师12'"); }, 50, 55},
        {"a teacher before them busy now",
         [](PlaceTest& p) {
             p.Elsewhere("update kcb set 星期 = 1, 课节 = 2 where jxjh_id = ?", {p.plans[14]});
         },
         50, 55},
        {"the selected teacher gone: the next one is selected",
         [](PlaceTest& p) { p.Elsewhere("delete from info_js where 姓名 = '教师55'"); }, 50, 56},
        {"the first in view gone: the next one stands there",
         [](PlaceTest& p) { p.Elsewhere("delete from info_js where 姓名 = '教师50'"); }, 51, 55},
    };
    return t;
}

class ListPlace : public PlaceTest, public testing::WithParamInterface<int> {};

// The query list scrolled to the middle with a row selected keeps its first
// row in view and its selected row, found by what they show, when another
// program adds or removes teachers before them or makes them busy.
TEST_P(ListPlace, KeepsItsFirstRowAndSelection) {
    const ListChange& ch = ListChanges()[size_t(GetParam())];
    SCOPED_TRACE(ch.what);
    for (int i = 41; i <= 80; ++i)
        AddTeacher(TeacherName(i), "物理组"); // free every day
    auto indexOf = [](const ui::ListView* l, const QString& name) {
        for (int i = 0; i < l->Count(); ++i)
            if (l->Item(i)->text(0) == name) return i;
        return -1;
    };
    ASSERT_TRUE(RunCommand("M_KxJs"));
    frmCx& f = ui::Instance<frmCx>();
    QApplication::processEvents();
    f.Dtp->setDate(kMonday);
    f.ComKj->setEditText("2");
    f.cmdCx->click();
    ui::ListView* l = f.lstCx;
    ASSERT_GT(l->Count(), 70);
    l->SetSelectedItem(l->Item(indexOf(l, TeacherName(55))));
    l->scrollToItem(l->Item(indexOf(l, TeacherName(50))), QAbstractItemView::PositionAtTop);
    ASSERT_EQ(l->itemAt(QPoint(1, 1))->text(0), TeacherName(50));

    const int rows = l->Count();
    ch.make(*this);
    ASSERT_TRUE(RunCommand("M_KxJs"));
    EXPECT_NE(l->Count(), rows); // answered anew
    QApplication::processEvents();
    ASSERT_NE(l->itemAt(QPoint(1, 1)), nullptr);
    EXPECT_EQ(l->itemAt(QPoint(1, 1))->text(0), TeacherName(ch.top));
    ASSERT_EQ(l->SelectedItems().size(), 1);
    EXPECT_EQ(l->SelectedItems().front()->text(0), TeacherName(ch.selected));
    EXPECT_EQ(ui::ListView::Text(l->currentItem()), TeacherName(ch.selected));
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Changes, ListPlace, testing::Range(0, int(ListChanges().size())));

// A view takes the database's change mark before it reads: a lesson another
// program commits while the view is reading (after it read the lessons, before
// the reload ends) is shown at the next activation, not missed for good.
class ReadThenCommit : public frmBjKb {
  public:
    std::function<void()> whileReading;

  protected:
    void Reload() override {
        frmBjKb::Reload();
        if (whileReading) std::exchange(whileReading, nullptr)();
    }
};

TEST_F(PlaceTest, AWriteCommittedDuringAReloadIsCaughtAtTheNextActivation) {
    ReadThenCommit w;
    const auto slot = [&w](int i) {
        return w.MSF->TextMatrix(RowOf(*w.MSF, ClassName(i)), ColOf(*w.MSF, 5, 8));
    };
    EXPECT_TRUE(slot(26).isEmpty());
    Elsewhere("update kcb set 星期 = 5, 课节 = 8 where jxjh_id = ?", {plans[26]});
    w.whileReading = [this] {
        Elsewhere("update kcb set 星期 = 5, 课节 = 8 where jxjh_id = ?", {plans[27]});
    };
    w.CatchUp(); // reads the first change; the second lands meanwhile
    EXPECT_FALSE(slot(26).isEmpty());
    EXPECT_TRUE(slot(27).isEmpty());
    w.CatchUp(); // the next activation
    EXPECT_FALSE(slot(27).isEmpty());
}

} // namespace
