/*
 * Checks the automatic scheduling run, from its text helpers up to whole runs against a test
 * database. The first group calls the free text functions directly: elapsed time, rates and
 * grades, log bytes and log progress. RunTest adds two classes, a teacher and a course in SetUp.
 * Each test then adds plan rows, restriction rows or lessons before calling BuildWorkList,
 * KcbView, ClearTimetable or RunSchedule with the fixture's shared state, report and scripted
 * random source. Results are read back from tem_jxjh, kcb, the report's trace and failures, and
 * rz.txt in the fixture's directory.
 */
#include "tests/scheduler/SchedFixture.h"

#include "sys/System.h"
#include "sys/TextCodec.h"

#include <QDir>
#include <QFile>
#include <set>
#include <gtest/gtest.h>

namespace {

TEST(RunTexts, TimeAndRateLines) {
    EXPECT_EQ(TimeText(3599.7), "0时0分0秒");
    // 3725 seconds split as 3600 + 120 + 5 gives one hour, two minutes and five seconds.
    EXPECT_EQ(TimeText(3725), "1时2分5秒");
    EXPECT_EQ(TimeText(0), "0时0分0秒");
    // Half a second rounds up, so 59.5 seconds shows as a whole minute.
    EXPECT_EQ(TimeText(59.5), "0时1分0秒");
    // With no records the rate is 100% and the grade is the top one, so an empty run never divides
    // by zero.
    EXPECT_EQ(
        RateLine(0, 0, 0),
        "本次排课记录共0条，当前完成了0条的编排工作，其中有0条编排失败，编排成功率为:100%，排课质量非常棒");
    EXPECT_EQ(
        RateLine(3, 3, 1),
        "本次排课记录共3条，当前完成了3条的编排工作，其中有1条编排失败，编排成功率为:66.67%，排课质量较好");
    // The rate is measured over the items done, not the total: (8 - 3) / 8 = 62.5%. The other
    // cases agree: (3 - 1) / 3 = 66.67% and (5 - 4) / 5 = 20%.
    EXPECT_EQ(
        RateLine(10, 8, 3),
        "本次排课记录共10条，当前完成了8条的编排工作，其中有3条编排失败，编排成功率为:62.5%，排课质量较好");
    EXPECT_EQ(
        RateLine(5, 5, 3),
        "本次排课记录共5条，当前完成了5条的编排工作，其中有3条编排失败，编排成功率为:40%，排课质量一般");
    EXPECT_EQ(
        RateLine(5, 5, 4),
        "本次排课记录共5条，当前完成了5条的编排工作，其中有4条编排失败，编排成功率为:20%，排课质量较差");
}

// At most two decimals are shown and trailing zeros are dropped. A tie at the third decimal goes
// to the even neighbour, judged on the exact fraction.
TEST(RunTexts, RatesRoundHalvesToEvenOnTheExactValue) {
    struct Case {
        int64_t part, whole;
        const char* text;
    } cases[] = {
        {93, 160, "58.12"}, // 58.125: the even neighbour below
        {87, 160, "54.38"}, // 54.375: the even neighbour above
        {1, 32, "3.12"},    // 3.125
        {3, 32, "9.38"},    // 9.375
        {5, 32, "15.62"},   // 15.625
        {7, 32, "21.88"},   // 21.875
        {1, 20000, "0"},    // 0.005
        {3, 20000, "0.02"}, // 0.015
        {1, 8, "12.5"},     {1, 16, "6.25"}, {1, 3, "33.33"}, {2, 3, "66.67"},
        {0, 7, "0"},        {7, 7, "100"},   {2, 5, "40"},    {-1, 8, "-12.5"},
    };
    // Streaming part and whole names the failing case in the output.
    for (const Case& c : cases)
        EXPECT_EQ(PercentText(c.part, c.whole), c.text) << c.part << "/" << c.whole;

    // 160 records with 67 failures gives 93 / 160 = 58.125%, shown as 58.12 and graded 一般 because
    // it is below 60.
    EXPECT_EQ(RateLine(160, 160, 67), "本次排课记录共160条，当前完成了160条的编排工作，其中有67条编排失败，编"
                                      "排成功率为:58.12%，排课质量一般");
    EXPECT_EQ(RateLine(160, 160, 73), "本次排课记录共160条，当前完成了160条的编排工作，其中有73条编排失败，编"
                                      "排成功率为:54.38%，排课质量一般");

    // grades compare the exact rate: 40, 60 and 80 belong to the grade above
    struct GradeCase {
        // A rate of 80 or more is 非常棒, 60 up to 80 is 较好, 40 up to 60 is 一般, and below 40 is 较差.
        // 799999 / 1000000 sits just under 80 and stays 较好.
        int64_t ok, n;
        const char* grade;
    } grades[] = {{4, 5, "非常棒"}, {799999, 1000000, "较好"},
                  {3, 5, "较好"},   {599999, 1000000, "一般"},
                  {2, 5, "一般"},   {399999, 1000000, "较差"},
                  {0, 1, "较差"},   {1, 1, "非常棒"},
                  {1, 3, "较差"},   {2, 3, "较好"}};
    for (const GradeCase& g : grades)
        EXPECT_EQ(Grade(g.ok, g.n), g.grade) << g.ok << "/" << g.n;
}

// The log is one quoted block. It holds every trace line followed by CRLF, two empty lines, the
// failure heading and the failures. Colour and bold are not written, and inner quotes pass through
// unescaped.
TEST(RunTexts, LogBytes) {
    // the system's encoding: UTF-8, every character kept
    std::vector<TraceLine> trace{{"第一行", -1, false},
                                 {"含\"引号\"", 0xFF, true},
                                 {QString::fromUtf8("a\xF0\x9F\x98\x80"
                                                    "b"),
                                  -1, false}};
    // The emoji is kept whole as four UTF-8 bytes in the log.
    const QByteArray b = RunLogBytes(trace, {"班级:高一(1)班"});
    const QByteArray want("\"\r\n第一行\r\n含\"引号\"\r\na\xF0\x9F\x98\x80"
                          "b\r\n\r\n\r\n自动排课失败的课程列表\r\n班级:高一(1)班\"\r\n");
    EXPECT_EQ(b, want);
    // ToGbk gives two bytes for each Chinese character, and a character GBK cannot hold becomes
    // '?'.
    EXPECT_EQ(sys::ToGbk("中文"), QByteArray("\xd6\xd0\xce\xc4"));
    EXPECT_EQ(sys::ToGbk(QString::fromUtf8("a\xF0\x9F\x98\x80"
                                           "b")),
              QByteArray("a?b"));
    // without failures the heading is followed by the closing quote
    EXPECT_TRUE(RunLogBytes({}, {}).endsWith("自动排课失败的课程列表\"\r\n"));
    EXPECT_EQ(RunLogBytes({}, {}), QByteArray("\"\r\n\r\n\r\n自动排课失败的课程列表\"\r\n"));
}

// The callback receives the line just written and the total. Up to 100 lines it fires after every
// line; above that it fires once per whole percent.
TEST(RunTexts, LogProgressPerWholePercent) {
    struct Case {
        int lines;
        std::vector<int> shown; // the lines after which the percent is shown
    } cases[] = {{0, {}}, {1, {1}}, {3, {1, 2, 3}}, {200, {}}, {1000, {}}};
    for (const Case& c : cases) {
        // Each line uses TraceLine's default colour and weight; only the text is given.
        std::vector<TraceLine> trace(c.lines, TraceLine{"行"});
        std::vector<int> at;
        RunLogBytes(trace, {}, [&](int i, int n) {
            EXPECT_EQ(n, c.lines);
            at.push_back(i);
        });
        // The expected lists of the 200 and 1000 cases are empty and go unused; those cases take
        // the else branch.
        if (c.lines <= 100) {
            EXPECT_EQ(at, c.shown) << c.lines;
        } else {
            // one call per whole percent, from 1 % to the last line's 100 %
            ASSERT_EQ(at.size(), 100u) << c.lines;
            EXPECT_EQ(at.front(), c.lines / 100);
            EXPECT_EQ(at.back(), c.lines);
        }
    }
}

// Adds two classes that differ in stream and 分类, one teacher and one course. The state, report and
// random members are handed to each run.
class RunTest : public SchedTest {
  protected:
    void SetUp() override {
        SchedTest::SetUp();
        bj = AddClass("高一(1)班", "理", "重点");
        bj2 = AddClass("高一(2)班", "文", "普通");
        js = AddTeacher("张老师");
        kc = AddCourse("数学");
    }
    // Returns the ord suffix after the first 76 characters together with the weekly lessons, as
    // "suffix/lessons". The suffix is k followed by the rotation position. Rows come in the order
    // a run reads them back: ord descending, then later-inserted rows first.
    QStringList OrdsOf(const QString& row) {
        QStringList out;
        db::Recordset rs =
            Cnn.Query("select ord, 每周课时 from tem_jxjh where id=? order by ord desc, rowid desc", {row});
        for (; !rs.Eof(); rs.MoveNext())
            out << rs[0].toString().mid(76) + "/" + rs[1].toString();
        return out;
    }
    QString bj, bj2, js, kc;
    RunState state;
    RunReport report;
    ScriptRandom random;
};

TEST_F(RunTest, WorkListBlocksRotationAndOrder) {
    // Both rows share the teacher and course, so they form the single group checked below.
    const QString r5 = AddPlan(kc, bj, js, 5);
    const QString r3 = AddPlan(kc, bj2, js, 3);
    Cnn.Execute(
        "insert into sz_jxjh (id, jxjh_id, xn_id, 不排课节, lpjs, lpcs) values ('s1', ?, ?, '', 2, 2)",
        {r5, xn});
    Cnn.Execute(
        "insert into sz_jxjh (id, jxjh_id, xn_id, 不排课节, lpjs, lpcs) values ('s2', ?, ?, '', 2, 2)",
        {r3, xn});
    // The sz_jxjh rows set blocks of two lessons twice, so each item carries up to two lessons and
    // k steps by the block size.
    WorkList wl = BuildWorkList(Cnn, xn, "", 40, report);
    EXPECT_EQ(wl.groups, 1);
    // Ids compare as strings, and the test accepts either creation order.
    const bool r5First = r5 < r3; // within one teacher and course the rows go by ascending id
    // 5 lessons, blocks of 2 twice: k = 1 (2), k = 3 (2), k = 5 (1)
    const QStringList o5 = OrdsOf(r5), o3 = OrdsOf(r3);
    EXPECT_EQ(o5, r5First ? QStringList({"51/1", "32/2", "11/2"}) : QStringList({"52/1", "31/2", "12/2"}));
    // 3 lessons: k = 1 (2), k = 3 (1): a block never asks for more than is left
    EXPECT_EQ(o3, r5First ? QStringList({"31/1", "12/2"}) : QStringList({"32/1", "11/2"}));
    // Five items: three for r5 and two for r3, carrying 2 + 2 + 1 + 2 + 1 = 8 lessons.
    EXPECT_EQ(wl.items.size(), 5u);
    int lessons = 0;
    for (const WorkItem& w : wl.items) {
        // A new item starts with its weekly lessons equal to its remaining lessons.
        EXPECT_EQ(w[wMzks], w[wSyks]);
        lessons += w[wSyks].toInt();
    }
    EXPECT_EQ(lessons, 8);
}

// Without block rows each lesson is its own item. At each k the two rows swap which one takes
// rotation position 1.
TEST_F(RunTest, RotationOfTwoRowsAndTextOrder) {
    QString a = AddPlan(kc, bj, js, 3), b = AddPlan(kc, bj2, js, 3);
    if (b < a) std::swap(a, b); // a is taken first
    // A different teacher and course give c its own ord prefix, so it does not mix with a and b.
    const QString c = AddPlan(AddCourse("物理"), AddClass("高一(3)班"), AddTeacher("李老师"), 11);
    WorkList wl = BuildWorkList(Cnn, xn, "", 40, report);
    EXPECT_EQ(OrdsOf(a), QStringList({"31/1", "22/1", "11/1"}));
    EXPECT_EQ(OrdsOf(b), QStringList({"32/1", "21/1", "12/1"}));
    // read back: k=3 of b, k=3 of a, k=2 of a, k=2 of b, k=1 of b, k=1 of a
    QStringList order;
    for (const WorkItem& w : wl.items)
        if (w[wJsId] == js) order << (w[wId] == a ? "a" : "b");
    // Descending ord puts "32" (b) before "31" (a), then "22" (a) before "21" (b), and so on.
    EXPECT_EQ(order, QStringList({"b", "a", "a", "b", "b", "a"}));
    // text order: k = 9 comes before k = 10 and 11
    const QStringList oc = OrdsOf(c);
    // ord compares as text, so "9…" sorts above "1…". For eleven lessons the tail reads "111" >
    // "11" > "101".
    EXPECT_EQ(oc.mid(0, 3), QStringList({"91/1", "81/1", "71/1"}));
    EXPECT_EQ(oc.mid(8), QStringList({"111/1", "11/1", "101/1"}));
}

TEST_F(RunTest, EqualKeysReadBackLastMadeFirst) {
    // Eleven rows of one teacher and course: the second row's 11th lesson
    // (k = 11, rot = 1) is made before the eleventh row's first (k = 1,
    // rot = 11); both get the key ...111, and the one made later is read
    // back first.
    QStringList rows;
    for (int i = 1; i <= 11; ++i)
        rows << AddPlan(kc, AddClass(QString("高二(%1)班").arg(i)), js, 11);
    // Sorting by id gives the order in which the rows are taken, so an index plus one is a row's
    // rotation position.
    rows.sort();
    const WorkList wl = BuildWorkList(Cnn, xn, "", 40, report);
    ASSERT_EQ(wl.items.size(), 121u);
    QStringList tied;
    db::Recordset rs =
        Cnn.Query("select id from tem_jxjh where ord = ? order by ord desc, rowid desc", {js + kc + "111"});
    for (; !rs.Eof(); rs.MoveNext())
        tied << QString::number(rows.indexOf(rs[0].toString()) + 1);
    EXPECT_EQ(tied, QStringList({"11", "2"}));
}

// The teacher, course, class and plan restrictions are all copied into the item. Where two rows
// exist for the same plan or teacher, j1 and p1 supply the values and j2 and p2 are not used.
TEST_F(RunTest, RestrictionRowsCopiedOnceAndMissingOnesDefaulted) {
    const QString r = AddPlan(kc, bj, js, 2);
    Cnn.Execute("insert into sz_js (id, js_id, xn_id, 不排课节, 是否连排) values ('j1', ?, ?, '1:1/', 1)",
                {js, xn});
    Cnn.Execute("insert into sz_js (id, js_id, xn_id, 不排课节, 是否连排) values ('j2', ?, ?, '2:2/', 0)",
                {js, xn});
    Cnn.Execute("insert into sz_kc (id, kc_id, xn_id, 不排课节, 同时排班数, 连上节数, 优先级) values ('k1', "
                "?, ?, '3:3/', 2, 0, 5)",
                {kc, xn});
    Cnn.Execute("insert into sz_bj (id, bj_id, xn_id, 不排课节) values ('b1', ?, ?, '4:4/')", {bj, xn});
    Cnn.Execute(
        "insert into sz_jxjh (id, jxjh_id, xn_id, 不排课节, lpjs, lpcs) values ('p1', ?, ?, '5:5/', 0, 0)",
        {r, xn});
    Cnn.Execute(
        "insert into sz_jxjh (id, jxjh_id, xn_id, 不排课节, lpjs, lpcs) values ('p2', ?, ?, '5:6/', 2, 1)",
        {r, xn});
    // another model's restriction rows do not count
    Cnn.Execute(
        "insert into sz_kc (id, kc_id, xn_id, 不排课节, 同时排班数) values ('k9', ?, 'other', '1:1/', 7)",
        {kc});
    WorkList wl = BuildWorkList(Cnn, xn, "", 40, report);
    // The two lessons of r become two items; only the first is checked.
    ASSERT_EQ(wl.items.size(), 2u);
    const WorkItem& w = wl.items[0];
    EXPECT_EQ(w[wJs], "1:1/");
    EXPECT_EQ(w[wLp], "1");
    EXPECT_EQ(w[wKc], "3:3/");
    EXPECT_EQ(w[wBs], "2");
    // The course row's 连上节数 of 0 reaches the item as "1000".
    EXPECT_EQ(w[wLj], "1000");
    EXPECT_EQ(w[wYxj], "5");
    EXPECT_EQ(w[wBj], "4:4/");
    EXPECT_EQ(w[wJxjh], "5:5/");
    EXPECT_EQ(w[wWllx], "理");
    EXPECT_EQ(w[wXm], "张老师");
    EXPECT_EQ(w[wKcm], "数学");
    EXPECT_EQ(w[wBjName], "高一(1)班");
    // The grade and level come from the class row that AddClass made.
    EXPECT_EQ(w[wNj], "高一");
    EXPECT_EQ(w[wJb], "高中");
}

// KcbView takes the model id as its parameter. It yields lessons only when their plan row belongs
// to that model, so the other model's lesson and the lesson of the unknown row "{gone}" are left
// out.
TEST_F(RunTest, KcbViewHoldsOnlyTheModelsLessons) {
    const QString r = AddPlan(kc, AddClass("高一(3,4)班"), js, 2);
    const QString other = AddModel("2025-2026", "2", "旧");
    const QString orow = AddPlan(kc, bj, js, 1, other);
    AddLesson(r, 1, 1);
    AddLesson(orow, 1, 1);
    AddLesson("{gone}", 1, 1);
    db::Recordset rs = Cnn.Query(
        "select id, jxjh_id, 星期, 课节, kc_id, bj_id, js_id, xn_id, 每周课时 from " + KcbView(), {xn});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs["id"].toString(), r);
    EXPECT_EQ(rs["jxjh_id"].toString(), r);
    EXPECT_EQ(rs["xn_id"].toString(), xn);
    // a class name with a comma travels through the work list whole
    WorkList wl = BuildWorkList(Cnn, xn, "", 40, report);
    ASSERT_EQ(wl.items.size(), 1u);
    // The comma inside the name does not split the class name anywhere along the way.
    EXPECT_EQ(wl.items[0][wBjName], "高一(3,4)班");
}

TEST_F(RunTest, WholeRunTextsLogAndDurability) {
    AddDays(5);
    SetQw("无限制", "无限制", 4);
    const QString r = AddPlan(kc, bj, js, 3);
    const QString r2 = AddPlan(AddCourse("英语"), bj2, AddTeacher("王老师"), 2);
    AddLesson(r, 5, 8); // the timetable before the run
    // While the run works, its delete and lessons are one open transaction:
    // another connection still sees the timetable as it was.
    struct Probe : RunReport {
        db::Connection* cnn = nullptr;
        db::Connection outside;
        bool inTransaction = true;
        std::set<int64_t> seen;
        void ProcessEvents() override {
            inTransaction = inTransaction && cnn->InTransaction();
            seen.insert(outside.Scalar("select count(*) from kcb where 星期 = 5 and 课节 = 8").toInt() * 100 +
                        outside.Scalar("select count(*) from kcb").toInt());
        }
    } probe;
    probe.cnn = &Cnn;
    probe.outside.Open(db::Connection::MakeConnectionString(dbPath(), testdb::kPassword));
    RunSchedule(Cnn, Inputs(), state, probe, random);
    EXPECT_TRUE(probe.inTransaction);
    // 101 means the outside view held only the old lesson at 5/8 the whole time: neither the
    // delete nor the new lessons were visible before the commit.
    EXPECT_EQ(probe.seen, std::set<int64_t>({101}));
    EXPECT_FALSE(Cnn.InTransaction());
    // After the commit the outside sees 3 + 2 new lessons, and the old one is gone because this is
    // a 重新排课 run.
    EXPECT_EQ(probe.outside.Scalar("select count(*) from kcb").toInt(), 5);
    EXPECT_EQ(Lessons(r), 3);
    EXPECT_EQ(Lessons(r2), 2);
    EXPECT_TRUE(state.IsIdle);
    EXPECT_TRUE(probe.ControlsEnabled());
    EXPECT_EQ(probe.Label(), "");
    EXPECT_EQ(probe.ProgressValue(), 0);
    // Five days with the default four morning and four afternoon periods give 8 periods a day.
    EXPECT_EQ(state.DayKjs, QStringList({"1\t8", "2\t8", "3\t8", "4\t8", "5\t8"}));
    const QStringList t = TraceTexts(probe);
    EXPECT_EQ(t[0], "正在删除:2026-2027学年 第1学期您当前指定范围的课程表");
    EXPECT_TRUE(t.contains("**正在编排:[班级为高一(1)班，课程名为数学]的课表...**"));
    EXPECT_TRUE(t[1].startsWith("**正在编排:[班级为高一("));
    EXPECT_EQ(probe.TraceLines()[1].colour, TraceColour::WorkItem);
    EXPECT_TRUE(probe.TraceLines()[1].bold);
    EXPECT_EQ(
        t[t.size() - 2],
        "自动排课工作完成，用户使用[标准排课模式]进行排课，选择的是[重新排课]，排课的范围选择的是[全部计划]，"
        "排课的学年为:2026-2027，学期为:1，排课的时间为:2026/9/1 8:05:09");
    EXPECT_EQ(
        t.last(),
        "本次排课记录共5条，当前完成了5条的编排工作，其中有0条编排失败，编排成功率为:100%，排课质量非常棒");
    // elapsed: the clock ticks one second per reading; start 1, after item 5 it reads 6
    EXPECT_EQ(probe.FrameCaption(), "排课进度-->当前用时:0时0分5秒；估计需用时:0时0分5秒");
    QFile f(dir() + "/rz.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds exactly the bytes RunLogBytes makes from the run's trace and failures.
    EXPECT_EQ(f.readAll(), RunLogBytes(probe.TraceLines(), probe.Failures()));
    // like the database: readable and writable by its owner only
    EXPECT_EQ(f.permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                 QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                 QFile::ExeOther),
              QFile::ReadOwner | QFile::WriteOwner);

    // 继续排课 keeps the lessons; nothing left: an empty work list, 精简 named, log off
    RunInputs in = Inputs();
    in.options.rebuild = false;
    in.options.ignoreTeacher = true;
    in.options.saveLog = false;
    // Removing the old log first means only a new write could make the file exist again.
    QFile::remove(dir() + "/rz.txt");
    RunReport again;
    RunSchedule(Cnn, in, state, again, random);
    EXPECT_EQ(Lessons(r), 3);
    const QStringList t2 = TraceTexts(again);
    // Every plan row is fully placed, so the continued run has no items and writes only the
    // completion line and the rate line.
    ASSERT_EQ(t2.size(), 2);
    EXPECT_TRUE(t2[0].startsWith("自动排课工作完成，用户使用[精简排课模式]进行排课，选择的是[继续排课]"));
    EXPECT_EQ(
        t2[1],
        "本次排课记录共0条，当前完成了0条的编排工作，其中有0条编排失败，编排成功率为:100%，排课质量非常棒");
    EXPECT_FALSE(QFile::exists(dir() + "/rz.txt"));
}

// r needs 4 lessons and has 3, and full has both of its 2, so only r yields an item, for the
// lesson left.
TEST_F(RunTest, ContinueTakesOnlyWhatIsLeftAndRangeLimitsDeleteAndList) {
    AddDays(5);
    SetQw("无限制", "无限制", 4);
    const QString r = AddPlan(kc, bj, js, 4);
    const QString full = AddPlan(AddCourse("英语"), bj2, AddTeacher("王老师"), 2);
    AddLesson(r, 1, 1);
    AddLesson(r, 2, 1);
    AddLesson(r, 3, 1);
    AddLesson(full, 1, 1);
    AddLesson(full, 2, 1);
    WorkList wl = BuildWorkList(Cnn, xn, "", 40, report);
    ASSERT_EQ(wl.items.size(), 1u);
    EXPECT_EQ(wl.items[0][wId], r);

    // a lesson of another model stays whatever the range
    const QString other = AddModel("2025-2026", "2", "旧");
    const QString orow = AddPlan(kc, bj, js, 1, other);
    AddLesson(orow, 1, 1);

    // range on 分类: the delete and the work list hold only the 重点 class
    RunInputs in = Inputs();
    // With rebuild still on, the range limits both the delete and the work list to the 重点 class.
    // r's lessons are replaced by 4 new ones, while full's two slots stay where they were.
    in.where = "分类='重点'";
    RunSchedule(Cnn, in, state, report, random);
    EXPECT_EQ(Lessons(r), 4);
    EXPECT_EQ(Slots(full), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));
    EXPECT_EQ(Lessons(orow), 1);
    EXPECT_TRUE(
        TraceTexts(report).at(TraceTexts(report).size() - 2).contains("排课的范围选择的是[分类='重点']"));
    EXPECT_TRUE(TraceTexts(report).last().startsWith("本次排课记录共4条"));

    // The empty range removes this model's 4 + 2 lessons and leaves the other model's lesson.
    EXPECT_EQ(ClearTimetable(Cnn, xn, ""), 6);
    EXPECT_EQ(Lessons(orow), 1);
}

TEST_F(RunTest, StopAfterAnItemAndDuringTheLast) {
    AddDays(5);
    SetQw("无限制", "无限制", 4);
    const QString r = AddPlan(kc, bj, js, 3);
    // Sets IsIdle, which is the stop request, when the stopAt-th "正在编排:" label appears. The run
    // notices the request only after that item is placed.
    struct StopAt : RunReport {
        RunState* state = nullptr;
        int items = 0, stopAt = 0;
        void SetLabel(const QString& t) override {
            RunReport::SetLabel(t);
            if (t.startsWith("正在编排:") && ++items == stopAt) state->IsIdle = true;
        }
    };
    StopAt stop;
    stop.state = &state;
    stop.stopAt = 2;
    RunSchedule(Cnn, Inputs(), state, stop, random);
    EXPECT_EQ(Lessons(r), 2); // the item in progress places its lesson, then the run stops
    QStringList t = TraceTexts(stop);
    // A stop writes one 用户终止排课 line and no completion line. The rate line still counts 2 done of
    // 3, and the log is still saved.
    EXPECT_EQ(t.count("用户终止排课"), 1);
    EXPECT_FALSE(t[t.size() - 2].startsWith("自动排课工作完成"));
    EXPECT_EQ(
        t.last(),
        "本次排课记录共3条，当前完成了2条的编排工作，其中有0条编排失败，编排成功率为:100%，排课质量非常棒");
    EXPECT_TRUE(state.IsIdle);
    EXPECT_TRUE(QFile::exists(dir() + "/rz.txt"));

    // 继续排课 keeps the two and places the last; a stop during the last item: no completion line
    RunInputs in = Inputs();
    in.options.rebuild = false;
    StopAt last;
    last.state = &state;
    last.stopAt = 1;
    RunSchedule(Cnn, in, state, last, random);
    EXPECT_EQ(Lessons(r), 3);
    t = TraceTexts(last);
    EXPECT_FALSE(t[t.size() - 2].startsWith("自动排课工作完成"));
    EXPECT_EQ(
        t.last(),
        "本次排课记录共1条，当前完成了1条的编排工作，其中有0条编排失败，编排成功率为:100%，排课质量非常棒");
}

TEST_F(RunTest, FailuresCountInTheRate) {
    // One day with one morning and one afternoon period gives two periods, which r's two lessons
    // and r2's one lesson must share.
    AddDays(1, 1, 1, 0);
    SetQw("无限制", "无限制", 4);
    const QString r = AddPlan(kc, bj, js, 2);
    const QString r2 =
        AddPlan(AddCourse("英语"), bj, AddTeacher("王老师"), 1); // two periods for three lessons
    // The plan with no teacher still counts as a record and fails as one item carrying both of its
    // lessons.
    const QString noTeacher = AddPlan(AddCourse("美术"), bj2, "", 2);
    RunSchedule(Cnn, Inputs(), state, report, random);
    EXPECT_EQ(Lessons(r) + Lessons(r2), 2);
    EXPECT_EQ(Lessons(noTeacher), 0);
    // Four records, two of them failed: (4 - 2) / 4 = 50%, which grades 一般.
    ASSERT_EQ(report.Failures().size(), 2);
    EXPECT_EQ(report.Failures()[0],
              "班级:高一(2)班，课程为:美术的计划没有指定任课教师，排课失败；剩余课时为:2");
    EXPECT_TRUE(report.Failures()[1].endsWith("的计划排课失败；剩余课时为:1"));
    EXPECT_EQ(
        TraceTexts(report).last(),
        "本次排课记录共4条，当前完成了4条的编排工作，其中有2条编排失败，编排成功率为:50%，排课质量一般");
}

// With no sz_xn_rq rows the run stops before its delete. The only trace line is the error, and no
// log is written.
TEST_F(RunTest, NoWeekdaysDeletesNothing) {
    const QString r = AddPlan(kc, bj, js, 3);
    AddLesson(r, 1, 1);
    RunSchedule(Cnn, Inputs(), state, report, random);
    EXPECT_EQ(Lessons(r), 1);
    EXPECT_EQ(TraceTexts(report),
              QStringList({"当前排课模型没有设置上课日期，无法排课，请先进行上课日期设置"}));
    EXPECT_EQ(report.Errors().size(), 1);
    EXPECT_TRUE(state.IsIdle);
    EXPECT_TRUE(report.ControlsEnabled());
    EXPECT_FALSE(QFile::exists(dir() + "/rz.txt"));
}

TEST_F(RunTest, DatabaseErrorEndsTheRunAndKeepsWhatWasPlaced) {
    AddDays(5);
    SetQw("无限制", "无限制", 4);
    const QString r = AddPlan(kc, bj, js, 3);
    AddLesson(r, 1, 1);
    RunInputs in = Inputs();
    // The unknown column makes the database report an error, and its text names that column.
    in.where = "没有这列 = 1";
    RunSchedule(Cnn, in, state, report, random);
    ASSERT_EQ(report.Errors().size(), 1);
    EXPECT_TRUE(report.Errors()[0].contains("没有这列"));
    // the run ends at the error: no rate line
    EXPECT_EQ(TraceTexts(report).last(), report.Errors()[0]);
    EXPECT_EQ(TraceTexts(report).filter("本次排课记录共").size(), 0);
    // The lesson placed before the run is still there after the error.
    EXPECT_EQ(Lessons(r), 1);
    EXPECT_TRUE(state.IsIdle);
    EXPECT_TRUE(report.ControlsEnabled());

    // an unwritable log: shown, and the run still ends normally
    QFile::remove(dir() + "/rz.txt");
    // A directory named rz.txt makes the log file impossible to write.
    QDir(dir()).mkdir("rz.txt");
    RunReport second;
    RunSchedule(Cnn, Inputs(), state, second, random);
    // The second run does its 重新排课 in full and places all 3 lessons even though its log fails.
    EXPECT_EQ(Lessons(r), 3);
    ASSERT_EQ(second.Errors().size(), 1);
    EXPECT_TRUE(second.Errors()[0].startsWith("无法写入日志文件"));
    EXPECT_FALSE(second.Errors()[0].contains("之前的日志文件")); // there was no log to keep
    EXPECT_TRUE(state.IsIdle);
}

TEST_F(RunTest, LongTraceGetsTheTidyLine) {
    AddDays(5);
    SetQw("无限制", "无限制", 4);
    for (int i = 0; i < 8; ++i) {
        const QString course = AddCourse(QString("课%1").arg(i)),
                      teacher = AddTeacher(QString("师%1").arg(i));
        AddPlan(course, bj, teacher, 5);
        AddPlan(course, bj2, teacher, 5);
    }
    RunSchedule(Cnn, Inputs(), state, report, random);
    const QStringList t = TraceTexts(report);
    ASSERT_GT(t.size(), 1000);
    EXPECT_GT(t.count("正在整理排课跟踪信息..."), 0);
    const int first = t.indexOf("正在整理排课跟踪信息...");
    EXPECT_GE(first, 1000);
}

} // namespace
