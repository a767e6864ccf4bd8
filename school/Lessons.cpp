#include "school/Lessons.h"

#include "db/Statement.h"
#include "sys/Guid.h"

#include <QHash>
#include <limits>

namespace school {

QString LessonJoin() {
    return QStringLiteral(" from kcb join info_jxjh on info_jxjh.id = kcb.jxjh_id"
                          " left join info_bj on info_bj.id = info_jxjh.bj_id"
                          " left join info_js on info_js.id = info_jxjh.js_id"
                          " left join info_kc on info_kc.id = info_jxjh.kc_id ");
}

QString LessonColumns() {
    return QStringLiteral(
        "kcb.id, kcb.jxjh_id, info_jxjh.bj_id, info_jxjh.js_id, info_jxjh.kc_id, kcb.星期, "
        "kcb.课节, info_bj.班级, info_bj.级别, info_bj.年级, info_bj.文理类型, info_js.姓名, "
        "info_js.教研组, info_kc.课程名, info_kc.课程简称");
}

namespace {
// The texts of a read, each kept once: the names and ids that many lessons
// share (a class's, a teacher's, a plan row's) are one shared string, not a
// copy per lesson.
class TextPool {
  public:
    QString Text(const db::Statement& row, int i) {
        const QByteArrayView v = row.ColumnText(i);
        if (v.isNull()) return row.Column(i).toString();
        const auto it = texts_.constFind(QByteArray::fromRawData(v.data(), v.size()));
        if (it != texts_.constEnd()) return *it;
        const QString s = QString::fromUtf8(v);
        texts_.insert(v.toByteArray(), s);
        return s;
    }

  private:
    QHash<QByteArray, QString> texts_;
};

// The lesson of the statement's current row (selected with LessonColumns()).
Lesson ReadLesson(const db::Statement& row, TextPool& pool) {
    Lesson l;
    int i = 0;
    l.kcbId = row.Column(i++).toString(); // every lesson its own
    const auto text = [&] { return pool.Text(row, i++); };
    l.jxjhId = text();
    l.bjId = text();
    l.jsId = text();
    l.kcId = text();
    // a number beyond int reads as 0, which is no slot
    const auto slot = [&] {
        const int64_t v = row.ColumnInt(i++);
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? int(v) : 0;
    };
    l.weekday = slot();
    l.period = slot();
    l.className = text();
    l.level = text();
    l.grade = text();
    l.wl = text();
    l.teacherName = text();
    l.teacherGroup = text();
    l.courseName = text();
    l.courseShort = text();
    return l;
}
} // namespace

bool LessonFilter::IsEmpty() const {
    return bjId.isEmpty() && jsId.isEmpty() && className.isEmpty() && teacherName.isEmpty();
}

std::vector<Lesson> ReadLessons(db::Connection& cnn, const QString& xnId, const LessonFilter& filter) {
    // with a filter, "+" keeps the model's index out: the class's or the
    // teacher's plan rows lead, then their lessons through kcb's plan-row index
    QString sql = QStringLiteral("select ") + LessonColumns() + LessonJoin() +
                  (filter.IsEmpty() ? QStringLiteral("where info_jxjh.xn_id = ?")
                                    : QStringLiteral("where +info_jxjh.xn_id = ?"));
    db::Params params{xnId};
    const struct {
        const QString& value;
        const char* condition;
    } terms[] = {
        {filter.bjId, " and info_jxjh.bj_id = ?"},
        {filter.jsId, " and info_jxjh.js_id = ?"},
        {filter.className, " and info_jxjh.bj_id in (select id from info_bj where 班级 = ?)"},
        {filter.teacherName, " and info_jxjh.js_id in (select id from info_js where 姓名 = ?)"},
    };
    for (const auto& t : terms) {
        if (t.value.isEmpty()) continue;
        sql += QString::fromUtf8(t.condition);
        params.emplace_back(t.value);
    }
    sql += QStringLiteral(" order by kcb.星期, kcb.课节, kcb.rowid");
    std::vector<Lesson> out;
    TextPool pool;
    db::Statement st(cnn, sql, params);
    while (st.Step())
        out.push_back(ReadLesson(st, pool));
    return out;
}

QString InsertLessonSql() {
    return QStringLiteral("insert into kcb (id, jxjh_id, 星期, 课节) values (?, ?, ?, ?)");
}

QString InsertLesson(db::Connection& cnn, const QString& jxjhId, int weekday, int period) {
    const QString id = CreateGUIDEx();
    cnn.Execute(InsertLessonSql(), {id, jxjhId, weekday, period});
    return id;
}

int64_t MoveLesson(db::Connection& cnn, const QString& kcbId, int fromWeekday, int fromPeriod, int weekday,
                   int period) {
    return cnn.Execute(
        QStringLiteral("update kcb set 星期 = ?, 课节 = ? where id = ? and 星期 = ? and 课节 = ?"),
        {weekday, period, kcbId, fromWeekday, fromPeriod});
}

} // namespace school
