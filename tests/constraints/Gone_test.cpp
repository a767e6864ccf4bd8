// A save onto a record deleted since the window listed it: a course, a
// teacher, a class or a plan row deleted in another window of this program
// or by another program on the file (a second connection), or the model
// itself. 确定 writes nothing, says which record is gone, and the list then
// shows what is stored now, while the grid and fields keep what the user
// entered. The same save onto a record that is still there is stored as
// before.
#include "tests/constraints/ConstraintsFixture.h"
#include "tests/support/Gestures.h"
#include "constraints/windows/frmJbSz.h"
#include "constraints/windows/frmJxjhSz.h"
#include "constraints/windows/frmSZ.h"
#include "db/Write.h"

#include <QPointer>
#include <functional>

namespace {

class Gone : public ConstraintsTest {
  protected:
    void SetUp() override {
        ConstraintsTest::SetUp();
        AddWeek(5, 4, 4, 1);
        math = AddCourse("数学");
        chinese = AddCourse("语文");
        zhao = AddTeacher("赵强");
        li = AddTeacher("李娜");
        c1 = AddClass("高一1班");
        c2 = AddClass("高一2班");
        plan = AddPlan(math, c1, zhao, 4);
        other = AddPlan(chinese, c2, li, 4);
    }
    static ui::ListItem* row(ui::ListView* l, const QString& id) {
        for (int i = 0; i < l->Count(); ++i)
            if (ui::ListView::TagText(l->Item(i)) == id) return l->Item(i);
        return nullptr;
    }
    static ui::TreeNode* node(ui::TreeView* t, const QString& text) {
        const auto found = t->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

    QString math, chinese, zhao, li, c1, c2, plan, other;
};

// How a record goes: a statement of another window of this program, or of
// another program on the file.
enum class Deleter { ThisProgram, OtherProgram };

// One recipe: the window, how the user picks the record and enters a
// restriction for it (real clicks), the delete, and what tells the outcome.
struct Recipe {
    const char* name;
    const char* command;
    std::function<void()> enter;     // picks the record and changes what is shown
    QString table;                   // the record's table
    std::function<QString()> record; // its id
    Deleter deleter;
    QString goneName;                 // the name the message gives it
    const char* doneMessage;          // what the same save says when the record is there
    std::function<bool()> stored;     // the save's rows are in the file
    std::function<bool()> listed;     // the window's list shows the record (none for a model)
    std::function<QString()> entered; // what the grid and fields show
    std::function<kit::ModelWindow*()> window;
};

TEST_F(Gone, ASaveOntoARecordDeletedMeanwhileWritesNothingAndTheListShowsWhatIsStored) {
    using gesture::ClickBox;
    using gesture::ClickNode;
    using gesture::ClickRow;
    const auto sz = [] { return &ui::Instance<frmSZ>(); };
    const auto jx = [] { return &ui::Instance<frmJxjhSz>(); };
    const auto jb = [] { return &ui::Instance<frmJbSz>(); };
    const QString modelName = "排课模型“主课表”（2026-2027学年 第1学期）";
    const auto count = [this](const QString& sql, const QString& id) { return Count(sql, {id}) > 0; };
    const auto listedIn = [](std::function<ui::ListView*()> list, std::function<QString()> id) {
        return [list, id] { return row(list(), id()) != nullptr; };
    };
    const auto courseGrid = [sz] { return sz()->kjXk->Encode() + "|" + sz()->txtBs->text(); };
    const auto teacherGrid = [sz] { return sz()->kjJs->Encode(); };
    const auto classGrid = [sz] { return sz()->kjBj->Encode(); };
    const auto planGrid = [jx] { return jx()->kj->Encode() + "|" + jx()->txtLpJs->text(); };
    const Recipe recipes[] = {
        {"学科设置: a course deleted in 基本信息", "M_Xk",
         [&] {
             ClickRow(sz()->lstXk, row(sz()->lstXk, math));
             ClickBox(sz()->kjXk->Box(1, 1));
             sz()->txtBs->setText("2");
         },
         "info_kc", [&] { return math; }, Deleter::ThisProgram, "学科“数学”", "操作成功",
         [&] { return count("select count(*) from sz_kc where kc_id=? and 不排课节='1:1/'", math); },
         listedIn([sz] { return sz()->lstXk; }, [&] { return math; }), courseGrid, [sz] { return sz(); }},
        {"教师设置: a teacher deleted by another program", "M_Jsxd",
         [&] {
             ClickNode(sz()->TrvJs, node(sz()->TrvJs, "职务级别:教师"));
             ClickRow(sz()->LstJs, row(sz()->LstJs, zhao));
             ClickBox(sz()->kjJs->Box(4, 3));
         },
         "info_js", [&] { return zhao; }, Deleter::OtherProgram, "教师“赵强”", "操作成功",
         [&] { return count("select count(*) from sz_js where js_id=?", zhao); },
         listedIn([sz] { return sz()->LstJs; }, [&] { return zhao; }), teacherGrid, [sz] { return sz(); }},
        {"班级设置: a class deleted in 基本信息", "M_BjSz",
         [&] {
             ClickNode(sz()->TrvBj, node(sz()->TrvBj, "级别:高中"));
             ClickRow(sz()->LstBj, row(sz()->LstBj, c1));
             ClickBox(sz()->kjBj->Header(2)); // Tuesday forbidden
         },
         "info_bj", [&] { return c1; }, Deleter::ThisProgram, "班级“高一1班”", "操作成功",
         [&] { return count("select count(*) from sz_bj where bj_id=?", c1); },
         listedIn([sz] { return sz()->LstBj; }, [&] { return c1; }), classGrid, [sz] { return sz(); }},
        {"排课设置: a plan row deleted in 教学计划", "M_Kcxd",
         [&] {
             ClickNode(jx()->TrvKc, jx()->TrvKc->Root(0));
             ClickRow(jx()->lstKc, row(jx()->lstKc, plan));
             ClickBox(jx()->kj->Box(2, 2));
             jx()->txtLpJs->setText("2");
         },
         "info_jxjh", [&] { return plan; }, Deleter::ThisProgram, "教学计划“高一1班 数学 赵强”", "操作成功",
         [&] { return count("select count(*) from sz_jxjh where jxjh_id=? and lpjs=2", plan); },
         listedIn([jx] { return jx()->lstKc; }, [&] { return plan; }), planGrid, [jx] { return jx(); }},
        {"排课设置: a plan row deleted by another program", "M_Kcxd",
         [&] {
             ClickNode(jx()->TrvKc, jx()->TrvKc->Root(0));
             ClickRow(jx()->lstKc, row(jx()->lstKc, plan));
             ClickBox(jx()->kj->Box(3, 1));
         },
         "info_jxjh", [&] { return plan; }, Deleter::OtherProgram, "教学计划“高一1班 数学 赵强”", "操作成功",
         [&] { return count("select count(*) from sz_jxjh where jxjh_id=?", plan); },
         listedIn([jx] { return jx()->lstKc; }, [&] { return plan; }), planGrid, [jx] { return jx(); }},
        {"学科设置: the model deleted by another program",
         "M_Xk",
         [&] {
             ClickRow(sz()->lstXk, row(sz()->lstXk, chinese));
             ClickBox(sz()->kjXk->Box(5, 9));
         },
         "sz_xn",
         [&] { return xn; },
         Deleter::OtherProgram,
         modelName,
         "操作成功",
         [&] { return count("select count(*) from sz_kc where xn_id=?", xn); },
         {},
         courseGrid,
         [sz] { return sz(); }},
        {"排课设置: the model deleted by another program",
         "M_Kcxd",
         [&] {
             ClickNode(jx()->TrvKc, jx()->TrvKc->Root(0));
             ClickRow(jx()->lstKc, jx()->lstKc->Item(0));
             ClickBox(jx()->kj->Box(1, 2));
         },
         "sz_xn",
         [&] { return xn; },
         Deleter::OtherProgram,
         modelName,
         "操作成功",
         [&] { return count("select count(*) from sz_jxjh where xn_id=?", xn); },
         {},
         planGrid,
         [jx] { return jx(); }},
        {"上课日期设置: the model deleted by another program",
         "M_Jbsz",
         [&] { ClickBox(jb()->chkRq[5]); }, // Saturday taught
         "sz_xn",
         [&] { return xn; },
         Deleter::OtherProgram,
         modelName,
         "更新成功",
         [&] { return count("select count(*) from sz_xn_rq where xn_id=? and 上课日期='6'", xn); },
         {},
         [jb] { return QString::number(jb()->chkRq[5]->isChecked()); },
         [jb] { return jb(); }},
        {"期望条件: the model deleted in 排课模型设置 of another program",
         "M_Qw",
         [&] { ClickBox(jb()->Chk[0]); },
         "sz_xn",
         [&] { return xn; },
         Deleter::OtherProgram,
         modelName,
         "添加成功",
         [&] { return count("select count(*) from sz_qw where xn_id=? and 是否隔天安排=1", xn); },
         {},
         [jb] { return QString::number(jb()->Chk[0]->isChecked()); },
         [jb] { return jb(); }},
    };
    for (const Recipe& r : recipes) {
        for (const bool deleted : {true, false}) {
            SCOPED_TRACE(std::string(r.name) + (deleted ? ", deleted" : ", still there"));
            ASSERT_TRUE(RunCommand(r.command));
            QPointer<kit::ModelWindow> w = r.window();
            r.enter();
            ASSERT_TRUE(w->Unsaved());
            if (r.listed) {
                ASSERT_TRUE(r.listed());
            }
            const QString entered = r.entered();
            const QString id = r.record();
            if (deleted) Delete(r.table, id, r.deleter == Deleter::OtherProgram);
            ui::msgtest::Clear();
            gesture::Press(w->findChild<QPushButton*>("Cmdok"));
            ASSERT_EQ(ui::msgtest::Shown().size(), 1u) << ui::msgtest::LastText().toStdString();
            const ui::MsgRecord& said = ui::msgtest::Shown()[0];
            if (deleted) {
                EXPECT_EQ(said.text, db::GoneText(r.goneName));
                EXPECT_EQ(said.title, "警告");
                EXPECT_EQ(said.style, ui::vbExclamation);
                EXPECT_FALSE(r.stored());
                if (r.listed) {
                    EXPECT_FALSE(r.listed()); // the list as it now stands
                }
                EXPECT_EQ(r.entered(), entered); // what the user entered stays
                EXPECT_TRUE(w->Unsaved());
            } else {
                EXPECT_EQ(said.text, r.doneMessage);
                EXPECT_TRUE(r.stored());
                if (r.listed) {
                    EXPECT_TRUE(r.listed());
                }
                EXPECT_EQ(r.entered(), entered);
                EXPECT_FALSE(w->Unsaved());
            }
            ui::msgtest::QueueAnswer(ui::vbYes);
            w->close();
            Settle();
            ui::msgtest::Reset();
            // the next case starts from the same records
            Cnn.Execute("delete from sz_kc");
            Cnn.Execute("delete from sz_js");
            Cnn.Execute("delete from sz_bj");
            Cnn.Execute("delete from sz_jxjh");
            Cnn.Execute("delete from sz_qw");
            Cnn.Execute("delete from sz_xn_rq where 上课日期='6'");
            if (deleted) Restore(r.table);
        }
    }
}

} // namespace
