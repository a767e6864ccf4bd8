#pragma once
#include "ui/WindowsOnly.h"
// The scheduler window "自动排课" (modal): the mode of the next run, the
// tests a run ignores, the range, the run with its trace and failure lists
// and progress, the stop, the clear of the timetable and the run log.
#include "scheduler/RunReport.h"
#include "scheduler/Timetable.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TraceListModel;
class FailureListModel;

class frmAuto : public QWidget {
    Q_OBJECT
  public:
    frmAuto();
    ~frmAuto() override;

    QRadioButton* Opt1 = nullptr; // 重新排课
    QRadioButton* Opt2 = nullptr; // 继续排课
    QCheckBox* chkJs = nullptr;   // 忽略教师排课限定
    QCheckBox* chkKc = nullptr;   // 忽略课程排课限定
    QCheckBox* chkbj = nullptr;   // 忽略班级排课限定
    QCheckBox* chkJh = nullptr;   // 忽略教学计划排课限定
    QCheckBox* chkLp = nullptr;   // 忽略每次连排上课限制
    QCheckBox* chkMax = nullptr;  // 忽略同时最多班级上课限制
    QCheckBox* Chk = nullptr;     // 完成排课后保存日志
    QListView* lstinfo = nullptr; // 排课状态信息
    QListView* Lst = nullptr;     // 排课失败课程列表
    QGroupBox* Fra = nullptr;     // 排课进度
    QLabel* Lab = nullptr;
    QProgressBar* Probar = nullptr;
    QPushButton* cmdFind = nullptr;  // 选择范围
    QPushButton* cmdRz = nullptr;    // 查看日志
    QPushButton* cmdClear = nullptr; // 清除课程表
    QPushButton* Cmdok = nullptr;    // 开始排课
    QPushButton* cmdStop = nullptr;  // 终止排课
    QPushButton* cmdQuit = nullptr;  // 关闭

    // The run state (IsIdle, RangeWhere, DayKjs).
    RunState State;
    // Enables the options and buttons (true) with 终止排课 disabled, or the opposite.
    void SetControls(bool flag);
    // True from 开始排课 until its run has returned.
    bool Running() const { return running_; }

    const TraceListModel* TraceModel() const { return traceModel_; }
    const FailureListModel* FailureModel() const { return failureModel_; }

    // For tests and measurements: called at every point where a run processes events;
    // called when the wait of 开始排课 has ended, just before the run starts;
    // the wait of 开始排课 before the run starts; the way the run reads the timetable.
    std::function<void()> RunEventsHook;
    std::function<void()> RunStartHook;
    int WaitMs = 500;
    TimetableMode Mode = TimetableMode::Memory;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    class WindowReport;
    friend class WindowReport;
    void cmdFind_Click();
    void cmdRz_Click();
    void cmdClear_Click();
    void Cmdok_Click();
    void cmdStop_Click();
    RunOptions options() const;

    std::unique_ptr<WindowReport> report_;
    TraceListModel* traceModel_ = nullptr;
    FailureListModel* failureModel_ = nullptr;
    bool running_ = false;
};
