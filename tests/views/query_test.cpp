// The free/busy query: the four questions for a date and period, the date
// range, the period box, and the window with the main window's presets.
#include "tests/views/QuerySchool.h"
#include "tests/support/TypedDates.h"
#include "views/windows/ViewsCommands.h"

#include "shell/Commands.h"
#include "views/FreeBusy.h"
#include "shell/MainMenus.h"
#include "views/windows/frmCx.h"
#include "ui/Forms.h"
#include "ui/ListView.h"
#include "sys/System.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using QueryResult = sys::Result<std::vector<QStringList>>;

const QDate kMonday(2026, 9, 7), kFriday(2026, 9, 11), kSunday(2026, 9, 13);

class FreeBusyQuery : public QuerySchool {
  protected:
    QueryResult Ask(int kind, const QDate& date, const QString& period) {
        return freebusy::QueryKb(Cnn, {S_Xn, S_Xq, S_PkName, date, kind, period});
    }
    // The item texts (column 0), or a chosen column, of the rows.
    static QStringList Col(const QueryResult& r, int c = 0) {
        QStringList out;
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        if (!r.ok()) return out;
        for (const QStringList& row : r.value())
            out << row.value(c);
        return out;
    }
};

struct Case {
    const char* what;
    int kind;
    QDate date;
    const char* period;
    int column; // compared column of the rows
    QStringList expected;
};

TEST_F(FreeBusyQuery, AnswersEachQuestion) {
    const std::vector<Case> cases{
        {"free teachers Monday period 1: only the teacher without a lesson",
         freebusy::FreeTeachers,
         kMonday,
         "1",
         0,
         {"王老师"}},
        {"free teachers Monday period 3, by pinyin",
         freebusy::FreeTeachers,
         kMonday,
         "3",
         0,
         {"李老师", "王老师"}},
        {"free teachers Monday, whole day", freebusy::FreeTeachers, kMonday, "", 0, {"王老师"}},
        {"free teachers in an empty period: everyone",
         freebusy::FreeTeachers,
         kMonday,
         "8",
         0,
         {"李老师", "王老师", "张老师"}},
        {"busy teachers in an empty period: nobody", freebusy::BusyTeachers, kMonday, "8", 0, {}},
        {"busy teachers Monday: two rows for two lessons, by name",
         freebusy::BusyTeachers,
         kMonday,
         "",
         5,
         {"", "李老师", "张老师", "张老师"}},
        {"busy classes Monday period 1, by class",
         freebusy::BusyClasses,
         kMonday,
         "1",
         2,
         {"高一(1)班", "高一(2)班", "高一(3)班"}},
        {"free classes Monday period 1: none with 级别", freebusy::FreeClasses, kMonday, "1", 2, {}},
        {"free classes Monday period 3; a class without 级别 is not listed",
         freebusy::FreeClasses,
         kMonday,
         "3",
         2,
         {"高一(1)班", "高一(3)班"}},
        {"free classes on a Friday",
         freebusy::FreeClasses,
         kFriday,
         "",
         2,
         {"高一(1)班", "高一(2)班", "高一(3)班"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QueryResult r = Ask(c.kind, c.date, QString::fromUtf8(c.period));
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(Col(r, c.column), c.expected);
    }
    // the lesson rows: 级别, 年级, 班级, 文理类型, 课程名, 教师姓名, 课节
    const QueryResult r = Ask(freebusy::BusyClasses, kMonday, "3");
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    ASSERT_EQ(r.value().size(), 1u);
    EXPECT_EQ(r.value()[0], (QStringList{"高中", "高一", "高一(2)班", "", "语文", "张老师", "3"}));
}

// Every question, free or busy, is answered only for what the date's weekday
// has: a period beyond that day or a day the model does not teach is told,
// not listed as everyone free or nobody busy; a week that cannot be used
// gives its own reason whatever is asked.
TEST_F(FreeBusyQuery, AnswersOnlyWhatTheDaysWeekdayHas) {
    Cnn.Execute("update sz_xn_rq set 上午 = '3', 下午 = '2' where xn_id = ? and 上课日期 = '5'", {xn});
    const QString beyond = "星期五只有5节课，没有第6节！";
    const QString notTaught = "所选日期是星期日，当前排课模型星期日不上课，没有课可查询！";
    const QString badWeek = "星期二上午的节数“50”";
    struct DayCase {
        const char* what;
        QDate date;
        const char* period;
        bool weekBroken;
        QString refusal; // a part of the message; empty: answered with a list
    };
    const std::vector<DayCase> cases{
        {"a period the day has", kMonday, "1", false, ""},
        {"the last period of a shorter day", kFriday, "5", false, ""},
        {"a period beyond that day", kFriday, "6", false, beyond},
        {"a day the model does not teach", kSunday, "", false, notTaught},
        {"a period of a day the model does not teach", kSunday, "1", false, notTaught},
        {"an unusable week, a period the day had", kMonday, "1", true, badWeek},
        {"an unusable week, the whole day", kMonday, "", true, badWeek},
        {"an unusable week, a day not taught", kSunday, "", true, badWeek},
    };
    for (const DayCase& c : cases) {
        Cnn.Execute("update sz_xn_rq set 上午 = ? where xn_id = ? and 上课日期 = '2'",
                    {c.weekBroken ? "50" : "4", xn});
        for (const int kind :
             {freebusy::BusyTeachers, freebusy::BusyClasses, freebusy::FreeTeachers, freebusy::FreeClasses}) {
            SCOPED_TRACE(testing::Message() << c.what << ", question " << kind);
            const QueryResult r = Ask(kind, c.date, QString::fromUtf8(c.period));
            if (c.refusal.isEmpty()) {
                EXPECT_TRUE(r.ok()) << r.message().toStdString();
                continue;
            }
            EXPECT_TRUE(r.refused());
            EXPECT_TRUE(r.message().contains(c.refusal)) << r.message().toStdString();
        }
    }
    // the answers that are lists: Monday 1 as in the example, Friday 5 everyone
    Cnn.Execute("update sz_xn_rq set 上午 = '4' where xn_id = ?", {xn});
    Cnn.Execute("update sz_xn_rq set 上午 = '3' where xn_id = ? and 上课日期 = '5'", {xn});
    EXPECT_EQ(Col(Ask(freebusy::FreeTeachers, kMonday, "1")), QStringList{"王老师"});
    EXPECT_EQ(Col(Ask(freebusy::FreeTeachers, kFriday, "5")), (QStringList{"李老师", "王老师", "张老师"}));
    EXPECT_TRUE(Col(Ask(freebusy::BusyClasses, kFriday, "5")).isEmpty());
}

TEST_F(FreeBusyQuery, ALessonWithoutItsTeacherOrClassRowEmptiesNoFreeList) {
    Cnn.Execute("update info_jxjh set bj_id = NULL, js_id = NULL where id = ?", {p4});
    EXPECT_EQ(Col(Ask(freebusy::FreeTeachers, kMonday, "1")), QStringList{"王老师"});
    EXPECT_EQ(Col(Ask(freebusy::FreeClasses, kMonday, "1"), 2), QStringList{"高一(3)班"});
}

TEST_F(FreeBusyQuery, TakesOnlyTheModelsLessons) {
    const QString other = AddModel("2026-2027", "2", "下学期");
    AddLesson(AddPlan(yw, c1, wang, 2, other), 1, 1);
    EXPECT_EQ(Col(Ask(freebusy::FreeTeachers, kMonday, "1")), QStringList{"王老师"});
}

TEST_F(FreeBusyQuery, RefusesDatesOutsideTheTermAndModelsItCannotRead) {
    struct Refusal {
        const char* what;
        QDate date;
        std::function<void()> before;
        QString message; // the message, or a part of it that says why
    };
    const std::vector<Refusal> cases{
        {"the day before 开学时间", QDate(2026, 8, 31), [] {}, "日期必须在开学时间和放假时间之间!"},
        {"the day after 放假时间", QDate(2027, 1, 21), [] {}, "日期必须在开学时间和放假时间之间!"},
        {"a stored date that is no date", kMonday,
         [this] { Cnn.Execute("update sz_xn set 放假时间 = '寒假前' where id = ?", {xn}); },
         "不是有效的日期"},
        {"a model renamed after it was chosen", kMonday,
         [this] {
             Cnn.Execute("update sz_xn set 放假时间 = '2027-01-20', 排课名称 = '旧课表' where id = ?", {xn});
         },
         "找不到排课模型“主课表”"},
        {"two models named like the current one", kMonday,
         [this] {
             Cnn.Execute("update sz_xn set 排课名称 = '主课表' where id = ?", {xn});
             AddModel("2026-2027", "1", "主课表");
         },
         "有多个排课模型名为“主课表”"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        const QueryResult r = Ask(freebusy::FreeTeachers, c.date, "");
        EXPECT_TRUE(r.refused());
        EXPECT_FALSE(r.message().isEmpty());
        EXPECT_TRUE(r.message().contains(c.message)) << r.message().toStdString();
    }
    // both ends of the term are queried
    Cnn.Execute("delete from sz_xn where id <> ?", {xn});
    EXPECT_TRUE(Ask(freebusy::FreeTeachers, QDate(2026, 9, 1), "").ok());
    EXPECT_TRUE(Ask(freebusy::FreeTeachers, QDate(2027, 1, 20), "").ok());
    const QueryResult none = Ask(7, kMonday, ""); // nothing to do, nothing to say
    EXPECT_TRUE(none.refused());
    EXPECT_TRUE(none.message().isEmpty());
}

TEST(FreeBusyRules, PeriodBoxNormalisesWhatIsTyped) {
    const std::vector<std::pair<QString, QString>> cases{
        {"123", "12"},   {"1.5", "1"},
        {"0", ""},       {"a", ""},
        {" 7", "7"},     {"12", "12"},
        {"7x", "7"},     {"", ""},
        {"-1", ""},      {"+3", ""},
        {"007", "7"},    {"012", "1"},
        {" 12.7", "12"}, {"99999999999", "99"},
    };
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(freebusy::NormalizeKj(typed), shown) << typed.toStdString();
    EXPECT_FALSE(freebusy::PeriodTooLarge("8", 8));
    EXPECT_TRUE(freebusy::PeriodTooLarge("9", 8));
    EXPECT_FALSE(freebusy::PeriodTooLarge("  ", 0));
    EXPECT_TRUE(freebusy::PeriodTooLarge("1", 0));
    EXPECT_EQ(freebusy::WeekdayOf(kMonday), 1);
    EXPECT_EQ(freebusy::WeekdayOf(kSunday), 7);
}

// ---- the window --------------------------------------------------------------------

class QueryWindowTest : public QuerySchool {
  protected:
    void SetUp() override {
        QuerySchool::SetUp();
        ui::msgtest::Enable();
        sys::SetClock([] { return QDateTime(kMonday, QTime(10, 0)); });
        ClearCommands();
        RegisterViewsCommands();
    }
    frmCx& Open(const char* menu) {
        EXPECT_TRUE(RunCommand(QString::fromLatin1(menu)));
        return ui::Instance<frmCx>();
    }
    static QStringList Texts(const ui::ListView* l, int c = 0) {
        QStringList out;
        for (int i = 0; i < l->Count(); ++i)
            out << l->Item(i)->text(c);
        return out;
    }
    static QStringList Headers(const ui::ListView* l) {
        QStringList out;
        for (int i = 0; i < l->ColumnCount(); ++i)
            out << l->ColumnCaption(i);
        return out;
    }
};

TEST_F(QueryWindowTest, LoadsWithTheModelTodayAndItsPeriods) {
    frmCx& f = Open("M_SkJs");
    EXPECT_EQ(f.windowTitle(), "课表查询(2026-2027学年 第1学期--主课表)");
    EXPECT_EQ(f.Dtp->date(), kMonday);
    EXPECT_EQ(f.Kjs, 8);
    EXPECT_EQ(f.ComKj->count(), 8);
    EXPECT_EQ(f.ComKj->itemText(7), "8");
    EXPECT_EQ(f.ComKj->currentText(), "");
    EXPECT_EQ(Headers(f.lstCx),
              (QStringList{"级别", "年级", "班级", "文理类型", "课程名", "教师姓名", "课节"}));
    EXPECT_EQ(f.Ncx->title(), "上课教师查询");
    EXPECT_EQ(f.cmdCx->text(), "开始查询");
    EXPECT_EQ(f.Frame4->title(), "显示方式");
    EXPECT_EQ(f.Frame3->title(), "类别");
    EXPECT_EQ(f.Frame2->title(), "周次");
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

TEST_F(QueryWindowTest, AModelWithoutWeekdaysRefusesEveryPeriod) {
    Cnn.Execute("delete from sz_xn_rq");
    frmCx& f = Open("M_KxJs");
    EXPECT_EQ(ui::msgtest::LastText(), "您可能还未设置上课时间");
    EXPECT_EQ(f.Kjs, 0);
    EXPECT_EQ(f.ComKj->count(), 0);
    f.ComKj->setEditText("1");
    f.cmdCx->click();
    EXPECT_EQ(ui::msgtest::LastText(), "输入的课节数必须小于实际课节数!");
    f.ComKj->setEditText("");
    f.cmdCx->click(); // the whole day is asked, and told that the model teaches no Monday
    EXPECT_EQ(ui::msgtest::LastText(), "所选日期是星期一，当前排课模型星期一不上课，没有课可查询！");
    EXPECT_EQ(f.lstCx->Count(), 0);
}

// The window opens with the focus on the date and the whole date selected,
// so that a date typed at once replaces it; Enter in 课节, its last field,
// asks the question as 开始查询 does.
TEST_F(QueryWindowTest, OpensOnTheDateAndEnterInThePeriodAsks) {
    frmCx& f = Open("M_KxJs");
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    ASSERT_EQ(QApplication::focusWidget(), f.Dtp);
    QTest::keyClicks(f.Dtp, "2026-09-11");
    QTest::keyClick(f.Dtp, Qt::Key_Return); // reads the date only
    EXPECT_EQ(f.Dtp->date(), kFriday);
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    QTest::keyClick(f.Dtp, Qt::Key_Return); // not the last field: nothing asked
    EXPECT_EQ(f.lstCx->Count(), 0);
    f.ComKj->setFocus();
    QTest::keyClicks(f.ComKj->lineEdit(), "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Texts(f.lstCx), (QStringList{"李老师", "王老师", "张老师"}));
    EXPECT_TRUE(ui::msgtest::Shown().empty());
}

// The date takes a date typed as people type it, however the box was
// entered; 开始查询 asks for the typed date and still checks it against the
// term's dates.
TEST_F(QueryWindowTest, TakesTypedDates) {
    using namespace typeddates;
    frmCx& f = Open("M_KxJs");
    Activate(&f);
    ExpectEveryCase(f.Dtp, f.ComKj);

    Type(f.Dtp, f.ComKj, Entry::Click, "2027/1/21", Leave::Tab); // the day after 放假时间
    ui::msgtest::Clear();
    f.cmdCx->click();
    EXPECT_EQ(ui::msgtest::LastText(), freebusy::kDateMessage);
    EXPECT_EQ(f.lstCx->Count(), 0);
    Type(f.Dtp, f.ComKj, Entry::Tab, "20260907", Leave::Enter); // a Monday
    ui::msgtest::Clear();
    f.cmdCx->click();
    EXPECT_TRUE(ui::msgtest::Shown().empty());
    EXPECT_EQ(Texts(f.lstCx), QStringList{"王老师"});
}

// The window tells what the date's weekday has, and with a week it cannot
// use the week's reason, not the period box's message.
TEST_F(QueryWindowTest, TellsWhatTheDaysWeekdayHas) {
    Cnn.Execute("update sz_xn_rq set 上午 = '3', 下午 = '2' where xn_id = ? and 上课日期 = '5'", {xn});
    frmCx& f = Open("M_KxJs");
    f.Dtp->setDate(kFriday);
    f.ComKj->setEditText("5");
    f.cmdCx->click();
    EXPECT_EQ(Texts(f.lstCx), (QStringList{"李老师", "王老师", "张老师"}));
    f.ComKj->setEditText("6");
    f.cmdCx->click();
    EXPECT_EQ(ui::msgtest::LastText(), "星期五只有5节课，没有第6节！");
    EXPECT_EQ(f.lstCx->Count(), 0);
    EXPECT_EQ(f.NCCx->title(), "空闲教师列表");

    Cnn.Execute("update sz_xn_rq set 上午 = '50' where xn_id = ? and 上课日期 = '2'", {xn});
    Open("M_KxJs"); // brought forward: it reads the week again and tells why it cannot be used
    EXPECT_TRUE(ui::msgtest::LastText().contains("星期二上午的节数“50”"))
        << ui::msgtest::LastText().toStdString();
    ui::msgtest::Clear();
    f.Dtp->setDate(kMonday);
    f.ComKj->setEditText("1");
    f.cmdCx->click();
    ASSERT_EQ(ui::msgtest::Shown().size(), 1u);
    EXPECT_TRUE(ui::msgtest::LastText().contains("星期二上午的节数“50”"))
        << ui::msgtest::LastText().toStdString();
    EXPECT_EQ(f.lstCx->Count(), 0);
}

// Typed, set or pasted, the box keeps the period of the text's leading
// digits (a blank before them skipped); a sign or a letter first is no
// period. The query asks for what the box shows.
TEST_F(QueryWindowTest, PeriodBoxKeepsOnlyAPeriodAndTheCaretAtTheEnd) {
    frmCx& f = Open("M_KxJs");
    QLineEdit* edit = f.ComKj->lineEdit();
    QTest::keyClicks(edit, "123");
    EXPECT_EQ(f.ComKj->currentText(), "12");
    EXPECT_EQ(edit->cursorPosition(), 2);
    for (const auto& [typed, shown] : std::vector<std::pair<QString, QString>>{{"1.5", "1"},
                                                                               {"0", ""},
                                                                               {"x", ""},
                                                                               {"-1", ""},
                                                                               {"-", ""},
                                                                               {"+3", ""},
                                                                               {" 7", "7"},
                                                                               {"7x", "7"}}) {
        f.ComKj->setEditText(typed);
        EXPECT_EQ(f.ComKj->currentText(), shown) << typed.toStdString();
        EXPECT_EQ(edit->cursorPosition(), shown.size());
    }
    for (const auto& [pasted, shown] :
         std::vector<std::pair<QString, QString>>{{"1.5", "1"}, {" 7", "7"}, {"7x", "7"}, {"-1", ""}}) {
        edit->clear();
        QGuiApplication::clipboard()->setText(pasted);
        edit->paste();
        EXPECT_EQ(f.ComKj->currentText(), shown) << pasted.toStdString();
    }
    // typed key by key, the minus sign leaves the box empty and the 1 then stands alone
    f.ComKj->setEditText("");
    QTest::keyClicks(edit, "-1");
    EXPECT_EQ(f.ComKj->currentText(), "1");
    // a pasted "7x" asks for period 7, not for the whole day
    edit->clear();
    QGuiApplication::clipboard()->setText("7x");
    edit->paste();
    f.OptYk->click();
    f.cmdCx->click();
    EXPECT_TRUE(Texts(f.lstCx, 6).isEmpty()); // nobody has a lesson in period 7 on Monday
    f.ComKj->setEditText("1");
    f.cmdCx->click();
    EXPECT_EQ(Texts(f.lstCx, 6), (QStringList{"1", "1", "1"}));
}

// The list answers only the question shown: a refused question, a changed
// question (option, date, period) or a preset of another question empties
// it; asking again, or a preset of the same question, keeps it.
TEST_F(QueryWindowTest, AnswersGoWhenTheQuestionChanges) {
    frmCx& f = Open("M_KxJs");
    auto asked = [&] {
        f.cmdCx->click();
        return f.lstCx->Count() > 0;
    };
    ASSERT_TRUE(asked());
    f.ComKj->setEditText("9"); // beyond Kjs: refused
    f.cmdCx->click();
    EXPECT_EQ(ui::msgtest::LastText(), "输入的课节数必须小于实际课节数!");
    EXPECT_EQ(f.lstCx->Count(), 0);
    EXPECT_EQ(Headers(f.lstCx), (QStringList{"教师姓名", "职称", "职务级别", "教研组"}));
    f.ComKj->setEditText("");
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"period", [&] { f.ComKj->setEditText("2"); }},
        {"date", [&] { f.Dtp->setDate(kMonday.addDays(1)); }},
        {"option", [&] { f.OptBj->click(); }},
        {"another preset", [&] { Open("M_SkBj"); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(asked());
        change();
        EXPECT_EQ(f.lstCx->Count(), 0);
    }
    f.Dtp->setDate(kMonday);
    f.ComKj->setEditText("");
    ASSERT_TRUE(asked());
    const int rows = f.lstCx->Count();
    Open("M_SkBj"); // the same question
    EXPECT_EQ(f.lstCx->Count(), rows);
}

TEST_F(QueryWindowTest, PresetsSetTheQuestionAndStartNoQuery) {
    frmCx& f = Open("M_SkJs");
    struct Preset {
        const char* menu;
        const char* caption;
        bool yk, js;
    };
    for (const Preset& p : std::vector<Preset>{{"M_KxBj", "空闲班级查询", false, false},
                                               {"M_KxJs", "空闲教师查询", false, true},
                                               {"M_SkBj", "上课班级查询", true, false},
                                               {"M_SkJs", "上课教师查询", true, true}}) {
        SCOPED_TRACE(p.menu);
        frmCx& g = Open(p.menu);
        EXPECT_EQ(&g, &f); // one window, loaded once
        EXPECT_EQ(g.Ncx->title(), QString::fromUtf8(p.caption));
        EXPECT_EQ(g.OptYk->isChecked(), p.yk);
        EXPECT_EQ(g.OptWk->isChecked(), !p.yk);
        EXPECT_EQ(g.OptJs->isChecked(), p.js);
        EXPECT_EQ(g.OptBj->isChecked(), !p.js);
        EXPECT_EQ(g.lstCx->Count(), 0); // no query started
    }
    // the toolbar's 上课查询 button carries the key M_KxBj and runs 上课教师查询
    Open("M_KxBj");
    ASSERT_TRUE(RunCommand(ToolbarCommand("M_KxBj")));
    EXPECT_EQ(f.Ncx->title(), "上课教师查询");
    ASSERT_TRUE(RunCommand(ToolbarCommand("M_Kxjs")));
    EXPECT_EQ(f.Ncx->title(), "空闲教师查询");
}

TEST_F(QueryWindowTest, OptionClicksShowTheQuestion) {
    frmCx& f = Open("M_SkJs");
    f.OptBj->click();
    EXPECT_EQ(f.Ncx->title(), "上课班级查询");
    f.OptWk->click();
    EXPECT_EQ(f.Ncx->title(), "空闲班级查询");
    f.OptJs->click();
    EXPECT_EQ(f.Ncx->title(), "空闲教师查询");
    f.OptYk->click();
    EXPECT_EQ(f.Ncx->title(), "上课教师查询");
    f.OptBj->click();
    f.OptWk->click();
    f.cmdCx->click();
    EXPECT_EQ(f.NCCx->title(), "空闲班级列表");
    EXPECT_EQ(Headers(f.lstCx), (QStringList{"级别", "年级", "班级", "文理类型"}));
    EXPECT_TRUE(Texts(f.lstCx).isEmpty()); // every class with 级别 has a lesson on Monday
}

TEST_F(QueryWindowTest, ColumnClicksSortAndLaterQueriesStaySorted) {
    frmCx& f = Open("M_KxJs");
    f.lstCx->ClickColumn(0); // an empty list: nothing
    EXPECT_EQ(f.lstCx->SortColumn(), -1);
    f.ComKj->setEditText("8");
    f.cmdCx->click();
    EXPECT_EQ(Texts(f.lstCx), (QStringList{"李老师", "王老师", "张老师"})); // the query's order: by name
    f.lstCx->ClickColumn(0);
    EXPECT_EQ(Texts(f.lstCx), (QStringList{"李老师", "王老师", "张老师"})); // pinyin, ascending
    f.lstCx->ClickColumn(0);
    EXPECT_EQ(Texts(f.lstCx), (QStringList{"张老师", "王老师", "李老师"}));
    f.cmdCx->click(); // the rows of the next query come in the list's order
    EXPECT_EQ(Texts(f.lstCx), (QStringList{"张老师", "王老师", "李老师"}));
}

TEST_F(QueryWindowTest, ClosingDiscardsTheWindow) {
    frmCx& f = Open("M_KxJs");
    f.Dtp->setDate(kSunday);
    f.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmCx& g = Open("M_KxJs");
    EXPECT_EQ(g.Dtp->date(), kMonday);
}

} // namespace
