// 课表调整: the window creates its control by class id, binds it with QvIni,
// and stays closed with a reason and the line that registers the control
// library when it is not registered.
#include "tests/adjustctl/AdjustFixture.h"
#include "views/windows/ViewsCommands.h"
#include "shell/Commands.h"
#include "views/windows/frmKbTz.h"
#include "shell/windows/frmMain.h"
#include "ui/Forms.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace adjtest;

namespace {

class KbTzTest : public ControlTest {};

TEST_F(KbTzTest, MenuOpensTheWindowWithTheControlShowingTheGrids) {
    RegisterViewsCommands();
    QString caption;
    int cells = 0;
    QWidget* control = nullptr;
    ui::modaltest::QueueDriver("frmKbTz", [&](QWidget* w) {
        caption = w->windowTitle();
        control = w->findChild<QWidget*>("QV_PkTz");
        if (control) cells = control->findChildren<QLabel*>(QRegularExpression("^cmd1\\(\\d+\\)$")).size();
        EXPECT_EQ(w->size(), QSize(980, 618));
        EXPECT_TRUE(w->isEnabled());
    });
    ui::Instance<frmMain>().MenuClick("M_KbTz");
    EXPECT_EQ(ui::modaltest::Shown(), std::vector<QString>{"frmKbTz"});
    EXPECT_EQ(caption,
              QStringLiteral("课表调整（点击鼠标右键，系统将会分析出可用于调整的位置，并可分析出另一测课表；"
                             "按住左键托动要进行调整的课表到目标处放下，完成调整。）"));
    EXPECT_NE(control, nullptr);
    EXPECT_EQ(cells, 8);
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

// What the box that says why the window cannot open shows.
struct RegisterBoxSeen {
    QString title, why, command, when;
    bool selectable = false; // its words and its command can be selected
    bool wholeLine = false;  // the command is shown whole, on a line of its own
    QString copied;          // the clipboard after 复制命令
};

void SeeRegisterBox(RegisterBoxSeen* seen) {
    ui::modaltest::QueueDriver("KbTzRegisterBox", [seen](QWidget* w) {
        auto* box = qobject_cast<KbTzRegisterBox*>(w);
        ASSERT_TRUE(box);
        seen->title = box->windowTitle();
        seen->why = box->lblWhy->text();
        seen->command = box->txtCommand->text();
        seen->when = box->lblWhen->text();
        const Qt::TextInteractionFlags select = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
        seen->selectable = (box->lblWhy->textInteractionFlags() & select) == select &&
                           (box->lblWhen->textInteractionFlags() & select) == select &&
                           box->txtCommand->isReadOnly() && box->txtCommand->isEnabled();
        // the field is one line by nature; its frame and margins take 8 pixels
        seen->wholeLine =
            box->txtCommand->fontMetrics().horizontalAdvance(seen->command) + 8 <= box->txtCommand->width();
        QGuiApplication::clipboard()->clear();
        box->cmdCopy->click();
        seen->copied = QGuiApplication::clipboard()->text();
        box->cmdOk->click();
    });
}

// A control library that is not registered keeps the window closed; from the
// menu a box says why and what to run, from the toolbar, which shows no
// error, nothing is shown. Registered again, the window opens.
TEST_F(KbTzTest, UnregisteredControlKeepsTheWindowClosedAndSaysWhy) {
    RegisterViewsCommands();
    ASSERT_TRUE(com::UnregisterServer(LibraryCopy()).ok());
    RegisterBoxSeen seen;
    SeeRegisterBox(&seen);
    ui::Instance<frmMain>().MenuClick("M_KbTz");
    EXPECT_EQ(ui::modaltest::Shown(), std::vector<QString>{"KbTzRegisterBox"});
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    EXPECT_EQ(seen.title, QStringLiteral("警告"));
    EXPECT_TRUE(seen.why.contains(QStringLiteral("未注册"))) << seen.why.toStdString();
    EXPECT_EQ(seen.command, frmKbTz::RegisterLibraryCommand(ProgramFolder()));
    ui::modaltest::Clear();
    ui::Instance<frmMain>().Toolbar1_ButtonClick("M_KbTz");
    EXPECT_TRUE(ui::modaltest::Shown().empty());
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    ui::modaltest::Clear();
    ASSERT_TRUE(com::RegisterServer(LibraryCopy()).ok());
    ui::Instance<frmMain>().MenuClick("M_KbTz");
    EXPECT_EQ(ui::modaltest::Shown(), std::vector<QString>{"frmKbTz"});
}

// A program folder copied elsewhere, to a folder whose name holds blanks,
// quotes and Chinese, keeps the old folder's registration: 课表调整 says that
// the library cannot be loaded and shows the line to run, whole, on a line
// of its own, selectable and copied by 复制命令. That line, pasted into a
// shell as it is, registers the library of the new folder, and the window
// opens. The toolbar button stays silent.
TEST_F(KbTzTest, ACopiedProgramFolderSaysWhatToRunAndThatLineRunsAsPasted) {
    RegisterViewsCommands();
    QTemporaryDir copy(QDir::tempPath() + QStringLiteral("/新 文件夹 (it's \"$x`)-XXXXXX"));
    ASSERT_TRUE(copy.isValid());
    const QString folder = QFileInfo(copy.path()).canonicalFilePath();
    ASSERT_TRUE(QFile::copy(LibraryCopy(), folder + "/libverdalis.so"));
    ASSERT_TRUE(QFile::copy(ProgramFolder() + "/classes.reg", folder + "/classes.reg"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(REGSVR_EXE), folder + "/tolvane-regsvr"));
    sys::SetProgramDir(folder);
    com::SetRegistryPath(folder + "/classes.reg");

    RegisterBoxSeen seen;
    SeeRegisterBox(&seen);
    ui::Instance<frmMain>().MenuClick("M_KbTz");
    EXPECT_EQ(ui::modaltest::Shown(), std::vector<QString>{"KbTzRegisterBox"});
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    const QString reason =
        QStringLiteral("控件库 %1 不在程序目录 %2 中，拒绝加载").arg(LibraryCopy(), folder);
    EXPECT_TRUE(seen.why.startsWith(QStringLiteral("课表调整需要的控件库无法加载：") + reason))
        << seen.why.toStdString();
    EXPECT_TRUE(seen.why.contains(QStringLiteral("“%1”").arg(folder)));
    EXPECT_FALSE(seen.why.contains("tolvane-regsvr"));
    EXPECT_TRUE(seen.when.contains(QStringLiteral("新的文件夹中运行一次")));
    EXPECT_TRUE(seen.selectable);
    EXPECT_TRUE(seen.wholeLine);
    EXPECT_EQ(seen.copied, seen.command);
    // the toolbar button stays silent
    ui::modaltest::Clear();
    ui::Instance<frmMain>().Toolbar1_ButtonClick("M_KbTz");
    EXPECT_TRUE(ui::modaltest::Shown().empty());
    EXPECT_TRUE(ui::msgtest::Shown().empty());

    // the line as pasted into a terminal
    QProcess shell;
    shell.setWorkingDirectory(QDir::tempPath());
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start("/bin/sh", {"-c", seen.copied});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 0) << seen.copied.toStdString() << "\n" << shell.readAll().toStdString();
    ui::modaltest::Clear();
    ui::Instance<frmMain>().MenuClick("M_KbTz");
    EXPECT_EQ(ui::modaltest::Shown(), std::vector<QString>{"frmKbTz"});
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    sys::SetProgramDir(ProgramFolder());
    com::SetRegistryPath(ProgramFolder() + "/classes.reg");
}

// From the toolbar, which shows no errors, the reason and the line to run
// go to standard error in words for a terminal: nothing of selecting or of a
// button there; the box the menu shows keeps them.
TEST_F(KbTzTest, TheToolbarWritesTheLineToRunInWordsForATerminal) {
    RegisterViewsCommands();
    ASSERT_TRUE(com::UnregisterServer(LibraryCopy()).ok());
    sys::ClearLoggedErrors();
    ui::Instance<frmMain>().Toolbar1_ButtonClick("M_KbTz");
    EXPECT_TRUE(ui::modaltest::Shown().empty());
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    ASSERT_FALSE(sys::LoggedErrors().isEmpty());
    const QString written = sys::LoggedErrors().back();
    EXPECT_TRUE(written.contains(QStringLiteral("在终端里运行下面这一行命令：\n") +
                                 frmKbTz::RegisterLibraryCommand(ProgramFolder())))
        << written.toStdString();
    for (const char* word : {"选中", "复制命令", "按“"})
        EXPECT_FALSE(written.contains(QString::fromUtf8(word))) << word;

    RegisterBoxSeen seen;
    SeeRegisterBox(&seen);
    ui::Instance<frmMain>().MenuClick("M_KbTz");
    EXPECT_TRUE(
        seen.why.endsWith(QStringLiteral("在终端里运行下面这一行命令（可以选中后复制，或按“复制命令”）：")))
        << seen.why.toStdString();
    ASSERT_TRUE(com::RegisterServer(LibraryCopy()).ok());
}

TEST_F(KbTzTest, AFailingQvIniKeepsTheWindowClosed) {
    RegisterViewsCommands();
    Cnn.Execute("drop table info_js");
    ui::Instance<frmMain>().MenuClick("M_KbTz");
    EXPECT_TRUE(ui::modaltest::Shown().empty());
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, QStringLiteral("警告"));
}

TEST_F(KbTzTest, EveryOpeningReadsTheDatabaseAfresh) {
    RegisterViewsCommands();
    QString first, second;
    auto driver = [&](QString* out) {
        return [out](QWidget* w) {
            QWidget* c = w->findChild<QWidget*>("QV_PkTz");
            auto* box = c->findChild<QComboBox*>("cmbBj");
            box->setCurrentIndex(box->findText(QStringLiteral("高一(1)班")));
            emit box->activated(box->currentIndex());
            *out = c->findChild<QLabel*>("cmd4(3)")->property("Caption").toString();
        };
    };
    ui::modaltest::QueueDriver("frmKbTz", driver(&first));
    ui::Instance<frmMain>().MenuClick("M_KbTz");
    Cnn.Execute("update kcb set 星期=4, 课节=4 where id=?", {school.l11});
    ui::modaltest::QueueDriver("frmKbTz", driver(&second));
    ui::Instance<frmMain>().MenuClick("M_KbTz");
    EXPECT_TRUE(first.isEmpty());
    EXPECT_EQ(second, QStringLiteral("张老师\r\n语"));
}

} // namespace
