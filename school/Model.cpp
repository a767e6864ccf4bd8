#include "school/Model.h"

#include "db/Recordset.h"

namespace school {

sys::Result<QString> FindModel(db::Connection& cnn, const ModelKey& key) {
    db::Recordset rs =
        cnn.Query(QStringLiteral("select id from sz_xn where 学年 = ? and 学期 = ? and 排课名称 = ? limit 2"),
                  {key.xn, key.xq, key.name});
    if (key.name.isEmpty() && key.xn.isEmpty() && key.xq.isEmpty())
        return sys::Result<QString>::Refused(QStringLiteral("还没有选择排课模型，请先选择排课模型。"));
    if (rs.Eof())
        return sys::Result<QString>::Refused(
            QStringLiteral("找不到排课模型“%1”（%2学年 第%3学期），它可能已被删除，请重新选择排课模型。")
                .arg(key.name, key.xn, key.xq));
    const QString id = rs[0].toString();
    rs.MoveNext();
    if (!rs.Eof())
        return sys::Result<QString>::Refused(
            QStringLiteral("有多个排课模型名为“%1”（%2学年 第%3学期），请在排课模型设置中改名后再选择。")
                .arg(key.name, key.xn, key.xq));
    return sys::Result<QString>::Done(id);
}

QString ModelIdOrEmpty(db::Connection& cnn, const ModelKey& key) {
    const sys::Result<QString> r = FindModel(cnn, key);
    return r.ok() ? r.value() : QString();
}

} // namespace school
