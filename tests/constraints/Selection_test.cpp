// What 确定 saves onto is the selection the user left: a row taken out of a
// multi-selection stays out when a question about unsaved input is answered
// 否, and the rows 排课设置's 定位 finds join the selection as one move (one
// question at most; 否 puts back the selection before it).
#include "tests/constraints/ConstraintsFixture.h"
#include "tests/support/Gestures.h"
#include "constraints/windows/frmJxjhSz.h"
#include "constraints/windows/frmSZ.h"

#include <QTest>

namespace {

class Selection : public ConstraintsTest {
  protected:
    void SetUp() override {
        ConstraintsTest::SetUp();
        AddWeek(5, 4, 4, 1);
    }
    static ui::ListItem* row(ui::ListView* l, const QString& id) {
        for (int i = 0; i < l->Count(); ++i)
            if (ui::ListView::TagText(l->Item(i)) == id) return l->Item(i);
        return nullptr;
    }
    static QStringList selectedTags(ui::ListView* l) {
        QStringList out;
        for (ui::ListItem* it : l->SelectedItems())
            out << ui::ListView::TagText(it);
        return out;
    }
};

// 学科设置: click 数学, Ctrl+click 语文, mark a period, Ctrl+click 数学 to take it
// out again, Down (a question), 否: 数学 stays out, and 确定 stores the
// restriction for 语文 only.
TEST_F(Selection, ARowTakenOutOfTheSelectionStaysOutAfterNo) {
    const QString math = AddCourse("数学"), physics = AddCourse("物理"), chinese = AddCourse("语文");
    ASSERT_TRUE(RunCommand("M_Xk"));
    frmSZ& f = ui::Instance<frmSZ>();
    ui::ListView* l = f.lstXk;
    ASSERT_EQ(l->Count(), 3);
    // the names' order: 数学, 物理, 语文, so Down from 数学 lands on 物理
    ASSERT_EQ(l->IndexOf(row(l, physics)), l->IndexOf(row(l, math)) + 1);
    gesture::ClickRow(l, row(l, math));
    gesture::ClickRow(l, row(l, chinese), Qt::ControlModifier);
    EXPECT_EQ(selectedTags(l), (QStringList{math, chinese}));
    gesture::ClickBox(f.kjXk->Box(1, 1));
    ASSERT_TRUE(f.Unsaved());
    gesture::ClickRow(l, row(l, math), Qt::ControlModifier);
    EXPECT_EQ(selectedTags(l), QStringList{chinese});
    ui::msgtest::Clear();
    QTest::keyClick(l, Qt::Key_Down); // 否, the default
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::LastText(), ui::kReplaceInputQuestion);
    EXPECT_EQ(selectedTags(l), QStringList{chinese});
    EXPECT_FALSE(row(l, math)->isSelected());
    EXPECT_EQ(f.kjXk->Encode(), "1:1/");
    gesture::Press(f.Cmdok);
    EXPECT_EQ(ui::msgtest::LastText(), "操作成功");
    EXPECT_EQ(Count("select count(*) from sz_kc"), 1);
    EXPECT_EQ(Text("select kc_id from sz_kc where 不排课节='1:1/'"), chinese);
    f.close();
    Settle();
}

// 排课设置's 定位 (and 查找, which finds the same way): the rows found join the
// selection as one move. When that highlights the current row over changes
// not saved, one question comes after the move; 否 puts back the selection
// before it, 是 shows the current row and keeps the rows found selected.
TEST_F(Selection, FindingRowsIsOneMoveThatAsksOnce) {
    const QString kc = AddCourse("数学");
    const QString js = AddTeacher("赵强");
    QStringList plans;
    for (const char* name : {"高一1班", "高一2班", "高一3班", "高一4班"})
        plans << AddPlan(kc, AddClass(QString::fromUtf8(name), "高中", "高一", "文"), js, 4);
    Cnn.Execute("update info_bj set 文理类型='理' where 班级='高一1班'");
    ASSERT_TRUE(RunCommand("M_Kcxd"));
    frmJxjhSz& f = ui::Instance<frmJxjhSz>();
    for (QPushButton* find : {f.cmdDw, f.cmdFind}) {
        SCOPED_TRACE(find->text().toStdString());
        gesture::ClickNode(f.TrvKc, f.TrvKc->Root(0));
        ui::ListView* l = f.lstKc;
        ASSERT_EQ(l->Count(), 4);
        gesture::ClickRow(l, row(l, plans[0])); // 高一1班, 理
        gesture::ClickBox(f.kj->Box(1, 1));
        ASSERT_TRUE(f.Unsaved());
        // the current row moves on to 高一2班 without selecting it
        QTest::keyClick(l, Qt::Key_Down, Qt::ControlModifier);
        ASSERT_EQ(l->currentItem(), row(l, plans[1]));
        // every 文 row: 高一2班 (the current one), 高一3班, 高一4班
        f.cmbFil->setCurrentIndex(f.cmbFil->findText("文理类型"));
        f.txtFil->setText("文");
        ui::msgtest::Clear();
        gesture::Press(find); // 否, the default
        ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
        EXPECT_EQ(ui::msgtest::LastText(), ui::kReplaceInputQuestion);
        EXPECT_EQ(selectedTags(l), QStringList{plans[0]});
        EXPECT_EQ(f.kj->Encode(), "1:1/");
        EXPECT_TRUE(f.Unsaved());
        // 是: the current row is shown, the rows found stay selected
        ui::msgtest::QueueAnswer(ui::vbYes);
        gesture::Press(find);
        EXPECT_EQ(ui::msgtest::Shown().size(), 2u);
        EXPECT_EQ(selectedTags(l), plans);
        EXPECT_EQ(f.kj->Encode(), "");
        EXPECT_FALSE(f.Unsaved());
        // nothing to lose: no question
        ui::msgtest::Clear();
        gesture::ClickRow(l, row(l, plans[0]));
        gesture::Press(find);
        EXPECT_TRUE(ui::msgtest::Shown().empty());
        EXPECT_EQ(selectedTags(l), plans);
    }
    f.close();
    Settle();
}

} // namespace
