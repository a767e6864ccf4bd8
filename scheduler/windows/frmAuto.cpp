/*
 * Builds the modal scheduler window and runs a schedule on the GUI thread. Cmdok_Click waits
 * briefly, then gathers the model, range and option boxes into RunInputs and calls RunSchedule
 * with State and the WindowReport. The run writes lines and progress into the report, and each
 * flush pushes them into the two list models and the progress widgets while events are processed.
 * running_ covers both the wait and the run, blocking a second start and any close. 终止排课 only sets
 * State.IsIdle, which the run is handed, and 选择范围 sets the State.RangeWhere that runs and 清除课程表
 * use.
 */
#include "scheduler/windows/frmAuto.h"

#include "shell/windows/DesktopOpen.h"

#include <QEventLoop>
#include <QTimer>

#include "shell/Globals.h"
#include "scheduler/RunSchedule.h"
#include "scheduler/Timetable.h"
#include "scheduler/windows/TraceListModel.h"
#include "db/Recordset.h"
#include "shell/windows/WindowCommands.h"
#include "shell/windows/frmFind.h"
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "ui/MsgBox.h"
#include "ui/Sideways.h"
#include "ui/WindowKit.h"
#include "ui/WrappedLines.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>

// How a run shows itself in the window. Lines, label, frame caption and
// progress are kept by the run and shown in batches, whenever the run
// processes events (at most every few hundredths of a second) and at its end.
class frmAuto::WindowReport : public RunReport {
  public:
    // Holds the window without owning it; the window owns this report through report_.
    explicit WindowReport(frmAuto* w) : w_(w) {}

    // Each list scrolls to its end only when Sync added rows. Label, caption and progress are set
    // only when they differ, so a flush with no change repaints nothing. Restarting the timer
    // begins the next 30 ms quiet period.
    void Flush() {
        if (w_->traceModel_->Sync()) w_->lstinfo->scrollToBottom();
        if (w_->failureModel_->Sync()) w_->Lst->scrollToBottom();
        if (w_->Lab->text() != Label()) w_->Lab->setText(Label());
        if (Fra_ && w_->Fra->title() != FrameCaption()) w_->Fra->setTitle(FrameCaption());
        if (w_->Probar->maximum() != ProgressMax()) w_->Probar->setMaximum(ProgressMax());
        if (w_->Probar->value() != ProgressValue()) w_->Probar->setValue(ProgressValue());
        sinceFlush_.restart();
    }
    void SetFrameCaption(const QString& text) override {
        RunReport::SetFrameCaption(text);
        Fra_ = true;
    }
    void RepaintLabel() override {
        // Shows the label at once, without waiting for a flush or for event processing.
        w_->Lab->setText(Label());
        w_->Lab->repaint();
    }
    void SetControls(bool flag) override {
        // Keeps the report's own record and mirrors the flag onto the window's controls.
        RunReport::SetControls(flag);
        w_->SetControls(flag);
    }
    void ProcessEvents() override {
        // The hook runs on every call, including the calls the throttle below skips.
        if (w_->RunEventsHook) w_->RunEventsHook();
        // Events are taken every few hundredths of a second, not at every point,
        // so that a run with a long trace spends its time placing lessons.
        if (sinceFlush_.isValid() && sinceFlush_.elapsed() < 30) return;
        Flush();
        QCoreApplication::processEvents();
    }
    void ShowError(const QString& text) override {
        RunReport::ShowError(text);
        // Flushes first, so the lists and progress up to the error are on screen behind the
        // message box.
        Flush();
        ui::MsgBox(text, ui::vbInformation, QStringLiteral("警告"));
    }

  protected:
    // Called when the report's lists are emptied. Resetting both models at once keeps data() from
    // reading rows past the emptied containers before the next Sync.
    void ListsCleared() override {
        w_->traceModel_->Clear();
        w_->failureModel_->Clear();
    }

  private:
    frmAuto* w_;
    QElapsedTimer sinceFlush_;
    // Set once the run gives a frame caption; until then Flush keeps the caption set in the
    // constructor.
    bool Fra_ = false;
};

namespace {
// Sizes are in the same units as positions: a check box and a heading are 300 high, and a button
// is 1335 by 450.
QCheckBox* check(QWidget* parent, const char* name, const QString& caption, int x, int y, int w) {
    return ui::Place(new QCheckBox(caption, parent), name, x, y, w, 300);
}
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    return ui::Place(new QPushButton(caption, parent), name, x, y, 1335, 450);
}
QLabel* heading(QWidget* parent, const QString& text, int x, int y, int w) {
    auto* l = ui::Place(new QLabel(text, parent), nullptr, x, y, w, 300);
    l->setFrameShape(QFrame::StyledPanel);
    l->setIndent(ui::Tw(60));
    return l;
}
// Builds a read-only, single-selection list. Uniform item sizes let a long trace scroll without
// measuring each row.
QListView* list(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* v = ui::Place(new QListView(parent), name, x, y, w, h);
    v->setUniformItemSizes(true);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    ui::WheelSideways(v);
    return v;
}
} // namespace

// report_ is made in the initializer list because the list models below take the addresses of its
// trace and failure containers.
frmAuto::frmAuto() : report_(std::make_unique<WindowReport>(this)) {
    setObjectName(QStringLiteral("frmAuto"));
    setWindowTitle(QStringLiteral("自动排课"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ui::Tw(11520), ui::Tw(7680));

    // left: the mode, the ignored tests and the log
    auto* fraMode = new QGroupBox(QStringLiteral("选择操作方式"), this);
    fraMode->setGeometry(ui::Tw(120), ui::Tw(90), ui::Tw(3000), ui::Tw(6630));
    Opt1 = new QRadioButton(QStringLiteral("重新排课"), fraMode);
    Opt1->setObjectName(QStringLiteral("Opt1"));
    Opt1->setGeometry(ui::Tw(180), ui::Tw(330), ui::Tw(1320), ui::Tw(300));
    Opt2 = new QRadioButton(QStringLiteral("继续排课"), fraMode);
    Opt2->setObjectName(QStringLiteral("Opt2"));
    Opt2->setGeometry(ui::Tw(1560), ui::Tw(330), ui::Tw(1320), ui::Tw(300));
    Opt1->setChecked(true);
    auto* fraJj = new QGroupBox(QStringLiteral("精简排课的设定"), fraMode);
    fraJj->setGeometry(ui::Tw(120), ui::Tw(840), ui::Tw(2760), ui::Tw(3660));
    chkJs = check(fraJj, "chkJs", QStringLiteral("忽略教师排课限定"), 180, 360, 2460);
    chkKc = check(fraJj, "chkKc", QStringLiteral("忽略课程排课限定"), 180, 900, 2460);
    chkbj = check(fraJj, "chkbj", QStringLiteral("忽略班级排课限定"), 180, 1440, 2460);
    chkJh = check(fraJj, "chkJh", QStringLiteral("忽略教学计划排课限定"), 180, 1980, 2460);
    chkLp = check(fraJj, "chkLp", QStringLiteral("忽略每次连排上课限制"), 180, 2520, 2460);
    chkMax = check(fraJj, "chkMax", QStringLiteral("忽略同时最多班级上课限制"), 180, 3060, 2520);
    Chk = check(fraMode, "Chk", QStringLiteral("完成排课后保存日志"), 180, 6120, 2640);
    Chk->setChecked(true);

    // right: the trace, the failures and the progress
    heading(this, QStringLiteral("排课状态信息"), 3240, 150, 8160);
    lstinfo = list(this, "lstinfo", 3240, 450, 8160, 3480);
    ui::WrapLines(lstinfo); // a long line (the closing note) is read whole
    // coloured lines stay readable on a dark list
    lstinfo->setStyleSheet(QStringLiteral("QListView { background: #1f2430; color: #e6e6e6; }"));
    heading(this, QStringLiteral("排课失败课程列表"), 3240, 4020, 8160);
    Lst = list(this, "Lst", 3240, 4320, 8160, 1380);
    Fra = new QGroupBox(QStringLiteral("排课进度"), this);
    Fra->setObjectName(QStringLiteral("Fra"));
    Fra->setGeometry(ui::Tw(3240), ui::Tw(5760), ui::Tw(8160), ui::Tw(960));
    Lab = new QLabel(QStringLiteral("进度"), Fra);
    Lab->setObjectName(QStringLiteral("Lab"));
    Lab->setGeometry(ui::Tw(120), ui::Tw(270), ui::Tw(7920), ui::Tw(270));
    Probar = new QProgressBar(Fra);
    Probar->setObjectName(QStringLiteral("Probar"));
    Probar->setGeometry(ui::Tw(120), ui::Tw(570), ui::Tw(7920), ui::Tw(270));
    Probar->setRange(0, 100);
    Probar->setValue(0);

    traceModel_ = new TraceListModel(this);
    // The models borrow the report's containers and show nothing until a flush calls Sync.
    traceModel_->SetSource(&report_->TraceLines());
    lstinfo->setModel(traceModel_);
    failureModel_ = new FailureListModel(this);
    failureModel_->SetSource(&report_->Failures());
    Lst->setModel(failureModel_);

    // the separator and the buttons
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(ui::Tw(120), ui::Tw(6840), ui::Tw(11280), ui::Tw(45));
    cmdFind = button(this, "cmdFind", QStringLiteral("选择范围"), 120, 7050);
    cmdRz = button(this, "cmdRz", QStringLiteral("查看日志"), 1575, 7050);
    cmdClear = button(this, "cmdClear", QStringLiteral("清除课程表"), 3030, 7050);
    Cmdok = button(this, "Cmdok", QStringLiteral("开始排课"), 7155, 7050);
    cmdStop = button(this, "cmdStop", QStringLiteral("终止排课"), 8610, 7050);
    cmdQuit = button(this, "cmdQuit", QStringLiteral("关闭"), 10065, 7050);

    ui::OnSignal(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    ui::OnSignal(cmdRz, &QPushButton::clicked, this, [this] { cmdRz_Click(); });
    ui::OnSignal(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    ui::OnSignal(Cmdok, &QPushButton::clicked, this, [this] { Cmdok_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { close(); });

    // Load: idle, no range; every control enabled, 终止排课 included.
    State.IsIdle = true;
    State.RangeWhere = cond::Where();
}

frmAuto::~frmAuto() = default;

// 终止排课 is kept out of the list and always gets the opposite state, so either stopping or
// everything else is available, never both.
void frmAuto::SetControls(bool flag) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdFind, cmdRz, Cmdok, cmdQuit, Opt1, Opt2, Chk,
                                                      cmdClear, chkJs, chkKc, chkJh, chkbj, chkLp, chkMax})
        w->setEnabled(flag);
    cmdStop->setEnabled(!flag);
}

RunOptions frmAuto::options() const {
    RunOptions o;
    // The two radio buttons share a group box, so an unchecked 重新排课 means 继续排课.
    o.rebuild = Opt1->isChecked();
    o.saveLog = Chk->isChecked();
    o.ignoreTeacher = chkJs->isChecked();
    o.ignoreCourse = chkKc->isChecked();
    o.ignorePlan = chkJh->isChecked();
    o.ignoreClass = chkbj->isChecked();
    o.ignoreDayLimit = chkLp->isChecked();
    o.ignoreMaxClasses = chkMax->isChecked();
    return o;
}

namespace {
// The current model's id; "" (the reason told) when there is none.
QString modelId() {
    const sys::Result<school::Model> model = CurrentModelTold(false, ui::WarnTitle);
    return model ? model.value().id : QString();
}
} // namespace

void frmAuto::cmdFind_Click() {
    db::Recordset rs;
    const QString xnId = modelId();
    if (xnId.isEmpty()) return;
    // A failed query is reported by the guard, and the range dialog is then not opened.
    if (!ui::Guard([&] { rs = Cnn.Query(RangeSnapshotSql(), {xnId}); }, ui::WarnTitle, ui::vbInformation))
        return;
    frmFind& f = ui::Instance<frmFind>();
    f.S_W->SetRs(rs);
    f.S_W->IniWhere();
    ui::ShowModal(&f);
    // The range changes only when the dialog ends with DlgOk set; otherwise the previous
    // RangeWhere stays.
    if (DlgOk) State.RangeWhere = FindWhere;
}

void frmAuto::cmdRz_Click() {
    OpenFileOrSay(RunLogPath(), QStringLiteral("日志读取失败，可能您还未生成日志"));
}

void frmAuto::cmdClear_Click() {
    // Asks first, so declining touches neither the model lookup nor the database.
    if (!ui::AskBeforeLoss(
            QStringLiteral(
                "您当前要清除课程表，这样，库中的所有本学年，您选定的课程表将永久被删除，真的要这样做么？"),
            ui::vbQuestion))
        return;
    const QString xnId = modelId();
    if (xnId.isEmpty()) return;
    // Deletes only within State.RangeWhere. The success message appears only when the guard
    // reports no failure.
    if (!ui::Guard([&] { ClearTimetable(Cnn, xnId, State.RangeWhere); }, ui::WarnTitle, ui::vbInformation))
        return;
    ui::MsgBox(QStringLiteral("删除完成!"), ui::vbInformation, QStringLiteral("提示"));
}

void frmAuto::Cmdok_Click() {
    // The run processes events, so a second click on 开始排课 can arrive during a run; it is ignored
    // here.
    if (running_) return;
    const QString xnId = modelId();
    if (xnId.isEmpty()) return;
    // Set before the wait, so closing is refused during the wait as well.
    running_ = true;
    State.IsIdle = false;
    SetControls(false);
    // SetControls(false) has just enabled 终止排课, so it is turned off again for the wait. Only a
    // later SetControls call, such as the run's through WindowReport, turns it back on.
    cmdStop->setEnabled(false);
    {
        // the half-second pause before the run, the window staying responsive
        QEventLoop pause;
        QTimer::singleShot(WaitMs, &pause, &QEventLoop::quit);
        pause.exec();
    }
    if (RunStartHook) RunStartHook();
    RunInputs in;
    in.xnId = xnId;
    in.xn = S_Xn;
    in.xq = S_Xq;
    in.name = S_PkName;
    in.where = State.RangeWhere;
    in.options = options();
    in.mode = Mode;
    SysRandom random;
    // On any exception the window goes back to idle with its controls enabled, and the exception
    // is then rethrown, so a failing run does not leave the window locked.
    try {
        RunSchedule(Cnn, in, State, *report_, random);
    } catch (...) {
        report_->Flush();
        running_ = false;
        State.IsIdle = true;
        SetControls(true);
        throw;
    }
    // A last flush shows lines added in the final 30 ms, which ProcessEvents may have skipped. On
    // this path the controls stay as the run last set them.
    report_->Flush();
    running_ = false;
}

void frmAuto::cmdStop_Click() {
    // Only sets State.IsIdle; nothing here interrupts the run directly.
    State.IsIdle = true;
}

void frmAuto::closeEvent(QCloseEvent* e) {
    // While running_ is set every close is refused. The title bar button, 关闭 and Escape all come
    // through here.
    if (running_) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void frmAuto::keyPressEvent(QKeyEvent* e) {
    // Escape follows 关闭: it closes only while that button is enabled and is consumed either way.
    if (e->key() == Qt::Key_Escape) {
        if (cmdQuit->isEnabled()) close();
        return;
    }
    QWidget::keyPressEvent(e);
}
