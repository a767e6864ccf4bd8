// A database another program holds locked: the code-table, master-data and plan windows
// say so under "警告", change nothing, and the program and its other windows
// go on; once the lock is gone the same commands work.
#include "shell/Commands.h"
#include "masterdata/windows/MasterdataCommands.h"
#include "shell/Globals.h"
#include "shell/ProgramExit.h"
#include "shell/windows/ListFill.h"
#include "tests/support/TestDb.h"
#include "masterdata/windows/frmDmxx.h"
#include "masterdata/windows/frmJbxx.h"
#include "masterdata/windows/frmJxjh.h"
#include "shell/windows/frmMain.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

using ui::ListView;

class LockedDb : public testdb::DbTest {
  protected:
    void SetUp() override {
        testdb::DbTest::SetUp();
        exittest::Enable();
        exittest::Clear();
        Cnn.SetBusyTimeout(50);
        Cnn.Execute("insert into sz_xn values ('{m1}', '2026-2027', '1', '甲', '2026-09-01', '2027-01-20')");
        S_Xn = "2026-2027";
        S_Xq = "1";
        S_PkName = "甲";
        Cnn.Execute("insert into info_bj values ('{b1}', '一班', '初中', '1', '', '重点', '一', 'YB', 40)");
        Cnn.Execute("insert into info_kc values ('{k1}', '语文', '语', 'YW', '语文组')");
        Cnn.Execute("insert into info_kc values ('{k2}', '数学', '数', 'SX', '数学组')");
        Cnn.Execute("insert into info_js values ('{t1}', '张三', 'ZS', '教授', '校长', '语文组')");
        ClearCommands();
        RegisterMasterdataCommands();
        main_ = &ui::Instance<frmMain>();
        main_->show();
    }
    void TearDown() override {
        locker_.Close();
        exittest::Enable(false);
        DbTest::TearDown();
    }
    // Another program takes the write lock of the file and keeps it.
    void lock() {
        locker_.Open(db::Connection::MakeConnectionString(dbPath(), testdb::kPassword));
        locker_.Execute("BEGIN IMMEDIATE");
    }
    void unlock() { locker_.Close(); }
    // The last box said the file is in use, under "警告".
    void expectWarning() {
        ASSERT_FALSE(ui::msgtest::Shown().empty());
        EXPECT_EQ(ui::msgtest::Shown().back().title, "警告");
        EXPECT_TRUE(ui::msgtest::LastText().contains("其他程序使用"))
            << ui::msgtest::LastText().toStdString();
    }
    void expectRunning(QWidget* other) {
        EXPECT_EQ(exittest::Count(), 0);
        EXPECT_TRUE(main_->isVisible());
        EXPECT_TRUE(other->isVisible());
    }
    int64_t count(const char* table) {
        return Cnn.Scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
    }

    db::Connection locker_;
    frmMain* main_ = nullptr;
};

TEST_F(LockedDb, MasterDataDeleteAndClearWarnAndKeepEverything) {
    ASSERT_TRUE(RunCommand("M_Jxjh")); // another window with its own work
    frmJxjh& plan = ui::Instance<frmJxjh>();
    ASSERT_TRUE(RunCommand("M_Xkxx"));
    frmJbxx& f = ui::Instance<frmJbxx>();
    ASSERT_EQ(f.lstKc->Count(), 2);
    f.lstKc->SetSelectedItem(f.lstKc->Item(0));
    f.txtKcName->setText("kept");
    lock();
    for (QPushButton* b : {f.cmdkcDel, f.cmdkcClear}) {
        ui::msgtest::QueueAnswer(ui::vbYes);
        b->click();
        expectWarning();
        EXPECT_EQ(f.lstKc->Count(), 2);
        EXPECT_EQ(f.txtKcName->text(), "kept");
        expectRunning(&plan);
    }
    unlock();
    EXPECT_EQ(count("info_kc"), 2);
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.cmdkcDel->click();
    EXPECT_EQ(f.lstKc->Count(), 1);
    EXPECT_EQ(count("info_kc"), 1);
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.cmdkcClear->click();
    EXPECT_EQ(count("info_kc"), 0);
}

TEST_F(LockedDb, CodeTableSaveAndDeleteWarnAndTheWindowStays) {
    Cnn.Execute("insert into dm_zc values ('{z1}', '教授')");
    ASSERT_TRUE(RunCommand("M_Jxjh"));
    frmJxjh& plan = ui::Instance<frmJxjh>();
    ASSERT_TRUE(RunCommand("M_Zc"));
    frmDmxx& f = ui::Instance<frmDmxx>();
    ListView* l = f.List(1);
    ASSERT_EQ(l->Count(), 2); // 教授 and the placeholder
    // a new value on the placeholder row, then a delete of 教授
    const struct {
        int row;
        QPushButton* button;
    } steps[] = {{1, f.NiceButton6}, {0, f.NiceButton5}};
    lock();
    for (const auto& s : steps) {
        // the value a refused step left in the box is dropped for a value
        // row's; the placeholder row keeps it
        if (f.Unsaved() && !IsPlaceholder(l->Item(s.row))) ui::msgtest::QueueAnswer(ui::vbYes);
        l->ClickItem(l->Item(s.row));
        f.Box(1)->setText("副教授");
        if (s.button == f.NiceButton5) ui::msgtest::QueueAnswer(ui::vbYes); // 删除 asks first
        s.button->click();
        expectWarning();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(l->Count(), 2);
        EXPECT_EQ(f.Box(1)->text(), "副教授");
        expectRunning(&plan);
    }
    unlock();
    EXPECT_EQ(count("dm_zc"), 1);
    for (const auto& s : steps) {
        if (f.Unsaved() && !IsPlaceholder(l->Item(s.row))) ui::msgtest::QueueAnswer(ui::vbYes);
        l->ClickItem(l->Item(s.row));
        f.Box(1)->setText("副教授");
        if (s.button == f.NiceButton5) ui::msgtest::QueueAnswer(ui::vbYes);
        s.button->click();
    }
    EXPECT_EQ(Cnn.Scalar("select group_concat(职称) from dm_zc").toString(), "副教授");
}

TEST_F(LockedDb, PlanSaveAndDeleteWarnAndTheGridStays) {
    ASSERT_TRUE(RunCommand("M_Jsxx"));
    frmJbxx& other = ui::Instance<frmJbxx>();
    ASSERT_TRUE(RunCommand("M_Jxjh"));
    frmJxjh& f = ui::Instance<frmJxjh>();
    f.TrvBj->ClickNode(f.TrvBj->FindKey("$初中"));
    for (int i = 0; i < f.lstKc->Count(); ++i)
        ListView::SetChecked(f.lstKc->Item(i), true);
    f.NiceButton1->click();
    ASSERT_EQ(f.lstJxjh->Count(), 2);
    for (int i = 0; i < f.lstJxjh->Count(); ++i)
        f.lstJxjh->Item(i)->setSelected(true);
    f.cmbJs->setCurrentIndex(0);
    f.cmdJs->click();
    f.txtMzks->setText("4");
    f.cmdKs->click();
    lock();
    f.Cmdok->click();
    expectWarning();
    EXPECT_EQ(f.lstJxjh->Count(), 2);
    expectRunning(&other);
    unlock();
    EXPECT_EQ(count("info_jxjh"), 0);
    f.Cmdok->click();
    EXPECT_EQ(ui::msgtest::LastText(), "添加成功!");
    EXPECT_EQ(count("info_jxjh"), 2);
    // a delete of both rows under the lock deletes neither
    lock();
    for (int i = 0; i < f.lstJxjh->Count(); ++i)
        f.lstJxjh->Item(i)->setSelected(true);
    ui::msgtest::QueueAnswer(ui::vbYes);
    f.cmdDel->click();
    expectWarning();
    EXPECT_EQ(f.lstJxjh->Count(), 2);
    expectRunning(&other);
    unlock();
    EXPECT_EQ(count("info_jxjh"), 2);
}
