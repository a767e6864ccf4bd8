#include "tests/constraints/ConstraintsFixture.h"
#include "constraints/windows/frmJbSz.h"

#include <QApplication>
#include <QTest>
#include <functional>

namespace {

class JbSz : public ConstraintsTest {
  protected:
    frmJbSz& open(const char* item) {
        EXPECT_TRUE(RunCommand(item));
        return ui::Instance<frmJbSz>();
    }
    QStringList days() {
        QStringList out;
        db::Recordset rs = Cnn.Query(
            "select 上课日期, 上午, 下午, 晚上 from sz_xn_rq where xn_id=? order by 上课日期", {xn});
        for (; !rs.Eof(); rs.MoveNext())
            out << rs[0].toString() + ":" + rs[1].toString() + "/" + rs[2].toString() + "/" +
                       rs[3].toString();
        return out;
    }
    static QStringList shown(frmJbSz& f) {
        QStringList out;
        for (int i = 0; i < 7; ++i)
            out << QString(f.chkRq[i]->isChecked() ? "x" : "-") + f.txtSw[i]->text() + "/" +
                       f.txtXw[i]->text() + "/" + f.txtWs[i]->text();
        return out;
    }
};

TEST_F(JbSz, OpensWithTheModelAndTheProposedValues) {
    frmJbSz& f = open("M_Jbsz");
    EXPECT_EQ(f.windowTitle(), "基本设置");
    EXPECT_EQ(f.SSTab1->currentIndex(), 0);
    EXPECT_EQ(f.SSTab1->tabText(0), "上课日期设置");
    EXPECT_EQ(f.SSTab1->tabText(1), "期望条件");
    EXPECT_EQ(f.LblXn->text(), "2026-2027");
    EXPECT_EQ(f.LblXq->text(), "1");
    EXPECT_EQ(f.LblName->text(), "主课表");
    EXPECT_EQ(f.Labstart->text(), "2026-09-01");
    EXPECT_EQ(f.LabEnd->text(), "2027-01-20");
    EXPECT_EQ(f.Lab->text(), "提取失败");
    EXPECT_EQ(f.Lab->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(shown(f), QStringList({"x4/4/1", "x4/4/1", "x4/4/1", "x4/4/1", "x4/4/1", "-4/0/0", "-0/0/0"}));
    EXPECT_EQ(f.chkRq[6]->text(), "星期日");
    EXPECT_EQ(f.chkRq[6]->property("Tag").toString(), "7");
    EXPECT_TRUE(f.OptLk[2]->isChecked());
    EXPECT_TRUE(f.OptWk[2]->isChecked());
    EXPECT_EQ(f.OptWk[0]->text(), "尽量上午排课");
    EXPECT_FALSE(f.Chk[0]->isChecked());
    EXPECT_EQ(f.Chk[1]->text(), "连排课程不能上、下午安排");
    EXPECT_EQ(f.txtJs->text(), "2");
    EXPECT_EQ(f.Cmdok->text(), "确定");
    EXPECT_EQ(f.cmdClose->text(), "取消");
}

TEST_F(JbSz, WeekdaySavesAddUpdateAndReloadWhatIsStored) {
    frmJbSz& f = open("M_Jbsz");
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "添加成功");
    EXPECT_EQ(ui::msgtest::Shown().back().title, "提示");
    EXPECT_EQ(days(), QStringList({"1:4/4/1", "2:4/4/1", "3:4/4/1", "4:4/4/1", "5:4/4/1"}));
    EXPECT_EQ(f.Lab->text(), "提取完成");
    // untick Friday, tick Sunday with three zeros
    f.chkRq[4]->setChecked(false);
    f.chkRq[6]->setChecked(true);
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "更新成功");
    EXPECT_EQ(days(), QStringList({"1:4/4/1", "2:4/4/1", "3:4/4/1", "4:4/4/1", "7:0/0/0"}));
    // a day without a stored row is shown unticked after a new opening
    f.close();
    Settle();
    frmJbSz& g = open("M_Jbsz");
    EXPECT_EQ(shown(g), QStringList({"x4/4/1", "x4/4/1", "x4/4/1", "x4/4/1", "-4/4/1", "-4/0/0", "x0/0/0"}));
    g.Cmdok->click();
    EXPECT_EQ(days(), QStringList({"1:4/4/1", "2:4/4/1", "3:4/4/1", "4:4/4/1", "7:0/0/0"}));
}

TEST_F(JbSz, StoredTuesdayToSaturdayLeavesMondayUnticked) {
    for (int d = 2; d <= 6; ++d)
        AddDay(d, 3, 2, 0);
    frmJbSz& f = open("M_Jbsz");
    EXPECT_EQ(shown(f), QStringList({"-4/4/1", "x3/2/0", "x3/2/0", "x3/2/0", "x3/2/0", "x3/2/0", "-0/0/0"}));
    f.Cmdok->click();
    EXPECT_EQ(days(), QStringList({"2:3/2/0", "3:3/2/0", "4:3/2/0", "5:3/2/0", "6:3/2/0"}));
}

TEST_F(JbSz, WeekdaySaveRefusesWhatItCannotStore) {
    AddWeek(5, 4, 4, 1);
    const QStringList before = days();
    frmJbSz& f = open("M_Jbsz");
    f.show();
    struct Case {
        const char* what;
        int day, part;
        const char* text;
        const char* message;
    } cases[] = {
        {"letters", 0, 0, "abc", "请输入合法的数据!"},     {"negative", 1, 1, "-1", "请输入合法的数据!"},
        {"fraction", 2, 2, "1.5", "请输入合法的数据!"},    {"empty", 3, 0, "", "请输入合法的数据!"},
        {"more than 12", 4, 1, "13", "请输入合法的数据!"}, {"blank inside", 0, 2, "1 2", "请输入合法的数据!"},
    };
    for (const Case& c : cases) {
        frmJbSz& g = ui::Instance<frmJbSz>();
        QLineEdit* box = (c.part == 0 ? g.txtSw : c.part == 1 ? g.txtXw : g.txtWs)[c.day];
        const QString old = box->text();
        box->setText(QString::fromUtf8(c.text));
        ui::msgtest::Clear();
        g.Cmdok->click();
        EXPECT_EQ(Messages(), QStringList({QString::fromUtf8(c.message)})) << c.what;
        EXPECT_EQ(ui::msgtest::Shown().back().title, "提示") << c.what;
        EXPECT_EQ(g.focusWidget(), box) << c.what;
        EXPECT_EQ(days(), before) << c.what;
        box->setText(old);
    }
    // a bad count of an unticked day is not stored, so it is not checked; 12 and " 3 " are fine
    f.txtSw[5]->setText("x");
    f.txtWs[0]->setText("12");
    f.txtXw[1]->setText(" 3 ");
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "更新成功");
    EXPECT_EQ(days(), QStringList({"1:4/4/12", "2:4/3/1", "3:4/4/1", "4:4/4/1", "5:4/4/1"}));
    // no day ticked
    for (QCheckBox* c : f.chkRq)
        c->setChecked(false);
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "请先选中上课日期!");
    EXPECT_EQ(days().size(), 5);
}

TEST_F(JbSz, WeekdaySaveIsAllOrNothing) {
    AddWeek(5, 4, 4, 1);
    const QStringList before = days();
    // the database refuses Wednesday: the delete and Monday, Tuesday go back
    Cnn.Execute("create trigger no_wed before insert on sz_xn_rq when new.上课日期 = '3' "
                "begin select raise(abort, 'refused'); end");
    frmJbSz& f = open("M_Jbsz");
    f.txtSw[0]->setText("5");
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::Shown().back().title, "警告");
    EXPECT_TRUE(ui::msgtest::LastText().contains("refused"));
    EXPECT_EQ(days(), before);
}

// A stored week the editor would not store (a day part of 50 periods) is
// told with the day and the value; the grid keeps its proposal, and a save
// replaces the stored rows.
TEST_F(JbSz, AStoredWeekBeyondTheEditorIsToldAndSavedAnew) {
    AddWeek(5, 4, 4, 1);
    Cnn.Execute("update sz_xn_rq set 上午 = 50 where 上课日期 = '3' and xn_id = ?", {xn});
    frmJbSz& f = open("M_Jbsz");
    ASSERT_FALSE(ui::msgtest::Shown().empty());
    EXPECT_EQ(ui::msgtest::Shown()[0].title, "警告");
    EXPECT_TRUE(ui::msgtest::Shown()[0].text.contains("星期三上午的节数“50”"))
        << ui::msgtest::LastText().toStdString();
    EXPECT_EQ(f.Lab->text(), "提取失败");
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "更新成功");
    EXPECT_EQ(days(), (QStringList{"1:4/4/1", "2:4/4/1", "3:4/4/1", "4:4/4/1", "5:4/4/1"}));
    EXPECT_EQ(f.Lab->text(), "提取完成");
}

TEST_F(JbSz, WeekdaySaveNeedsExactlyOneModel) {
    AddModel("2026-2027", "1", "主课表"); // a second model with the same names
    frmJbSz& f = open("M_Jbsz");
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::Shown().back().title, "警告");
    EXPECT_EQ(ui::msgtest::LastText(), "有多个排课模型名为“主课表”（2026-2027学年 第1学期），"
                                       "请在排课模型设置中改名后再选择。未保存任何数据。");
    EXPECT_EQ(Count("select count(*) from sz_xn_rq"), 0);
}

TEST_F(JbSz, ExpectationsAddUpdateAndUpdateTheFirstOfTwoRows) {
    frmJbSz& f = open("M_Qw");
    EXPECT_EQ(f.SSTab1->currentIndex(), 1);
    f.OptLk[0]->setChecked(true);
    f.Chk[1]->setChecked(true);
    f.txtJs->setText("3");
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "添加成功");
    db::Recordset rs =
        Cnn.Query("select 理科, 文科, 是否隔天安排, 是否连排, 节数 from sz_qw where xn_id=?", {xn});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs[0].toString(), "尽量上午排课");
    EXPECT_EQ(rs[1].toString(), "无限制");
    EXPECT_EQ(rs[2].toInt(), 0);
    EXPECT_EQ(rs[3].toInt(), 1);
    EXPECT_EQ(rs[4].toInt(), 3);
    f.OptWk[1]->setChecked(true);
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "更新成功");
    EXPECT_EQ(Count("select count(*) from sz_qw"), 1);
    // a second row is left alone; the first one is updated and shown
    Cnn.Execute("insert into sz_qw (id, xn_id, 文科, 理科, 是否隔天安排, 是否连排, 节数) values ('z', ?, "
                "'无限制', '无限制', 1, 1, 9)",
                {xn});
    f.txtJs->setText("4");
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "更新成功");
    EXPECT_EQ(Count("select count(*) from sz_qw"), 2);
    EXPECT_EQ(Text("select 节数 from sz_qw where id<>'z'"), "4");
    f.close();
    Settle();
    frmJbSz& g = open("M_Qw");
    EXPECT_TRUE(g.OptLk[0]->isChecked());
    EXPECT_TRUE(g.OptWk[1]->isChecked());
    EXPECT_EQ(g.txtJs->text(), "4");
    EXPECT_TRUE(g.Chk[1]->isChecked());
    // 节数 must be a whole number
    g.txtJs->setText("两");
    g.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "请输入合法的数据!");
    EXPECT_EQ(Text("select 节数 from sz_qw where id<>'z'"), "4");
}

TEST_F(JbSz, ExpectationsTabReloadsAndTheWindowFollowsTheModel) {
    frmJbSz& f = open("M_Jbsz");
    Cnn.Execute("insert into sz_qw (id, xn_id, 文科, 理科, 是否隔天安排, 是否连排, 节数) values ('q', ?, "
                "'尽量下午排课', '无限制', 0, 0, 5)",
                {xn});
    // 期望条件设置 while the window is open switches it to tab 1 and reloads
    open("M_Qw");
    EXPECT_EQ(f.SSTab1->currentIndex(), 1);
    EXPECT_TRUE(f.OptWk[1]->isChecked());
    EXPECT_EQ(f.txtJs->text(), "5");
    // another model chosen elsewhere: the next save loads it instead of writing
    const QString other = AddModel("2027-2028", "2", "新课表");
    AddDay(1, 2, 2, 0, other);
    Choose("2027-2028", "2", "新课表");
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "当前排课模型已更改，窗口已重新载入新模型的数据，请核对后再保存。");
    EXPECT_EQ(Count("select count(*) from sz_qw"), 1);
    EXPECT_EQ(f.LblXn->text(), "2027-2028");
    EXPECT_EQ(f.LblName->text(), "新课表");
    EXPECT_TRUE(f.OptWk[2]->isChecked()); // the new model has no expectations yet
    EXPECT_EQ(shown(f)[0], "x2/2/0");
    EXPECT_EQ(shown(f)[1], "-4/4/1");
    // now both tabs save into the model shown
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "添加成功");
    EXPECT_EQ(Count("select count(*) from sz_qw where xn_id=?", {other}), 1);
    f.SetPage(0);
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "更新成功");
    EXPECT_EQ(Count("select count(*) from sz_xn_rq where xn_id=?", {other}), 1);
    EXPECT_EQ(Count("select count(*) from sz_xn_rq where xn_id=?", {xn}), 0);
}

TEST_F(JbSz, DateCommandSetsThePageOnlyWhenAModelWasChosen) {
    frmJbSz& f = open("M_Qw");
    ASSERT_EQ(f.SSTab1->currentIndex(), 1);
    open("M_Jbsz");
    EXPECT_EQ(f.SSTab1->currentIndex(), 0);
    f.SetPage(1);
    // without a model the chooser is asked first; the page stays as it was
    ClearCurrentModel();
    SetModelGuard([this] {
        Choose("2026-2027", "1", "主课表");
        DlgOk = true;
        return true;
    });
    EXPECT_TRUE(RunCommand("M_Jbsz"));
    EXPECT_EQ(f.SSTab1->currentIndex(), 1);
    SetModelGuard(nullptr);
    ClearCurrentModel();
    EXPECT_FALSE(RunCommand("M_Qw")); // the guard refuses without a model
}

} // namespace

// Each command opens its page with the focus on the page's first choice:
// 星期一, or the 理科课程 option chosen. Enter in a page's last box saves the
// page as 确定 does; Enter in the boxes before it saves nothing.
TEST_F(JbSz, OpensOnThePagesFirstChoiceAndEnterInTheLastBoxSaves) {
    frmJbSz& f = open("M_Jbsz");
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    EXPECT_EQ(QApplication::focusWidget(), f.chkRq[0]);
    EXPECT_TRUE(f.Cmdok->isDefault());
    for (QWidget* w : std::initializer_list<QWidget*>{f.chkRq[0], f.txtSw[0], f.txtWs[5]}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
    }
    EXPECT_TRUE(days().isEmpty());
    f.txtWs[6]->setFocus();
    QTest::keyClick(f.txtWs[6], Qt::Key_Return);
    EXPECT_EQ(ui::msgtest::LastText(), "添加成功");
    EXPECT_EQ(days().size(), 5);

    open("M_Qw"); // the open window turns to its second page
    EXPECT_EQ(QApplication::focusWidget(), f.OptLk[2]);
    f.txtJs->setText("3");
    f.txtJs->setFocus();
    QTest::keyClick(f.txtJs, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(ui::msgtest::LastText(), "添加成功");
    EXPECT_EQ(Text("select 节数 from sz_qw where xn_id=?", {xn}), "3");
}
