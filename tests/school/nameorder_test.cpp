/*
 * Checks that the SQL class order returns classes in a fixed expected order, and that
 * school::SortNames in C++ and school::NameOrderBy in SQL order names the same way.
 */
#include "tests/support/SchoolRows.h"
#include "tests/support/TestDb.h"
#include "db/Recordset.h"
#include "school/NameOrder.h"

#include <gtest/gtest.h>

namespace {

using namespace schoolrows;

class NameOrder : public testdb::SchoolTest {};

// Classes listed through the class order come by 级别, 年级 and 班级, each a
// name in the one order; the same names sort the same in C++.
TEST_F(NameOrder, ClassesComeByLevelGradeThenName) {
    struct Row {
        const char *jb, *nj, *name;
    };
    const Row ordered[] = {
        {"初中", "1", "初一(1)班"},  {"初中", "3", "初三(2)班"},    {"初中", "3", "初三(10)班"},
        {"高中", "1", "高一(2)班"},  {"高中", "1", "高一(10)班"},   {"高中", "2", "高二(1)班"},
        {"高中", "10", "十年级1班"}, {"高中", "高三", "高三(1)班"},
    };
    // Rows are added in reverse, so the query's result cannot simply follow insertion order.
    for (int i = int(std::size(ordered)) - 1; i >= 0; --i)
        Add(Class{ordered[i].name, ordered[i].jb, ordered[i].nj});
    QStringList got, want, names;
    db::Recordset rs =
        Cnn.Query(QStringLiteral("select 班级 from info_bj order by ") + school::ClassOrderBy());
    for (; !rs.Eof(); rs.MoveNext())
        got << rs[0].toString();
    for (const Row& r : ordered)
        want << QString::fromUtf8(r.name);
    EXPECT_EQ(got, want);

    // The input is shuffled; "2" before "10" in the result shows numbers compare by value, not as
    // text.
    names = QStringList{"高三", "高一", "高二", "10", "2"};
    school::SortNames(names);
    EXPECT_EQ(names, (QStringList{"2", "10", "高一", "高二", "高三"}));
    // Only the three 初中 rows match; 初三(2)班 before 初三(10)班 shows a number inside a name also
    // compares by value.
    rs = Cnn.Query(QStringLiteral("select 班级 from info_bj where 级别 = '初中' order by ") +
                   school::NameOrderBy(QStringLiteral("班级")));
    got.clear();
    for (; !rs.Eof(); rs.MoveNext())
        got << rs[0].toString();
    EXPECT_EQ(got, (QStringList{"初一(1)班", "初三(2)班", "初三(10)班"}));
}

} // namespace
