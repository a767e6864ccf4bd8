// The save use cases of the constraint windows, without any window: the
// restrictions of courses, teachers and classes, of plan rows, the weekdays
// and the expectations of a model, each a table of what is shown and the
// outcome and rows it gives.
#include "constraints/PlanRestrictions.h"
#include "masterdata/TeachingPlan.h"
#include "constraints/Restrictions.h"
#include "tests/support/SchoolRows.h"
#include "constraints/WeekStructure.h"
#include "school/Model.h"

#include "db/Recordset.h"

#include <gtest/gtest.h>

namespace {

using restriction::Entity;
using namespace schoolrows;

// Fixture for the save functions, run against the test database. SetUp adds model 甲 and keeps its
// id in xnId, so the checks can see that rows land on that model.
class Saves : public testdb::DbTest {
  protected:
    void SetUp() override {
        testdb::DbTest::SetUp();
        // key names this model. gone names 乙, which is never added, so Find(gone) always fails.
        xnId = Add(Model{"2026-2027", "1", "甲"});
    }
    // Runs a one-value query and reads the result as an int. Parameters default to none, for
    // queries without placeholders.
    int Count(const QString& sql, const db::Params& p = {}) { return Cnn.Scalar(sql, p).toInt(); }
    // The model a window saves into, as the current model's names find it.
    sys::Result<week::ModelTarget> Find(const school::ModelKey& k) {
        // On success this pairs the stored model id with ModelName(k). On failure From(m) carries
        // FindModel's refusal over into the target's result type, and the tests expect that
        // refusal's message with focus "(model)".
        const sys::Result<school::Model> m = school::FindModel(Cnn, k);
        return m ? sys::Result<week::ModelTarget>::Done({m.value().id, school::ModelName(k)})
                 : sys::Result<week::ModelTarget>::From(m);
    }
    // A model the window found, deleted since by another program.
    static sys::Result<week::ModelTarget> Deleted() {
        // The lookup succeeds, but the id "{deleted}" matches no stored model. The save therefore
        // finds it missing only when it writes, and reports gone() with 丙's name and focus "".
        return sys::Result<week::ModelTarget>::Done(
            {"{deleted}", school::ModelName({"2026-2027", "1", "丙"})});
    }

    const school::ModelKey key{"2026-2027", "1", "甲"};
    const school::ModelKey gone{"2026-2027", "1", "乙"};
    QString xnId;
};

// One expected result: its kind, message and focus. Message and focus are UTF-8 literals, and an
// empty focus means no field is named.
struct Outcome {
    sys::ResultKind kind;
    const char* message;
    const char* focus;
};

// All three parts are compared, so a right kind with a wrong message or focus still fails.
void ExpectOutcome(const sys::Status& r, const Outcome& o) {
    EXPECT_EQ(r.kind(), o.kind);
    EXPECT_EQ(r.message(), QString::fromUtf8(o.message));
    EXPECT_EQ(r.focus(), QString::fromUtf8(o.focus));
}

// All cases share one database and run in order, so the row counts accumulate. Every refused case
// expects the tables unchanged, "two courses" brings sz_kc to 2, and "a teacher" then leaves sz_kc
// at 2 and adds 1 to sz_js.
TEST_F(Saves, RestrictionsOfSelectedEntities) {
    const QString kc1 = Add(Course{"语文"}), kc2 = Add(Course{"数学"});
    const QString js = Add(Teacher{"张三"});
    restriction::Fields courseFields;
    // With tongshi "2" and an empty priority, the fields pass validation. The two bad copies
    // change one field each, so each refusal names one field: tongshi "x" names txtBs, and
    // lianshang "-1" names txtLsJs.
    courseFields.tongshi = "2";
    courseFields.youxian = "";
    restriction::Fields badBs = courseFields, badLs = courseFields;
    badBs.tongshi = "x";
    badLs.lianshang = "-1";
    const ListedRow yuwen{kc1, "语文"}, shuxue{kc2, "数学"}, zhangsan{js, "张三"};
    // Braced ids that no stored row has, standing for records deleted after the window listed
    // them.
    const ListedRow goneCourse{"{no-course}", "物理"}, goneTeacher{"{no-teacher}", "赵强"};
    const ListedRow goneClass{"{no-class}", "高一1班"};
    const char* modelGone =
        "排课模型“丙”（2026-2027学年 第1学期）\n已在其他窗口或另一个程序中被删除，本次没有保存任何数据。";
    // In entry, the first number is how many rows were listed, followed by the selected rows, the
    // encoded periods and the fields.
    struct Case {
        const char* what;
        Entity e;
        sys::Result<week::ModelTarget> model;
        restriction::Entry entry;
        Outcome out;
        int kcRows, jsRows;
        bool gone = false;
    };
    // "no course selected" uses Find(gone) yet still gets the selection refusal, so the empty
    // selection is refused before the model is looked up. "a course deleted" shows that one
    // missing record stops the write for 语文 too.
    const Case cases[] = {
        {"empty list",
         Entity::Course,
         Find(key),
         {0, {}, "", courseFields},
         {sys::ResultKind::Refused, "请先选择学科!", ""},
         0,
         0},
        {"empty teacher list",
         Entity::Teacher,
         Find(key),
         {0, {}, "", {}},
         {sys::ResultKind::Refused, "请先选择教师!", ""},
         0,
         0},
        {"bad 同时排班数",
         Entity::Course,
         Find(key),
         {2, {yuwen}, "", badBs},
         {sys::ResultKind::Refused, "请输入合法的数据!", "txtBs"},
         0,
         0},
        {"bad 连上节数",
         Entity::Course,
         Find(key),
         {2, {yuwen}, "", badLs},
         {sys::ResultKind::Refused, "请输入合法的数据!", "txtLsJs"},
         0,
         0},
        // listed but none selected: nothing to write onto, so nothing is said saved
        {"no course selected",
         Entity::Course,
         Find(gone),
         {2, {}, "1:1/", courseFields},
         {sys::ResultKind::Refused, "请先选择学科!", ""},
         0,
         0},
        {"no teacher selected",
         Entity::Teacher,
         Find(key),
         {2, {}, "1:1/", {}},
         {sys::ResultKind::Refused, "请先选择教师!", ""},
         0,
         0},
        {"no class selected",
         Entity::Class,
         Find(key),
         {2, {}, "1:1/", {}},
         {sys::ResultKind::Refused, "请先选择班级!", ""},
         0,
         0},
        {"model not found",
         Entity::Course,
         Find(gone),
         {2, {yuwen}, "", courseFields},
         {sys::ResultKind::Refused,
          "找不到排课模型“乙”（2026-2027学年 "
          "第1学期），它可能已被删除或改名，请重新选择排课模型。未保存任何数据。",
          "(model)"},
         0,
         0},
        {"model deleted since it was found",
         Entity::Course,
         Deleted(),
         {2, {yuwen}, "1:1/", courseFields},
         {sys::ResultKind::Refused, modelGone, ""},
         0,
         0,
         true},
        {"a course deleted: nothing written for the other either",
         Entity::Course,
         Find(key),
         {2, {yuwen, goneCourse}, "1:1/", courseFields},
         {sys::ResultKind::Refused, "学科“物理”\n已在其他窗口或另一个程序中被删除，本次没有保存任何数据。",
          ""},
         0,
         0,
         true},
        {"a teacher deleted",
         Entity::Teacher,
         Find(key),
         {1, {goneTeacher}, "2:3/", {}},
         {sys::ResultKind::Refused, "教师“赵强”\n已在其他窗口或另一个程序中被删除，本次没有保存任何数据。",
          ""},
         0,
         0,
         true},
        {"a class deleted",
         Entity::Class,
         Find(key),
         {1, {goneClass}, "2:3/", {}},
         {sys::ResultKind::Refused, "班级“高一1班”\n已在其他窗口或另一个程序中被删除，本次没有保存任何数据。",
          ""},
         0,
         0,
         true},
        {"two courses",
         Entity::Course,
         Find(key),
         {2, {yuwen, shuxue}, "1:1/", courseFields},
         {sys::ResultKind::Done, "操作成功", ""},
         2,
         0},
        {"a teacher",
         Entity::Teacher,
         Find(key),
         {1, {zhangsan}, "2:3/", {}},
         {sys::ResultKind::Done, "操作成功", ""},
         2,
         1},
    };
    for (const Case& c : cases) {
        // Tags each failure with the case's name.
        SCOPED_TRACE(c.what);
        const sys::Status r = restriction::SaveSelected(Cnn, c.e, c.model, c.entry);
        ExpectOutcome(r, c.out);
        EXPECT_EQ(r.gone(), c.gone);
        EXPECT_EQ(Count("select count(*) from sz_kc"), c.kcRows);
        EXPECT_EQ(Count("select count(*) from sz_js"), c.jsRows);
        // Every class case is refused, so sz_bj stays empty throughout.
        EXPECT_EQ(Count("select count(*) from sz_bj"), 0);
    }
    // an empty priority is stored as the no-limit value
    EXPECT_EQ(Cnn.Scalar("select 优先级 from sz_kc where kc_id=?", {kc1}).toString(), "1000");
    // Stored by "two courses", which carried "1:1/".
    EXPECT_EQ(Cnn.Scalar("select 不排课节 from sz_kc where kc_id=?", {kc2}).toString(), "1:1/");
    // The teacher row belongs to the model that Find(key) located.
    EXPECT_EQ(Cnn.Scalar("select xn_id from sz_js where js_id=?", {js}).toString(), xnId);
    // a save over stored rows that meets a record gone keeps them as they were
    const sys::Status gone = restriction::SaveSelected(Cnn, Entity::Course, Find(key),
                                                       {2, {shuxue, goneCourse}, "", courseFields});
    EXPECT_TRUE(gone.gone());
    // The entry carried "", yet 数学 keeps "1:1/". The row that was still there was not rewritten,
    // because another selected row was gone.
    EXPECT_EQ(Cnn.Scalar("select 不排课节 from sz_kc where kc_id=?", {kc2}).toString(), "1:1/");
}

TEST_F(Saves, RestrictionsOfPlanRows) {
    // Both plan rows hang on model xnId with 4 periods, with class, course and teacher left as
    // empty Variants.
    const QString p1 = Add(Plan{Variant(), Variant(), Variant(), xnId, 4});
    const QString p2 = Add(Plan{Variant(), Variant(), Variant(), xnId, 4});
    const ListedRow r1{p1, PlanRowName("高一1班", "数学", "赵强")},
        r2{p2, PlanRowName("高一1班", "语文", "")};
    const ListedRow goneRow{"{no-plan}", PlanRowName("高一2班", "数学", "赵强")};
    struct Case {
        const char* what;
        sys::Result<week::ModelTarget> model;
        // After the rows and the encoded periods come the periods per run, then the runs per week.
        plan::RowsEntry entry;
        Outcome out;
        int rows;
        bool gone = false;
    };
    const Case cases[] = {
        {"empty list", Find(key), {0, {}, "", "", ""}, {sys::ResultKind::Refused, "请先选择学科!", ""}, 0},
        {"bad 每次连排节数",
         Find(key),
         {2, {r1}, "", "a", "x"},
         {sys::ResultKind::Refused, "请输入合法的数据!", "txtLpJs"},
         0},
        {"bad 每周连排次数",
         Find(key),
         {2, {r1}, "", "2", "100"},
         {sys::ResultKind::Refused, "请输入合法的数据!", "txtlpcs"},
         0},
        // listed but none selected: nothing to write onto, so nothing is said saved
        {"none selected",
         Find(gone),
         {2, {}, "1:1/", "2", "1"},
         {sys::ResultKind::Refused, "请先选择学科!", ""},
         0},
        {"model not found",
         Find(gone),
         {2, {r1}, "1:1/", "2", "1"},
         {sys::ResultKind::Refused,
          "找不到排课模型“乙”（2026-2027学年 "
          "第1学期），它可能已被删除或改名，请重新选择排课模型。未保存任何数据。",
          "(model)"},
         0},
        {"model deleted since it was found",
         Deleted(),
         {2, {r1}, "1:1/", "2", "1"},
         {sys::ResultKind::Refused,
          "排课模型“丙”（2026-2027学年 第1学期）\n已在其他窗口或另一个程序中被删除，本次没有保存任何数据。",
          ""},
         0,
         true},
        {"a plan row deleted: nothing written for the other either",
         Find(key),
         {2, {r1, goneRow}, "1:1/", "2", "1"},
         {sys::ResultKind::Refused,
          "教学计划“高一2班 数学 赵强”\n已在其他窗口或另一个程序中被删除，本次没有保存任何数据。", ""},
         0,
         true},
        {"two rows", Find(key), {2, {r1, r2}, "1:1/", "2", ""}, {sys::ResultKind::Done, "操作成功", ""}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const sys::Status r = plan::SaveRows(Cnn, c.model, c.entry);
        ExpectOutcome(r, c.out);
        EXPECT_EQ(r.gone(), c.gone);
        // Every refused case leaves sz_jxjh empty. Only "two rows" writes, and it writes both
        // rows.
        EXPECT_EQ(Count("select count(*) from sz_jxjh"), c.rows);
    }
    // "two rows" gave the runs per week as "", and it is stored as 0 next to lpjs 2.
    EXPECT_EQ(
        Count("select count(*) from sz_jxjh where jxjh_id=? and lpjs=2 and lpcs=0 and 不排课节='1:1/'", {p2}),
        1);
    EXPECT_EQ(r2.name, "教学计划“高一1班 语文”");
}

TEST_F(Saves, Weekdays) {
    // A default Week has no day chosen, which draws the day refusal. In bad, day 2's count "13" is
    // refused with focus txtXw(2).
    week::Week none;
    week::Week bad = week::ProposedWeek();
    bad[2].xw = "13";
    struct Case {
        const char* what;
        school::ModelKey model;
        week::Week w;
        Outcome out;
        int rows;
    };
    const Case cases[] = {
        {"no day", key, none, {sys::ResultKind::Refused, "请先选中上课日期!", ""}, 0},
        {"a bad count", key, bad, {sys::ResultKind::Refused, "请输入合法的数据!", "txtXw(2)"}, 0},
        {"model not found",
         gone,
         week::ProposedWeek(),
         {sys::ResultKind::Refused,
          "找不到排课模型“乙”（2026-2027学年 "
          "第1学期），它可能已被删除或改名，请重新选择排课模型。未保存任何数据。",
          "(model)"},
         0},
        {"first save", key, week::ProposedWeek(), {sys::ResultKind::Done, "添加成功", ""}, 5},
        {"second save", key, week::ProposedWeek(), {sys::ResultKind::Done, "更新成功", ""}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The save takes Find's result as it is, so a failed lookup arrives as a refusal already
        // made.
        ExpectOutcome(week::SaveWeek(Cnn, Find(c.model), c.w), c.out);
        // The first save answers 添加成功 and the second 更新成功, with 5 rows after each. The second save
        // replaces the days rather than adding to them.
        EXPECT_EQ(Count("select count(*) from sz_xn_rq where xn_id=?", {xnId}), c.rows);
    }
    // the model deleted since the window found it: nothing is written for it
    const sys::Status gone = week::SaveWeek(Cnn, Deleted(), week::ProposedWeek());
    EXPECT_TRUE(gone.gone());
    EXPECT_EQ(
        gone.message(),
        "排课模型“丙”（2026-2027学年 第1学期）\n已在其他窗口或另一个程序中被删除，本次没有保存任何数据。");
    // The count over the whole table stays at the 5 rows of model 甲, so nothing went in under the
    // deleted id.
    EXPECT_EQ(Count("select count(*) from sz_xn_rq"), 5);
}

TEST_F(Saves, Expectations) {
    // A default Expect passes validation. In bad, jieshu "两" is not digits, which draws focus
    // txtJs.
    week::Expect e;
    week::Expect bad;
    bad.jieshu = "两";
    struct Case {
        const char* what;
        sys::Result<week::ModelTarget> model;
        week::Expect e;
        Outcome out;
        bool gone = false;
    };
    const Case cases[] = {
        {"a bad count", Find(key), bad, {sys::ResultKind::Refused, "请输入合法的数据!", "txtJs"}},
        {"model not found",
         Find(gone),
         e,
         {sys::ResultKind::Refused,
          "找不到排课模型“乙”（2026-2027学年 "
          "第1学期），它可能已被删除或改名，请重新选择排课模型。未保存任何数据。",
          "(model)"}},
        {"model deleted since it was found",
         Deleted(),
         e,
         {sys::ResultKind::Refused,
          "排课模型“丙”（2026-2027学年 第1学期）\n已在其他窗口或另一个程序中被删除，本次没有保存任何数据。",
          ""},
         true},
        {"first save", Find(key), e, {sys::ResultKind::Done, "添加成功", ""}},
        {"second save", Find(key), e, {sys::ResultKind::Done, "更新成功", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const sys::Status r = week::SaveExpect(Cnn, c.model, c.e);
        ExpectOutcome(r, c.out);
        EXPECT_EQ(r.gone(), c.gone);
    }
    // One row for the model after two successful saves, so the second save updated the row.
    EXPECT_EQ(Count("select count(*) from sz_qw where xn_id=?", {xnId}), 1);
    // The table holds only that row, so neither refused model left a row behind.
    EXPECT_EQ(Count("select count(*) from sz_qw"), 1);
}

} // namespace
