/*
 * Checks that the grants of the TwoUsers fixture's user enable or disable the main window's menu
 * items, top-level menus, separators, toolbar buttons and named window controls. Each test grants
 * or refuses right items, gets the window through ui::Instance, and reads isEnabled on actions
 * looked up by menu name or toolbar key. SetUp registers an empty command for every menu item, so
 * that only the grants decide, except in the missing-command test. TearDown clears those commands
 * again.
 */
#include "tests/support/TestDb.h"

#include "shell/Commands.h"
#include "shell/MainMenus.h"
#include "shell/Rights.h"
#include "shell/windows/RightsApply.h"
#include "tests/shell/ShellTestUtil.h"
#include "shell/windows/frmMain.h"
#include "ui/Forms.h"

#include <QAction>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

using namespace shelltestutil;

class Rights : public TwoUsers {
  protected:
    void SetUp() override {
        TwoUsers::SetUp();
        // every menu item has a command, so only the rights decide
        for (const MenuEntry& e : MainMenuTable())
            if (e.kind == MenuEntry::Item) RegisterCommand(e.name, [] {});
    }
    void TearDown() override {
        ClearCommands();
        TwoUsers::TearDown();
    }
};

TEST_F(Rights, AppliedToMenuItemsMenusSeparatorsAndButtons) {
    Grant(AddItem("m_kspk,M_KbTz"), user, 0); // letter case in contra
    Grant(AddItem("M_Kcb"), user, 0);         // a whole top-level menu
    Grant(AddItem("eew"), user, 0);           // a separator
    Grant(AddItem("M_KxJs"), user, 0);        // the button's key is M_Kxjs
    Grant(AddItem("M_bjZhkb"), user, 0);      // governs the 指定课表 button
    Grant(AddItem("M_SkJs"), user, 0);        // the command the 上课查询 button runs
    Grant(AddItem("M_Close"), user, 1);
    Grant(AddItem("M_Jxjh", "其他模块"), user, 0); // another module: ignored
    Grant(AddItem("SBar"), user, 0);               // a control of the window

    // Grants of 0 disable what their contra names. The item granted 1, and names with no item such
    // as M_ZdJsKb and M_Pk, stay enabled.
    frmMain& w = ui::Instance<frmMain>();
    struct Case {
        const char* name;
        bool enabled;
    };
    const Case menus[] = {
        {"M_KsPk", false},   {"M_KbTz", false}, {"M_Kcb", false},   {"eew", false},    {"M_KxJs", false},
        {"M_bjZhkb", false}, {"M_SkJs", false}, {"M_ZdJsKb", true}, {"M_Close", true}, {"M_Jxjh", true},
        {"M_Pk", true},      {"M_Zw", true},    {"ees", true},
    };
    for (const Case& c : menus) {
        QAction* a = w.MenuItem(c.name);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->isEnabled(), c.enabled) << c.name;
    }
    EXPECT_FALSE(w.SBar->isEnabled());
    // Buttons are looked up by their own toolbar key, so M_Kxjs is found here although the grant
    // spells it M_KxJs.
    const Case buttons[] = {
        {"M_KsPk", false}, {"M_KbTz", false},  {"M_Kxjs", false}, {"M_bjZhkb", false},
        {"M_KxBj", false}, {"M_JsZhkb", true}, {"M_Close", true}, {"M_Jxjh", true},
    };
    for (const Case& c : buttons) {
        QAction* a = w.ToolButton(c.name);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->isEnabled(), c.enabled) << c.name;
    }
}

// The button stays disabled although its own item is granted, because the M_ZdJsKb item is
// refused.
TEST_F(Rights, ButtonRunningAnotherCommandNeedsBothRights) {
    Grant(AddItem("M_bjZhkb"), user, 1);
    Grant(AddItem("M_ZdJsKb"), user, 0);
    frmMain& w = ui::Instance<frmMain>();
    EXPECT_TRUE(w.MenuItem("M_bjZhkb")->isEnabled());
    EXPECT_FALSE(w.MenuItem("M_ZdJsKb")->isEnabled());
    EXPECT_FALSE(w.ToolButton("M_bjZhkb")->isEnabled());
}

TEST_F(Rights, BrokenRightsTableDisablesEveryNamedControl) {
    // With no rights table, every named menu item and button is disabled except M_Close.
    Cnn.Execute("DROP TABLE e_userqx");
    frmMain& w = ui::Instance<frmMain>();
    // 退出 is governed by no right: it stays usable, so nobody is kept in the program
    for (const MenuEntry& e : MainMenuTable())
        EXPECT_EQ(w.MenuItem(e.name)->isEnabled(), e.name == "M_Close") << e.name.toStdString();
    for (const ToolButtonEntry& b : ToolbarTable())
        EXPECT_EQ(w.ToolButton(b.key)->isEnabled(), b.key == "M_Close");
}

TEST_F(Rights, MissingCommandDisablesItemAndButton) {
    // Only M_KsPk has a command now. Items and buttons without a command are disabled even though
    // no grant refuses them.
    ClearCommands();
    RegisterCommand("M_KsPk", [] {});
    frmMain& w = ui::Instance<frmMain>();
    EXPECT_TRUE(w.MenuItem("M_KsPk")->isEnabled());
    EXPECT_TRUE(w.ToolButton("M_KsPk")->isEnabled());
    EXPECT_FALSE(w.MenuItem("M_KbTz")->isEnabled());
    EXPECT_FALSE(w.ToolButton("M_KbTz")->isEnabled());
    EXPECT_TRUE(w.MenuItem("M_Pk")->isEnabled()); // a top-level menu needs no command
}

TEST_F(Rights, NoItemNamesAControlLeavesItEnabled) {
    QToolBar bar;
    QAction* keyed = bar.addAction("x");
    keyed->setProperty(kToolbarKeyProperty, "M_KsPk");
    keyed->setEnabled(false);
    QAction* unkeyed = bar.addAction("y");
    unkeyed->setProperty(kToolbarKeyProperty, "");
    unkeyed->setEnabled(false);
    // With a null second argument, SetRights enables both actions: the one keyed M_KsPk and the
    // one with an empty key.
    SetRights(&bar, nullptr);
    EXPECT_TRUE(keyed->isEnabled());
    EXPECT_TRUE(unkeyed->isEnabled());
}
