// Where work starts in 基本信息 and 代码信息: a window opened, or a page shown
// again by its tab or by the menu command that brings the window to the
// front, is adding - no stored row highlighted (代码信息: its row 添加新记录),
// the focus in the first field - so that what is typed at once extends no
// stored record's values. What was typed on a page stays when it is shown
// again, and nothing asks. After a command has left a page adding, the search
// row searches from the top.
#include "masterdata/CodeTables.h"
#include "masterdata/windows/MasterdataCommands.h"
#include "masterdata/windows/frmDmxx.h"
#include "masterdata/windows/frmJbxx.h"
#include "shell/Commands.h"
#include "shell/Globals.h"
#include "shell/windows/ListFill.h"
#include "tests/support/Gestures.h"
#include "tests/support/TestDb.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QTest>
#include <functional>

using ui::ListView;

namespace {

class WorkStart : public testdb::DbTest {
  protected:
    void SetUp() override {
        testdb::DbTest::SetUp();
        Cnn.Execute("insert into dm_zwjb values ('{z1}', '无')");
        Cnn.Execute("insert into dm_zwjb values ('{z2}', '校长')");
        Cnn.Execute("insert into dm_zc values ('{c1}', '教授')");
        Cnn.Execute("insert into dm_jyz values ('{y1}', '语文组')");
        Cnn.Execute("insert into dm_jyz values ('{y2}', '史地组')");
        Cnn.Execute("insert into info_kc values ('{k1}', '地理', '地理', 'DL', '史地组')");
        Cnn.Execute("insert into info_kc values ('{k2}', '历史', '历史', 'LS', '史地组')");
        Cnn.Execute("insert into info_js values ('{t1}', '张三', 'ZS', '教授', '无', '语文组')");
        ClearCommands();
        RegisterMasterdataCommands();
    }
    QStringList column(const char* sql) {
        QStringList r;
        for (db::Recordset rs = Cnn.Query(QString::fromUtf8(sql)); !rs.Eof(); rs.MoveNext())
            r << rs[0].toString();
        r.sort();
        return r;
    }
    static void pick(QComboBox* c, const char* text) {
        c->setCurrentIndex(c->findText(QString::fromUtf8(text)));
    }
    static void type(const char* text) {
        gesture::Type(QApplication::focusWidget(), QString::fromUtf8(text));
    }
};

ui::ListItem* row(ListView* l, const char* text) {
    for (int i = 0; i < l->Count(); ++i)
        if (ListView::Text(l->Item(i)) == QString::fromUtf8(text)) return l->Item(i);
    return nullptr;
}

template <class W> W& opened(const char* command) {
    EXPECT_TRUE(RunCommand(QString::fromLatin1(command))) << command;
    W& w = ui::Instance<W>();
    gesture::Activate(&w);
    return w;
}

} // namespace

// Freshly opened, each form takes what is typed at once as a record of its
// own: no stored record gets "KC" added to one of its values.
TEST_F(WorkStart, TypingAtOnceAddsARecordOfItsOwn) {
    struct Case {
        const char* command;
        std::function<QWidget*()> open;
        std::function<QWidget*()> first; // where the focus must be
        std::function<void()> add;       // the rest of the form, then 添加 (or Enter)
        const char* stored;              // the values of the table afterwards
        QStringList expected;
    } cases[] = {
        {"学科基本信息管理",
         [] { return &opened<frmJbxx>("M_Xkxx"); },
         [] { return ui::Instance<frmJbxx>().txtKcName; },
         [] {
             frmJbxx& f = ui::Instance<frmJbxx>();
             pick(f.cmbKcJyz, "语文组");
             QTest::mouseClick(f.cmdkcOk, Qt::LeftButton);
         },
         "select 课程名 || '/' || 课程简称 || '/' || 简码 || '/' || 教研组 from info_kc",
         {"KC/KC/KC/语文组", "历史/历史/LS/史地组", "地理/地理/DL/史地组"}},
        {"教师基本信息管理",
         [] { return &opened<frmJbxx>("M_Jsxx"); },
         [] { return ui::Instance<frmJbxx>().txtJsName; },
         [] {
             frmJbxx& f = ui::Instance<frmJbxx>();
             pick(f.cmbZwjb, "校长");
             pick(f.cmbZc, "教授");
             pick(f.CmbJyz, "语文组");
             QTest::mouseClick(f.cmdjsOk, Qt::LeftButton);
         },
         "select 姓名 || '/' || 简码 || '/' || 职务级别 from info_js",
         {"KC/KC/校长", "张三/ZS/无"}},
        {"职务代码信息",
         [] { return &opened<frmDmxx>("M_Zw"); },
         [] { return ui::Instance<frmDmxx>().txtZwJb; },
         [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); },
         "select 职务级别 from dm_zwjb",
         {"KC", "无", "校长"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        QWidget* w = c.open();
        ASSERT_EQ(QApplication::focusWidget(), c.first());
        EXPECT_TRUE(static_cast<QLineEdit*>(c.first())->text().isEmpty());
        type("KC");
        c.add();
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(column(c.stored), expected);
        EXPECT_TRUE(ui::msgtest::Shown().empty()) << ui::msgtest::LastText().toStdString();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // the code tables open with 添加新记录 highlighted and the box empty
    frmDmxx& d = opened<frmDmxx>("M_Zw");
    EXPECT_TRUE(IsPlaceholder(d.lstZwJb->SelectedItem()));
    EXPECT_TRUE(d.txtZwJb->text().isEmpty());
    // 学科基本信息管理 lists every course and highlights none
    frmJbxx& j = opened<frmJbxx>("M_Xkxx");
    EXPECT_EQ(j.lstKc->Count(), 3);
    EXPECT_EQ(j.lstKc->SelectedItem(), nullptr);
}

// A value typed after a record was shown, then the page shown again by its
// tab and by the menu command: the text stays, nothing asks, no stored row
// is highlighted and the focus is in the first field. 添加新记录 picked then
// keeps the typed text too.
TEST_F(WorkStart, APageShownAgainKeepsWhatWasTypedAndAsksNothing) {
    struct Case {
        const char* name;
        std::function<QWidget*()> open;    // opened and a stored record shown by a click
        std::function<QLineEdit*()> first; // the first field, typed into
        std::function<QString()> shown;    // the record the click showed
        std::function<ListView*()> list;
        std::function<void()> leaveAndComeBack;
        const char* command;
    } cases[] = {
        {"课程, by its tab",
         [] {
             frmJbxx& f = opened<frmJbxx>("M_Xkxx");
             gesture::ClickRow(f.lstKc, row(f.lstKc, "地理"));
             return &f;
         },
         [] { return ui::Instance<frmJbxx>().txtKcName; }, [] { return QStringLiteral("地理"); },
         [] { return ui::Instance<frmJbxx>().lstKc; },
         [] {
             frmJbxx& f = ui::Instance<frmJbxx>();
             gesture::ClickTab(f.Stab, 2);
             gesture::ClickTab(f.Stab, 1);
         },
         "M_Xkxx"},
        {"教师, by its tab",
         [] {
             frmJbxx& f = opened<frmJbxx>("M_Jsxx");
             gesture::ClickNode(f.TrvJs, f.TrvJs->Root(0));
             gesture::ClickRow(f.LstJs, row(f.LstJs, "张三"));
             return &f;
         },
         [] { return ui::Instance<frmJbxx>().txtJsName; }, [] { return QStringLiteral("张三"); },
         [] { return ui::Instance<frmJbxx>().LstJs; },
         [] {
             frmJbxx& f = ui::Instance<frmJbxx>();
             gesture::ClickTab(f.Stab, 2);
             gesture::ClickTab(f.Stab, 0);
         },
         "M_Jsxx"},
        {"代码信息, by Ctrl+Tab and Ctrl+Shift+Tab",
         [] {
             frmDmxx& f = opened<frmDmxx>("M_Zw");
             gesture::ClickRow(f.lstZwJb, row(f.lstZwJb, "无"));
             return &f;
         },
         [] { return ui::Instance<frmDmxx>().txtZwJb; }, [] { return QStringLiteral("无"); },
         [] { return ui::Instance<frmDmxx>().lstZwJb; },
         [] {
             frmDmxx& f = ui::Instance<frmDmxx>();
             QTest::keyClick(f.txtZwJb, Qt::Key_Tab, Qt::ControlModifier);
             ASSERT_EQ(f.Stab->currentIndex(), 1);
             QTest::keyClick(f.txtZc, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
             ASSERT_EQ(f.Stab->currentIndex(), 0);
         },
         "M_Zw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        QLineEdit* first = c.first();
        ASSERT_EQ(first->text(), c.shown());
        const QString typed = c.shown() + "KC";
        first->setFocus();
        first->end(false);
        QTest::keyClicks(first, "KC");
        ASSERT_EQ(first->text(), typed);
        const auto expectKept = [&](const char* how, bool focusThere = true) {
            SCOPED_TRACE(how);
            EXPECT_TRUE(ui::msgtest::Shown().empty()) << ui::msgtest::LastText().toStdString();
            EXPECT_EQ(first->text(), typed);
            ui::ListItem* highlighted = c.list()->SelectedItem();
            EXPECT_TRUE(!highlighted || IsPlaceholder(highlighted))
                << ListView::Text(highlighted).toStdString();
            if (focusThere) {
                EXPECT_EQ(QApplication::focusWidget(), first);
            }
        };
        c.leaveAndComeBack();
        expectKept("its tab");
        gesture::Activate(w);
        EXPECT_TRUE(RunCommand(QString::fromLatin1(c.command)));
        expectKept("its menu command");
        // 添加新记录 picked: the typed text stays to be added
        ListView* l = c.list();
        if (l->Count() > 0 && IsPlaceholder(l->Item(l->Count() - 1))) {
            gesture::ClickRow(l, l->Item(l->Count() - 1));
            expectKept("添加新记录 picked", false);
            EXPECT_TRUE(IsPlaceholder(l->SelectedItem()));
        }
        ui::UnloadAll();
    }
}

// After 添加, 修改 or 删除 no row is highlighted; the search row searches from
// the top all the same, and the row found is shown.
TEST_F(WorkStart, TheSearchRowFindsAfterACommandLeftThePageAdding) {
    frmJbxx& f = opened<frmJbxx>("M_Jsxx");
    f.cmbJsFil->setCurrentIndex(f.cmbJsFil->findText("姓名"));
    for (const char* name : {"王芳", "王五"}) {
        f.txtJsName->setText(QString::fromUtf8(name));
        pick(f.cmbZwjb, "校长");
        pick(f.cmbZc, "教授");
        pick(f.CmbJyz, "语文组");
        QTest::mouseClick(f.cmdjsOk, Qt::LeftButton);
    }
    ASSERT_EQ(f.LstJs->Count(), 2);
    ASSERT_EQ(f.LstJs->SelectedItem(), nullptr);
    gesture::Type(f.txtJsFil, "王");
    ASSERT_NE(f.LstJs->SelectedItem(), nullptr);
    EXPECT_EQ(ListView::Text(f.LstJs->SelectedItem()), "王芳");
    EXPECT_EQ(f.txtJsName->text(), "王芳"); // shown
    // 修改 leaves none highlighted: ↓↓ goes on from the top
    f.txtJsJm->setText("WF1");
    QTest::mouseClick(f.cmdjsUpd, Qt::LeftButton);
    EXPECT_EQ(Cnn.Scalar("select 简码 from info_js where 姓名 = '王芳'").toString(), "WF1");
    ASSERT_EQ(f.LstJs->SelectedItem(), nullptr);
    QTest::mouseClick(f.cmdJsFind, Qt::LeftButton);
    if (!f.LstJs->SelectedItem()) QTest::mouseClick(f.cmdJsFind, Qt::LeftButton); // past the last one found
    ASSERT_NE(f.LstJs->SelectedItem(), nullptr);
    EXPECT_TRUE(ListView::Text(f.LstJs->SelectedItem()).startsWith("王"));
    EXPECT_EQ(f.txtJsName->text(), ListView::Text(f.LstJs->SelectedItem()));
    // 删除 too
    ui::msgtest::QueueAnswer(ui::vbYes);
    QTest::mouseClick(f.cmdjsDel, Qt::LeftButton);
    ASSERT_EQ(f.LstJs->Count(), 1);
    ASSERT_EQ(f.LstJs->SelectedItem(), nullptr);
    {
        const QSignalBlocker quiet(f.txtJsFil); // the box emptied without a search
        f.txtJsFil->clear();
    }
    gesture::Type(f.txtJsFil, "王");
    ASSERT_NE(f.LstJs->SelectedItem(), nullptr);
    EXPECT_EQ(f.txtJsName->text(), ListView::Text(f.LstJs->SelectedItem()));
}
