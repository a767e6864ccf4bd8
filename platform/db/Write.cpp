#include "db/Write.h"

namespace db {

QString GoneText(const QString& name) {
    // the name on a line of its own: a long one is not broken in the middle
    return QStringLiteral("%1\n已在其他窗口或另一个程序中被删除，本次没有保存任何数据。").arg(name);
}

bool RecordExists(Connection& cnn, const QString& table, const Variant& id, const QString& key) {
    return !cnn.Scalar(QStringLiteral("select 1 from %1 where %2 = ? limit 1")
                           .arg(QuoteIdent(table), QuoteIdent(key)),
                       {id})
                .isNull();
}

void RequireRecord(Connection& cnn, const ShownRecord& record) {
    if (!RecordExists(cnn, record.table, record.id, record.key)) throw Refusal(GoneText(record.name), true);
}

namespace detail {
sys::Status WriteStatus(Connection& cnn, const std::function<void()>& work) {
    const bool outermost = !cnn.InTransaction();
    try {
        cnn.Transaction(work);
    } catch (const Refusal& r) {
        if (!outermost) throw; // the transaction it belongs to rolls back
        return r.Outcome();
    }
    return sys::Status::Done();
}
} // namespace detail

} // namespace db
