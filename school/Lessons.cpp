#include "school/Lessons.h"

#include "db/Statement.h"
#include "sys/Guid.h"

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

Lesson ReadLesson(const db::Statement& row) {
    Lesson l;
    int i = 0;
    const auto text = [&] { return row.Column(i++).toString(); };
    l.kcbId = text();
    l.jxjhId = text();
    l.bjId = text();
    l.jsId = text();
    l.kcId = text();
    l.weekday = static_cast<int>(row.ColumnInt(i++));
    l.period = static_cast<int>(row.ColumnInt(i++));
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

std::vector<Lesson> ReadLessons(db::Connection& cnn, const QString& xnId, const LessonFilter& filter) {
    QString sql = QStringLiteral("select ") + LessonColumns() + LessonJoin() +
                  QStringLiteral("where info_jxjh.xn_id = ?");
    db::Params params{xnId};
    if (!filter.bjId.isEmpty()) {
        sql += QStringLiteral(" and info_jxjh.bj_id = ?");
        params.emplace_back(filter.bjId);
    }
    if (!filter.jsId.isEmpty()) {
        sql += QStringLiteral(" and info_jxjh.js_id = ?");
        params.emplace_back(filter.jsId);
    }
    sql += QStringLiteral(" order by kcb.星期, kcb.课节, kcb.rowid");
    std::vector<Lesson> out;
    db::Statement st(cnn, sql, params);
    while (st.Step())
        out.push_back(ReadLesson(st));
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

int64_t MoveLesson(db::Connection& cnn, const QString& kcbId, int weekday, int period) {
    return cnn.Execute(QStringLiteral("update kcb set 星期 = ?, 课节 = ? where id = ?"),
                       {weekday, period, kcbId});
}

} // namespace school
