/*
 * Tests the teaching-plan window and its plan helpers against a seeded test database. The fixture
 * stores two models, three classes, three courses and two teachers, and points the session globals
 * at the first model. It then registers the master-data commands afresh, so `RunCommand("M_Jxjh")`
 * opens the window. Each test drives the window through its buttons, lists and keys, answers
 * message boxes through the `ui::msgtest` queue, and checks the grid texts, the frame titles and
 * the `info_jxjh` rows. Rows in the grid and rows written to the database are checked apart, since
 * adding to the grid and saving are separate steps.
 */
#include "shell/Commands.h"
#include "masterdata/windows/MasterdataCommands.h"
#include "shell/Globals.h"
#include "masterdata/TeachingPlan.h"
#include "tests/support/TestDb.h"
#include "masterdata/windows/frmDmxx.h"
#include "masterdata/windows/frmJbxx.h"
#include "masterdata/windows/frmJxjh.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <functional>

using ui::ListView;

class Jxjh : public testdb::DbTest {
  protected:
    void SetUp() override {
        testdb::DbTest::SetUp();
        // Both models share term "1" and plan name 甲 and differ only in year, so `choose` switches
        // between `{m1}` and `{m2}` by year alone.
        model("{m1}", "2026-2027");
        model("{m2}", "2027-2028");
        choose("2026-2027");
        // Two 初中 classes and one 高中 class: the tree keys `$初中` and `$高中` used below tick these
        // groups.
        Cnn.Execute("insert into info_bj values ('{b1}', '一班', '初中', '1', '', '重点', '一', 'YB', 40)");
        Cnn.Execute("insert into info_bj values ('{b2}', '二班', '初中', '1', '', '重点', '二', 'EB', 40)");
        Cnn.Execute("insert into info_bj values ('{b3}', '三班', '高中', '2', '理', '普通', '三', 'SB', 40)");
        Cnn.Execute("insert into info_kc values ('{k1}', '语文', '语', 'YW', '语文组')");
        // `{k2}` has an empty short name, which the course list shows as an empty second column.
        Cnn.Execute("insert into info_kc values ('{k2}', '数学', '', 'SX', '数学组')");
        Cnn.Execute("insert into info_kc values ('{k3}', '英语', '英', 'YY', '语文组')");
        Cnn.Execute("insert into info_js values ('{t1}', '张三', 'ZS', '教授', '校长', '语文组')");
        Cnn.Execute("insert into info_js values ('{t2}', '李四', 'LS', '教授', '校长', '数学组')");
        // Clearing first keeps commands registered by an earlier test from answering `RunCommand`
        // here.
        ClearCommands();
        RegisterMasterdataCommands();
    }
    void model(const char* id, const char* xn) {
        Cnn.Execute("insert into sz_xn values (?,?,?,?,?,?)",
                    {id, xn, "1", "甲", "2026-09-01", "2027-01-20"});
    }
    void choose(const char* xn) {
        // Only the session globals change. The window works out which model they name, e.g.
        // 2027-2028 gives `{m2}`.
        S_Xn = xn;
        S_Xq = "1";
        S_PkName = "甲";
    }
    // Writes straight to the table, bypassing the window. The count is a `Variant` so that a
    // fractional value such as 12.5 can be stored.
    void plan(const char* id, const char* kc, const char* bj, const char* js, const char* xn,
              const db::Variant& n) {
        Cnn.Execute("insert into info_jxjh values (?,?,?,?,?,?)", {id, kc, bj, js, xn, n});
    }
    frmJxjh& open() {
        // `EXPECT` rather than `ASSERT`, so that a refused command still returns the instance and
        // the test goes on to report what it sees.
        EXPECT_TRUE(RunCommand("M_Jxjh"));
        return ui::Instance<frmJxjh>();
    }
    // checks the classes and courses by their names
    void check(ListView* l, const QStringList& names) {
        // Every item not named is unticked, so each call replaces the whole set of ticks instead
        // of adding to it.
        for (int i = 0; i < l->Count(); ++i)
            ListView::SetChecked(l->Item(i), names.contains(ListView::Text(l->Item(i))));
    }
    QStringList grid(const frmJxjh& f) {
        QStringList r;
        // Each row reads class/course/teacher/lessons from columns 0, 5, 6 and 7. A row with no
        // teacher or lessons yet reads like "一班/语文//".
        for (int i = 0; i < f.lstJxjh->Count(); ++i)
            r << ListView::Text(f.lstJxjh->Item(i)) + "/" + ListView::SubItem(f.lstJxjh->Item(i), 5) + "/" +
                     ListView::SubItem(f.lstJxjh->Item(i), 6) + "/" +
                     ListView::SubItem(f.lstJxjh->Item(i), 7);
        return r;
    }
    void selectAll(frmJxjh& f) {
        for (int i = 0; i < f.lstJxjh->Count(); ++i)
            f.lstJxjh->Item(i)->setSelected(true);
    }
    int64_t planCount(const char* xn) {
        // Counts what has been saved for one model, not what the grid holds.
        return Cnn.Scalar("select count(*) from info_jxjh where xn_id = ?", {xn}).toInt();
    }
};

TEST_F(Jxjh, PlanViewKeepsRowsWhoseCourseOrTeacherIsGone) {
    plan("{p1}", "{k1}", "{b1}", "{t1}", "{m1}", 4);
    // `{gone}` and `{nobody}` match no course or teacher, yet the row must still be listed, with
    // empty names.
    plan("{p2}", "{gone}", "{b1}", "{nobody}", "{m1}", 12.5);
    // `{p3}` belongs to the other model, so none of the `{m1}` queries below see it.
    plan("{p3}", "{k1}", "{b2}", "{t1}", "{m2}", 3);
    const auto rows = ListPlanRows(Cnn, "{m1}", "bj_id = ?", {"{b1}"});
    ASSERT_EQ(rows.size(), 2u);
    // The order of the two rows is not assumed, so the orphan is picked by id.
    const PlanRow& orphan = rows[0].id == "{p2}" ? rows[0] : rows[1];
    EXPECT_EQ(orphan.id, "{p2}");
    EXPECT_EQ(orphan.kc, "");
    EXPECT_EQ(orphan.js, "");
    // 4 from `{p1}` plus 12.5 from `{p2}` gives 16.5.
    EXPECT_DOUBLE_EQ(PlanRowsTotal(rows), 16.5);
    // Only `{p1}` counts for `{t1}` in `{m1}`, because `{p3}` is in `{m2}`. `{t2}` has no rows
    // there, so its total is 0.
    EXPECT_DOUBLE_EQ(TeacherWeeklyTotal(Cnn, "{m1}", "{t1}"), 4);
    EXPECT_DOUBLE_EQ(TeacherWeeklyTotal(Cnn, "{m1}", "{t2}"), 0);
    // tree conditions run over the view's columns
    EXPECT_EQ(ListPlanRows(Cnn, "{m1}", "级别='初中' and 分类='重点'").size(), 2u);
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"4", true},    {"1", true},           {" 12 ", true},        {"0", false}, {"-2", false},
                 {"2.5", false}, {"abc", false},        {"4节", false},        {"", false},  {"99", true},
                 {"100", false}, {"2147483647", false}, {"99999999999", false}};
    for (const Case& c : cases)
        EXPECT_EQ(ValidWeeklyLessons(QString::fromUtf8(c.text)), c.ok) << c.text;
}

TEST_F(Jxjh, OpensBehindTheModelGuardWithItsLists) {
    ClearCurrentModel();
    int asked = 0;
    // With no current model the guard is asked once, and its false keeps the command from opening
    // the window.
    SetModelGuard([&] {
        ++asked;
        return false;
    });
    EXPECT_FALSE(RunCommand("M_Jxjh"));
    EXPECT_EQ(asked, 1);
    choose("2026-2027");
    frmJxjh& f = open();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "教学计划");
    EXPECT_EQ(f.TrvBj->RootCount(), 2);
    EXPECT_EQ(f.lstJxjh->ColumnCount(), 8);
    EXPECT_EQ(f.lstJxjh->ColumnCaption(6), "教师姓名");
    EXPECT_EQ(f.LstBj->ColumnCount(), 8);
    ASSERT_EQ(f.lstKc->Count(), 3);
    // The second course, 数学, has an empty short name.
    EXPECT_EQ(ListView::SubItem(f.lstKc->Item(1), 1), "");
    EXPECT_FALSE(ListView::Checked(f.lstKc->Item(0)));
    EXPECT_EQ(f.cmbJs->count(), 2);
    // The teacher combo lists 张三 first and 李四 second, which the later tests rely on when they pick
    // index 0 or 1.
    EXPECT_EQ(f.TeacherId(1), "{t2}");
    EXPECT_EQ(f.cmdJyz->count(), 2);
    EXPECT_EQ(f.FraJxjh->title(), "教学计划");
    EXPECT_EQ(f.Frajs->title(), "教师与课时");
    // The guard captures `asked` by reference, so it must be removed before this local goes out of
    // scope.
    SetModelGuard(nullptr);
}

TEST_F(Jxjh, AddToPlanListsStoredRowsThenTheNewPairs) {
    plan("{p1}", "{k2}", "{b1}", "{t2}", "{m1}", 5);
    plan("{p9}", "{k1}", "{b1}", "{t1}", "{m2}", 5); // another model
    frmJxjh& f = open();
    f.TrvBj->ClickNode(f.TrvBj->FindKey("$初中"));
    ASSERT_EQ(f.LstBj->Count(), 2);
    // Clicking a tree group lists its classes and ticks them. The title's total comes from the
    // class's stored row.
    EXPECT_TRUE(ListView::Checked(f.LstBj->Item(0)));
    EXPECT_EQ(f.FraJxjh->title(), "教学计划--总课时共5课时");
    check(f.lstKc, {"语文", "数学", "英语"});
    f.NiceButton1->click();
    // The stored 一班/数学 row comes first. After it come the new class-course pairs, with the pair
    // already stored for 一班 skipped.
    EXPECT_EQ(grid(f), (QStringList{"一班/数学/李四/5", "一班/语文//", "一班/英语//", "二班/语文//",
                                    "二班/数学//", "二班/英语//"}));
    // New rows carry no tag, unlike the row read from the database.
    EXPECT_TRUE(ListView::TagText(f.lstJxjh->Item(1)).isEmpty());
    // again without 确定: nothing asked, nothing doubled
    f.NiceButton1->click();
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    EXPECT_EQ(f.lstJxjh->Count(), 6);
    EXPECT_EQ(planCount("{m1}"), 1); // nothing written yet
    // a class click lists that class's rows only (a relist: asked)
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.LstBj->ClickItem(f.LstBj->Item(1));
    EXPECT_EQ(ui::msgtest::LastText(), ui::kReplaceInputQuestion);
    EXPECT_EQ(f.lstJxjh->Count(), 0);
    EXPECT_EQ(f.FraJxjh->title(), "教学计划--总课时共0课时");
}

// Courses added in two steps: 加入计划 adds to what the grid holds, keeping
// the rows added before with the teacher and lessons put on them, and the
// stored rows of a ticked class the grid did not list yet (in the total).
TEST_F(Jxjh, AddToPlanTwiceKeepsTheRowsAddedFirst) {
    plan("{p1}", "{k2}", "{b1}", "{t2}", "{m1}", 5);
    frmJxjh& f = open();
    f.TrvBj->ClickNode(f.TrvBj->FindKey("$初中"));
    f.LstBj->ClickItem(f.LstBj->Item(1)); // 二班: its rows only
    EXPECT_EQ(f.FraJxjh->title(), "教学计划--总课时共0课时");
    check(f.LstBj, {"二班"});
    check(f.lstKc, {"语文"});
    f.NiceButton1->click();
    // Only 二班 was ticked, so no 一班 row is listed yet.
    ASSERT_EQ(grid(f), QStringList{"二班/语文//"});
    f.lstJxjh->SetSelectedItem(f.lstJxjh->Item(0));
    f.cmbJs->setCurrentIndex(0);
    f.cmdJs->click();
    f.txtMzks->setText("4");
    f.cmdKs->click();
    const QStringList first = grid(f);
    check(f.LstBj, {"一班", "二班"});
    check(f.lstKc, {"数学"});
    ui::msgtest::Clear();
    f.NiceButton1->click();
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    // The first row keeps its teacher and lessons. 一班's stored row joins, and only the 二班/数学 pair
    // is new.
    EXPECT_EQ(grid(f), first + (QStringList{"一班/数学/李四/5", "二班/数学//"}));
    // The total is 5, not 9: the 4 lessons given to the unsaved row are not counted in it.
    EXPECT_EQ(f.FraJxjh->title(), "教学计划--总课时共5课时");
    EXPECT_TRUE(f.Unsaved());
    // saved, both steps' rows are in the plan
    selectAll(f);
    f.cmbJs->setCurrentIndex(0);
    f.cmdJs->click();
    // `txtMzks` still holds 4 from before, so this click gives every row 4 lessons.
    f.cmdKs->click();
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "添加成功!");
    // The stored row plus the two rows added now make 3.
    EXPECT_EQ(planCount("{m1}"), 3);
    EXPECT_FALSE(f.Unsaved());
}

TEST_F(Jxjh, TeacherAndLessonsThenSaveAddsAndUpdates) {
    frmJxjh& f = open();
    f.TrvBj->ClickNode(f.TrvBj->FindKey("$高中"));
    check(f.lstKc, {"语文", "数学"});
    f.NiceButton1->click();
    ASSERT_EQ(f.lstJxjh->Count(), 2);
    // New rows have neither teacher nor lessons, so saving is refused.
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "教师或课时必需添写完整");
    selectAll(f);
    f.cmdJs->click();
    EXPECT_EQ(ui::msgtest::LastText(), "请选择教师!");
    f.cmdKs->click();
    EXPECT_EQ(ui::msgtest::LastText(), "请填写课时数!");
    // Each refused value also clears the box.
    for (const char* bad : {"abc", "0", "2.5", "100", "2147483647"}) {
        f.txtMzks->setText(QString::fromUtf8(bad));
        f.cmdKs->click();
        EXPECT_EQ(ui::msgtest::LastText(), "请输入合法的数据!");
        EXPECT_TRUE(f.txtMzks->text().isEmpty());
    }
    f.cmbJs->setCurrentIndex(0);
    // Choosing a teacher shows that teacher's stored weekly total, 0 before the save.
    EXPECT_EQ(f.Frajs->title(), "当前教师的每周总课时为:0课时");
    f.cmdJs->click();
    f.txtMzks->setText("4");
    f.cmdKs->click();
    EXPECT_EQ(grid(f), (QStringList{"三班/语文/张三/4", "三班/数学/张三/4"}));
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "添加成功!");
    EXPECT_EQ(planCount("{m1}"), 2);
    EXPECT_EQ(
        Cnn.Scalar("select sum(每周课时) from info_jxjh where js_id = '{t1}' and bj_id = '{b3}'").toInt(), 8);
    // a second 确定 updates the same rows
    f.lstJxjh->SetSelectedItem(f.lstJxjh->Item(1));
    f.cmbJs->setCurrentIndex(1);
    f.cmdJs->click();
    // The rows were saved and now carry stored ids, so this save updates them instead of adding,
    // and the count stays 2.
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "更新成功!");
    EXPECT_EQ(planCount("{m1}"), 2);
    EXPECT_EQ(Cnn.Scalar("select js_id from info_jxjh where kc_id = '{k2}'").toString(), "{t2}");
    f.cmbJs->setCurrentIndex(0);
    // After the update 张三 keeps one row, and the total falls from 8 to 4.
    EXPECT_EQ(f.Frajs->title(), "当前教师的每周总课时为:4课时");
    // an empty grid saves nothing and says nothing
    f.NiceButton2->click();
    const size_t shown = ui::msgtest::Shown().size();
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::Shown().size(), shown);
}

TEST_F(Jxjh, SaveRefusesToWriteIntoAnotherModel) {
    plan("{p1}", "{k1}", "{b3}", "{t1}", "{m1}", 4);
    frmJxjh& f = open();
    f.TrvBj->ClickNode(f.TrvBj->FindKey("$高中"));
    check(f.lstKc, {"数学"});
    f.NiceButton1->click();
    // The stored 三班/语文 row plus the new 三班/数学 pair.
    ASSERT_EQ(f.lstJxjh->Count(), 2);
    selectAll(f);
    f.cmbJs->setCurrentIndex(1);
    f.cmdJs->click();
    f.txtMzks->setText("3");
    f.cmdKs->click();
    choose("2027-2028"); // the user chooses another model meanwhile
    // The grid was filled for `{m1}` but the current model is now `{m2}`, so saving must refuse.
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::Shown().back().title, "提示");
    EXPECT_EQ(planCount("{m2}"), 0);
    // The stored row keeps its 4 even though the grid gave it 3.
    EXPECT_EQ(Cnn.Scalar("select 每周课时 from info_jxjh where id = '{p1}'").toInt(), 4);
    EXPECT_EQ(f.lstJxjh->Count(), 0); // relisted for the current model
    EXPECT_EQ(f.GridModel(), "{m2}");
}

TEST_F(Jxjh, DeleteAsksAndRemovesSelectedRows) {
    plan("{p1}", "{k1}", "{b3}", "{t1}", "{m1}", 4);
    frmJxjh& f = open();
    f.TrvBj->ClickNode(f.TrvBj->FindKey("$高中"));
    check(f.lstKc, {"数学"});
    f.NiceButton1->click();
    ASSERT_EQ(f.lstJxjh->Count(), 2);
    selectAll(f);
    // The box's default button is 否, so taking the default keeps every row.
    ui::msgtest::QueueAnswer(ui::msgtest::DefaultButton); // as one Enter: 否
    f.cmdDel->click();
    EXPECT_EQ(ui::msgtest::LastText(), "您真的要删除么？");
    EXPECT_EQ(ui::msgtest::Shown().back().title, "敬告");
    EXPECT_EQ(ui::msgtest::Shown().back().style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    EXPECT_EQ(f.lstJxjh->Count(), 2);
    EXPECT_EQ(planCount("{m1}"), 1);
    f.lstJxjh->SetSelectedItem(f.lstJxjh->Item(1)); // the unsaved row
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.cmdDel->click();
    // The unsaved row leaves only the grid. The database count stays 1.
    EXPECT_EQ(f.lstJxjh->Count(), 1);
    EXPECT_EQ(planCount("{m1}"), 1);
    f.lstJxjh->SetSelectedItem(f.lstJxjh->Item(0));
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.cmdDel->click();
    EXPECT_EQ(f.lstJxjh->Count(), 0);
    // Deleting the stored row removes it from the database too.
    EXPECT_EQ(planCount("{m1}"), 0);
}

TEST_F(Jxjh, ShortCodeAndTeachingGroupChooseTeachers) {
    plan("{p1}", "{k1}", "{b3}", "{t2}", "{m1}", 6);
    frmJxjh& f = open();
    f.txtJm->setText("ls");
    // Enter finds the teacher by short code regardless of case and shows that teacher's stored
    // total, 6 here.
    QTest::keyClick(f.txtJm, Qt::Key_Return);
    EXPECT_EQ(f.cmbJs->currentText(), "李四");
    EXPECT_EQ(f.Frajs->title(), "当前教师的每周总课时为:6课时");
    f.cmdJyz->setCurrentIndex(f.cmdJyz->findText("语文组"));
    // Choosing a group narrows the combo to its teachers and leaves none selected.
    emit f.cmdJyz->activated(f.cmdJyz->currentIndex());
    ASSERT_EQ(f.cmbJs->count(), 1);
    EXPECT_EQ(f.cmbJs->currentIndex(), -1);
    EXPECT_EQ(f.TeacherJm(0), "ZS");
    // a code outside the group refills the combo from the database
    f.txtJm->setText("LS");
    QTest::keyClick(f.txtJm, Qt::Key_Return);
    ASSERT_EQ(f.cmbJs->count(), 1);
    EXPECT_EQ(f.cmbJs->currentText(), "李四");
    EXPECT_EQ(f.TeacherId(0), "{t2}");
    // lower case finds a teacher outside the group too (the database's search ignores case as well)
    f.txtJm->setText("zs");
    QTest::keyClick(f.txtJm, Qt::Key_Return);
    ASSERT_EQ(f.cmbJs->count(), 1);
    EXPECT_EQ(f.cmbJs->currentText(), "张三");
    // A code that matches no teacher empties the combo.
    f.txtJm->setText("XX");
    QTest::keyClick(f.txtJm, Qt::Key_Return);
    EXPECT_EQ(f.cmbJs->count(), 0);
}

TEST_F(Jxjh, LayoutWithTwoSplitters) {
    frmJxjh& f = open();
    f.showNormal();
    // Sizes are set and checked in twips, with tolerances for rounding between pixels and twips.
    f.resize(ui::Tw(15000), ui::Tw(9000));
    QCoreApplication::processEvents();
    const int W = ui::ToTwips(f.width()), H = ui::ToTwips(f.height()), half = H / 2;
    auto tw = [](int px) { return ui::ToTwips(px); };
    EXPECT_NEAR(tw(f.Res->width()), W, 15);
    EXPECT_NEAR(tw(f.Res->height()), half, 15);
    EXPECT_NEAR(tw(f.Frajs->x()), W - tw(f.Frajs->width()), 15);
    // The right-hand frame keeps a fixed 4575 twips. The plan frame takes the rest of the width
    // less a 100-twip gap.
    EXPECT_NEAR(tw(f.Frajs->width()), 4575, 15); // the right-hand frames keep their widths
    EXPECT_NEAR(tw(f.FraJxjh->width()), W - 4575 - 100, 30);
    EXPECT_NEAR(tw(f.fraCmd->y()), half + tw(f.Frajs->height()) + 100, 30);
    // the class frame is the left pane, the course frame the right one
    EXPECT_EQ(f.Frabj->x(), 0);
    EXPECT_GT(f.Frakc->x(), f.Frabj->width());
    EXPECT_NEAR(tw(f.ResBj->width()), tw(f.Frabj->width()) - 25, 15);
    EXPECT_NEAR(tw(f.lstKc->height()), tw(f.Res->height()) - 370, 15);
    EXPECT_LT(f.TrvBj->x(), f.LstBj->x()); // the tree left of the class list
    // moving the main splitter: the panes' lists follow through Resizes
    f.Res->SetControl1Size(9000);
    emit f.Res->Resizes();
    EXPECT_NEAR(tw(f.Frabj->width()), 9000, 15);
    EXPECT_NEAR(tw(f.ResBj->width()), tw(f.Frabj->width()) - 25, 15);
    EXPECT_NEAR(tw(f.lstKc->width()), tw(f.Frakc->width()) - 25, 15);
    EXPECT_NEAR(tw(f.lstKc->height()), tw(f.Res->height()) - 375, 15);
    // a very small window: the grid keeps its last height
    const int gridHeight = f.lstJxjh->height();
    // The window is too short for a positive grid height, so the grid keeps the height it had.
    f.resize(ui::Tw(6000), ui::Tw(900));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.lstJxjh->height(), gridHeight);
}

TEST_F(Jxjh, ColumnClicksSortThePlanGrid) {
    plan("{p1}", "{k1}", "{b1}", "{t1}", "{m1}", 9);
    plan("{p2}", "{k2}", "{b1}", "{t2}", "{m1}", 10);
    plan("{p3}", "{k3}", "{b1}", "{t1}", "{m1}", 2);
    frmJxjh& f = open();
    f.viewlstJxjh("bj_id = ?", {"{b1}"});
    EXPECT_EQ(f.FraJxjh->title(), "教学计划--总课时共21课时");
    // Column 7 is compared as text, so "10" sorts before "2" and "9".
    f.lstJxjh->ClickColumn(7);
    QStringList lessons;
    for (int i = 0; i < f.lstJxjh->Count(); ++i)
        lessons << ListView::SubItem(f.lstJxjh->Item(i), 7);
    EXPECT_EQ(lessons, (QStringList{"10", "2", "9"})); // texts, ascending
    // Each click reverses the direction even on a new column. Descending pinyin puts yu before
    // ying before shu.
    f.lstJxjh->ClickColumn(5);                         // 课程名, now descending by pinyin
    QStringList courses;
    for (int i = 0; i < f.lstJxjh->Count(); ++i)
        courses << ListView::SubItem(f.lstJxjh->Item(i), 5);
    EXPECT_EQ(courses, (QStringList{"语文", "英语", "数学"}));
}

// Esc closes each modeless editor of the master data as its close box does;
// closed, it is unloaded and the next opening loads it afresh.
TEST_F(Jxjh, EscapeClosesTheModelessEditors) {
    struct Case {
        const char* command;
        // Returns the editor's instance. 教师 and 班级 both use `frmJbxx`.
        std::function<QWidget*()> window;
    } cases[] = {{"M_Zw", [] { return &ui::Instance<frmDmxx>(); }},
                 {"M_Jsxx", [] { return &ui::Instance<frmJbxx>(); }},
                 {"M_Bjxx", [] { return &ui::Instance<frmJbxx>(); }},
                 {"M_Jxjh", [] { return &ui::Instance<frmJxjh>(); }}};
    for (const Case& c : cases) {
        const char* command = c.command;
        ASSERT_TRUE(RunCommand(command)) << command;
        QWidget* w = c.window();
        ASSERT_TRUE(w->isVisible()) << command;
        QPointer<QWidget> alive(w);
        w->activateWindow();
        QApplication::setActiveWindow(w);
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible()) << command;
        // Flushing deferred deletes lets the guarded pointer show whether the closed window was
        // deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull()) << command; // unloaded
    }
}

// At the usual screen sizes the class list beside the class tree opens with
// room to use, and the tree is wide enough for its node texts.
TEST_F(Jxjh, ClassTreeAndListOpenUsable) {
    // The window is opened again at each size. Closing and flushing between the sizes unloads it
    // first.
    for (QSize size : {QSize(1280, 800), QSize(1600, 1000)}) {
        frmJxjh& f = open();
        f.showNormal();
        f.resize(size);
        QCoreApplication::processEvents();
        EXPECT_GT(f.LstBj->width(), 200) << size.width();
        ASSERT_GT(f.TrvBj->topLevelItemCount(), 0);
        const QFontMetrics fm(f.TrvBj->font());
        // The tree's visible width must fit the text "级别:一级" plus one indentation and a 20-pixel
        // margin.
        EXPECT_GE(f.TrvBj->viewport()->width(),
                  fm.horizontalAdvance(QStringLiteral("级别:一级")) + f.TrvBj->indentation() + 20)
            << size.width();
        // the teacher boxes show a teaching group such as 语文教研组 and a four-character name whole
        for (QComboBox* box : {f.cmdJyz, f.cmbJs})
            EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(QStringLiteral("语文教研组")) + 24)
                << box->objectName().toStdString();
        f.close();
        // Unloads the window so that the next size starts from a freshly loaded one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The window opens on the class tree; Enter in 每周课时 gives the selected
// rows these lessons as its ← does, and Enter on a focused button presses it.
TEST_F(Jxjh, OpensOnTheClassTreeAndEnterGivesTheLessons) {
    frmJxjh& f = open();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    // On opening, focus is on the class tree.
    EXPECT_EQ(QApplication::focusWidget(), f.TrvBj);
    f.TrvBj->ClickNode(f.TrvBj->FindKey("$高中"));
    check(f.lstKc, {"语文", "数学"});
    f.NiceButton1->setFocus(); // 加入计划
    QTest::keyClick(f.NiceButton1, Qt::Key_Return);
    ASSERT_EQ(f.lstJxjh->Count(), 2);
    selectAll(f);
    f.cmbJs->setCurrentIndex(0);
    f.cmdJs->setFocus();
    QTest::keyClick(f.cmdJs, Qt::Key_Return);
    f.txtMzks->setText("4");
    f.txtMzks->setFocus();
    // Enter in the lessons box gives the selected rows 4 lessons, as the arrow button does, and
    // saves nothing.
    QTest::keyClick(f.txtMzks, Qt::Key_Return);
    EXPECT_EQ(grid(f), (QStringList{"三班/语文/张三/4", "三班/数学/张三/4"}));
    EXPECT_EQ(planCount("{m1}"), 0); // given to the rows, not saved
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}
