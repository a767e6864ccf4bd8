/*
 * Implements the scheduling-model rules over sz_xn: date text conversion, the offered school
 * years, the duplicate test, saving and deleting a model, and building and choosing the chooser's
 * rows. SaveModel and DeleteModel check once before any question and again inside db::Write. Both
 * note whether the row is the current model before writing, because that model is found by the
 * names held in S_Xn, S_Xq and S_PkName. Those globals change only after a successful write, or
 * when ChooseModel copies them from a stored row and sets DlgOk.
 */
#include "shell/Models.h"

#include "shell/Globals.h"
#include "shell/Helpers.h"
#include "db/Recordset.h"
#include "db/Write.h"

namespace models {

QString DateText(const QDate& d) {
    // An invalid date, such as a default-constructed QDate, becomes empty text.
    return d.isValid() ? d.toString(kDateFormat) : QString();
}

QDate ParseDate(const QString& text) {
    const QString t = text.trimmed();
    // Formats are tried in order and the first valid parse wins: "2026-9-1" fails the first form
    // and matches "yyyy-M-d", and "20260901" matches only the last.
    for (const char* f : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "yyyyMMdd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    // a date with a time after it
    const QDate d = QDate::fromString(t.left(10), kDateFormat);
    // Returned even when invalid: "2026-09-01 08:00:00" gives 1 September 2026 from its first ten
    // characters, and other text gives an invalid date.
    return d;
}

QStringList SchoolYears(const QDate& today) {
    const int y = today.year();
    QStringList r;
    // i runs from -3 to 3, so for 2026 the list starts with "2029-2030" and ends with "2023-2024".
    for (int i = -3; i <= 3; ++i)
        r << QStringLiteral("%1-%2").arg(y - i).arg(y - i + 1);
    return r;
}

bool IsDuplicate(db::Connection& cnn, const QString& xn, const QString& xq, const QString& name,
                 const QString& exceptId) {
    // The name is trimmed here and the stored name by trim() in SQL, so " 秋季 " and "秋季" match. A
    // change passes its own id so the edited row is not counted against itself.
    const db::Variant n = cnn.Scalar(
        QStringLiteral(
            "select count(*) from sz_xn where 学年 = ? and 学期 = ? and trim(排课名称) = ? COLLATE NOCASE "
            "and id <> ?"),
        {xn, xq, name.trimmed(), exceptId});
    return n.toInt() > 0;
}

namespace {
using SaveResult = sys::Result<QString>;

// True when the row id is the current model (the one model with the current names).
bool IsCurrent(db::Connection& cnn, const QString& id) {
    // With no model chosen no row can be current, and no lookup is made.
    if (!ModelChosen()) return false;
    const sys::Result<school::Model> m = school::FindModel(cnn, CurrentModelKey());
    // A failed lookup also counts as not current.
    return m.ok() && m.value().id == id;
}

SaveResult Refuse(const QString& text) {
    return SaveResult::Refused(text);
}

const QString kDuplicateText = QStringLiteral("已用相同的记录!");
} // namespace

QString ModelName(const QString& xn, const QString& xq, const QString& name) {
    return school::ModelName({xn, xq, name});
}

SaveResult SaveModel(db::Connection& cnn, EditMode mode, const QString& rowId, const ModelFields& f,
                     const std::function<bool()>& confirmChange, const QString& shownName) {
    const QString name = f.name.trimmed();
    // The field checks come first and run in every mode, so an empty name is reported even when
    // nothing is selected.
    if (name.isEmpty()) return Refuse(QStringLiteral("请输入排课名称!"));
    if (f.xn.isEmpty()) return Refuse(QStringLiteral("请输入学年!"));
    if (f.xq.isEmpty()) return Refuse(QStringLiteral("请输入学期!"));
    // The fields passed, but with nothing selected there is nothing to add or change.
    if (mode == EditMode::NoSelection) return Refuse(QString());

    const bool change = mode == EditMode::Change;
    const QString exceptId = change ? rowId : QString();
    // Both dates must be valid and the start strictly earlier, so equal dates are refused too.
    if (!f.kxsj.isValid() || !f.fjsj.isValid() || f.kxsj >= f.fjsj) return Refuse(kDatesOutOfOrder);
    const db::ShownRecord shown{QStringLiteral("sz_xn"), rowId,
                                shownName.isEmpty() ? ModelName(f.xn, f.xq, name) : shownName};
    // a model gone by now is said at once, without asking to change it
    if (change && !school::ModelExists(cnn, rowId)) return SaveResult::Gone(db::GoneText(shown.name));
    // Tested before the question, so the user is never asked to confirm a change that would then
    // be refused.
    if (IsDuplicate(cnn, f.xn, f.xq, name, exceptId)) return Refuse(kDuplicateText);
    if (change && confirmChange && !confirmChange()) return Refuse(QString());

    const QString kx = DateText(f.kxsj), fj = DateText(f.fjsj);
    bool current = false;
    // checked again where it is written: another program may have deleted
    // the model, or stored the names, while the question was open. The
    // write holds the lock from this check on, so the row found is the row
    // updated.
    const SaveResult written = db::Write(cnn, [&] {
        if (change) db::RequireRecord(cnn, shown);
        // Thrown before any statement runs in this write, so nothing is written; it carries the
        // same text as the first test.
        if (IsDuplicate(cnn, f.xn, f.xq, name, exceptId)) throw db::Refusal(kDuplicateText);
        if (!change) {
            // A new row gets a fresh id, which becomes the Done value.
            const QString id = CreateGUIDEx();
            cnn.Execute(
                QStringLiteral(
                    "insert into sz_xn (id, 学年, 学期, 排课名称, 开学时间, 放假时间) values (?,?,?,?,?,?)"),
                {id, f.xn, f.xq, name, kx, fj});
            return id;
        }
        // the current model, renamed here, stays the current model
        current = IsCurrent(cnn, rowId);
        cnn.Execute(
            QStringLiteral(
                "update sz_xn set 学年 = ?, 学期 = ?, 排课名称 = ?, 开学时间 = ?, 放假时间 = ? where id = ?"),
            {f.xn, f.xq, name, kx, fj, rowId});
        return rowId;
    });
    // A refusal or gone result from the write is passed on unchanged, and the globals stay as they
    // were.
    if (!written) return written;
    if (current) {
        S_Xn = f.xn;
        S_Xq = f.xq;
        S_PkName = name;
    }
    return SaveResult::Done(written.value(),
                            change ? QStringLiteral("更新成功") : QStringLiteral("添加成功"));
}

sys::Status DeleteModel(db::Connection& cnn, const QString& id, const QString& shownName) {
    bool current = false;
    const sys::Status deleted = db::Write(cnn, [&] {
        db::RequireRecord(cnn, {QStringLiteral("sz_xn"), id, shownName});
        // Checked after the existence check and before the delete, while the row can still be
        // found.
        current = IsCurrent(cnn, id);
        cnn.Execute(QStringLiteral("delete from sz_xn where id = ?"), {id});
    });
    // The current model is cleared only when the delete succeeded.
    if (deleted && current) ClearCurrentModel();
    return deleted;
}

// ---- chooser ----------------------------------------------------------------------------------

QList<ChooserRow> ChooserRows(db::Connection& cnn) {
    QList<ChooserRow> rows;
    // Ordering by 学年 and then 学期 keeps each pair together, so one header per pair is enough.
    db::Recordset rs = cnn.Query(QStringLiteral("select * from sz_xn order by 学年,学期"));
    QString previous;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString xn = rs[QStringLiteral("学年")].toString();
        const QString xq = rs[QStringLiteral("学期")].toString();
        const QString header = xn + QStringLiteral("学年，第") + xq + QStringLiteral("学期");
        // Rows (2025-2026,1), (2025-2026,1), (2025-2026,2) give a header, two models, a header and
        // one model.
        if (header != previous) {
            rows.append({true, header, QString()});
            previous = header;
        }
        const QString text = QStringLiteral("    ") + rs[QStringLiteral("排课名称")].toString() +
                             QStringLiteral("\t ") + rs[QStringLiteral("开学时间")].toString() +
                             QStringLiteral("\t ") + rs[QStringLiteral("放假时间")].toString();
        // ChooseModel uses only the id after the last tab.
        const QString tag =
            xn + QLatin1Char('\t') + xq + QLatin1Char('\t') + rs[QStringLiteral("id")].toString();
        rows.append({false, text, tag});
    }
    return rows;
}

bool ChooseModel(db::Connection& cnn, const QString& tag) {
    // the tag is 学年 TAB 学期 TAB id; the names are read from the row itself
    const int t2 = tag.lastIndexOf(QLatin1Char('\t'));
    // A header row's tag has no tab and stops here.
    if (t2 < 0) return false;
    db::Recordset rs =
        cnn.Query(QStringLiteral("select 学年, 学期, 排课名称 from sz_xn where id = ?"), {tag.mid(t2 + 1)});
    // The model was deleted after the list was built.
    if (rs.Eof()) return false;
    // The names come from the stored row, so a model renamed since the list was built is chosen
    // under its present names.
    S_Xn = rs[0].toString();
    S_Xq = rs[1].toString();
    S_PkName = rs[2].toString();
    DlgOk = true;
    return true;
}

} // namespace models
