/*
 * Reads and saves a model's weekday structure and its expectation conditions, and checks the
 * counts the user types. Each save validates the typed values, then the model result (NoModel),
 * and only then opens one db::Write. That write starts with RequireModel, so a model deleted
 * meanwhile makes the save Gone. Within the write, the first result decides whether the message
 * says added or updated.
 */
#include "constraints/WeekStructure.h"

#include "shell/Helpers.h"
#include "db/Recordset.h"
#include "db/Write.h"
#include "school/Week.h"

namespace week {

// Indexes 0..6 are weekdays 1..7. Index 5 proposes a morning of 4 but stays unticked; index 6
// proposes all zeros.
Week ProposedWeek() {
    Week w;
    for (int i = 0; i < school::kDaysOfWeek; ++i) {
        w[i].taught = i < 5;
        w[i].sw = i < 6 ? QStringLiteral("4") : QStringLiteral("0");
        w[i].xw = i < 5 ? QStringLiteral("4") : QStringLiteral("0");
        w[i].ws = i < 5 ? QStringLiteral("1") : QStringLiteral("0");
    }
    return w;
}

// Digits only, so "+3", "-1" and "3.0" are refused. The cap of nine digits keeps toInt within int
// range: "999999999" passes with a large enough max.
bool IsCount(const QString& text, int max) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9) return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return t.toInt() <= max;
}

bool IsCountOrEmpty(const QString& text) {
    return text.trimmed().isEmpty() || IsCount(text, 999999999);
}

sys::Status ModelRefusal(const QString& reason) {
    return sys::Status::Refused(reason + QStringLiteral("未保存任何数据。"), kModelFocus);
}

void RequireModel(db::Connection& cnn, const ModelTarget& model) {
    db::RequireRecord(cnn, {QStringLiteral("sz_xn"), model.id, model.name});
}

// A gone result passes unchanged so its message keeps naming the model; any other reason gains
// "未保存任何数据。" and the model focus.
sys::Status NoModel(const sys::Status& why) {
    return why.gone() ? why : ModelRefusal(why.message());
}

void ApplyStored(Week& w, const school::WeekShape& stored) {
    // A model without taught rows leaves the grid untouched, keeping the proposal. Unticked days
    // keep the counts their boxes show.
    if (stored.TeachingDays() == 0) return;
    for (int i = 0; i < school::kDaysOfWeek; ++i) {
        const school::DayShape& d = stored.days[static_cast<size_t>(i)];
        DayLine& l = w[i];
        l.taught = d.taught;
        if (!d.taught) continue;
        l.sw = QString::number(d.morning);
        l.xw = QString::number(d.afternoon);
        l.ws = QString::number(d.evening);
    }
}

sys::Status SaveWeek(db::Connection& cnn, const sys::Result<ModelTarget>& model, const Week& w) {
    bool any = false;
    for (const DayLine& l : w)
        any = any || l.taught;
    if (!any) return sys::Status::Refused(QStringLiteral("请先选中上课日期!"));
    static const char* const boxes[3] = {"txtSw", "txtXw", "txtWs"};
    for (int i = 0; i < school::kDaysOfWeek; ++i) {
        if (!w[i].taught) continue;
        const QString parts[3] = {w[i].sw, w[i].xw, w[i].ws};
        for (int p = 0; p < 3; ++p)
            if (!IsCount(parts[p]))
                return sys::Status::Refused(kInvalidData,
                                            QStringLiteral("%1(%2)").arg(QLatin1String(boxes[p])).arg(i));
    }
    if (!model) return NoModel(sys::Status::From(model));
    const QString& xnId = model.value().id;
    const sys::Result<bool> had = db::Write(cnn, [&] {
        RequireModel(cnn, model.value());
        // The row count is read before the delete, so the message can tell an update from a first
        // save.
        const bool stored =
            cnn.Scalar(QStringLiteral("select count(*) from sz_xn_rq where xn_id=?"), {xnId}).toInt() > 0;
        cnn.Execute(QStringLiteral("delete from sz_xn_rq where xn_id=?"), {xnId});
        for (int i = 0; i < school::kDaysOfWeek; ++i) {
            if (!w[i].taught) continue;
            // The weekday is stored as the text of i + 1. Counts are trimmed and converted, which
            // IsCount made possible.
            cnn.Execute(
                QStringLiteral(
                    "insert into sz_xn_rq (id, xn_id, 上课日期, 上午, 下午, 晚上) values (?,?,?,?,?,?)"),
                {CreateGUIDEx(), xnId, QString::number(i + 1), w[i].sw.trimmed().toInt(),
                 w[i].xw.trimmed().toInt(), w[i].ws.trimmed().toInt()});
        }
        return stored;
    });
    if (!had) return sys::Status::From(had);
    return sys::Status::Done({}, had.value() ? QStringLiteral("更新成功") : QStringLiteral("添加成功"));
}

std::optional<Expect> ReadExpect(db::Connection& cnn, const QString& xnId) {
    db::Recordset rs = cnn.Query(QStringLiteral("select 文科, 理科, 是否隔天安排, 是否连排, 节数 from sz_qw "
                                                "where xn_id=? order by rowid limit 1"),
                                 {xnId});
    if (rs.Eof()) return std::nullopt;
    Expect e;
    // Columns are read by position, in the order of the select list.
    e.wenke = rs[0].toString();
    e.like = rs[1].toString();
    e.getian = rs[2].toInt() != 0;
    e.lianpai = rs[3].toInt() != 0;
    e.jieshu = rs[4].toString();
    return e;
}

sys::Status SaveExpect(db::Connection& cnn, const sys::Result<ModelTarget>& model, const Expect& e) {
    // 节数 is limited to 999999999 rather than the per-part default of IsCount.
    if (!IsCount(e.jieshu, 999999999)) return sys::Status::Refused(kInvalidData, QStringLiteral("txtJs"));
    if (!model) return NoModel(sys::Status::From(model));
    const QString& xnId = model.value().id;
    const db::Params vals{e.wenke, e.like, e.getian ? 1 : 0, e.lianpai ? 1 : 0, e.jieshu.trimmed().toInt()};
    const sys::Result<bool> updated = db::Write(cnn, [&] {
        RequireModel(cnn, model.value());
        // Only the earliest row is updated (the one ReadExpect reads); other rows of the model
        // stay as they are.
        const db::Variant first =
            cnn.Scalar(QStringLiteral("select id from sz_qw where xn_id=? order by rowid limit 1"), {xnId});
        if (!first.isNull()) {
            db::Params p = vals;
            p.push_back(first);
            cnn.Execute(QStringLiteral(
                            "update sz_qw set 文科=?, 理科=?, 是否隔天安排=?, 是否连排=?, 节数=? where id=?"),
                        p);
            return true;
        }
        // New id and model id first, then the five values in the column order of the insert.
        db::Params p{CreateGUIDEx(), xnId};
        p.insert(p.end(), vals.begin(), vals.end());
        cnn.Execute(QStringLiteral("insert into sz_qw (id, xn_id, 文科, 理科, 是否隔天安排, 是否连排, 节数) "
                                   "values (?,?,?,?,?,?,?)"),
                    p);
        return false;
    });
    if (!updated) return sys::Status::From(updated);
    return sys::Status::Done({}, updated.value() ? QStringLiteral("更新成功") : QStringLiteral("添加成功"));
}

} // namespace week
