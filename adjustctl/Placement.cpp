/*
 * Turns what is known about one lesson (the model's week, the restriction texts, the blocking
 * slots, its own slot) into a verdict for every grid cell, decides what a drop on a cell does, and
 * plans the row updates of a move. Analyse fills the grid in a fixed order: restrictions, then
 * cells outside the week, then blocking slots, then the analysed slot. A later step overwrites the
 * marks of an earlier one. CheckPlace and PlanMove let the writes in AdjustData refuse a slot
 * outside the week before anything is written.
 */
#include "adjustctl/Placement.h"

#include "school/Forbidden.h"

#include <algorithm>

namespace adjust {

GridKind OtherGrid(GridKind k) {
    return k == GridKind::Class ? GridKind::Teacher : GridKind::Class;
}

QString LessonKey::Text() const {
    // Without this check an empty key would give three bare tabs instead of "".
    if (Empty()) return QString();
    const QChar tab('\t');
    return id + tab + classId + tab + teacherId + tab + courseId;
}

const QString& LessonKey::MarkedId(GridKind grid) const {
    return grid == GridKind::Class ? teacherId : classId;
}

// Plain and Blocked both fall through to White, so a blocked cell looks the same as a cell with no
// analysis in force.
Colour BackColour(CellMark m) {
    switch (m) {
    case CellMark::Usable:
        return Colour::Usable;
    case CellMark::Restricted:
        return Colour::Restricted;
    case CellMark::Analysed:
        return Colour::Analysed;
    case CellMark::Changed:
        return Colour::Changed;
    case CellMark::OutsideWeek:
        return Colour::OutsideWeek;
    case CellMark::Plain:
    case CellMark::Blocked:
        break;
    }
    return Colour::White;
}

bool AcceptsDrop(CellMark m) {
    return m == CellMark::Usable || m == CellMark::Restricted;
}

QString TeacherReason() {
    return QStringLiteral("[教师]已在此课节被设定不能排课");
}
QString ClassReason() {
    return QStringLiteral("[该班级]已在此课节被设定不能排课");
}
QString CourseReason() {
    return QStringLiteral("[该课程]已在此课节被设定不能排课");
}
QString OutsideWeekReason() {
    return QStringLiteral("[课表]此课节不是本课表的上课时间，不能排课");
}

WeekVerdicts Analyse(const AnalysisFacts& f) {
    // A negative row count becomes 0, which leaves every day empty.
    const int periods = std::max(0, f.gridPeriods);
    WeekVerdicts v;
    for (auto& day : v)
        day.assign(static_cast<size_t>(periods), SlotVerdict{});
    // Gives null for any slot outside the grid, such as a stored slot number of 0 or a period past
    // gridPeriods, so such blocking or analysed slots are dropped. The loops below use the same
    // bounds, so their dereferences never see null.
    auto cell = [&](const Slot& s) -> SlotVerdict* {
        if (s.day < 1 || s.day > school::kDaysOfWeek || s.period < 1 || s.period > periods) return nullptr;
        return &v[static_cast<size_t>(s.day - 1)][static_cast<size_t>(s.period - 1)];
    };

    struct Rule {
        const std::optional<QString>& text;
        QString reason;
        bool replaces;
    };
    // The teacher's rule comes first because it replaces the tip, and the class's and course's
    // reasons are then appended. For example, a period forbidden to the teacher and the course
    // gets "TeacherReason / CourseReason".
    const Rule rules[] = {{f.teacherRule, TeacherReason(), true},
                          {f.classRule, ClassReason(), false},
                          {f.courseRule, CourseReason(), false}};
    for (const Rule& r : rules) {
        if (!r.text) continue;
        const school::ForbiddenPeriods forbidden(*r.text);
        if (forbidden.Empty()) continue;
        for (int d = 1; d <= school::kDaysOfWeek; ++d)
            for (int p = 1; p <= periods; ++p) {
                if (!forbidden.Forbids(d, p)) continue;
                SlotVerdict& x = *cell({d, p});
                x.mark = CellMark::Restricted;
                if (r.replaces)
                    x.tip = r.reason;
                else if (!x.tip.contains(r.reason))
                    x.tip += QStringLiteral(" / ") + r.reason;
            }
    }

    // Replaces both the mark and the tip, so a restriction reason never survives on a slot the
    // model does not teach.
    for (int d = 1; d <= school::kDaysOfWeek; ++d)
        for (int p = 1; p <= periods; ++p)
            if (!f.week.Teaches(d, p)) *cell({d, p}) = Painted(f.week, {d, p}, CellMark::Blocked);

    for (const Slot& b : f.blocking)
        if (SlotVerdict* x = cell(b); x && x->mark != CellMark::OutsideWeek) x->mark = CellMark::Blocked;
    // Runs last, so the lesson's own cell shows as analysed even when it is blocked or outside the
    // week.
    if (f.analysed)
        if (SlotVerdict* x = cell(*f.analysed)) x->mark = CellMark::Analysed;
    return v;
}

SlotVerdict Painted(const school::WeekShape& week, const Slot& slot, CellMark painted) {
    if (!week.Teaches(slot.day, slot.period)) return SlotVerdict{CellMark::OutsideWeek, OutsideWeekReason()};
    return SlotVerdict{painted, QString()};
}

QStringList MalformedRuleWarnings(const AnalysisFacts& f, const RuleOwners& owners) {
    const struct {
        const std::optional<QString>& text;
        const char* whose;
        const QString& name;
        const char* window;
    } rules[] = {{f.teacherRule, "教师", owners.teacher, "教师设置"},
                 {f.classRule, "班级", owners.cls, "班级设置"},
                 {f.courseRule, "课程", owners.course, "学科设置"}};
    QStringList out;
    for (const auto& r : rules)
        if (r.text && !school::BpkjWellFormed(*r.text)) {
            QString whose = QString::fromUtf8(r.whose);
            if (!r.name.isEmpty()) whose += QStringLiteral("“%1”").arg(r.name);
            out << QStringLiteral(
                       "%1的不排课节设置“%2”格式不正确（每段应为“星期:课节/”），已按能读出的课节分析。"
                       "请在“%3”中重新设置。")
                       .arg(whose, *r.text, QString::fromUtf8(r.window));
        }
    return out;
}

// Checks run in order. For example, a source that is the analysed cell but in the other grid falls
// through to Release, as does any non-usable target.
DropCase DecideDrop(const DropFacts& f) {
    const bool usable = AcceptsDrop(f.target);
    if (usable && !f.hasSource) return DropCase::Insert;
    if (!f.hasSource) return DropCase::Ignore;
    if (f.sourceIsTarget) return DropCase::Release;
    if (f.source == CellMark::Analysed && usable && f.sourceInSameGrid && f.sourceHoldsLesson)
        return DropCase::Move;
    return DropCase::Release;
}

sys::Status CheckPlace(const school::WeekShape& week, const Slot& slot) {
    if (week.Teaches(slot.day, slot.period)) return sys::Status::Done();
    return sys::Status::Refused(
        QStringLiteral("星期%1 第%2节不是本课表的上课时间，不能在此排课。").arg(slot.day).arg(slot.period));
}

sys::Result<std::vector<LessonMove>> PlanMove(const school::WeekShape& week, const QString& kcbId,
                                              const Slot& from, const Slot& to, const QString& other) {
    using R = sys::Result<std::vector<LessonMove>>;
    if (const sys::Status s = CheckPlace(week, to); !s.ok()) return R::Refused(s.message());
    std::vector<LessonMove> moves;
    if (!other.isEmpty()) {
        // The displaced lesson lands in the source slot, so that slot must be a teaching period
        // too.
        if (!week.Teaches(from.day, from.period))
            return R::Refused(
                QStringLiteral("目标课节上的课将被换到本课表不上课的课节（星期%1 第%2节），未做任何调整。")
                    .arg(from.day)
                    .arg(from.period));
        // The displaced lesson comes first, and MoveLessons writes the updates in this order.
        moves.push_back({other, from});
    }
    moves.push_back({kcbId, to});
    return R::Done(std::move(moves));
}

} // namespace adjust
