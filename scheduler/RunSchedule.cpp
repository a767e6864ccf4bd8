#include "RunSchedule.h"

#include "db/Recordset.h"
#include "sys/System.h"

#include <QFile>
#include <QMap>
#include <algorithm>
#include <chrono>

namespace {

QString selectionSql(const QString& where) {
    QString sql = QStringLiteral(
        "select id, bj_id, js_id, kc_id, 每周课时, 剩余课时, js, bj, kc, jxjh, lp, bs, lj, 文理类型, 姓名, 课程名, "
        "班级, 年级, 级别, 优先级, lpcs, lpjs from ("
        "select p.id as id, p.bj_id as bj_id, p.js_id as js_id, p.kc_id as kc_id, p.每周课时 as 每周课时, "
        "p.每周课时 - coalesce(c.n, 0) as 剩余课时, "
        "coalesce(sjs.不排课节, '') as js, coalesce(sbj.不排课节, '') as bj, coalesce(skc.不排课节, '') as kc, "
        "coalesce(sjh.不排课节, '') as jxjh, coalesce(sjs.是否连排, 0) as lp, "
        "iif(val(skc.同时排班数) = 0, 1000, skc.同时排班数) as bs, "
        "iif(val(skc.连上节数) = 0, 1000, skc.连上节数) as lj, "
        "b.文理类型 as 文理类型, t.姓名 as 姓名, k.课程名 as 课程名, b.班级 as 班级, b.年级 as 年级, "
        "b.级别 as 级别, skc.优先级 as 优先级, b.分类 as 分类, sjh.lpcs as lpcs, sjh.lpjs as lpjs "
        "from info_jxjh p "
        "left join info_bj b on b.id = p.bj_id "
        "left join info_kc k on k.id = p.kc_id "
        "left join info_js t on t.id = p.js_id "
        "left join (select jxjh_id, count(*) as n from kcb group by jxjh_id) c on c.jxjh_id = p.id "
        // the first restriction row of each teacher, course, class and plan row
        "left join (select js_id, min(rowid) as rid from sz_js where xn_id = ? group by js_id) fjs "
        "on fjs.js_id = p.js_id left join sz_js sjs on sjs.rowid = fjs.rid "
        "left join (select kc_id, min(rowid) as rid from sz_kc where xn_id = ? group by kc_id) fkc "
        "on fkc.kc_id = p.kc_id left join sz_kc skc on skc.rowid = fkc.rid "
        "left join (select bj_id, min(rowid) as rid from sz_bj where xn_id = ? group by bj_id) fbj "
        "on fbj.bj_id = p.bj_id left join sz_bj sbj on sbj.rowid = fbj.rid "
        "left join (select jxjh_id, min(rowid) as rid from sz_jxjh group by jxjh_id) fjh "
        "on fjh.jxjh_id = p.id left join sz_jxjh sjh on sjh.rowid = fjh.rid "
        "where p.xn_id = ?) q where 剩余课时 > 0");
    if (!where.trimmed().isEmpty()) sql += QStringLiteral(" and (") + where + QStringLiteral(")");
    sql += QStringLiteral(" order by js_id, kc_id, id");
    return sql;
}

bool blank(const db::Variant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

QString insertSql() {
    QStringList cols, marks;
    for (const QString& c : WorkColumns()) {
        cols << c;
        marks << QStringLiteral("?");
    }
    cols << QStringLiteral("ord");
    marks << QStringLiteral("?");
    return QStringLiteral("insert into tem_jxjh (%1) values (%2)").arg(cols.join(','), marks.join(','));
}

QString readBackSql() {
    QStringList cols;
    for (const QString& c : WorkColumns()) cols << c;
    return QStringLiteral("select %1 from tem_jxjh order by ord desc, rowid desc").arg(cols.join(','));
}

// While a run writes its lessons one statement at a time the log of the
// database is folded into the file at the end of the run instead of every few
// hundred statements (each lesson still commits on its own).
class CheckpointScope {
public:
    explicit CheckpointScope(db::Connection& c) : c_(c) {
        old_ = c_.Scalar(QStringLiteral("PRAGMA wal_autocheckpoint")).toInt();
        c_.Scalar(QStringLiteral("PRAGMA wal_autocheckpoint=20000"));
    }
    ~CheckpointScope() {
        try {
            c_.Scalar(QStringLiteral("PRAGMA wal_autocheckpoint=%1").arg(old_ > 0 ? old_ : 1000));
            c_.Scalar(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        } catch (...) {
        }
    }

private:
    db::Connection& c_;
    int64_t old_ = 1000;
};

QString round2(double v) { return db::NumberText(static_cast<double>(db::CInt(v * 100.0)) / 100.0); }

} // namespace

WorkList BuildWorkList(db::Connection& cnn, const QString& xnId, const QString& where, RunReport& report) {
    WorkList out;
    cnn.Execute(QStringLiteral("delete from tem_jxjh"));
    report.SetLabel(QStringLiteral("正在生成自动优先排序数据..."));
    report.ProcessEvents();

    db::Recordset rs = cnn.Query(selectionSql(where), {xnId, xnId, xnId, xnId});
    // The plan rows, grouped by (teacher, course) in the order the query gives them.
    struct Group {
        std::vector<long> rows;
    };
    std::vector<Group> groups;
    QString lastJs, lastKc;
    bool haveGroup = false;
    for (long i = 0; i < rs.RecordCount(); ++i) {
        rs.Move(i);
        const bool noTeacher = blank(rs["js_id"]), noCourse = blank(rs["kc_id"]);
        if (noTeacher || noCourse) {
            UnplannableRow o;
            o.className = rs["班级"].toString();
            o.courseName = rs["课程名"].toString();
            o.remaining = static_cast<int>(rs["剩余课时"].toInt());
            o.reason = noTeacher && noCourse ? QStringLiteral("没有指定课程和任课教师")
                       : noTeacher          ? QStringLiteral("没有指定任课教师")
                                            : QStringLiteral("没有指定课程");
            out.orphans.push_back(o);
            continue;
        }
        const QString js = rs["js_id"].toString(), kc = rs["kc_id"].toString();
        if (!haveGroup || js != lastJs || kc != lastKc) {
            groups.push_back(Group{});
            lastJs = js;
            lastKc = kc;
            haveGroup = true;
        }
        groups.back().rows.push_back(i);
    }
    out.groups = static_cast<int>(groups.size());
    report.SetProgressMax(out.groups + 1);
    report.SetProgressValue(0);

    const QString insert = insertSql();
    int progress = 0;
    // The work list is the run's scratch table: its rows are written together.
    cnn.Transaction([&] {
    for (const Group& g : groups) {
        report.SetProgressValue(++progress);
        const int con = static_cast<int>(g.rows.size());
        int idx = 0;
        for (long r : g.rows) {
            rs.Move(r);
            ++idx;
            int rot = idx - 1;
            int64_t lpcs = db::Int(rs["lpcs"].toDouble());
            const int64_t lpjs = db::Int(rs["lpjs"].toDouble());
            const int64_t remaining = rs["剩余课时"].toInt();
            const QString js = rs["js_id"].toString(), kc = rs["kc_id"].toString();
            for (int64_t k = 1; k <= remaining; ++k) {
                db::Params vals;
                vals.reserve(WorkColCount + 1);
                for (int c = 0; c < WorkColCount; ++c) vals.push_back(rs[c]);
                vals[wMzks] = db::Variant(1);
                vals[wSyks] = db::Variant(1);
                rot = rot == con ? 1 : rot + 1;
                vals.push_back(js + kc + QString::number(k) + QString::number(rot));
                if (lpcs > 0 && lpjs > 0) {
                    // A block never asks for more lessons than the row has left.
                    const int64_t len = std::min(lpjs, remaining - k + 1);
                    k += len - 1;
                    vals[wMzks] = db::Variant(len);
                    vals[wSyks] = db::Variant(len);
                    --lpcs;
                }
                cnn.Execute(insert, vals);
            }
        }
    }
    });

    db::Recordset back = cnn.Query(readBackSql());
    out.items.reserve(back.RecordCount());
    for (; !back.Eof(); back.MoveNext()) {
        WorkItem w;
        for (int c = 0; c < WorkColCount; ++c) w[c] = back[c].toString();
        out.items.push_back(std::move(w));
    }
    return out;
}

QString TimeText(double x) {
    const int64_t h = db::Int(x / 3600.0);
    const int64_t r = db::CInt(x);
    const int64_t rem = ((r % 3600) + 3600) % 3600;
    const int64_t m = rem / 60;
    const int64_t s = rem % 60;
    return QString::number(h) + QStringLiteral("时") + QString::number(m) + QStringLiteral("分") +
           QString::number(s) + QStringLiteral("秒");
}

QString Grade(double rate) {
    if (rate < 40) return QStringLiteral("较差");
    if (rate < 60) return QStringLiteral("一般");
    if (rate < 80) return QStringLiteral("较好");
    return QStringLiteral("非常棒");
}

QString RateLine(int total, int taken, int failed) {
    const double n = taken == 0 ? 1.0 : taken;
    const double rate = (n - failed) / n * 100.0;
    return QStringLiteral("本次排课记录共") + QString::number(total) + QStringLiteral("条，当前完成了") +
           QString::number(taken) + QStringLiteral("条的编排工作，其中有") + QString::number(failed) +
           QStringLiteral("条编排失败，编排成功率为:") + round2(rate) + QStringLiteral("%，排课质量") + Grade(rate);
}

QByteArray RunLogBytes(const std::vector<TraceLine>& trace, const QStringList& failures,
                       const std::function<void(int, int)>& progress) {
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    const int total = static_cast<int>(trace.size());
    for (int i = 0; i < total; ++i) {
        if (progress) progress(i + 1, total);
        text += crlf;
        text += trace[i].text;
    }
    text += crlf + crlf + crlf + QStringLiteral("自动排课失败的课程列表");
    for (const QString& f : failures) text += crlf + f;
    return ToGbk(QStringLiteral("\"") + text + QStringLiteral("\"") + crlf);
}

QString RunLogPath() {
    QString d = sys::ProgramDir();
    if (!d.endsWith('/')) d += '/';
    return d + QStringLiteral("rz.txt");
}

void RunSchedule(db::Connection& cnn, const RunInputs& in, RunState& state, RunReport& report,
                 RandomSource& random) {
    const auto t0 = std::chrono::steady_clock::now();
    auto seconds = in.seconds ? in.seconds : [t0] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    const RunOptions& opt = in.options;

    state.IsIdle = false;
    report.SetControls(false);
    report.ClearLists();

    auto finish = [&] {
        state.IsIdle = true;
        report.SetControls(true);
        report.SetLabel(QString());
        report.SetProgressValue(0);
    };
    auto fail = [&](const QString& text) {
        report.Trace(text, TraceColour::Failure);
        report.ShowError(text);
    };

    int total = 0, taken = 0;
    bool completed = false;
    try {
        db::DurabilityScope lowered(cnn);
        CheckpointScope deferred(cnn);
        db::Recordset days = cnn.Query(
            QStringLiteral("select 上课日期, 上午, 下午, 晚上 from sz_xn_rq where xn_id = ? order by 上课日期"), {in.xnId});
        if (days.Eof()) {
            // Nothing is deleted when the model has no teaching weekdays.
            const QString text = QStringLiteral("当前排课模型没有设置上课日期，无法排课，请先进行上课日期设置");
            report.Trace(text);
            report.ShowError(text);
            state.IsIdle = true;
            report.SetControls(true);
            return;
        }
        if (opt.rebuild) {
            const QString text = QStringLiteral("正在删除:") + in.xn + QStringLiteral("学年 第") + in.xq +
                                 QStringLiteral("学期您当前指定范围的课程表");
            report.SetLabel(text);
            report.Trace(text);
            ClearTimetable(cnn, in.xnId, in.where);
        }
        state.DayKjs.clear();
        for (; !days.Eof(); days.MoveNext()) {
            const double n = days[1].toDouble() + days[2].toDouble() + days[3].toDouble();
            state.DayKjs << days[0].toString() + QChar('\t') + db::NumberText(n);
        }
        report.SetLabel(QStringLiteral("开始进行排课准备..."));
        report.RepaintLabel();

        WorkList list = BuildWorkList(cnn, in.xnId, in.where, report);
        std::unique_ptr<Timetable> tt = MakeTimetable(in.mode, cnn, in.xnId);
        PlaceContext ctx{cnn, opt, state, report, random, *tt, Expectations::Read(cnn, in.xnId)};

        total = static_cast<int>(list.items.size() + list.orphans.size());
        report.SetProgressValue(0);
        report.SetProgressMax(100);
        const double start = seconds();
        auto afterItem = [&] {
            report.ProcessEvents();
            const int p = static_cast<int>(db::CInt(100.0 * taken / total));
            report.SetProgressValue(report.ProgressValue() == 100 ? 100 : p);
            const double e = seconds() - start;
            const double t = static_cast<double>(db::CInt(e / taken * total));
            report.SetFrameCaption(QStringLiteral("排课进度-->当前用时:") + TimeText(e) + QStringLiteral("；") +
                                   QStringLiteral("估计需用时:") + TimeText(t));
            if (report.TraceLines().size() > 1000) {
                report.Trace(QStringLiteral("正在整理排课跟踪信息..."));
                report.ProcessEvents();
            }
        };

        bool stopped = false;
        for (const UnplannableRow& o : list.orphans) {
            ++taken;
            const QString tail = QStringLiteral("，课程为:") + o.courseName + QStringLiteral("的计划") + o.reason +
                                 QStringLiteral("，排课失败；剩余课时为:") + QString::number(o.remaining);
            report.Failure(QStringLiteral("班级:") + o.className + tail);
            report.Trace(QStringLiteral("排课失败---->班级为") + o.className + tail, TraceColour::Failure);
            if (state.IsIdle) {
                stopped = true;
                break;
            }
            afterItem();
        }
        for (size_t i = 0; !stopped && i < list.items.size(); ++i) {
            const WorkItem& item = list.items[i];
            ++taken;
            const QString caption = QStringLiteral("正在编排:[班级为") + item[wBjName] + QStringLiteral("，课程名为") +
                                    item[wKcm] + QStringLiteral("]的课表...");
            report.SetLabel(caption);
            report.Trace(QStringLiteral("**") + caption + QStringLiteral("**"), TraceColour::WorkItem, true);
            PlaceWorkRow(item, ctx);
            if (state.IsIdle) {
                stopped = true;
                break;
            }
            afterItem();
        }
        completed = !stopped;
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    } catch (...) {
        fail(QStringLiteral("未知错误"));
    }

    if (completed) {
        const QDateTime now = in.now ? in.now() : sys::Now();
        report.Trace(QStringLiteral("自动排课工作完成，用户使用[") +
                     (opt.ignoreTeacher ? QStringLiteral("精简") : QStringLiteral("标准")) +
                     QStringLiteral("排课模式]进行排课，选择的是[") +
                     (opt.rebuild ? QStringLiteral("重新排课") : QStringLiteral("继续排课")) +
                     QStringLiteral("]，排课的范围选择的是[") +
                     (in.where.trimmed().isEmpty() ? QStringLiteral("全部计划") : in.where) +
                     QStringLiteral("]，排课的学年为:") + in.xn + QStringLiteral("，学期为:") + in.xq +
                     QStringLiteral("，排课的时间为:") + now.toString(QStringLiteral("yyyy-MM-dd H:mm:ss")));
    }
    report.Trace(RateLine(total, taken, static_cast<int>(report.Failures().size())));

    if (opt.saveLog) {
        try {
            const QByteArray bytes = RunLogBytes(report.TraceLines(), report.Failures(), [&](int i, int n) {
                report.SetLabel(QStringLiteral("正在保存日志:") + round2(100.0 * i / n) + QStringLiteral("%"));
            });
            QFile f(RunLogPath());
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() ||
                !f.flush())
                throw std::runtime_error(
                    (QStringLiteral("无法写入日志文件“%1”：%2").arg(RunLogPath(), f.errorString())).toStdString());
        } catch (const std::exception& e) {
            fail(QString::fromUtf8(e.what()));
        }
    }
    finish();
}
