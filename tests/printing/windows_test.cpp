// The print windows: menu commands on their pages behind the model guard,
// the check lists, the warnings, 全部选中, the page refresh, the sheets the
// buttons lay out and the output command writing the workbook.
#include "shell/Commands.h"
#include "printing/windows/PrintingCommands.h"
#include "tests/printing/PrintFixture.h"
#include "printing/windows/frmDocPrint.h"
#include "printing/windows/frmPrint.h"
#include "ui/Forms.h"
#include "ui/ListView.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

namespace {

using printtest::PrintTest;

// The fixture registers the printing commands anew after clearing them and builds two classes that
// both have lessons. It also adds a third class with none, which no list may show.
class PrintWindows : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        ClearCommands();
        RegisterPrintingCommands();
        Week(5, 4, 3, 1);
        TwoOfEach();
        const QString a = Plan(c1, yw, zs, 6), b = Plan(c2, sx, ls, 8);
        Lessons(a, 5);
        Lessons(b, 8);
        Class("3班"); // no lesson: listed nowhere
    }
    // Resets the hooks the tests replace: the save path chooser, the remembered save folder and
    // the model guard. Commands are cleared too, so no stub reaches the next test.
    void TearDown() override {
        sheet::SetSavePathChooser(nullptr);
        sheet::ForgetSaveFolder();
        SetModelGuard(nullptr);
        ClearCommands();
        PrintTest::TearDown();
    }
    // Returns the display text of each item in the list's current order.
    static QStringList texts(const ui::ListView* l) {
        QStringList t;
        for (int i = 0; i < l->Count(); ++i)
            t << ui::ListView::Text(l->Item(i));
        return t;
    }
    // Ticks each item through ListView itself, not through the window's 全部选中 box.
    static void checkAll(ui::ListView* l) {
        for (int i = 0; i < l->Count(); ++i)
            ui::ListView::SetChecked(l->Item(i), true);
    }
};

// doc picks frmDocPrint or frmPrint, and page is the tab index the command must open.
TEST_F(PrintWindows, MenuItemsOpenTheirPages) {
    struct Case {
        const char* menu;
        bool doc;
        int page;
    };
    const Case cases[] = {{"M_PzhBj", false, 0}, {"M_PzhJs", false, 1}, {"M_Sjs", false, 2},
                          {"M_SBj", false, 3},   {"M_Pkc", true, 0},    {"M_PjsFl", true, 1},
                          {"M_PbjFl", true, 2}};
    for (const Case& c : cases) {
        ASSERT_TRUE(RunCommand(c.menu)) << c.menu;
        QTabWidget* tabs = c.doc ? ui::Instance<frmDocPrint>().SSTab1 : ui::Instance<frmPrint>().SSTab1;
        EXPECT_EQ(tabs->currentIndex(), c.page) << c.menu;
        EXPECT_TRUE(tabs->window()->isVisible());
        // the focus on the page's list, to pick from
        tabs->window()->activateWindow();
        QApplication::setActiveWindow(tabs->window());
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(qobject_cast<ui::ListView*>(focus) && tabs->currentWidget()->isAncestorOf(focus))
            << c.menu;
    }
    frmPrint& p = ui::Instance<frmPrint>();
    EXPECT_EQ(p.windowTitle(), QStringLiteral("课表打印"));
    const QStringList tabs{"班级综合课表", "教师综合课表", "教师课时统计", "班级课时统计"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.SSTab1->tabText(i), tabs[i]);
    frmDocPrint& d = ui::Instance<frmDocPrint>();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("分类打印"));
    const QStringList dtabs{"按课程打印", "按教师分类打印", "按班级分类打印"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d.SSTab1->tabText(i), dtabs[i]);
    EXPECT_EQ(p.LabBj->text(), QStringLiteral("选择班级"));
    EXPECT_EQ(p.Label1->text(), QStringLiteral("选择教师"));
    EXPECT_EQ(d.Label1->text(), QStringLiteral("选择课程"));
    EXPECT_EQ(p.ChkAllBj->text(), QStringLiteral("全部选中"));
    EXPECT_EQ(p.NiceButton1->text(), QStringLiteral("显示数据"));
    EXPECT_EQ(p.BtnJsTjShow->text(), QStringLiteral("结果输出"));
    EXPECT_EQ(p.BtnBjTjClose->text(), QStringLiteral("退出"));
    EXPECT_EQ(d.LstXzKc->ColumnCaption(0), QStringLiteral("课程名"));
    EXPECT_EQ(p.LstXzJs->ColumnCaption(0), QStringLiteral("教师"));
}

// S_Xn is cleared before the commands run. A guard returning false makes RunCommand fail, and
// asked shows each command consulted it once.
TEST_F(PrintWindows, TheModelGuardComesFirst) {
    S_Xn.clear();
    int asked = 0;
    SetModelGuard([&] {
        ++asked;
        return false; // the chooser was cancelled
    });
    EXPECT_FALSE(RunCommand("M_PzhBj"));
    EXPECT_FALSE(RunCommand("M_PbjFl"));
    EXPECT_EQ(asked, 2);
}

// Only items with lessons are listed, so 3班 is absent. Classes read as 级别, grade and name, with
// the class id kept in the item's tag. Teachers and subjects read as group and name.
TEST_F(PrintWindows, ListsHoldWhatHasLessons) {
    ASSERT_TRUE(RunCommand("M_PzhBj"));
    frmPrint& p = ui::Instance<frmPrint>();
    EXPECT_EQ(texts(p.LstXzBj), (QStringList{"初中 1年级 1班", "初中 1年级 2班"}));
    EXPECT_EQ(ui::ListView::TagText(p.LstXzBj->Item(0)), c1);
    p.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(texts(p.LstXzJs), (QStringList{"数学组 李四", "语文组 张三"}));
    ASSERT_TRUE(RunCommand("M_Pkc"));
    frmDocPrint& d = ui::Instance<frmDocPrint>();
    EXPECT_EQ(texts(d.LstXzKc), (QStringList{"数学组 数学", "语文组 语文"}));
}

// Classes sort by 级别, then grade by number (1, 3, 10), then name with numbers compared by value:
// 高一(2)班 comes before 高一(10)班. Teachers sort by group, then by name in an order where 陈 comes
// before 李, which differs from code point order.
TEST_F(PrintWindows, ListsFollowTheOneOrderOfNames) {
    struct Row {
        const char *name, *jb, *nj, *teacher, *group;
    };
    const Row rows[] = {{"高一(10)班", "高中", "1", "王五", "数学组"},
                        {"高一(2)班", "高中", "1", "安宁", "数学组"},
                        {"初三(1)班", "初中", "3", "曹勇", "英语组"},
                        {"10班", "初中", "10", "白雪", "语文组"},
                        {"高二(1)班", "高中", "2", "陈一", "数学组"}};
    // The last Lesson argument runs from 4 to 8, one value per row.
    int period = 3;
    for (const Row& r : rows)
        Lesson(Plan(Class(r.name, r.jb, r.nj), yw, Teacher(r.teacher, r.group), 1), 2, ++period);
    ASSERT_TRUE(RunCommand("M_PzhBj"));
    frmPrint& p = ui::Instance<frmPrint>();
    EXPECT_EQ(texts(p.LstXzBj),
              (QStringList{"初中 1年级 1班", "初中 1年级 2班", "初中 3年级 初三(1)班", "初中 10年级 10班",
                           "高中 1年级 高一(2)班", "高中 1年级 高一(10)班", "高中 2年级 高二(1)班"}));
    p.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(texts(p.LstXzJs), (QStringList{"数学组 安宁", "数学组 陈一", "数学组 李四", "数学组 王五",
                                             "英语组 曹勇", "语文组 白雪", "语文组 张三"}));
}

// With nothing ticked, each page's show button gives exactly one critical message titled 警告 that
// names what to pick.
TEST_F(PrintWindows, WarningsWhenNothingIsChecked) {
    struct Case {
        const char* menu;
        std::function<void()> press;
        const char* text;
    };
    const Case cases[] = {
        {"M_PzhBj", [] { ui::Instance<frmPrint>().BtnBjShow->click(); }, "至少选择一个班级"},
        {"M_PzhJs", [] { ui::Instance<frmPrint>().BtnJsShow->click(); }, "至少选择一个教师"},
        {"M_Sjs", [] { ui::Instance<frmPrint>().NiceButton1->click(); }, "至少选择一个教师"},
        {"M_SBj", [] { ui::Instance<frmPrint>().NiceButton2->click(); }, "至少选择一个班级"},
        {"M_Pkc", [] { ui::Instance<frmDocPrint>().BtnKcShow->click(); }, "至少选择一个课程"},
        {"M_PjsFl", [] { ui::Instance<frmDocPrint>().BtnJsShow->click(); }, "至少选择一个教师"},
        {"M_PbjFl", [] { ui::Instance<frmDocPrint>().BtnBjShow->click(); }, "至少选择一个班级"},
    };
    for (const Case& c : cases) {
        ui::msgtest::Clear();
        ASSERT_TRUE(RunCommand(c.menu));
        c.press();
        ASSERT_EQ(ui::msgtest::Shown().size(), 1u) << c.menu;
        EXPECT_EQ(ui::msgtest::Shown()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbCritical);
        EXPECT_EQ(ui::msgtest::Shown()[0].title, QStringLiteral("警告"));
    }
}

// A model without a timetable: every page says so over its empty list and
// on 显示数据, instead of the warning that nothing is checked; once lessons
// are placed, a page refresh lists them and the note goes.
TEST_F(PrintWindows, AModelWithoutATimetableSaysSo) {
    // Emptying kcb leaves the model without a timetable while its plans stay.
    Cnn.Execute("delete from kcb");
    struct Case {
        const char* menu;
        bool doc;
        int page;
        std::function<void()> press;
    };
    const Case cases[] = {
        {"M_PzhBj", false, 0, [] { ui::Instance<frmPrint>().BtnBjShow->click(); }},
        {"M_PzhJs", false, 1, [] { ui::Instance<frmPrint>().BtnJsShow->click(); }},
        {"M_Sjs", false, 2, [] { ui::Instance<frmPrint>().NiceButton1->click(); }},
        {"M_SBj", false, 3, [] { ui::Instance<frmPrint>().NiceButton2->click(); }},
        {"M_Pkc", true, 0, [] { ui::Instance<frmDocPrint>().BtnKcShow->click(); }},
        {"M_PjsFl", true, 1, [] { ui::Instance<frmDocPrint>().BtnJsShow->click(); }},
        {"M_PbjFl", true, 2, [] { ui::Instance<frmDocPrint>().BtnBjShow->click(); }},
    };
    const QString said =
        QStringLiteral("当前排课模型还没有课表。请先用“开始排课”菜单中的“自动排课”排出课表，再来打印。");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        ui::msgtest::Clear();
        ASSERT_TRUE(RunCommand(c.menu));
        printing::PrintWindow& w = c.doc ? static_cast<printing::PrintWindow&>(ui::Instance<frmDocPrint>())
                                         : static_cast<printing::PrintWindow&>(ui::Instance<frmPrint>());
        // NoTimetableNote(page) is the label shown over that page's empty list.
        const QLabel* note = w.NoTimetableNote(c.page);
        EXPECT_TRUE(note->isVisibleTo(&w));
        EXPECT_EQ(note->text(), said);
        // Show then repeats the note as information titled 提示, in place of the nothing-checked
        // warning.
        c.press();
        ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
        EXPECT_EQ(ui::msgtest::Shown()[0].text, said);
        EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbInformation);
        EXPECT_EQ(ui::msgtest::Shown()[0].title, QStringLiteral("提示"));
    }

    // scheduled: the lists fill again and no page says it any more
    Lessons(Plan(c1, yw, zs, 2), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        ASSERT_TRUE(RunCommand(c.menu));
        printing::PrintWindow& w = c.doc ? static_cast<printing::PrintWindow&>(ui::Instance<frmDocPrint>())
                                         : static_cast<printing::PrintWindow&>(ui::Instance<frmPrint>());
        EXPECT_FALSE(w.NoTimetableNote(c.page)->isVisibleTo(&w));
    }
}

// ChkBjTj ticks or unticks the whole list. Show fills the sheet, sets TjWhere to the class clause
// and leaves the two ticked ids in JsSel.
TEST_F(PrintWindows, CheckAllAndPageRefresh) {
    ASSERT_TRUE(RunCommand("M_SBj"));
    frmPrint& p = ui::Instance<frmPrint>();
    p.ChkBjTj->setChecked(true);
    EXPECT_EQ(p.LstBjTj->CheckedItems().size(), 2);
    p.NiceButton2->click();
    EXPECT_EQ(p.SpdBjTj->ActiveSheet().Text(3, 2), QStringLiteral("1班"));
    EXPECT_EQ(p.TjWhere, " bj_id in (select id from temp.tj_ids)");
    EXPECT_EQ(p.JsSel.size(), 2);
    p.ChkBjTj->setChecked(false);
    EXPECT_TRUE(p.LstBjTj->CheckedItems().isEmpty());
    checkAll(p.LstBjTj);
    // leaving the page and coming back: a fresh unchecked list and an empty sheet
    p.SSTab1->setCurrentIndex(0);
    p.SSTab1->setCurrentIndex(3);
    EXPECT_TRUE(p.LstBjTj->CheckedItems().isEmpty());
    EXPECT_EQ(p.LstBjTj->Count(), 2);
    EXPECT_EQ(p.SpdBjTj->ActiveSheet().UsedRows(), 0);
    EXPECT_FALSE(p.ChkBjTj->isChecked());
}

TEST_F(PrintWindows, CombinedSheetShownAndWritten) {
    ASSERT_TRUE(RunCommand("M_PzhBj"));
    frmPrint& p = ui::Instance<frmPrint>();
    checkAll(p.LstXzBj);
    p.BtnBjShow->click();
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    EXPECT_EQ(p.Kjs, 8);
    EXPECT_EQ(p.BjSel, (QStringList{c1, c2}));
    const sheet::Sheet& s = p.SpdBj->ActiveSheet();
    EXPECT_EQ(s.Text(1, 1), QStringLiteral("2005-2006学年 第1学期--班级综合课表"));
    EXPECT_EQ(s.Text(5, 2), QStringLiteral("语文(张三)"));
    EXPECT_TRUE(p.SpdBj->isVisibleTo(&p));
    // processEvents lets the view catch up. Its zero-based index (4, 1) is sheet cell (5, 2), and
    // the title row spans 9 columns.
    QApplication::processEvents();
    EXPECT_EQ(p.SpdBj->model()->data(p.SpdBj->model()->index(4, 1)).toString(), QStringLiteral("语文(张三)"));
    EXPECT_EQ(p.SpdBj->columnSpan(0, 0), 9); // two classes: a band a day, one below the other

    const QString path = dir() + "/班级综合课表.xlsx";
    // The chooser returns a name without an extension, and the file is written with .xlsx
    // appended.
    sheet::SetSavePathChooser(
        [&](QWidget*, const QString&) { return dir() + "/班级综合课表"; }); // the extension is added
    p.BtnBjRes->click();
    ASSERT_TRUE(QFile::exists(path));
    const xlsxread::Book b = xlsxread::Read(path);
    EXPECT_EQ(b.text("B5"), QStringLiteral("语文(张三)"));
    EXPECT_EQ(b.text("B1"), QStringLiteral("2005-2006学年 第1学期--班级综合课表"));

    ui::msgtest::Clear();
    // A folder that does not exist makes the write fail with one 警告. An empty answer counts as
    // cancelled and adds no message.
    sheet::SetSavePathChooser([&](QWidget*, const QString&) { return dir() + "/no such folder/x.xlsx"; });
    p.BtnBjRes->click();
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, QStringLiteral("警告"));
    sheet::SetSavePathChooser(
        [&](QWidget*, const QString&) { return QString(); }); // cancelled: nothing happens
    p.BtnBjRes->click();
    EXPECT_EQ(ui::msgtest::Shown().size(), 1u);
}

// 结果输出 proposes the sheet's name in the user's documents folder (or
// home), never the working folder, then in the folder last saved to; says
// where it saved; asks before replacing a file, also one typed without its
// extension; and says in Chinese when a name is too long.
TEST_F(PrintWindows, OutputProposesConfirmsAndSaysWhere) {
    ASSERT_TRUE(RunCommand("M_PbjFl"));
    frmDocPrint& d = ui::Instance<frmDocPrint>();
    checkAll(d.LstXzBj);
    d.BtnBjShow->click();
    // The working folder is moved to dir() to show the proposal ignores it; it is restored at the
    // end.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir()));
    // Forgetting the saved folder makes the first proposal use the default folder.
    sheet::ForgetSaveFolder();
    QStringList proposed, answers; // the dialog's start paths; the names typed in turn ("" cancels)
    sheet::SetSavePathChooser([&](QWidget*, const QString& start) {
        proposed << start;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    });
    const auto& shown = ui::msgtest::Shown();
    // Uses the documents folder if it exists and the home folder otherwise, the same rule the
    // proposal is checked against.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString home = QFileInfo(docs).isDir() ? docs : QDir::homePath();

    // With no answers queued the chooser returns empty, so only the proposal is recorded.
    d.BtnBjRes->click();
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_EQ(proposed[0], QDir(home).filePath(QStringLiteral("班级课程表.xlsx")));
    EXPECT_NE(QFileInfo(proposed[0]).absolutePath(), QDir::currentPath());

    // Typing 课表 saves 课表.xlsx and gives one information message that holds the full path.
    const QString path = dir() + QStringLiteral("/课表.xlsx");
    answers = {dir() + QStringLiteral("/课表")};
    ui::msgtest::Clear();
    d.BtnBjRes->click();
    ASSERT_TRUE(QFile::exists(path));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("结果输出"));
    EXPECT_EQ(shown[0].style, ui::vbInformation);
    EXPECT_TRUE(shown[0].text.contains(path)) << shown[0].text.toStdString();

    // the same name again, typed without ".xlsx": No goes back to the dialog
    // (now in the folder last used), and the file stays as it was
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("old");
    old.close();
    proposed.clear();
    // The first dialog now starts in dir(), where the last save succeeded. Answering No reopens
    // the dialog on the same path, which the empty answer then cancels.
    answers = {dir() + QStringLiteral("/课表"), QString()};
    ui::msgtest::Clear();
    ui::msgtest::QueueAnswer(ui::vbNo);
    d.BtnBjRes->click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("已经存在"))) << shown[0].text.toStdString();
    // The confirm is Yes/No with an exclamation mark, and No is the default button.
    EXPECT_EQ(shown[0].style, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2);
    EXPECT_EQ(proposed, (QStringList{dir() + QStringLiteral("/班级课程表.xlsx"), path}));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    old.close();
    // Yes replaces it
    answers = {dir() + QStringLiteral("/课表")};
    ui::msgtest::Clear();
    ui::msgtest::QueueAnswer(ui::vbYes);
    d.BtnBjRes->click();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].style, ui::vbInformation);
    EXPECT_EQ(xlsxread::Read(path).sheets, QStringList{QStringLiteral("班级课程表")});

    // A 90-character name is refused with a 警告 that starts with 文件名太长.
    answers = {dir() + '/' + QString(90, QChar(0x8BFE))};
    ui::msgtest::Clear();
    d.BtnBjRes->click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("警告"));
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("文件名太长"))) << shown[0].text.toStdString();
    QDir::setCurrent(cwd);
}

// 结果输出 with nothing shown, before 显示数据 or after it failed, says so
// and neither asks for a name nor writes a file.
TEST_F(PrintWindows, NothingShownIsNotOutput) {
    // The chooser counts its calls, so a refusal must come before any name is asked for.
    int asked = 0;
    sheet::SetSavePathChooser([&](QWidget*, const QString&) {
        ++asked;
        return dir() + "/x.xlsx";
    });
    const auto& shown = ui::msgtest::Shown();
    auto expectRefused = [&](const char* when) {
        ASSERT_EQ(shown.size(), 1u) << when;
        EXPECT_EQ(shown[0].text, QStringLiteral("表格中没有显示任何数据，没有可以输出的内容。")) << when;
        EXPECT_EQ(shown[0].title, QStringLiteral("结果输出"));
        EXPECT_EQ(asked, 0) << when;
        EXPECT_FALSE(QFile::exists(dir() + "/x.xlsx")) << when;
    };
    ASSERT_TRUE(RunCommand("M_PjsFl"));
    ui::Instance<frmDocPrint>().BtnJsRes->click();
    expectRefused("before 显示数据");

    ui::msgtest::Clear();
    ASSERT_TRUE(RunCommand("M_PzhBj"));
    frmPrint& p = ui::Instance<frmPrint>();
    checkAll(p.LstXzBj);
    // Dropping kcb makes show fail with a 警告, which leaves nothing to output.
    Cnn.Execute("drop table kcb");
    p.BtnBjShow->click(); // fails: the sheet stays hidden
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("警告"));
    ui::msgtest::Clear();
    p.BtnBjRes->click();
    expectRefused("after 显示数据 failed");
}

// A file the user may not write (mode 0444, whoever runs the program) is
// not offered for replacing: the output says why and the file stays.
TEST_F(PrintWindows, AReadOnlyFileIsNotReplaced) {
    ASSERT_TRUE(RunCommand("M_PbjFl"));
    frmDocPrint& d = ui::Instance<frmDocPrint>();
    checkAll(d.LstXzBj);
    d.BtnBjShow->click();
    const QString path = dir() + QStringLiteral("/课表.xlsx");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // The file is set to mode 0444. No answer is queued, so a replace question would have nothing
    // to answer it.
    ASSERT_TRUE(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    sheet::SetSavePathChooser([&](QWidget*, const QString&) { return path; });
    d.BtnBjRes->click(); // no answer queued: nothing asks whether to replace it
    const auto& shown = ui::msgtest::Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("警告"));
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("只读"))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(path)) << shown[0].text.toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_EQ(old.permissions() &
                  (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

// The dialog opens in a folder only after a save into it succeeded.
TEST_F(PrintWindows, TheFolderOfAFailedSaveIsNotRemembered) {
    ASSERT_TRUE(RunCommand("M_PbjFl"));
    frmDocPrint& d = ui::Instance<frmDocPrint>();
    checkAll(d.LstXzBj);
    d.BtnBjShow->click();
    sheet::ForgetSaveFolder();
    QDir(dir()).mkdir("saved");
    QDir(dir()).mkdir("failed");
    const QString blocked = dir() + "/failed/课表.xlsx";
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Making the file owner-read-only makes each save over it fail.
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner));
    QStringList proposed, answers;
    sheet::SetSavePathChooser([&](QWidget*, const QString& start) {
        proposed << start;
        return answers.takeFirst();
    });
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString home = QFileInfo(docs).isDir() ? docs : QDir::homePath();
    const QString name = QStringLiteral("班级课程表.xlsx");

    // The four clicks fail, save, fail and cancel. Their proposals stay on the default folder
    // until the save into saved/ succeeds, and the later failure does not move them away from
    // saved/.
    answers = {blocked, dir() + "/saved/a.xlsx", blocked, QString()};
    d.BtnBjRes->click(); // fails in failed/
    d.BtnBjRes->click(); // saves in saved/
    d.BtnBjRes->click(); // fails in failed/ again
    d.BtnBjRes->click(); // cancelled
    EXPECT_EQ(proposed, (QStringList{QDir(home).filePath(name), QDir(home).filePath(name),
                                     dir() + "/saved/" + name, dir() + "/saved/" + name}));
    EXPECT_TRUE(QFile::exists(dir() + "/saved/a.xlsx"));
}

// With only afternoon periods, SwMax is 0, Kjs 4 and row 3 is labelled 下午. With no period at all,
// nothing is laid out and no message appears. With no weekday rows, one information message
// appears and no sheet is made.
TEST_F(PrintWindows, PeriodCountsDecideWhetherASheetIsMade) {
    ASSERT_TRUE(RunCommand("M_PzhJs"));
    frmPrint& p = ui::Instance<frmPrint>();
    checkAll(p.LstXzJs);
    // afternoon-only days still give a sheet
    Cnn.Execute("update sz_xn_rq set 上午=0, 下午=4, 晚上=0");
    p.BtnJsShow->click();
    EXPECT_EQ(p.SwMax, 0);
    EXPECT_EQ(p.Kjs, 4);
    EXPECT_EQ(p.SpdJs->ActiveSheet().Text(3, 2), QStringLiteral("下午"));
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    // no period at all: nothing, without a message
    p.SpdJs->ActiveSheet().Clear();
    Cnn.Execute("update sz_xn_rq set 下午=0");
    p.BtnJsShow->click();
    EXPECT_EQ(p.SpdJs->ActiveSheet().UsedRows(), 0);
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    // no weekday rows: the message, no sheet
    Cnn.Execute("delete from sz_xn_rq");
    p.BtnJsShow->click();
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].text, QStringLiteral("您可能还未设置上课时间"));
    EXPECT_EQ(ui::msgtest::Shown()[0].title, QStringLiteral("提示"));
    EXPECT_EQ(ui::msgtest::Shown()[0].style, ui::vbInformation);
    EXPECT_EQ(p.SpdJs->ActiveSheet().UsedRows(), 0);
}

// The failed query gives one 警告 and the window stays visible.
TEST_F(PrintWindows, ADatabaseErrorIsShownAndTheWindowStays) {
    ASSERT_TRUE(RunCommand("M_PzhBj"));
    frmPrint& p = ui::Instance<frmPrint>();
    checkAll(p.LstXzBj);
    Cnn.Execute("drop table kcb");
    p.BtnBjShow->click();
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_EQ(ui::msgtest::Shown()[0].title, QStringLiteral("警告"));
    EXPECT_TRUE(p.isVisible());
}

// Closing deletes the window later. Delivering DeferredDelete events runs that deletion, so the
// QPointer becomes null. Reopening builds a new window with nothing ticked.
TEST_F(PrintWindows, ExitUnloadsTheWindow) {
    ASSERT_TRUE(RunCommand("M_PzhBj"));
    QPointer<frmPrint> p = &ui::Instance<frmPrint>();
    checkAll(p->LstXzBj);
    p->BtnBjClose->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
    ASSERT_TRUE(RunCommand("M_PzhBj"));
    EXPECT_TRUE(ui::Instance<frmPrint>().LstXzBj->CheckedItems().isEmpty());
}

// The list starts ordered by group. After two header clicks, a third must reverse the two items
// whichever direction the first click sorted.
TEST_F(PrintWindows, DocListsSortByAHeaderClick) {
    ASSERT_TRUE(RunCommand("M_PjsFl"));
    frmDocPrint& d = ui::Instance<frmDocPrint>();
    EXPECT_EQ(texts(d.LstXzJs), (QStringList{"数学组 李四", "语文组 张三"}));
    d.LstXzJs->ClickColumn(0);
    d.LstXzJs->ClickColumn(0);
    const QStringList once = texts(d.LstXzJs);
    d.LstXzJs->ClickColumn(0);
    EXPECT_EQ(texts(d.LstXzJs), (QStringList{once[1], once[0]}));
}

} // namespace
