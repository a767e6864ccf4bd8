// A save onto a record that another program deleted since the window showed
// it writes nothing, says so under "警告" naming the record, keeps what the
// user typed and shows the list as it now stands; the same save onto a record
// that is there succeeds as before. The other program is a second connection
// on the same file.
#include "masterdata/CodeTables.h"
#include "masterdata/TeachingPlan.h"
#include "masterdata/windows/MasterdataCommands.h"
#include "masterdata/windows/frmDmxx.h"
#include "masterdata/windows/frmJbxx.h"
#include "masterdata/windows/frmJxjh.h"
#include "shell/Commands.h"
#include "shell/Globals.h"
#include "shell/windows/ListFill.h"
#include "db/Write.h"
#include "tests/masterdata/TwoPrograms.h"
#include "tests/support/TestDb.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QTest>
#include <functional>

using ui::ListView;

namespace {

class Gone : public mdtest::TwoPrograms {
  protected:
    // The school as every run starts with it.
    void seed() {
        emptySchool();
        for (const char* v : {"('{zw1}', '普通教师')", "('{zw2}', '校长')"})
            Cnn.Execute(QStringLiteral("insert into dm_zwjb values %1").arg(QString::fromUtf8(v)));
        Cnn.Execute("insert into dm_zc values ('{zc}', '教授')");
        Cnn.Execute("insert into dm_jyz values ('{jy}', '语文组')");
        Cnn.Execute("insert into dm_jb values ('{jb}', '初中')");
        Cnn.Execute("insert into dm_fl values ('{fl}', '重点')");
        Cnn.Execute("insert into info_js values ('{t1}', '赵强', 'ZQ', '教授', '普通教师', '语文组')");
        Cnn.Execute("insert into info_js values ('{t2}', '李娜', 'LN', '教授', '普通教师', '语文组')");
        Cnn.Execute("insert into info_kc values ('{k1}', '数学', '数', 'SX', '语文组')");
        Cnn.Execute("insert into info_kc values ('{k2}', '语文', '语', 'YW', '语文组')");
        Cnn.Execute(
            "insert into info_bj values ('{b1}', '高一1班', '初中', '1', '', '重点', '高一1', 'GY', 40)");
        Cnn.Execute(
            "insert into info_bj values ('{b2}', '高一2班', '初中', '1', '', '重点', '高一2', 'GE', 41)");
        Cnn.Execute("insert into sz_xn values ('{m1}', '2026-2027', '1', '甲', '2026-09-01', '2027-01-20')");
        Cnn.Execute("insert into info_jxjh values ('{p1}', '{k1}', '{b1}', '{t1}', '{m1}', 4)");
        Cnn.Execute("insert into info_jxjh values ('{p2}', '{k2}', '{b1}', '{t2}', '{m1}', 5)");
    }
    // Another program deletes a row.
    void deleteElsewhere(const char* table, const char* id) {
        ASSERT_EQ(
            other.Execute(QStringLiteral("delete from %1 where id = ?").arg(QLatin1String(table)), {id}), 1);
    }
    static QStringList texts(const ListView* l) {
        QStringList r;
        for (int i = 0; i < l->Count(); ++i)
            r << ListView::Text(l->Item(i));
        return r;
    }
    static ui::ListItem* row(ListView* l, const QString& text) {
        for (int i = 0; i < l->Count(); ++i)
            if (ListView::Text(l->Item(i)) == text) return l->Item(i);
        return nullptr;
    }
    // The 课程名 and teacher of every grid row, as "课程/教师/课时".
    static QStringList grid(const frmJxjh& f) {
        QStringList r;
        for (int i = 0; i < f.lstJxjh->Count(); ++i) {
            const ui::ListItem* it = f.lstJxjh->Item(i);
            r << ListView::SubItem(it, 5) + "/" + ListView::SubItem(it, 6) + "/" + ListView::SubItem(it, 7);
        }
        return r;
    }
};

frmJbxx& jbxx(const char* command) {
    EXPECT_TRUE(RunCommand(QString::fromLatin1(command)));
    return ui::Instance<frmJbxx>();
}

// The plan window with the rows of 高一1班 listed, 数学 (赵强) first.
frmJxjh& plan() {
    EXPECT_TRUE(RunCommand("M_Jxjh"));
    frmJxjh& f = ui::Instance<frmJxjh>();
    f.viewlstJxjh("bj_id = ?", {"{b1}"});
    return f;
}

void selectPlanRow(frmJxjh& f, const QString& course) {
    for (int i = 0; i < f.lstJxjh->Count(); ++i)
        if (ListView::SubItem(f.lstJxjh->Item(i), 5) == course)
            f.lstJxjh->SetSelectedItem(f.lstJxjh->Item(i));
}

} // namespace

// One table of every save that replaces or deletes a record a window shows.
// Each runs twice: once after the other program deleted the record (nothing
// written, the record named, the typed input kept, the list without it) and
// once with the record there (saved as before).
TEST_F(Gone, ASaveOntoARecordDeletedElsewhereWritesNothingAndSaysWhich) {
    struct Case {
        const char* name;
        std::function<void()> prepare;          // opens the window on the record and types
        std::function<void()> goneElsewhere;    // the other program deletes it
        std::function<void()> save;             // the command
        QString named;                          // the record named in the message
        std::function<bool()> listShowsIt;      // the window's list shows the record
        std::function<bool()> writtenOntoItsId; // something was written under the record's id
        std::function<bool()> inputKept;        // what the user typed is still there
        std::function<bool()> saved;            // the save, with the record there, took effect
    } cases[] = {
        {"基本信息 修改 of a teacher",
         [&] {
             frmJbxx& f = jbxx("M_Jsxx");
             f.TrvJs->ClickNode(f.TrvJs->Root(0));
             f.LstJs->ClickItem(row(f.LstJs, "赵强"));
             f.txtJsJm->setText("ZQQ");
         },
         [&] { deleteElsewhere("info_js", "{t1}"); }, [] { ui::Instance<frmJbxx>().cmdjsUpd->click(); },
         "教师“赵强”", [&] { return texts(ui::Instance<frmJbxx>().LstJs).contains("赵强"); },
         [&] { return !scalar("select id from info_js where id = '{t1}'").isEmpty(); },
         [] { return ui::Instance<frmJbxx>().txtJsJm->text() == "ZQQ"; },
         [&] { return scalar("select 简码 from info_js where id = '{t1}'") == "ZQQ"; }},
        {"基本信息 修改 of a course",
         [&] {
             frmJbxx& f = jbxx("M_Xkxx");
             f.lstKc->ClickItem(row(f.lstKc, "数学"));
             f.txtKcJc->setText("数学课");
         },
         [&] { deleteElsewhere("info_kc", "{k1}"); }, [] { ui::Instance<frmJbxx>().cmdkcUpd->click(); },
         "学科“数学”", [&] { return texts(ui::Instance<frmJbxx>().lstKc).contains("数学"); },
         [&] { return !scalar("select id from info_kc where id = '{k1}'").isEmpty(); },
         [] { return ui::Instance<frmJbxx>().txtKcJc->text() == "数学课"; },
         [&] { return scalar("select 课程简称 from info_kc where id = '{k1}'") == "数学课"; }},
        {"基本信息 修改 of a class",
         [&] {
             frmJbxx& f = jbxx("M_Bjxx");
             f.TrvBj->ClickNode(f.TrvBj->Root(0));
             f.LstBj->ClickItem(row(f.LstBj, "高一1班"));
             f.txtBjRs->setText("45");
         },
         [&] { deleteElsewhere("info_bj", "{b1}"); }, [] { ui::Instance<frmJbxx>().cmdBjUpd->click(); },
         "班级“高一1班”", [&] { return texts(ui::Instance<frmJbxx>().LstBj).contains("高一1班"); },
         [&] { return !scalar("select id from info_bj where id = '{b1}'").isEmpty(); },
         [] { return ui::Instance<frmJbxx>().txtBjRs->text() == "45"; },
         [&] { return scalar("select 人数 from info_bj where id = '{b1}'") == "45"; }},
        {"基本信息 删除 of a teacher",
         [&] {
             frmJbxx& f = jbxx("M_Jsxx");
             f.TrvJs->ClickNode(f.TrvJs->Root(0));
             f.LstJs->ClickItem(row(f.LstJs, "李娜"));
             f.txtJsJm->setText("LNN");
         },
         [&] { deleteElsewhere("info_js", "{t2}"); },
         [] {
             ui::msgtest::QueueAnswer(ui::vbYes);
             ui::Instance<frmJbxx>().cmdjsDel->click();
         },
         "教师“李娜”", [&] { return texts(ui::Instance<frmJbxx>().LstJs).contains("李娜"); },
         [&] { return !scalar("select id from info_js where id = '{t2}'").isEmpty(); },
         [] { return ui::Instance<frmJbxx>().txtJsJm->text() == "LNN"; },
         [&] { return scalar("select count(*) from info_js where id = '{t2}'") == "0"; }},
        {"代码信息 修改 of a value",
         [&] {
             EXPECT_TRUE(RunCommand("M_Zw"));
             frmDmxx& f = ui::Instance<frmDmxx>();
             f.lstZwJb->ClickItem(row(f.lstZwJb, "普通教师"));
             f.txtZwJb->setText("高级教师");
         },
         [&] { deleteElsewhere("dm_zwjb", "{zw1}"); },
         [] {
             ui::msgtest::QueueAnswer(ui::vbYes); // the change question
             ui::Instance<frmDmxx>().NiceButton6->click();
         },
         "职务级别“普通教师”", [&] { return texts(ui::Instance<frmDmxx>().lstZwJb).contains("普通教师"); },
         [&] { return !scalar("select id from dm_zwjb where 职务级别 = '高级教师'").isEmpty(); },
         [] { return ui::Instance<frmDmxx>().txtZwJb->text() == "高级教师"; },
         [&] { return scalar("select 职务级别 from dm_zwjb where id = '{zw1}'") == "高级教师"; }},
        {"代码信息 删除 of a value",
         [&] {
             EXPECT_TRUE(RunCommand("M_Zw"));
             frmDmxx& f = ui::Instance<frmDmxx>();
             f.lstZwJb->ClickItem(row(f.lstZwJb, "校长"));
         },
         [&] { deleteElsewhere("dm_zwjb", "{zw2}"); },
         [] {
             ui::msgtest::QueueAnswer(ui::vbYes);
             ui::Instance<frmDmxx>().NiceButton5->click();
         },
         "职务级别“校长”", [&] { return texts(ui::Instance<frmDmxx>().lstZwJb).contains("校长"); },
         [&] { return !scalar("select id from dm_zwjb where id = '{zw2}'").isEmpty(); },
         // nothing was typed: the box, which only showed the value gone, is
         // cleared with 添加新记录 highlighted
         [] {
             const frmDmxx& f = ui::Instance<frmDmxx>();
             return f.txtZwJb->text().isEmpty() && IsPlaceholder(f.lstZwJb->SelectedItem());
         },
         [&] { return scalar("select count(*) from dm_zwjb where id = '{zw2}'") == "0"; }},
        {"教学计划 确定 on a plan row",
         [&] {
             frmJxjh& f = plan();
             selectPlanRow(f, "语文");
             f.txtMzks->setText("6");
             f.cmdKs->click();
             selectPlanRow(f, "数学");
             f.txtMzks->setText("3");
             f.cmdKs->click();
         },
         [&] { deleteElsewhere("info_jxjh", "{p1}"); }, [] { ui::Instance<frmJxjh>().Cmdok->click(); },
         "教学计划“高一1班 数学 赵强”", [&] { return grid(ui::Instance<frmJxjh>()).contains("数学/赵强/3"); },
         // never stored again as a new row
         [&] { return scalar("select count(*) from info_jxjh where kc_id = '{k1}'") != "0"; },
         [] { return grid(ui::Instance<frmJxjh>()).contains("语文/李娜/6"); },
         [&] {
             return scalar("select group_concat(每周课时) from info_jxjh where id in ('{p1}', '{p2}')") ==
                    "3,6";
         }},
        {"教学计划 确定 with a teacher",
         [&] {
             frmJxjh& f = plan();
             selectPlanRow(f, "数学");
             f.cmbJs->setCurrentIndex(f.cmbJs->findText("李娜"));
             f.cmdJs->click();
         },
         [&] { deleteElsewhere("info_js", "{t2}"); }, [] { ui::Instance<frmJxjh>().Cmdok->click(); },
         "教师“李娜”", [&] { return ui::Instance<frmJxjh>().cmbJs->findText("李娜") >= 0; },
         [&] { return scalar("select js_id from info_jxjh where id = '{p1}'") == "{t2}"; },
         // the row keeps its lessons, waiting for another teacher
         [] { return grid(ui::Instance<frmJxjh>()).contains("数学//4"); },
         [&] { return scalar("select js_id from info_jxjh where id = '{p1}'") == "{t2}"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool goneFirst : {true, false}) {
            SCOPED_TRACE(goneFirst ? "deleted elsewhere" : "still there");
            seed();
            c.prepare();
            ASSERT_TRUE(c.listShowsIt());
            if (goneFirst) c.goneElsewhere();
            ui::msgtest::Clear();
            c.save();
            if (goneFirst) {
                ASSERT_FALSE(ui::msgtest::Shown().empty());
                const ui::MsgRecord said = ui::msgtest::Shown().back();
                EXPECT_EQ(said.text, db::GoneText(c.named));
                EXPECT_EQ(said.title, "警告");
                EXPECT_EQ(said.style, ui::vbExclamation);
                EXPECT_FALSE(c.writtenOntoItsId());
                EXPECT_FALSE(c.listShowsIt());
                EXPECT_TRUE(c.inputKept());
            } else {
                EXPECT_TRUE(c.saved());
                for (const ui::MsgRecord& m : ui::msgtest::Shown())
                    EXPECT_NE(m.title, "警告") << m.text.toStdString();
            }
            testdb::ExpectQueuesUsed();
            ui::UnloadAll();
        }
    }
}

// The plan's save names everything that is gone, at once, and writes none of
// the rows; a model gone is named alone.
TEST_F(Gone, APlanSaveNamesAllThatIsGoneAndWritesNoRow) {
    seed();
    const sys::Result<school::Model> model = school::FindModel(Cnn, {"2026-2027", "1", "甲"});
    ASSERT_TRUE(model.ok());
    std::vector<PlanSaveRow> rows = {
        {"{p1}", "{k1}", "{b1}", "{t1}", "赵强", "6", "高一1班", "数学"},
        {"{p2}", "{k2}", "{b1}", "{t2}", "李娜", "6", "高一1班", "语文"},
        {"", "{k1}", "{b2}", "{t2}", "李娜", "2", "高一2班", "数学"},
        {"", "{k2}", "{b9}", "{t2}", "李娜", "2", "高三1班", "语文"},
    };
    deleteElsewhere("info_js", "{t1}");
    deleteElsewhere("info_jxjh", "{p2}");
    PlanRowsGone gone;
    const sys::Result<bool> r = SavePlanRows(Cnn, model.value(), rows, &gone);
    ASSERT_TRUE(r.gone());
    EXPECT_EQ(r.message(), db::GoneText("教师“赵强”、教学计划“高一1班 语文 李娜”、班级“高三1班”"));
    EXPECT_EQ(gone.rows, (std::vector<size_t>{1, 3}));
    EXPECT_EQ(gone.teacherIds, QStringList{"{t1}"});
    EXPECT_EQ(scalar("select group_concat(id || '=' || 每周课时) from info_jxjh"), "{p1}=4");
    EXPECT_TRUE(rows[2].id.isEmpty()); // no id for a row never stored

    // what is there saves, all of it
    rows = {{"{p1}", "{k1}", "{b1}", "{t2}", "李娜", "6", "高一1班", "数学"},
            {"", "{k1}", "{b2}", "{t2}", "李娜", "2", "高一2班", "数学"}};
    const sys::Result<bool> saved = SavePlanRows(Cnn, model.value(), rows, &gone);
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(saved.value());
    EXPECT_FALSE(rows[1].id.isEmpty());
    EXPECT_EQ(scalar("select count(*) from info_jxjh"), "2");

    other.Execute("delete from sz_xn");
    const sys::Result<bool> noModel = SavePlanRows(Cnn, model.value(), rows, &gone);
    ASSERT_TRUE(noModel.gone());
    EXPECT_EQ(noModel.message(), db::GoneText("排课模型“甲”（2026-2027学年 第1学期）"));
    EXPECT_EQ(scalar("select 每周课时 from info_jxjh where id = '{p1}'"), "6");
}
