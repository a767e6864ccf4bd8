// What a command changes is the record the window shows. A relist the
// program makes (a node clicked again, 刷新, a row found) shows in the form
// the row it highlights, and a tab shown again highlights none, so 修改 and
// 删除 act on the record the user sees and on no other; one that would replace input not saved asks
// first, and 否 keeps the input and the highlight. The change question of the
// code tables answers 否 to Enter.
#include "shell/Commands.h"
#include "shell/Globals.h"
#include "shell/windows/ListFill.h"
#include "masterdata/windows/MasterdataCommands.h"
#include "masterdata/windows/frmDmxx.h"
#include "masterdata/windows/frmJbxx.h"
#include "tests/support/TestDb.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QTest>
#include <functional>

using ui::ListView;

namespace {

class Shown : public testdb::DbTest {
  protected:
    void SetUp() override {
        testdb::DbTest::SetUp();
        Cnn.Execute("insert into dm_zwjb values ('{z}', '校长')");
        for (const char* zc : {"教授", "讲师"})
            Cnn.Execute("insert into dm_zc values (?, ?)", {QString::fromUtf8(zc), QString::fromUtf8(zc)});
        Cnn.Execute("insert into dm_jyz values ('{y}', '语文组')");
        Cnn.Execute("insert into info_js values ('{wang}', '王芳', 'WF', '教授', '校长', '语文组')");
        Cnn.Execute("insert into info_js values ('{zhang}', '张伟', 'ZW', '讲师', '校长', '语文组')");
        ClearCommands();
        RegisterMasterdataCommands();
    }
    // A teacher's stored fields.
    QStringList stored(const char* id) {
        db::Recordset rs =
            Cnn.Query("select 姓名, 简码, 职称, 职务级别, 教研组 from info_js where id=?", {id});
        QStringList v;
        if (!rs.Eof())
            for (int i = 0; i < rs.FieldCount(); ++i)
                v << rs[i].toString();
        return v;
    }
    static ui::ListItem* row(ListView* l, const QString& text) {
        for (int i = 0; i < l->Count(); ++i)
            if (ListView::Text(l->Item(i)) == text) return l->Item(i);
        return nullptr;
    }
};

// 基本信息's teachers: a node clicked again lists its teachers anew with the
// first one highlighted and shown; 修改 then writes the shown teacher's
// fields onto that teacher and 删除 deletes that one, never the teacher the
// form showed before.
TEST_F(Shown, ANodeClickedAgainShowsTheTeacherItHighlights) {
    ASSERT_TRUE(RunCommand("M_Jsxx"));
    frmJbxx& f = ui::Instance<frmJbxx>();
    ui::TreeNode* node = f.TrvJs->Root(0);
    f.TrvJs->ClickNode(node);
    ASSERT_EQ(f.LstJs->Count(), 2);
    ui::ListItem* first = f.LstJs->Item(0);
    const QString firstName = ListView::Text(first);
    const QString other = firstName == "王芳" ? "张伟" : "王芳";
    EXPECT_EQ(f.LstJs->SelectedItem(), first);
    EXPECT_EQ(f.txtJsName->text(), firstName); // the fill shows the row it highlights
    f.LstJs->ClickItem(row(f.LstJs, other));
    EXPECT_EQ(f.txtJsName->text(), other);
    EXPECT_EQ(f.cmbZc->currentText(), other == "张伟" ? "讲师" : "教授");

    const QStringList wang = stored("{wang}"), zhang = stored("{zhang}");
    f.TrvJs->ClickNode(node);
    ui::ListItem* highlighted = f.LstJs->SelectedItem();
    ASSERT_NE(highlighted, nullptr);
    EXPECT_EQ(ListView::Text(highlighted), firstName);
    EXPECT_EQ(f.txtJsName->text(), firstName);
    EXPECT_EQ(f.cmbZc->currentText(), firstName == "张伟" ? "讲师" : "教授");
    f.cmdjsUpd->click();
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    EXPECT_EQ(stored("{wang}"), wang);
    EXPECT_EQ(stored("{zhang}"), zhang);
    // 修改 leaves the page adding: no row highlighted, 删除 finds none
    EXPECT_EQ(f.LstJs->SelectedItem(), nullptr);

    f.TrvJs->ClickNode(node);
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.cmdjsDel->click();
    EXPECT_TRUE(stored(firstName == "王芳" ? "{wang}" : "{zhang}").isEmpty());
    EXPECT_EQ(stored(firstName == "王芳" ? "{zhang}" : "{wang}"), firstName == "王芳" ? zhang : wang);
    EXPECT_EQ(f.LstJs->SelectedItem(), nullptr);
    EXPECT_TRUE(f.txtJsName->text().isEmpty());
}

// A name edited, then the node clicked again: asked first. 否 keeps the
// edit, the teacher it belongs to highlighted and the list as it was; 是
// gives the edit up and shows the first teacher, so 修改 renames nobody.
TEST_F(Shown, ARelistOverAnEditAsksAndShowsTheFirstTeacherOnYes) {
    ASSERT_TRUE(RunCommand("M_Jsxx"));
    frmJbxx& f = ui::Instance<frmJbxx>();
    ui::TreeNode* node = f.TrvJs->Root(0);
    f.TrvJs->ClickNode(node);
    ui::ListItem* zhang = row(f.LstJs, "张伟");
    f.LstJs->ClickItem(zhang);
    f.txtJsName->setText("张伟伟");
    const QStringList before = stored("{zhang}");
    ui::msgtest::Clear();
    f.TrvJs->ClickNode(node); // 否, the default
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].text, ui::kReplaceInputQuestion);
    EXPECT_EQ(f.txtJsName->text(), "张伟伟");
    EXPECT_EQ(f.LstJs->SelectedItem(), zhang);
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.TrvJs->ClickNode(node);
    ASSERT_NE(f.LstJs->SelectedItem(), nullptr);
    EXPECT_EQ(f.txtJsName->text(), ListView::Text(f.LstJs->SelectedItem()));
    f.cmdjsUpd->click();
    EXPECT_EQ(stored("{zhang}"), before);
    EXPECT_EQ(Cnn.Scalar("select count(*) from info_js where 姓名='张伟伟'").toInt(), 0);
}

// A teacher found by the search row is shown as a pick is, and 删除 deletes
// the teacher found.
TEST_F(Shown, ATeacherFoundIsShownAndDeleted) {
    ASSERT_TRUE(RunCommand("M_Jsxx"));
    frmJbxx& f = ui::Instance<frmJbxx>();
    f.TrvJs->ClickNode(f.TrvJs->Root(0));
    f.cmbJsFil->setCurrentIndex(f.cmbJsFil->findText("姓名"));
    const QString other = f.txtJsName->text() == "王芳" ? "张伟" : "王芳";
    f.txtJsFil->setText(other.left(1));
    EXPECT_EQ(ListView::Text(f.LstJs->SelectedItem()), other);
    EXPECT_EQ(f.txtJsName->text(), other);
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.cmdjsDel->click();
    EXPECT_EQ(Cnn.Scalar("select count(*) from info_js where 姓名=?", {other}).toInt(), 0);
    EXPECT_EQ(Cnn.Scalar("select count(*) from info_js").toInt(), 1);
}

// 代码信息 opens adding: 添加新记录 highlighted and the box empty, so a value
// typed at once is added. A value row picked and a value typed over it,
// Enter twice: the change question comes and Enter answers it 否, so no
// value is renamed and the teachers keep a value the list offers. An edit
// of the second row followed by 刷新 asks: 否 keeps the edit and the row it
// belongs to, 是 shows the first value. Its tab shown again asks nothing:
// the edit stays, the page adding.
TEST_F(Shown, CodeTablesNeverRenameARowTheBoxDoesNotShow) {
    ASSERT_TRUE(RunCommand("M_Zc"));
    frmDmxx& f = ui::Instance<frmDmxx>();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(IsPlaceholder(f.lstZc->SelectedItem()));
    EXPECT_TRUE(f.txtZc->text().isEmpty());
    ASSERT_EQ(QApplication::focusWidget(), f.txtZc);
    const QString first = ListView::Text(f.lstZc->Item(0));
    f.lstZc->ClickItem(f.lstZc->Item(0));
    EXPECT_EQ(f.txtZc->text(), first);
    f.txtZc->setText("副教授");
    for (int enter = 0; enter < 2; ++enter)
        QTest::keyClick(f.txtZc, Qt::Key_Return);
    ASSERT_EQ(ui::msgtest::Shown().size(), 2u);
    for (const ui::MsgRecord& m : ui::msgtest::Shown()) {
        EXPECT_EQ(m.text, kChangeRecordQuestion);
        EXPECT_EQ(m.style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
        EXPECT_EQ(m.title, "提示");
    }
    EXPECT_EQ(
        Cnn.Scalar("select group_concat(职称, ',') from (select 职称 from dm_zc order by 职称)").toString(),
        "教授,讲师");
    EXPECT_EQ(Cnn.Scalar("select 职称 from info_js where id='{wang}'").toString(), "教授");

    // 刷新 over an edit asks
    ui::ListItem* second = f.lstZc->Item(1);
    ui::msgtest::QueueAnswer(ui::vbYes); // the value typed above given up
    f.lstZc->ClickItem(second);
    EXPECT_EQ(f.txtZc->text(), ListView::Text(second));
    f.txtZc->setText("讲师二");
    ui::msgtest::Clear();
    f.NiceButton4->click(); // 否, the default
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].text, ui::kReplaceInputQuestion);
    EXPECT_EQ(f.txtZc->text(), "讲师二");
    EXPECT_EQ(f.lstZc->SelectedItem(), second);
    // the tab shown again keeps the edit and asks nothing; no value row stays highlighted
    ui::msgtest::Clear();
    f.Stab->setCurrentIndex(0);
    f.Stab->setCurrentIndex(1);
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    EXPECT_EQ(f.txtZc->text(), "讲师二");
    EXPECT_TRUE(IsPlaceholder(f.lstZc->SelectedItem()));
    // 刷新 answered 是 shows the first value
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.NiceButton4->click();
    EXPECT_EQ(f.lstZc->SelectedItem(), f.lstZc->Item(0));
    EXPECT_EQ(f.txtZc->text(), first);
}

} // namespace
