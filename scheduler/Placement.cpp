/*
 * Places a work item's lessons into the timetable one at a time and records each one in the
 * database. PlaceContext carries the run's connection, options, report, random source and
 * in-memory timetable, and caches the parsed week, the forbidden-period texts and the insert
 * statement across items. For each lesson, PlaceWorkRow copies the week, reorders days and closes
 * some from the row's, class's and teacher's counts. Then, on each open day, it tries a slot
 * beside the row's lessons, beside the teacher's, and in candidate order; a slot is taken only
 * when checkSlot passes. A success is inserted and added to the timetable; a failure is reported
 * with the lessons left.
 */
#include "scheduler/Placement.h"

#include "db/Recordset.h"
#include "school/Forbidden.h"
#include "school/Lessons.h"
#include "sys/Guid.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Truncates db::Val toward zero, so a Val of 3.9 gives 3.
int64_t number(const QString& s) {
    return static_cast<int64_t>(db::Val(s));
}

// Val of a work item's number: plain digits (what the work list holds) are
// read directly, anything else by db::Val.
double value(const QString& s) {
    // At most nine digits fit an int without overflow (999999999). Longer or empty strings, and
    // any with a non-digit such as a sign or point, fall back to db::Val.
    if (s.isEmpty() || s.size() > 9) return db::Val(s);
    int v = 0;
    for (QChar c : s) {
        if (c < QChar('0') || c > QChar('9')) return db::Val(s);
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// Builds the trace line for a slot refused by a forbidden-period text, framed by ======= markers.
QString failedAt(const QString& d, const QString& p, const QString& what) {
    return QStringLiteral("=======该课程在星期") + d + QStringLiteral("的第") + p + QStringLiteral("节，") +
           what + QStringLiteral("=======");
}

} // namespace

Expectations Expectations::Read(db::Connection& cnn, const QString& xnId) {
    Expectations e;
    // Only the first stored row for the model is read; with none, stored stays false and the three
    // texts keep their defaults.
    db::Recordset rs = cnn.Query(
        QStringLiteral("select 文科, 理科, 节数 from sz_qw where xn_id = ? order by rowid limit 1"), {xnId});
    if (!rs.Eof()) {
        e.wenke = rs[0].toString();
        e.like = rs[1].toString();
        e.jieshu = rs[2].toString();
        e.stored = true;
    }
    return e;
}

int TeacherMaximum(const QString& jieshu) {
    const double v = db::Val(jieshu);
    // The negated test also sends NaN to 0, the value used when no daily number is set. Values
    // from 1e9 up are capped and others truncated, so 2.5 gives 2.
    if (!(v >= 1)) return 0;
    return v >= 1e9 ? 1000000000 : static_cast<int>(v);
}

// teacherMaximum is computed from the member expectations, not from qw, which has already been
// moved from; this relies on expectations being declared before teacherMaximum.
PlaceContext::PlaceContext(db::Connection& c, const RunOptions& o, RunState& s, RunReport& r,
                           RandomSource& rnd, Timetable& tt, Expectations qw)
    : cnn(c), options(o), state(s), report(r), random(rnd), timetable(tt), expectations(std::move(qw)),
      teacherMaximum(TeacherMaximum(expectations.jieshu)) {}

PlaceContext::~PlaceContext() = default;

const std::vector<DayEntry>& PlaceContext::Week() {
    // The parsed week is rebuilt only when state.DayKjs differs from the copy last parsed, so
    // repeated calls in a run reuse it.
    if (weekOf_ != state.DayKjs) {
        weekOf_ = state.DayKjs;
        week_ = DayListFrom(weekOf_);
    }
    return week_;
}

const school::ForbiddenPeriods& PlaceContext::Forbidden(const QString& text) {
    auto it = forbidden_.find(text);
    // Each forbidden-period text is parsed once per context and then served from the cache; Item
    // keeps pointers to these entries.
    if (it == forbidden_.end()) it = forbidden_.emplace(text, school::ForbiddenPeriods(text)).first;
    return it->second;
}

void PlaceContext::InsertLesson(const QString& jxjhId, int64_t day, int64_t period) {
    // The insert statement is prepared on first use, then rebound for every lesson with a fresh
    // GUID, the plan row id, the day and the period.
    if (!insert_) insert_ = std::make_unique<db::Statement>(cnn, school::InsertLessonSql());
    insert_->Rebind({CreateGUIDEx(), jxjhId, day, period});
    insert_->Run();
}

// Wording for a run without a daily maximum: with teacherMaximum 0, CloseByTeacher closes every
// day listed in the teacher's counts.
QString NoDailyMaximumLine() {
    return QStringLiteral("未设置教师每天最多节数，每位教师每天只排一节课；可在“期望条件设置”中设置");
}

QString NoExpectationsClosingLine() {
    return QStringLiteral("本排课模型还没有保存期望条件，所以每位教师每天最多只排了一节课。"
                          "要让教师一天上多节课，请在“设置信息 → 期望条件设置”中填写"
                          "“教师一天内不能安排超过”的节数（每位教师每天最多节数），保存后重新排课。");
}

namespace {

// A work item's numbers and its four forbidden-period texts, read once for
// all its lessons and slot tests.
struct Item {
    // lessons truncates the remaining-lessons value to int, and lp is true only for a value of
    // exactly 1.
    Item(const WorkItem& r, PlaceContext& ctx)
        : row(r), lessons(static_cast<int>(value(r[wSyks]))), lj(value(r[wLj])), bs(value(r[wBs])),
          lp(value(r[wLp]) == 1.0),
          part(PreferredPart(r[wWllx], ctx.expectations)), forbidden{&ctx.Forbidden(r[wJs]),
                                                                     &ctx.Forbidden(r[wKc]),
                                                                     &ctx.Forbidden(r[wJxjh]),
                                                                     &ctx.Forbidden(r[wBj])} {}
    const WorkItem& row;
    int lessons; // 剩余课时
    double lj, bs;
    bool lp;
    DayPart part;
    std::array<const school::ForbiddenPeriods*, 4> forbidden; // teacher, course, plan row, class
};

// The slot test on weekday (its text and number) and period (its text and number).
bool checkSlot(const QString& weekday, int64_t d, int64_t p, const QString& periodText, const Item& item,
               bool ignoreTeacher, PlaceContext& ctx) {
    // the period as the trace writes it: made only for a failure line
    const auto period = [&] { return periodText.isNull() ? QString::number(p) : periodText; };
    RunReport& r = ctx.report;
    const RunOptions& o = ctx.options;
    const WorkItem& row = item.row;
    r.Trace(QStringLiteral("开始进行详细分析..."), TraceColour::SlotTest);

    struct TextTest {
        bool off;
        const school::ForbiddenPeriods& forbidden;
        const char16_t* run;
        const char16_t* fail;
        const char16_t* offLine;
    };
    // The four text tests run in this fixed order: teacher, course, plan row, class. A
    // switched-off test only writes its skip line, and the first text that forbids the day and
    // period ends the test with false.
    const TextTest tests[4] = {
        {ignoreTeacher, *item.forbidden[0], u"分析教师是否该时间允许排课...", u"用户已经对教师设限",
         u"精简排课中，对教师设限的详细分析被忽略..."},
        {o.ignoreCourse, *item.forbidden[1], u"分析课程是否该时间允许排课...", u"用户已经对课程设限",
         u"精简排课中，对课程设限的详细分析被忽略..."},
        {o.ignorePlan, *item.forbidden[2], u"分析教学计划是否该时间允许排课...", u"用户已经计划设限",
         u"精简排课中，对计划设限的详细分析被忽略..."},
        {o.ignoreClass, *item.forbidden[3], u"分析班级是否该时间允许排课...", u"用户已经对班级设限",
         u"精简排课中，对班级设限的详细分析被忽略..."},
    };
    for (const TextTest& t : tests) {
        if (t.off) {
            r.Trace(QString::fromUtf16(t.offLine));
            continue;
        }
        r.Trace(QString::fromUtf16(t.run));
        if (t.forbidden.Forbids(static_cast<int>(d), static_cast<int>(p))) {
            r.Trace(failedAt(weekday, period(), QString::fromUtf16(t.fail)));
            return false;
        }
    }

    if (o.ignoreMaxClasses) {
        r.Trace(QStringLiteral("精简排课中，同时最多班级上课限制的详细分析被忽略..."));
    } else {
        r.Trace(QStringLiteral("分析一天内该学科是否超过同时最多班级上课限制..."));
        // Fails when one more would exceed bs: with bs 2 and a count of 2 already in the slot, 2 <
        // 3 refuses it.
        if (item.bs < ctx.timetable.CourseInSlot(row[wKcId], d, p) + 1) {
            r.Trace(QStringLiteral("×××××该学科在星期") + weekday + QStringLiteral("的第") + period() +
                    QStringLiteral("节，已经超过同时最多班级上课限制×××××"));
            return false;
        }
    }
    if (o.ignoreDayLimit) {
        r.Trace(QStringLiteral("精简排课中，每次连排上课限制的详细分析被忽略..."));
    } else {
        r.Trace(QStringLiteral("分析一天内该班在该学科是否超过每天上课数量限制..."));
        // The same rule per class and day: with lj 1 and a count of 1 already for this class and
        // course that day, 1 < 2 refuses it.
        if (item.lj < ctx.timetable.CourseClassOnDay(row[wKcId], row[wBjId], d) + 1) {
            r.Trace(QStringLiteral("×××××该班级的该学科在星期") + weekday +
                    QStringLiteral("已经超过每次连排上课限制×××××"));
            return false;
        }
    }
    return true;
}

} // namespace

bool CheckSlot(const QString& period, const QString& weekday, const WorkItem& row, bool ignoreTeacher,
               PlaceContext& ctx) {
    // The Item is built on every call, with its forbidden texts taken from the context cache; the
    // period text is passed on so failure lines repeat it as given.
    const Item item(row, ctx);
    return checkSlot(weekday, number(weekday), number(period), period, item, ignoreTeacher, ctx);
}

// ---- weekday ordering -----------------------------------------------------------------

std::vector<DayEntry> DayListFrom(const QStringList& dayKjs) {
    std::vector<DayEntry> out;
    out.reserve(dayKjs.size());
    for (const QString& e : dayKjs) {
        // Each entry is the weekday, a tab, then its period count: "3\t8" gives weekday "3", day 3
        // and n 8. Without a tab, n is 0.
        const int tab = e.indexOf(QChar('\t'));
        DayEntry d;
        d.weekday = tab < 0 ? e : e.left(tab);
        d.day = number(d.weekday);
        d.n = tab < 0 ? 0 : static_cast<int>(db::Val(e.mid(tab + 1)));
        out.push_back(d);
    }
    return out;
}

namespace {
// A linear search that returns -1 for a day not in the list; callers skip such days.
int entryOf(const std::vector<DayEntry>& days, int64_t day) {
    for (size_t i = 0; i < days.size(); ++i)
        if (days[i].day == day) return static_cast<int>(i);
    return -1;
}
} // namespace

void OrderByRow(std::vector<DayEntry>& days, const std::vector<DayCount>& rowDays, double lj) {
    // Days already holding this row's lessons move later: an entry walks forward past each
    // following entry whose rowCount is not above its own. With days 1,2,3 at rowCount 0 and one
    // lesson of the row on day 1, the order becomes 2,3,1. A day with lj or more of the row's
    // lessons is closed.
    for (const DayCount& c : rowDays) {
        const int pos = entryOf(days, c.day);
        if (pos < 0) continue;
        days[pos].rowCount = c.count;
        if (c.count >= lj) days[pos].closed = true;
        for (size_t i = pos + 1; i < days.size(); ++i) {
            if (days[i - 1].rowCount < days[i].rowCount) break;
            std::swap(days[i - 1], days[i]);
        }
    }
}

void OrderByClass(std::vector<DayEntry>& days, const std::vector<DayCount>& classDays) {
    for (const DayCount& c : classDays) {
        const int pos = entryOf(days, c.day);
        if (pos < 0) continue;
        // A day the class has filled (count of at least n) is closed; an open day takes the
        // class's count as classKey, and a closed one keeps its key.
        if (c.count >= days[pos].n)
            days[pos].closed = true;
        else if (!days[pos].closed)
            days[pos].classKey = c.count;
        // From the day's place onward, each adjacent pair is swapped when the earlier one is not
        // below the later in both rowCount and classKey. A pair whose rowCount rises is passed
        // over; a pair whose classKey rises ends the pass.
        for (size_t i = pos + 1; i < days.size(); ++i) {
            if (days[i - 1].rowCount < days[i].rowCount) continue;
            if (days[i - 1].classKey >= days[i].classKey)
                std::swap(days[i - 1], days[i]);
            else
                break;
        }
    }
}

void CloseByTeacher(std::vector<DayEntry>& days, const std::vector<DayCount>& teacherDays, int m) {
    for (const DayCount& c : teacherDays) {
        const int pos = entryOf(days, c.day);
        // With m 0 the count test always holds, so every listed day closes.
        if (pos >= 0 && c.count >= m) days[pos].closed = true;
    }
}

// ---- candidate periods -------------------------------------------------------------------

DayPart PreferredPart(const QString& stream, const Expectations& qw) {
    // Only the exact streams 文 and 理 take a preference. The afternoon test comes first, so text
    // naming both 上午 and 下午 gives Afternoon.
    const bool wen = stream == QStringLiteral("文"), li = stream == QStringLiteral("理");
    const QString am = QStringLiteral("上午"), pm = QStringLiteral("下午");
    if ((wen && qw.wenke.contains(pm)) || (li && qw.like.contains(pm))) return DayPart::Afternoon;
    if ((wen && qw.wenke.contains(am)) || (li && qw.like.contains(am))) return DayPart::Morning;
    return DayPart::None;
}

std::vector<int> CandidateList(int n, DayPart part, RandomSource& random) {
    std::vector<int> list;
    if (n <= 0) return list;
    // Adding 0.1 keeps n/2 off a .5 tie: 7 gives 3.6 and half 4, and 8 gives 4.1 and half 4.
    const int half = static_cast<int>(db::CInt(n / 2.0 + 0.1));
    struct Range {
        int lo, hi;
        int size() const { return hi >= lo ? hi - lo + 1 : 0; }
    };
    // Without a preference the two ranges alternate by place: for n 7, odd places draw from 1..4
    // and even places from 5..7. Afternoon fills places from half..n first (4..7 for n 7), morning
    // from 1..half-1 first (1..3), and the other range fills the rest.
    Range first{1, half}, second{half + 1, n};
    if (part == DayPart::Afternoon) {
        first = {half, n};
        second = {1, half - 1};
    } else if (part == DayPart::Morning) {
        first = {1, half - 1};
        second = {half, n};
    }
    std::vector<bool> used(static_cast<size_t>(n) + 1, false);
    list.reserve(n);
    for (int place = 1; place <= n; ++place) {
        Range g;
        if (part == DayPart::None)
            g = place % 2 == 1 ? first : second;
        else
            g = place <= first.size() ? first : second;
        if (g.size() == 0) break;
        bool placed = false;
        // Draws repeat until an unused period in range comes up, at most 100000 times; if none
        // does, or the range is empty, the list ends short.
        for (int draw = 0; draw < 100000; ++draw) {
            const int c = random.Draw(g.lo, g.hi);
            if (c < 1 || c > n || used[c]) continue;
            used[c] = true;
            list.push_back(c);
            placed = true;
            break;
        }
        if (!placed) break;
    }
    return list;
}

// ---- placement -----------------------------------------------------------------------------

namespace {

struct Slot {
    QString weekday;
    int64_t day;
    int64_t period;
};

class Placer {
  public:
    Placer(const Item& item, PlaceContext& ctx) : item_(item), row_(item.row), c_(ctx), tt_(ctx.timetable) {}

    // A slot clashes when either the class or the teacher already has a lesson there.
    bool clash(int64_t day, int64_t p) {
        return tt_.ClassBusy(row_[wBjId], day, p) || tt_.TeacherBusy(row_[wJsId], day, p);
    }
    bool accept(const DayEntry& e, int64_t p) {
        // Passing a null period text makes failure lines show the period number.
        return checkSlot(e.weekday, e.day, p, QString(), item_, c_.options.ignoreTeacher, c_);
    }

    std::optional<Slot> besideRow(const std::vector<DayEntry>& days) {
        // Walks the whole day list in order. On each day it tries the period just before the row's
        // first lesson, then just after its last, bounded by 1 and the day's n.
        for (const DayEntry& e : days) {
            const std::vector<int64_t> ps = tt_.RowPeriods(row_[wId], e.day);
            if (ps.empty()) continue;
            int64_t c = ps.front() - 1;
            if (c >= 1 && !clash(e.day, c) && accept(e, c)) return Slot{e.weekday, e.day, c};
            c = ps.back() + 1;
            if (c <= e.n && !clash(e.day, c) && accept(e, c)) return Slot{e.weekday, e.day, c};
        }
        return std::nullopt;
    }

    std::optional<Slot> besideTeacher(const DayEntry& e) {
        const std::vector<int64_t> ps = tt_.TeacherPeriods(row_[wJsId], e.day);
        if (ps.empty()) return std::nullopt;
        int64_t c = ps.front() - 1;
        // Only the class is checked for a clash here; the candidate periods sit just before the
        // teacher's first lesson that day and just after the last.
        if (c >= 1 && !tt_.ClassBusy(row_[wBjId], e.day, c) && accept(e, c)) return Slot{e.weekday, e.day, c};
        c = ps.back() + 1;
        if (c <= e.n && !tt_.ClassBusy(row_[wBjId], e.day, c) && accept(e, c))
            return Slot{e.weekday, e.day, c};
        return std::nullopt;
    }

    std::optional<Slot> inOrder(const DayEntry& e, DayPart part) {
        // Tries periods in CandidateList's order, so the preferred range comes first and the order
        // within it is random.
        for (int c : CandidateList(e.n, part, c_.random))
            if (!clash(e.day, c) && accept(e, c)) return Slot{e.weekday, e.day, c};
        return std::nullopt;
    }

  private:
    const Item& item_;
    const WorkItem& row_;
    PlaceContext& c_;
    Timetable& tt_;
};

} // namespace

void PlaceWorkRow(const WorkItem& row, PlaceContext& ctx) {
    RunReport& r = ctx.report;
    Timetable& tt = ctx.timetable;
    const Item item(row, ctx);
    const int m = ctx.teacherMaximum;
    const DayPart part = item.part;
    const int L = item.lessons;
    const double lj = item.lj;
    const bool lp = item.lp;
    const std::vector<DayEntry>& week = ctx.Week();
    Placer placer(item, ctx);

    for (int k = 1; k <= L; ++k) {
        r.Trace(QStringLiteral("+++++++++开始安排该课程第") + QString::number(k) +
                QStringLiteral("次排课+++++++++++++++"));
        // Each lesson starts from a fresh copy of the week, so the ordering and closed flags are
        // recomputed from counts that include the lessons placed so far.
        std::vector<DayEntry> days = week;
        r.Trace(QStringLiteral("分析课程隔天安排的优先顺序..."));
        r.ProcessEvents();
        const std::vector<DayCount> rowDays = tt.RowDays(row[wId]);
        r.Trace(QStringLiteral("查找该课程最佳的排课星期..."));
        r.ProcessEvents();
        // The passes run in this order: row counts, then class counts, then teacher closing.
        // OrderByClass's pass compares the rowCount values set here.
        OrderByRow(days, rowDays, lj);
        r.Trace(QStringLiteral("分析最佳排课星期优先级..."));
        r.ProcessEvents();
        OrderByClass(days, tt.ClassDays(row[wBjId]));
        r.Trace(QStringLiteral("分析是否达到了教师一天授课量的上限..."));
        r.ProcessEvents();
        CloseByTeacher(days, tt.TeacherDays(row[wJsId]), m);
        r.Trace(QStringLiteral("----------确定该天该班最佳排课位置---------"), TraceColour::DayLoop);
        r.ProcessEvents();

        std::optional<Slot> slot;
        for (const DayEntry& e : days) {
            if (e.closed) continue;
            r.Trace(QStringLiteral("同时间该班级该课程连排判断：分析对需连排的课程直接可适合的课节..."));
            r.ProcessEvents();
            // Staying beside the row's own lessons is tried only when more than one lesson is due
            // and an earlier one was placed in this call; that search covers all days, not just e.
            if (L > 1 && k > 1) {
                slot = placer.besideRow(days);
                if (slot) break;
                r.Trace(QStringLiteral(
                    "同时间该班级该课程连排判断的分析没有可适合的地方，自动系统被迫放弃该条件"));
            }
            r.Trace(QStringLiteral("同时间无班级、教师冲突：分析对需连排的教师直接可适合的课节..."));
            r.ProcessEvents();
            // lp items next try a period beside the teacher's lessons on this day.
            if (lp) {
                slot = placer.besideTeacher(e);
                if (slot) break;
                r.Trace(QStringLiteral(
                    "需连排的教师直接可适合的课节的分析没有可适合的地方，自动系统被迫放弃该条件"));
            }
            r.Trace(QStringLiteral("分析完成，无可直接适合的课节。"));
            r.Trace(QStringLiteral("同时间无班级、教师冲突：顺序分析最佳课节，并完成期望限制..."));
            r.ProcessEvents();
            // The last try on each open day; if it fails too, the loop moves to the next open day.
            slot = placer.inOrder(e, part);
            if (slot) break;
        }

        if (!slot) {
            // rest counts this lesson and those after it: with L 4 failing at k 3, two remain.
            const QString rest = QString::number(L - k + 1);
            const QString tail = QStringLiteral("，课程为:") + row[wKcm] + QStringLiteral("，任课教师为:") +
                                 row[wXm] + QStringLiteral("的计划排课失败；剩余课时为:") + rest;
            r.Failure(QStringLiteral("班级:") + row[wBjName] + tail);
            r.Trace(QStringLiteral("排课失败---->班级为") + row[wBjName] + tail, TraceColour::Failure);
            return;
        }
        r.Trace(QStringLiteral("排课完成"));
        // The lesson is written to the database and added to the in-memory timetable, so the next
        // lesson's counts and clash tests see it.
        ctx.InsertLesson(row[wId], slot->day, slot->period);
        tt.Added(row[wId], slot->day, slot->period);
        // The stop flag is read only after a lesson is placed, so a stop takes effect between
        // lessons.
        if (ctx.state.IsIdle) {
            r.Trace(QStringLiteral("用户终止排课"));
            return;
        }
    }
}
