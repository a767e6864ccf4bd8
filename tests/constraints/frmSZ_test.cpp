/*
 * Tests the settings window frmSZ and its course, teacher and class tabs through the menu commands
 * that open it. The tests check what each tab lists and how its period grid turns forbidden
 * periods into text. They also check what 确定, 清空数据 and 刷新 write to sz_kc, sz_js and sz_bj. Each
 * test opens the window by command, picks rows by their tag id and clicks buttons, then compares
 * the message boxes recorded by ui::msgtest and the rows counted in the database. A question's
 * answer must be queued before the click that raises it, and opening another command reuses the
 * same frmSZ and only switches its tab.
 */
#include "tests/constraints/ConstraintsFixture.h"
#include "constraints/Restrictions.h"
#include "constraints/windows/frmSZ.h"

#include <QApplication>
#include <QTest>
#include <functional>

namespace {

using restriction::Entity;

class SZ : public ConstraintsTest {
  protected:
    void SetUp() override {
        ConstraintsTest::SetUp();
        // Every test depends on this week: in each grid, day 1 shows 9 periods, which is what the
        // later Count(1) checks expect.
        AddWeek(5, 4, 4, 1);
    }
    // EXPECT rather than ASSERT, so a command that fails still returns the shared instance and the
    // test goes on to report the later mismatches.
    frmSZ& open(const char* item) {
        EXPECT_TRUE(RunCommand(item));
        return ui::Instance<frmSZ>();
    }
    // Linear scan by tag text; among duplicate tags the first row wins, and nullptr comes back
    // when no row carries the id.
    static ui::ListItem* itemWithTag(ui::ListView* l, const QString& id) {
        for (int i = 0; i < l->Count(); ++i)
            if (ui::ListView::TagText(l->Item(i)) == id) return l->Item(i);
        return nullptr;
    }
    // Lists every row under the first node of the tab's tree.
    static void listFirstNode(ui::TreeView* t) { t->ClickNode(t->Root(0)); }
    // ASSERT_NE in a void helper returns only from this helper, so the calling test keeps running
    // after a missing row.
    static void click(ui::ListView* l, const QString& id) {
        ui::ListItem* it = itemWithTag(l, id);
        ASSERT_NE(it, nullptr);
        l->ClickItem(it);
    }
    // Marks rows selected directly instead of clicking them, so that one 确定 acts on all the given
    // rows; the selection is cleared first so only these ids stay selected.
    static void select(ui::ListView* l, const QStringList& ids) {
        l->clearSelection();
        for (const QString& id : ids)
            itemWithTag(l, id)->setSelected(true);
    }
};

// Only the tab whose command opened the window is loaded; the other tabs stay unbuilt until they
// are first shown.
TEST_F(SZ, OpensLazilyOnTheTabOfItsCommand) {
    AddTeacher("张三", "校长", "高级");
    AddTeacher("李四", "教师", "一级");
    AddCourse("语文");
    frmSZ& f = open("M_Jsxd");
    EXPECT_EQ(f.windowTitle(), "教师设置");
    EXPECT_EQ(f.SSTab1->currentIndex(), 1);
    EXPECT_TRUE(f.Loaded(Entity::Teacher));
    EXPECT_FALSE(f.Loaded(Entity::Course));
    EXPECT_FALSE(f.Loaded(Entity::Class));
    EXPECT_EQ(f.TrvJs->RootCount(), 2);
    EXPECT_TRUE(ui::TreeView::Text(f.TrvJs->Root(0)).startsWith("职务级别:"));
    EXPECT_EQ(f.LstJs->Count(), 0);
    EXPECT_EQ(f.LstJs->ColumnCount(), 5);
    EXPECT_EQ(f.kjJs->Count(1), 9);
    // kjXk has no periods yet, while kjJs above already shows 9 for day 1.
    EXPECT_EQ(f.kjXk->Count(1), 0); // not built before its first visit
    // With nothing listed, the click has no teacher to show and warns instead.
    f.List_Click(Entity::Teacher);  // a click in the empty list
    EXPECT_EQ(ui::msgtest::LastText(), "请先选择教师!");
    EXPECT_EQ(ui::msgtest::Shown().back().style, ui::vbExclamation);
    // the tree's next level and a node click
    f.TrvJs->ExpandNode(f.TrvJs->Root(0));
    // Expanding a root node adds one level below it; clicking that root then lists its teacher.
    EXPECT_EQ(f.TrvJs->Root(0)->childCount(), 1);
    listFirstNode(f.TrvJs);
    EXPECT_EQ(f.LstJs->Count(), 1);
    // the course tab: every course listed, the caption follows
    open("M_Xk");
    EXPECT_EQ(f.windowTitle(), "学科设置");
    EXPECT_EQ(f.lstXk->Count(), 1);
    EXPECT_EQ(f.lstXk->ColumnCaption(0), "课程名");
    EXPECT_EQ(f.kjXk->Count(5), 9);
    // The course grid starts with chkZZ ticked and the teacher grid with it unticked, so each grid
    // keeps its own state.
    EXPECT_TRUE(f.kjXk->chkZZ()->isChecked());
    EXPECT_FALSE(f.kjJs->chkZZ()->isChecked());
    open("M_BjSz");
    EXPECT_EQ(f.windowTitle(), "班级设置");
    EXPECT_EQ(f.LstBj->ColumnCount(), 8);
    EXPECT_EQ(f.LstBj->ColumnCaption(7), "人数");
}

TEST_F(SZ, CourseRestrictionShowsSavesAndClears) {
    const QString kc = AddCourse("数学");
    frmSZ& f = open("M_Xk");
    // no stored row: everything allowed, 0 / 0 / 1000
    click(f.lstXk, kc);
    // A grid with every period allowed encodes to empty text, and the fields show their neutral
    // values.
    EXPECT_EQ(f.kjXk->Encode(), "");
    EXPECT_EQ(f.txtBs->text(), "0");
    EXPECT_EQ(f.txtLsJs->text(), "0");
    EXPECT_EQ(f.txtYsj->text(), "1000");
    for (int d = 1; d <= 7; ++d)
        EXPECT_TRUE(f.kjXk->Header(d)->isChecked());
    // saving everything allowed with neutral fields stores nothing, twice alike
    for (int i = 0; i < 2; ++i) {
        // Run twice to show that saving a neutral state never creates a row, even on a second
        // save.
        f.Cmdok->click();
        EXPECT_EQ(ui::msgtest::LastText(), "操作成功");
        EXPECT_EQ(Count("select count(*) from sz_kc"), 0);
    }
    // a limit alone is stored with an empty text
    f.txtBs->setText("2");
    f.Cmdok->click();
    EXPECT_EQ(Count("select count(*) from sz_kc where kc_id=? and 不排课节='' and 同时排班数=2", {kc}), 1);
    // forbid Monday 3 and 4
    f.kjXk->Box(1, 3)->click();
    f.kjXk->Box(1, 4)->click();
    f.txtLsJs->setText("1");
    f.txtYsj->setText("25");
    f.Cmdok->click();
    db::Recordset rs =
        Cnn.Query("select 不排课节, 同时排班数, 连上节数, 优先级, xn_id from sz_kc where kc_id=?", {kc});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs[0].toString(), QString("1:3\t4/"));
    EXPECT_EQ(rs[1].toInt(), 2);
    EXPECT_EQ(rs[2].toInt(), 1);
    EXPECT_EQ(rs[3].toInt(), 25);
    // The row is written under the model chosen by the fixture.
    EXPECT_EQ(rs[4].toString(), xn);
    // shown again after another selection
    f.kjXk->Reset();
    f.txtBs->setText("0");
    ui::msgtest::QueueAnswer(ui::vbYes); // what was changed by hand is dropped
    click(f.lstXk, kc);
    EXPECT_EQ(ui::msgtest::Shown().back().text, ui::kReplaceInputQuestion);
    EXPECT_EQ(f.kjXk->Encode(), QString("1:3\t4/"));
    // The day header stays ticked while only some of its periods are forbidden.
    EXPECT_TRUE(f.kjXk->Header(1)->isChecked());
    EXPECT_EQ(f.txtBs->text(), "2");
    EXPECT_EQ(f.txtYsj->text(), "25");
    // 清空数据: the default button (否, as one Enter) keeps, 是 deletes the rows of every model
    const QString other = AddModel("2027-2028", "1", "别的");
    Cnn.Execute("insert into sz_kc (id, kc_id, xn_id, 不排课节) values ('o', ?, ?, '2:1/')", {kc, other});
    // The default answer is 否 (vbDefaultButton2), so both rows survive.
    ui::msgtest::QueueAnswer(ui::msgtest::DefaultButton);
    f.cmdClear->click();
    EXPECT_EQ(ui::msgtest::LastText(), "真的要清空全部学科设置数据么？");
    EXPECT_EQ(ui::msgtest::Shown().back().title, "敬告");
    EXPECT_EQ(ui::msgtest::Shown().back().style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    EXPECT_EQ(Count("select count(*) from sz_kc"), 2);
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.cmdClear->click();
    EXPECT_EQ(ui::msgtest::LastText(), "清空完成");
    EXPECT_EQ(ui::msgtest::Shown().back().title, "完成");
    EXPECT_EQ(Count("select count(*) from sz_kc"), 0);
    // Clearing the table leaves the grid's display untouched.
    EXPECT_EQ(f.kjXk->Encode(), QString("1:3\t4/")); // the grid still shows what it showed
}

// Text, negatives and decimals are refused for either limit, while empty fields pass; Box(2,1)
// gives each accepted case something to store, so success means one row.
TEST_F(SZ, CourseLimitsMustBeWholeNumbers) {
    const QString kc = AddCourse("语文");
    frmSZ& f = open("M_Xk");
    f.lstXk->SelectFirst();
    struct Case {
        const char *bs, *ls;
        bool ok;
    } cases[] = {
        {"abc", "0", false}, {"0", "-1", false}, {"1.5", "0", false}, {"", "", true}, {"3", "2", true}};
    for (const Case& c : cases) {
        // The table is emptied before each case so the count reflects that case alone.
        Cnn.Execute("delete from sz_kc");
        f.txtBs->setText(QString::fromUtf8(c.bs));
        f.txtLsJs->setText(QString::fromUtf8(c.ls));
        f.kjXk->Reset();
        f.kjXk->Box(2, 1)->click();
        f.Cmdok->click();
        EXPECT_EQ(ui::msgtest::LastText(), c.ok ? "操作成功" : "请输入合法的数据!") << c.bs << "/" << c.ls;
        EXPECT_EQ(Count("select count(*) from sz_kc where kc_id=?", {kc}), c.ok ? 1 : 0)
            << c.bs << "/" << c.ls;
    }
}

// The priority field rewrites its text as it is set: empty, zero, "00", "-" or non-numeric text
// becomes 1000; a leading number is kept ("12ab" gives "12"); "1.5" and negatives stay; a leading
// blank is dropped. Before any course is picked the field is empty.
TEST_F(SZ, PriorityRule) {
    frmSZ& f = open("M_Xk");
    EXPECT_EQ(f.txtYsj->text(), "");
    struct Case {
        const char *typed, *shown;
    } cases[] = {{"25", "25"},  {"", "1000"}, {"0", "1000"},  {"00", "1000"}, {"abc", "1000"},
                 {"-", "1000"}, {"-3", "-3"}, {"12ab", "12"}, {"1.5", "1.5"}, {" 7", "7"}};
    for (const Case& c : cases) {
        f.txtYsj->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(f.txtYsj->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
}

// Two teachers share a name, so only the tag id tells their rows apart.
TEST_F(SZ, TeachersAreFoundByIdNeverByName) {
    const QString a = AddTeacher("张伟");
    const QString b = AddTeacher("张伟");
    frmSZ& f = open("M_Jsxd");
    listFirstNode(f.TrvJs);
    ASSERT_EQ(f.LstJs->Count(), 2);
    select(f.LstJs, {b});
    f.kjJs->Reset();
    // Box(2,5) forbids period 5 of day 2, saved as "2:5/".
    f.kjJs->Box(2, 5)->click();
    f.chkJsLp->setChecked(true);
    f.Cmdok->click();
    EXPECT_EQ(Count("select count(*) from sz_js"), 1);
    EXPECT_EQ(Text("select js_id from sz_js"), b);
    click(f.LstJs, a);
    EXPECT_EQ(f.kjJs->Encode(), "");
    EXPECT_FALSE(f.chkJsLp->isChecked());
    click(f.LstJs, b);
    EXPECT_EQ(f.kjJs->Encode(), "2:5/");
    EXPECT_TRUE(f.chkJsLp->isChecked());
    // a fully allowed grid keeps the row while 课节连排 is ticked, and drops it when not
    f.kjJs->Reset();
    f.Cmdok->click();
    EXPECT_EQ(Text("select 不排课节 from sz_js where js_id=?", {b}), "");
    f.chkJsLp->setChecked(false);
    f.Cmdok->click();
    EXPECT_EQ(Count("select count(*) from sz_js"), 0);
}

TEST_F(SZ, ClassesByIdWithEmptyFieldsAndQuotedTreeValues) {
    const QString c1 = AddClass("1班", "高中", "高一", "理");
    const QString c2 = AddClass("1班", "高中", "高二", "理");
    const QString c3 = AddClass("2班", "高中", "高'三", "", "普通");
    // A NULL 级别 gives the tree a second root holding the classes without one.
    Cnn.Execute("update info_bj set 级别=NULL where id=?", {c3});
    frmSZ& f = open("M_BjSz");
    ASSERT_EQ(f.TrvBj->RootCount(), 2); // 高中 and the empty 级别
    // two classes of one name in different grades keep their own rows; several selected get the same
    f.TrvBj->ClickNode(f.TrvBj->Root(0));
    ASSERT_EQ(f.LstBj->Count(), 2);
    // Only c2 is selected, so c1, though it has the same name, gets no row.
    select(f.LstBj, {c2});
    f.kjBj->Reset();
    // Clicking day 3's header forbids all 9 of its periods, as the stored text shows.
    f.kjBj->Header(3)->click();
    f.Cmdok->click();
    EXPECT_EQ(Count("select count(*) from sz_bj where bj_id=?", {c1}), 0);
    EXPECT_EQ(Text("select 不排课节 from sz_bj where bj_id=?", {c2}), "3:1\t2\t3\t4\t5\t6\t7\t8\t9/");
    click(f.LstBj, c2);
    EXPECT_FALSE(f.kjBj->Header(3)->isChecked());
    select(f.LstBj, {c1, c2});
    f.kjBj->Reset();
    f.kjBj->Box(5, 9)->click();
    f.Cmdok->click();
    // Both selected classes receive the same text, so two rows match.
    EXPECT_EQ(Count("select count(*) from sz_bj where 不排课节=?", {QString("5:9/")}), 2);
    // the class without 级别 and with a quote in its 年级 lists, loads and saves
    ui::TreeNode* empty = f.TrvBj->Root(1);
    f.TrvBj->ExpandNode(empty);
    ASSERT_GE(empty->childCount(), 1);
    ui::TreeNode* fl = empty->child(0);
    f.TrvBj->ExpandNode(fl);
    ASSERT_EQ(fl->childCount(), 1);
    // The quote in 年级 appears in the node text unchanged, and clicking the node raises no message
    // box.
    EXPECT_EQ(ui::TreeView::Text(fl->child(0)), "年级:高'三");
    ui::msgtest::Clear();
    f.TrvBj->ClickNode(fl->child(0));
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    ASSERT_EQ(f.LstBj->Count(), 1);
    click(f.LstBj, c3);
    f.kjBj->Box(1, 1)->click();
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "操作成功");
    EXPECT_EQ(Text("select 不排课节 from sz_bj where bj_id=?", {c3}), "1:1/");
}

// Stored text is decoded into the grid and then re-encoded. Periods beyond the day's 9 are dropped
// ("99" disappears), a missing closing slash is accepted, and "7:2/" shows nothing and leaves
// header 7 unticked.
TEST_F(SZ, DecodingOnTheWindowGrid) {
    const QString kc = AddCourse("物理");
    frmSZ& f = open("M_Xk");
    struct Case {
        const char* stored;
        const char* shown;
        bool monday, sunday;
    } cases[] = {{"1:3\t4/", "1:3\t4/", true, true},
                 {"1:1\t2\t3\t4\t5\t6\t7\t8\t9/", "1:1\t2\t3\t4\t5\t6\t7\t8\t9/", false, true},
                 {"7:2/", "", true, false},
                 {"1:3\t99/", "1:3/", true, true},
                 {"1:3\t4", "1:3\t4/", true, true}};
    for (const Case& c : cases) {
        Cnn.Execute("delete from sz_kc");
        Cnn.Execute("insert into sz_kc (id, kc_id, xn_id, 不排课节, 同时排班数, 连上节数, 优先级) values "
                    "('r', ?, ?, ?, 0, 0, 1000)",
                    {kc, xn, QString::fromUtf8(c.stored)});
        click(f.lstXk, kc);
        EXPECT_EQ(f.kjXk->Encode(), QString::fromUtf8(c.shown)) << c.stored;
        EXPECT_EQ(f.kjXk->Header(1)->isChecked(), c.monday) << c.stored;
        EXPECT_EQ(f.kjXk->Header(7)->isChecked(), c.sunday) << c.stored;
    }
    // NULL fields load as empty
    Cnn.Execute("update sz_kc set 同时排班数=NULL, 优先级=NULL");
    ui::msgtest::Clear();
    click(f.lstXk, kc);
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    EXPECT_EQ(f.txtBs->text(), "");
    EXPECT_EQ(f.txtYsj->text(), "1000");
}

// Two rows for one course and model: the grid loads row 'a', and the save updates 'a' alone,
// "1:1/" plus Box(3,3) giving "1:1/3:3/", while 'b' keeps "1:2/".
TEST_F(SZ, DuplicateRowsUpdateTheFirst) {
    const QString kc = AddCourse("化学");
    Cnn.Execute("insert into sz_kc (id, kc_id, xn_id, 不排课节, 同时排班数, 连上节数, 优先级) values ('a', "
                "?, ?, '1:1/', 0, 0, 1000)",
                {kc, xn});
    Cnn.Execute("insert into sz_kc (id, kc_id, xn_id, 不排课节, 同时排班数, 连上节数, 优先级) values ('b', "
                "?, ?, '1:2/', 0, 0, 1000)",
                {kc, xn});
    frmSZ& f = open("M_Xk");
    click(f.lstXk, kc);
    EXPECT_EQ(f.kjXk->Encode(), "1:1/");
    f.kjXk->Box(3, 3)->click();
    f.Cmdok->click();
    EXPECT_EQ(Text("select 不排课节 from sz_kc where id='a'"), QString("1:1/3:3/"));
    EXPECT_EQ(Text("select 不排课节 from sz_kc where id='b'"), "1:2/");
}

TEST_F(SZ, EmptyListsAndNoSelection) {
    frmSZ& f = open("M_Xk");
    // With an empty list, 确定 warns on the course tab and on the class tab.
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "请先选择学科!");
    open("M_BjSz");
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "请先选择班级!");
    EXPECT_EQ(ui::msgtest::Shown().back().style, ui::vbExclamation);
    AddCourse("生物");
    open("M_Xk");
    // 刷新 rereads the course list, so the course added after opening appears.
    f.cmdRef->click(); // the course list is read again
    ASSERT_EQ(f.lstXk->Count(), 1);
    f.lstXk->clearSelection();
    f.kjXk->Box(1, 1)->click();
    // rows listed but none selected: nothing to write onto, and nothing is said saved
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "请先选择学科!");
    EXPECT_EQ(ui::msgtest::Shown().back().style, ui::vbExclamation);
    EXPECT_EQ(ui::msgtest::Shown().back().title, "提示");
    EXPECT_EQ(Count("select count(*) from sz_kc"), 0);
    EXPECT_EQ(f.kjXk->Encode(), "1:1/");
}

TEST_F(SZ, RefreshAndAnotherModelRebuildTheGrid) {
    const QString kc = AddCourse("历史");
    frmSZ& f = open("M_Xk");
    // The header click makes an unsaved change, so the refresh below asks before rebuilding.
    f.kjXk->Header(1)->click(); // headers keep their states through a refresh
    Cnn.Execute("update sz_xn_rq set 上午=6 where 上课日期='1' and xn_id=?", {xn});
    // The schedule change does not reach the grid until a refresh; after it, day 1 shows 11
    // periods.
    EXPECT_EQ(f.kjXk->Count(1), 9);
    ui::msgtest::QueueAnswer(ui::vbYes); // the header's change is not saved: asked first
    f.cmdRef->click();
    EXPECT_EQ(ui::msgtest::LastText(), ui::kReplaceInputQuestion);
    EXPECT_EQ(f.kjXk->Count(1), 11);
    EXPECT_TRUE(f.kjXk->Header(1)->isChecked());
    EXPECT_EQ(f.lstXk->Count(), 1);
    // another model chosen while the window is open: reload before any save
    const QString other = AddModel("2027-2028", "1", "另一个");
    AddDay(2, 2, 0, 0, other);
    // The model is changed behind the open window; the next 确定 saves nothing and reloads, so the
    // grid follows the other model's days.
    Choose("2027-2028", "1", "另一个");
    f.lstXk->SelectFirst();
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "当前排课模型已更改，窗口已重新载入新模型的数据，请核对后再保存。");
    EXPECT_EQ(Count("select count(*) from sz_kc"), 0);
    EXPECT_EQ(f.kjXk->Count(1), 0);
    EXPECT_EQ(f.kjXk->Count(2), 2);
    click(f.lstXk, kc);
    f.kjXk->Box(2, 2)->click();
    f.Cmdok->click();
    // Once reloaded, a save writes the row under the newly chosen model.
    EXPECT_EQ(Text("select xn_id from sz_kc where kc_id=?", {kc}), other);
}

// A course picked by a key or a click while its tab's grid or fields hold
// changes not saved asks first: 否 keeps them and the highlight on the course
// they came from; 是 shows the course picked. 刷新 asks before it builds the
// grid anew.
TEST_F(SZ, APickOrRefreshThatWouldReplaceUnsavedChangesAsks) {
    const QString math = AddCourse("数学");
    AddCourse("语文");
    frmSZ& f = open("M_Xk");
    ASSERT_EQ(f.lstXk->Count(), 2);
    click(f.lstXk, math);
    ui::ListItem* shown = itemWithTag(f.lstXk, math);
    // The other course sits at whichever index the picked one does not.
    ui::ListItem* other = f.lstXk->Item(f.lstXk->IndexOf(shown) == 0 ? 1 : 0);
    f.kjXk->Box(1, 1)->click();
    f.txtBs->setText("3");
    // The grid text is captured so that each refused pick can be checked to leave it as it was.
    const QString grid = f.kjXk->Encode();
    ui::msgtest::Clear();
    // Three ways to leave the course: an arrow key onto the other row, a mouse click on it, and
    // 刷新.
    const std::vector<std::function<void()>> picks = {
        [&] { QTest::keyClick(f.lstXk, shown == f.lstXk->Item(0) ? Qt::Key_Down : Qt::Key_Up); },
        [&] {
            QTest::mouseClick(f.lstXk->viewport(), Qt::LeftButton, {},
                              f.lstXk->visualItemRect(other).center());
        },
        [&] { f.cmdRef->click(); },
    };
    for (const auto& pick : picks) {
        // No answer is queued, so the default 否 applies and the changes, the current row and the
        // selection all stay.
        pick(); // 否, the default
        EXPECT_EQ(ui::msgtest::LastText(), ui::kReplaceInputQuestion);
        EXPECT_EQ(f.kjXk->Encode(), grid);
        EXPECT_EQ(f.txtBs->text(), "3");
        EXPECT_EQ(f.lstXk->currentItem(), shown);
        EXPECT_EQ(f.lstXk->SelectedItems(), QList<ui::ListItem*>{shown});
    }
    // Each pick asks exactly once.
    EXPECT_EQ(ui::msgtest::Shown().size(), picks.size());
    ui::msgtest::QueueAnswer(ui::vbYes);
    // With 是, the arrow key moves to the other course and loads its neutral state.
    picks.front()();
    EXPECT_EQ(f.lstXk->currentItem(), other);
    EXPECT_EQ(f.kjXk->Encode(), "");
    EXPECT_EQ(f.txtBs->text(), "0");
}

} // namespace

// Each command opens its page with the focus on what the page picks from:
// the course list, the teacher tree, the class tree. Enter in 排课优先级
// saves as 确定 does.
TEST_F(SZ, OpensOnWhatThePagePicksFromAndEnterSaves) {
    const QString kc = AddCourse("数学");
    AddTeacher("张三", "校长", "高级");
    struct Case {
        const char* item;
        std::function<QWidget*(frmSZ&)> start;
    } cases[] = {{"M_Xk", [](frmSZ& f) { return f.lstXk; }},
                 {"M_Jsxd", [](frmSZ& f) { return f.TrvJs; }},
                 {"M_BjSz", [](frmSZ& f) { return f.TrvBj; }}};
    // The window must be the active one before QApplication reports a focus widget.
    for (const Case& c : cases) {
        frmSZ& f = open(c.item);
        f.activateWindow();
        QApplication::setActiveWindow(&f);
        EXPECT_EQ(QApplication::focusWidget(), c.start(f)) << c.item;
    }
    frmSZ& f = open("M_Xk");
    click(f.lstXk, kc);
    f.txtYsj->setText("25");
    f.txtYsj->setFocus();
    // Return in the priority field saves just as 确定 does.
    QTest::keyClick(f.txtYsj, Qt::Key_Return);
    EXPECT_EQ(ui::msgtest::LastText(), "操作成功");
    EXPECT_EQ(Count("select count(*) from sz_kc where kc_id=? and 优先级=25", {kc}), 1);
}
