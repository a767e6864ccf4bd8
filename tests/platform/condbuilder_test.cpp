// The condition builder: the text it builds and the control around it.
#include "tests/support/TestDb.h"

#include "shell/Globals.h"
#include "condbuilder/Tessivo.h"
#include "ui/MsgBox.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using namespace cond;

namespace {
// One column of each ColumnType; the type decides how BuildWhere checks and quotes a term's value.
const std::vector<Column> kCols = {{"班级", ColumnType::Text},
                                   {"每周课时", ColumnType::Integer},
                                   {"分数", ColumnType::Number},
                                   {"开学时间", ColumnType::Date}};

// Fails the current test with BuildWhere's error text if the build is refused, and returns the
// condition's SQL.
QString build(const std::vector<Term>& terms) {
    BuildResult r = BuildWhere(kCols, terms);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    return r.where.Sql();
}
} // namespace

// Text values are single-quoted with quotes doubled. Integer and number values are trimmed and
// normalised, so "2.50" gives 2.5. Both date spellings become 'yyyy-MM-dd'. Contains, StartsWith
// and EndsWith escape %, _ and backslash with a backslash and add ESCAPE, while Like passes its
// pattern as typed. IsEmpty ignores the value and tests for null or '' on text, but IsNotEmpty on
// an integer gives only IS NOT NULL.
TEST(Condition, EachComparisonQuotesItsValueByColumnType) {
    struct Case {
        Term term;
        const char* sql;
    } cases[] = {
        {{Join::And, "班级", Op::Equal, "高一(1)班"}, "班级 = '高一(1)班'"},
        {{Join::And, "班级", Op::NotEqual, "O'Neil's"}, "班级 <> 'O''Neil''s'"},
        {{Join::And, "每周课时", Op::GreaterEqual, " 4 "}, "每周课时 >= 4"},
        {{Join::And, "每周课时", Op::Less, "-2"}, "每周课时 < -2"},
        {{Join::And, "分数", Op::Greater, "2.50"}, "分数 > 2.5"},
        {{Join::And, "开学时间", Op::LessEqual, "2026/9/1"}, "开学时间 <= '2026-09-01'"},
        {{Join::And, "开学时间", Op::Equal, "2026年9月1日"}, "开学时间 = '2026-09-01'"},
        {{Join::And, "班级", Op::Contains, "50%_a\\"}, "班级 LIKE '%50\\%\\_a\\\\%' ESCAPE '\\'"},
        {{Join::And, "班级", Op::NotContains, "x'"}, "班级 NOT LIKE '%x''%' ESCAPE '\\'"},
        {{Join::And, "班级", Op::StartsWith, "高一"}, "班级 LIKE '高一%' ESCAPE '\\'"},
        {{Join::And, "班级", Op::EndsWith, "班"}, "班级 LIKE '%班' ESCAPE '\\'"},
        {{Join::And, "班级", Op::Like, "高_(%"}, "班级 LIKE '高_(%'"},
        {{Join::And, "班级", Op::IsEmpty, "ignored"}, "(班级 IS NULL OR 班级 = '')"},
        {{Join::And, "每周课时", Op::IsNotEmpty, ""}, "每周课时 IS NOT NULL"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(build({c.term}), QString::fromUtf8(c.sql)) << c.sql;
}

// Consecutive And terms form a group, and each Or starts a new alternative. With more than one
// alternative, the whole is parenthesised, as is each group of several terms. In the last case, a
// and >2 form one group, then b, then the IsEmpty term in its own parentheses.
TEST(Condition, AndBindsFirstAndAlternativesComeParenthesised) {
    EXPECT_EQ(build({}), "");
    EXPECT_EQ(build({{Join::Or, "班级", Op::Equal, "a"}}), "班级 = 'a'"); // the first term's join is ignored
    EXPECT_EQ(build({{Join::And, "班级", Op::Equal, "a"}, {Join::And, "每周课时", Op::Equal, "4"}}),
              "班级 = 'a' and 每周课时 = 4");
    EXPECT_EQ(build({{Join::And, "班级", Op::Equal, "a"}, {Join::Or, "班级", Op::Equal, "b"}}),
              "(班级 = 'a' or 班级 = 'b')");
    EXPECT_EQ(build({{Join::And, "班级", Op::Equal, "a"},
                     {Join::And, "每周课时", Op::Greater, "2"},
                     {Join::Or, "班级", Op::Equal, "b"},
                     {Join::Or, "班级", Op::IsEmpty, ""}}),
              "((班级 = 'a' and 每周课时 > 2) or 班级 = 'b' or (班级 IS NULL OR 班级 = ''))");
}

// Each bad term follows a valid one, and the whole build is refused, with ok false and an empty
// where.
TEST(Condition, RefusesUnknownColumnsAndValuesOfTheWrongType) {
    struct Case {
        Term term;
        const char* error;
    } cases[] = {
        {{Join::And, "pwd", Op::Equal, "x"}, "没有可以查询的列“pwd”。"},
        {{Join::And, "1=1) or (1", Op::IsEmpty, ""}, "没有可以查询的列“1=1) or (1”。"},
        {{Join::And, "每周课时", Op::Equal, "4 or 1=1"}, "“每周课时”的值必须是数字：4 or 1=1"},
        {{Join::And, "每周课时", Op::Equal, ""}, "“每周课时”的值必须是数字："},
        {{Join::And, "开学时间", Op::Equal, "2026-02-30"},
         "“开学时间”的值必须是日期（如 2026-09-01）：2026-02-30"},
    };
    for (const Case& c : cases) {
        // The valid first term shows that one bad term refuses the whole build.
        BuildResult r = BuildWhere(kCols, {{Join::And, "班级", Op::Equal, "a"}, c.term});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.where, "");
        EXPECT_EQ(r.error, QString::fromUtf8(c.error));
    }
}

TEST(Condition, AnEmptyOrBlankConditionIsNoCondition) {
    EXPECT_TRUE(Where().IsEmpty());
    EXPECT_TRUE(Where(" ").IsEmpty());
    EXPECT_TRUE(BuildWhere(kCols, {}).where.IsEmpty());
    EXPECT_FALSE(Where(" 1=1 ").IsEmpty());
    // A tree node's tag is taken as SQL text unchanged.
    EXPECT_EQ(Where::OfTreeNode("级别='初中'").Sql(), "级别='初中'");
}

// Names made of letters, digits and underscores pass bare. A keyword such as order, a space, a
// quote or a leading digit brings double quotes, with inner quotes doubled.
TEST(Condition, NamesThatAreNotPlainAreQuoted) {
    EXPECT_EQ(QuoteName("班级"), "班级");
    EXPECT_EQ(QuoteName("lp_cs2"), "lp_cs2");
    EXPECT_EQ(QuoteName("order"), "\"order\"");
    EXPECT_EQ(QuoteName("a b\"c"), "\"a b\"\"c\"");
    EXPECT_EQ(QuoteName("2x"), "\"2x\"");
}

class CondBuilder : public testdb::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // The rows cover a quote in a value, a % in a value, and null 年级 and 人数; the sz_xn row
        // gives a text column that holds dates.
        Cnn.Execute("INSERT INTO info_bj (id, 班级, 年级, 人数) VALUES ('{1}', '高一(1)班', '高一', 50)");
        Cnn.Execute("INSERT INTO info_bj (id, 班级, 年级, 人数) VALUES ('{2}', 'O''Neil班', '高二', 45)");
        Cnn.Execute("INSERT INTO info_bj (id, 班级, 年级, 人数) VALUES ('{3}', '50%班', NULL, NULL)");
        Cnn.Execute("INSERT INTO sz_xn VALUES ('{x}', '2026-2027', '1', '甲', '2026-09-01', '2027-01-20')");
    }
    // Rows of info_bj that the condition selects, by id.
    QStringList ids(const QString& where) {
        QStringList out;
        db::Recordset rs =
            Cnn.Query("select id from info_bj where " + (where.isEmpty() ? " 1=1 " : where) + " order by id");
        for (; !rs.Eof(); rs.MoveNext())
            out << rs[0].toString();
        return out;
    }
};

TEST_F(CondBuilder, ColumnTypesComeFromTheTableOrTheValues) {
    db::Recordset rs =
        Cnn.Query("select 班级, 人数, 人数 * 1.5 as 折算, 开学时间, 学年 || '' as 名 from info_bj, sz_xn");
    auto cols = ColumnsOf(rs);
    ASSERT_EQ(cols.size(), 5u);
    EXPECT_EQ(cols[0].type, ColumnType::Text);
    EXPECT_EQ(cols[1].type, ColumnType::Integer);
    EXPECT_EQ(cols[2].type, ColumnType::Number);
    EXPECT_EQ(cols[3].type, ColumnType::Date); // text column holding dates only
    EXPECT_EQ(cols[4].type, ColumnType::Text);
    // With no rows to look at, 人数 is still typed Integer.
    db::Recordset empty = Cnn.Query("select 班级, 人数 from info_bj where 1=0");
    cols = ColumnsOf(empty);
    EXPECT_EQ(cols[1].type, ColumnType::Integer);
    EXPECT_EQ(DistinctValues(rs, 0), QStringList({"高一(1)班", "O'Neil班", "50%班"}));
}

TEST_F(CondBuilder, BuiltConditionsRunOnTheDatabase) {
    db::Recordset rs = Cnn.Query("select 班级, 年级, 人数 from info_bj");
    Tessivo b;
    b.SetRs(rs);
    b.IniWhere();
    EXPECT_EQ(b.S_Where(), "");
    // With no terms, S_Where is empty and ids selects all three rows.
    EXPECT_EQ(ids(b.S_Where().Sql()), QStringList({"{1}", "{2}", "{3}"}));
    b.AddTerm({Join::And, "班级", Op::Equal, "O'Neil班"});
    EXPECT_EQ(ids(b.S_Where().Sql()), QStringList({"{2}"}));
    b.ClearTerms();
    b.AddTerm({Join::And, "班级", Op::Contains, "50%"});
    EXPECT_EQ(ids(b.S_Where().Sql()), QStringList({"{3}"}));
    b.ClearTerms();
    b.AddTerm({Join::And, "年级", Op::Equal, "高一"});
    // 年级='高一' or 人数<46 matches {1} and {2}; {3} has null 年级 and 人数.
    b.AddTerm({Join::Or, "人数", Op::Less, "46"});
    // the alternative stays whole on the right of " and "
    EXPECT_EQ(ids("id <> '{1}' and " + b.S_Where().Sql()), QStringList({"{2}"}));
    b.AddTerm({Join::Or, "年级", Op::IsEmpty, ""});
    // The IsEmpty alternative brings in {3}, whose 年级 is null.
    EXPECT_EQ(ids(b.S_Where().Sql()), QStringList({"{1}", "{2}", "{3}"}));
    b.RemoveTerm(0);
    // Removing term 0 leaves two Or terms; the first one's join is ignored.
    EXPECT_EQ(b.S_Where(), "(人数 < 46 or (年级 IS NULL OR 年级 = ''))");
}

TEST_F(CondBuilder, OffersOnlyTheRecordsetsColumnsAndRaisesWhereOkOnlyWhenValid) {
    db::Recordset rs = Cnn.Query("select 班级, 人数 from info_bj");
    Tessivo b;
    QSignalSpy spy(&b, &Tessivo::WhereOk);
    // Before IniWhere there are no columns, so the click adds no term.
    b.cmdAdd->click(); // nothing to offer before IniWhere
    EXPECT_EQ(b.TermCount(), 0);
    b.SetRs(rs);
    b.IniWhere();
    b.cmdAdd->click();
    ASSERT_EQ(b.TermCount(), 1);
    // The grid holds one combo box per cell: 关系 in column 0, 列 in 1, 比较 in 2 and the value in 3.
    auto* column = qobject_cast<QComboBox*>(b.grdTerms->cellWidget(0, 1));
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->count(), 2);
    EXPECT_EQ(column->itemText(0), "班级");
    EXPECT_EQ(column->itemText(1), "人数");
    column->setCurrentIndex(1);
    auto* value = qobject_cast<QComboBox*>(b.grdTerms->cellWidget(0, 3));
    value->setEditText("many");
    // lblWhere shows the error as soon as the value changes.
    EXPECT_EQ(b.lblWhere->text(), "“人数”的值必须是数字：many");
    QTest::mouseClick(b.cmdDone, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 0);
    // Done with an invalid term shows the error in a 提示 box and emits no WhereOk.
    EXPECT_EQ(ui::msgtest::LastText(), "“人数”的值必须是数字：many");
    EXPECT_EQ(ui::msgtest::Shown().back().title, "提示");
    value->setEditText("45");
    EXPECT_EQ(b.lblWhere->text(), "人数 = 45");
    QTest::mouseClick(b.cmdDone, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
    b.IniWhere(); // a fresh start knows nothing of the last condition
    EXPECT_EQ(b.TermCount(), 0);
    EXPECT_EQ(b.S_Where(), "");
}

// The 关系, 列 and 比较 columns are wide enough for the choices they show.
TEST_F(CondBuilder, ChoiceColumnsShowTheirChosenValues) {
    // The long alias checks that the column widens to fit the name.
    db::Recordset rs = Cnn.Query("select 班级 as 一个很长的列名称字段, 人数 from info_bj");
    Tessivo b;
    b.resize(600, 300);
    b.SetRs(rs);
    b.IniWhere();
    b.AddTerm({Join::And, "一个很长的列名称字段", Op::Contains, "50%"});
    b.AddTerm({Join::Or, "人数", Op::IsEmpty, ""});
    // Columns 0 to 2 hold choice boxes; each column must be as wide as the chosen text and as the
    // box's size hint.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < b.TermCount(); ++r) {
            auto* box = qobject_cast<QComboBox*>(b.grdTerms->cellWidget(r, c));
            ASSERT_NE(box, nullptr);
            EXPECT_GE(b.grdTerms->columnWidth(c), box->fontMetrics().horizontalAdvance(box->currentText()))
                << "column " << c << " row " << r;
            EXPECT_GE(b.grdTerms->columnWidth(c), box->sizeHint().width()) << "column " << c;
        }
}
