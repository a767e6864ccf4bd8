/*
 * Builds and wires the tabbed print windows. AddPrintPage creates one tab: on the left a check
 * list with a hidden no-timetable note laid over its viewport, a select-all box and three buttons,
 * and a sheet view filling the rest; BindPage copies those widget pointers into the named members
 * a subclass uses. FillList, ListEntries and CheckedIds move items between the list widget and
 * ListEntry vectors. PrintWindow holds the pages and a progress bar driven by its Progress model
 * through BindProgress; refillPage reloads a page's list from the current model and resets its
 * sheet, and a closed window deletes itself.
 */
#include "printing/windows/PrintPage.h"

#include "shell/Globals.h"
#include "shell/windows/WindowCommands.h"
#include "shell/windows/ListFill.h"
#include "ui/Guard.h"
#include "ui/MsgBox.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace printing {

PrintPage AddPrintPage(QTabWidget* tabs, const QString& caption, const QString& labelText,
                       const QString& listHeading, QWidget* window) {
    PrintPage p;
    // Every widget of the tab is parented to page, so Qt deletes them all with it.
    auto* page = new QWidget(tabs);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(6, 6, 6, 6);

    auto* side = new QVBoxLayout();
    p.label = new QLabel(labelText, page);
    p.list = new ui::ListView(page);
    p.list->SetCheckboxes(true);
    p.list->AddColumn(listHeading, 200);
    p.list->header()->setStretchLastSection(true);
    // The note lives on the list's viewport in its own layout, so once shown it fills the list's
    // area; it stays hidden until noteNoTimetable decides.
    p.note = new QLabel(NoTimetableText(), p.list->viewport());
    p.note->setWordWrap(true);
    p.note->setAlignment(Qt::AlignCenter);
    p.note->setMargin(8);
    auto* over = new QVBoxLayout(p.list->viewport());
    over->setContentsMargins(0, 0, 0, 0);
    over->addWidget(p.note);
    p.note->hide();
    p.checkAll = new QCheckBox(QStringLiteral("全部选中"), page);
    p.show = new QPushButton(QStringLiteral("显示数据"), page);
    p.output = new QPushButton(QStringLiteral("结果输出"), page);
    p.close = new QPushButton(QStringLiteral("退出"), page);
    side->addWidget(p.label);
    side->addWidget(p.list, 1);
    side->addWidget(p.checkAll);
    side->addWidget(p.show);
    side->addWidget(p.output);
    side->addWidget(p.close);

    auto* sideBox = new QWidget(page);
    sideBox->setLayout(side);
    side->setContentsMargins(0, 0, 0, 0);
    // The side column keeps a fixed 230 px while the sheet view takes the stretch.
    sideBox->setFixedWidth(230);
    row->addWidget(sideBox);

    p.sheet = new sheet::SheetView(page);
    row->addWidget(p.sheet, 1);
    tabs->addTab(page, caption);

    ui::ListView* list = p.list;
    // The lambdas capture copies of the widget pointers because p is a local returned by value.
    ui::OnSignal(p.checkAll, &QCheckBox::toggled, list, [list](bool on) { CheckAllItems(on ? 1 : 0, list); });
    sheet::SheetView* view = p.sheet;
    ui::OnSignal(p.output, &QPushButton::clicked, view, [view] { view->Export(); });
    ui::OnSignal(p.close, &QPushButton::clicked, window, [window] { window->close(); });
    return p;
}

// The out-parameters are references to pointers, so the caller's member pointers are set in place.
void BindPage(const PrintPage& p, QLabel*& label, ui::ListView*& list, QCheckBox*& checkAll,
              QPushButton*& show, QPushButton*& output, QPushButton*& close, sheet::SheetView*& sheet) {
    label = p.label;
    list = p.list;
    checkAll = p.checkAll;
    show = p.show;
    output = p.output;
    close = p.close;
    sheet = p.sheet;
}

void FillList(ui::ListView* list, const std::vector<ListEntry>& entries) {
    // Each item's label is the entry's text and its tag the id, which ListEntries reads back with
    // TagText.
    list->ClearItems();
    for (const ListEntry& e : entries)
        list->AddItem(e.text, e.id);
}

std::vector<ListEntry> ListEntries(const ui::ListView* list) {
    std::vector<ListEntry> out;
    for (int i = 0; i < list->Count(); ++i) {
        const ui::ListItem* it = list->Item(i);
        // The checked state comes from the widget at read time, in list order.
        out.push_back(
            ListEntry{ui::ListView::TagText(it), ui::ListView::Text(it), ui::ListView::Checked(it)});
    }
    return out;
}

QStringList CheckedIds(const ui::ListView* list) {
    QStringList ids;
    for (const ListEntry& e : ListEntries(list))
        if (e.checked) ids << e.id;
    return ids;
}

void BindProgress(Progress& p, QProgressBar* bar) {
    // A negative maximum shows as 0 and the value is clamped into range: max 4 with value 7 shows
    // 4.
    p.SetListener([bar](int max, int value) {
        bar->setMaximum(std::max(max, 0));
        bar->setValue(std::clamp(value, 0, std::max(max, 0)));
    });
}

QSize PrintWindowSize(const QWidget* w) {
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // Without any screen the size is computed from 1280×800.
    const QRect a = s ? s->availableGeometry() : QRect(0, 0, 1280, 800);
    // Most of the screen: the sheets are wide.
    return QSize(std::min(a.width() - 40, std::max(1000, a.width() * 88 / 100)),
                 std::min(a.height() - 40, std::max(660, a.height() * 88 / 100)));
}

PrintWindow::PrintWindow(const QString& name, const QString& caption, const std::vector<PageDef>& pages) {
    setObjectName(name);
    setWindowTitle(caption);
    auto* lay = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    PBar = new QProgressBar(this);
    PBar->setTextVisible(false);
    PBar->setMaximumHeight(14);
    lay->addWidget(SSTab1, 1);
    lay->addWidget(PBar);
    BindProgress(Bar, PBar);
    for (const PageDef& d : pages)
        pages_.push_back(AddPrintPage(SSTab1, d.caption, d.label, d.heading, this));
    BindTabs(SSTab1);
    resize(PrintWindowSize(this));
    // no load code: the lists fill when a page is shown
}

QWidget* PrintWindow::StartControl() const {
    const int i = SSTab1->currentIndex();
    // Gives null when no tab is current (index −1) or the index has no page.
    return i >= 0 && i < static_cast<int>(pages_.size()) ? pages_[size_t(i)].list : nullptr;
}

void PrintWindow::refillPage(int i, bool classes) {
    const PrintPage& p = page(i);
    const sys::Result<school::Model> model = CurrentModelTold(false);
    FillList(p.list, model ? ReadList(Cnn, classes ? ClassListQuery() : TeacherListQuery(), model.value().id)
                           : std::vector<ListEntry>{});
    // An empty id hides the note, so it shows only when a model is found and has no timetable.
    noteNoTimetable(i, model ? model.value().id : QString());
    // The old sheet and the select-all tick belong to the previous list, so both are reset;
    // unticking emits toggled only when the box was ticked.
    p.sheet->ActiveSheet().Clear();
    p.checkAll->setChecked(false);
}

void PrintWindow::noteNoTimetable(int i, const QString& xnId) {
    page(i).note->setVisible(!xnId.isEmpty() && !HasTimetable(Cnn, xnId));
}

void PrintWindow::tellNothingChecked(const QString& warning) {
    const sys::Result<school::Model> model = CurrentModel();
    // When nothing is checked, an empty timetable is the likelier cause, so its explanation
    // replaces the caller's warning.
    if (model && !HasTimetable(Cnn, model.value().id))
        ui::MsgBox(NoTimetableText(), ui::vbInformation, QStringLiteral("提示"));
    else
        ui::MsgBox(warning, ui::vbCritical, QStringLiteral("警告"));
}

void PrintWindow::closeEvent(QCloseEvent* e) {
    // a closed window is discarded: the next opening loads it afresh
    e->accept();
    // deleteLater defers the deletion until control returns to the event loop.
    deleteLater();
}

ClassTeacherWindow::ClassTeacherWindow(const QString& name, const QString& caption,
                                       const std::vector<PageDef>& pages, int classPage, int teacherPage)
    : PrintWindow(name, caption, pages) {
    // classPage and teacherPage must index pages that were passed to the base constructor.
    BindPage(page(classPage), LabBj, LstXzBj, ChkAllBj, BtnBjShow, BtnBjRes, BtnBjClose, SpdBj);
    BindPage(page(teacherPage), LabJs, LstXzJs, ChkAllJs, BtnJsShow, BtnJsRes, BtnJsClose, SpdJs);
}

} // namespace printing
