#include "frmDocPrint.h"

#include "Globals.h"
#include "LstSearch.h"
#include "ui/Guard.h"
#include "ui/MsgBox.h"

#include <QCloseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace printing;

frmDocPrint::frmDocPrint() {
    setObjectName(QStringLiteral("frmDocPrint"));
    setWindowTitle(QStringLiteral("分类打印"));
    auto* lay = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    PBar = new QProgressBar(this);
    PBar->setTextVisible(false);
    PBar->setMaximumHeight(14);
    lay->addWidget(SSTab1, 1);
    lay->addWidget(PBar);
    BindProgress(Bar, PBar);

    pages_[0] = AddPrintPage(SSTab1, QStringLiteral("按课程打印"), QStringLiteral("选择课程"), QStringLiteral("课程名"), this);
    pages_[1] = AddPrintPage(SSTab1, QStringLiteral("按教师分类打印"), QStringLiteral("选择教师"), QStringLiteral("教师"), this);
    pages_[2] = AddPrintPage(SSTab1, QStringLiteral("按班级分类打印"), QStringLiteral("选择班级"), QStringLiteral("班级"), this);

    auto bind = [](const PrintPage& p, QLabel*& lab, ui::ListView*& lst, QCheckBox*& chk, QPushButton*& show,
                   QPushButton*& res, QPushButton*& close, sheet::SheetView*& spd) {
        lab = p.label;
        lst = p.list;
        chk = p.checkAll;
        show = p.show;
        res = p.output;
        close = p.close;
        spd = p.sheet;
    };
    bind(pages_[0], Label1, LstXzKc, ChkAllKc, BtnKcShow, BtnKcRes, BtnKcClose, SpdKc);
    bind(pages_[1], LabJs, LstXzJs, ChkAllJs, BtnJsShow, BtnJsRes, BtnJsClose, SpdJs);
    bind(pages_[2], LabBj, LstXzBj, ChkAllBj, BtnBjShow, BtnBjRes, BtnBjClose, SpdBj);

    for (ui::ListView* l : {LstXzKc, LstXzJs, LstXzBj})
        ui::OnSignal(l, &ui::ListView::ColumnClick, this, [l](int column) { LstSort(l, column); });
    ui::OnSignal(BtnKcShow, &QPushButton::clicked, this, [this] { BtnKcShow_Click(); });
    ui::OnSignal(BtnJsShow, &QPushButton::clicked, this, [this] { BtnJsShow_Click(); });
    ui::OnSignal(BtnBjShow, &QPushButton::clicked, this, [this] { BtnBjShow_Click(); });
    ui::OnSignal(SSTab1, &QTabWidget::currentChanged, this, [this](int) {
        const int prev = shownTab_;
        shownTab_ = SSTab1->currentIndex();
        SSTab1_Click(prev);
    });
    resize(PrintWindowSize(this));
}

void frmDocPrint::SetPage(int page) {
    const QSignalBlocker block(SSTab1);
    SSTab1->setCurrentIndex(page);
    shownTab_ = SSTab1->currentIndex();
}

void frmDocPrint::SSTab1_Click(int PreviousTab) {
    Q_UNUSED(PreviousTab);
    const int p = SSTab1->currentIndex();
    if (p < 0 || p > 2) return;
    const PrintPage& page = pages_[p];
    if (p == 0) {
        ShowKc();
    } else {
        FillList(page.list, ReadList(Cnn, p == 2 ? ClassListQuery() : TeacherListQuery(), XnId));
        page.checkAll->setChecked(false);
    }
    page.sheet->ActiveSheet().Clear();
}

void frmDocPrint::ShowKc() {
    LstXzKc->ClearItems();
    for (const CourseItem& c : CourseList(Cnn, S_Xn, S_Xq, S_PkName)) LstXzKc->AddItem(c.text, c.name);
}

void frmDocPrint::GetKcName(ui::ListView* list) {
    KcSel.clear();
    for (const ListEntry& e : ListEntries(list))
        if (e.checked) KcSel << e.text;
    KcSel << QString();
}

void frmDocPrint::BtnKcShow_Click() {
    GetKcName(LstXzKc);
    std::vector<CourseItem> courses;
    for (const ListEntry& e : ListEntries(LstXzKc))
        if (e.checked && !e.text.isEmpty()) courses.push_back(CourseItem{e.text, e.id});
    if (courses.empty()) {
        ui::MsgBox(QStringLiteral("至少选择一个课程"), ui::vbCritical, QStringLiteral("警告"));
        return;
    }
    ViewKc(Cnn, SpdKc->ActiveSheet(), XnId, courses, Bar);
}

void frmDocPrint::showBlocks(bool classes) {
    ui::ListView* list = classes ? LstXzBj : LstXzJs;
    if (list->CheckedItems().isEmpty()) {
        ui::MsgBox(classes ? QStringLiteral("至少选择一个班级") : QStringLiteral("至少选择一个教师"), ui::vbCritical,
                   QStringLiteral("警告"));
        return;
    }
    sheet::Sheet& s = (classes ? SpdBj : SpdJs)->ActiveSheet();
    const BlockFill r = classes ? ViewBj(Cnn, s, XnId, ListEntries(list), Bar)
                                : ViewJs(Cnn, s, XnId, ListEntries(list), Bar);
    if (r == BlockFill::NoWeekdays)
        ui::MsgBox(QStringLiteral("您还未设置上课日期"), ui::vbInformation, QStringLiteral("提示"));
}

void frmDocPrint::BtnJsShow_Click() { showBlocks(false); }
void frmDocPrint::BtnBjShow_Click() { showBlocks(true); }

void frmDocPrint::closeEvent(QCloseEvent* e) {
    e->accept();
    deleteLater();
}
