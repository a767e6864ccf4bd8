// 课表调整: the window creates its control by class id, binds it with QvIni,
// and stays closed with a reason when the control library is not registered.
#include "tests/adjustctl/AdjustFixture.h"
#include "views/windows/ViewsCommands.h"
#include "shell/Commands.h"
#include "views/windows/frmKbTz.h"
#include "shell/windows/frmMain.h"
#include "ui/Forms.h"

#include <QFileInfo>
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

TEST_F(KbTzTest, UnregisteredControlKeepsTheWindowClosedAndSaysWhy) {
    RegisterViewsCommands();
    ASSERT_TRUE(com::UnregisterServer(LibraryCopy()).ok());
    ui::Instance<frmMain>().MenuClick("M_KbTz");
    EXPECT_TRUE(ui::modaltest::Shown().empty());
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, QStringLiteral("警告"));
    EXPECT_TRUE(ui::msgtest::LastText().contains(QStringLiteral("未注册")));
    EXPECT_TRUE(ui::msgtest::LastText().contains(QStringLiteral("tolvane-regsvr")));
    // from the toolbar it stays silent
    ui::msgtest::Clear();
    ui::Instance<frmMain>().Toolbar1_ButtonClick("M_KbTz");
    EXPECT_TRUE(ui::modaltest::Shown().empty());
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    // registered again, it opens
    ASSERT_TRUE(com::RegisterServer(LibraryCopy()).ok());
    ui::Instance<frmMain>().MenuClick("M_KbTz");
    EXPECT_EQ(ui::modaltest::Shown().size(), 1u);
}

// A program folder copied elsewhere keeps the old folder's registration:
// 课表调整 from the menu says in a box that the library cannot be loaded and
// what to do (tolvane-regsvr in this folder); the toolbar button stays silent.
TEST_F(KbTzTest, ACopiedProgramFolderSaysToRegisterTheLibraryThere) {
    RegisterViewsCommands();
    QTemporaryDir copy;
    const QString folder = QFileInfo(copy.path()).canonicalFilePath();
    ASSERT_TRUE(QFile::copy(LibraryCopy(), folder + "/libverdalis.so"));
    ASSERT_TRUE(QFile::copy(ProgramFolder() + "/classes.reg", folder + "/classes.reg"));
    sys::SetProgramDir(folder);
    com::SetRegistryPath(folder + "/classes.reg");
    ui::Instance<frmMain>().MenuClick("M_KbTz");
    EXPECT_TRUE(ui::modaltest::Shown().empty());
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, QStringLiteral("警告"));
    const QString reason =
        QStringLiteral("控件库 %1 不在程序目录 %2 中，拒绝加载").arg(LibraryCopy(), folder);
    EXPECT_EQ(ui::msgtest::LastText(), frmKbTz::ControlUnavailableText(reason));
    EXPECT_TRUE(ui::msgtest::LastText().contains(folder + "/tolvane-regsvr " + folder + "/libverdalis.so"));
    ui::msgtest::Clear();
    ui::Instance<frmMain>().Toolbar1_ButtonClick("M_KbTz");
    EXPECT_TRUE(ui::modaltest::Shown().empty());
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    sys::SetProgramDir(ProgramFolder());
    com::SetRegistryPath(ProgramFolder() + "/classes.reg");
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
