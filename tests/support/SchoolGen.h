/*
 * Builds a test school in the database in one transaction. Make writes the term and its days, the
 * global settings, the classes across three grades, and then, course by course, the teachers and
 * their plan rows, with optional setting rows along the way. It returns the counts it wrote. Every
 * random choice is drawn from one generator seeded from the shape. PlaceInPlanOrder then fills the
 * timetable for a school that Make has already written.
 */
#pragma once
// Generated schools for the scheduler's benchmarks and property tests:
// classes in three grades, teachers of one course teaching 2-4 classes, a
// Chinese course mix that fills the week, forbidden half-days, a course with
// a simultaneous-class limit, per-day limits and consecutive blocks.
// Repeatable: everything follows from the seed.
#include "shell/Helpers.h"
#include "db/Connection.h"
#include "db/Recordset.h"

#include <QString>
#include <QStringList>
#include <random>
#include <vector>

namespace schoolgen {

struct SchoolShape {
    int classes = 60;
    uint64_t seed = 1;
    int days = 5;
    int morning = 4, afternoon = 4, evening = 0;
    bool blocks = true;                       // consecutive blocks on some plan rows
    bool restrictions = true;                 // forbidden periods of teachers, classes, courses, plan rows
    QString teacherMax = QStringLiteral("4"); // sz_qw.节数
    QString wenke = QStringLiteral("尽量上午排课"), like = QStringLiteral("无限制");
};

// Totals summed while writing: plan rows, weekly lessons over all plan rows, and teachers over all
// courses.
struct School {
    QString xnId;
    int lessons = 0;
    int planRows = 0;
    int teachers = 0;
};

struct CourseDef {
    const char* name;
    int lessons;          // per class and week
    int minLoad, maxLoad; // classes per teacher
    int perDay;           // 连上节数 (0 = no limit)
    int together;         // 同时排班数: 0 = none, -1 = classes / 8 (at least 2)
    bool block;           // some plan rows get one block of two
};

// The weekly lessons add up to 40 per class, which exactly fills the default week of 5 days × 8
// periods.
inline const std::vector<CourseDef>& Courses() {
    static const std::vector<CourseDef> c{
        {"语文", 6, 2, 2, 2, 0, false},    {"数学", 6, 2, 2, 2, 0, false}, {"英语", 5, 2, 2, 2, 0, false},
        {"物理", 3, 2, 3, 2, 0, true},     {"化学", 3, 2, 3, 2, 0, true},  {"生物", 2, 2, 4, 1, 0, false},
        {"政治", 2, 2, 4, 1, 0, false},    {"历史", 2, 2, 4, 1, 0, false}, {"地理", 2, 2, 4, 1, 0, false},
        {"体育", 3, 2, 4, 1, -1, false},   {"音乐", 1, 2, 4, 0, 0, false}, {"美术", 1, 2, 4, 0, 0, false},
        {"信息技术", 2, 2, 4, 0, 0, true}, {"班会", 1, 2, 4, 0, 0, false}, {"自习", 1, 2, 4, 0, 0, false},
    };
    return c;
}

inline School Make(db::Connection& cnn, const SchoolShape& shape) {
    School s;
    // Draws are made in a fixed order, so the same shape and seed give the same sequence of
    // choices.
    std::mt19937_64 rng(shape.seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    const int periods = shape.morning + shape.afternoon + shape.evening;
    // Example: morning 4 and afternoon 4 give "3:5\t6\t7\t8/" for the afternoon of day 3.
    auto halfDay = [&](int day, bool afternoon) {
        QStringList ps;
        const int lo = afternoon ? shape.morning + 1 : 1,
                  hi = afternoon ? shape.morning + shape.afternoon : shape.morning;
        for (int p = lo; p <= hi; ++p)
            ps << QString::number(p);
        return QString::number(day) + ':' + ps.join('\t') + '/';
    };

    cnn.Transaction([&] {
        s.xnId = CreateGUIDEx();
        cnn.Execute("insert into sz_xn (id, 学年, 学期, 排课名称, 开学时间, 放假时间) values (?,?,?,?,?,?)",
                    {s.xnId, "2026-2027", "1", QStringLiteral("生成课表%1").arg(shape.seed), "2026-09-01",
                     "2027-01-20"});
        for (int d = 1; d <= shape.days; ++d)
            cnn.Execute(
                "insert into sz_xn_rq (id, xn_id, 上课日期, 上午, 下午, 晚上) values (?,?,?,?,?,?)",
                {CreateGUIDEx(), s.xnId, QString::number(d), shape.morning, shape.afternoon, shape.evening});
        cnn.Execute(
            "insert into sz_qw (id, xn_id, 文科, 理科, 是否隔天安排, 是否连排, 节数) values (?,?,?,?,?,?,?)",
            {CreateGUIDEx(), s.xnId, shape.wenke, shape.like, 0, 0, shape.teacherMax});

        const char* grades[] = {"高一", "高二", "高三"};
        std::vector<QString> classes;
        for (int i = 0; i < shape.classes; ++i) {
            // With 60 classes, i 0–19 are grade 0, 20–39 are grade 1 and 40–59 are grade 2.
            const int g = i * 3 / shape.classes;
            const QString id = CreateGUIDEx();
            // The first grade has no stream; in the others, odd i get 理 and even i get 文.
            const QString stream = g == 0 ? QString() : (i % 2 ? QStringLiteral("理") : QStringLiteral("文"));
            cnn.Execute("insert into info_bj (id, 班级, 级别, 年级, 文理类型, 分类, 简称, 简码, 人数) values "
                        "(?,?,?,?,?,?,?,?,?)",
                        {id, QStringLiteral("%1(%2)班").arg(grades[g]).arg(i + 1), "高中", grades[g], stream,
                         i % 4 == 0 ? "重点" : "普通", QString::number(i + 1), "", 45});
            classes.push_back(id);
            // chance is drawn only when restrictions are on, so turning restrictions off also
            // shifts every later draw.
            if (shape.restrictions && chance(0.1))
                cnn.Execute("insert into sz_bj (id, bj_id, xn_id, 不排课节) values (?,?,?,?)",
                            {CreateGUIDEx(), id, s.xnId,
                             QString::number(shape.days) + ':' + QString::number(periods) + '/'});
        }

        int teacherNo = 0;
        for (const CourseDef& c : Courses()) {
            const QString kc = CreateGUIDEx();
            cnn.Execute("insert into info_kc (id, 课程名, 课程简称, 简码, 教研组) values (?,?,?,?,?)",
                        {kc, QString::fromUtf8(c.name), QString::fromUtf8(c.name), "", ""});
            // Example: 60 classes give 7 together; 10 classes give max(2, 1) = 2.
            const int together = c.together < 0 ? std::max(2, shape.classes / 8) : c.together;
            QString courseForbidden;
            // Builds "1:1/2:1/…", the first period of every day.
            if (shape.restrictions && together > 0) { // no such lessons in the first period
                for (int d = 1; d <= shape.days; ++d)
                    courseForbidden += QString::number(d) + ":1/";
            }
            // A course with no limit, no together count and no forbidden periods gets no setting
            // row.
            if (c.perDay || together || !courseForbidden.isEmpty())
                cnn.Execute("insert into sz_kc (id, kc_id, xn_id, 不排课节, 同时排班数, 连上节数, 优先级) "
                            "values (?,?,?,?,?,?,?)",
                            {CreateGUIDEx(), kc, s.xnId, courseForbidden, together, c.perDay, 1000});
            size_t next = 0;
            // Each teacher takes the next run of consecutive classes; the last teacher of a course
            // may get fewer than the drawn load.
            while (next < classes.size()) {
                // Example: 语文 has a fixed load of 2, so 60 classes need 30 teachers.
                const int load = pick(c.minLoad, c.maxLoad);
                const QString js = CreateGUIDEx();
                ++teacherNo;
                cnn.Execute(
                    "insert into info_js (id, 姓名, 简码, 职称, 职务级别, 教研组) values (?,?,?,?,?,?)",
                    {js, QStringLiteral("%1老师%2").arg(QString::fromUtf8(c.name)).arg(teacherNo), "", "", "",
                     ""});
                // Drawn for every teacher, with or without restrictions.
                const bool keepTogether = chance(0.2);
                QString forbidden;
                if (shape.restrictions && chance(0.15)) forbidden = halfDay(pick(1, shape.days), chance(0.5));
                if (keepTogether || !forbidden.isEmpty())
                    cnn.Execute("insert into sz_js (id, js_id, xn_id, 不排课节, 是否连排) values (?,?,?,?,?)",
                                {CreateGUIDEx(), js, s.xnId, forbidden, keepTogether ? 1 : 0});
                for (int k = 0; k < load && next < classes.size(); ++k, ++next) {
                    const QString row = CreateGUIDEx();
                    cnn.Execute("insert into info_jxjh (id, kc_id, bj_id, js_id, xn_id, 每周课时) values "
                                "(?,?,?,?,?,?)",
                                {row, kc, classes[next], js, s.xnId, c.lessons});
                    ++s.planRows;
                    s.lessons += c.lessons;
                    // A block row stores lpjs 2 and lpcs 1: one block of two lessons.
                    const bool block = shape.blocks && c.block && chance(0.5);
                    const bool rowForbidden = shape.restrictions && chance(0.03);
                    if (block || rowForbidden)
                        cnn.Execute("insert into sz_jxjh (id, jxjh_id, xn_id, 不排课节, lpjs, lpcs) values "
                                    "(?,?,?,?,?,?)",
                                    {CreateGUIDEx(), row, s.xnId,
                                     rowForbidden ? QString::number(pick(1, shape.days)) + ':' +
                                                        QString::number(periods) + '/'
                                                  : QString(),
                                     block ? 2 : 0, block ? 1 : 0});
                }
            }
        }
        s.teachers = teacherNo;
    });
    return s;
}

// Places every lesson of the school's plan: each class's lessons fill its
// week in plan order, `periods` to a day, one lesson per slot.
inline void PlaceInPlanOrder(db::Connection& cnn, const QString& xnId, int periods) {
    cnn.Transaction([&] {
        db::Recordset rs = cnn.Query(
            "select id, bj_id, 每周课时 from info_jxjh where xn_id=? order by bj_id, rowid", {xnId});
        QString cls;
        int slot = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            // The slot count starts again at zero for each new class.
            if (rs[1].toString() != cls) cls = rs[1].toString(), slot = 0;
            // Example: with 8 periods, slot 9 becomes day 2, period 2.
            for (int k = 0; k < rs[2].toInt(); ++k, ++slot)
                cnn.Execute("insert into kcb (id, jxjh_id, 星期, 课节) values (?,?,?,?)",
                            {CreateGUIDEx(), rs[0], slot / periods + 1, slot % periods + 1});
        }
    });
}

} // namespace schoolgen
