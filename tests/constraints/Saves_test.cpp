// The save use cases of the constraint windows, without any window: the
// restrictions of courses, teachers and classes, of plan rows, the weekdays
// and the expectations of a model, each a table of what is shown and the
// outcome and rows it gives.
#include "constraints/PlanRestrictions.h"
#include "constraints/Restrictions.h"
#include "tests/support/SchoolRows.h"
#include "constraints/WeekStructure.h"
#include "school/Model.h"

#include "db/Recordset.h"

#include <gtest/gtest.h>

namespace {

using restriction::Entity;
using namespace schoolrows;

class Saves : public testdb::DbTest {
  protected:
    void SetUp() override {
        testdb::DbTest::SetUp();
        xnId = Add(Model{"2026-2027", "1", "甲"});
    }
    int Count(const QString& sql, const db::Params& p = {}) { return Cnn.Scalar(sql, p).toInt(); }
    // The model a window saves into, as the current model's names find it.
    sys::Result<QString> Find(const school::ModelKey& k) {
        const sys::Result<school::Model> m = school::FindModel(Cnn, k);
        return m ? sys::Result<QString>::Done(m.value().id) : sys::Result<QString>::From(m);
    }

    const school::ModelKey key{"2026-2027", "1", "甲"};
    const school::ModelKey gone{"2026-2027", "1", "乙"};
    QString xnId;
};

struct Outcome {
    sys::ResultKind kind;
    const char* message;
    const char* focus;
};

void ExpectOutcome(const sys::Status& r, const Outcome& o) {
    EXPECT_EQ(r.kind(), o.kind);
    EXPECT_EQ(r.message(), QString::fromUtf8(o.message));
    EXPECT_EQ(r.focus(), QString::fromUtf8(o.focus));
}

TEST_F(Saves, RestrictionsOfSelectedEntities) {
    const QString kc1 = Add(Course{"语文"}), kc2 = Add(Course{"数学"});
    const QString js = Add(Teacher{"张三"});
    restriction::Fields courseFields;
    courseFields.tongshi = "2";
    courseFields.youxian = "";
    restriction::Fields badBs = courseFields, badLs = courseFields;
    badBs.tongshi = "x";
    badLs.lianshang = "-1";
    struct Case {
        const char* what;
        Entity e;
        school::ModelKey model;
        restriction::Entry entry;
        Outcome out;
        int kcRows, jsRows;
    };
    const Case cases[] = {
        {"empty list",
         Entity::Course,
         key,
         {0, {}, "", courseFields},
         {sys::ResultKind::Refused, "请先选择学科!", ""},
         0,
         0},
        {"empty teacher list",
         Entity::Teacher,
         key,
         {0, {}, "", {}},
         {sys::ResultKind::Refused, "请先选择教师!", ""},
         0,
         0},
        {"bad 同时排班数",
         Entity::Course,
         key,
         {2, {kc1}, "", badBs},
         {sys::ResultKind::Refused, "请输入合法的数据!", "txtBs"},
         0,
         0},
        {"bad 连上节数",
         Entity::Course,
         key,
         {2, {kc1}, "", badLs},
         {sys::ResultKind::Refused, "请输入合法的数据!", "txtLsJs"},
         0,
         0},
        {"none selected",
         Entity::Course,
         gone,
         {2, {}, "", courseFields},
         {sys::ResultKind::Done, "操作成功", ""},
         0,
         0},
        {"model gone",
         Entity::Course,
         gone,
         {2, {kc1}, "", courseFields},
         {sys::ResultKind::Refused,
          "找不到排课模型“乙”（2026-2027学年 "
          "第1学期），它可能已被删除或改名，请重新选择排课模型。未保存任何数据。",
          "(model)"},
         0,
         0},
        {"two courses",
         Entity::Course,
         key,
         {2, {kc1, kc2}, "1:1/", courseFields},
         {sys::ResultKind::Done, "操作成功", ""},
         2,
         0},
        {"a teacher",
         Entity::Teacher,
         key,
         {1, {js}, "2:3/", {}},
         {sys::ResultKind::Done, "操作成功", ""},
         2,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectOutcome(restriction::SaveSelected(Cnn, c.e, Find(c.model), c.entry), c.out);
        EXPECT_EQ(Count("select count(*) from sz_kc"), c.kcRows);
        EXPECT_EQ(Count("select count(*) from sz_js"), c.jsRows);
    }
    // an empty priority is stored as the no-limit value
    EXPECT_EQ(Cnn.Scalar("select 优先级 from sz_kc where kc_id=?", {kc1}).toString(), "1000");
    EXPECT_EQ(Cnn.Scalar("select 不排课节 from sz_kc where kc_id=?", {kc2}).toString(), "1:1/");
    EXPECT_EQ(Cnn.Scalar("select xn_id from sz_js where js_id=?", {js}).toString(), xnId);
}

TEST_F(Saves, RestrictionsOfPlanRows) {
    const QString p1 = Add(Plan{Variant(), Variant(), Variant(), xnId, 4});
    const QString p2 = Add(Plan{Variant(), Variant(), Variant(), xnId, 4});
    struct Case {
        const char* what;
        school::ModelKey model;
        plan::RowsEntry entry;
        Outcome out;
        int rows;
    };
    const Case cases[] = {
        {"empty list", key, {0, {}, "", "", ""}, {sys::ResultKind::Refused, "请先选择学科!", ""}, 0},
        {"bad 每次连排节数",
         key,
         {2, {p1}, "", "a", "x"},
         {sys::ResultKind::Refused, "请输入合法的数据!", "txtLpJs"},
         0},
        {"bad 每周连排次数",
         key,
         {2, {p1}, "", "2", "100"},
         {sys::ResultKind::Refused, "请输入合法的数据!", "txtlpcs"},
         0},
        {"none selected", gone, {2, {}, "1:1/", "2", "1"}, {sys::ResultKind::Done, "操作成功", ""}, 0},
        {"model gone",
         gone,
         {2, {p1}, "1:1/", "2", "1"},
         {sys::ResultKind::Refused,
          "找不到排课模型“乙”（2026-2027学年 "
          "第1学期），它可能已被删除或改名，请重新选择排课模型。未保存任何数据。",
          "(model)"},
         0},
        {"two rows", key, {2, {p1, p2}, "1:1/", "2", ""}, {sys::ResultKind::Done, "操作成功", ""}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectOutcome(plan::SaveRows(Cnn, Find(c.model), c.entry), c.out);
        EXPECT_EQ(Count("select count(*) from sz_jxjh"), c.rows);
    }
    EXPECT_EQ(
        Count("select count(*) from sz_jxjh where jxjh_id=? and lpjs=2 and lpcs=0 and 不排课节='1:1/'", {p2}),
        1);
}

TEST_F(Saves, Weekdays) {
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
        {"model gone",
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
        ExpectOutcome(week::SaveWeek(Cnn, Find(c.model), c.w), c.out);
        EXPECT_EQ(Count("select count(*) from sz_xn_rq where xn_id=?", {xnId}), c.rows);
    }
}

TEST_F(Saves, Expectations) {
    week::Expect e;
    week::Expect bad;
    bad.jieshu = "两";
    struct Case {
        const char* what;
        week::Expect e;
        Outcome out;
    };
    const Case cases[] = {
        {"a bad count", bad, {sys::ResultKind::Refused, "请输入合法的数据!", "txtJs"}},
        {"first save", e, {sys::ResultKind::Done, "添加成功", ""}},
        {"second save", e, {sys::ResultKind::Done, "更新成功", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectOutcome(week::SaveExpect(Cnn, xnId, c.e), c.out);
    }
    EXPECT_EQ(Count("select count(*) from sz_qw where xn_id=?", {xnId}), 1);
}

} // namespace
