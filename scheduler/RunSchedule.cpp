#include "scheduler/RunSchedule.h"

#include "scheduler/RunLock.h"
#include "db/Recordset.h"
#include "db/Statement.h"
#include "db/Write.h"
#include "school/Model.h"
#include "school/Plan.h"
#include "school/Week.h"
#include "sys/AtomicFile.h"
#include "sys/System.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>
#include <string>

namespace {

// The model's plan rows with lessons left (school::RemainingPlanSql), the
// work item's columns first, then lpcs and lpjs, by teacher, course and row.
// 优先级 comes as the text the work list's text column makes of it.
QString selectionSql(const cond::Where& where) {
    QStringList cols;
    for (const QString& c : WorkColumns())
        cols << (c == QStringLiteral("优先级") ? QStringLiteral("cast(优先级 as text) as 优先级") : c);
    cols << QStringLiteral("lpcs") << QStringLiteral("lpjs"); // kLpcs, kLpjs
    return QStringLiteral("select ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" from (") +
           school::RemainingPlanSql(where.Sql()) + QStringLiteral(") order by js_id, kc_id, id");
}

// The positions of lpcs and lpjs in the selection, after the work item's columns.
constexpr int kLpcs = WorkColCount, kLpjs = WorkColCount + 1;

bool blank(const db::Variant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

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

// The rate of part in whole, in percent, rounded to two decimals with halves
// to the even neighbour, worked out on whole numbers so that exact halves
// stay halves: the number of hundredths of a percent.
int64_t hundredthsOfPercent(int64_t part, int64_t whole) {
    if (whole == 0) return 0;
    const bool negative = (part < 0) != (whole < 0);
    const unsigned __int128 num = static_cast<unsigned __int128>(part < 0 ? -part : part) * 10000u;
    const unsigned __int128 den = static_cast<unsigned __int128>(whole < 0 ? -whole : whole);
    unsigned __int128 q = num / den;
    const unsigned __int128 twice = (num % den) * 2;
    if (twice > den || (twice == den && q % 2 == 1)) ++q;
    const int64_t v = static_cast<int64_t>(q);
    return negative ? -v : v;
}

} // namespace

int64_t WeekPeriods(const QStringList& dayKjs) {
    int64_t total = 0;
    for (const QString& e : dayKjs) {
        const int tab = e.indexOf(QChar('\t'));
        const double n = tab < 0 ? 0.0 : db::Val(e.mid(tab + 1));
        if (n >= 1) total += n >= 1e6 ? 1000000 : static_cast<int64_t>(n);
    }
    return total;
}

WorkList BuildWorkList(db::Connection& cnn, const QString& xnId, const cond::Where& where,
                       int64_t weekPeriods, RunReport& report) {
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
        const bool noTeacher = blank(rs[wJsId]), noCourse = blank(rs[wKcId]);
        if (noTeacher || noCourse) {
            UnplannableRow o;
            o.className = rs[wBjName].toString();
            o.courseName = rs[wKcm].toString();
            o.remaining = rs[wSyks].toInt();
            o.reason = noTeacher && noCourse ? QStringLiteral("没有指定课程和任课教师")
                       : noTeacher           ? QStringLiteral("没有指定任课教师")
                                             : QStringLiteral("没有指定课程");
            out.orphans.push_back(o);
            continue;
        }
        const QString js = rs[wJsId].toString(), kc = rs[wKcId].toString();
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

    // The work rows with their sort keys, written in the order of the keys
    // (the database's text order: their UTF-8 bytes) so that the key's index
    // only ever grows at its end. The sort is stable: rows of one key keep
    // the order they were made in, as their rowids did when they were written
    // as made, so the list read back by (ord desc, rowid desc) is the same.
    struct Row {
        QByteArray key;
        db::Params vals;
    };
    std::vector<Row> made;
    int progress = 0;
    for (const Group& g : groups) {
        report.SetProgressValue(++progress);
        const int con = static_cast<int>(g.rows.size());
        int idx = 0;
        for (long r : g.rows) {
            rs.Move(r);
            ++idx;
            int rot = idx - 1;
            int64_t lpcs = db::Int(rs[kLpcs].toDouble());
            const int64_t lpjs = db::Int(rs[kLpjs].toDouble());
            const int64_t remaining = rs[wSyks].toInt();
            // No plan row asks for more lessons than the week has periods:
            // what lies beyond them fails at once, as one line.
            const int64_t listed = std::min(remaining, weekPeriods);
            if (listed < remaining) {
                UnplannableRow o;
                o.className = rs[wBjName].toString();
                o.courseName = rs[wKcm].toString();
                o.teacherName = rs[wXm].toString();
                o.remaining = remaining - listed;
                o.reason = QStringLiteral("每周课时超过了每周的课节数%1").arg(weekPeriods);
                out.orphans.push_back(o);
            }
            const QString js = rs[wJsId].toString(), kc = rs[wKcId].toString();
            for (int64_t k = 1; k <= listed; ++k) {
                db::Params vals;
                vals.reserve(WorkColCount + 1);
                for (int c = 0; c < WorkColCount; ++c)
                    vals.push_back(rs[c]);
                vals[wMzks] = db::Variant(1);
                vals[wSyks] = db::Variant(1);
                rot = rot == con ? 1 : rot + 1;
                const QString ord = js + kc + QString::number(k) + QString::number(rot);
                QByteArray key = ord.toUtf8();
                vals.push_back(ord);
                if (lpcs > 0 && lpjs > 0) {
                    // A block never asks for more lessons than the row has left.
                    const int64_t len = std::min(lpjs, listed - k + 1);
                    k += len - 1;
                    vals[wMzks] = db::Variant(len);
                    vals[wSyks] = db::Variant(len);
                    --lpcs;
                }
                made.push_back(Row{std::move(key), std::move(vals)});
            }
        }
    }
    std::stable_sort(made.begin(), made.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    // The work list is the run's scratch table: its rows are written together.
    cnn.Transaction([&] {
        db::Statement insert(cnn, insertSql());
        for (const Row& r : made) {
            insert.Rebind(r.vals);
            insert.Run();
        }
    });

    // The placement order is the table's (ord desc, rowid desc), and the rows
    // went in by ascending key and, within a key, as made: the reverse of
    // made. Each value holds what its column holds (the same column types;
    // 优先级 comes as text), so the list read back would be this one.
    out.items.reserve(made.size());
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        WorkItem w;
        for (int c = 0; c < WorkColCount; ++c)
            w[c] = it->vals[c].toString();
        out.items.push_back(std::move(w));
    }
    return out;
}

QString UnplannableRow::Tail() const {
    return QStringLiteral("，课程为:") + courseName +
           (teacherName.isEmpty() ? QString() : QStringLiteral("，任课教师为:") + teacherName) +
           QStringLiteral("的计划") + reason + QStringLiteral("，排课失败；剩余课时为:") +
           QString::number(remaining);
}

namespace {
// n in plain decimal, appended (the frame caption is made after every work item).
void appendDecimal(QString& out, int64_t n) {
    char16_t digits[24];
    int i = 24;
    const bool negative = n < 0;
    uint64_t u = negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    do {
        digits[--i] = static_cast<char16_t>(u'0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (negative) digits[--i] = u'-';
    out.append(reinterpret_cast<const QChar*>(digits + i), 24 - i);
}
} // namespace

QString TimeText(double x) {
    const int64_t h = db::Int(x / 3600.0);
    const int64_t r = db::CInt(x);
    const int64_t rem = ((r % 3600) + 3600) % 3600;
    const int64_t m = rem / 60;
    const int64_t s = rem % 60;
    QString text;
    text.reserve(32);
    appendDecimal(text, h);
    text += QStringLiteral("时");
    appendDecimal(text, m);
    text += QStringLiteral("分");
    appendDecimal(text, s);
    text += QStringLiteral("秒");
    return text;
}

QString PercentText(int64_t part, int64_t whole) {
    const int64_t h = hundredthsOfPercent(part, whole);
    const int64_t a = h < 0 ? -h : h;
    QString text = (h < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100);
    const int64_t frac = a % 100;
    if (frac != 0)
        text += frac % 10 == 0 ? QStringLiteral(".%1").arg(frac / 10)
                               : QStringLiteral(".%1").arg(frac, 2, 10, QChar('0'));
    return text;
}

QString Grade(int64_t succeeded, int64_t taken) {
    // succeeded / taken * 100 against 40, 60 and 80, without rounding
    const auto below = [&](int64_t percent) { return succeeded * 100 < percent * taken; };
    if (below(40)) return QStringLiteral("较差");
    if (below(60)) return QStringLiteral("一般");
    if (below(80)) return QStringLiteral("较好");
    return QStringLiteral("非常棒");
}

QString RateLine(int total, int taken, int failed) {
    const int64_t n = taken == 0 ? 1 : taken; // no work taken counts as all done
    return QStringLiteral("本次排课记录共") + QString::number(total) + QStringLiteral("条，当前完成了") +
           QString::number(taken) + QStringLiteral("条的编排工作，其中有") + QString::number(failed) +
           QStringLiteral("条编排失败，编排成功率为:") + PercentText(n - failed, n) +
           QStringLiteral("%，排课质量") + Grade(n - failed, n);
}

QByteArray RunLogBytes(const std::vector<TraceLine>& trace, const QStringList& failures,
                       const std::function<void(int, int)>& progress) {
    const int total = static_cast<int>(trace.size());
    std::string bytes;
    bytes.reserve(64 + static_cast<size_t>(total) * 48);
    const auto add = [&](const QByteArray& b) { bytes.append(b.constData(), static_cast<size_t>(b.size())); };
    // Most trace lines are the same few fixed texts, whose characters they
    // share (a line of its own holds them alone): each of those is encoded
    // once. While the lines live, shared characters at one address with one
    // length are one text.
    struct Encoded {
        qsizetype size;
        QByteArray utf8;
    };
    QHash<const QChar*, Encoded> encoded;
    bytes += '"';
    int shown = 0; // the whole percent last shown
    for (int i = 0; i < total; ++i) {
        const QString& line = trace[i].text;
        bytes += "\r\n";
        if (line.isDetached()) {
            add(line.toUtf8());
        } else {
            auto it = encoded.find(line.constData());
            if (it == encoded.end())
                it = encoded.insert(line.constData(), Encoded{line.size(), line.toUtf8()});
            add(it->size == line.size() ? it->utf8 : line.toUtf8());
        }
        const int percent = static_cast<int>(int64_t(i + 1) * 100 / total);
        if (progress && percent != shown) {
            shown = percent;
            progress(i + 1, total);
        }
    }
    bytes += "\r\n\r\n\r\n";
    add(QStringLiteral("自动排课失败的课程列表").toUtf8());
    for (const QString& f : failures) {
        bytes += "\r\n";
        add(f.toUtf8());
    }
    bytes += "\"\r\n";
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString LogFailureText(const QString& path, const QString& cause, bool previousKept) {
    QString text = QStringLiteral("无法写入日志文件“%1”：%2").arg(path, cause);
    if (previousKept) text += QStringLiteral("。之前的日志文件没有改变，仍是上一次排课的日志");
    return text;
}

QString DiskFullText() {
    return QStringLiteral("磁盘空间已满，本次排课的结果无法写入数据库，已全部撤销。之前的课程表没有改变，"
                          "仍是排课前的样子。请腾出磁盘空间后再开始排课。");
}

QString FileReplacedText(const QString& path) {
    return QStringLiteral(
               "数据库文件“%1”已被删除或被另一个文件替换（例如从备份恢复），本次排课的结果没有保存，"
               "已全部撤销。程序打开的那个文件中的课程表没有改变，仍是排课前的样子。"
               "请关闭程序后重新启动，再开始排课。")
        .arg(QDir::toNativeSeparators(path));
}

QString FileCommittedAwayText(const QString& path) {
    return QStringLiteral(
               "数据库文件“%1”在保存本次排课结果的过程中被删除或被另一个文件替换（例如从备份恢复）。"
               "本次排课的结果写进了程序打开的那个文件，而那个文件已不在这个位置（已被删除或移走），"
               "现在“%1”中的课程表不是刚才排出的课程表。请关闭程序后重新启动，再查看课程表或重新开始排课。")
        .arg(QDir::toNativeSeparators(path));
}

QString RunLogPath() {
    QString d = sys::ProgramDir();
    if (!d.endsWith('/')) d += '/';
    return d + QStringLiteral("rz.txt");
}

namespace {

// One run's course from its start to its end: the phases below share it.
struct Run {
    Run(db::Connection& c, const RunInputs& i, RunState& s, RunReport& r, RandomSource& rnd,
        std::function<double()> clock)
        : cnn(c), in(i), state(s), report(r), random(rnd), seconds(std::move(clock)) {}
    db::Connection& cnn;
    const RunInputs& in;
    RunState& state;
    RunReport& report;
    RandomSource& random;
    std::function<double()> seconds;
    WorkList list;
    std::optional<Expectations> qw;
    int total = 0, taken = 0;
    bool began = false;     // the run's transaction is open
    bool completed = false; // the placement reached the end of the work list
    bool failed = false;    // an error ended the run
    bool undone = false;    // the run's transaction was rolled back: nothing of it stays
    QStringList untold;     // errors not yet shown: nothing is shown while the run holds the file

    void fail(const QString& text) {
        failed = true;
        report.Trace(text, TraceColour::Failure);
        untold << text;
    }
    // A disk without room, or a file replaced underneath, ends the run:
    // nothing of it can be kept, so all of it is undone and the timetable
    // stays as it was before the run.
    void undo(const QString& text) {
        cnn.Rollback();
        undone = true;
        fail(text);
    }
    // An error that ended the run.
    void fail(const std::exception& e) {
        const auto* dbe = dynamic_cast<const db::DbError*>(&e);
        if (dbe && dbe->kind() == db::DbError::Kind::Full && began)
            undo(DiskFullText());
        else if (dbe && dbe->kind() == db::DbError::Kind::Replaced && began)
            undo(FileReplacedText(cnn.Path()));
        else if (dbe && dbe->kind() == db::DbError::Kind::CommittedAway)
            fail(FileCommittedAwayText(cnn.Path())); // committed, but not into the file at the path
        else
            fail(QString::fromUtf8(e.what()));
    }
    // A run that does not take place: said in the trace and shown; nothing
    // else is written, the previous run log included. A refusal found in the
    // run's transaction undoes it first.
    void refuse(const QString& text) {
        if (began) {
            cnn.Rollback();
            undone = true;
        }
        report.Trace(text);
        state.IsIdle = true;
        report.SetControls(true);
        report.ShowError(text);
    }
    // Shows the errors of the run, once its transaction has ended.
    void tell() {
        const QStringList texts = std::exchange(untold, {});
        for (const QString& text : texts)
            report.ShowError(text);
    }
};

// Prepare: the day table, the run's transaction, the delete of 重新排课 and
// the work list. False when the run does not take place (refused).
bool Prepare(Run& run) {
    db::Connection& cnn = run.cnn;
    const RunInputs& in = run.in;
    RunReport& report = run.report;
    // The delete, the work list and every placed lesson form one
    // transaction, committed at the end, at a stop and after an error; a
    // run that dies half-way leaves the timetable as it was before it.
    try {
        cnn.Begin();
    } catch (const db::DbError& e) {
        if (e.kind() != db::DbError::Kind::Busy) throw;
        run.refuse(QStringLiteral("另一个程序正在写入这个数据库，本次排课没有进行。请稍后再开始排课。"));
        return false;
    }
    run.began = true;
    // The model and its week are read inside the transaction: another
    // program that deletes the model after the click is told apart from one
    // that deleted it before, and nothing changes them while the run writes.
    try {
        db::RequireRecord(cnn,
                          {QStringLiteral("sz_xn"), in.xnId, school::ModelName({in.xn, in.xq, in.name})});
    } catch (const db::Refusal& gone) {
        run.refuse(gone.text());
        return false;
    }
    const sys::Result<school::WeekShape> week = school::ReadWeekShape(cnn, in.xnId);
    if (!week) {
        run.refuse(week.message());
        return false;
    }
    if (week.value().TeachingDays() == 0) {
        // Nothing is deleted when the model has no teaching weekdays.
        run.refuse(QStringLiteral("当前排课模型没有设置上课日期，无法排课，请先进行上课日期设置"));
        return false;
    }
    run.qw = Expectations::Read(cnn, in.xnId);
    if (TeacherMaximum(run.qw->jieshu) == 0) report.Trace(NoDailyMaximumLine());
    if (in.options.rebuild) {
        const QString text = QStringLiteral("正在删除:") + in.xn + QStringLiteral("学年 第") + in.xq +
                             QStringLiteral("学期您当前指定范围的课程表");
        report.SetLabel(text);
        report.Trace(text);
        ClearTimetable(cnn, in.xnId, in.where);
    }
    run.state.DayKjs.clear();
    for (int d = 1; d <= school::kDaysOfWeek; ++d)
        if (week.value().Day(d).taught)
            run.state.DayKjs << QString::number(d) + QChar('\t') + QString::number(week.value().Periods(d));
    report.SetLabel(QStringLiteral("开始进行排课准备..."));
    report.RepaintLabel();
    run.list = BuildWorkList(cnn, in.xnId, in.where, WeekPeriods(run.state.DayKjs), report);
    return true;
}

// Place: the unplannable rows as failures, then every work item in order,
// until the end of the list or a stop.
void Place(Run& run) {
    RunReport& report = run.report;
    RunState& state = run.state;
    const WorkList& list = run.list;
    std::unique_ptr<Timetable> tt = MakeTimetable(run.in.mode, run.cnn, run.in.xnId);
    PlaceContext ctx(run.cnn, run.in.options, state, report, run.random, *tt, *run.qw);

    run.total = static_cast<int>(list.items.size() + list.orphans.size());
    report.SetProgressValue(0);
    report.SetProgressMax(100);
    const double start = run.seconds();
    auto afterItem = [&] {
        report.ProcessEvents();
        const int p = static_cast<int>(db::CInt(100.0 * run.taken / run.total));
        report.SetProgressValue(report.ProgressValue() == 100 ? 100 : p);
        const double e = run.seconds() - start;
        const double t = static_cast<double>(db::CInt(e / run.taken * run.total));
        report.SetFrameCaption(QStringLiteral("排课进度-->当前用时:") + TimeText(e) + QStringLiteral("；") +
                               QStringLiteral("估计需用时:") + TimeText(t));
        if (report.TraceLines().size() > 1000) {
            report.Trace(QStringLiteral("正在整理排课跟踪信息..."));
            report.ProcessEvents();
        }
    };

    for (const UnplannableRow& o : list.orphans) {
        ++run.taken;
        report.Failure(QStringLiteral("班级:") + o.className + o.Tail());
        report.Trace(QStringLiteral("排课失败---->班级为") + o.className + o.Tail(), TraceColour::Failure);
        if (state.IsIdle) return;
        afterItem();
    }
    for (const WorkItem& item : list.items) {
        ++run.taken;
        const QString caption = QStringLiteral("正在编排:[班级为") + item[wBjName] +
                                QStringLiteral("，课程名为") + item[wKcm] + QStringLiteral("]的课表...");
        report.SetLabel(caption);
        report.Trace(QStringLiteral("**") + caption + QStringLiteral("**"), TraceColour::WorkItem, true);
        PlaceWorkRow(item, ctx);
        if (state.IsIdle) return;
        afterItem();
    }
    run.completed = true;
}

// Commit: whatever was placed before a stop or an error stays.
void Commit(Run& run) {
    try {
        if (!run.cnn.Commit()) {
            run.failed = true;
            run.report.Trace(QStringLiteral("数据库撤销了本次排课写入的全部内容，课程表仍是排课前的样子"),
                             TraceColour::Failure);
        }
    } catch (const std::exception& e) {
        run.fail(e);
    }
}

// Report: the completion line of a run that reached the end of its list and
// the rate line of a run that no error ended.
void Report(Run& run) {
    const RunInputs& in = run.in;
    const RunOptions& opt = in.options;
    if (run.failed) return;
    if (run.completed) {
        const QDateTime now = in.now ? in.now() : sys::Now();
        run.report.Trace(QStringLiteral("自动排课工作完成，用户使用[") +
                         (opt.ignoreTeacher ? QStringLiteral("精简") : QStringLiteral("标准")) +
                         QStringLiteral("排课模式]进行排课，选择的是[") +
                         (opt.rebuild ? QStringLiteral("重新排课") : QStringLiteral("继续排课")) +
                         QStringLiteral("]，排课的范围选择的是[") +
                         (in.where.IsEmpty() ? QStringLiteral("全部计划") : in.where.Sql()) +
                         QStringLiteral("]，排课的学年为:") + in.xn + QStringLiteral("，学期为:") + in.xq +
                         QStringLiteral("，排课的时间为:") + sys::GeneralDateTime(now));
    }
    run.report.Trace(RateLine(run.total, run.taken, static_cast<int>(run.report.Failures().size())));
    // Without expectations every teacher got one lesson a day at most: the
    // last line says so again, where the run's failures are read.
    if (run.qw && !run.qw->stored) run.report.Trace(NoExpectationsClosingLine());
}

// Log: rz.txt in the program's folder, when asked for.
void Log(Run& run) {
    if (!run.in.options.saveLog) return;
    RunReport& report = run.report;
    try {
        const QByteArray bytes = RunLogBytes(report.TraceLines(), report.Failures(), [&](int i, int n) {
            report.SetLabel(QStringLiteral("正在保存日志:") + PercentText(i, n) + QStringLiteral("%"));
        });
        // Written whole beside the previous log and put in its place only
        // when complete: a log that cannot be written leaves the previous one.
        const bool before = QFileInfo(RunLogPath()).isFile();
        const sys::Status written = sys::WriteFileAtomically(RunLogPath(), bytes, 0600);
        if (!written) run.fail(LogFailureText(RunLogPath(), written.message(), before));
    } catch (const std::exception& e) {
        run.fail(QString::fromUtf8(e.what()));
    }
}

} // namespace

void RunSchedule(db::Connection& cnn, const RunInputs& in, RunState& state, RunReport& report,
                 RandomSource& random) {
    const auto t0 = std::chrono::steady_clock::now();
    Run run(
        cnn, in, state, report, random, in.seconds ? in.seconds : [t0] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        });

    state.IsIdle = false;
    report.SetControls(false);
    report.ClearLists();

    // One run at a time per database file; a refused run writes nothing.
    const RunLock lock(cnn.Path());
    if (!lock.Held()) {
        run.refuse(lock.Refusal());
        return;
    }

    try {
        if (!Prepare(run)) return;
        Place(run);
    } catch (const std::exception& e) {
        run.fail(e);
    } catch (...) {
        run.fail(QStringLiteral("排课时程序内部出错：出错的地方没有给出说明"));
    }
    if (run.began && !run.undone) Commit(run);
    if (run.began) {
        Report(run);
        Log(run);
    }
    state.IsIdle = true;
    report.SetControls(true);
    if (run.began) {
        report.SetLabel(QString());
        report.SetProgressValue(0);
    }
    run.tell();
}
