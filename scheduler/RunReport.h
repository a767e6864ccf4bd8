#pragma once
// What a scheduling run shares with the window it runs in: the run state, the
// options chosen in the window, the reporting interface (trace list, failure
// list, labels, progress) and the random source of the placement. Nothing
// here depends on a window; the scheduler window implements RunReport.
#include "condbuilder/Where.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Colours are &H numbers: blue in the high byte, red in the low byte.
namespace TraceColour {
constexpr int32_t Default = -1;
constexpr int32_t SlotTest = 0xF56EFD; // 开始进行详细分析...
constexpr int32_t DayLoop = 0xFFFF;    // ----------确定该天该班最佳排课位置---------
constexpr int32_t Failure = 0xFF;      // 排课失败---->...
constexpr int32_t WorkItem = 0x9EFFB3; // **正在编排:[...]的课表...** (bold)
} // namespace TraceColour

struct TraceLine {
    QString text;
    int32_t colour = TraceColour::Default;
    bool bold = false;
};

// The window's state values a run reads and writes.
struct RunState {
    bool IsIdle = true;     // false while a run is active; true again on a stop request
    cond::Where RangeWhere; // range condition over the plan's seven range columns; empty = whole plan
    QStringList DayKjs;     // "<weekday>\t<periods>" per teaching weekday, ascending
};

// The window's options, read when a run starts (the run keeps them disabled).
struct RunOptions {
    bool rebuild = true;           // Opt1 重新排课 (false: Opt2 继续排课)
    bool saveLog = true;           // Chk 完成排课后保存日志
    bool ignoreTeacher = false;    // chkJs 忽略教师排课限定
    bool ignoreCourse = false;     // chkKc 忽略课程排课限定
    bool ignorePlan = false;       // chkJh 忽略教学计划排课限定
    bool ignoreClass = false;      // chkbj 忽略班级排课限定
    bool ignoreDayLimit = false;   // chkLp 忽略每次连排上课限制
    bool ignoreMaxClasses = false; // chkMax 忽略同时最多班级上课限制
};

// Where a run reports. The base keeps both lists (the run reads them back for
// its rate line and its log); a window overrides the hooks to show them.
class RunReport {
  public:
    virtual ~RunReport() = default;

    void ClearLists();
    void Trace(const QString& text, int32_t colour = TraceColour::Default, bool bold = false);
    void Failure(const QString& text);
    const std::vector<TraceLine>& TraceLines() const { return trace_; }
    const QStringList& Failures() const { return failures_; }

    virtual void SetLabel(const QString& text) { label_ = text; }
    virtual void RepaintLabel() {}
    const QString& Label() const { return label_; }
    virtual void SetFrameCaption(const QString& text) { frame_ = text; }
    const QString& FrameCaption() const { return frame_; }
    virtual void SetProgressMax(int max) { progressMax_ = max; }
    virtual void SetProgressValue(int value) { progress_ = value; }
    int ProgressMax() const { return progressMax_; }
    int ProgressValue() const { return progress_; }
    // Enables the window's options and buttons (true) or only 终止排课 (false).
    virtual void SetControls(bool flag) { controls_ = flag; }
    bool ControlsEnabled() const { return controls_; }
    // Processes pending window events (where a stop request can come in).
    virtual void ProcessEvents() {}
    // Shows an error text to the user (a box titled "警告").
    virtual void ShowError(const QString& text) { errors_ << text; }
    const QStringList& Errors() const { return errors_; }

  protected:
    virtual void ListsCleared() {}
    virtual void TraceAdded() {}   // the newest line is TraceLines().back()
    virtual void FailureAdded() {} // the newest line is Failures().back()

  private:
    std::vector<TraceLine> trace_;
    QStringList failures_;
    QStringList errors_;
    QString label_, frame_;
    int progressMax_ = 100, progress_ = 0;
    bool controls_ = true;
};

// The placement's source of chance: a whole number drawn uniformly from [lo, hi].
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual int Draw(int lo, int hi) = 0;
};

// The program's source: the system generator, seeded once from the clock when
// made (a test fixes the sequence with sys::FixRandomSeed).
class SysRandom : public RandomSource {
  public:
    SysRandom();
    int Draw(int lo, int hi) override;
};
