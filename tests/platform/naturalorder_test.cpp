/*
 * Checks that sys::CompareNatural keeps each list in kOrdered in its given order, and that the
 * database collation named by sys::kNaturalCollation sorts the same lists the same way. The first
 * test compares every pair in both directions and sorts a reversed copy. The second writes each
 * list into dm_zc and reads it back ordered by 职称.
 */
#include "tests/support/TestDb.h"

#include "shell/Globals.h"
#include "db/Recordset.h"
#include "sys/NaturalOrder.h"

#include <QStringList>
#include <algorithm>

// Each list is in the one order of names, first to last.
const QStringList kOrdered[] = {
    {"高一", "高二", "高三"},
    {"初一", "初二", "初三", "高一", "高二", "高三"},
    {"高一(2)班", "高一(10)班", "高二(1)班", "高十二(1)班"},
    {"2", "10", "11", "100"},
    {"九", "十", "十一", "十二", "二十", "二十一"},
    {"初中", "高中"},
    {"李", "王", "张"},
    {"安宁", "曹勇", "李明", "王芳", "张伟"},
    {"数学", "物理", "语文"},
    {"1班", "一班甲", "2班"},
    {"", "a", "B", "c"},
    {"高1", "高一", "高2"},
    {"007", "7", "8"},
    {"x2", "x2y", "x10"},
};

TEST(NaturalOrder, ListsAreInOrderAndEveryPairAgrees) {
    for (const QStringList& list : kOrdered) {
        for (qsizetype i = 0; i < list.size(); ++i)
            for (qsizetype j = 0; j < list.size(); ++j) {
                const int c = sys::CompareNatural(list[i], list[j]);
                // The expected sign follows index order: in {"2", "10", "11", "100"}, i = 1 and j
                // = 3 want -1, and i == j wants 0.
                const int want = i < j ? -1 : (i > j ? 1 : 0);
                EXPECT_EQ(c, want) << list[i].toStdString() << " vs " << list[j].toStdString();
            }
        QStringList shuffled = list;
        // Reversing first means the sort gets input not already in order, so only the comparator
        // can restore it.
        std::reverse(shuffled.begin(), shuffled.end());
        std::sort(shuffled.begin(), shuffled.end(),
                  [](const QString& a, const QString& b) { return sys::CompareNatural(a, b) < 0; });
        EXPECT_EQ(shuffled, list);
    }
}

class NaturalCollation : public testdb::DbTest {};

TEST_F(NaturalCollation, SqlOrdersByTheSameOrder) {
    for (const QStringList& list : kOrdered) {
        Cnn.Execute("delete from dm_zc");
        // Rows go in last to first, so only the query's order by can put them back in list order.
        for (qsizetype i = list.size() - 1; i >= 0; --i)
            Cnn.Execute("insert into dm_zc values (?, ?)", {QString::number(i), list[i]});
        QStringList got;
        db::Recordset all = Cnn.Query(QStringLiteral("select id, 职称 from dm_zc order by 职称 collate ") +
                                      QLatin1String(sys::kNaturalCollation));
        for (; !all.Eof(); all.MoveNext())
            got << all[1].toString();
        EXPECT_EQ(got, list);
    }
}
