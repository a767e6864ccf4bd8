/*
 * Tests the log-in window frmLogin and the ChangePassword function against the e_user table of
 * DbTest's database. Users are added with AddUser, the window is driven by clicks, keys or direct
 * calls, and each outcome is read from ui::msgtest messages, the globals UserId, UserName and
 * UserJb, frmMain's state, and exittest's count of program exits. exittest is enabled and cleared
 * before each test, so a cancel or close is counted while the test keeps running. Password changes
 * are checked both in the stored pwd column and by the number of password derivations they cost.
 */
#include "tests/support/TestDb.h"

#include "shell/Login.h"
#include "shell/ProgramExit.h"
#include "tests/shell/ShellTestUtil.h"
#include "shell/windows/frmLogin.h"
#include "shell/windows/frmMain.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QFrame>
#include <QTest>

using namespace shelltestutil;

namespace {
const QString kModule = QStringLiteral("排课管理");
}

class LoginTest : public testdb::DbTest {
  protected:
    // Clearing here makes every test's exittest::Count() start at 0.
    void SetUp() override {
        DbTest::SetUp();
        exittest::Enable();
        exittest::Clear();
    }
    void TearDown() override {
        exittest::Enable(false);
        DbTest::TearDown();
    }
    // Shown so that the isVisible checks mean something; ui::Instance hands back the window's
    // single instance.
    frmLogin& window() {
        frmLogin& w = ui::Instance<frmLogin>();
        w.show();
        return w;
    }
    void logIn(frmLogin& w, const QString& name, const QString& pw) {
        w.txtUserName->setText(name);
        w.txtPassword->setText(pw);
        QTest::mouseClick(w.Cmdok, Qt::LeftButton);
    }
    // Reads the raw stored value, so tests can tell whether a hash was rewritten.
    QString storedPwd(int64_t id) {
        return Cnn.Scalar("SELECT pwd FROM e_user WHERE id = ?", {id}).toString();
    }
};

TEST_F(LoginTest, WindowRefusesWithMessagesAndAllowsUnlimitedRetries) {
    AddUser("zhangsan", "pw");
    frmLogin& w = window();
    struct Case {
        const char* name;
        const char* pw;
        const char* msg;
    };
    // The cases cover an empty name, an empty password, a password differing only in case, an
    // unknown name, and SQL-like text as a password; the last three get the same message.
    const Case cases[] = {
        {"", "pw", "请输入登陆名!"},
        {"zhangsan", "", "请输入密码!"},
        {"zhangsan", "PW", "无效的用户名或密码，请重试!"},
        {"nobody", "pw", "无效的用户名或密码，请重试!"},
        {"zhangsan", "x or y", "无效的用户名或密码，请重试!"},
    };
    // Three rounds of every case prove that failed attempts never lock the window or close it.
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) {
            ui::msgtest::Clear();
            logIn(w, c.name, c.pw);
            ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
            EXPECT_EQ(ui::msgtest::Shown()[0].text, c.msg);
            EXPECT_EQ(ui::msgtest::Shown()[0].title, "登录");
            EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbOKOnly);
            EXPECT_TRUE(w.isVisible());
        }
    }
    // a name of blanks only is not empty: it reaches the check
    ui::msgtest::Clear();
    logIn(w, "  ", "pw");
    EXPECT_EQ(ui::msgtest::LastText(), "无效的用户名或密码，请重试!");
    // After a refusal the password is left selected, ready to be typed over.
    EXPECT_EQ(w.txtPassword->selectedText(), "pw");
    EXPECT_TRUE(UserId.isNull());
    EXPECT_EQ(exittest::Count(), 0);
}

TEST_F(LoginTest, SuccessShowsMainWindowAndUnloadsLogIn) {
    const int64_t id = AddUser("zhangsan", "pw");
    QPointer<frmLogin> w = &window();
    // The name is typed in a different case than it is stored; the log-in succeeds, and UserName
    // keeps the typed spelling.
    logIn(*w, "ZhangSan", "pw");
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    EXPECT_EQ(UserId.toInt(), id);
    EXPECT_EQ(UserName, "ZhangSan");
    EXPECT_EQ(UserJb, "普通用户");
    EXPECT_FALSE(w->isVisible());
    frmMain& m = ui::Instance<frmMain>();
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(m.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(m.PanelText(1), "欢迎您回来，亲爱的[ZhangSan]，您的用户级别为:普通用户");
    // Runs deferred deletions, so the QPointer going null shows the log-in window was deleted, not
    // only hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(exittest::Count(), 0);
    // Logins runs the same action
    ui::UnloadAll();
    // Clears UserId and the other globals, so the check at 684 can only pass through Logins.
    ResetGlobals();
    frmLogin& w2 = window();
    w2.txtUserName->setText("zhangsan");
    w2.txtPassword->setText("pw");
    w2.Logins();
    EXPECT_EQ(UserId.toInt(), id);
}

TEST_F(LoginTest, CancelOrClosingEndsTheProgram) {
    frmLogin& w = window();
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(exittest::Count(), 1);
    // Cancel must close Cnn as well as count one exit; closing the window counts a second, making
    // 2.
    EXPECT_FALSE(Cnn.IsOpen()); // the way out closes the database
    w.close();
    EXPECT_EQ(exittest::Count(), 2);
}

// Enter logs in from either box, as it always did; on a focused button it
// presses that button: 取消 ends the program, 修改密码 opens its panel.
TEST_F(LoginTest, EnterLogsInFromTheBoxesAndPressesAFocusedButton) {
    const int64_t id = AddUser("zhangsan", "pw");
    frmLogin& w = window();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    // Focus starts in the name box; Enter there with no password gives the empty-password message,
    // so Enter tried to log in.
    EXPECT_EQ(QApplication::focusWidget(), w.txtUserName);
    w.txtUserName->setText("zhangsan");
    QTest::keyClick(w.txtUserName, Qt::Key_Return);
    EXPECT_EQ(ui::msgtest::LastText(), "请输入密码!");
    // Enter on a focused cmdEdit opens the change panel, and Enter on cmdFh closes it again, as
    // clicks would.
    w.cmdEdit->setFocus();
    QTest::keyClick(w.cmdEdit, Qt::Key_Return);
    EXPECT_TRUE(w.Frame2->isEnabled());
    w.cmdFh->setFocus();
    QTest::keyClick(w.cmdFh, Qt::Key_Return);
    EXPECT_FALSE(w.Frame2->isEnabled());
    w.txtPassword->setText("pw");
    w.txtPassword->setFocus();
    QTest::keyClick(w.txtPassword, Qt::Key_Return);
    EXPECT_EQ(UserId.toInt(), id);
    EXPECT_EQ(exittest::Count(), 0);

    ui::UnloadAll();
    ResetGlobals();
    frmLogin& again = window();
    again.cmdCancel->setFocus();
    // Keypad Enter carries KeypadModifier and must act like Return on the focused cancel button.
    QTest::keyClick(again.cmdCancel, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(exittest::Count(), 1);
    EXPECT_TRUE(UserId.isNull());
}

TEST_F(LoginTest, DatabaseErrorInTheCheckIsShownUntrappedAndNeverLogsIn) {
    AddUser("zhangsan", "pw");
    // With e_user gone the check query fails: exactly one critical message titled Tolvane, no
    // log-in, and the window stays for another try.
    Cnn.Execute("DROP TABLE e_user");
    frmLogin& w = window();
    logIn(w, "zhangsan", "pw");
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbCritical);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, "Tolvane");
    EXPECT_TRUE(UserId.isNull());
    EXPECT_FALSE(ui::Instance<frmMain>().isVisible());
    // the program goes on: the window stays for another try
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(exittest::Count(), 0);
}

TEST_F(LoginTest, PasswordPanelModes) {
    frmLogin& w = window();
    EXPECT_FALSE(w.Frame2->isEnabled());
    // Log-in mode is LoginHeight tall, and Frame2 lies at or below that height, so the change
    // panel is out of sight until cmdEdit grows the window to EditHeight.
    EXPECT_EQ(w.height(), ui::FormInnerHeight(frmLogin::LoginHeight));
    EXPECT_GE(w.Frame2->y(), w.height()); // the change panel lies below the visible part
    w.txtNew->setText("left");
    QTest::mouseClick(w.cmdEdit, Qt::LeftButton);
    EXPECT_EQ(w.height(), ui::FormInnerHeight(frmLogin::EditHeight));
    EXPECT_TRUE(w.Frame2->isEnabled());
    EXPECT_FALSE(w.Cmdok->isEnabled());
    EXPECT_FALSE(w.cmdEdit->isEnabled());
    EXPECT_TRUE(w.cmdOk1->isDefault());
    // Entering change mode clears txtNew; leaving with Escape does not, so "kept" survives.
    EXPECT_EQ(w.txtNew->text(), "");
    w.txtNew->setText("kept");
    QTest::keyClick(&w, Qt::Key_Escape); // 返回
    EXPECT_EQ(w.height(), ui::FormInnerHeight(frmLogin::LoginHeight));
    EXPECT_FALSE(w.Frame2->isEnabled());
    EXPECT_TRUE(w.Cmdok->isEnabled());
    EXPECT_TRUE(w.Cmdok->isDefault());
    EXPECT_EQ(w.txtNew->text(), "kept");
    // In log-in mode Escape does nothing: the window stays and no exit is counted.
    QTest::keyClick(&w, Qt::Key_Escape); // nothing in the log-in mode
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(exittest::Count(), 0);
}

TEST_F(LoginTest, PasswordChangeMessages) {
    const int64_t id = AddUser("zhangsan", "old");
    const QString before = storedPwd(id);
    struct Case {
        const char* name;
        const char* oldPw;
        const char* newPw;
        const char* confirm;
        const char* msg;
    };
    // Texts of blanks only count as missing for the name, the old password and the new password.
    // The old password is not trimmed, though ("old " is refused), and "new" does not match "new
    // ". Unlike log-in, "ZhangSan" does not match zhangsan here.
    const Case cases[] = {
        {" ", "old", "n", "n", "请输入用户名！"},
        {"zhangsan", "  ", "n", "n", "请输入原密码！"},
        {"zhangsan", "old", " ", "n", "请输入新密码！"},
        {"zhangsan", "old", "n", "", "请输入确认密码！"},
        {"zhangsan", "old", "new", "new ", "新密码和确认密码不一致！"},
        // an unknown name and a wrong password answer alike
        {"ZhangSan", "old", "n", "n", "用户名或密码输入错误！"},
        {"nobody", "old", "n", "n", "用户名或密码输入错误！"},
        {"zhangsan", "Old", "n", "n", "用户名或密码输入错误！"},
        {"zhangsan", "old ", "n", "n", "用户名或密码输入错误！"},
    };
    frmLogin& w = window();
    QTest::mouseClick(w.cmdEdit, Qt::LeftButton);
    for (const Case& c : cases) {
        ui::msgtest::Clear();
        w.txtUserName->setText(c.name);
        w.txtPassword->setText(c.oldPw);
        w.txtNew->setText(c.newPw);
        w.txtQr->setText(c.confirm);
        QTest::mouseClick(w.cmdOk1, Qt::LeftButton);
        ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
        EXPECT_EQ(ui::msgtest::Shown()[0].text, c.msg) << c.name << "/" << c.oldPw;
        EXPECT_EQ(ui::msgtest::Shown()[0].title, "提示");
        EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbInformation);
    }
    // Not one refused case may change the stored hash.
    EXPECT_EQ(storedPwd(id), before);
}

// The password change costs one verification whether or not the name
// exists, so its time tells no more than its text.
TEST_F(LoginTest, PasswordChangeCostsOneVerificationForUnknownNamesToo) {
    AddUser("zhangsan", "old");
    // This row stores its password as it stands, not as a hash, so it tests a stored value that is
    // not a hash.
    Cnn.Execute("INSERT INTO e_user (name, pwd, qx, admin) VALUES ('plain', 'clear', '排课管理', 1)");
    struct Case {
        const char* name;
        const char* oldPw;
    } cases[] = {{"zhangsan", "wrong"}, {"nobody", "old"}, {"ZhangSan", "old"}, {"plain", "clear"}};
    for (const Case& c : cases) {
        const uint64_t before = sys::PasswordDerivations();
        const sys::Status r = ChangePassword(Cnn, c.name, c.oldPw, "n", "n");
        // Each refusal, whether the name is wrong, unknown or differs only in case, or the row is
        // unhashed, must cost exactly one derivation.
        EXPECT_EQ(sys::PasswordDerivations() - before, 1u) << c.name;
        EXPECT_TRUE(r.refused()) << c.name;
        EXPECT_EQ(r.message(), "用户名或密码输入错误！") << c.name;
    }
    // with no user at all an unknown name still costs one verification
    Cnn.Execute("DELETE FROM e_user");
    const uint64_t before = sys::PasswordDerivations();
    EXPECT_EQ(ChangePassword(Cnn, "nobody", "old", "n", "n").message(), "用户名或密码输入错误！");
    EXPECT_EQ(sys::PasswordDerivations() - before, 1u);
}

TEST_F(LoginTest, PasswordChangeStoresTrimmedHashOfTheOneRow) {
    const int64_t id = AddUser("zhangsan", "old");
    // The twin differs only in case; only the row whose name matches exactly gets the new hash.
    const int64_t twin = AddUser("ZHANGSAN", "other");
    const QString twinBefore = storedPwd(twin);
    frmLogin& w = window();
    QTest::mouseClick(w.cmdEdit, Qt::LeftButton);
    w.txtUserName->setText("zhangsan");
    w.txtPassword->setText("old");
    w.txtNew->setText(" new pw ");
    w.txtQr->setText(" new pw ");
    QTest::mouseClick(w.cmdOk1, Qt::LeftButton);
    EXPECT_EQ(ui::msgtest::LastText(), "密码修改成功！");
    EXPECT_TRUE(w.Frame2->isEnabled()); // stays in the change mode
    const QString stored = storedPwd(id);
    EXPECT_TRUE(sys::IsPasswordHash(stored));
    EXPECT_FALSE(stored.contains("new pw"));
    // The padded " new pw " is stored as the hash of the trimmed "new pw".
    EXPECT_TRUE(sys::VerifyPassword("new pw", stored));
    EXPECT_EQ(storedPwd(twin), twinBefore);
    // back in the log-in mode the box still holds the old password
    QTest::mouseClick(w.cmdFh, Qt::LeftButton);
    ui::msgtest::Clear();
    QTest::mouseClick(w.Cmdok, Qt::LeftButton);
    EXPECT_EQ(ui::msgtest::LastText(), "无效的用户名或密码，请重试!");
    logIn(w, "zhangsan", "new pw");
    EXPECT_EQ(UserId.toInt(), id);
}

TEST_F(LoginTest, PasswordChangeDatabaseErrorIsShownAsWarning) {
    AddUser("zhangsan", "old");
    frmLogin& w = window();
    QTest::mouseClick(w.cmdEdit, Qt::LeftButton);
    // The table is dropped after entering change mode, so the failure comes from the change itself
    // and is shown as one critical 警告！, with the window left open.
    Cnn.Execute("DROP TABLE e_user");
    w.txtUserName->setText("zhangsan");
    w.txtPassword->setText("old");
    w.txtNew->setText("n");
    w.txtQr->setText("n");
    QTest::mouseClick(w.cmdOk1, Qt::LeftButton);
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, "警告！");
    EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbCritical);
    EXPECT_TRUE(w.isVisible());
}
