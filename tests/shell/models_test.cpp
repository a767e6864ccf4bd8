// Scheduling models: the editor's rules and window, the chooser, the guard
// and the two menu commands.
#include "tests/support/TestDb.h"
#include "tests/support/TypedDates.h"
#include "shell/windows/ShellCommands.h"

#include <QApplication>
#include <QTest>

#include "shell/Commands.h"
#include "shell/Globals.h"
#include "shell/windows/ListFill.h"
#include "shell/Models.h"
#include "shell/windows/frmJhTx.h"
#include "shell/windows/frmXn.h"
#include "sys/System.h"
#include "ui/Forms.h"
#include "ui/ListView.h"
#include "ui/MsgBox.h"
#include "school/Model.h"
#include "db/Write.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

using db::Variant;
using models::EditMode;
using models::ModelFields;
using ui::ListView;

namespace {

// Pins the clock at 2026-05-20 09:00. This date sets the editor's default dates and the range of
// school years it offers. TearDown removes any model guard a test installed and any registered
// commands, so neither reaches the next test.
class Models : public testdb::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        sys::SetClock([] { return QDateTime(QDate(2026, 5, 20), QTime(9, 0)); });
    }
    void TearDown() override {
        ClearCommands();
        SetModelGuard(nullptr);
        DbTest::TearDown();
    }
    // Writes a row straight into sz_xn, bypassing SaveModel's checks, in the table's column order:
    // id, 学年, 学期, 排课名称, 开学时间, 放假时间. Dates are ISO text. This lets tests store names with blanks or
    // repeats as an older program might have.
    void addModel(const QString& id, const QString& xn, const QString& xq, const QString& name,
                  const QString& kx = "2026-09-01", const QString& fj = "2027-01-20") {
        Cnn.Execute("insert into sz_xn values (?,?,?,?,?,?)", {id, xn, xq, name, kx, fj});
    }
    // where is spliced into the SQL as is, so it is given only fragments written in these tests.
    int count(const QString& where = "1=1") {
        return Cnn.Scalar("select count(*) from sz_xn where " + where).toInt();
    }
    QString field(const QString& id, const QString& f) {
        return Cnn.Scalar("select " + f + " from sz_xn where id = ?", {id}).toString();
    }
    // Collects the texts of all message boxes shown so far, in the order they were shown.
    static QStringList texts() {
        QStringList r;
        for (const auto& m : ui::msgtest::Shown())
            r << m.text;
        return r;
    }
    // ModelFields is filled in the order year, term, name, start date, holiday date. The defaults
    // make a valid autumn term in 2026-2027.
    static ModelFields fields(const QString& name, QDate kx = {2026, 9, 1}, QDate fj = {2027, 1, 20},
                              const QString& xn = "2026-2027", const QString& xq = "1") {
        return {xn, xq, name, kx, fj};
    }
    // A confirmation callback that always agrees, so SaveModel goes past its question.
    static bool yes() { return true; }
};

} // namespace

// ---- rules -------------------------------------------------------------------------------

TEST_F(Models, SchoolYearsNewestFirst) {
    // For a date in 2026, the list has seven years, running three years either side of 2026-2027,
    // newest first.
    const QStringList y = models::SchoolYears(QDate(2026, 5, 20));
    EXPECT_EQ(y, (QStringList{"2029-2030", "2028-2029", "2027-2028", "2026-2027", "2025-2026", "2024-2025",
                              "2023-2024"}));
}

// Each case fails exactly one check: a blank name (tab included), an empty year, an empty term, or
// a start date not before the holiday date. A start date equal to the holiday date is refused too.
// SaveIcon gives an exclamation only to messages starting with 对不起 and an information icon to the
// rest.
TEST_F(Models, FieldChecksRefuseAndWriteNothing) {
    struct Case {
        ModelFields f;
        QString msg;
    };
    const Case cases[] = {
        {fields(""), "请输入排课名称!"},
        {fields("  \t "), "请输入排课名称!"},
        {fields("甲", {2026, 9, 1}, {2027, 1, 20}, ""), "请输入学年!"},
        {fields("甲", {2026, 9, 1}, {2027, 1, 20}, "2026-2027", ""), "请输入学期!"},
        {fields("甲", {2026, 9, 1}, {2026, 9, 1}), "对不起,日期有误! 开学时间必须小于放假时间!"},
        {fields("甲", {2026, 9, 2}, {2026, 9, 1}), "对不起,日期有误! 开学时间必须小于放假时间!"},
    };
    for (const Case& c : cases) {
        const auto r = models::SaveModel(Cnn, EditMode::Add, "\t", c.f, yes);
        EXPECT_TRUE(r.refused());
        EXPECT_EQ(r.message(), c.msg);
        EXPECT_EQ(frmJhTx::SaveIcon(r.message()),
                  c.msg.startsWith("对不起") ? ui::vbExclamation : ui::vbInformation);
    }
    EXPECT_EQ(count(), 0);
    // no selection: only the field checks run
    const auto r = models::SaveModel(Cnn, EditMode::NoSelection, "", fields("甲"), yes);
    EXPECT_TRUE(r.refused());
    EXPECT_EQ(r.message(), "");
    EXPECT_EQ(count(), 0);
}

// The stored name is trimmed, the dates are stored as ISO text, and the new id has 38 characters.
// A name counts as a duplicate when the year, the term and the name match, compared after trimming
// both sides and ignoring letter case. A name made only of blanks, the ideographic space U+3000
// included, counts as no name.
TEST_F(Models, AddStoresTrimmedNameAndIsoDatesAndRefusesDuplicates) {
    const auto r = models::SaveModel(Cnn, EditMode::Add, "\t", fields("  高一排课 "), yes);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.message(), "添加成功");
    const QString id = r.value();
    EXPECT_EQ(id.size(), 38);
    EXPECT_EQ(field(id, "排课名称"), "高一排课");
    EXPECT_EQ(field(id, "开学时间"), "2026-09-01");
    EXPECT_EQ(field(id, "放假时间"), "2027-01-20");
    EXPECT_EQ(field(id, "学年"), "2026-2027");
    EXPECT_EQ(field(id, "学期"), "1");

    // an older row stored with blanks still counts as the same name
    addModel("{old}", "2026-2027", "2", " 乙 ");
    addModel("{abc}", "2026-2027", "1", "Grade Ten");
    // The four attempts are 高一排课 and its spaced form against the new row, 乙 in term 2 against the
    // stored " 乙 ", and GRADE ten against Grade Ten.
    for (const QString& name :
         {QString("高一排课"), QString(" 高一排课"), QString("乙"), QString("GRADE ten")}) {
        const auto d = models::SaveModel(
            Cnn, EditMode::Add, "\t",
            fields(name, {2026, 9, 1}, {2027, 1, 20}, "2026-2027", name == "乙" ? "2" : "1"), yes);
        EXPECT_TRUE(d.refused());
        EXPECT_EQ(d.message(), "已用相同的记录!");
    }
    // same names in another term is another model
    EXPECT_TRUE(models::SaveModel(Cnn, EditMode::Add, "\t",
                                  fields("高一排课", {2027, 2, 20}, {2027, 7, 1}, "2026-2027", "2"), yes)
                    .ok());
    // The 4 rows are 高一排课 in terms 1 and 2, {old} and {abc}.
    EXPECT_EQ(count(), 4);
    // a name of blanks only is no name
    EXPECT_EQ(models::SaveModel(Cnn, EditMode::Add, "\t", fields(" \u3000\t"), yes).message(),
              "请输入排课名称!");
}

// A change is confirmed only after every check passes. Declining gives a refusal with an empty
// message and writes nothing. The model's own current names are not treated as a duplicate of
// itself.
TEST_F(Models, ChangeAsksThenUpdatesAndRefusesLikeAnAdd) {
    addModel("{a}", "2026-2027", "1", "甲");
    addModel("{b}", "2026-2027", "1", "乙");
    int asked = 0;
    auto no = [&] {
        ++asked;
        return false;
    };
    auto r = models::SaveModel(Cnn, EditMode::Change, "{a}", fields("丙"), no);
    EXPECT_TRUE(r.refused()); // not confirmed: nothing done, nothing said
    EXPECT_EQ(r.message(), "");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(field("{a}", "排课名称"), "甲");

    // its own names are no duplicate; equal dates are refused now also for a change
    r = models::SaveModel(Cnn, EditMode::Change, "{a}", fields("甲", {2026, 9, 1}, {2026, 9, 1}), yes);
    EXPECT_EQ(r.message(), "对不起,日期有误! 开学时间必须小于放假时间!");
    // " 乙 " matches {b} after trimming. The duplicate check comes before the question, so the
    // refusal does not call no, and asked stays 1.
    r = models::SaveModel(Cnn, EditMode::Change, "{a}", fields(" 乙 "), no);
    EXPECT_EQ(r.message(), "已用相同的记录!");
    EXPECT_EQ(asked, 1); // refused before the question

    // A successful change rewrites all five fields of {a} only and returns {a}'s id as its value.
    // {b} is checked to show it is untouched.
    r = models::SaveModel(Cnn, EditMode::Change, "{a}",
                          fields(" 甲二 ", {2026, 8, 30}, {2027, 1, 25}, "2027-2028", "2"), yes);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.message(), "更新成功");
    EXPECT_EQ(r.value(), "{a}");
    EXPECT_EQ(field("{a}", "排课名称"), "甲二");
    EXPECT_EQ(field("{a}", "学年"), "2027-2028");
    EXPECT_EQ(field("{a}", "学期"), "2");
    EXPECT_EQ(field("{a}", "开学时间"), "2026-08-30");
    EXPECT_EQ(field("{b}", "排课名称"), "乙");
}

// S_Xn, S_Xq and S_PkName identify the current model by its names, and CurrentModel finds the row
// by them. Changing the current model moves the globals to its new names and term. Deleting
// another model leaves them alone, and deleting the current one clears them, so no model is
// chosen.
TEST_F(Models, RenamingOrDeletingTheCurrentModelMovesTheCurrentValues) {
    addModel("{a}", "2026-2027", "1", "甲");
    addModel("{b}", "2026-2027", "1", "乙");
    // Comma expressions, so all three globals are set in one statement.
    S_Xn = "2026-2027", S_Xq = "1", S_PkName = "甲";
    EXPECT_TRUE(models::SaveModel(Cnn, EditMode::Change, "{b}", fields("乙二"), yes).ok());
    EXPECT_EQ(S_PkName, "甲"); // another model changed
    EXPECT_TRUE(models::SaveModel(Cnn, EditMode::Change, "{a}",
                                  fields("甲二", {2026, 9, 2}, {2027, 1, 21}, "2026-2027", "2"), yes)
                    .ok());
    EXPECT_EQ(S_PkName, "甲二");
    EXPECT_EQ(S_Xq, "2");
    const sys::Result<school::Model> current = CurrentModel();
    ASSERT_TRUE(current.ok());
    EXPECT_EQ(current.value().id, "{a}");
    EXPECT_EQ(current.value().kxsj, "2026-09-02"); // the dates are read with the model
    EXPECT_EQ(current.value().fjsj, "2027-01-21");

    EXPECT_TRUE(models::DeleteModel(Cnn, "{b}", "乙").ok());
    const sys::Result<school::Model> left = CurrentModel();
    ASSERT_TRUE(left.ok());
    EXPECT_EQ(left.value().id, "{a}");
    EXPECT_TRUE(models::DeleteModel(Cnn, "{a}", "甲").ok());
    EXPECT_FALSE(ModelChosen());
    EXPECT_EQ(S_PkName, "");
    EXPECT_TRUE(CurrentModel().refused());
}

// Deletion goes by id alone. The name argument is not used to pick the row, so {b} goes although 乙
// is passed, and {a} with the same name stays. An id with no row gives gone().
TEST_F(Models, DeleteTakesTheSelectedModelByIdAmongEqualNames) {
    addModel("{a}", "2026-2027", "1", "甲");
    addModel("{b}", "2026-2027", "1", "甲");
    EXPECT_TRUE(models::DeleteModel(Cnn, "{b}", "乙").ok());
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(field("{a}", "排课名称"), "甲");
    EXPECT_TRUE(models::DeleteModel(Cnn, "{gone}", "丙").gone());
}

// Another program deletes the model while the question to change it is open
// (the confirmation is the moment: after the check before the question, before
// the write), or before 确定 or 删除: the write finds it gone in its
// transaction, writes nothing and says so naming the model as shown. A model
// still there is written as before. Another program storing the same names
// while the question is open is refused likewise; when it also deleted the
// model, what is said is that the model is gone.
TEST_F(Models, AWriteOnAModelGoneMeanwhileWritesNothingAndSaysSo) {
    // A second connection to the same file plays another program. Its writes land between
    // SaveModel's steps when they are made inside the confirmation callback.
    db::Connection other; // a second program on the file
    other.Open(db::Connection::MakeConnectionString(dbPath(), testdb::kPassword));
    // ModelName builds the text the user sees for a model. GoneText wraps it in the message given
    // when the row has vanished.
    const QString shown = models::ModelName("2026-2027", "2", "2027春季");
    EXPECT_EQ(shown, "排课模型“2027春季”（2026-2027学年 第2学期）");
    const QString gone = db::GoneText(shown);
    struct Case {
        const char* what;
        bool deleteBefore, deleteAtQuestion, namesTakenAtQuestion;
        QString message;
        bool gone;
    } cases[] = {
        {"deleted while the question was open", false, true, false, gone, true},
        {"deleted and its new names taken while the question was open", false, true, true, gone, true},
        {"deleted before 确定: said at once, not asked", true, false, false, gone, true},
        {"still there", false, false, false, "更新成功", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a single model {a} in 2026-2027 term 2.
        Cnn.Execute("delete from sz_xn");
        addModel("{a}", "2026-2027", "2", "2027春季");
        if (c.deleteBefore) other.Execute("delete from sz_xn where id = '{a}'");
        int asked = 0;
        const auto r = models::SaveModel(
            Cnn, EditMode::Change, "{a}", fields("2027春季改"),
            [&] {
                ++asked;
                if (c.deleteAtQuestion) other.Execute("delete from sz_xn where id = '{a}'");
                if (c.namesTakenAtQuestion)
                    other.Execute("insert into sz_xn values ('{b}', '2026-2027', '1', '2027春季改', "
                                  "'2026-09-01', '2027-01-20')");
                return true;
            },
            shown);
        EXPECT_EQ(r.message(), c.message);
        EXPECT_EQ(r.gone(), c.gone);
        // When the model is already gone before the question, the pre-check stops SaveModel and
        // the question is never asked.
        EXPECT_EQ(asked, c.deleteBefore ? 0 : 1);
        // Rows with the new name: 1 when the other program stored {b} under it (case 2), 0 when
        // the model was gone (cases 1 and 3), and 1 from the update when it was still there (case
        // 4).
        EXPECT_EQ(count("排课名称 = '2027春季改'"), c.namesTakenAtQuestion ? 1 : c.gone ? 0 : 1);
        EXPECT_EQ(count("id = '{a}'"), c.gone ? 0 : 1);
    }

    // the names stored by the other program while the question was open
    Cnn.Execute("delete from sz_xn");
    addModel("{a}", "2026-2027", "1", "甲");
    // The duplicate appears only after the confirmation. It is still refused and {a} keeps 甲, so
    // the duplicate check is made again at the write.
    const auto dup = models::SaveModel(Cnn, EditMode::Change, "{a}", fields("乙"), [&] {
        other.Execute("insert into sz_xn values ('{b}', '2026-2027', '1', '乙', '2026-09-01', '2027-01-20')");
        return true;
    });
    EXPECT_EQ(dup.message(), "已用相同的记录!");
    EXPECT_EQ(field("{a}", "排课名称"), "甲");

    // 删除 of a model gone meanwhile says so instead of pretending
    const QString a = models::ModelName("2026-2027", "1", "甲");
    // The other program removes {a}, so DeleteModel reports gone with the shown name instead of
    // success.
    other.Execute("delete from sz_xn where id = '{a}'");
    const sys::Status deleted = models::DeleteModel(Cnn, "{a}", a);
    EXPECT_TRUE(deleted.gone());
    EXPECT_EQ(deleted.message(), db::GoneText(a));
    // The one row left is {b}, inserted by the other program in the duplicate case above.
    EXPECT_EQ(count(), 1);
    const sys::Status done = models::DeleteModel(Cnn, "{b}", models::ModelName("2026-2027", "1", "乙"));
    EXPECT_TRUE(done.ok());
    EXPECT_EQ(count(), 0);
}

// ---- editor window ---------------------------------------------------------------------------

TEST_F(Models, EditorLoadsYearsTermsAndAPlaceholderList) {
    // The editor offers the seven school years for 2026 and two terms. Its list starts with only
    // the placeholder row, the row to pick when adding.
    frmJhTx& f = ui::Instance<frmJhTx>();
    EXPECT_EQ(f.windowTitle(), "填写计划");
    ASSERT_EQ(f.cmbXn->count(), 7);
    EXPECT_EQ(f.cmbXn->itemText(0), "2029-2030");
    EXPECT_EQ(f.cmbXn->itemText(6), "2023-2024");
    EXPECT_EQ(f.cmbXq->count(), 2);
    ASSERT_EQ(f.lstinfo->Count(), 1);
    EXPECT_TRUE(IsPlaceholder(f.lstinfo->SelectedItem()));
    EXPECT_EQ(f.lstinfo->ColumnCaption(0), "学年");
    EXPECT_EQ(f.lstinfo->ColumnCaption(4), "放假时间");

    // the placeholder, highlighted by the fill, is shown: the fields are
    // those of a model to add, as its click leaves them
    for (int click = 0; click < 2; ++click) {
        if (click) f.lstinfo->ClickItem(f.lstinfo->Item(0));
        EXPECT_EQ(f.cmbXn->currentText(), "2023-2024");
        EXPECT_EQ(f.cmbXq->currentText(), "1");
        EXPECT_EQ(f.Pkname->text(), "");
        EXPECT_EQ(f.DTS->date(), QDate(2026, 5, 20));
        EXPECT_EQ(f.DTE->date(), QDate(2026, 5, 20));
    }
}

// A saved model appears as the first row and is selected, while the placeholder stays last. Column
// 0 is 学年, then 学期, 排课名称, 开学时间 and 放假时间, and the row's tag holds the model's id.
TEST_F(Models, EditorAddsChangesAndDeletes) {
    frmJhTx& f = ui::Instance<frmJhTx>();
    f.lstinfo->ClickItem(f.lstinfo->Item(0));
    f.cmbXn->setCurrentText("2026-2027");
    f.Pkname->setText(" 秋季排课 ");
    f.DTS->setDate({2026, 9, 1});
    f.DTE->setDate({2027, 1, 20});
    f.NiceButton1->click();
    EXPECT_EQ(texts(), QStringList{"添加成功"});
    ASSERT_EQ(f.lstinfo->Count(), 2);
    ui::ListItem* row = f.lstinfo->Item(0);
    EXPECT_EQ(f.lstinfo->SelectedItem(), row);
    EXPECT_EQ(ListView::Text(row), "2026-2027");
    EXPECT_EQ(ListView::SubItem(row, 2), "秋季排课");
    EXPECT_EQ(ListView::SubItem(row, 3), "2026-09-01"); // shown as stored
    const QString id = ListView::TagText(row);
    EXPECT_EQ(field(id, "排课名称"), "秋季排课");

    // a second 确定 after the add asks to change the first listed model
    ui::msgtest::Clear();
    // The new row is now selected, so 确定 asks whether to change it. The 否 queued here keeps it
    // unchanged.
    ui::msgtest::QueueAnswer(ui::vbNo);
    f.NiceButton1->click();
    EXPECT_EQ(texts(), QStringList{"您当前要修改你选中的记录，是否真的要进行修改？"});
    EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, "提示");

    // another model, then change the first one through its row
    f.lstinfo->ClickItem(f.lstinfo->Item(1));
    // Item 1 is the placeholder, so this 确定 adds a spring model rather than changing anything.
    f.Pkname->setText("春季排课");
    f.cmbXq->setCurrentText("2");
    f.DTS->setDate({2027, 2, 20});
    f.DTE->setDate({2027, 7, 10});
    f.NiceButton1->click();
    ASSERT_EQ(f.lstinfo->Count(), 3);
    ui::ListItem* autumn = nullptr;
    // The two models may be listed in either order, so the autumn row is found by its id among the
    // first two rows.
    for (int i = 0; i < 2; ++i)
        if (ListView::TagText(f.lstinfo->Item(i)) == id) autumn = f.lstinfo->Item(i);
    ASSERT_TRUE(autumn);
    // Clicking a row loads its five values into the fields. The name is then edited and 是 confirms
    // the change.
    f.lstinfo->ClickItem(autumn);
    EXPECT_EQ(f.Pkname->text(), "秋季排课");
    EXPECT_EQ(f.cmbXq->currentText(), "1");
    EXPECT_EQ(f.DTS->date(), QDate(2026, 9, 1));
    EXPECT_EQ(f.DTE->date(), QDate(2027, 1, 20));
    f.Pkname->setText("秋季排课二");
    ui::msgtest::Clear();
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.NiceButton1->click();
    EXPECT_EQ(texts(), (QStringList{"您当前要修改你选中的记录，是否真的要进行修改？", "更新成功"}));
    EXPECT_EQ(field(id, "排课名称"), "秋季排课二");
    EXPECT_EQ(count(), 2);

    // delete the selected (first) row, the one shown: it asks first, 否 the
    // default keeps it; on 是 it goes by its id, and the editor is left adding
    ui::ListItem* first = f.lstinfo->Item(0);
    // The first row is the selected one. Its id is kept to check afterwards that exactly this row
    // was deleted.
    const QString firstId = ListView::TagText(first);
    ASSERT_EQ(f.lstinfo->SelectedItem(), first);
    const QString shownName = f.Pkname->text();
    EXPECT_EQ(shownName, ListView::SubItem(first, 2));
    const QString question =
        frmJhTx::DeleteQuestion(ListView::Text(first), ListView::SubItem(first, 1), shownName);
    EXPECT_EQ(question, "您将永久删除下面的排课模型，删除后不能恢复：\n“" + shownName + "”\n（" +
                            ListView::Text(first) + "学年 第" + ListView::SubItem(first, 1) +
                            "学期）\n\n是否删除？");
    EXPECT_EQ(frmJhTx::ShownName(first), "排课模型“" + shownName + "”（" + ListView::Text(first) + "学年 第" +
                                             ListView::SubItem(first, 1) + "学期）");
    // The first pass answers with the box's default, 否, and nothing changes: 2 models and 3 list
    // rows. The second pass answers 是 and breaks out after the question has been checked.
    for (const int answer : {int(ui::msgtest::DefaultButton), int(ui::vbYes)}) {
        ui::msgtest::Clear();
        ui::msgtest::QueueAnswer(answer);
        f.NiceButton5->click();
        ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
        EXPECT_EQ(ui::msgtest::Shown()[0].text, question);
        EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
        if (answer == ui::vbYes) break;
        EXPECT_EQ(count(), 2);
        EXPECT_EQ(f.lstinfo->Count(), 3);
    }
    // The model is gone, the list holds the other model and the placeholder, and the placeholder
    // is selected with an empty name.
    EXPECT_EQ(count("id = '" + firstId + "'"), 0);
    EXPECT_EQ(count(), 1);
    ASSERT_EQ(f.lstinfo->Count(), 2);
    ASSERT_TRUE(IsPlaceholder(f.lstinfo->SelectedItem()));
    EXPECT_EQ(f.Pkname->text(), "");
    // the placeholder cannot be deleted
    ui::msgtest::Clear();
    // With the placeholder selected, 删除 neither asks nor deletes.
    f.NiceButton5->click();
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    EXPECT_EQ(f.lstinfo->Count(), 2);
    EXPECT_EQ(count(), 1);
}

// The editor opens adding: the placeholder row highlighted, the fields those
// of a model to add. After every fill since (save, 刷新) the selected first
// row's values are in the fields, so 确定 changes that row with what the user
// sees.
TEST_F(Models, EditorShowsTheSelectedRowAfterEveryFill) {
    // One stored model in 2025-2026 term 2, so the list opens with it and the placeholder.
    addModel("{a}", "2025-2026", "2", "甲", "2026-02-20", "2026-07-01");
    frmJhTx& f = ui::Instance<frmJhTx>();
    // Checks that a real row, not the placeholder, is selected and that its five cells equal both
    // the expected row and the five fields. Dates are compared as ISO text.
    auto shows = [&](const char* when, const QStringList& row) {
        SCOPED_TRACE(when);
        ui::ListItem* sel = f.lstinfo->SelectedItem();
        ASSERT_TRUE(sel && !IsPlaceholder(sel));
        EXPECT_EQ((QStringList{ListView::Text(sel), ListView::SubItem(sel, 1), ListView::SubItem(sel, 2),
                               ListView::SubItem(sel, 3), ListView::SubItem(sel, 4)}),
                  row);
        EXPECT_EQ((QStringList{f.cmbXn->currentText(), f.cmbXq->currentText(), f.Pkname->text(),
                               f.DTS->date().toString(Qt::ISODate), f.DTE->date().toString(Qt::ISODate)}),
                  row);
    };
    ASSERT_EQ(f.lstinfo->Count(), 2);
    // At opening, the placeholder, item 1 and last, is selected and nothing counts as unsaved.
    EXPECT_EQ(f.lstinfo->SelectedItem(), f.lstinfo->Item(1));
    EXPECT_TRUE(IsPlaceholder(f.lstinfo->SelectedItem()));
    EXPECT_EQ((QStringList{f.cmbXn->currentText(), f.cmbXq->currentText(), f.Pkname->text(),
                           f.DTS->date().toString(Qt::ISODate), f.DTE->date().toString(Qt::ISODate)}),
              (QStringList{"2023-2024", "1", "", "2026-05-20", "2026-05-20"}));
    EXPECT_FALSE(f.Unsaved());

    f.lstinfo->ClickItem(f.lstinfo->Item(f.lstinfo->Count() - 1)); // the placeholder
    f.cmbXn->setCurrentText("2026-2027");
    f.Pkname->setText("乙");
    f.DTS->setDate({2026, 9, 1});
    f.DTE->setDate({2027, 1, 20});
    f.NiceButton1->click();
    ASSERT_EQ(ui::msgtest::LastText(), "添加成功");
    ASSERT_EQ(f.lstinfo->Count(), 3);
    const ui::ListItem* first = f.lstinfo->Item(0);
    shows("after an add", {ListView::Text(first), ListView::SubItem(first, 1), ListView::SubItem(first, 2),
                           ListView::SubItem(first, 3), ListView::SubItem(first, 4)});

    // Every row is changed behind the editor's back. 刷新 reloads the list, and the first row's new
    // values must reach the fields.
    Cnn.Execute("update sz_xn set 排课名称 = '丙', 学期 = '1', 放假时间 = '2027-07-02'");
    f.NiceButton4->click(); // 刷新
    const ui::ListItem* again = f.lstinfo->Item(0);
    shows("after 刷新", {ListView::Text(again), "1", "丙", ListView::SubItem(again, 3), "2027-07-02"});

    // 确定 now rewrites the first row with exactly what it holds
    const QString id = ListView::TagText(f.lstinfo->SelectedItem());
    const QString before =
        Cnn.Scalar("select 学年 || 学期 || 排课名称 || 开学时间 || 放假时间 from sz_xn where id = ?", {id})
            .toString();
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.NiceButton1->click();
    EXPECT_EQ(ui::msgtest::LastText(), "更新成功");
    EXPECT_EQ(
        Cnn.Scalar("select 学年 || 学期 || 排课名称 || 开学时间 || 放假时间 from sz_xn where id = ?", {id})
            .toString(),
        before);
}

// Refusals leave the typed fields as they were. The blank-name refusal is titled 提示 and the date
// refusal uses an exclamation. A database error, forced by dropping sz_xn, is shown under the
// title 警告 with text naming the table.
TEST_F(Models, EditorRefusalsKeepFieldsAndErrorsShowUnderWarning) {
    frmJhTx& f = ui::Instance<frmJhTx>();
    f.lstinfo->ClickItem(f.lstinfo->Item(0));
    f.Pkname->setText("   ");
    f.NiceButton1->click();
    EXPECT_EQ(ui::msgtest::LastText(), "请输入排课名称!");
    EXPECT_EQ(ui::msgtest::Shown().back().title, "提示");
    EXPECT_EQ(f.Pkname->text(), "   ");

    f.Pkname->setText("甲");
    f.DTE->setDate(f.DTS->date());
    f.NiceButton1->click();
    EXPECT_EQ(ui::msgtest::LastText(), "对不起,日期有误! 开学时间必须小于放假时间!");
    EXPECT_EQ(ui::msgtest::Shown().back().style, ui::vbExclamation);

    Cnn.Execute("drop table sz_xn");
    f.DTE->setDate(QDate(2027, 1, 1));
    f.NiceButton1->click();
    EXPECT_EQ(ui::msgtest::Shown().back().title, "警告");
    EXPECT_TRUE(ui::msgtest::LastText().contains("sz_xn"));
}

// 开学时间 and 放假时间 take a date typed as people type it, however the box
// was entered; 确定 adds the typed dates and still checks their order.
TEST_F(Models, EditorTakesTypedDates) {
    using namespace typeddates;
    frmJhTx& f = ui::Instance<frmJhTx>();
    Activate(&f);
    ExpectEveryCase(f.DTS, f.Pkname);
    ExpectEveryCase(f.DTE, f.Pkname);

    // Typing dates through the typeddates helpers marks the editor unsaved, while the placeholder
    // stays selected.
    ASSERT_TRUE(f.Unsaved());                              // the dates typed above
    ASSERT_TRUE(IsPlaceholder(f.lstinfo->SelectedItem())); // adding since the window opened
    f.cmbXn->setCurrentText("2026-2027");
    f.Pkname->setText("秋季排课");
    // The start date is typed after the holiday date, in two different formats, so 确定 refuses and
    // writes nothing.
    Type(f.DTS, f.Pkname, Entry::Click, "2027/1/20", Leave::Tab);
    Type(f.DTE, f.Pkname, Entry::Click, "2026-9-1", Leave::Tab);
    ui::msgtest::Clear();
    f.NiceButton1->click();
    EXPECT_EQ(texts(), QStringList{"对不起,日期有误! 开学时间必须小于放假时间!"});
    EXPECT_EQ(count(), 0);
    // Retyped by other ways of entry, including a compact form and a Chinese date form, the dates
    // are stored in ISO form.
    Type(f.DTS, f.Pkname, Entry::Tab, "20260901", Leave::Enter);
    Type(f.DTE, f.Pkname, Entry::ClickAndSelectAll, "2027年1月20日", Leave::Enter);
    ui::msgtest::Clear();
    f.NiceButton1->click();
    EXPECT_EQ(texts(), QStringList{"添加成功"});
    EXPECT_EQ(Cnn.Scalar("select 开学时间 || ' ' || 放假时间 from sz_xn").toString(),
              "2026-09-01 2027-01-20");
}

// Enter in the editor's last field, 放假时间, presses 确定; in the fields
// before it Enter presses nothing. Enter on a focused button presses it.
TEST_F(Models, EnterInTheEditorsLastFieldPressesOk) {
    using typeddates::Activate;
    // 确定 (NiceButton1) is the default button. Enter in 学年, 学期, 排课名称 and 开学时间 shows no message and
    // stores nothing, while Enter in 放假时间 adds the model.
    frmJhTx& f = ui::Instance<frmJhTx>();
    Activate(&f);
    EXPECT_TRUE(f.NiceButton1->isDefault());
    f.lstinfo->ClickItem(f.lstinfo->Item(0)); // the placeholder: adding
    f.cmbXn->setCurrentText("2026-2027");
    f.Pkname->setText("秋季排课");
    f.DTE->setDate({2027, 1, 20});
    ui::msgtest::Clear();
    for (QWidget* w : std::initializer_list<QWidget*>{f.cmbXn, f.cmbXq, f.Pkname, f.DTS}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
    }
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    EXPECT_EQ(count(), 0);
    f.DTE->setFocus();
    QTest::keyClick(f.DTE, Qt::Key_Return);
    EXPECT_EQ(texts(), QStringList{"添加成功"});
    EXPECT_EQ(count(), 1);

    // 删除 with the new model's row selected: Enter on it asks, and Enter on
    // the question (its default, 否) keeps the model
    f.NiceButton5->setFocus();
    // No answer is queued, so the question takes its default 否 and the model stays. The next Enter
    // answers 是 and deletes it.
    ui::msgtest::Clear();
    QTest::keyClick(f.NiceButton5, Qt::Key_Return);
    EXPECT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(count(), 1);
    ui::msgtest::QueueAnswer(ui::vbYes);
    QTest::keyClick(f.NiceButton5, Qt::Key_Return);
    EXPECT_EQ(count(), 0);
}

TEST_F(Models, EditorOffersAYearOutsideItsRange) {
    // 2001-2002 lies outside the seven offered years, yet the editor shows it and a change keeps
    // it stored.
    addModel("{a}", "2001-2002", "2", "旧", "2002-02-20", "2002-07-01");
    frmJhTx& f = ui::Instance<frmJhTx>();
    f.lstinfo->ClickItem(f.lstinfo->Item(0));
    EXPECT_EQ(f.cmbXn->currentText(), "2001-2002");
    EXPECT_EQ(f.cmbXq->currentText(), "2");
    EXPECT_EQ(f.DTS->date(), QDate(2002, 2, 20));
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.NiceButton1->click();
    EXPECT_EQ(ui::msgtest::LastText(), "更新成功");
    EXPECT_EQ(field("{a}", "学年"), "2001-2002");
}

// ---- chooser -------------------------------------------------------------------------------

TEST_F(Models, ChooserGroupsByYearAndTerm) {
    // The rows are ordered by year, then term. Each group starts with a heading row with an empty
    // tag, and each model row's tag is year, term and id joined by tabs. Seven rows means 3
    // headings and 4 models. The order inside a term is not fixed, so the first term's tags are
    // sorted before comparing.
    addModel("{b}", "2027-2028", "1", "乙");
    addModel("{c}", "2026-2027", "2", "丙");
    addModel("{a1}", "2026-2027", "1", "甲一");
    addModel("{a2}", "2026-2027", "1", "甲二");
    const auto rows = models::ChooserRows(Cnn);
    ASSERT_EQ(rows.size(), 7);
    EXPECT_TRUE(rows[0].header);
    EXPECT_EQ(rows[0].text, "2026-2027学年，第1学期");
    EXPECT_EQ(rows[0].tag, "");
    QStringList firstTerm = {rows[1].tag, rows[2].tag};
    firstTerm.sort();
    EXPECT_EQ(firstTerm, (QStringList{"2026-2027\t1\t{a1}", "2026-2027\t1\t{a2}"}));
    EXPECT_EQ(rows[3].text, "2026-2027学年，第2学期");
    EXPECT_EQ(rows[4].text, "    丙\t 2026-09-01\t 2027-01-20");
    EXPECT_EQ(rows[5].text, "2027-2028学年，第1学期");
    EXPECT_EQ(rows[6].tag, "2027-2028\t1\t{b}");

    frmXn& f = ui::Instance<frmXn>();
    EXPECT_EQ(f.windowTitle(), "选择排课模型");
    EXPECT_EQ(f.lstInfo->ColumnCaption(0), "排课名称");
    ASSERT_EQ(f.lstInfo->Count(), 7);
    // In the window, heading rows are bold and coloured with the palette's highlight colour, and
    // model rows are not bold.
    EXPECT_TRUE(f.lstInfo->Item(0)->font(0).bold());
    EXPECT_EQ(ListView::ForeColor(f.lstInfo->Item(0), 0), QApplication::palette().color(QPalette::Highlight));
    EXPECT_FALSE(f.lstInfo->Item(1)->font(0).bold());
}

// Loading the chooser clears DlgOk. Both 确定 and a double click on a heading refuse with the same
// message and leave the window open and the globals unchanged. Choosing the model row sets DlgOk,
// hides the window, and stores its names exactly as in the table.
TEST_F(Models, ChooserRefusesHeadersAndSetsTheSixValues) {
    addModel("{a}", "2026-2027", "1", "  甲  ");
    S_Xn = "old", S_Xq = "1";
    DlgOk = true;
    frmXn& f = ui::Instance<frmXn>();
    EXPECT_FALSE(DlgOk); // cleared at load
    f.show();
    f.cmdOk->click(); // the header row is selected right after opening
    EXPECT_EQ(ui::msgtest::LastText(), "您确定要选择一个排课名称");
    EXPECT_EQ(ui::msgtest::Shown().back().title, "提示");
    emit f.lstInfo->ItemDblClick(f.lstInfo->Item(0));
    EXPECT_EQ(ui::msgtest::Shown().size(), 2u);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(S_Xn, "old");

    f.lstInfo->ClickItem(f.lstInfo->Item(1));
    emit f.lstInfo->ItemDblClick(f.lstInfo->Item(1));
    EXPECT_TRUE(DlgOk);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(S_Xn, "2026-2027");
    EXPECT_EQ(S_Xq, "1");
    EXPECT_EQ(S_PkName, "  甲  "); // the names as stored, so that the model is found by them
    const sys::Result<school::Model> chosen = CurrentModel();
    ASSERT_TRUE(chosen.ok()) << chosen.message().toStdString();
    EXPECT_EQ(chosen.value().id, "{a}");
    EXPECT_EQ(chosen.value().kxsj, "2026-09-01");
    EXPECT_EQ(chosen.value().fjsj, "2027-01-20");
}

// The chooser opens on its list; Enter (or the keypad's Enter) on the
// highlighted model chooses it as a double click does, and on a heading row
// it refuses as 确定 does.
TEST_F(Models, EnterInTheChooserChoosesTheHighlightedModel) {
    // The list is heading, 甲, heading, 乙, so three Down presses from the heading at index 0 reach
    // 乙 at index 3. QueueDriver runs its lambda on the frmXn window while ShowModelChooser holds
    // it open as a modal window.
    addModel("{a}", "2026-2027", "1", "甲");
    addModel("{b}", "2026-2027", "2", "乙");
    for (const bool keypad : {false, true}) {
        SCOPED_TRACE(keypad ? "the keypad's Enter" : "Enter");
        S_Xn.clear(), S_Xq.clear(), S_PkName.clear();
        ui::modaltest::QueueDriver("frmXn", [keypad](QWidget* w) {
            auto* f = static_cast<frmXn*>(w);
            f->activateWindow();
            QApplication::setActiveWindow(f);
            ASSERT_EQ(QApplication::focusWidget(), f->lstInfo);
            const auto enter = [&] {
                QTest::keyClick(f->lstInfo, keypad ? Qt::Key_Enter : Qt::Key_Return,
                                keypad ? Qt::KeypadModifier : Qt::NoModifier);
            };
            enter(); // the heading row, highlighted at opening
            EXPECT_EQ(ui::msgtest::LastText(), "您确定要选择一个排课名称");
            EXPECT_TRUE(f->isVisible());
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(f->lstInfo, Qt::Key_Down); // to 乙, under the second heading
            // A model row's text starts with the indented name followed by tab-separated dates, so
            // trimming and taking the first tab section gives the name.
            EXPECT_EQ(ListView::Text(f->lstInfo->SelectedItem()).trimmed().section('\t', 0, 0), "乙");
            enter();
            EXPECT_FALSE(f->isVisible());
        });
        EXPECT_TRUE(ShowModelChooser());
        EXPECT_EQ(S_PkName, "乙");
        EXPECT_EQ(S_Xq, "2");
    }
}

// With no models, the list is empty and 确定 refuses. Closing makes ShowModelChooser return false,
// DlgOk stays false, and the current model's globals keep their values.
TEST_F(Models, EmptyChooserAndCloseLeaveTheModelAlone) {
    S_Xn = "2026-2027", S_Xq = "1", S_PkName = "甲";
    ui::modaltest::QueueDriver("frmXn", [](QWidget* w) {
        auto* f = static_cast<frmXn*>(w);
        EXPECT_EQ(f->lstInfo->Count(), 0);
        f->cmdOk->click();
        EXPECT_EQ(ui::msgtest::LastText(), "您确定要选择一个排课名称");
        f->cmdClose->click();
    });
    EXPECT_FALSE(ShowModelChooser());
    EXPECT_FALSE(DlgOk);
    EXPECT_EQ(S_PkName, "甲");
}

// ---- guard and commands -------------------------------------------------------------------------

TEST_F(Models, GuardAsksForAModelOnlyWhenNoneIsChosen) {
    // The third argument registers M_Test as needing a chosen model. With none chosen, the guard
    // opens the chooser, and closing it stops the command. Choosing item 1, the first model under
    // its heading, lets it run once. Afterwards the command runs without a chooser, so only two
    // modal openings are recorded.
    addModel("{a}", "2026-2027", "1", "甲");
    RegisterModelCommands();
    int ran = 0;
    RegisterCommand(
        "M_Test", [&] { ++ran; }, true);

    ui::modaltest::QueueDriver("frmXn", [](QWidget* w) { static_cast<frmXn*>(w)->cmdClose->click(); });
    EXPECT_FALSE(RunCommand("M_Test"));
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(ui::modaltest::Shown(), (std::vector<QString>{"frmXn"}));

    ui::modaltest::QueueDriver("frmXn", [](QWidget* w) {
        auto* f = static_cast<frmXn*>(w);
        f->lstInfo->ClickItem(f->lstInfo->Item(1));
        f->cmdOk->click();
    });
    EXPECT_TRUE(RunCommand("M_Test"));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(S_Xn, "2026-2027");

    EXPECT_TRUE(RunCommand("M_Test")); // a model is chosen: no chooser
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(ui::modaltest::Shown().size(), 2u);
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

// Command lookup ignores letter case, as m_xnxq finds M_XnXq. The four chooser rows are heading,
// 甲, heading, 乙, so item 3 picks {b}. The editor then lists the two models plus its placeholder.
TEST_F(Models, MenuCommandsOpenTheChooserAndTheEditor) {
    addModel("{a}", "2026-2027", "1", "甲");
    addModel("{b}", "2026-2027", "2", "乙");
    RegisterModelCommands();
    ASSERT_TRUE(CommandRegistered("m_xnxq"));
    ASSERT_TRUE(CommandRegistered("M_PkJh"));
    S_Xn = "2026-2027", S_Xq = "1", S_PkName = "甲";
    ui::modaltest::QueueDriver("frmXn", [](QWidget* w) {
        auto* f = static_cast<frmXn*>(w);
        ASSERT_EQ(f->lstInfo->Count(), 4);
        f->lstInfo->ClickItem(f->lstInfo->Item(3));
        f->cmdOk->click();
    });
    EXPECT_TRUE(RunCommand("M_XnXq")); // also when a model is chosen
    const sys::Result<school::Model> chosen = CurrentModel();
    ASSERT_TRUE(chosen.ok());
    EXPECT_EQ(chosen.value().id, "{b}");
    EXPECT_EQ(S_Xq, "2");
    EXPECT_TRUE(DlgOk);

    EXPECT_TRUE(RunCommand("M_PkJh"));
    frmJhTx& e = ui::Instance<frmJhTx>();
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.lstinfo->Count(), 3);
    EXPECT_EQ(ui::modaltest::Shown().size(), 1u); // the editor is modeless

    // Esc closes the editor like its close box, and closing unloads it: the
    // next opening loads the list afresh
    e.activateWindow();
    QApplication::setActiveWindow(&e);
    // Esc closes the editor, and flushing deferred deletes destroys it. The next Instance builds a
    // new editor whose list includes 丙: 3 models plus the placeholder.
    QTest::keyClick(&e, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    addModel("{c}", "2026-2027", "1", "丙");
    EXPECT_TRUE(RunCommand("M_PkJh"));
    EXPECT_EQ(ui::Instance<frmJhTx>().lstinfo->Count(), 4);
}
