// The control library: registration, creation by class id, the typed and the
// late-bound interface, QvIni and the week grids it builds.
#include "adjustctl/AdjustData.h"
#include "tests/adjustctl/AdjustFixture.h"

#include <QRegularExpression>

using namespace adjtest;

namespace {

// Each test starts from the database that DbTest sets up, with the program folder set to
// ProgramFolder() and the class registry redirected to a file in the test's own directory, so
// registrations made here stay inside the test.
class LibraryTest : public testdb::DbTest {
  protected:
    void SetUp() override {
        testdb::DbTest::SetUp();
        sys::SetProgramDir(ProgramFolder());
        // The store path is built from dir() only after the base SetUp has run.
        store = dir() + "/classes.reg";
        com::SetRegistryPath(store);
    }
    void TearDown() override {
        // The registry path is reset to an empty QString before the base teardown, so later code
        // no longer uses this test's store file.
        com::SetRegistryPath(QString());
        testdb::DbTest::TearDown();
    }
    // Path of the registry file; the tests check that it exists and, in CreationFailuresSayWhy,
    // delete and rewrite it by hand.
    QString store;
};

TEST_F(LibraryTest, RegistersItselfWithItsIdentityAndUnregisters) {
    ASSERT_FALSE(com::FindClass(verdalis::ClassId));
    ASSERT_TRUE(com::RegisterServer(LibraryCopy()).ok());
    // The lookup uses the lower-cased class id, so finding the entry shows that FindClass does not
    // depend on the letter case of the id.
    const auto e = com::FindClass(QString::fromLatin1(verdalis::ClassId).toLower());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->progId, "Lumeko.Verdalis");
    EXPECT_EQ(e->library, LibraryCopy());
    EXPECT_EQ(e->typeLib, "{C7A5C894-B1B3-4406-89D2-A25E2362B96C}");
    EXPECT_EQ(e->typeLibName, "Lumeko");
    EXPECT_EQ(e->iid, "{9B40951D-0184-4FD7-8512-F5DE8DD5DD1C}");
    EXPECT_EQ(e->eventIid, "{20532B6A-61E1-4E28-9A09-1FB2F3C38C3F}");
    EXPECT_EQ(e->version, "1.0");
    EXPECT_TRUE(com::FindProgId("Lumeko.Verdalis"));
    EXPECT_TRUE(QFile::exists(store));

    ASSERT_TRUE(com::RegisterServer(LibraryCopy()).ok()); // again: still one entry
    EXPECT_EQ(com::RegisteredClasses().size(), 1u);

    ASSERT_TRUE(com::UnregisterServer(LibraryCopy()).ok());
    EXPECT_FALSE(com::FindClass(verdalis::ClassId));
    // With the entry gone, creation ends in refused(), the same outcome the "no entry" case of
    // CreationFailuresSayWhy expects.
    EXPECT_TRUE(com::CreateControl(verdalis::ClassId, nullptr).refused());
}

// Every way a creation can fail gives a text that says why, and nothing crashes.
TEST_F(LibraryTest, CreationFailuresSayWhy) {
    // A file of plain text under a library name: it exists in the program folder but cannot be
    // loaded as a library.
    QFile broken(ProgramFolder() + "/libbroken.so");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a library");
    broken.close();
    // A real library from PLAIN_LIB, placed in the program folder, for the case whose message must
    // name DllGetClassObject.
    QFile::copy(QStringLiteral(PLAIN_LIB), ProgramFolder() + "/libplain.so");
    // A genuine copy of the control library outside the program folder, so that only its location
    // can make it unacceptable.
    QTemporaryDir elsewhere;
    QFile::copy(LibraryCopy(), elsewhere.path() + "/libverdalis.so");

    struct Case {
        const char* what;
        QString library; // "" = no entry at all
        QString clsid;
        QString expected; // a piece of the text
    };
    const QString id = verdalis::ClassId;
    // A well-formed class id that the real library's factory is expected to reject.
    const QString other = "{11111111-2222-3333-4444-555555555555}";
    // Each case passes every earlier check and fails only its own. For example, "missing file"
    // gives a full path inside the program folder, so only the absent file is left to report.
    const std::vector<Case> cases = {
        {"no entry", "", id, "未注册"},
        {"relative path", "libverdalis.so", id, "不是完整路径"},
        {"outside the program folder", elsewhere.path() + "/libverdalis.so", id, "不在程序目录"},
        {"missing file", ProgramFolder() + "/libgone.so", id, "找不到控件库文件"},
        {"broken file", ProgramFolder() + "/libbroken.so", id, "无法加载控件库"},
        {"not a control library", ProgramFolder() + "/libplain.so", id, "DllGetClassObject"},
        {"factory refuses the class", LibraryCopy(), other, "拒绝"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the store before each case keeps entries from carrying over; in the "no entry"
        // case no store file exists at all.
        QFile::remove(store);
        if (!c.library.isEmpty()) {
            // written as a hand-edited store would be, past the checks of RegisterClass
            QFile f(store);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // A minimal section holding only ProgID and Library; every other field of the entry is
            // absent.
            f.write(QStringLiteral("[%1]\nProgID=X.Y\nLibrary=%2\n").arg(c.clsid, c.library).toUtf8());
        }
        const sys::Result<QWidget*> created = com::CreateControl(c.clsid, nullptr);
        EXPECT_FALSE(created.ok()) << "created";
        // Only a piece of the message is compared, and the whole text is printed when it does not
        // match.
        EXPECT_TRUE(created.message().contains(c.expected)) << created.message().toStdString();
    }
    // registration refuses the same paths
    com::ClassEntry e{id, "Lumeko.Verdalis", "libverdalis.so", "", "", "", "", "1.0"};
    // The relative path is refused first, then the full path outside the program folder;
    // RegisterServer refuses that same outside path too.
    EXPECT_TRUE(com::RegisterClass(e).refused());
    e.library = elsewhere.path() + "/libverdalis.so";
    EXPECT_TRUE(com::RegisterClass(e).refused());
    EXPECT_TRUE(com::RegisterServer(elsewhere.path() + "/libverdalis.so").refused());
}

class BindTest : public ControlTest {};

TEST_F(BindTest, TypedAndLateBoundGuids) {
    Bind();
    auto* typed = qobject_cast<_Verdalis*>(ctl);
    ASSERT_NE(typed, nullptr);
    // The plain form has 36 upper-case hex characters and dashes; the Ex form wraps 36 lower-case
    // characters in braces, 38 characters in all.
    const QRegularExpression upper("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    const QRegularExpression lower("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$");
    EXPECT_TRUE(upper.match(typed->CreateGUID()).hasMatch());
    EXPECT_TRUE(lower.match(typed->CreateGUIDEx()).hasMatch());
    // The late-bound call is made by method name through com::Invoke and must return the same
    // formats as the typed interface.
    const sys::Result<QVariant> lateGuid = com::Invoke(ctl, "CreateGUID");
    ASSERT_TRUE(lateGuid.ok()) << lateGuid.message().toStdString();
    const QString late = lateGuid.value().toString();
    EXPECT_EQ(late.size(), 36);
    EXPECT_TRUE(upper.match(late).hasMatch());
    const sys::Result<QVariant> lateGuidEx = com::Invoke(ctl, "CreateGUIDEx");
    ASSERT_TRUE(lateGuidEx.ok()) << lateGuidEx.message().toStdString();
    const QString lateEx = lateGuidEx.value().toString();
    EXPECT_EQ(lateEx.size(), 38);
    EXPECT_TRUE(lower.match(lateEx).hasMatch());
    // Two successive calls must give different values.
    EXPECT_NE(typed->CreateGUIDEx(), typed->CreateGUIDEx());
    // An unknown method name fails, and so does QvIni called with one argument.
    EXPECT_TRUE(com::Invoke(ctl, "NoSuchMethod").failed());
    EXPECT_TRUE(com::Invoke(ctl, "QvIni", {1}).failed());
}

// After Bind both grids, class and teacher, have 7 days × 8 periods of visible, empty cells placed
// by a fixed formula.
TEST_F(BindTest, QvIniBuildsTheGridsAndFillsTheLists) {
    Bind();
    for (bool cls : {true, false}) {
        for (int d = 1; d <= 7; ++d)
            for (int p = 1; p <= 8; ++p) {
                QLabel* c = Cell(cls, d, p);
                ASSERT_NE(c, nullptr) << d << "," << p;
                EXPECT_TRUE(c->isVisible());
                EXPECT_EQ(c->property("HeightTw").toInt(), 756);
                // Worked: period 1 sits at 120, period 2 at 120 + 776 = 896, period 8 at 120 + 7 ×
                // 776 = 5552; the left edge runs from 30 on day 1 to 5430 on day 7.
                EXPECT_EQ(c->property("TopTw").toInt(), 120 + (p - 1) * (756 + 20));
                EXPECT_EQ(c->property("LeftTw").toInt(), 30 + 900 * (d - 1));
                EXPECT_TRUE(Tag(c).isEmpty());
            }
        EXPECT_EQ(Cell(cls, 1, 9), nullptr);
        // The class grid labels its rows Lab(i) and the teacher grid LabJs(i), with index i naming
        // period i + 1.
        const QString lab = cls ? "Lab(%1)" : "LabJs(%1)";
        const char* names[] = {"第一节", "第二节", "第三节", "第四节",
                               "第五节", "第六节", "第七节", "第八节"};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Child<QLabel>(lab.arg(i))->text(), QString::fromUtf8(names[i]));
    }
    EXPECT_TRUE(Child<QComboBox>("cmbJb")->currentText().isEmpty());
    EXPECT_EQ(Child<QComboBox>("cmbJb")->count(), 3); // 初中, 高中, the empty item
    EXPECT_EQ(Child<QComboBox>("cmbBj")->count(), 2);
    // teachers in the one order of names: 李 (li) before 张 (zhang)
    EXPECT_EQ(Child<QComboBox>("cmbJs")->itemText(0), QStringLiteral("李老师"));
    EXPECT_EQ(Child<QComboBox>("cmbJs")->itemText(1), QStringLiteral("张老师"));
    // The grade combo stays empty until a level is picked; CombosFollowTheOneOrderOfNames fills it
    // by picking 高中.
    EXPECT_EQ(Child<QComboBox>("cmbNj")->count(), 0);
    EXPECT_EQ(List(true)->headerItem()->text(2), QStringLiteral("教师姓名"));
    EXPECT_EQ(List(true)->columnCount(), 8);
    EXPECT_FALSE(Child<QWidget>("txtHelp")->isVisible());
    EXPECT_TRUE(host->isEnabled());
}

TEST_F(BindTest, CombosFollowTheOneOrderOfNames) {
    schoolrows::Add(schoolrows::Class{"高一(10)班", "高中", "一", "理"});
    schoolrows::Add(schoolrows::Class{"高一(2)班", "高中", "一", "理"});
    schoolrows::Add(schoolrows::Class{"高二(1)班", "高中", "二", "理"});
    schoolrows::Add(schoolrows::Teacher{.name = "安老师", .code = "ALS"});
    Bind();
    auto items = [&](const char* combo) {
        QStringList out;
        // Items are read until the collected count equals the combo's count.
        for (auto* box = Child<QComboBox>(combo); out.size() < box->count();)
            out << box->itemText(out.size());
        return out;
    };
    // classes by 级别, 年级 and 班级; numbers by value, Chinese numerals too
    EXPECT_EQ(items("cmbBj"),
              (QStringList{"初一(2)班", "高一(1)班", "高一(2)班", "高一(10)班", "高二(1)班"}));
    // The teacher added here, 安老师, sorts before the two teachers the fixture already has.
    EXPECT_EQ(items("cmbJs"), (QStringList{"安老师", "李老师", "张老师"}));
    Pick("cmbJb", QStringLiteral("高中"));
    // After 高中 is picked, the digit "1" comes first, then the Chinese numerals by value, and the
    // empty item comes last.
    EXPECT_EQ(items("cmbNj"), (QStringList{"1", "一", "二", ""}));
}

// Each case sets the morning, afternoon and evening counts, whose sum n is the number of rows; the
// expected cell height is 403 for n = 15, 6055 for n = 1 and 672 for n = 9.
TEST_F(BindTest, PeriodCountsShapeTheGrid) {
    struct Case {
        int m, a, e, height;
        const char* lastLabel;
    };
    // 15 periods: labels 第二节 … 第十四节, then digits
    for (const Case& c :
         {Case{9, 6, 0, 403, "第15节"}, Case{1, 0, 0, 6055, "第一节"}, Case{5, 4, 0, 672, "第九节"}}) {
        // The update has no where clause, so every row of sz_xn_rq gets the counts.
        Cnn.Execute("update sz_xn_rq set 上午=?, 下午=?, 晚上=?", {c.m, c.a, c.e});
        Bind();
        const int n = c.m + c.a + c.e;
        EXPECT_EQ(Cell(true, 3, n)->property("HeightTw").toInt(), c.height);
        EXPECT_EQ(Cell(true, 3, n + 1), nullptr);
        // The last label of the teacher grid has index n − 1; with 15 periods it is written in
        // digits.
        EXPECT_EQ(Child<QLabel>(QStringLiteral("LabJs(%1)").arg(n - 1))->text(),
                  QString::fromUtf8(c.lastLabel));
        if (n == 15) {
            EXPECT_EQ(Child<QLabel>("Lab(13)")->text(), QStringLiteral("第十四节"));
        }
        // The host is dropped so that the next Bind builds new grids from the new counts.
        host.reset();
    }
}

TEST_F(BindTest, AModelWithoutPeriodsShowsNoCells) {
    // With every row of sz_xn_rq deleted, the cells of day 1 still exist but are hidden on each
    // day.
    Cnn.Execute("delete from sz_xn_rq");
    Bind();
    for (int d = 1; d <= 7; ++d) {
        EXPECT_FALSE(Cell(true, d, 1)->isVisible());
        EXPECT_FALSE(Cell(false, d, 1)->isVisible());
    }
    EXPECT_FALSE(Child<QLabel>("Lab(0)")->isVisible());
}

TEST_F(BindTest, AnUnknownModelBindsWithEmptyLists) {
    // A model name that matches no model still binds; picking a class then shows no plan rows and
    // leaves the cells untagged.
    S_PkName = "没有这个课表";
    Bind();
    PickClass1();
    EXPECT_EQ(List(true)->topLevelItemCount(), 0);
    EXPECT_TRUE(Tag(Cell(true, 1, 1)).isEmpty());
}

// The remaining plan rows of a class and of a teacher.
TEST_F(BindTest, PlanRowsHoldTheRowsWithLessonsLeft) {
    // P2 fully placed, P3 placed beyond its lessons
    AddLesson(school.p2, 4, 1);
    // P3 gets two lessons beyond its count, and neither P2 nor P3 appears; only P1, with one
    // lesson left, is returned.
    AddLesson(school.p3, 4, 2);
    AddLesson(school.p3, 4, 3);
    for (bool classList : {true, false}) {
        SCOPED_TRACE(classList);
        // The class c1 and the teacher t1 must give the same single row, with its restriction
        // texts in js and bj and an empty kc.
        db::Recordset rs = adjust::PlanRows(Cnn, school.xn, classList, classList ? school.c1 : school.t1);
        ASSERT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs["id"].toString(), school.p1);
        EXPECT_EQ(rs["剩余课时"].toInt(), 1);
        EXPECT_EQ(rs["js"].toString(), "3:1\t2/");
        EXPECT_EQ(rs["bj"].toString(), "3:2/5:8/");
        EXPECT_TRUE(rs["kc"].toString().isEmpty());
        EXPECT_EQ(rs["lp"].toInt(), 1);
        EXPECT_EQ(rs["bs"].toInt(), 1000);
        EXPECT_EQ(rs["lj"].toInt(), 1000);
        EXPECT_EQ(rs["姓名"].toString(), QStringLiteral("张老师"));
        EXPECT_EQ(rs["课程名"].toString(), QStringLiteral("语文"));
        EXPECT_EQ(rs["班级"].toString(), QStringLiteral("高一(1)班"));
    }
    // A model id that contains a single quote gives an empty recordset.
    EXPECT_EQ(adjust::PlanRows(Cnn, "a'b", true, school.c1).RecordCount(), 0);
}

} // namespace
