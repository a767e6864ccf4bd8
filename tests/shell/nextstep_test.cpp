// After a command the window is ready for the user's next step, and the
// commands of the main window and of 用户设置 answer the mouse itself:
//   用户管理: after 添加用户 the focus is in 用户姓名, so the next user's name
//   is typed at once; a refused add keeps the focus where the input is fixed.
//   A window brought back by its menu command after it was minimized comes
//   back as it stood: maximized or normal.
//   The main window's menu items chosen through the menu bar and its toolbar
//   buttons clicked; 用户设置's toolbar buttons clicked, its 显示模式 menu and
//   打开, and its splitter dragged inside the window.
// Every gesture is the real mouse or key event on the menu bar, the menu,
// the button, the list or the splitter's bar.
#include "tests/support/TestDb.h"
#include "tests/shell/ListShown.h"

#include "shell/Commands.h"
#include "shell/Globals.h"
#include "shell/windows/ShellCommands.h"
#include "shell/windows/WindowCommands.h"
#include "shell/windows/frmJhTx.h"
#include "shell/windows/frmMain.h"
#include "shell/windows/frmSetUser.h"
#include "shell/windows/frmXn.h"
#include "shell/windows/frmYHGL.h"
#include "tests/shell/ShellTestUtil.h"
#include "tests/support/Gestures.h"
#include "sys/System.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QPushButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <functional>

namespace {

using gesture::Activate;

QWidget* focused() {
    return QApplication::focusWidget();
}

QTreeWidgetItem* node(QTreeWidget* v, const QString& text) {
    const auto found = v->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

QAction* action(QToolBar* bar, const QString& text) {
    for (QAction* a : bar->actions())
        if (a->text() == text || a->objectName() == text) return a;
    return nullptr;
}

// A window that opens maximized, as 基本信息 does, opened on a page by its
// menu command.
class MaximizedWindow : public QWidget, public TabbedWindow {
  public:
    MaximizedWindow() {
        setWindowTitle(QStringLiteral("基本信息"));
        setWindowState(Qt::WindowMaximized);
    }
    void TabClick(int) override {}
};

// Minimized as the desktop minimizes it: the window system's state change
// comes back to the window.
void minimize(QWidget* w) {
    w->windowHandle()->showMinimized();
    QCoreApplication::processEvents(); // the state change the window system posted
}

class NextStep : public testdb::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        sys::SetClock([] { return QDateTime(QDate(2026, 5, 20), QTime(9, 0)); });
        root = shelltestutil::AddUser("root", "pw", 0);
        for (const char* n : {"a", "b"})
            shelltestutil::AddUser(QString::fromLatin1(n), "pw");
        for (const char* t : {"张", "李", "王"})
            shelltestutil::AddItem(QString::fromUtf8(t));
        shelltestutil::LogIn(root, "root", "管理员");
        RegisterShellCommands();
        // 教师基本信息管理 (Ctrl+T) and its toolbar button 基本信息
        RegisterPageCommand(
            QStringLiteral("M_Jsxx"), [this] { return &jbxx; }, 0, false);
    }
    void TearDown() override {
        frmSetUser::SetFileChooser(nullptr);
        ClearCommands();
        DbTest::TearDown();
    }

    frmMain& mainWindow() {
        frmMain& w = ui::Instance<frmMain>();
        Activate(&w);
        return w;
    }
    frmYHGL& userManager() {
        frmYHGL& f = ui::Instance<frmYHGL>();
        Activate(&f);
        return f;
    }
    frmSetUser& rightsEditor() {
        frmSetUser& f = ui::Instance<frmSetUser>();
        Activate(&f);
        return f;
    }
    // 用户管理's fields filled as the user fills them, then Enter in the last
    // one, 用户权限, which presses 添加用户.
    static void addByEnter(frmYHGL& f, const QString& name, const QString& module, const QString& role) {
        f.txtYHXM->setFocus();
        f.txtYHXM->clear();
        gesture::Type(f.txtYHXM, name);
        f.txtYHMM->clear();
        gesture::Type(f.txtYHMM, "pw");
        f.comGLQX->setCurrentIndex(f.comGLQX->findText(module));
        f.comYHQX->setCurrentIndex(f.comYHQX->findText(role));
        f.comYHQX->setFocus();
        ui::msgtest::Clear();
        QTest::keyClick(f.comYHQX, Qt::Key_Return);
    }
    QStringList userNames() {
        QStringList n;
        for (db::Recordset rs = Cnn.Query("select name from e_user order by id"); !rs.Eof(); rs.MoveNext())
            n << rs[0].toString();
        return n;
    }

    int64_t root = 0;
    MaximizedWindow jbxx;
};

} // namespace

TEST_F(NextStep, EachStepIsReadyForTheNextAndEveryGestureIsTheUsersOwn) {
    // new: what the window now does; control: what worked before and still
    // does; mouse: a command the mouse runs, as it ran before, now with its
    // own gesture
    struct Case {
        const char* kind;
        const char* what;
        std::function<void()> run;
    };
    // 添加用户 by Enter in 用户权限: what it says, the box with the focus and
    // what the name box holds after it
    const QString nameBox = QStringLiteral("txtYHXM");
    const auto add = [&](const QString& name, const QString& role, const QString& says,
                         const QString& focusBox, const QString& nameLeft) -> frmYHGL& {
        frmYHGL& f = userManager();
        addByEnter(f, name, "排课管理", role);
        EXPECT_EQ(ui::msgtest::LastText(), says);
        EXPECT_EQ(focused() ? focused()->objectName() : QString(), focusBox);
        EXPECT_EQ(f.txtYHXM->text(), nameLeft);
        return f;
    };
    const Case cases[] = {
        // ---- 用户管理 --------------------------------------------------------------------
        {"new", "添加用户 done: the next user's name is typed at once",
         [&] {
             frmYHGL& f = add("ann", "普通用户", "添加用户成功!", nameBox, "");
             gesture::Type(focused(), "bob");
             EXPECT_EQ(f.txtYHXM->text(), "bob");
             EXPECT_EQ(userNames(), (QStringList{"root", "a", "b", "ann"}));
         }},
        {"new", "修改信息 done: the form empty, the focus in 用户姓名",
         [&] {
             frmYHGL& f = userManager();
             gesture::ClickRow(f.TV, f.TV->topLevelItem(0));
             gesture::ClickRow(f.lstUserXI, f.lstUserXI->Item(1));
             ASSERT_EQ(f.txtYHXM->text(), "a");
             f.txtYHXM->setFocus();
             gesture::Type(f.txtYHXM, "2");
             ui::msgtest::Clear();
             gesture::Press(f.NBtXG);
             EXPECT_EQ(ui::msgtest::LastText(), "修改信息成功!");
             EXPECT_EQ(focused(), f.txtYHXM);
             EXPECT_EQ(f.txtYHBH->text(), "");
             EXPECT_EQ(userNames(), (QStringList{"root", "a2", "b"}));
         }},
        {"control", "添加用户 refused, the name taken: emptied, the focus in it",
         [&] { add("A", "普通用户", "已有相同的用户!", nameBox, ""); }},
        {"control", "添加用户 refused, a 管理员: the focus stays in 用户权限, the input kept",
         [&] {
             add("cat", "管理员", "管理员是唯一的,不能添加!", "comYHQX", "cat");
             EXPECT_EQ(userNames(), (QStringList{"root", "a", "b"}));
         }},

        // ---- a window brought back by its menu command ---------------------------------
        {"new", "minimized maximized, Ctrl+T: back maximized",
         [&] {
             frmMain& w = mainWindow();
             QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
             ASSERT_TRUE(jbxx.isVisible());
             ASSERT_TRUE(jbxx.isMaximized());
             minimize(&jbxx);
             ASSERT_TRUE(jbxx.isMinimized());
             Activate(&w);
             QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
             EXPECT_FALSE(jbxx.isMinimized());
             EXPECT_TRUE(jbxx.isMaximized());
             EXPECT_EQ(jbxx.windowHandle()->windowStates(), Qt::WindowMaximized);
         }},
        {"control", "minimized normal, its menu item chosen by the mouse: back normal",
         [&] {
             frmMain& w = mainWindow();
             ASSERT_TRUE(gesture::ChooseMenuItem(w.menuBar(), w.MenuItem("M_PkJh")));
             frmJhTx& editor = ui::Instance<frmJhTx>();
             ASSERT_TRUE(editor.isVisible());
             const QSize size = editor.size();
             minimize(&editor);
             ASSERT_TRUE(editor.isMinimized());
             Activate(&w);
             ASSERT_TRUE(gesture::ChooseMenuItem(w.menuBar(), w.MenuItem("M_PkJh")));
             EXPECT_FALSE(editor.isMinimized());
             EXPECT_FALSE(editor.isMaximized());
             EXPECT_EQ(editor.size(), size);
         }},

        // ---- the main window by the mouse ------------------------------------------------
        {"mouse", "menu 系统 → 用户管理: the rights editor, modal",
         [&] {
             frmMain& w = mainWindow();
             ui::modaltest::QueueDriver("frmSetUser", [](QWidget* f) { f->close(); });
             ASSERT_TRUE(gesture::ChooseMenuItem(w.menuBar(), w.MenuItem("M_User")));
             EXPECT_EQ(ui::modaltest::Shown(), (std::vector<QString>{"frmSetUser"}));
         }},
        {"mouse", "menu 基本信息 → 教师基本信息管理: 基本信息",
         [&] {
             frmMain& w = mainWindow();
             ASSERT_TRUE(gesture::ChooseMenuItem(w.menuBar(), w.MenuItem("M_Jsxx")));
             EXPECT_TRUE(jbxx.isVisible());
         }},
        {"control", "a menu item without its window (教学计划管理 here) does nothing",
         [&] {
             frmMain& w = mainWindow();
             ASSERT_FALSE(w.MenuItem("M_Jxjh")->isEnabled());
             gesture::ChooseMenuItem(w.menuBar(), w.MenuItem("M_Jxjh"));
             EXPECT_TRUE(ui::modaltest::Shown().empty());
             EXPECT_TRUE(ui::msgtest::Shown().empty());
         }},
        {"mouse", "toolbar 基本信息 and 排课模型 clicked: their windows",
         [&] {
             frmMain& w = mainWindow();
             gesture::ClickToolButton(w.Toolbar1, w.ToolButton("M_Jsxx"));
             EXPECT_TRUE(jbxx.isVisible());
             gesture::ClickToolButton(w.Toolbar1, w.ToolButton("M_PkJh"));
             EXPECT_TRUE(ui::Instance<frmJhTx>().isVisible());
         }},
        {"mouse", "toolbar 课表选择 clicked: the model chooser, modal",
         [&] {
             frmMain& w = mainWindow();
             ui::modaltest::QueueDriver("frmXn", [](QWidget* f) { f->close(); });
             gesture::ClickToolButton(w.Toolbar1, w.ToolButton("M_XnXq"));
             EXPECT_EQ(ui::modaltest::Shown(), (std::vector<QString>{"frmXn"}));
         }},

        // ---- 用户设置 by the mouse ---------------------------------------------------------
        {"mouse", "Tbar1 全部选中, 全部取消, 保存 clicked",
         [&] {
             frmSetUser& f = rightsEditor();
             f.TV->expandAll();
             gesture::ClickRow(f.TV, node(f.TV, "a"));
             ASSERT_EQ(listshown::Column(f.lstinfo), (QStringList{"张", "李", "王"}));
             gesture::ClickToolButton(f.Tbar1, action(f.Tbar1, "ischeck"));
             EXPECT_EQ(listshown::Ticks(f.lstinfo), (QList<bool>{true, true, true}));
             gesture::ClickToolButton(f.Tbar1, action(f.Tbar1, "nocheck"));
             EXPECT_EQ(listshown::Ticks(f.lstinfo), (QList<bool>{false, false, false}));
             gesture::ClickCheckBox(f.lstinfo, f.lstinfo->Item(1));
             gesture::ClickToolButton(f.Tbar1, action(f.Tbar1, "save"));
             EXPECT_EQ(ui::msgtest::LastText(), "保存完毕!");
             EXPECT_EQ(Cnn.Scalar("select group_concat(enable, '') from (select enable from e_userqxen "
                                  "where userid = 2 order by qxid)")
                           .toString(),
                       "010");
         }},
        {"mouse", "Tbar1 刷新 and 关闭 clicked",
         [&] {
             frmSetUser& f = rightsEditor();
             gesture::ClickRow(f.TV, f.TV->topLevelItem(0));
             ASSERT_EQ(f.lstinfo->Count(), 3);
             gesture::ClickToolButton(f.Tbar1, action(f.Tbar1, "refresh"));
             EXPECT_EQ(f.lstinfo->Count(), 0); // the tree built again, nothing listed
             gesture::ClickToolButton(f.Tbar1, action(f.Tbar1, "close"));
             EXPECT_FALSE(f.isVisible());
         }},
        {"mouse", "Tbar 用户管理, 权限复核, 清除权限 clicked",
         [&] {
             int asked = 0;
             frmSetUser::SetFileChooser([&](QWidget*, const QString&) {
                 ++asked;
                 return QString(); // cancelled
             });
             frmSetUser& f = rightsEditor();
             ui::modaltest::QueueDriver("frmYHGL", [](QWidget* m) { m->close(); });
             gesture::ClickToolButton(f.Tbar, action(f.Tbar, "用户管理"));
             EXPECT_EQ(ui::modaltest::Shown(), (std::vector<QString>{"frmYHGL"}));
             gesture::ClickToolButton(f.Tbar, action(f.Tbar, "权限复核"));
             EXPECT_EQ(asked, 1);
             f.TV->expandAll();
             gesture::ClickRow(f.TV, node(f.TV, "b"));
             ui::msgtest::Clear();
             gesture::ClickToolButton(f.Tbar, action(f.Tbar, "清除权限")); // 否, the default
             EXPECT_EQ(ui::msgtest::Shown().size(), 1u);
             EXPECT_EQ(ui::msgtest::LastText(), frmSetUser::ClearQuestion("b"));
         }},
        {"mouse", "Tbar 显示模式 clicked: its menu at the pointer; 列表显示, then 详细资料显示",
         [&] {
             frmSetUser& f = rightsEditor();
             QWidget* mode = f.Tbar->widgetForAction(action(f.Tbar, "显示模式"));
             const QPoint at(mode->width() / 3, mode->height() / 2);
             QTest::mouseMove(mode, at); // the pointer goes there first
             QTest::mouseClick(mode, Qt::LeftButton, {}, at);
             ASSERT_TRUE(f.pop2->isVisible());
             EXPECT_EQ(f.pop2->pos(), mode->mapToGlobal(at));
             gesture::ClickMenuItem(f.pop2, f.Mviewgrid);
             EXPECT_FALSE(f.pop2->isVisible());
             EXPECT_EQ(f.View(), 2);
             EXPECT_FALSE(f.lstinfo->header()->isVisible());
             // and from the list's right click
             gesture::RightClick(f.lstinfo->viewport(), QPoint(20, 20));
             ASSERT_TRUE(f.pop2->isVisible());
             gesture::ClickMenuItem(f.pop2, f.MviewReport);
             EXPECT_EQ(f.View(), 3);
             EXPECT_TRUE(f.lstinfo->header()->isVisible());
         }},
        {"mouse", "pop2 打开 on a role's row opens its node; after a user's rights it is off",
         [&] {
             frmSetUser& f = rightsEditor();
             gesture::ClickRow(f.TV, f.TV->topLevelItem(0));
             ASSERT_EQ(listshown::Column(f.lstinfo), (QStringList{"管理员", "普通用户", "普通用户"}));
             gesture::ClickRow(f.lstinfo, f.lstinfo->Item(1));
             gesture::RightClick(f.lstinfo->viewport(),
                                 f.lstinfo->visualItemRect(f.lstinfo->Item(1)).center());
             ASSERT_TRUE(f.pop2->isVisible());
             gesture::ClickMenuItem(f.pop2, f.Mopen);
             EXPECT_EQ(f.TV->currentItem(), node(f.TV, "普通用户"));
             EXPECT_EQ(listshown::Column(f.lstinfo), (QStringList{"a", "b"}));
             gesture::ClickRow(f.lstinfo, f.lstinfo->Item(1));
             gesture::RightClick(f.lstinfo->viewport(),
                                 f.lstinfo->visualItemRect(f.lstinfo->Item(1)).center());
             gesture::ClickMenuItem(f.pop2, f.Mopen);
             EXPECT_EQ(f.TV->currentItem(), node(f.TV, "b"));
             EXPECT_EQ(listshown::Column(f.lstinfo), (QStringList{"张", "李", "王"}));
             EXPECT_FALSE(f.Mopen->isEnabled()); // off until the window is loaded again
         }},
        {"mouse", "the splitter's bar dragged inside the window moves the boundary",
         [&] {
             frmSetUser& f = rightsEditor();
             QWidget* tree = f.resizer->Pane(1);
             ASSERT_EQ(tree, f.TV);
             const QRect treeBefore = tree->geometry(), listBefore = f.lstinfo->geometry();
             const QPoint bar(treeBefore.right() + 1 + ui::Tw(f.resizer->SeparatorSize()) / 2,
                              f.resizer->height() / 2);
             ASSERT_EQ(f.resizer->childAt(bar), f.resizer->lblResizer()); // the gap is the bar
             gesture::DragInWindow(f.resizer, bar, QPoint(40, 0));
             EXPECT_EQ(tree->geometry(), treeBefore.adjusted(0, 0, 40, 0));
             EXPECT_EQ(f.lstinfo->geometry(), listBefore.adjusted(40, 0, 0, 0));
             // a drag started on a pane moves nothing
             gesture::DragInWindow(tree, QPoint(20, 20), QPoint(40, 0));
             EXPECT_EQ(tree->geometry(), treeBefore.adjusted(0, 0, 40, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ": " + c.what);
        c.run();
        ui::UnloadAll();
        jbxx.hide();
        jbxx.setWindowState(Qt::WindowMaximized);
        ui::msgtest::Reset();
        ui::modaltest::Clear();
        // the next case starts from the same users, none with grants
        Cnn.Execute("update e_user set name = 'a' where name = 'a2'");
        Cnn.Execute("delete from e_user where name not in ('root', 'a', 'b')");
        Cnn.Execute("delete from e_userqxen");
    }
}
