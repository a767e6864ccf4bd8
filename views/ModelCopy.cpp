/*
 * Copies one model's plan rows and settings rows into another model inside a single transaction.
 * CopyModel first refuses when either model is gone, the two are one model, or the destination
 * already has plan rows. It then writes each plan row under a new id with one sz_jxjh row, and
 * walks the settings tables, skipping keys the destination already holds. Bar turns both loops
 * into progress values. A thrown exception becomes a Failed result with its text, and a refusal is
 * turned into Refused only after the transaction call returns.
 */
#include "views/ModelCopy.h"

#include "db/Recordset.h"
#include "school/Model.h"
#include "sys/Guid.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

namespace modelcopy {

namespace {

// One settings table: the columns copied besides id and xn_id, and the
// column that names what a row restricts ("" = one row per model).
struct SettingsTable {
    const char* table;
    // The same list is used for the source select and the insert, so src[i] lines up with the i-th
    // placeholder after id and xn_id.
    QStringList columns;
    // When not empty, key must also appear in columns, because CopyModel finds the key's value by
    // its position there.
    QString key;
};

// The settings tables in the order they are copied. sz_qw has no key, so every row of it counts as
// the same item and a model gets at most one.
const std::vector<SettingsTable>& SettingsTables() {
    static const std::vector<SettingsTable> t{
        {"sz_bj", {QStringLiteral("bj_id"), QStringLiteral("不排课节")}, QStringLiteral("bj_id")},
        {"sz_js",
         {QStringLiteral("js_id"), QStringLiteral("不排课节"), QStringLiteral("是否连排")},
         QStringLiteral("js_id")},
        {"sz_kc",
         {QStringLiteral("kc_id"), QStringLiteral("不排课节"), QStringLiteral("同时排班数"),
          QStringLiteral("连上节数")},
         QStringLiteral("kc_id")},
        {"sz_qw",
         {QStringLiteral("文科"), QStringLiteral("理科"), QStringLiteral("是否隔天安排"),
          QStringLiteral("是否连排"), QStringLiteral("节数")},
         QString()},
        {"sz_xn_rq",
         {QStringLiteral("上课日期"), QStringLiteral("上午"), QStringLiteral("下午"), QStringLiteral("晚上")},
         QStringLiteral("上课日期")},
    };
    return t;
}

// A new row id; a failed id would make rows that cannot be told apart.
QString NewId() {
    // Throwing here, inside CopyModel's transaction, ends the whole copy as a Failed result
    // carrying this text.
    const QString id = CreateGUIDEx();
    if (id == QStringLiteral("{00000000-0000-0000-0000-000000000000}"))
        throw std::runtime_error("无法生成新的记录编号，复用已取消。");
    return id;
}

// Trimmed so that keys differing only by surrounding blanks match, for example " 12" and "12". It
// is applied to both destination and source keys.
QString KeyText(const db::Variant& v) {
    return v.toString().trimmed();
}

// Keeps a reference to the callback, so the Progress must outlive the Bar. The constructor reports
// 0 at once, and Advance clamps at 100 so summed fractions cannot run past it.
class Bar {
  public:
    explicit Bar(const Progress& p) : p_(p) { report(); }
    void Advance(double by) {
        value_ = std::min(100.0, value_ + by);
        report();
    }

  private:
    void report() {
        if (p_) p_(value_);
    }
    const Progress& p_;
    double value_ = 0;
};

} // namespace

sys::Result<Copied> CopyModel(db::Connection& cnn, const QString& sourceId, const QString& destinationId,
                              const Progress& progress) {
    using R = sys::Result<Copied>;
    Copied r;
    // The lambda can only return normally, so a refusal is carried out of it in this string and
    // reported after Transaction returns.
    QString refusal;
    try {
        cnn.Transaction([&] {
            if (!school::ModelExists(cnn, sourceId)) {
                refusal = QStringLiteral("所选的源计划已不存在（可能已被改名或删除），没有复用任何数据。");
                return;
            }
            if (!school::ModelExists(cnn, destinationId)) {
                refusal = QStringLiteral("所选的目的计划已不存在（可能已被改名或删除），没有复用任何数据。");
                return;
            }
            // The two existence checks come first, so a vanished model is reported even when both
            // ids are equal.
            if (sourceId == destinationId) {
                refusal = QStringLiteral("源计划和目的计划是同一个计划（学年、学期和排课名称都相同），不能复"
                                         "用到它自己，没有复用任何数据。");
                return;
            }
            if (cnn.Scalar(QStringLiteral("select count(*) from info_jxjh where xn_id = ?"), {destinationId})
                    .toInt() > 0) {
                refusal = QStringLiteral("所选的目的计划已有教学计划，不能再复用，没有复用任何数据。");
                return;
            }

            // 1. the plan rows, each with the text of its (first) restriction row
            db::Recordset plan =
                cnn.Query(QStringLiteral("select info_jxjh.id, kc_id, bj_id, js_id, 每周课时, "
                                         "(select 不排课节 from sz_jxjh where sz_jxjh.jxjh_id = info_jxjh.id "
                                         "order by sz_jxjh.rowid limit 1) as 不排课节 "
                                         "from info_jxjh where info_jxjh.xn_id = ? order by info_jxjh.rowid"),
                          {sourceId});
            Bar bar(progress);
            // Each plan row advances the bar by 50/n, so with 4 rows each adds 12.5. With n of 0
            // the loop body never runs and no division happens.
            const long n = plan.RecordCount();
            for (; !plan.Eof(); plan.MoveNext()) {
                bar.Advance(50.0 / n);
                // The new plan id links the copied plan row and its single sz_jxjh row, which
                // carries the source's first restriction text.
                const QString p = NewId();
                cnn.Execute(
                    QStringLiteral(
                        "insert into info_jxjh(id,kc_id,bj_id,js_id,xn_id,每周课时) values(?,?,?,?,?,?)"),
                    {p, plan[1], plan[2], plan[3], destinationId, plan[4]});
                cnn.Execute(QStringLiteral("insert into sz_jxjh(id,jxjh_id,xn_id,不排课节) values(?,?,?,?)"),
                            {NewId(), p, destinationId, plan[5].toString()});
                ++r.planRows;
            }

            // 2. to 6. the settings: a row the destination already has for the
            // same key stays, and the source's is not added
            for (const SettingsTable& t : SettingsTables()) {
                const QString table = QString::fromLatin1(t.table);
                const QString cols = t.columns.join(',');
                db::Recordset src = cnn.Query(QStringLiteral("select ") + cols + QStringLiteral(" from ") +
                                                  table + QStringLiteral(" where xn_id = ? order by rowid"),
                                              {sourceId});
                // A table with no source rows is skipped whole and adds nothing to the bar. The
                // bar therefore ends below 100 unless the plan and every table have rows.
                if (src.Eof()) continue;
                QSet<QString> existing, added;
                const bool perModel = t.key.isEmpty();
                // This is the key's position in columns, for example 0 for sz_kc's kc_id. It is -1
                // and unused for the per-model table.
                const int keyIndex = perModel ? -1 : static_cast<int>(t.columns.indexOf(t.key));
                {
                    // For the per-model table each destination row adds the key "". Every source
                    // row's key is also "", so a destination that has an sz_qw row keeps it and no
                    // source row is written.
                    db::Recordset dst =
                        cnn.Query(QStringLiteral("select ") + (perModel ? QStringLiteral("''") : t.key) +
                                      QStringLiteral(" from ") + table + QStringLiteral(" where xn_id = ?"),
                                  {destinationId});
                    for (; !dst.Eof(); dst.MoveNext())
                        existing.insert(KeyText(dst[0]));
                }
                // For sz_bj this builds "insert into sz_bj(id,xn_id,bj_id,不排课节) values(?,?,?,?)".
                const QString insert = QStringLiteral("insert into ") + table + QStringLiteral("(id,xn_id,") +
                                       cols + QStringLiteral(") values(?,?") +
                                       QStringLiteral(",?").repeated(t.columns.size()) + QStringLiteral(")");
                const long rows = src.RecordCount();
                for (; !src.Eof(); src.MoveNext()) {
                    bar.Advance(10.0 / rows);
                    const QString key = perModel ? QString() : KeyText(src[keyIndex]);
                    // The destination check comes before the duplicate check. Every source row
                    // whose key the destination has, repeated ones included, therefore adds to
                    // kept.
                    if (existing.contains(key)) {
                        ++r.kept;
                        continue;
                    }
                    if (added.contains(key)) continue; // the source's own second row for one key
                    added.insert(key);
                    db::Params params{NewId(), destinationId};
                    for (int i = 0; i < t.columns.size(); ++i)
                        params.push_back(src[i]);
                    cnn.Execute(insert, params);
                    ++r.settingsRows;
                }
            }
        });
    } catch (const std::exception& e) {
        return R::Failed(QString::fromUtf8(e.what()));
    }
    if (!refusal.isEmpty()) return R::Refused(refusal);
    // The user hears about kept rows only when at least one destination row was kept.
    if (r.kept > 0)
        return R::Done(
            r,
            kDone +
                QStringLiteral("\n目的计划原有的 %1 条设置已保留，未用源计划的同项设置替换。").arg(r.kept));
    return R::Done(r, kDone);
}

} // namespace modelcopy
