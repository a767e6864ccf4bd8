/*
 * Drives the 分类打印 window: a course page bound here, plus the teacher and class pages it inherits,
 * each with a check list that sorts on a heading click. Changing tab refreshes the page shown. The
 * course page refills from the course query and keeps its 全部选中 state. The other two pages go
 * through refillPage. Each 显示数据 button collects the checked entries and stops with
 * tellNothingChecked when none are checked. Otherwise it asks for the current model and hands the
 * entries, the model id and the shared progress bar to the matching view function, which fills the
 * page's sheet.
 */
#include "printing/windows/frmDocPrint.h"

#include "shell/Globals.h"
#include "shell/windows/WindowCommands.h"
#include "masterdata/windows/LstSearch.h"
#include "ui/Guard.h"
#include "ui/MsgBox.h"

using namespace printing;

frmDocPrint::frmDocPrint()
    : ClassTeacherWindow(
          QStringLiteral("frmDocPrint"), QStringLiteral("分类打印"),
          {{QStringLiteral("按课程打印"), QStringLiteral("选择课程"), QStringLiteral("课程名")},
           {QStringLiteral("按教师分类打印"), QStringLiteral("选择教师"), QStringLiteral("教师")},
           {QStringLiteral("按班级分类打印"), QStringLiteral("选择班级"), QStringLiteral("班级")}},
          2, 1) {
    // Page 0 is the course page; the base class binds pages 1 (teachers) and 2 (classes) from the
    // constructor's last two arguments.
    BindPage(page(0), Label1, LstXzKc, ChkAllKc, BtnKcShow, BtnKcRes, BtnKcClose, SpdKc);
    // these lists sort on a click on their heading, and stay sorted
    for (ui::ListView* l : {LstXzKc, LstXzJs, LstXzBj})
        SortOnHeadingClick(l);
    ui::OnSignal(BtnKcShow, &QPushButton::clicked, this, [this] { BtnKcShow_Click(); });
    ui::OnSignal(BtnJsShow, &QPushButton::clicked, this, [this] { BtnJsShow_Click(); });
    ui::OnSignal(BtnBjShow, &QPushButton::clicked, this, [this] { BtnBjShow_Click(); });
}

void frmDocPrint::SSTab1_Click(int PreviousTab) {
    Q_UNUSED(PreviousTab);
    const int p = SSTab1->currentIndex();
    if (p < 0 || p > 2) return;
    if (p == 0) {
        ShowKc(); // 全部选中 keeps its value on this page
        SpdKc->ActiveSheet().Clear();
    } else {
        // Page 2 is the class page, so p == 2 selects classes.
        refillPage(p, p == 2);
    }
}

void frmDocPrint::ShowKc() {
    LstXzKc->ClearItems();
    const sys::Result<std::vector<CourseItem>> courses = CourseList(Cnn, {S_Xn, S_Xq, S_PkName});
    if (!courses) {
        // On a failed query no model id is passed, and the query's own message is shown instead.
        noteNoTimetable(0, QString());
        ui::MsgBox(courses.message(), ui::vbInformation, QStringLiteral("提示"));
        return;
    }
    for (const CourseItem& c : courses.value())
        LstXzKc->AddItem(c.text, c.name);
    // With an empty list the current model's id is passed when it can be read, so the note can
    // speak for that model; if it cannot be read, no id is passed.
    if (courses.value().empty()) {
        const sys::Result<school::Model> model = CurrentModel();
        noteNoTimetable(0, model ? model.value().id : QString());
    } else {
        noteNoTimetable(0, QString());
    }
}

void frmDocPrint::GetKcName(ui::ListView* list) {
    KcSel.clear();
    for (const ListEntry& e : ListEntries(list))
        if (e.checked) KcSel << e.text;
    // The trailing empty element is always appended, so KcSel is never empty, even with nothing
    // checked.
    KcSel << QString();
}

void frmDocPrint::BtnKcShow_Click() {
    GetKcName(LstXzKc);
    std::vector<CourseItem> courses;
    for (const ListEntry& e : ListEntries(LstXzKc))
        if (e.checked && !e.text.isEmpty()) courses.push_back(CourseItem{e.text, e.id});
    if (courses.empty()) {
        tellNothingChecked(QStringLiteral("至少选择一个课程"));
        return;
    }
    const sys::Result<school::Model> model = CurrentModelTold(false);
    if (!model) return;
    ViewKc(Cnn, SpdKc->ActiveSheet(), model.value().id, courses, Bar);
}

void frmDocPrint::showBlocks(bool classes) {
    ui::ListView* list = classes ? LstXzBj : LstXzJs;
    // Only this emptiness test uses the checked items; the view receives every entry together with
    // its checked state.
    if (list->CheckedItems().isEmpty()) {
        tellNothingChecked(classes ? QStringLiteral("至少选择一个班级") : QStringLiteral("至少选择一个教师"));
        return;
    }
    const sys::Result<school::Model> model = CurrentModelTold(false);
    if (!model) return;
    const QString& xnId = model.value().id;
    sheet::Sheet& s = (classes ? SpdBj : SpdJs)->ActiveSheet();
    const sys::Status r =
        classes ? ViewBj(Cnn, s, xnId, ListEntries(list), Bar) : ViewJs(Cnn, s, xnId, ListEntries(list), Bar);
    if (!r.ok()) ui::MsgBox(r.message(), ui::vbInformation, QStringLiteral("提示"));
}

void frmDocPrint::BtnJsShow_Click() {
    showBlocks(false);
}
void frmDocPrint::BtnBjShow_Click() {
    showBlocks(true);
}
