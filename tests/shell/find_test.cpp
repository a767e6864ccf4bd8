// The condition dialog: DlgOk and FindWhere after each way out.
#include "tests/support/TestDb.h"

#include "shell/Globals.h"
#include "shell/windows/frmFind.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using cond::Join;
using cond::Op;

// Each test has two classes in info_bj and a recordset of their 班级, 年级 and 人数 columns, which every
// use hands to the dialog's condition builder.
class FindDialog : public testdb::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        Cnn.Execute("INSERT INTO info_bj (id, 班级, 年级, 人数) VALUES ('{1}', '高一(1)班', '高一', 50)");
        Cnn.Execute("INSERT INTO info_bj (id, 班级, 年级, 人数) VALUES ('{2}', '高二(1)班', '高二', 45)");
        rs = Cnn.Query("select 班级, 年级, 人数 from info_bj");
    }
    // The caller's side of the protocol; the driver acts in the dialog.
    void use(const std::function<void(frmFind&)>& driver) {
        auto& f = ui::Instance<frmFind>();
        // Checked on every use: no confirmation or condition may be left over from the use before.
        EXPECT_FALSE(DlgOk);
        EXPECT_EQ(FindWhere, "");
        // The builder gets the recordset and a fresh condition before the dialog shows, which is
        // why each use starts with no terms.
        f.S_W->SetRs(rs);
        f.S_W->IniWhere();
        // The driver is queued before ShowModal because ShowModal does not return until the dialog
        // is closed; it runs on the shown frmFind.
        ui::modaltest::QueueDriver("frmFind", [driver](QWidget* w) { driver(*static_cast<frmFind*>(w)); });
        ui::ShowModal(&f);
    }
    db::Recordset rs;
};

TEST_F(FindDialog, CancelAndCloseBoxLeaveNoCondition) {
    use([](frmFind& f) {
        EXPECT_EQ(f.windowTitle(), "查询");
        f.S_W->AddTerm({Join::And, "年级", Op::Equal, "高一"});
        QTest::mouseClick(f.cmdQuit, Qt::LeftButton);
    });
    EXPECT_FALSE(DlgOk);
    EXPECT_EQ(FindWhere, "");
    EXPECT_EQ(ui::modaltest::Shown().back(), "frmFind");

    use([](frmFind& f) {
        f.S_W->AddTerm({Join::And, "年级", Op::Equal, "高一"});
        f.close();
    });
    EXPECT_FALSE(DlgOk);
    EXPECT_EQ(FindWhere, "");
}

TEST_F(FindDialog, OkAndWhereOkReturnTheTrimmedCondition) {
    use([](frmFind& f) {
        f.S_W->AddTerm({Join::And, "年级", Op::Equal, "高一"});
        f.S_W->AddTerm({Join::Or, "人数", Op::Less, "46"});
        QTest::mouseClick(f.Cmdok, Qt::LeftButton);
    });
    EXPECT_TRUE(DlgOk);
    EXPECT_EQ(FindWhere, "(年级 = '高一' or 人数 < 46)");
    // 1=0 keeps the count at zero while the database still has to parse the returned condition, so
    // malformed SQL would fail here.
    EXPECT_EQ(Cnn.Scalar("select count(*) from info_bj where 1=0 and " + FindWhere.Sql()).toInt(), 0);

    // a new use starts with no terms and no result
    use([](frmFind& f) {
        EXPECT_EQ(f.S_W->TermCount(), 0);
        f.S_W->AddTerm({Join::And, "班级", Op::Equal, " 高二(1)班 "});
        QTest::mouseClick(f.S_W->cmdDone, Qt::LeftButton); // the builder's own WhereOk
    });
    EXPECT_TRUE(DlgOk);
    // A single term comes back without the parentheses that two terms get, and the spaces inside
    // the value stay inside the quotes.
    EXPECT_EQ(FindWhere, "班级 = ' 高二(1)班 '");

    use([](frmFind& f) { QTest::mouseClick(f.Cmdok, Qt::LeftButton); });
    EXPECT_TRUE(DlgOk); // confirmed with no condition: all rows
    EXPECT_EQ(FindWhere, "");
}

TEST_F(FindDialog, AnInvalidValueKeepsTheDialogOpen) {
    use([](frmFind& f) {
        f.S_W->AddTerm({Join::And, "人数", Op::Equal, "fifty"});
        QTest::mouseClick(f.Cmdok, Qt::LeftButton);
        // A value that is not a number for 人数 shows a message and leaves the dialog open with
        // DlgOk still false.
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(ui::msgtest::LastText(), "“人数”的值必须是数字：fifty");
        EXPECT_FALSE(DlgOk);
        QTest::mouseClick(f.cmdQuit, Qt::LeftButton);
    });
    EXPECT_FALSE(DlgOk);
    EXPECT_EQ(FindWhere, "");
}

// Enter in the value of the last term confirms as 确定 does; in an earlier
// term it confirms nothing.
TEST_F(FindDialog, EnterInTheLastValueConfirms) {
    use([](frmFind& f) {
        f.activateWindow();
        QApplication::setActiveWindow(&f);
        // Cmdok is the default button; Return in the first value must still not confirm, as the
        // checks below show.
        EXPECT_TRUE(f.Cmdok->isDefault());
        f.S_W->AddTerm({Join::And, "年级", Op::Equal, "高一"});
        f.S_W->AddTerm({Join::Or, "人数", Op::Less, "46"});
        auto* first = static_cast<QComboBox*>(f.S_W->grdTerms->cellWidget(0, 3));
        auto* last = static_cast<QComboBox*>(f.S_W->grdTerms->cellWidget(1, 3));
        first->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(DlgOk);
        last->setFocus();
        // A QPointer turns null when the dialog is deleted, which is how a confirmed and unloaded
        // dialog is detected.
        QPointer<frmFind> open(&f);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(open.isNull()); // confirmed: unloaded
    });
    EXPECT_TRUE(DlgOk);
    EXPECT_EQ(FindWhere, "(年级 = '高一' or 人数 < 46)");
}
