// After a refusal, a search or an add, the master-data windows are ready for
// the user's next step: 教学计划's teacher box names no teacher the user did
// not choose, its missing model is told as any record gone, 代码信息 is left
// on 添加新记录, a command with nothing to act on says what to pick, and
// 基本信息's ↓↓ starts from the top when no row is highlighted. Each recipe
// is played by the user's own events (mouse and keys); another program is a
// second connection on the same file.
#include "masterdata/windows/MasterdataCommands.h"
#include "masterdata/windows/frmDmxx.h"
#include "masterdata/windows/frmJbxx.h"
#include "masterdata/windows/frmJxjh.h"
#include "shell/Commands.h"
#include "shell/Globals.h"
#include "shell/ListRows.h"
#include "shell/windows/ListFill.h"
#include "db/Write.h"
#include "tests/masterdata/TwoPrograms.h"
#include "tests/support/Gestures.h"
#include "tests/support/TestDb.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <functional>

using ui::ListView;

namespace {

class NextStep : public mdtest::TwoPrograms {
  protected:
    // The school every case starts with.
    void seed() {
        emptySchool();
        Cnn.Execute("insert into dm_zwjb values ('{zw1}', '普通教师')");
        Cnn.Execute("insert into dm_zwjb values ('{zw2}', '校长')");
        Cnn.Execute("insert into dm_zc values ('{zc1}', '讲师')");
        Cnn.Execute("insert into dm_zc values ('{zc2}', '教授')");
        Cnn.Execute("insert into dm_jyz values ('{jy1}', '语文组')");
        Cnn.Execute("insert into dm_jyz values ('{jy2}', '数学组')");
        Cnn.Execute("insert into dm_jb values ('{jb}', '初中')");
        Cnn.Execute("insert into dm_fl values ('{fl}', '重点')");
        // 张伟 stands before 陈静 in the teacher box
        Cnn.Execute("insert into info_js values ('{zw}', '张伟', 'ZW', '讲师', '普通教师', '数学组')");
        Cnn.Execute("insert into info_js values ('{cj}', '陈静', 'CJ', '教授', '普通教师', '语文组')");
        Cnn.Execute("insert into info_js values ('{ln}', '李娜', 'LN', '教授', '普通教师', '语文组')");
        Cnn.Execute("insert into info_kc values ('{k1}', '数学', '数', 'SX', '数学组')");
        Cnn.Execute("insert into info_kc values ('{k2}', '语文', '语', 'YW', '语文组')");
        Cnn.Execute(
            "insert into info_bj values ('{b1}', '高一1班', '初中', '1', '', '重点', '高一1', 'GY', 40)");
        Cnn.Execute("insert into sz_xn values ('{m1}', '2026-2027', '1', '甲', '2026-09-01', '2027-01-20')");
        Cnn.Execute("insert into info_jxjh values ('{p1}', '{k1}', '{b1}', '{cj}', '{m1}', 4)");
        Cnn.Execute("insert into info_jxjh values ('{p2}', '{k2}', '{b1}', '{ln}', '{m1}', 5)");
    }
};

ui::ListItem* row(ListView* l, const QString& text) {
    for (int i = 0; i < l->Count(); ++i)
        if (ListView::Text(l->Item(i)) == text) return l->Item(i);
    return nullptr;
}

constexpr int kIcons = ui::vbCritical | ui::vbQuestion | ui::vbInformation;

// A choice in a drop-down list by the keys: Home, then Down until it shows it.
void choose(QComboBox* c, const QString& text) {
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Home);
    for (int i = 0; i < c->count() && c->currentText() != text; ++i)
        QTest::keyClick(c, Qt::Key_Down);
    ASSERT_EQ(c->currentText(), text);
}

// Types into a box after emptying it, as the user does (select all, type).
void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    gesture::Type(box, text);
}

// 教学计划 with 高一1班's rows listed by a click on its tree node, both rows
// selected (a click, then a Ctrl+click) and the teacher 简码 finds put on them.
frmJxjh& planWithTeacher(const char* code) {
    frmJxjh& f = mdtest::OpenedAtUsualSize<frmJxjh>("M_Jxjh");
    gesture::ClickNode(f.TrvBj, f.TrvBj->Root(0));
    EXPECT_EQ(f.lstJxjh->Count(), 2);
    gesture::ClickRow(f.lstJxjh, f.lstJxjh->Item(0));
    gesture::ClickRow(f.lstJxjh, f.lstJxjh->Item(1), Qt::ControlModifier);
    EXPECT_EQ(f.lstJxjh->SelectedItems().size(), 2);
    typeInto(f.txtJm, QString::fromLatin1(code));
    QTest::keyClick(f.txtJm, Qt::Key_Return);
    gesture::Press(f.cmdJs);
    return f;
}

// 教学计划 with 高一1班's rows listed and 6 lessons put on the first one.
frmJxjh& planWithLessons() {
    frmJxjh& f = mdtest::OpenedAtUsualSize<frmJxjh>("M_Jxjh");
    gesture::ClickNode(f.TrvBj, f.TrvBj->Root(0));
    gesture::ClickRow(f.lstJxjh, f.lstJxjh->Item(0));
    typeInto(f.txtMzks, "6");
    gesture::Press(f.cmdKs);
    return f;
}

// The teachers of the plan grid's rows, in grid order.
QStringList gridTeachers(const frmJxjh& f) {
    QStringList r;
    for (int i = 0; i < f.lstJxjh->Count(); ++i)
        r << ListView::SubItem(f.lstJxjh->Item(i), 6);
    return r;
}

// 基本信息's teachers listed by a click on the one 职务级别 node.
frmJbxx& teachersListed() {
    frmJbxx& f = mdtest::OpenedAtUsualSize<frmJbxx>("M_Jsxx");
    gesture::ClickNode(f.TrvJs, f.TrvJs->Root(0));
    return f;
}

// 基本信息 with 李娜 clicked and her 简码 changed to LNN, not saved yet.
frmJbxx& liNaEdited() {
    frmJbxx& f = teachersListed();
    gesture::ClickRow(f.LstJs, row(f.LstJs, "李娜"));
    typeInto(f.txtJsJm, "LNN");
    return f;
}

} // namespace

// One table of the recipes: what the user does, what another program does
// meanwhile (if anything), and what the window then shows. The controls
// (marked) are steps that worked before and still do.
TEST_F(NextStep, AfterARefusalASearchOrAnAddTheNextStepWorks) {
    struct Said {
        QString text;
        QString title;
        int icon; // the box's icon (its buttons aside)
    };
    struct Case {
        const char* name;
        std::function<void(NextStep&)> play; // the user's steps and the other program's
        std::vector<Said> said;              // every message shown, in order
        std::function<void(NextStep&)> then; // what the window shows and the file holds
    } cases[] = {
        {"教学计划: 张伟 gone, the teacher box is emptied with 简码 and its label",
         [](NextStep& t) {
             frmJxjh& f = planWithTeacher("ZW");
             ASSERT_EQ(gridTeachers(f), (QStringList{"张伟", "张伟"}));
             ASSERT_EQ(f.Frajs->title(), "当前教师的每周总课时为:0课时");
             ASSERT_EQ(t.other.Execute("delete from info_js where id = '{zw}'"), 1);
             gesture::Press(f.Cmdok);
             gesture::Press(f.cmdJs); // ← with no teacher chosen
         },
         {{db::GoneText("教师“张伟”"), "警告", ui::vbExclamation},
          {"请选择教师!", "提示", ui::vbInformation}},
         [](NextStep& t) {
             frmJxjh& f = ui::Instance<frmJxjh>();
             EXPECT_EQ(gridTeachers(f), (QStringList{"", ""})); // off the rows, nobody else on them
             EXPECT_EQ(f.cmbJs->currentIndex(), -1);
             EXPECT_EQ(f.cmbJs->currentText(), "");
             EXPECT_EQ(f.cmbJs->findText("张伟"), -1);
             EXPECT_EQ(f.txtJm->text(), "");
             EXPECT_EQ(f.Frajs->title(), "教师与课时");
             EXPECT_EQ(t.scalar("select group_concat(js_id) from info_jxjh"), "{cj},{ln}");
         }},
        {"教学计划 (control): another teacher gone, the one chosen stays chosen",
         [](NextStep& t) {
             frmJxjh& f = planWithTeacher("ZW"); // 张伟 on both rows
             typeInto(f.txtJm, "LN");            // then 李娜 chosen, put on the first row only
             QTest::keyClick(f.txtJm, Qt::Key_Return);
             gesture::ClickRow(f.lstJxjh, f.lstJxjh->Item(0));
             gesture::Press(f.cmdJs);
             ASSERT_EQ(t.other.Execute("delete from info_js where id = '{zw}'"), 1);
             gesture::Press(f.Cmdok);
             gesture::ClickRow(f.lstJxjh, f.lstJxjh->Item(1));
             gesture::Press(f.cmdJs); // 李娜 on the row 张伟 left
             gesture::Press(f.Cmdok);
         },
         {{db::GoneText("教师“张伟”"), "警告", ui::vbExclamation}, {"更新成功!", "提示", ui::vbInformation}},
         [](NextStep& t) {
             frmJxjh& f = ui::Instance<frmJxjh>();
             EXPECT_EQ(gridTeachers(f), (QStringList{"李娜", "李娜"}));
             EXPECT_EQ(f.cmbJs->currentText(), "李娜");
             EXPECT_EQ(f.txtJm->text(), "LN");
             EXPECT_EQ(f.Frajs->title(), "当前教师的每周总课时为:5课时");
             EXPECT_EQ(t.scalar("select group_concat(js_id) from info_jxjh"), "{ln},{ln}");
         }},
        {"教学计划: its model deleted elsewhere, 确定 gives the gone text",
         [](NextStep& t) {
             frmJxjh& f = planWithLessons();
             ASSERT_EQ(t.other.Execute("delete from sz_xn where id = '{m1}'"), 1);
             gesture::Press(f.Cmdok);
         },
         {{db::GoneText("排课模型“甲”（2026-2027学年 第1学期）"), "警告", ui::vbExclamation}},
         [](NextStep& t) {
             frmJxjh& f = ui::Instance<frmJxjh>();
             EXPECT_EQ(f.lstJxjh->Count(), 2); // the grid kept as it was
             EXPECT_EQ(t.scalar("select group_concat(每周课时) from info_jxjh"), "4,5");
         }},
        {"教学计划 (control): its model renamed elsewhere, 确定 says it cannot find it",
         [](NextStep& t) {
             frmJxjh& f = planWithLessons();
             ASSERT_EQ(t.other.Execute("update sz_xn set 排课名称 = '乙'"), 1);
             gesture::Press(f.Cmdok);
         },
         {{"找不到排课模型“甲”（2026-2027学年 第1学期），它可能已被删除或改名，请重新选择排课模型。", "提示",
           ui::vbInformation}},
         [](NextStep& t) { EXPECT_EQ(t.scalar("select group_concat(每周课时) from info_jxjh"), "4,5"); }},
        {"代码信息: a change refused, 添加新记录 highlighted and 确定 adds what was typed",
         [](NextStep& t) {
             frmDmxx& f = mdtest::OpenedAtUsualSize<frmDmxx>("M_Zw");
             gesture::ClickRow(f.lstZwJb, row(f.lstZwJb, "普通教师"));
             typeInto(f.txtZwJb, "高级教师");
             ASSERT_EQ(t.other.Execute("delete from dm_zwjb where id = '{zw1}'"), 1);
             ui::msgtest::QueueAnswer(ui::vbYes); // the change question
             gesture::Press(f.NiceButton6);
             EXPECT_TRUE(IsPlaceholder(f.lstZwJb->SelectedItem()));
             EXPECT_EQ(f.txtZwJb->text(), "高级教师");
             gesture::Press(f.NiceButton6);
         },
         {{kChangeRecordQuestion, "提示", ui::vbQuestion},
          {db::GoneText("职务级别“普通教师”"), "警告", ui::vbExclamation}},
         [](NextStep& t) {
             frmDmxx& f = ui::Instance<frmDmxx>();
             EXPECT_EQ(t.scalar("select group_concat(职务级别) from dm_zwjb"), "校长,高级教师");
             EXPECT_TRUE(IsPlaceholder(f.lstZwJb->SelectedItem())); // still adding
             EXPECT_EQ(f.txtZwJb->text(), "");
         }},
        {"代码信息: a delete refused, 添加新记录 highlighted and the box that showed the value cleared",
         [](NextStep& t) {
             frmDmxx& f = mdtest::OpenedAtUsualSize<frmDmxx>("M_Zw");
             gesture::ClickRow(f.lstZwJb, row(f.lstZwJb, "校长"));
             ASSERT_EQ(t.other.Execute("delete from dm_zwjb where id = '{zw2}'"), 1);
             ui::msgtest::QueueAnswer(ui::vbYes);
             gesture::Press(f.NiceButton5);
         },
         {{frmDmxx::DeleteQuestion("职务级别", "校长"), "提示", ui::vbQuestion},
          {db::GoneText("职务级别“校长”"), "警告", ui::vbExclamation}},
         [](NextStep&) {
             frmDmxx& f = ui::Instance<frmDmxx>();
             EXPECT_TRUE(IsPlaceholder(f.lstZwJb->SelectedItem()));
             EXPECT_EQ(f.txtZwJb->text(), "");
             EXPECT_EQ(row(f.lstZwJb, "校长"), nullptr);
         }},
        {"代码信息: 确定 and 删除 with nothing highlighted say what to pick",
         [](NextStep&) {
             frmDmxx& f = mdtest::OpenedAtUsualSize<frmDmxx>("M_Zc");
             gesture::ClickRow(f.lstZc, row(f.lstZc, "讲师"));
             gesture::ClickRow(f.lstZc, row(f.lstZc, "讲师"), Qt::ControlModifier); // taken out
             ASSERT_EQ(f.lstZc->SelectedItem(), nullptr);
             typeInto(f.txtZc, "副教授");
             gesture::Press(f.NiceButton6);
             gesture::Press(f.NiceButton5);
         },
         {{"请先选择要修改的职称或“添加新记录”!", "提示", ui::vbExclamation},
          {"请先选择要删除的职称!", "提示", ui::vbExclamation}},
         [](NextStep& t) {
             EXPECT_EQ(t.scalar("select group_concat(职称) from dm_zc"), "讲师,教授");
             EXPECT_EQ(ui::Instance<frmDmxx>().txtZc->text(), "副教授"); // kept
         }},
        {"代码信息 (control): 删除 on 添加新记录 does nothing, 确定 there adds",
         [](NextStep&) {
             frmDmxx& f = mdtest::OpenedAtUsualSize<frmDmxx>("M_Zc");
             ASSERT_TRUE(IsPlaceholder(f.lstZc->SelectedItem()));
             typeInto(f.txtZc, "副教授");
             gesture::Press(f.NiceButton5);
             gesture::Press(f.NiceButton6);
         },
         {},
         [](NextStep& t) {
             EXPECT_EQ(t.scalar("select group_concat(职称) from dm_zc"), "讲师,教授,副教授");
         }},
        {"基本信息: 修改 on a page opened adding says what to pick",
         [](NextStep&) {
             frmJbxx& f = mdtest::OpenedAtUsualSize<frmJbxx>("M_Xkxx");
             ASSERT_EQ(f.lstKc->SelectedItem(), nullptr);
             typeInto(f.txtKcName, "物理");
             gesture::Press(f.cmdkcUpd);
         },
         {{"请先选择要修改的学科!", "提示", ui::vbExclamation}},
         [](NextStep& t) {
             EXPECT_EQ(t.scalar("select group_concat(课程名) from info_kc"), "数学,语文");
             EXPECT_EQ(ui::Instance<frmJbxx>().txtKcName->text(), "物理");
         }},
        {"基本信息: 修改 after a refusal says what to pick",
         [](NextStep& t) {
             frmJbxx& f = teachersListed();
             gesture::ClickRow(f.LstJs, row(f.LstJs, "陈静"));
             typeInto(f.txtJsJm, "CJJ");
             ASSERT_EQ(t.other.Execute("delete from info_js where id = '{cj}'"), 1);
             gesture::Press(f.cmdjsUpd);
             ASSERT_EQ(f.LstJs->SelectedItem(), nullptr);
             gesture::Press(f.cmdjsUpd);
         },
         {{db::GoneText("教师“陈静”"), "警告", ui::vbExclamation},
          {"请先选择要修改的教师!", "提示", ui::vbExclamation}},
         [](NextStep& t) {
             EXPECT_EQ(t.scalar("select group_concat(简码) from info_js"), "ZW,LN");
             EXPECT_EQ(ui::Instance<frmJbxx>().txtJsJm->text(), "CJJ");
         }},
        {"基本信息: 修改 after a tab change emptied the list under an edit says what to pick",
         [](NextStep&) {
             frmJbxx& f = liNaEdited();
             gesture::ClickTab(f.Stab, 2);
             gesture::ClickTab(f.Stab, 0);
             ASSERT_EQ(f.LstJs->Count(), 0);
             gesture::Press(f.cmdjsUpd);
         },
         {{"请先选择要修改的教师!", "提示", ui::vbExclamation}},
         [](NextStep& t) {
             EXPECT_EQ(t.scalar("select 简码 from info_js where id = '{ln}'"), "LN");
             EXPECT_EQ(ui::Instance<frmJbxx>().txtJsJm->text(), "LNN");
         }},
        {"基本信息 (control): 修改 of the row highlighted changes it and says nothing",
         [](NextStep&) {
             frmJbxx& f = liNaEdited();
             gesture::Press(f.cmdjsUpd);
         },
         {},
         [](NextStep& t) { EXPECT_EQ(t.scalar("select 简码 from info_js where id = '{ln}'"), "LNN"); }},
        {"基本信息: search 张, ↓↓, 添加 张三, ↓↓ finds 张伟 from the top",
         [](NextStep&) {
             frmJbxx& f = teachersListed();
             ASSERT_EQ(f.LstJs->IndexOf(row(f.LstJs, "张伟")), 2); // 陈静, 李娜, 张伟
             choose(f.cmbJsFil, "姓名");
             gesture::Type(f.txtJsFil, "张");
             ASSERT_EQ(ListView::Text(f.LstJs->SelectedItem()), "张伟");
             gesture::Press(f.cmdJsFind);
             ASSERT_EQ(ListView::Text(f.LstJs->SelectedItem()), "张伟");
             typeInto(f.txtJsName, "张三"); // the drop-downs show 张伟's values
             gesture::Press(f.cmdjsOk);
             ASSERT_EQ(f.LstJs->SelectedItem(), nullptr);
             ASSERT_EQ(ListView::Text(f.LstJs->Item(3)), "张三");
             gesture::Press(f.cmdJsFind);
         },
         {},
         [](NextStep&) {
             frmJbxx& f = ui::Instance<frmJbxx>();
             EXPECT_EQ(ListView::Text(f.LstJs->SelectedItem()), "张伟");
             EXPECT_EQ(f.txtJsName->text(), "张伟"); // shown
             EXPECT_EQ(f.JsSearch.FindPos, 3);
         }},
        {"基本信息 (control): with 张伟 highlighted ↓↓ goes on after him to 张三",
         [](NextStep&) {
             frmJbxx& f = teachersListed();
             choose(f.cmbJsFil, "姓名");
             gesture::Type(f.txtJsFil, "张");
             typeInto(f.txtJsName, "张三");
             gesture::Press(f.cmdjsOk);
             gesture::ClickRow(f.LstJs, row(f.LstJs, "张伟"));
             gesture::Press(f.cmdJsFind);
         },
         {},
         [](NextStep&) {
             frmJbxx& f = ui::Instance<frmJbxx>();
             EXPECT_EQ(ListView::Text(f.LstJs->SelectedItem()), "张三");
             EXPECT_EQ(f.JsSearch.FindPos, 4);
         }},
        {"基本信息 (control): brought back by its menu, the drop-downs keep what they showed and 添加 stores "
         "it",
         [](NextStep&) {
             frmJbxx& f = teachersListed();
             gesture::ClickRow(f.LstJs, row(f.LstJs, "张伟"));
             EXPECT_TRUE(RunCommand("M_Jsxx"));
             EXPECT_EQ(f.txtJsName->text(), ""); // the name that only showed 张伟 emptied
             EXPECT_EQ(f.cmbZc->currentText(), "讲师");
             EXPECT_EQ(f.CmbJyz->currentText(), "数学组");
             gesture::Type(f.txtJsName, "王五");
             gesture::Press(f.cmdjsOk);
         },
         {},
         [](NextStep& t) {
             EXPECT_EQ(t.scalar("select 简码 || 职称 || 职务级别 || 教研组 from info_js where 姓名 = '王五'"),
                       "WW讲师普通教师数学组");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seed();
        ui::msgtest::Clear();
        c.play(*this);
        std::vector<Said> shown;
        for (const ui::MsgRecord& m : ui::msgtest::Shown())
            shown.push_back({m.text, m.title, m.style & kIcons});
        EXPECT_EQ(shown.size(), c.said.size()) << ui::msgtest::LastText().toStdString();
        for (size_t i = 0; i < std::min(shown.size(), c.said.size()); ++i) {
            EXPECT_EQ(shown[i].text, c.said[i].text) << i;
            EXPECT_EQ(shown[i].title, c.said[i].title) << i;
            EXPECT_EQ(shown[i].icon, c.said[i].icon) << i;
        }
        c.then(*this);
        testdb::ExpectQueuesUsed();
        ui::UnloadAll();
    }
}
