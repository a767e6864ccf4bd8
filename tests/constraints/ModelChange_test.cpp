// The three constraint windows and a change of the current model while they
// stand open with changes not saved: a rename changes nothing in them;
// another model chosen (or the model deleted) is told when the window is
// brought forward, with the choice to discard the changes or keep them on the
// old model. Each test runs on the restrictions window, the weekly structure
// window and the plan-row window.
#include "tests/constraints/ConstraintsFixture.h"
#include "constraints/windows/frmJbSz.h"
#include "constraints/windows/frmJxjhSz.h"
#include "constraints/windows/frmSZ.h"
#include "shell/Models.h"

#include <QApplication>
#include <QPointer>

namespace {

enum class Which { Restrictions, Week, PlanRows };

// How a window is brought forward.
enum class Forward { Command, Activation };

class ModelChange : public ConstraintsTest, public ::testing::WithParamInterface<Which> {
  protected:
    void SetUp() override {
        ConstraintsTest::SetUp();
        AddWeek(5, 4, 4, 1);
        other = AddModel("2027-2028", "2", "新课表");
        AddDay(1, 2, 0, 0, other);
        course = AddCourse("语文");
        const QString cls = AddClass("高一(1)班");
        const QString teacher = AddTeacher("张老师");
        plan = AddPlan(course, cls, teacher, 3);
        AddPlan(course, cls, teacher, 3, other);
    }
    void TearDown() override {
        if (w) w->close();
        Settle();
        EXPECT_EQ(ui::msgtest::PendingAnswers(), 0u);
        ConstraintsTest::TearDown();
    }

    const char* command() const {
        switch (GetParam()) {
        case Which::Restrictions:
            return "M_Xk";
        case Which::Week:
            return "M_Jbsz";
        case Which::PlanRows:
            break;
        }
        return "M_Kcxd";
    }

    // Opens the window on what is stored and changes it without saving: a
    // period of Monday forbidden (the restrictions of the course 语文, of the
    // plan row) or Monday no teaching day.
    void openAndChange() {
        ASSERT_TRUE(RunCommand(command()));
        switch (GetParam()) {
        case Which::Restrictions: {
            frmSZ& f = ui::Instance<frmSZ>();
            w = &f;
            ASSERT_EQ(f.lstXk->Count(), 1);
            f.lstXk->ClickItem(f.lstXk->Item(0));
            f.kjXk->Box(1, 1)->click();
            break;
        }
        case Which::Week: {
            frmJbSz& f = ui::Instance<frmJbSz>();
            w = &f;
            f.chkRq[0]->setChecked(false);
            break;
        }
        case Which::PlanRows: {
            frmJxjhSz& f = ui::Instance<frmJxjhSz>();
            w = &f;
            f.TrvKc->ClickNode(f.TrvKc->Root(0));
            ASSERT_EQ(f.lstKc->Count(), 1);
            f.lstKc->ClickItem(f.lstKc->Item(0));
            f.kj->Box(1, 1)->click();
            f.txtLpJs->setText("2");
            break;
        }
        }
        ASSERT_TRUE(changed());
        ASSERT_TRUE(w->Unsaved());
        ui::msgtest::Clear();
    }

    // The change of openAndChange is shown.
    bool changed() {
        switch (GetParam()) {
        case Which::Restrictions: {
            QCheckBox* b = ui::Instance<frmSZ>().kjXk->Box(1, 1);
            return b && !b->isChecked();
        }
        case Which::Week:
            return !ui::Instance<frmJbSz>().chkRq[0]->isChecked();
        case Which::PlanRows:
            break;
        }
        frmJxjhSz& f = ui::Instance<frmJxjhSz>();
        QCheckBox* b = f.kj->Box(1, 1);
        return b && !b->isChecked() && f.txtLpJs->text() == "2";
    }

    // The window shows the other model as stored: its one weekday of two
    // morning periods, nothing forbidden, no plan row listed yet.
    bool showsOther() {
        switch (GetParam()) {
        case Which::Restrictions: {
            frmSZ& f = ui::Instance<frmSZ>();
            return f.kjXk->Count(1) == 2 && f.kjXk->Count(2) == 0 && f.kjXk->Encode().isEmpty();
        }
        case Which::Week: {
            frmJbSz& f = ui::Instance<frmJbSz>();
            return f.LblName->text() == "新课表" && f.chkRq[0]->isChecked() && f.txtSw[0]->text() == "2" &&
                   f.txtXw[0]->text() == "0" && !f.chkRq[1]->isChecked();
        }
        case Which::PlanRows:
            break;
        }
        frmJxjhSz& f = ui::Instance<frmJxjhSz>();
        return f.kj->Count(1) == 2 && f.kj->Count(2) == 0 && f.kj->Encode().isEmpty() &&
               f.lstKc->Count() == 0 && f.txtLpJs->text() == "0";
    }

    // What the window stores of a model.
    QString stored(const QString& model) {
        switch (GetParam()) {
        case Which::Restrictions:
            return Text("select group_concat(不排课节, '|') from sz_kc where xn_id=?", {model});
        case Which::Week:
            return Text("select group_concat(d, ',') from (select 上课日期 || ':' || 上午 as d from sz_xn_rq "
                        "where xn_id=? order by 上课日期)",
                        {model});
        case Which::PlanRows:
            break;
        }
        return Text("select group_concat(不排课节 || lpjs, '|') from sz_jxjh where xn_id=?", {model});
    }
    // What 确定 stores of the change.
    QString storedChange() const {
        switch (GetParam()) {
        case Which::Restrictions:
            return "1:1/";
        case Which::Week:
            return "2:4,3:4,4:4,5:4";
        case Which::PlanRows:
            break;
        }
        return "1:1/2";
    }

    void save() {
        ASSERT_TRUE(w);
        w->findChild<QPushButton*>("Cmdok")->click();
    }

    void bringForward(Forward how) {
        ASSERT_TRUE(w);
        if (how == Forward::Command) {
            ASSERT_TRUE(RunCommand(command()));
            return;
        }
        // another window takes the focus, then the user comes back
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QApplication::setActiveWindow(&elsewhere);
        w->activateWindow();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(w->isActiveWindow());
    }

    // Renames the current model in the model editor's logic (confirmed).
    void rename() {
        const sys::Result<QString> r = models::SaveModel(
            Cnn, models::EditMode::Change, xn,
            {"2026-2027", "1", "改名后的课表", QDate(2026, 9, 1), QDate(2027, 1, 20)}, [] { return true; });
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        ASSERT_EQ(S_PkName, "改名后的课表");
    }
    void chooseOther() { Choose("2027-2028", "2", "新课表"); }

    static void expectQuestion() {
        ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
        const ui::MsgRecord& r = ui::msgtest::Shown()[0];
        EXPECT_EQ(r.text, kit::kDiscardQuestion);
        EXPECT_EQ(r.title, "敬告");
        EXPECT_EQ(r.style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    }

    QString other, course, plan;
    QPointer<kit::ModelWindow> w;
};

TEST_P(ModelChange, ARenameOfTheModelKeepsTheChangesWithoutAQuestion) {
    openAndChange();
    const QString before = stored(xn);
    rename();
    for (Forward how : {Forward::Command, Forward::Activation}) {
        bringForward(how);
        EXPECT_TRUE(ui::msgtest::Shown().empty()) << ui::msgtest::LastText().toStdString();
        EXPECT_TRUE(changed());
        EXPECT_TRUE(w->Unsaved());
    }
    if (GetParam() == Which::Week) { // the names shown follow the rename
        EXPECT_EQ(ui::Instance<frmJbSz>().LblName->text(), "改名后的课表");
        EXPECT_EQ(ui::Instance<frmJbSz>().LblXn->text(), "2026-2027");
    }
    // 确定 writes into the renamed model
    EXPECT_EQ(stored(xn), before);
    save();
    EXPECT_EQ(stored(xn), storedChange());
    EXPECT_FALSE(w->Unsaved());
}

TEST_P(ModelChange, AnotherModelAsksOnceAndDiscardingShowsTheNewModel) {
    const QString mine = stored(xn), theirs = stored(other);
    for (Forward how : {Forward::Command, Forward::Activation}) {
        SCOPED_TRACE(how == Forward::Command ? "command" : "activation");
        Choose("2026-2027", "1", "主课表");
        openAndChange();
        chooseOther();
        ui::msgtest::QueueAnswer(ui::vbYes); // 放弃
        bringForward(how);
        expectQuestion();
        EXPECT_FALSE(changed());
        EXPECT_TRUE(showsOther());
        EXPECT_FALSE(w->Unsaved());
        EXPECT_EQ(w->ShownModelId(), other);
        // asked once: coming back again changes nothing
        ui::msgtest::Clear();
        bringForward(Forward::Command);
        bringForward(Forward::Activation);
        EXPECT_TRUE(ui::msgtest::Shown().empty()) << ui::msgtest::LastText().toStdString();
        EXPECT_TRUE(showsOther());
        w->close();
        Settle();
    }
    EXPECT_EQ(stored(xn), mine);
    EXPECT_EQ(stored(other), theirs);
}

TEST_P(ModelChange, KeepingStaysOnTheOldModelAndItsSaveRefuses) {
    openAndChange();
    const QString mine = stored(xn), theirs = stored(other);
    chooseOther();
    ui::msgtest::QueueAnswer(ui::vbNo);
    bringForward(Forward::Command);
    expectQuestion();
    EXPECT_TRUE(changed());
    EXPECT_EQ(w->ShownModelId(), xn);
    // asked once per change of model
    ui::msgtest::Clear();
    bringForward(Forward::Activation);
    bringForward(Forward::Command);
    EXPECT_TRUE(ui::msgtest::Shown().empty()) << ui::msgtest::LastText().toStdString();
    EXPECT_TRUE(changed());
    // 确定 writes into neither model and says why
    save();
    EXPECT_EQ(ui::msgtest::LastText(), kit::kModelKept);
    EXPECT_EQ(ui::msgtest::Shown().back().title, "提示");
    EXPECT_EQ(stored(xn), mine);
    EXPECT_EQ(stored(other), theirs);
    EXPECT_TRUE(changed());
    // the old model chosen again: 确定 saves the kept changes into it
    Choose("2026-2027", "1", "主课表");
    ui::msgtest::Clear();
    save();
    EXPECT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_NE(ui::msgtest::LastText(), kit::kModelKept);
    EXPECT_EQ(stored(xn), storedChange());
    EXPECT_EQ(stored(other), theirs);
}

TEST_P(ModelChange, TheQuestionAtASaveDiscardsOrKeeps) {
    openAndChange();
    const QString theirs = stored(other);
    chooseOther();
    // 确定 itself meets the change first: kept, nothing is written
    ui::msgtest::QueueAnswer(ui::vbNo);
    save();
    ASSERT_EQ(ui::msgtest::Shown().size(), 2u);
    EXPECT_EQ(ui::msgtest::Shown()[0].text, kit::kDiscardQuestion);
    EXPECT_EQ(ui::msgtest::Shown()[1].text, kit::kModelKept);
    EXPECT_TRUE(changed());
    EXPECT_EQ(stored(other), theirs);
    // a later change of model asks again; 放弃 at 确定 loads it and saves nothing
    const QString third = AddModel("2028-2029", "1", "第三");
    AddDay(1, 2, 0, 0, third);
    const QString thirds = stored(third);
    Choose("2028-2029", "1", "第三");
    ui::msgtest::Clear();
    ui::msgtest::QueueAnswer(ui::vbYes);
    save();
    expectQuestion();
    EXPECT_FALSE(changed());
    EXPECT_EQ(w->ShownModelId(), third);
    EXPECT_EQ(stored(third), thirds);
}

TEST_P(ModelChange, TheModelDeletedAsksToo) {
    openAndChange();
    ASSERT_TRUE(models::DeleteModel(Cnn, xn, "the model").ok());
    ui::msgtest::QueueAnswer(ui::vbYes);
    bringForward(Forward::Activation); // (the menu commands ask for a model first)
    ASSERT_FALSE(ui::msgtest::Shown().empty());
    EXPECT_EQ(ui::msgtest::Shown()[0].text, kit::kDiscardQuestion);
    EXPECT_FALSE(changed());
    EXPECT_TRUE(w->ShownModelId().isEmpty());
    // without a model the window says so (under "警告") instead of showing one
    EXPECT_EQ(ui::msgtest::Shown().back().text, school::NoModelChosenMessage());
    EXPECT_EQ(ui::msgtest::Shown().back().title, "警告");
}

TEST_P(ModelChange, WithoutChangesAnotherModelLoadsWithoutAQuestion) {
    ASSERT_TRUE(RunCommand(command()));
    switch (GetParam()) {
    case Which::Restrictions:
        w = &ui::Instance<frmSZ>();
        break;
    case Which::Week:
        w = &ui::Instance<frmJbSz>();
        break;
    case Which::PlanRows:
        w = &ui::Instance<frmJxjhSz>();
        break;
    }
    ASSERT_FALSE(w->Unsaved());
    chooseOther();
    bringForward(Forward::Activation);
    EXPECT_TRUE(ui::msgtest::Shown().empty()) << ui::msgtest::LastText().toStdString();
    EXPECT_TRUE(showsOther());
    EXPECT_EQ(w->ShownModelId(), other);
}

INSTANTIATE_TEST_SUITE_P(Windows, ModelChange,
                         ::testing::Values(Which::Restrictions, Which::Week, Which::PlanRows),
                         [](const ::testing::TestParamInfo<Which>& i) {
                             switch (i.param) {
                             case Which::Restrictions:
                                 return std::string("Restrictions");
                             case Which::Week:
                                 return std::string("Week");
                             case Which::PlanRows:
                                 break;
                             }
                             return std::string("PlanRows");
                         });

// What counts as a change not saved: any tick of a grid, any field, count or
// expectation; a change undone again does not count.
class UnsavedChanges : public ConstraintsTest {
  protected:
    void SetUp() override {
        ConstraintsTest::SetUp();
        AddWeek(5, 4, 4, 1);
    }
};

TEST_F(UnsavedChanges, EveryEditCountsAndAnUndoneOneDoesNot) {
    struct Case {
        const char* what;
        const char* command;
        std::function<kit::ModelWindow*()> window;
        std::function<void(kit::ModelWindow*)> edit, undo;
    };
    auto sz = [] { return static_cast<kit::ModelWindow*>(&ui::Instance<frmSZ>()); };
    auto jb = [] { return static_cast<kit::ModelWindow*>(&ui::Instance<frmJbSz>()); };
    auto jx = [] { return static_cast<kit::ModelWindow*>(&ui::Instance<frmJxjhSz>()); };
    auto SZ = [](kit::ModelWindow* w) { return static_cast<frmSZ*>(w); };
    auto JB = [](kit::ModelWindow* w) { return static_cast<frmJbSz*>(w); };
    auto JX = [](kit::ModelWindow* w) { return static_cast<frmJxjhSz*>(w); };
    const Case cases[] = {
        {"course grid", "M_Xk", sz, [&](auto* w) { SZ(w)->kjXk->Box(2, 3)->click(); },
         [&](auto* w) { SZ(w)->kjXk->Box(2, 3)->click(); }},
        // a header opens unticked: its first click ticks a row already ticked
        {"teacher grid by its header", "M_Jsxd", sz,
         [&](auto* w) {
             SZ(w)->kjJs->Header(4)->click();
             SZ(w)->kjJs->Header(4)->click();
         },
         [&](auto* w) { SZ(w)->kjJs->Header(4)->click(); }},
        {"同时排班数", "M_Xk", sz, [&](auto* w) { SZ(w)->txtBs->setText("3"); },
         [&](auto* w) { SZ(w)->txtBs->setText("0"); }},
        {"课节连排", "M_Jsxd", sz, [&](auto* w) { SZ(w)->chkJsLp->setChecked(true); },
         [&](auto* w) { SZ(w)->chkJsLp->setChecked(false); }},
        {"a period count", "M_Jbsz", jb, [&](auto* w) { JB(w)->txtXw[2]->setText("3"); },
         [&](auto* w) { JB(w)->txtXw[2]->setText("4"); }},
        {"a weekday", "M_Jbsz", jb, [&](auto* w) { JB(w)->chkRq[6]->setChecked(true); },
         [&](auto* w) { JB(w)->chkRq[6]->setChecked(false); }},
        {"理科", "M_Qw", jb, [&](auto* w) { JB(w)->OptLk[0]->setChecked(true); },
         [&](auto* w) { JB(w)->OptLk[2]->setChecked(true); }},
        {"节数", "M_Qw", jb, [&](auto* w) { JB(w)->txtJs->setText("5"); },
         [&](auto* w) { JB(w)->txtJs->setText("2"); }},
        {"plan grid by 整周全排", "M_Kcxd", jx,
         [&](auto* w) {
             JX(w)->kj->chkZZ()->click();
             JX(w)->kj->chkZZ()->click();
         },
         [&](auto* w) { JX(w)->kj->chkZZ()->click(); }},
        {"每周连排次数", "M_Kcxd", jx, [&](auto* w) { JX(w)->txtlpcs->setText("1"); },
         [&](auto* w) { JX(w)->txtlpcs->setText("0"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(RunCommand(c.command));
        kit::ModelWindow* w = c.window();
        EXPECT_FALSE(w->Unsaved());
        c.edit(w);
        EXPECT_TRUE(w->Unsaved());
        c.undo(w);
        EXPECT_FALSE(w->Unsaved());
        w->close();
        Settle();
    }
    EXPECT_TRUE(ui::msgtest::Shown().empty()) << ui::msgtest::LastText().toStdString();
}

// Loading another model empties 学科设置's fields and grids, then lists the
// courses again, whose first course is shown by its click: what the load
// itself empties is no input of the user's, so that click asks nothing and
// the first course shows as the new model stores it.
TEST_F(UnsavedChanges, AModelLoadAsksNothingAboutWhatTheLoadItselfEmpties) {
    const QString course = AddCourse("数学");
    const QString other = AddModel("2027-2028", "2", "新课表");
    AddDay(1, 2, 0, 0, other);
    Cnn.Execute("insert into sz_kc (id, kc_id, xn_id, 不排课节, 同时排班数, 连上节数, 优先级) values "
                "('{a}', ?, ?, '1:3/', 3, 0, 25)",
                {course, xn});
    Cnn.Execute("insert into sz_kc (id, kc_id, xn_id, 不排课节, 同时排班数, 连上节数, 优先级) values "
                "('{b}', ?, ?, '1:2/', 5, 0, 30)",
                {course, other});
    ASSERT_TRUE(RunCommand("M_Xk"));
    frmSZ& f = ui::Instance<frmSZ>();
    ASSERT_EQ(f.txtBs->text(), "3"); // the first course, as stored
    ASSERT_EQ(f.kjXk->Encode(), "1:3/");
    ASSERT_FALSE(f.Unsaved());
    Choose("2027-2028", "2", "新课表");
    ASSERT_TRUE(RunCommand("M_Xk"));
    EXPECT_TRUE(ui::msgtest::Shown().empty()) << ui::msgtest::LastText().toStdString();
    EXPECT_EQ(f.ShownModelId(), other);
    EXPECT_EQ(ui::ListView::TagText(f.lstXk->SelectedItem()), course);
    EXPECT_EQ(f.txtBs->text(), "5");
    EXPECT_EQ(f.txtYsj->text(), "30");
    EXPECT_EQ(f.kjXk->Encode(), "1:2/");
    EXPECT_FALSE(f.Unsaved());
    f.close();
    Settle();
}

// The week window kept on its old model: 期望条件设置 does not read the old
// model's expectations over the kept ones.
TEST_F(UnsavedChanges, KeptExpectationsStayThroughTheTabProcedure) {
    ASSERT_TRUE(RunCommand("M_Qw"));
    frmJbSz& f = ui::Instance<frmJbSz>();
    f.txtJs->setText("7");
    AddModel("2027-2028", "2", "新课表");
    Choose("2027-2028", "2", "新课表");
    ui::msgtest::QueueAnswer(ui::vbNo);
    ASSERT_TRUE(RunCommand("M_Qw"));
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::LastText(), kit::kDiscardQuestion);
    EXPECT_EQ(f.txtJs->text(), "7");
    EXPECT_EQ(f.LblName->text(), "主课表");
    f.close();
    Settle();
}

} // namespace
