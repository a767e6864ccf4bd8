#include "shell/KcbCheck.h"

#include "db/Recordset.h"
#include "sys/System.h"

int64_t KcbCheck(db::Connection& conn) {
    return conn.Execute(QStringLiteral(
        "delete from kcb where id  in (select id from (SELECT kcb.id,info_jxjh.id as ids from kcb left join "
        "info_jxjh on kcb.jxjh_id=info_jxjh.id) as tem where ids is null)"));
}

QString KcbCheckMessage(int64_t removed) {
    return QStringLiteral("校验完毕，共修正记录数为：") + QString::number(removed) + QStringLiteral("条");
}

void EnsurePlanRestrictionColumns(db::Connection& conn) {
    for (const char* column : {"lpcs", "lpjs"}) {
        const QString col = QString::fromLatin1(column);
        // the probe's failure is the sign that the column is missing
        if (conn.Probe(QStringLiteral("select %1 from sz_jxjh limit 1").arg(col))) continue;
        try {
            conn.Execute(QStringLiteral("ALTER TABLE sz_jxjh ADD %1 integer").arg(col));
        } catch (const std::exception& e) {
            // no table: nothing to upgrade; the start goes on
            sys::LogError(QStringLiteral("升级 sz_jxjh"), QString::fromUtf8(e.what()));
        }
    }
}
