/*
 * Builds the 基本设置 window's two tabs, moves their widgets to and from week::Week and week::Expect,
 * and loads or saves them for the model shown. The constructor lays everything out with the
 * proposed defaults and then calls loadModel. loadModel runs reload, which resets to those
 * defaults, shows the names, and calls LoadRq and then loadExpect. Each tab is its own part of
 * editState (kWeekPart, kExpectPart), so saving one tab marks only that part saved. 确定 saves only
 * the tab shown, after showsCurrentModel confirms the model.
 */
#include "constraints/windows/frmJbSz.h"

#include "shell/Globals.h"
#include "school/Model.h"
#include "school/Week.h"
#include "ui/Keys.h"

#include <QCloseEvent>
#include <QEvent>

using ui::Place;

namespace {
// kRowTop is the twip top of the first weekday row in each group box, and each later day sits
// kRowStep lower. For example, day 3 (i = 2) is at 330 + 2 × 420 = 1170 twips.
constexpr int kRowTop = 330, kRowStep = 420;
// the parts of what the user changes (editState): the week, the expectations
constexpr int kWeekPart = 0, kExpectPart = 1;
} // namespace

frmJbSz::frmJbSz() {
    setObjectName(QStringLiteral("frmJbSz"));
    setWindowTitle(QStringLiteral("基本设置"));
    setFixedSize(ui::Tw(9300), ui::Tw(5160));
    SSTab1 = Place(new QTabWidget(this), "SSTab1", 120, 120, 9060, 4260);
    auto* p0 = new QWidget(SSTab1);
    auto* p1 = new QWidget(SSTab1);
    buildDays(p0);
    buildExpect(p1);
    SSTab1->addTab(p0, QStringLiteral("上课日期设置"));
    SSTab1->addTab(p1, QStringLiteral("期望条件"));
    Cmdok = Place(new QPushButton(QStringLiteral("确定"), this), "Cmdok", 6360, 4530, 1200, 420);
    cmdClose = Place(new QPushButton(QStringLiteral("取消"), this), "cmdClose", 7800, 4530, 1200, 420);

    connect(Cmdok, &QPushButton::clicked, this, [this] { Cmdok_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    ui::SetDefaultButton(this, Cmdok); // Enter in a page's last box saves it
    BindTabs(SSTab1);
    // The load runs last because reload and editState read every widget, and it runs under
    // ui::Guard as the handlers do.
    ui::Guard([this] { loadModel(); });
}

QWidget* frmJbSz::StartControl() const {
    // Tab 0 starts at 星期一's check box. Tab 1 starts at the checked 理科 option, or at the first
    // option when none is checked.
    if (SSTab1->currentIndex() == 0) return chkRq[0];
    for (QRadioButton* o : OptLk)
        if (o->isChecked()) return o;
    return OptLk[0];
}

void frmJbSz::buildDays(QWidget* page) {
    // Each row pairs a caption with a value label that showNames fills. Pointers to the member
    // fields let one loop create and store both.
    struct L {
        QLabel** caption;
        const char* captionName;
        const char* text;
        QLabel** value;
        const char* valueName;
    } rows[] = {{&Label1, "Label1", "学    年:", &LblXn, "LblXn"},
                {&Label2, "Label2", "学    期:", &LblXq, "LblXq"},
                {&Label5, "Label5", "排课名称:", &LblName, "LblName"},
                {&Label3, "Label3", "开学时间", &Labstart, "Labstart"},
                {&Label4, "Label4", "放假时间", &LabEnd, "LabEnd"}};
    int top = 300;
    for (const L& r : rows) {
        *r.caption = Place(new QLabel(QString::fromUtf8(r.text), page), r.captionName, 180, top, 1100, 270);
        *r.value = Place(new QLabel(page), r.valueName, 1300, top, 1900, 270);
        // Rows are 480 twips apart, so after five rows top is 300 + 5 × 480 = 2700 and Lab sits at
        // 2820.
        top += 480;
    }
    Lab = Place(new QLabel(QStringLiteral("提取状态"), page), "Lab", 180, top + 120, 3000, 270);

    Frame1 = Place(new QGroupBox(QStringLiteral("选择上课日期"), page), "Frame1", 3300, 90, 1500, 3600);
    Frame2 = Place(new QGroupBox(QStringLiteral("上午节数 "), page), "Frame2", 4860, 90, 1300, 3600);
    Frame3 = Place(new QGroupBox(QStringLiteral("下午节数"), page), "Frame3", 6220, 90, 1300, 3600);
    Frame6 = Place(new QGroupBox(QStringLiteral("晚上节数"), page), "Frame6", 7580, 90, 1300, 3600);
    for (int i = 0; i < school::kDaysOfWeek; ++i) {
        const int t = kRowTop + i * kRowStep;
        chkRq[i] = Place(new QCheckBox(school::WeekdayName(i + 1), Frame1), "chkRq", 240, t, 1140, 300);
        chkRq[i]->setProperty("Index", i);
        // Tag holds the weekday number counted from 1, as WeekdayName(i + 1) does.
        chkRq[i]->setProperty("Tag", QString::number(i + 1));
        auto box = [&](QGroupBox* f, const char* name) {
            // All seven boxes of a group share one object name and are made in day order, so
            // Tell's "txtSw(i)" focus finds the box of day i. The box sits 15 twips above the
            // check box's top.
            auto* e = Place(new QLineEdit(f), name, 240, t - 15, 820, 330);
            e->setProperty("Index", i);
            e->setAlignment(Qt::AlignCenter);
            return e;
        };
        txtSw[i] = box(Frame2, "txtSw");
        txtXw[i] = box(Frame3, "txtXw");
        txtWs[i] = box(Frame6, "txtWs");
    }
    // The grid starts on the proposed week, which reload shows again before each load.
    showWeek(week::ProposedWeek());
}

void frmJbSz::buildExpect(QWidget* page) {
    Frame7 = Place(new QGroupBox(QStringLiteral("理科课程"), page), "Frame7", 360, 240, 3900, 1800);
    Frame5 = Place(new QGroupBox(QStringLiteral("文科课程"), page), "Frame5", 4680, 240, 3900, 1800);
    for (int i = 0; i < 3; ++i) {
        // Both groups use the same choice texts. The option chosen is matched by text, not by
        // index, in shownExpect and showExpect.
        OptLk[i] = Place(new QRadioButton(week::kPlacementChoices[i], Frame7), "OptLk", 360, 360 + i * 450,
                         3300, 330);
        OptWk[i] = Place(new QRadioButton(week::kPlacementChoices[i], Frame5), "OptWk", 360, 360 + i * 450,
                         3300, 330);
        OptLk[i]->setProperty("Index", i);
        OptWk[i]->setProperty("Index", i);
    }
    Chk[0] =
        Place(new QCheckBox(QStringLiteral("同班级同课程尽量隔天安排"), page), "Chk", 480, 2280, 4200, 330);
    Chk[1] =
        Place(new QCheckBox(QStringLiteral("连排课程不能上、下午安排"), page), "Chk", 480, 2730, 4200, 330);
    Chk[0]->setProperty("Index", 0);
    Chk[1]->setProperty("Index", 1);
    Label7 =
        Place(new QLabel(QStringLiteral("教师一天内不能安排超过"), page), "Label7", 480, 3240, 3000, 300);
    txtJs = Place(new QLineEdit(page), "txtJs", 3500, 3200, 700, 330);
    txtJs->setAlignment(Qt::AlignCenter);
    Label6 = Place(new QLabel(QStringLiteral("节"), page), "Label6", 4300, 3240, 400, 300);
    showExpect(week::Expect()); // the proposed expectations
}

week::Week frmJbSz::shownWeek() const {
    week::Week w;
    for (int i = 0; i < school::kDaysOfWeek; ++i)
        w[i] = {chkRq[i]->isChecked(), txtSw[i]->text(), txtXw[i]->text(), txtWs[i]->text()};
    return w;
}

void frmJbSz::showWeek(const week::Week& w) {
    for (int i = 0; i < school::kDaysOfWeek; ++i) {
        chkRq[i]->setChecked(w[i].taught);
        txtSw[i]->setText(w[i].sw);
        txtXw[i]->setText(w[i].xw);
        txtWs[i]->setText(w[i].ws);
    }
}

week::Expect frmJbSz::shownExpect() const {
    week::Expect e;
    // Both are emptied so that with no option checked they stay empty rather than keeping a
    // default.
    e.like.clear();
    e.wenke.clear();
    for (int i = 0; i < 3; ++i) {
        if (OptLk[i]->isChecked()) e.like = OptLk[i]->text();
        if (OptWk[i]->isChecked()) e.wenke = OptWk[i]->text();
    }
    e.getian = Chk[0]->isChecked();
    e.lianpai = Chk[1]->isChecked();
    e.jieshu = txtJs->text();
    return e;
}

void frmJbSz::showExpect(const week::Expect& e) {
    txtJs->setText(e.jieshu);
    Chk[0]->setChecked(e.getian);
    Chk[1]->setChecked(e.lianpai);
    for (int i = 0; i < 3; ++i) {
        // A stored text that matches no option leaves the option checked earlier as it is.
        if (OptLk[i]->text() == e.like) OptLk[i]->setChecked(true);
        if (OptWk[i]->text() == e.wenke) OptWk[i]->setChecked(true);
    }
}

// Example: a taught Monday with 4, 4 and 2 periods encodes as "1/4/4/2". The seven day lines
// joined by newlines form part 0, and the five expectation values form part 1.
QStringList frmJbSz::editState() const {
    QStringList days;
    for (const week::DayLine& l : shownWeek())
        days << QStringList{l.taught ? QStringLiteral("1") : QStringLiteral("0"), l.sw, l.xw, l.ws}.join(
            QLatin1Char('/'));
    const week::Expect e = shownExpect();
    const QString expect = QStringList{e.like, e.wenke, e.getian ? QStringLiteral("1") : QStringLiteral("0"),
                                       e.lianpai ? QStringLiteral("1") : QStringLiteral("0"), e.jieshu}
                               .join(QLatin1Char('\n'));
    // The list starts as two empty strings, indexed by the part constants.
    QStringList s(2);
    s[kWeekPart] = days.join(QLatin1Char('\n'));
    s[kExpectPart] = expect;
    return s;
}

void frmJbSz::showNames(const school::Model& model) {
    LblXn->setText(model.key.xn);
    LblXq->setText(model.key.xq);
    LblName->setText(model.key.name);
    Labstart->setText(model.kxsj);
    LabEnd->setText(model.fjsj);
}

void frmJbSz::reload() {
    // Defaults are shown first, so whatever a failed read leaves on screen is the proposed values,
    // not those of the previous model.
    showWeek(week::ProposedWeek());
    showExpect(week::Expect());
    // the current names, also when they find no model
    const sys::Result<school::Model> model = CurrentModel();
    // Without a model, an empty Model carrying the current key still shows the three names, with
    // empty dates.
    showNames(model ? model.value() : school::Model{{}, CurrentModelKey(), {}, {}, {}});
    // The week loads first. loadExpect throws when no model is shown, and that exception leaves
    // loadModel after the week part has loaded.
    LoadRq();
    loadExpect();
}

void frmJbSz::LoadRq() {
    // the stored week, or why it cannot be shown (then the grid keeps what it
    // shows, to be saved anew)
    const sys::Result<school::WeekShape> stored = modelWeek();
    // (a model not found is told by the expectations' load)
    if (!ShownModelId().isEmpty() && !stored) ui::MsgBox(stored.message(), ui::vbInformation, kit::kWarn);
    QPalette p = Lab->palette();
    // A failed read, or a stored week with no teaching day, shows 提取失败 in red. Otherwise 提取完成 is
    // shown in the highlight colour.
    if (!stored || stored.value().TeachingDays() == 0) {
        Lab->setText(QStringLiteral("提取失败"));
        p.setColor(QPalette::WindowText, QColor(255, 0, 0));
    } else {
        Lab->setText(QStringLiteral("提取完成"));
        p.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
    }
    Lab->setPalette(p);
    // Stored values are applied over the grid as shown, so after a failed read the grid keeps its
    // values for a new save.
    week::Week w = shownWeek();
    if (stored) week::ApplyStored(w, stored.value());
    showWeek(w);
    // The part is marked saved even after a failed read, so the grid shown does not count as a
    // change.
    markSaved(kWeekPart);
}

void frmJbSz::loadExpect() {
    const sys::Result<QString> model = shownModel();
    // The error propagates to the caller's ui::Guard, or out of loadModel when reload calls this.
    if (!model) throw std::runtime_error(model.message().toStdString());
    const std::optional<week::Expect> e = week::ReadExpect(Cnn, model.value());
    if (!e) return; // the tab keeps what it shows
    showExpect(*e);
    markSaved(kExpectPart);
}

void frmJbSz::SSTab1_Click(int PreviousTab) {
    Q_UNUSED(PreviousTab);
    ui::Guard([this] {
        if (Follow()) return;       // the new model is loaded whole
        if (keepsChanges()) return; // nothing of the old model is read over what was kept
        // Only tab 1 reads its stored expectations again.
        if (SSTab1->currentIndex() == 1) loadExpect();
    });
}

void frmJbSz::Cmdok_Click() {
    ui::Guard([this] {
        // When this returns false, showsCurrentModel has already told the user why.
        if (!showsCurrentModel()) return;
        if (SSTab1->currentIndex() == 0)
            saveDays();
        else
            saveExpect();
    });
}

void frmJbSz::saveDays() {
    const sys::Status saved = week::SaveWeek(Cnn, modelToSave(), shownWeek());
    kit::Tell(this, saved, ui::vbInformation);
    // After a save, LoadRq reads the week back, refreshes the status label and marks the week part
    // saved.
    if (saved.ok()) LoadRq();
}

void frmJbSz::saveExpect() {
    const sys::Status saved = week::SaveExpect(Cnn, modelToSave(), shownExpect());
    // Only the expectations part is marked, so unsaved changes on the week tab still count as
    // unsaved.
    if (saved.ok()) markSaved(kExpectPart);
    kit::Tell(this, saved, ui::vbInformation);
}
