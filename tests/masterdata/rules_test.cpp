// The master data's rules, without a window: the checks of classes, teachers
// and courses, the category tree's nodes, and the list search's patterns and
// order.
#include "masterdata/CategoryTree.h"
#include "masterdata/ListSearch.h"
#include "masterdata/MasterRecords.h"
#include "shell/Helpers.h"

#include <QSet>
#include <gtest/gtest.h>

// WholeNumber is called with the bounds 0 and kMaxPupils. The table shows that it trims outer
// blanks and takes a leading plus, but it refuses a sign alone, inner spaces, decimals, exponents,
// trailing text, negatives and anything above 32767. So "40人" is refused here, while LeadingNumber
// below reads it as 40.
TEST(MasterRecords, WholeNumbersInRangeOnly) {
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    } cases[] = {{"40", true, 40},  {" 40 ", true, 40},     {"+7", true, 7},
                 {"0", true, 0},    {"32767", true, 32767}, {"32768", false, 0},
                 {"-1", false, 0},  {"40人", false, 0},     {"abc", false, 0},
                 {"", false, 0},    {"1e300", false, 0},    {"4.0", false, 0},
                 {"4 0", false, 0}, {"+", false, 0},        {"99999999999999999999999", false, 0}};
    for (const Case& c : cases) {
        const auto v = WholeNumber(QString::fromUtf8(c.text), 0, kMaxPupils);
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        // Only accepted cases have their value compared.
        if (c.ok) {
            EXPECT_EQ(*v, c.value) << c.text;
        }
    }
    // StoredPupilCount drops the blanks and the leading zero, so " 040" is stored as "40".
    EXPECT_EQ(StoredPupilCount(" 040"), "40");
}

TEST(MasterRecords, NamesOfBlanksOnlyAreNoNames) {
    // A space, a tab and U+3000 (the full-width ideographic space); every check below treats a
    // name made only of these as empty.
    const QString blanks = QStringLiteral(" \t\u3000");
    EXPECT_EQ(CheckTeacherAdd({blanks, "", "高级", "一级", "语文"}).message(), "教师姓名不能为空,请填写!");
    EXPECT_EQ(CheckCourseAdd({blanks, "", "", "语文"}).message(), "请填写课程名称");
    EXPECT_FALSE(TeacherUpdateComplete({blanks, "", "高级", "一级", "语文"}));
    EXPECT_FALSE(CourseUpdateComplete({blanks, "", "", "语文"}));
    // The class name holds only blanks. CheckClassUpdate refuses it with an empty message. The
    // count message and the focus on txtBjRs appear only once the name is filled ("一班") and the
    // count is "abc".
    const ClassRecord cls{blanks, "初中", "1", "", "重点", "一", "Y", "40"};
    EXPECT_FALSE(CheckClassUpdate(cls, false));
    EXPECT_TRUE(CheckClassUpdate(cls, false).message().isEmpty()); // refused silently, as an empty name
    ClassRecord badCount = cls;
    badCount.bj = "一班";
    badCount.rs = "abc";
    EXPECT_EQ(CheckClassUpdate(badCount, false).message(), "请输入合法的数据!");
    EXPECT_EQ(CheckClassUpdate(badCount, false).focus(), "txtBjRs");
}

// The cases " 4 0 " and "4\n5" show that blanks and line breaks inside the number are skipped.
// "1.5e1x" shows that reading stops at the first other character after a valid number. Text that
// starts with no digit gives 0.
TEST(MasterRecords, PupilCountIsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"40", 40},     {"40人", 40}, {" 4 0 ", 40}, {"4\n5", 45}, {"-3", -3},
                 {"1.5e1x", 15}, {"人40", 0},  {"", 0},       {"abc", 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(TrvRules, TextsKeysAndQuotedTags) {
    // A first-level key is "$" plus the value. A child's key is its value, then "$", then the
    // parent's key: "重点" under "$初中" gives "重点$$初中". Tags quote the value and join the parent's
    // tag with " and ".
    const TrvNodeSpec a = TrvMakeNode("级别", "级别", "初中", true);
    EXPECT_EQ(a.text, "级别:初中");
    EXPECT_EQ(a.key, "$初中");
    EXPECT_EQ(a.tag, "级别='初中'");
    const TrvNodeSpec b = TrvMakeNode("分类", "分类", "重点", false, a.key, a.tag);
    EXPECT_EQ(b.key, "重点$$初中");
    EXPECT_EQ(b.tag, "分类='重点' and 级别='初中'");
    const TrvNodeSpec c = TrvMakeNode("年级", "年级", "1", false, b.key, b.tag);
    EXPECT_EQ(c.key, "1$重点$$初中");
    EXPECT_EQ(c.tag, "年级='1' and 分类='重点' and 级别='初中'");
    const TrvNodeSpec q = TrvMakeNode("分类", "分类", "O'Neil's", true);
    // Single quotes in a value are doubled inside the tag.
    EXPECT_EQ(q.tag, "分类='O''Neil''s'");
    const TrvNodeSpec e = TrvMakeNode("级别", "级别", "", true);
    EXPECT_EQ(e.text, "级别:");
    EXPECT_EQ(e.key, "$");
    // An empty value also matches null in the tag.
    EXPECT_EQ(e.tag, "(级别='' or 级别 is null)");
    // TrvColumn keeps the expression before " as ", with Format written as format, as the expected
    // text shows.
    EXPECT_EQ(TrvColumn("Format(开学时间,'yyyy') as 年"), "format(开学时间,'yyyy')");
    EXPECT_EQ(TrvColumn("级别"), "级别");
    // The level query selects the distinct values of the column, filtered by the parent's tag.
    EXPECT_EQ(TrvLevelSql("分类", "info_bj", "级别='初中'"),
              "select distinct 分类 from info_bj where 级别='初中'");
}

TEST(TrvRules, KeysOfDifferentPathsNeverCollide) {
    // (first-level value, second-level value or null for a first-level node)
    struct Path {
        const char* top;
        const char* below;
    } paths[] = {{"a", nullptr}, {"$a", nullptr}, {"a", ""},   {"", "a"},   {"a$", "b"},
                 {"$", "$"},     {"", "$"},       {"$", ""},   {"a", "b$"}, {"\\d", nullptr},
                 {"$a", "b"},    {"a", "b$$"},    {"\\", "d"}, {"", ""},    {"\\$", nullptr}};
    QSet<QString> keys;
    for (const Path& p : paths) {
        const TrvNodeSpec top = TrvMakeNode("级别", "级别", QString::fromUtf8(p.top), true);
        const QString key =
            p.below ? TrvMakeNode("分类", "分类", QString::fromUtf8(p.below), false, top.key, top.tag).key
                    : top.key;
        EXPECT_FALSE(keys.contains(key))
            << p.top << " / " << (p.below ? p.below : "(none)") << " gives " << key.toStdString();
        keys.insert(key);
    }
}

// The table shows these pattern rules. * matches any run and ? exactly one character. # matches
// one digit. Brackets give a set, with ! to negate it and ranges allowed. Inside brackets, * and ?
// are literal. An unclosed bracket matches nothing. Letter case must agree.
TEST(LikeMatch, PatternTable) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"ABC", "ABC", true},
        {"ABC", "AB", false},
        {"ABC", "AB*", true},
        {"AB", "AB*", true},
        {"ABC", "A?C", true},
        {"AC", "A?C", false},
        {"1", "1?", false},
        {"12", "1?", true},
        {"A1C", "A#C", true},
        {"ABC", "A#C", false},
        {"ABC", "A[BX]C", true},
        {"AYC", "A[BX]C", false},
        {"AYC", "A[!BX]C", true},
        {"ABC", "A[!BX]C", false},
        {"AMC", "A[A-Z]C", true},
        {"A5C", "A[A-Z]C", false},
        {"", "*", true},
        {"", "", true},
        {"X", "", false},
        {"ABC", "*C", true},
        {"ABC", "[AB", false},
        {"初中一班", "初中*", true},
        {"初中一班", "高中*", false},
        {"A*B", "A[*]B", true},
        {"A?B", "A[?]B", true},
        {"AXB", "A[?]B", false},
        {"abc", "ABC", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LikeMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match)
            << c.text << " like " << c.pattern;
}

TEST(LikeMatch, ManyStarsStayFast) {
    // Each star used to try every split of the rest of the text: ten of them
    // against forty letters took seconds per row, on every keystroke.
    const QString text(40, QLatin1Char('A'));
    EXPECT_FALSE(LikeMatch(text, QStringLiteral("*A").repeated(10) + QStringLiteral("*B")));
    EXPECT_TRUE(LikeMatch(text + 'B', QStringLiteral("*A").repeated(10) + QStringLiteral("*B")));
    // ? forces at least one character before y; 2000 x's followed by "yz" still match.
    EXPECT_TRUE(LikeMatch(QString(2000, QLatin1Char('x')) + "yz", QStringLiteral("*?*y*z*")));
    // Three hundred stars, and no character other than x for [!x] to match, so the result is
    // false.
    EXPECT_FALSE(LikeMatch(QString(2000, QLatin1Char('x')), QStringLiteral("*x").repeated(300) + "*[!x]*"));
}

TEST(ListSearch, FilterCharactersAreRemoved) {
    // The ASCII and the full-width = and + are all filter characters, and StripFilterChars removes
    // each of them.
    EXPECT_TRUE(HasFilterChars(QStringLiteral("a=b")));
    EXPECT_TRUE(HasFilterChars(QStringLiteral("a＋")));
    EXPECT_FALSE(HasFilterChars(QStringLiteral("初中")));
    EXPECT_EQ(StripFilterChars(QStringLiteral("=a+b＝c＋")), QStringLiteral("abc"));
}

TEST(ListSearch, ChineseSortsByPinyinAndNumbersAsText) {
    // 李 (li) < 王 (wang) < 张 (zhang), although 张 has the lowest code point
    EXPECT_LT(CompareListText(QStringLiteral("李"), QStringLiteral("王")), 0);
    EXPECT_LT(CompareListText(QStringLiteral("王"), QStringLiteral("张")), 0);
    // 安 (an) comes before 张 (zhang).
    EXPECT_LT(CompareListText(QStringLiteral("安"), QStringLiteral("张")), 0);
    // Digits compare as text, character by character, so "10" sorts before "9".
    EXPECT_LT(CompareListText(QStringLiteral("10"), QStringLiteral("9")), 0);
    EXPECT_EQ(CompareListText(QStringLiteral("数学"), QStringLiteral("数学")), 0);
}
