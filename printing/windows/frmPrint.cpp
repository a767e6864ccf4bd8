/*
 * Drives the 课表打印 window: class and teacher combined-timetable pages inherited from
 * ClassTeacherWindow, and two statistics pages bound here. Changing tab refills the shown page's
 * list through refillPage. The combined-timetable buttons first read the current model's period
 * counts through GetKjs, then pass the checked ids with the model and counts to the class or
 * teacher view. The statistics buttons read the model directly and pass the checked ids to the
 * statistics views. Every view fills its page's sheet and reports on the shared progress bar.
 */
#include "printing/windows/frmPrint.h"

#include "shell/Globals.h"
#include "shell/windows/WindowCommands.h"
#include "printing/StatSheets.h"
#include "ui/Guard.h"
#include "ui/MsgBox.h"

using namespace printing;

namespace {

const QString kNoClass = QStringLiteral("至少选择一个班级");
const QString kNoTeacher = QStringLiteral("至少选择一个教师");
} // namespace

frmPrint::frmPrint()
    : ClassTeacherWindow(
          QStringLiteral("frmPrint"), QStringLiteral("课表打印"),
          {{QStringLiteral("班级综合课表"), QStringLiteral("选择班级"), QStringLiteral("班级")},
           {QStringLiteral("教师综合课表"), QStringLiteral("选择教师"), QStringLiteral("教师")},
           {QStringLiteral("教师课时统计"), QStringLiteral("选择教师"), QStringLiteral("教师")},
           {QStringLiteral("班级课时统计"), QStringLiteral("选择班级"), QStringLiteral("班级")}},
          0, 1) {
    // BindPage takes the show, output and close buttons in that order, so NiceButton1 becomes page
    // 2's 显示数据 button and BtnJsTjShow its 结果输出 button; page 3 binds NiceButton2 the same way.
    BindPage(page(2), Label1, LstJsTj, ChkJsTj, NiceButton1, BtnJsTjShow, BtnJsTjClose, SpdJsTj);
    BindPage(page(3), Label2, LstBjTj, ChkBjTj, NiceButton2, BtnBjTjRes, BtnBjTjClose, SpdBjTj);
    LstXzBj->setObjectName(QStringLiteral("LstXzBj"));
    LstXzJs->setObjectName(QStringLiteral("LstXzJs"));
    LstJsTj->setObjectName(QStringLiteral("LstJsTj"));
    LstBjTj->setObjectName(QStringLiteral("LstBjTj"));
    ui::OnSignal(BtnBjShow, &QPushButton::clicked, this, [this] { BtnBjShow_Click(); });
    ui::OnSignal(BtnJsShow, &QPushButton::clicked, this, [this] { BtnJsShow_Click(); });
    ui::OnSignal(NiceButton1, &QPushButton::clicked, this, [this] { NiceButton1_Click(); });
    ui::OnSignal(NiceButton2, &QPushButton::clicked, this, [this] { NiceButton2_Click(); });
}

void frmPrint::SSTab1_Click(int PreviousTab) {
    Q_UNUSED(PreviousTab);
    const int p = SSTab1->currentIndex();
    if (p < 0 || p > 3) return;
    // Pages 0 and 3 list classes; pages 1 and 2 list teachers.
    refillPage(p, p == 0 || p == 3);
}

bool frmPrint::GetKjs() {
    const sys::Result<school::Model> model = CurrentModelTold(true);
    if (!model) return false;
    // shown_ and the four counts are stored before the weekday test, so they hold this model's
    // values even when false is returned.
    shown_ = ModelInfo{model.value().id, S_Xn, S_Xq};
    const PeriodCounts c = counts_ = printing::GetKjs(model.value().week.value());
    SwMax = c.swMax;
    XwMax = c.xwMax;
    WsMax = c.wsMax;
    Kjs = c.kjs;
    if (!c.hasWeekdays) {
        ui::MsgBox(QStringLiteral("您可能还未设置上课时间"), ui::vbInformation, QStringLiteral("提示"));
        return false;
    }
    return true;
}

void frmPrint::showCombined(bool classes) {
    // GetKjs has already told the user why when it returns false.
    if (!GetKjs()) return;
    if (Kjs <= 0) return; // no period on any day: nothing to lay out
    QStringList& sel = classes ? BjSel : JsSel;
    // sel aliases BjSel or JsSel, so the checked ids land in the window value that the view then
    // receives.
    sel = CheckedIds(classes ? LstXzBj : LstXzJs);
    if (sel.isEmpty()) {
        tellNothingChecked(classes ? kNoClass : kNoTeacher);
        return;
    }
    if (classes)
        ViewBjZhKb(Cnn, SpdBj->ActiveSheet(), shown_, counts_, BjSel, Bar);
    else
        ViewJsZhKb(Cnn, SpdJs->ActiveSheet(), shown_, counts_, JsSel, Bar);
}

void frmPrint::showStatistics(bool classes) {
    ui::ListView* list = classes ? LstBjTj : LstJsTj;
    const QStringList ids = CheckedIds(list);
    // TjWhere is built from the page's id column, bj_id for classes and js_id for teachers, before
    // the empty check.
    TjWhere = printing::TjWhere(classes ? QStringLiteral("bj_id") : QStringLiteral("js_id"));
    // Both statistics pages keep their checked ids in JsSel, and that is the list either view
    // receives.
    JsSel = ids;
    if (ids.isEmpty()) {
        tellNothingChecked(classes ? kNoClass : kNoTeacher);
        return;
    }
    const sys::Result<school::Model> model = CurrentModelTold(false);
    if (!model) return;
    // Unlike the combined pages, no period counts are read here; the view gets only the model id,
    // S_Xn and S_Xq.
    const ModelInfo m{model.value().id, S_Xn, S_Xq};
    if (classes)
        ViewBjTj(Cnn, SpdBjTj->ActiveSheet(), m, JsSel, Bar);
    else
        ViewJsTj(Cnn, SpdJsTj->ActiveSheet(), m, JsSel, Bar);
}

void frmPrint::BtnBjShow_Click() {
    showCombined(true);
}
void frmPrint::BtnJsShow_Click() {
    showCombined(false);
}
void frmPrint::NiceButton1_Click() {
    showStatistics(false);
}
void frmPrint::NiceButton2_Click() {
    showStatistics(true);
}
