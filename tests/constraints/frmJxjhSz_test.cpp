/*
 * Tests the plan-restriction window opened by the M_Kcxd command and the two helpers it relies on,
 * plan::FindNext and plan::LpValue. The helper tests call these functions directly on hand-built
 * rows and strings. The fixture tests follow one pattern: build a week, courses, teachers, classes
 * and plan rows, then open the window. They list rows through the category tree, pick rows by the
 * plan id kept in each item's tag, tick the period grid kj and the block boxes, press 确定, and read
 * sz_jxjh back. Later cases cover clearing, find, a model change, unsaved-change prompts and a
 * scheduling run.
 */
#include "tests/constraints/ConstraintsFixture.h"
#include "constraints/PlanRestrictions.h"
#include "scheduler/RunSchedule.h"
#include "shell/windows/ListFill.h"
#include "constraints/windows/frmJxjhSz.h"
#include "sys/System.h"

#include <QTest>

namespace {

// The five rows match "高一" at 1-based rows 2 and 5.
TEST(PlanFindNext, FirstColumnAdvancesFindPos) {
    std::vector<plan::FindRow> rows;
    for (const char* t : {"甲", "高一1", "乙", "丙", "高一2"})
        rows.push_back({QString::fromUtf8(t), {"x"}});
    const QStringList headers{"班级", "课程名"};
    // matches at rows 2 and 5; each press starts one row further down
    struct Step {
        // from is the findPos handed in and after is the findPos returned. The table expects
        // findPos to go up by one per press and to wrap from 5 back to 1. A from outside 1..5,
        // such as 0 or 9, acts like 1: both find row 2 and return 2.
        int from;
        int found; // 1-based, 0 none
        int after;
    } steps[] = {{0, 2, 2}, {2, 2, 3}, {3, 5, 4}, {4, 5, 5}, {5, 5, 1}, {1, 2, 2}, {9, 2, 2}};
    for (const Step& s : steps) {
        const plan::FindOutcome o = plan::FindNext(rows, headers, "班级", "高一", s.from, true);
        ASSERT_TRUE(o.acted);
        ASSERT_EQ(o.select.size(), 1u) << s.from;
        EXPECT_EQ(o.select[0] + 1, s.found) << s.from;
        EXPECT_EQ(o.findPos, s.after) << s.from;
    }
    // nothing found still moves on; nothing selected: nothing happens
    const plan::FindOutcome none = plan::FindNext(rows, headers, "班级", "丁", 4, true);
    // From 4 with no match, findPos still moves on to 5.
    EXPECT_TRUE(none.select.empty());
    EXPECT_EQ(none.findPos, 5);
    EXPECT_FALSE(plan::FindNext(rows, headers, "班级", "高一", 0, false).acted);
}

// Matching on columns other than the first never moves findPos.
TEST(PlanFindNext, OtherColumnsAndNoColumn) {
    std::vector<plan::FindRow> rows{{"1班", {"数学", "张三", "10"}},
                                    {"2班", {"语文", "李四", "2"}},
                                    {"3班", {"数学", "王五", "5"}},
                                    {"4班", {"Maths", "赵六", "1"}}};
    // The header order maps names to cells: 班级 reads the row's first field, and the later headers
    // index into its list in order.
    const QStringList headers{"班级", "课程名", "教师姓名", "每周课时"};
    // The cases expect case-insensitive substring matching, as "ma" finds "Maths". Empty text
    // matches every row. "#" matches every count and "[张李]" matches either name. With no column
    // named, only the first matching row is selected. An unknown column selects nothing.
    struct Case {
        const char *column, *text;
        std::vector<int> rows;
    } cases[] = {
        {"课程名", "数", {0, 2}},
        {"课程名", "", {0, 1, 2, 3}},
        {"课程名", "ma", {3}},
        {"每周课时", "1", {0, 3}},
        {"每周课时", "#", {0, 1, 2, 3}},
        {"教师姓名", "[张李]", {0, 1}},
        {"", "李", {1}},
        {"", "数", {0}},
        {"", "没有", {}},
        {"不存在", "数", {}},
    };
    for (const Case& c : cases) {
        const plan::FindOutcome o =
            plan::FindNext(rows, headers, QString::fromUtf8(c.column), QString::fromUtf8(c.text), 3, true);
        EXPECT_EQ(o.select, c.rows) << c.column << "/" << c.text;
        EXPECT_EQ(o.findPos, 3) << c.column << "/" << c.text; // only the first column moves it
    }
}

// An empty box reads as 0 and a leading blank is accepted. Letters, a minus sign, a fraction or
// trailing junk give nullopt.
TEST(PlanValues, ConsecutiveBlockBoxes) {
    struct Case {
        const char* text;
        std::optional<int> value;
    } cases[] = {{"2", 2},
                 {"", 0},
                 {" 3", 3},
                 {"0", 0},
                 {"1", 1},
                 {"abc", std::nullopt},
                 {"-1", std::nullopt},
                 {"1.5", std::nullopt},
                 {"2x", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(plan::LpValue(QString::fromUtf8(c.text)), c.value) << c.text;
}

// AddWeek(5, 4, 4, 1) stores five days of 4+4+1 periods, which is why the grid later reports 9
// boxes for day 1.
class JxjhSz : public ConstraintsTest {
  protected:
    void SetUp() override {
        ConstraintsTest::SetUp();
        AddWeek(5, 4, 4, 1);
        math = AddCourse("数学");
        chinese = AddCourse("语文");
        t1 = AddTeacher("张老师");
        t2 = AddTeacher("李老师");
        c1 = AddClass("高一(1)班", "高中", "高一", "理", "重点");
        c2 = AddClass("高一(2)班", "高中", "高一", "文", "普通");
    }
    // EXPECT rather than ASSERT, so the window instance is still returned when the command reports
    // failure.
    frmJxjhSz& open() {
        EXPECT_TRUE(RunCommand("M_Kcxd"));
        return ui::Instance<frmJxjhSz>();
    }
    // Lists every plan row of the model through the tree's nodes.
    static void listAll(frmJxjhSz& f, int node = 0) { f.TrvKc->ClickNode(f.TrvKc->Root(node)); }
    // Returns nullptr when the plan id is not in the current list, which lets a test probe each
    // tree node for a row.
    static ui::ListItem* row(frmJxjhSz& f, const QString& id) {
        for (int i = 0; i < f.lstKc->Count(); ++i)
            if (ui::ListView::TagText(f.lstKc->Item(i)) == id) return f.lstKc->Item(i);
        return nullptr;
    }
    // Replaces the list selection with exactly the rows of the given plan ids.
    static void select(frmJxjhSz& f, const QStringList& ids) {
        f.lstKc->clearSelection();
        for (const QString& id : ids)
            row(f, id)->setSelected(true);
    }
    QString math, chinese, t1, t2, c1, c2;
};

TEST_F(JxjhSz, OpensWithTheCategoryTreeAndTheListColumns) {
    AddPlan(math, c1, t1, 5);
    AddPlan(chinese, c2, t2, 5);
    frmJxjhSz& f = open();
    EXPECT_EQ(f.windowTitle(), "排课设置");
    EXPECT_EQ(f.Frame7->title(), "选择设置计划");
    EXPECT_EQ(f.kj->title(), "选择可安排的课节");
    ASSERT_EQ(f.TrvKc->RootCount(), 2);
    EXPECT_TRUE(ui::TreeView::Text(f.TrvKc->Root(0)).startsWith("分类:"));
    EXPECT_EQ(f.lstKc->Count(), 0);
    const QStringList cols{"班级", "课程名", "教师姓名", "级别", "年级", "文理类型", "分类", "每周课时"};
    // Three rounds with 刷新 in between check that a rebuild keeps eight columns and does not add
    // them twice.
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(f.lstKc->ColumnCount(), 8);
        ASSERT_EQ(f.cmbFil->count(), 8);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(f.lstKc->ColumnCaption(i), cols[i]);
            EXPECT_EQ(f.cmbFil->itemText(i), cols[i]);
        }
        f.cmdRef->click();
    }
    EXPECT_EQ(f.kj->Count(1), 9);
    EXPECT_EQ(f.kj->Box(1, 1)->objectName(), "Chk1");
    EXPECT_EQ(f.kj->Header(1)->objectName(), "chkxq");
    EXPECT_EQ(f.kj->chkPart(kj::Part::Afternoon)->objectName(), "chkXw");
    EXPECT_EQ(f.kj->Box(1, 5)->geometry().x(), 5550 / 15);
    // empty list: click and save refused
    f.lstKc_Click();
    EXPECT_EQ(ui::msgtest::LastText(), "请先选择分类!");
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "请先选择学科!");
    EXPECT_EQ(ui::msgtest::Shown().back().style, ui::vbExclamation);
    // tree levels and a node click
    f.TrvKc->ExpandNode(f.TrvKc->Root(0));
    EXPECT_EQ(f.TrvKc->Root(0)->childCount(), 1);
    listAll(f);
    ASSERT_EQ(f.lstKc->Count(), 1);
    EXPECT_EQ(ui::ListView::SubItem(f.lstKc->Item(0), 7), "5");
}

// Two plan rows share a class and course, so they are told apart only by their ids.
TEST_F(JxjhSz, PlanRowsByIdSaveLoadAndTheNeutralRule) {
    // one class and course taught by two teachers: two plan rows
    const QString r1 = AddPlan(math, c1, t1, 3);
    const QString r2 = AddPlan(math, c1, t2, 2);
    frmJxjhSz& f = open();
    listAll(f);
    ASSERT_EQ(f.lstKc->Count(), 2);
    f.lstKc->ClickItem(row(f, r2));
    EXPECT_EQ(f.txtLpJs->text(), "0");
    EXPECT_EQ(f.kj->Encode(), "");
    // Unticking day 3 period 1 is stored as "3:1/": the day, a colon, then the forbidden periods,
    // with the day closed by '/'.
    f.kj->Box(3, 1)->click();
    f.txtLpJs->setText("2");
    f.txtlpcs->setText("1");
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "操作成功");
    EXPECT_EQ(Count("select count(*) from sz_jxjh"), 1);
    db::Recordset rs = Cnn.Query("select jxjh_id, xn_id, 不排课节, lpjs, lpcs from sz_jxjh");
    EXPECT_EQ(rs[0].toString(), r2);
    EXPECT_EQ(rs[1].toString(), xn);
    EXPECT_EQ(rs[2].toString(), "3:1/");
    EXPECT_EQ(rs[3].toInt(), 2);
    EXPECT_EQ(rs[4].toInt(), 1);
    // Switching rows reloads the grid and boxes from each row's stored text, or neutral values
    // when it has none.
    f.lstKc->ClickItem(row(f, r1));
    EXPECT_EQ(f.kj->Encode(), "");
    EXPECT_EQ(f.txtLpJs->text(), "0");
    f.lstKc->ClickItem(row(f, r2));
    EXPECT_EQ(f.kj->Encode(), "3:1/");
    EXPECT_EQ(f.txtlpcs->text(), "1");
    EXPECT_TRUE(f.kj->Header(1)->isChecked());
    // all allowed but a block asked for: the row stays with an empty text
    f.kj->Reset();
    f.Cmdok->click();
    EXPECT_EQ(Text("select 不排课节 from sz_jxjh where jxjh_id=?", {r2}), "");
    // nothing asked for: the row goes, and again nothing is stored
    f.txtLpJs->setText("0");
    f.txtlpcs->setText("");
    for (int i = 0; i < 2; ++i) {
        f.Cmdok->click();
        EXPECT_EQ(Count("select count(*) from sz_jxjh"), 0);
    }
    // lpjs 1 is accepted; letters and negatives are refused, nothing written
    struct Case {
        const char *lpjs, *lpcs;
        bool ok;
    } cases[] = {{"1", "0", true}, {"abc", "1", false}, {"2", "-1", false}, {" 3", "1", true}};
    for (const Case& c : cases) {
        Cnn.Execute("delete from sz_jxjh");
        select(f, {r1});
        f.txtLpJs->setText(QString::fromUtf8(c.lpjs));
        f.txtlpcs->setText(QString::fromUtf8(c.lpcs));
        f.Cmdok->click();
        EXPECT_EQ(ui::msgtest::LastText(), c.ok ? "操作成功" : "请输入合法的数据!")
            << c.lpjs << "/" << c.lpcs;
        EXPECT_EQ(Count("select count(*) from sz_jxjh"), c.ok ? 1 : 0) << c.lpjs << "/" << c.lpcs;
    }
    EXPECT_EQ(Count("select lpjs from sz_jxjh"), 3);
}

TEST_F(JxjhSz, SeveralRowsDuplicatesAndClearAll) {
    const QString r1 = AddPlan(math, c1, t1, 3);
    const QString r2 = AddPlan(chinese, c1, t2, 2);
    Cnn.Execute(
        "insert into sz_jxjh (id, jxjh_id, xn_id, 不排课节, lpjs, lpcs) values ('a', ?, ?, '1:1/', 0, 0)",
        {r1, xn});
    Cnn.Execute(
        "insert into sz_jxjh (id, jxjh_id, xn_id, 不排课节, lpjs, lpcs) values ('b', ?, ?, '1:2/', 0, 0)",
        {r1, xn});
    frmJxjhSz& f = open();
    listAll(f);
    f.lstKc->ClickItem(row(f, r1));
    EXPECT_EQ(f.kj->Encode(), "1:1/");
    select(f, {r1, r2});
    // After Reset, clicking the Tuesday header unticks all nine Tuesday periods, giving the
    // tuesday text below.
    f.kj->Reset();
    f.kj->Header(2)->click();
    // The save for both selected rows updates 'a', leaves 'b' as stored, and inserts a new row for
    // r2.
    f.Cmdok->click();
    const QString tuesday = "2:1\t2\t3\t4\t5\t6\t7\t8\t9/";
    EXPECT_EQ(Text("select 不排课节 from sz_jxjh where id='a'"), tuesday);
    EXPECT_EQ(Text("select 不排课节 from sz_jxjh where id='b'"), "1:2/");
    EXPECT_EQ(Text("select 不排课节 from sz_jxjh where jxjh_id=?", {r2}), tuesday);
    // a malformed stored text shows what the scheduler obeys
    Cnn.Execute("update sz_jxjh set 不排课节=? where id='a'", {QString("4:2\t3")});
    f.lstKc->ClickItem(row(f, r1));
    EXPECT_EQ(f.kj->Encode(), QString("4:2\t3/"));
    // 清空所有数据
    const QString other = AddModel("2027-2028", "1", "别的");
    // The row of another model makes the four rows counted below: 'a', 'b', r2's row and 'o'.
    // Clearing removes all four, so it is not limited to the current model.
    Cnn.Execute("insert into sz_jxjh (id, jxjh_id, xn_id, 不排课节) values ('o', 'x', ?, '1:1/')", {other});
    // The default button is the second one, 否, so one Enter deletes nothing.
    ui::msgtest::QueueAnswer(ui::msgtest::DefaultButton); // one Enter: 否, nothing deleted
    f.cmdClear->click();
    EXPECT_EQ(ui::msgtest::LastText(), "真的要清空全部数据么？");
    EXPECT_EQ(ui::msgtest::Shown().back().title, "敬告");
    EXPECT_EQ(ui::msgtest::Shown().back().style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    EXPECT_EQ(Count("select count(*) from sz_jxjh"), 4);
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.cmdClear->click();
    EXPECT_EQ(ui::msgtest::LastText(), "清空完成");
    EXPECT_EQ(Count("select count(*) from sz_jxjh"), 0);
    EXPECT_EQ(f.kj->Encode(), QString("4:2\t3/")); // the grid is left as it is
}

TEST_F(JxjhSz, FindNextOnTheListAndTheFilterBox) {
    for (const QString& bj : {c1, c2})
        AddPlan(math, bj, t1, 4);
    frmJxjhSz& f = open();
    // both rows in the list (each 分类 node lists one of them)
    viewlst(" 1=1 ", f.JxjhSql, f.lstKc);
    ASSERT_EQ(f.lstKc->Count(), 2);
    f.lstKc->clearSelection();
    f.cmbFil->setCurrentIndex(f.cmbFil->findText("班级"));
    f.txtFil->setText("高一");
    f.cmdDw->click(); // nothing selected: nothing happens
    EXPECT_TRUE(f.lstKc->SelectedItems().isEmpty());
    EXPECT_EQ(f.FindPos, 0);
    // the 理 row selected, then every 文 row is added to the selection
    f.cmbFil->setCurrentIndex(f.cmbFil->findText("文理类型"));
    // Choosing another filter column leaves FindPos at 0.
    emit f.cmbFil->activated(f.cmbFil->currentIndex());
    EXPECT_EQ(f.FindPos, 0);
    f.txtFil->setText("文");
    // The 理 row (class c1) is selected first; the 文 match (class c2) is added to it rather than
    // replacing it.
    row(f, Text("select id from info_jxjh where bj_id=?", {c1}))->setSelected(true);
    f.cmdDw->click();
    EXPECT_EQ(f.lstKc->SelectedItems().size(), 2); // the match is added to the selection
    // The filter box drops '=' as it is typed.
    f.txtFil->setText("a=b");
    EXPECT_EQ(f.txtFil->text(), "ab");
}

TEST_F(JxjhSz, FollowsTheModelBeforeSaving) {
    const QString r1 = AddPlan(math, c1, t1, 3);
    const QString other = AddModel("2027-2028", "2", "新");
    AddDay(1, 2, 0, 0, other);
    const QString r9 = AddPlan(math, c1, t1, 3, other);
    frmJxjhSz& f = open();
    listAll(f);
    select(f, {r1});
    f.kj->Box(1, 1)->click();
    // Another model chosen while the Box(1, 1) tick is unsaved.
    Choose("2027-2028", "2", "新");
    // the tick not saved: 确定 asks first, and 放弃 loads the new model
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), kit::kDiscardQuestion);
    EXPECT_EQ(Count("select count(*) from sz_jxjh"), 0);
    EXPECT_EQ(f.lstKc->Count(), 0);
    EXPECT_EQ(f.kj->Count(1), 2);
    listAll(f);
    ASSERT_EQ(f.lstKc->Count(), 1);
    EXPECT_EQ(ui::ListView::TagText(f.lstKc->Item(0)), r9);
    f.lstKc->ClickItem(f.lstKc->Item(0));
    f.kj->Box(1, 2)->click();
    f.Cmdok->click();
    // A save after the reload writes under the new model's id.
    EXPECT_EQ(Text("select xn_id from sz_jxjh where jxjh_id=?", {r9}), other);
}

TEST_F(JxjhSz, BlockOfTwoAndForbiddenWednesdayReachTheScheduler) {
    const QString r1 = AddPlan(math, c1, t1, 2);
    const QString r2 = AddPlan(chinese, c2, t2, 5);
    // Sets 节数 to 6 in the expectations row before the scheduling run.
    Cnn.Execute("insert into sz_qw (id, xn_id, 文科, 理科, 是否隔天安排, 是否连排, 节数) values ('q', ?, "
                "'无限制', '无限制', 0, 0, 6)",
                {xn});
    frmJxjhSz& f = open();
    // Every root node is visited because each plan row may be listed under only one of them.
    for (int n = 0; n < f.TrvKc->RootCount(); ++n) {
        listAll(f, n);
        if (row(f, r1)) {
            f.lstKc->ClickItem(row(f, r1));
            f.txtLpJs->setText("2");
            f.txtlpcs->setText("1");
            f.Cmdok->click();
            ASSERT_EQ(ui::msgtest::LastText(), "操作成功");
        }
        if (row(f, r2)) {
            f.lstKc->ClickItem(row(f, r2));
            f.txtLpJs->setText("0");
            f.txtlpcs->setText("0");
            f.kj->Header(3)->click(); // the reset ticked it: now unticked, Wednesday forbidden
            f.Cmdok->click();
            ASSERT_EQ(ui::msgtest::LastText(), "操作成功");
        }
    }
    ASSERT_EQ(Count("select count(*) from sz_jxjh"), 2);

    ASSERT_TRUE(Schedule(3).isEmpty());

    // The block of 2 with one block per week must give r1's two lessons on the same day in
    // adjacent periods.
    db::Recordset rs = Cnn.Query("select 星期, 课节 from kcb where jxjh_id=? order by 星期, 课节", {r1});
    ASSERT_EQ(rs.RecordCount(), 2);
    const int64_t d1 = rs[0].toInt(), p1 = rs[1].toInt();
    rs.MoveNext();
    EXPECT_EQ(rs[0].toInt(), d1);     // one day
    EXPECT_EQ(rs[1].toInt(), p1 + 1); // next to each other
    EXPECT_EQ(Count("select count(*) from kcb where jxjh_id=?", {r2}), 5);
    EXPECT_EQ(Count("select count(*) from kcb where jxjh_id=? and 星期=3", {r2}), 0);
}

} // namespace

// A plan row picked by a key while the grid or the block boxes hold changes
// not saved asks first: 否 keeps them and the highlight on the row they came
// from; 是 shows the row picked. 刷新, which builds the grid anew, asks too.
TEST_F(JxjhSz, APickOrRefreshThatWouldReplaceUnsavedChangesAsks) {
    // Two rows in one class; r1 is picked and then edited without saving.
    const QString r1 = AddPlan(math, c1, t1, 3);
    AddPlan(chinese, c1, t2, 2);
    frmJxjhSz& f = open();
    listAll(f);
    ASSERT_EQ(f.lstKc->Count(), 2);
    f.lstKc->setFocus();
    f.lstKc->ClickItem(row(f, r1));
    const int at = f.lstKc->IndexOf(row(f, r1));
    // The arrow key is chosen so the move always lands on the other row, whatever index r1 has.
    const Qt::Key away = at == 0 ? Qt::Key_Down : Qt::Key_Up;
    f.kj->Box(1, 1)->click();
    f.txtLpJs->setText("2");
    const QString grid = f.kj->Encode();
    ui::msgtest::Clear();
    // The unanswered prompt takes 否, which keeps the edits and leaves both the current item and
    // the selection on r1.
    QTest::keyClick(f.lstKc, away); // 否, the default
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::LastText(), ui::kReplaceInputQuestion);
    EXPECT_EQ(f.kj->Encode(), grid);
    EXPECT_EQ(f.txtLpJs->text(), "2");
    EXPECT_EQ(f.lstKc->currentItem(), row(f, r1));
    EXPECT_EQ(f.lstKc->SelectedItems(), QList<ui::ListItem*>{row(f, r1)});
    // 刷新 asks the same question; 否 keeps the grid and the two listed rows.
    ui::msgtest::QueueAnswer(ui::msgtest::DefaultButton);
    f.cmdRef->click();
    EXPECT_EQ(ui::msgtest::Shown().size(), 2u);
    EXPECT_EQ(f.kj->Encode(), grid);
    EXPECT_EQ(f.lstKc->Count(), 2);
    // 是 moves to the other row and shows its stored values: an empty grid and lpjs 0.
    ui::msgtest::QueueAnswer(ui::vbYes);
    QTest::keyClick(f.lstKc, away);
    EXPECT_NE(f.lstKc->currentItem(), row(f, r1));
    EXPECT_EQ(f.kj->Encode(), "");
    EXPECT_EQ(f.txtLpJs->text(), "0");
}
