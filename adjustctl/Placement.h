#pragma once
// Where a lesson may go, apart from the control's widgets: the lesson key,
// the two grids, the marks a cell carries and their colours, the position
// analysis of a lesson, the decision a drop makes and the writes of a move.
// Pure functions of the model's week, the lessons and the restriction texts;
// the control paints what they decide.
#include "school/Week.h"
#include "sys/Result.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace adjust {

// The two week grids: the class's week (left) and the teacher's (right).
enum class GridKind { Class, Teacher };
GridKind OtherGrid(GridKind k);

// A slot of the week: 星期 1..7 and 课节 from 1.
struct Slot {
    int day = 0;
    int period = 0;
    bool operator==(const Slot&) const = default;
};

// The key of a lesson in a cell (id: its kcb id) or of a plan item (id: its
// plan row id), with the plan row's class, teacher and course.
struct LessonKey {
    QString id, classId, teacherId, courseId;

    bool Empty() const {
        return id.isEmpty() && classId.isEmpty() && teacherId.isEmpty() && courseId.isEmpty();
    }
    // The four ids joined by TAB (a cell's Tag as it is shown); "" for no lesson.
    QString Text() const;
    // The id a grid marks its lessons by: the teacher on the class grid, the
    // class on the teacher grid.
    const QString& MarkedId(GridKind grid) const;
    // The id of the lesson's counterpart shown in the other grid: the teacher
    // for a lesson of the class grid, the class for one of the teacher grid.
    const QString& CounterpartId(GridKind grid) const { return MarkedId(grid); }
    bool operator==(const LessonKey&) const = default;
};

// Colours of the control, 0xBBGGRR (red in the low byte).
enum class Colour : quint32 {
    Black = 0,
    Red = 0xFF,
    Purple = 0xC000C0,
    White = 0xFFFFFF,
    Usable = 0xFAE8DC,
    Restricted = 0xFF80FF,
    Analysed = 0xBDF00F,
    Changed = 0xFFC0C0,
    OutsideWeek = 0xD8D8D8, // light grey
};

// What a cell's back colour says.
enum class CellMark {
    Plain,       // no analysis in force (white)
    Usable,      // the analysed lesson may go here
    Restricted,  // usable, but a 不排课节 restriction covers the period
    Blocked,     // the analysed lesson may not go here (white)
    Analysed,    // the analysed lesson's own cell
    Changed,     // changed by the last drop
    OutsideWeek, // no teaching period of the model: never usable, whatever is painted
};
Colour BackColour(CellMark m);
// A drop is taken only on a usable or restricted cell.
bool AcceptsDrop(CellMark m);

// The verdict of the analysis for one cell: its mark and its tool tip.
struct SlotVerdict {
    CellMark mark = CellMark::Usable;
    QString tip;
    bool operator==(const SlotVerdict&) const = default;
};

// The tool-tip reasons of the analysis.
QString TeacherReason();     // "[教师]已在此课节被设定不能排课"
QString ClassReason();       // "[该班级]已在此课节被设定不能排课"
QString CourseReason();      // "[该课程]已在此课节被设定不能排课"
QString OutsideWeekReason(); // the slot is no teaching period of the model

// What the analysis of one lesson knows.
struct AnalysisFacts {
    school::WeekShape week;             // the model's teaching days and periods
    int gridPeriods = 0;                // rows of the grid (the longest day)
    std::optional<QString> teacherRule; // 不排课节 of the teacher's restriction row; none without a row
    std::optional<QString> classRule;   // of the class's
    std::optional<QString> courseRule;  // of the course's
    std::vector<Slot> blocking;         // slots where the lesson may not go (AdjustData's BlockingLessons)
    std::optional<Slot> analysed;       // the lesson's own slot; none for a plan item
};

// The verdict for every cell of the grid: verdicts[d - 1][p - 1].
using WeekVerdicts = std::array<std::vector<SlotVerdict>, school::kDaysOfWeek>;

// Every cell starts usable; a restricted period is marked with its reasons
// (the teacher's reason replaces the tip, the class's and the course's are
// added once each after " / "); a slot outside the model's week is outside
// the week, with its own reason; a blocking lesson's slot within the week is
// blocked (its tip stays); the lesson's own slot is the analysed cell.
WeekVerdicts Analyse(const AnalysisFacts& facts);

// The mark and tip a cell gets when its grid is painted with a mark: cells
// outside the model's week keep their own mark and reason.
SlotVerdict Painted(const school::WeekShape& week, const Slot& slot, CellMark painted);

// The warnings about the analysed restriction texts that are not in the
// stored form ("<weekday>:<periods>/" segments), one per text, naming whose
// restriction it is (the teacher, class or course by name) and the text; the
// slots such a text forbids are still read as the scheduler reads them.
struct RuleOwners {
    QString teacher, cls, course; // the names ("" when unknown)
};
QStringList MalformedRuleWarnings(const AnalysisFacts& facts, const RuleOwners& owners = {});

// What a drop on a cell does.
enum class DropCase {
    Insert,  // place a lesson of the chosen plan item
    Ignore,  // nothing; the drag state stays
    Release, // nothing; the drag recording is armed again and the source forgotten
    Move,    // move the analysed lesson here
};
struct DropFacts {
    CellMark target = CellMark::Plain;
    bool hasSource = false; // a drag source was recorded
    bool sourceIsTarget = false;
    CellMark source = CellMark::Plain;
    bool sourceInSameGrid = false;
    bool sourceHoldsLesson = false;
};
DropCase DecideDrop(const DropFacts& f);

// A lesson placed in the model's week, or the refusal that says why not.
[[nodiscard]] sys::Status CheckPlace(const school::WeekShape& week, const Slot& slot);

// One update of a move: the lesson goes to the slot.
struct LessonMove {
    QString kcbId;
    Slot to;
    bool operator==(const LessonMove&) const = default;
};

// The updates of a move of lesson kcbId from `from` to `to`: the lesson in
// its way there (other, "" for none) first takes `from`, then the lesson
// takes `to`. Refused, with nothing to write, when either lesson would land
// outside the model's week.
[[nodiscard]] sys::Result<std::vector<LessonMove>> PlanMove(const school::WeekShape& week,
                                                            const QString& kcbId, const Slot& from,
                                                            const Slot& to, const QString& other);

} // namespace adjust

Q_DECLARE_METATYPE(adjust::LessonKey)
