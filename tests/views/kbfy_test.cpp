// Model reuse: the copy of a model's plan and settings into a plan-less
// model, in one transaction, and the window "课表复用" around it.
#include "tests/views/QuerySchool.h"
#include "views/windows/ViewsCommands.h"

#include "shell/Commands.h"
#include "views/ModelCopy.h"
#include "views/windows/frmKbFy.h"
#include "sys/Guid.h"
#include "ui/Forms.h"
#include "ui/ListView.h"
#include "ui/MsgBox.h"

#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using CopyResult = sys::Result<modelcopy::Copied>;

// The source: the query school with a restriction on one plan row, a row in
// every settings table and a course priority.
class ModelReuse : public QuerySchool {
  protected:
    void SetUp() override {
        QuerySchool::SetUp();
        SetQw("尽量上午排课", "无限制", 4);
        Cnn.Execute("insert into sz_jxjh (id, jxjh_id, xn_id, 不排课节, lpjs, lpcs) values (?,?,?,?,2,1)",
                    {CreateGUIDEx(), p1, xn, "1:1\t2/"});
        Cnn.Execute("insert into sz_bj (id, bj_id, xn_id, 不排课节) values (?,?,?,?)",
                    {CreateGUIDEx(), c1, xn, "5:8/"});
        Cnn.Execute("insert into sz_js (id, js_id, xn_id, 不排课节, 是否连排) values (?,?,?,?,1)",
                    {CreateGUIDEx(), zhang, xn, "2:1/"});
        Cnn.Execute("insert into sz_kc (id, kc_id, xn_id, 不排课节, 同时排班数, 连上节数, 优先级) values "
                    "(?,?,?,?,2,1,7)",
                    {CreateGUIDEx(), yw, xn, "3:4/"});
        dest = AddModel("2026-2027", "2", "下学期");
    }
    int Count(const char* table, const QString& model) {
        return Cnn
            .Scalar(QStringLiteral("select count(*) from %1 where xn_id = ?").arg(QString::fromLatin1(table)),
                    {model})
            .toInt();
    }
    // Every row of the model's tables, ids left out, as text; one list per table.
    std::vector<QStringList> Snapshot(const QString& model) {
        std::vector<QStringList> out;
        for (const char* sql :
             {"select kc_id, bj_id, js_id, 每周课时 from info_jxjh where xn_id = ? order by kc_id, bj_id",
              "select 不排课节, lpjs, lpcs from sz_jxjh where xn_id = ? order by 不排课节",
              "select bj_id, 不排课节 from sz_bj where xn_id = ?",
              "select js_id, 不排课节, 是否连排 from sz_js where xn_id = ?",
              "select kc_id, 不排课节, 同时排班数, 连上节数, 优先级 from sz_kc where xn_id = ?",
              "select 文科, 理科, 是否隔天安排, 是否连排, 节数 from sz_qw where xn_id = ?",
              "select 上课日期, 上午, 下午, 晚上 from sz_xn_rq where xn_id = ? order by 上课日期"}) {
            db::Recordset rs = Cnn.Query(QString::fromUtf8(sql), {model});
            QStringList rows;
            for (; !rs.Eof(); rs.MoveNext()) {
                QStringList row;
                for (int i = 0; i < rs.FieldCount(); ++i)
                    row << (rs[i].isNull() ? "<null>" : rs[i].toString());
                rows << row.join('|');
            }
            out.push_back(rows);
        }
        return out;
    }
    int AllRows(const QString& model) {
        int n = 0;
        for (const char* t : {"info_jxjh", "sz_jxjh", "sz_bj", "sz_js", "sz_kc", "sz_qw", "sz_xn_rq"})
            n += Count(t, model);
        return n;
    }
    QString dest;
};

TEST_F(ModelReuse, CopiesPlanAndSettingsIntoAnEmptyModel) {
    const std::vector<QStringList> before = Snapshot(xn);
    const int kcbBefore = Cnn.Scalar("select count(*) from kcb").toInt();
    std::vector<double> steps;
    const CopyResult r = modelcopy::CopyModel(Cnn, xn, dest, [&](double v) { steps.push_back(v); });
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_EQ(r.message(), modelcopy::kDone);
    EXPECT_EQ(r.value().planRows, 4);
    EXPECT_EQ(r.value().kept, 0);

    // the source is unchanged; the destination has the same plan and settings,
    // but no course priority, no consecutive blocks and one restriction row
    // per plan row, empty where the source row had none
    EXPECT_EQ(Snapshot(xn), before);
    std::vector<QStringList> expected = before;
    expected[1] = QStringList{"|<null>|<null>", "|<null>|<null>", "|<null>|<null>", "1:1\t2/|<null>|<null>"};
    expected[4] = QStringList{"{yw}|3:4/|2|1|<null>"};
    expected[4].replaceInStrings("{yw}", yw);
    EXPECT_EQ(Snapshot(dest), expected);

    // new ids; every new restriction row points at a new plan row
    EXPECT_EQ(
        Cnn.Scalar("select count(*) from info_jxjh a join info_jxjh b on a.id = b.id where a.xn_id = ? and "
                   "b.xn_id = ?",
                   {xn, dest})
            .toInt(),
        0);
    EXPECT_EQ(
        Cnn.Scalar("select count(*) from sz_jxjh s join info_jxjh p on p.id = s.jxjh_id and p.xn_id = ? "
                   "where s.xn_id = ?",
                   {dest, dest})
            .toInt(),
        4);
    EXPECT_EQ(Cnn.Scalar("select count(distinct jxjh_id) from sz_jxjh where xn_id = ?", {dest}).toInt(), 4);
    EXPECT_EQ(
        Cnn.Scalar("select count(*) from sz_jxjh s join info_jxjh p on p.id = s.jxjh_id and p.xn_id = ? "
                   "where s.不排课节 = '1:1\t2/'",
                   {dest})
            .toInt(),
        1); // the restriction went with its plan row
    EXPECT_EQ(Cnn.Scalar("select length(id) from info_jxjh where xn_id = ?", {dest}).toInt(), 38);

    // no timetable rows come along
    EXPECT_EQ(Cnn.Scalar("select count(*) from kcb").toInt(), kcbBefore);
    EXPECT_EQ(Cnn.Scalar("select count(*) from kcb k join info_jxjh p on p.id = k.jxjh_id where p.xn_id = ?",
                         {dest})
                  .toInt(),
              0);

    // progress: 0, the four plan rows share 50, then 10 per settings table
    ASSERT_EQ(steps.size(), 1u + 4 + 1 + 1 + 1 + 1 + 5);
    EXPECT_DOUBLE_EQ(steps[0], 0);
    EXPECT_DOUBLE_EQ(steps[2], 25);
    EXPECT_DOUBLE_EQ(steps[4], 50);
    EXPECT_DOUBLE_EQ(steps[8], 90);
    EXPECT_DOUBLE_EQ(steps.back(), 100);
}

TEST_F(ModelReuse, ProgressSkipsSettingsTablesWithoutSourceRows) {
    Cnn.Execute("delete from sz_bj");
    Cnn.Execute("delete from info_jxjh where id = ?", {p4});
    std::vector<double> steps;
    ASSERT_TRUE(modelcopy::CopyModel(Cnn, xn, dest, [&](double v) { steps.push_back(v); }).ok());
    ASSERT_GE(steps.size(), 4u);
    EXPECT_DOUBLE_EQ(steps[1], 50.0 / 3);
    EXPECT_DOUBLE_EQ(steps[2], 100.0 / 3);
    EXPECT_DOUBLE_EQ(steps[3], 50);
    EXPECT_DOUBLE_EQ(steps.back(), 90);
}

TEST_F(ModelReuse, AFailingCopyLeavesNothingBehind) {
    // the weekdays are written last; refusing them must undo everything before
    Cnn.Execute(
        "create trigger refuse_days before insert on sz_xn_rq begin select raise(abort, '磁盘已满'); end");
    const CopyResult r = modelcopy::CopyModel(Cnn, xn, dest);
    EXPECT_TRUE(r.failed());
    EXPECT_TRUE(r.message().contains("磁盘已满"));
    EXPECT_EQ(AllRows(dest), 0);

    // a failed id is an error too, never a row id
    Cnn.Execute("drop trigger refuse_days");
    SetGuidFailureForTest(true);
    EXPECT_TRUE(modelcopy::CopyModel(Cnn, xn, dest).failed());
    SetGuidFailureForTest(false);
    EXPECT_EQ(AllRows(dest), 0);
}

TEST_F(ModelReuse, RefusesWhatCannotBeCopied) {
    ASSERT_TRUE(modelcopy::CopyModel(Cnn, xn, dest).ok());
    const std::vector<QStringList> once = Snapshot(dest);
    struct Case {
        const char* what;
        QString from, to;
        QString says; // what the refusal tells
    };
    for (const Case& c : std::vector<Case>{
             {"a second copy into the same model", xn, dest, "目的计划已有教学计划"},
             {"a source that is gone", CreateGUIDEx(), AddModel("2027-2028", "1", "空"), "源计划已不存在"},
             {"no source", QString(), AddModel("2027-2028", "2", "空"), "源计划已不存在"},
             {"a destination that is gone", xn, CreateGUIDEx(), "目的计划已不存在"},
             {"no destination", xn, QString(), "目的计划已不存在"},
             {"a model onto itself", dest, dest, "同一个计划"},
         }) {
        SCOPED_TRACE(c.what);
        const CopyResult r = modelcopy::CopyModel(Cnn, c.from, c.to);
        EXPECT_TRUE(r.refused());
        EXPECT_TRUE(r.message().contains(c.says)) << r.message().toStdString();
        EXPECT_FALSE(r.message().startsWith(modelcopy::kDone));
        if (!c.to.isEmpty() && c.to != dest) {
            EXPECT_EQ(AllRows(c.to), 0);
        }
    }
    EXPECT_EQ(Snapshot(dest), once);
    EXPECT_EQ(Cnn.Scalar("select count(*) from info_jxjh where xn_id is null or xn_id = ''").toInt(), 0);
}

TEST_F(ModelReuse, KeepsTheDestinationsOwnSettingsRows) {
    Cnn.Execute("insert into sz_xn_rq (id, xn_id, 上课日期, 上午, 下午, 晚上) values (?,?,'1',3,3,2)",
                {CreateGUIDEx(), dest});
    Cnn.Execute(
        "insert into sz_qw (id, xn_id, 文科, 理科, 是否隔天安排, 是否连排, 节数) values (?,?,?,?,1,1,6)",
        {CreateGUIDEx(), dest, "无限制", "尽量下午排课"});
    Cnn.Execute("insert into sz_js (id, js_id, xn_id, 不排课节, 是否连排) values (?,?,?,?,0)",
                {CreateGUIDEx(), zhang, dest, "4:4/"});
    const CopyResult r = modelcopy::CopyModel(Cnn, xn, dest);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().kept, 3);
    EXPECT_EQ(Count("sz_xn_rq", dest), 5);
    EXPECT_EQ(Cnn.Scalar("select 晚上 from sz_xn_rq where xn_id = ? and 上课日期 = '1'", {dest}).toInt(), 2);
    EXPECT_EQ(Count("sz_qw", dest), 1);
    EXPECT_EQ(Cnn.Scalar("select 节数 from sz_qw where xn_id = ?", {dest}).toInt(), 6);
    EXPECT_EQ(Count("sz_js", dest), 1);
    EXPECT_EQ(Cnn.Scalar("select 不排课节 from sz_js where xn_id = ?", {dest}).toString(), "4:4/");
    const QString text = r.message();
    EXPECT_TRUE(text.startsWith("复用成功"));
    EXPECT_TRUE(text.contains("3 条"));
}

TEST_F(ModelReuse, APlanRowWithTwoRestrictionRowsIsCopiedOnce) {
    Cnn.Execute("insert into sz_jxjh (id, jxjh_id, xn_id, 不排课节) values (?,?,?,?)",
                {CreateGUIDEx(), p1, xn, "2:2/"});
    ASSERT_TRUE(modelcopy::CopyModel(Cnn, xn, dest).ok());
    EXPECT_EQ(Count("info_jxjh", dest), 4);
    EXPECT_EQ(Count("sz_jxjh", dest), 4);
}

// ---- the window --------------------------------------------------------------------

class ReuseWindow : public ModelReuse {
  protected:
    void SetUp() override {
        ModelReuse::SetUp();
        ui::msgtest::Enable();
        ClearCommands();
        RegisterViewsCommands();
        S_Xn.clear(); // no model guard: it opens without a chosen model
        S_Xq.clear();
    }
    frmKbFy& Open() {
        EXPECT_TRUE(RunCommand("M_KbFy"));
        return ui::Instance<frmKbFy>();
    }
    // The 排课名称 of the rows, sorted (the lists come in the database's order).
    static QStringList Names(const ui::ListView* l) {
        QStringList out;
        for (int i = 0; i < l->Count(); ++i)
            out << ui::ListView::SubItem(l->Item(i), 2);
        out.sort();
        return out;
    }
    static void Select(ui::ListView* l, const QString& name) {
        for (int i = 0; i < l->Count(); ++i)
            if (ui::ListView::SubItem(l->Item(i), 2) == name) l->SetSelectedItem(l->Item(i));
    }
};

TEST_F(ReuseWindow, ListsModelsWithAndWithoutAPlan) {
    // a plan row without a model must not hide the destinations
    Cnn.Execute("insert into info_jxjh (id, kc_id, xn_id) values (?,?,NULL)", {CreateGUIDEx(), yw});
    frmKbFy& f = Open();
    EXPECT_EQ(f.windowTitle(), "课表复用");
    EXPECT_EQ(f.BtnFy->text(), "100");
    EXPECT_EQ(f.BtnClose->text(), "退出");
    EXPECT_EQ(f.PBar->maximum(), 100);
    EXPECT_EQ(Names(f.LstYJxjh), QStringList{"主课表"});
    EXPECT_EQ(Names(f.LstMdJxjh), QStringList{"下学期"});
    ASSERT_EQ(f.LstYJxjh->ColumnCount(), 5);
    EXPECT_EQ(f.LstYJxjh->ColumnCaption(0), "学年");
    EXPECT_EQ(f.LstYJxjh->ColumnCaption(4), "放假时间");
    EXPECT_EQ(ui::ListView::TagText(f.LstYJxjh->Item(0)), xn);
    EXPECT_EQ(ui::ListView::SubItem(f.LstYJxjh->Item(0), 3), "2026-09-01");
}

TEST_F(ReuseWindow, CopiesTheSelectedModelAndRefillsBothLists) {
    const QString third = AddModel("2027-2028", "1", "新学年");
    frmKbFy& f = Open();
    Select(f.LstMdJxjh, "新学年");
    f.BtnFy->click();
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].text, "复用成功");
    EXPECT_EQ(ui::msgtest::Shown()[0].title, "提示");
    EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbInformation);
    EXPECT_EQ(f.YXnId, xn);
    EXPECT_EQ(f.MdXnId, third);
    EXPECT_EQ(Count("info_jxjh", third), 4);
    EXPECT_EQ(Count("info_jxjh", dest), 0);
    EXPECT_EQ(f.PBar->value(), 100);
    EXPECT_EQ(Names(f.LstYJxjh), (QStringList{"主课表", "新学年"}));
    EXPECT_EQ(Names(f.LstMdJxjh), QStringList{"下学期"});

    // 退出 unloads it; opening it again lists afresh
    f.BtnClose->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Names(Open().LstYJxjh), (QStringList{"主课表", "新学年"}));
}

TEST_F(ReuseWindow, ASecondClickCannotDoubleThePlan) {
    frmKbFy& f = Open();
    f.BtnFy->click();
    EXPECT_EQ(Count("info_jxjh", dest), 4);
    // the list of destinations is empty now; a destination that received a plan
    // behind the window's back is refused by the database check
    EXPECT_EQ(f.LstMdJxjh->Count(), 0);
    f.BtnFy->click();
    EXPECT_EQ(ui::msgtest::LastText(), "您确定要选择一个目的计划名称");
    const QString other = AddModel("2027-2028", "1", "另一个");
    f.FillLists();
    Select(f.LstMdJxjh, "另一个");
    AddPlan(yw, c1, zhang, 2, other);
    f.BtnFy->click();
    EXPECT_FALSE(ui::msgtest::LastText().startsWith("复用成功"));
    EXPECT_EQ(Count("info_jxjh", other), 1);
    EXPECT_EQ(Count("info_jxjh", dest), 4);
}

TEST_F(ReuseWindow, AsksForBothModels) {
    Cnn.Execute("delete from info_jxjh");
    frmKbFy& f = Open();
    EXPECT_EQ(f.LstYJxjh->Count(), 0);
    f.BtnFy->click();
    EXPECT_EQ(ui::msgtest::LastText(), "您确定要选择一个计划名称");
    EXPECT_EQ(ui::msgtest::Shown().back().title, "提示");

    AddPlan(yw, c1, zhang, 2);
    Cnn.Execute("delete from sz_xn where id = ?", {dest});
    f.FillLists();
    f.BtnFy->click();
    EXPECT_EQ(ui::msgtest::LastText(), "您确定要选择一个目的计划名称");
}

TEST_F(ReuseWindow, AModelRenamedAfterLoadingCopiesNothing) {
    frmKbFy& f = Open();
    Cnn.Execute("update sz_xn set 排课名称 = '改名了' where id = ?", {dest});
    f.BtnFy->click();
    EXPECT_TRUE(f.MdXnId.isEmpty());
    EXPECT_EQ(AllRows(dest), 0);
    EXPECT_EQ(Cnn.Scalar("select count(*) from info_jxjh where xn_id is null or xn_id = ''").toInt(), 0);
    EXPECT_TRUE(ui::msgtest::LastText().startsWith("所选的目的计划：找不到排课模型“下学期”"))
        << ui::msgtest::LastText().toStdString();
    EXPECT_EQ(Names(f.LstMdJxjh), QStringList{"改名了"}); // the lists are read afresh
}

// A destination with the source's three names cannot be told from it by
// the lookup by names: refused, never "复用成功" with nothing copied.
TEST_F(ReuseWindow, ADestinationNamedLikeTheSourceIsRefused) {
    const QString twin = AddModel("2026-2027", "1", "主课表");
    frmKbFy& f = Open();
    Select(f.LstMdJxjh, "主课表");
    const std::vector<QStringList> before = Snapshot(xn);
    f.BtnFy->click();
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_FALSE(ui::msgtest::Shown()[0].text.startsWith(modelcopy::kDone))
        << ui::msgtest::Shown()[0].text.toStdString();
    EXPECT_TRUE(ui::msgtest::Shown()[0].text.contains("没有复用任何数据"));
    // the true cause: two models share the names
    EXPECT_TRUE(ui::msgtest::Shown()[0].text.contains("有多个排课模型名为“主课表”"))
        << ui::msgtest::Shown()[0].text.toStdString();
    EXPECT_EQ(Snapshot(xn), before);
    EXPECT_EQ(AllRows(twin), 0);
    EXPECT_EQ(AllRows(dest), 0);
}

TEST_F(ReuseWindow, AFailedCopyIsShownUnderWarningAndUndone) {
    Cnn.Execute(
        "create trigger refuse_days before insert on sz_xn_rq begin select raise(abort, '磁盘已满'); end");
    frmKbFy& f = Open();
    f.BtnFy->click();
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, "警告");
    EXPECT_TRUE(ui::msgtest::Shown()[0].text.contains("磁盘已满"));
    EXPECT_EQ(AllRows(dest), 0);
    EXPECT_EQ(Names(f.LstMdJxjh), QStringList{"下学期"});
}

// Brought forward after the database changed (by another program, or
// another window), the window reads both lists again and keeps the models
// the user selected, found by their id and names. A selected model that left
// its list is selected no more, so 复用 never copies into a model the user
// did not choose.
TEST_F(ReuseWindow, CatchingUpKeepsTheSelectedModels) {
    const QString third = AddModel("2027-2028", "1", "新学年");
    AddPlan(yw, c1, zhang, 2, third); // a second source
    const QString fourth = AddModel("2027-2028", "2", "第四个");
    frmKbFy& f = Open();
    Select(f.LstYJxjh, "新学年");
    Select(f.LstMdJxjh, "第四个");
    const auto selected = [](const ui::ListView* l) { return ui::ListView::SubItem(l->SelectedItem(), 2); };

    AddModel("2025-2026", "1", "更早的"); // a model added before them
    f.CatchUp();
    EXPECT_EQ(Names(f.LstMdJxjh), (QStringList{"下学期", "更早的", "第四个"}));
    EXPECT_EQ(selected(f.LstYJxjh), "新学年");
    EXPECT_EQ(selected(f.LstMdJxjh), "第四个");
    EXPECT_EQ(f.LstYJxjh->SelectedItems().size(), 1);
    EXPECT_EQ(f.LstMdJxjh->SelectedItems().size(), 1);

    AddPlan(yw, c2, zhang, 2, fourth); // the chosen destination is a source now
    f.CatchUp();
    EXPECT_EQ(selected(f.LstYJxjh), "新学年");
    EXPECT_EQ(f.LstMdJxjh->SelectedItem(), nullptr);
    f.BtnFy->click();
    EXPECT_EQ(ui::msgtest::LastText(), modelcopy::kNoDestination);
    EXPECT_EQ(AllRows(dest), 0);
    EXPECT_TRUE(ui::msgtest::Shown().size() == 1u);
}

} // namespace
