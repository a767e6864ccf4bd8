// The print windows' check lists under the user's mouse and keys: a click
// on a row's check box checks it and the page's 显示数据 takes what is
// checked; 全部选中 clicked checks and unchecks the whole list; a click on
// the heading of 分类打印's lists sorts them and a second click reverses
// them, while 课表打印's lists keep their order.
#include "shell/Commands.h"
#include "printing/windows/PrintingCommands.h"
#include "tests/printing/PrintFixture.h"
#include "tests/support/Gestures.h"
#include "tests/support/Headings.h"
#include "printing/windows/frmDocPrint.h"
#include "printing/windows/frmPrint.h"
#include "ui/Forms.h"
#include "ui/ListView.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

using printtest::PrintTest;

class CheckLists : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        ui::msgtest::Enable();
        ClearCommands();
        RegisterPrintingCommands();
        Week(5, 4, 3, 1);
        TwoOfEach();
        Lessons(Plan(c1, yw, zs, 6), 5);
        Lessons(Plan(c2, sx, ls, 8), 8);
    }
    void TearDown() override {
        SetModelGuard(nullptr);
        ClearCommands();
        PrintTest::TearDown();
    }
    static QStringList texts(const ui::ListView* l) {
        QStringList t;
        for (int i = 0; i < l->Count(); ++i)
            t << ui::ListView::Text(l->Item(i));
        return t;
    }
    static QStringList checked(const ui::ListView* l) {
        QStringList t;
        for (const ui::ListItem* it : l->CheckedItems())
            t << ui::ListView::Text(it);
        return t;
    }

    // A page of a print window: its menu command, its list, 全部选中 and 显示数据.
    struct Page {
        const char* menu;
        std::function<ui::ListView*()> list;
        std::function<QCheckBox*()> all;
        std::function<QPushButton*()> show;
        std::function<QStringList()> taken; // what 显示数据 took from the list
    };
    static frmPrint& print() { return ui::Instance<frmPrint>(); }
    static frmDocPrint& doc() { return ui::Instance<frmDocPrint>(); }
    std::vector<Page> pages() {
        return {
            {"M_PzhBj", [] { return print().LstXzBj; }, [] { return print().ChkAllBj; },
             [] { return print().BtnBjShow; }, [] { return print().BjSel; }},
            {"M_PzhJs", [] { return print().LstXzJs; }, [] { return print().ChkAllJs; },
             [] { return print().BtnJsShow; }, [] { return print().JsSel; }},
            {"M_Sjs", [] { return print().LstJsTj; }, [] { return print().ChkJsTj; },
             [] { return print().NiceButton1; }, [] { return print().JsSel; }},
            {"M_SBj", [] { return print().LstBjTj; }, [] { return print().ChkBjTj; },
             [] { return print().NiceButton2; }, [] { return print().JsSel; }},
            {"M_Pkc", [] { return doc().LstXzKc; }, [] { return doc().ChkAllKc; },
             [] { return doc().BtnKcShow; }, [] { return doc().KcSel; }},
            {"M_PjsFl", [] { return doc().LstXzJs; }, [] { return doc().ChkAllJs; },
             [] { return doc().BtnJsShow; }, [] { return QStringList(); }},
            {"M_PbjFl", [] { return doc().LstXzBj; }, [] { return doc().ChkAllBj; },
             [] { return doc().BtnBjShow; }, [] { return QStringList(); }},
        };
    }
};

// On every page: a click on a row's check box checks that row only, a second
// click unchecks it; 显示数据 then takes the row checked; Space on the row
// the keys reach checks it too; 全部选中 clicked checks every row and clicked
// again unchecks them.
TEST_F(CheckLists, ACheckBoxClickChecksItsRowAndShowDataTakesIt) {
    for (const Page& p : pages()) {
        SCOPED_TRACE(p.menu);
        ASSERT_TRUE(RunCommand(p.menu));
        ui::ListView* l = p.list();
        ASSERT_EQ(l->Count(), 2);
        QWidget* w = l->window();
        w->activateWindow();
        QApplication::setActiveWindow(w);

        gesture::ClickCheckBox(l, l->Item(1));
        EXPECT_EQ(checked(l), QStringList{texts(l)[1]});
        gesture::ClickCheckBox(l, l->Item(1));
        EXPECT_TRUE(checked(l).isEmpty());
        gesture::ClickCheckBox(l, l->Item(0));
        EXPECT_EQ(checked(l), QStringList{texts(l)[0]});

        QTest::mouseClick(p.show(), Qt::LeftButton);
        ASSERT_TRUE(ui::msgtest::Shown().empty()) << ui::msgtest::LastText().toStdString();
        const QStringList taken = p.taken();
        if (!taken.isEmpty()) {
            const QString first =
                QString(p.menu) == "M_Pkc" ? texts(l)[0] : ui::ListView::TagText(l->Item(0));
            EXPECT_EQ(taken.first(), first);
            EXPECT_EQ(taken.size(), QString(p.menu) == "M_Pkc" ? 2 : 1); // 按课程: one more, empty
        }

        // the keys: the second row, Space
        l->setFocus();
        QTest::keyClick(l, Qt::Key_End);
        QTest::keyClick(l, Qt::Key_Space);
        EXPECT_EQ(checked(l), texts(l));
        QTest::keyClick(l, Qt::Key_Space);
        EXPECT_EQ(checked(l), QStringList{texts(l)[0]});

        QCheckBox* all = p.all();
        if (all->isChecked()) gesture::ClickBox(all);
        gesture::ClickBox(all);
        EXPECT_TRUE(all->isChecked());
        EXPECT_EQ(checked(l), texts(l));
        gesture::ClickBox(all);
        EXPECT_FALSE(all->isChecked());
        EXPECT_TRUE(checked(l).isEmpty());
        ui::UnloadAll();
    }
}

// 分类打印: a click on a list's heading sorts it, a second click on the
// same place reverses it, the heading's caption whole beside the mark; the
// checks go with their rows, and 显示数据 takes the courses in the order
// shown. The page listed anew (another tab and back, its menu command) comes
// in the order the heading shows.
TEST_F(CheckLists, DocListsSortOnAHeadingClick) {
    const struct Case {
        const char* menu;
        int page;
        std::function<ui::ListView*()> list;
        QStringList ascending;
    } cases[] = {
        {"M_Pkc", 0, [] { return doc().LstXzKc; }, {"数学组 数学", "语文组 语文"}},
        {"M_PjsFl", 1, [] { return doc().LstXzJs; }, {"数学组 李四", "语文组 张三"}},
        {"M_PbjFl", 2, [] { return doc().LstXzBj; }, {"初中 1年级 1班", "初中 1年级 2班"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        ASSERT_TRUE(RunCommand(c.menu));
        ui::ListView* l = c.list();
        QHeaderView* h = l->header();
        ASSERT_EQ(texts(l), c.ascending); // stored so: the sort below reverses it
        gesture::ClickCheckBox(l, l->Item(0));
        const QString tagged = ui::ListView::TagText(l->Item(0));
        const QPoint at = gesture::HeadingAt(l, 0);
        gesture::ClickHeadingAt(l, at);
        EXPECT_EQ(texts(l), c.ascending);
        EXPECT_TRUE(h->isSortIndicatorShown());
        EXPECT_EQ(h->sortIndicatorOrder(), Qt::AscendingOrder);
        EXPECT_TRUE(headings::AllWhole(l));
        gesture::ClickHeadingAt(l, at);
        const QStringList descending{c.ascending[1], c.ascending[0]};
        EXPECT_EQ(texts(l), descending);
        EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);
        EXPECT_EQ(checked(l), QStringList{c.ascending[0]}); // the check went with its row
        EXPECT_EQ(ui::ListView::TagText(l->Item(1)), tagged);
        // listed anew: another tab and back, then the menu command
        gesture::ClickTab(doc().SSTab1, (c.page + 1) % 3);
        gesture::ClickTab(doc().SSTab1, c.page);
        EXPECT_EQ(texts(l), descending);
        EXPECT_TRUE(headings::SortedAsMarked(l));
        ASSERT_TRUE(RunCommand(c.menu));
        EXPECT_EQ(c.list(), l);
        EXPECT_EQ(texts(l), descending);
        EXPECT_TRUE(headings::SortedAsMarked(l));
        QApplication::processEvents(); // the columns fitted to the rows
        EXPECT_TRUE(headings::AllWhole(l));
    }
    // the courses checked, reversed: 显示数据 takes them in the order shown
    ASSERT_TRUE(RunCommand("M_Pkc"));
    frmDocPrint& d = doc();
    gesture::ClickCheckBox(d.LstXzKc, d.LstXzKc->Item(0));
    gesture::ClickCheckBox(d.LstXzKc, d.LstXzKc->Item(1));
    gesture::ClickHeading(d.LstXzKc, 0);
    gesture::ClickHeading(d.LstXzKc, 0);
    ASSERT_EQ(texts(d.LstXzKc), (QStringList{"语文组 语文", "数学组 数学"}));
    QTest::mouseClick(d.BtnKcShow, Qt::LeftButton);
    EXPECT_EQ(d.KcSel, (QStringList{"语文组 语文", "数学组 数学", ""}));
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

// 课表打印's lists do not sort: a click on their heading leaves their order
// and shows no sort mark, and so does the page listed anew.
TEST_F(CheckLists, PrintListsKeepTheirOrderOnAHeadingClick) {
    const struct Case {
        const char* menu;
        std::function<ui::ListView*()> list;
    } cases[] = {
        {"M_PzhBj", [] { return print().LstXzBj; }},
        {"M_PzhJs", [] { return print().LstXzJs; }},
        {"M_Sjs", [] { return print().LstJsTj; }},
        {"M_SBj", [] { return print().LstBjTj; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        ASSERT_TRUE(RunCommand(c.menu));
        ui::ListView* l = c.list();
        const QStringList before = texts(l);
        ASSERT_EQ(before.size(), 2);
        for (int i = 0; i < 3; ++i) {
            gesture::ClickHeading(l, 0);
            EXPECT_EQ(texts(l), before);
        }
        EXPECT_FALSE(l->header()->isSortIndicatorShown());
        EXPECT_FALSE(l->Sortable());
        EXPECT_EQ(l->SortColumn(), -1);
        ASSERT_TRUE(RunCommand(c.menu)); // listed anew: in the stored order
        EXPECT_EQ(texts(c.list()), before);
    }
}

// Another page and back, by a click on each tab: a fresh, unchecked list,
// 全部选中 unticked and an empty sheet.
TEST_F(CheckLists, TheTabsClickedRefreshThePage) {
    ASSERT_TRUE(RunCommand("M_Sjs"));
    frmPrint& p = print();
    gesture::ClickCheckBox(p.LstJsTj, p.LstJsTj->Item(0));
    QTest::mouseClick(p.NiceButton1, Qt::LeftButton);
    ASSERT_GT(p.SpdJsTj->ActiveSheet().UsedRows(), 0);
    gesture::ClickTab(p.SSTab1, 3);
    EXPECT_EQ(p.SSTab1->currentIndex(), 3);
    gesture::ClickBox(p.ChkBjTj);
    ASSERT_EQ(p.LstBjTj->CheckedItems().size(), 2);
    gesture::ClickTab(p.SSTab1, 2);
    EXPECT_EQ(p.LstJsTj->Count(), 2);
    EXPECT_TRUE(p.LstJsTj->CheckedItems().isEmpty());
    EXPECT_EQ(p.SpdJsTj->ActiveSheet().UsedRows(), 0);
    gesture::ClickTab(p.SSTab1, 3);
    EXPECT_FALSE(p.ChkBjTj->isChecked());
    EXPECT_TRUE(p.LstBjTj->CheckedItems().isEmpty());
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

} // namespace
