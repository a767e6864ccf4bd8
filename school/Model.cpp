/*
 * Looks up a scheduling model in sz_xn by year, term and name. It refuses with a message the user
 * can read when no row or more than one row matches, and otherwise loads the model's week shape.
 * FindModelWithWeek also turns a failed week shape into the model's failure.
 */
#include "school/Model.h"

#include "db/Recordset.h"
#include "db/Write.h"

namespace school {

QString NoModelChosenMessage() {
    return QStringLiteral("还没有选择排课模型，请先选择排课模型。");
}

bool ModelExists(db::Connection& cnn, const QString& id) {
    // An empty id is answered false without a query.
    return !id.isEmpty() && db::RecordExists(cnn, QStringLiteral("sz_xn"), id);
}

QString ModelName(const ModelKey& key) {
    return QStringLiteral("排课模型“%1”（%2学年 第%3学期）").arg(key.name, key.xn, key.xq);
}

sys::Result<Model> FindModel(db::Connection& cnn, const ModelKey& key) {
    using R = sys::Result<Model>;
    if (key.IsEmpty()) return R::Refused(NoModelChosenMessage());
    // limit 2 is enough to tell one match from several without reading every duplicate.
    db::Recordset rs = cnn.Query(QStringLiteral("select id, 开学时间, 放假时间 from sz_xn "
                                                "where 学年 = ? and 学期 = ? and 排课名称 = ? limit 2"),
                                 {key.xn, key.xq, key.name});
    if (rs.Eof())
        return R::Refused(QStringLiteral("找不到") + ModelName(key) +
                          QStringLiteral("，它可能已被删除或改名，请重新选择排课模型。"));
    Model m;
    m.id = rs[0].toString();
    m.key = key;
    m.kxsj = rs[1].toString();
    m.fjsj = rs[2].toString();
    rs.MoveNext();
    if (!rs.Eof())
        return R::Refused(
            QStringLiteral("有多个排课模型名为“%1”（%2学年 第%3学期），请在排课模型设置中改名后再选择。")
                .arg(key.name, key.xn, key.xq));
    m.week = ReadWeekShape(cnn, m.id);
    return R::Done(std::move(m));
}

sys::Result<Model> FindModelWithWeek(db::Connection& cnn, const ModelKey& key) {
    sys::Result<Model> m = FindModel(cnn, key);
    // The model was found but its week shape failed, and that failure becomes the result.
    if (m && !m.value().week) return sys::Result<Model>::From(m.value().week);
    return m;
}

} // namespace school
