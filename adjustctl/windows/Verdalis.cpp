/*
 * A fixed-size Qt widget that shows a class timetable and a teacher timetable side by side, each
 * with pickers, a period column, one column of cells per weekday and a plan list, and lets the
 * user analyse, place, move and delete lessons in the database. buildSurface lays out both halves
 * from the SideLook tables at construction. QvIni then binds a connection, reads the model's week,
 * builds the period rows with BuildGrids and fills the pickers; the loading methods dereference
 * DB_Conn, so they rely on it having run. Picking a class or teacher loads its lessons and plan
 * list, a right click or plan item runs AnalyseLesson, and a left drag ends in HandleDrop, which
 * writes through the adjust functions and animates ghost buttons. seen_ holds the connection's
 * change count as last read, so CatchUp can reload when someone else has written; positions are
 * kept in twips and turned into pixels with ui::Tw.
 */
#include "adjustctl/windows/Verdalis.h"

#include "db/Recordset.h"
#include "school/Lessons.h"
#include "school/Model.h"
#include "school/NameOrder.h"
#include "school/Week.h"
#include "sys/Guid.h"
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "ui/ListView.h"
#include "ui/MsgBox.h"
#include "ui/WindowKit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QThread>
#include <atomic>
#include <stdexcept>

namespace {
// Constructed minus destroyed controls across all instances; atomic so LiveInstances can be read
// from any thread.
std::atomic<int> g_live{0};

using adjust::CellMark;
using adjust::Colour;
using adjust::GridKind;
// Line break put into cell and ghost captions; the stored caption keeps it, and SetCaption and the
// ghost code strip the '\r' before display.
const QString kCrLf = QStringLiteral("\r\n");

// Values with bit 31 set pick a fixed colour by their low byte; any other value holds red, green
// and blue in its low three bytes.
QColor colourOf(qint64 c) {
    if (c & 0x80000000LL) {
        switch (c & 0xFF) {
        case 5:
            return QColor(Qt::white); // window background
        case 8:
            return QColor(Qt::black); // window text
        case 9:
            return QColor(Qt::black); // window frame
        default:
            return QColor(Qt::lightGray);
        }
    }
    // Example: 0xFFC0C0 gives red 0xC0, green 0xC0 and blue 0xFF, since red comes from the lowest
    // byte.
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// Sets both the Window and Button roles so frames and push buttons alike take the colour;
// auto-fill makes a plain QWidget actually paint its background.
void setBack(QWidget* w, qint64 c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colourOf(c));
    p.setColor(QPalette::Button, colourOf(c));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Only the text roles change, so no auto-fill is needed here.
void setFore(QWidget* w, qint64 c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colourOf(c));
    p.setColor(QPalette::ButtonText, colourOf(c));
    w->setPalette(p);
}

// Lets enum colours go through the same bit decoding as raw values.
QColor colourOf(Colour c) {
    return colourOf(static_cast<qint64>(c));
}

// A centred label placed in twips; a negative colour, the default, leaves the inherited text
// colour as it is.
QLabel* caption(QWidget* parent, const QString& text, int l, int t, int w, int h, qint64 colour = -1) {
    auto* lab = new QLabel(text, parent);
    lab->setAlignment(Qt::AlignCenter);
    if (colour >= 0) setFore(lab, colour);
    PlaceTw(lab, l, t, w, h);
    return lab;
}

// A borderless frame filled with the given background, used for the period column, cell areas and
// heading bands.
QFrame* band(QWidget* parent, const char* name, int l, int t, int w, int h, qint64 back) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::NoFrame);
    setBack(f, back);
    PlaceTw(f, l, t, w, h);
    return f;
}

} // namespace

// Places a widget by twip coordinates through ui::Place; only plain labels are grown, so grid
// cells keep exactly the size their twip geometry gives them.
void PlaceTw(QWidget* w, int left, int top, int width, int height) {
    ui::Place(w, nullptr, left, top, width, height);
    // A caption never gets less room than its text needs.
    if (qobject_cast<QLabel*>(w) && !qobject_cast<GridCell*>(w))
        w->resize(w->size().expandedTo(w->sizeHint()));
}

// ---- cells and lines ---------------------------------------------------------------
GridCell::GridCell(QWidget* parent, GridKind grid, int weekday, int index)
    : QLabel(parent), grid_(grid), weekday_(weekday), index_(index) {
    // Word wrap lets a two-line caption (a name and a course) fit inside the cell.
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAutoFillBackground(true);
    // Setting mark and colour here gives Mark and ForeColor defined values that newCell copies
    // into later elements.
    SetMark(CellMark::Plain);
    SetFore(Colour::Black);
}

// The background comes from adjust::BackColour of the mark; only the Window role is touched, so
// the text colour set by SetFore survives.
void GridCell::SetMark(CellMark m) {
    mark_ = m;
    QPalette p = palette();
    p.setColor(QPalette::Window, colourOf(adjust::BackColour(m)));
    setPalette(p);
}

// Stores the enum so ForeColor can hand it back to newCell for copying.
void GridCell::SetFore(Colour c) {
    fore_ = c;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colourOf(c));
    setPalette(p);
}

// caption_ keeps the full "\r\n" text for Caption(), which moveLesson swaps and newCell copies;
// only the displayed text loses the '\r'.
void GridCell::SetCaption(const QString& c) {
    caption_ = c;
    QString shown = c;
    shown.remove(QChar('\r'));
    setText(shown);
}

// Twip geometry is stored alongside the pixel one so layout in BuildGrids and placeBelow adds
// twips without pixel rounding piling up.
void GridCell::SetTw(int left, int top, int width, int height) {
    l_ = left;
    t_ = top;
    w_ = width;
    h_ = height;
    setGeometry(ui::Tw(left), ui::Tw(top), ui::Tw(width), ui::Tw(height));
}

// Transparent for mouse events so a line drawn over the grid never takes presses meant for the
// cells below.
LineItem::LineItem(QWidget* parent, int x1, int y1, int x2, int y2, qint64 colour)
    : QWidget(parent), x1_(x1), y1_(y1), x2_(x2), y2_(y2), colour_(colour) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    SetPoints(x1, y1, x2, y2);
}

// The widget spans the bounding box of the two points plus one pixel, so a horizontal or vertical
// line still gets a size of at least 1; e.g. (30,810)-(930,810) gets height Tw(0)+1.
void LineItem::SetPoints(int x1, int y1, int x2, int y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    const int l = ui::Tw(std::min(x1, x2)), t = ui::Tw(std::min(y1, y2));
    setGeometry(l, t, ui::Tw(std::abs(x2 - x1)) + 1, ui::Tw(std::abs(y2 - y1)) + 1);
    update();
}

// The endpoints are in parent coordinates; subtracting the widget's own position turns them into
// painter coordinates.
void LineItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(colourOf(colour_));
    const QPoint o = pos();
    p.drawLine(QPoint(ui::Tw(x1_), ui::Tw(y1_)) - o, QPoint(ui::Tw(x2_), ui::Tw(y2_)) - o);
}

// ---- the control ------------------------------------------------------------------------
Verdalis::Verdalis(QWidget* parent) : QWidget(parent) {
    // Counted before any building, matched by the decrement in the destructor.
    ++g_live;
    setObjectName(QStringLiteral("Verdalis"));
    buildSurface();
}

Verdalis::~Verdalis() {
    --g_live;
}

int Verdalis::LiveInstances() {
    return g_live.load();
}

// Both GUID helpers forward to the global functions of the same name.
QString Verdalis::CreateGUID() {
    return ::CreateGUID();
}

QString Verdalis::CreateGUIDEx() {
    return ::CreateGUIDEx();
}

// planKeys_[c] names the recordset field shown in plan-list column c; LoadPlanList reads it from
// column 1 on, so its order must follow the headers in setupPlanColumns.
void Verdalis::buildSurface() {
    setFixedSize(ui::Tw(14805), ui::Tw(9270));
    planKeys_ = {QStringLiteral("课程名"),   QStringLiteral("班级"),    QStringLiteral("姓名"),
                 QStringLiteral("剩余课时"), QStringLiteral("教研组"),  QStringLiteral("级别"),
                 QStringLiteral("年级"),     QStringLiteral("每周课时")};
    // Both halves are built first because the connections below need the combo boxes, text box and
    // buttons they create.
    buildSide(true);
    buildSide(false);

    FrajxjhBj = new QGroupBox(QStringLiteral("班级教学计划"), this);
    FrajxjhBj->setObjectName(QStringLiteral("FrajxjhBj"));
    PlaceTw(FrajxjhBj, 60, 7440, 7365, 1815);
    lstBj = new ui::ListView(FrajxjhBj);
    lstBj->setObjectName(QStringLiteral("lstBj"));
    PlaceTw(lstBj, 60, 270, 7185, 1455);
    Frajxjhjs = new QGroupBox(QStringLiteral("教师教学计划"), this);
    Frajxjhjs->setObjectName(QStringLiteral("Frajxjhjs"));
    PlaceTw(Frajxjhjs, 7440, 7440, 7335, 1815);
    lstJs = new ui::ListView(Frajxjhjs);
    lstJs->setObjectName(QStringLiteral("lstJs"));
    PlaceTw(lstJs, 60, 270, 7215, 1455);
    // The list pointer is captured by value so each click handler knows which plan list it belongs
    // to; trap turns a thrown error into a message.
    for (ui::ListView* l : {lstBj, lstJs})
        connect(l, &ui::ListView::ItemClick, this,
                [this, l](ui::ListItem*) { trap([&] { planItemClick(l); }); });

    // Read-only help box showing a plan item's summary; hidden until planItemClick shows it, and
    // the filter on its viewport hides it again on a click.
    txtHelp = new QPlainTextEdit(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->setReadOnly(true);
    setBack(txtHelp->viewport(), 0xDFEFEF);
    PlaceTw(txtHelp, 5370, 4110, 4335, 1425);
    txtHelp->viewport()->installEventFilter(this);
    txtHelp->hide();

    // activated fires only on a user pick, not on setCurrentIndex, which is why selectItem calls
    // the handlers itself.
    connect(cmbJb, &QComboBox::activated, this, [this] { trap([&] { cmbJbClick(); }); });
    connect(cmbNj, &QComboBox::activated, this, [this] { trap([&] { cmbNjClick(); }); });
    connect(cmbBj, &QComboBox::activated, this, [this] { trap([&] { cmbBjClick(); }); });
    connect(cmbJs, &QComboBox::activated, this, [this] { trap([&] { cmbJsClick(); }); });
    // The filter watches the code box for Enter, which runs the teacher lookup in txtJmEnter.
    txtJm->installEventFilter(this);
    connect(cmdDelBj, &QPushButton::clicked, this,
            [this] { trap([&] { deleteAnalysed(GridKind::Class); }); });
    connect(cmdDeljs, &QPushButton::clicked, this,
            [this] { trap([&] { deleteAnalysed(GridKind::Teacher); }); });
}

// What tells the class half of the surface from the teacher half: the
// captions, names and twip positions of its controls and the members that
// hold them. Everything else of a half is built the same way.
struct Verdalis::SideLook {
    // Everything a half of the surface needs to differ in: captions, object names, twip positions
    // and pointers to the members that receive the built widgets.
    const char* title;
    const char* frameName;
    int frameLeft, frameWidth;
    // A pointer-to-member so buildSide can store the built group box in Frame1 or frame without
    // knowing which half it builds.
    QGroupBox* Verdalis::*frame;
    struct Picker { // a caption and the box it names: a combo box or a text box
        const char* caption;
        int captionLeft;
        const char* name;
        int left, width;
        // Exactly one of combo and edit is set per picker; buildSide makes a combo box when combo
        // is set and a text box otherwise.
        QComboBox* Verdalis::*combo;
        QLineEdit* Verdalis::*edit;
    };
    std::vector<Picker> pickers;
    struct Check {
        const char* text;
        const char* name;
        int left, top, width;
        QCheckBox* Verdalis::*member;
    };
    // Two check boxes per half, one for the name line and one for the course line of a cell
    // caption.
    std::array<Check, 2> checks;
    const char* deleteName;
    int deleteLeft, deleteTop;
    QPushButton* Verdalis::*deleteButton;
    // period column and cell area
    const char *fraName, *cellsName;
    int fraLeft, cellsLeft, cellsTop, cellsHeight;
    // Members for the period column and the cell area; the cell area becomes the parent of every
    // grid cell and both ghost buttons.
    QFrame *Verdalis::*fra, *Verdalis::*cells;
    // heading band and its corner box
    const char *headName, *cornerName;
    int headLeft, headWidth;
    // element 0 of the period labels and lines
    const char *labName, *lineName;
    // Hold only element 0 after buildSide; BuildGrids appends the rest.
    std::vector<QLabel*> Verdalis::*labs;
    std::vector<LineItem*> Verdalis::*lines;
    struct Ghost { // a drag-animation button
        const char* name;
        int left, top;
        QPushButton* Verdalis::*member;
    };
    std::array<Ghost, 2> ghosts;
};

// The two tables are built once, on first use, and shared by every instance.
const Verdalis::SideLook& Verdalis::sideLook(bool cls) {
    static const SideLook classSide{
        "班级课表",
        "Frame1",
        60,
        7365,
        &Verdalis::Frame1,
        {{"级别", 150, "cmbJb", 540, 885, &Verdalis::cmbJb, nullptr},
         {"年级", 1560, "cmbNj", 1920, 675, &Verdalis::cmbNj, nullptr},
         {"班级", 2790, "cmbBj", 3180, 1485, &Verdalis::cmbBj, nullptr}},
        {{{"显示教师", "chkJs", 4740, 120, 1035, &Verdalis::chkJs},
          {"显示课程", "chkKcBj", 4740, 360, 1065, &Verdalis::chkKcBj}}},
        "cmdDelBj",
        6000,
        210,
        &Verdalis::cmdDelBj,
        "FraBj",
        "NFraBj",
        60,
        1020,
        1050,
        6255,
        &Verdalis::FraBj,
        &Verdalis::NFraBj,
        "Frame2",
        "Frame5",
        60,
        7230,
        "Lab",
        "L",
        &Verdalis::Lab,
        &Verdalis::L,
        {{{"eBj", 360, 900, &Verdalis::eBj}, {"cBj", 3030, 300, &Verdalis::cBj}}},
    };
    static const SideLook teacherSide{
        "教师课表",
        "frame",
        7440,
        7335,
        &Verdalis::frame,
        {{"简码", 150, "txtJm", 540, 915, nullptr, &Verdalis::txtJm},
         {"教师", 1650, "cmbJs", 2010, 1485, &Verdalis::cmbJs, nullptr}},
        {{{"显示班级", "chkBj", 3690, 330, 1035, &Verdalis::chkBj},
          {"显示课程", "chkKcJs", 4830, 330, 1065, &Verdalis::chkKcJs}}},
        "cmdDeljs",
        6090,
        270,
        &Verdalis::cmdDeljs,
        "FraJs",
        "NFraJs",
        30,
        960,
        1020,
        6285,
        &Verdalis::FraJs,
        &Verdalis::NFraJs,
        "Frame4",
        "Frame6",
        30,
        7245,
        "LabJs",
        "LJs",
        &Verdalis::LabJs,
        &Verdalis::LJs,
        {{{"CJs", 330, 1110, &Verdalis::CJs}, {"eJs", 3030, 300, &Verdalis::eJs}}},
    };
    // True selects the class half, false the teacher half.
    return cls ? classSide : teacherSide;
}

void Verdalis::buildSide(bool cls) {
    const SideLook& look = sideLook(cls);
    // The group box becomes a child of this control and is written into its member before the
    // pickers are built inside it.
    QGroupBox* fr = new QGroupBox(QString::fromUtf8(look.title), this);
    fr->setObjectName(QString::fromLatin1(look.frameName));
    this->*look.frame = fr;
    PlaceTw(fr, look.frameLeft, 60, look.frameWidth, 7335);
    for (const SideLook::Picker& p : look.pickers) {
        caption(fr, QString::fromUtf8(p.caption), p.captionLeft, 360, 360, 180);
        // The new box is assigned to its member in the same expression, so the member points to
        // the very widget placed below.
        QWidget* box = p.combo ? static_cast<QWidget*>(this->*p.combo = new QComboBox(fr))
                               : static_cast<QWidget*>(this->*p.edit = new QLineEdit(fr));
        box->setObjectName(QString::fromLatin1(p.name));
        PlaceTw(box, p.left, 300, p.width, 300);
    }
    for (const SideLook::Check& c : look.checks) {
        QCheckBox* box = this->*c.member = new QCheckBox(QString::fromUtf8(c.text), fr);
        box->setObjectName(QString::fromLatin1(c.name));
        PlaceTw(box, c.left, c.top, c.width, 285);
    }
    QPushButton* del = this->*look.deleteButton = new QPushButton(QStringLiteral("删除"), fr);
    del->setObjectName(QString::fromLatin1(look.deleteName));
    PlaceTw(del, look.deleteLeft, look.deleteTop, 1125, 345);
    // Both check boxes start checked, so captions show both lines until the user clears one.
    for (const SideLook::Check& c : look.checks)
        (this->*c.member)->setChecked(true);

    // period column, cell area
    QFrame* fra = band(fr, look.fraName, look.fraLeft, 1020, 945, 6255, 0xFF8080);
    QFrame* cells = band(fr, look.cellsName, look.cellsLeft, look.cellsTop, 6345, look.cellsHeight, 0xFFC0C0);
    // The period column height is kept for BuildGrids, which splits it into rows; it must match
    // the 6255 twips given to the band above.
    fraHeightTw_[cls ? 0 : 1] = 6255;
    this->*look.fra = fra;
    this->*look.cells = cells;

    // heading band with its corner box, weekday headings and lines
    QFrame* head = band(fr, look.headName, look.headLeft, 660, look.headWidth, 465, 0xFF8080);
    // The corner box is a child of the heading band, so its coordinates are relative to the band.
    QFrame* corner = band(head, look.cornerName, 0, 0, 945, 465, 0xFF8080);
    new LineItem(corner, 30, 120, 900, 420, vcolor::WindowText);
    caption(corner, QStringLiteral("星期"), 540, 150, 375, 195, 0xFFFF00);
    caption(corner, QStringLiteral("课节"), 30, 240, 375, 195, 0xFFFF00);
    // Vertical separators between the weekday headings, 900 twips apart like the cell columns.
    for (int x : {1830, 2730, 3630, 4530, 5430, 6330})
        new LineItem(head, x, 420, x, 90, vcolor::WindowText);
    // Left edges of the weekday headings, one per day in order.
    const int dayX[] = {1170, 2040, 2955, 3825, 4725, 5640, 6570};
    for (int d = 0; d < school::kDaysOfWeek; ++d)
        caption(head, school::WeekdayName(d + 1), dayX[d], 240, 540, 180, 0x80FFFF);

    // element 0 of the cell arrays, the period labels and the lines
    const GridKind kind = cls ? GridKind::Class : GridKind::Teacher;
    // Element 0 of each day column, 900 twips apart: day 3 starts at 30 + 900 × 2 = 1830 twips.
    for (int d = 1; d <= school::kDaysOfWeek; ++d) {
        GridCell* c = newCell(kind, d, 0);
        c->SetTw(30 + 900 * (d - 1), 120, 885, 735);
        c->show();
    }
    // Label of the first period; its twip top is kept in the TopTw property because the label
    // itself only knows pixels.
    QLabel* lab = caption(fra, QStringLiteral("第一节"), 60, 390, 840, 180, 0x80FFFF);
    lab->setObjectName(QString::fromLatin1(look.labName) + QStringLiteral("(0)"));
    lab->setProperty("TopTw", 390);
    (this->*look.labs).push_back(lab);
    auto* line = new LineItem(fra, 30, 810, 930, 810, vcolor::WindowFrame);
    line->setObjectName(QString::fromLatin1(look.lineName) + QStringLiteral("(0)"));
    (this->*look.lines).push_back(line);

    // drag-animation buttons
    for (const SideLook::Ghost& g : look.ghosts) {
        auto* b = new QPushButton(cells);
        b->setObjectName(QString::fromLatin1(g.name));
        setBack(b, 0xFFC0C0);
        PlaceTw(b, g.left, g.top, 1215, 1035);
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        b->hide();
        this->*g.member = b;
    }
    // Raised last so the heading band is painted over the group box's other children.
    head->raise();
}

// Makes cell index of day d in the chosen grid, names it like "cmd3(2)" (day 2 of the teacher grid
// uses "cmdJS2"), and appends it to the day's column; the cell areas must already exist, so
// buildSide runs first.
GridCell* Verdalis::newCell(GridKind kind, int d, int index) {
    const bool cls = kind == GridKind::Class;
    QWidget* area = cls ? NFraBj : NFraJs;
    auto* c = new GridCell(area, kind, d, index);
    const QString base = cls ? QStringLiteral("cmd%1").arg(d)
                             : (d == 2 ? QStringLiteral("cmdJS2") : QStringLiteral("cmdJs%1").arg(d));
    c->setObjectName(base + QStringLiteral("(%1)").arg(index));
    std::vector<GridCell*>& col = column(kind, d);
    // Element 0 is created with an empty column and keeps its own defaults; any later element
    // copies element 0's geometry, colours, caption and key and stays hidden until placed.
    if (!col.empty()) {
        // a new element copies element 0 and starts invisible
        GridCell* e0 = col.front();
        c->SetTw(e0->LeftTw(), e0->TopTw(), e0->WidthTw(), e0->HeightTw());
        c->SetMark(e0->Mark());
        c->SetFore(static_cast<Colour>(e0->ForeColor()));
        c->SetCaption(e0->Caption());
        c->SetKey(e0->Key());
        c->hide();
    }
    // Every cell reports its mouse events to eventFilter, which drives right clicks and drags.
    c->installEventFilter(this);
    col.push_back(c);
    return c;
}

// Shows the cell and puts it 20 twips below the previous one in the same column: top 120 and
// height 735 give a top of 875.
void Verdalis::placeBelow(GridCell* now, GridCell* previous) {
    now->show();
    now->SetTw(previous->LeftTw(), previous->TopTw() + previous->HeightTw() + 20, now->WidthTw(),
               now->HeightTw());
}

// Chinese numerals for periods 1 to 14; other numbers fall back to decimal digits.
QString Verdalis::PeriodNumeral(int n) {
    static const char* const names[] = {"一", "二", "三", "四",   "五",   "六",   "七",
                                        "八", "九", "十", "十一", "十二", "十三", "十四"};
    if (n >= 1 && n <= 14) return QString::fromUtf8(names[n - 1]);
    return QString::number(n);
}

// Rebuilds the rows of both grids from the week's period count; it expects each column, label list
// and line list to hold only element 0 and appends Kjs − 1 rows to each.
void Verdalis::BuildGrids() {
    Kjs = week_.MaxPeriods();
    for (bool cls : {true, false}) {
        const GridKind kind = cls ? GridKind::Class : GridKind::Teacher;
        std::vector<QLabel*>& labs = cls ? Lab : LabJs;
        std::vector<LineItem*>& lines = cls ? L : LJs;
        // With no periods only element 0 exists and it is hidden, leaving empty grids.
        if (Kjs <= 0) {
            labs[0]->hide();
            for (int d = 1; d <= school::kDaysOfWeek; ++d)
                column(kind, d)[0]->hide();
            continue;
        }
        labs[0]->show();
        for (int d = 1; d <= school::kDaysOfWeek; ++d)
            column(kind, d)[0]->show();
        // Row height: (period column height − 200) / Kjs; with 6255 twips and 8 periods that is
        // 6055 / 8 = 756 twips by integer division.
        const int fraH = fraHeightTw_[cls ? 0 : 1];
        const int h = (fraH - 200) / Kjs;
        for (int d = 1; d <= school::kDaysOfWeek; ++d) {
            GridCell* c = column(kind, d)[0];
            c->SetTw(c->LeftTw(), c->TopTw(), c->WidthTw(), h);
        }
        // The first label sits at half a row's share of the column: 6255 / 16 = 390 twips for 8
        // periods.
        const int labTop = fraH / (2 * Kjs);
        labs[0]->move(labs[0]->x(), ui::Tw(labTop));
        labs[0]->setProperty("TopTw", labTop);
        GridCell* first = column(kind, 1)[0];
        // The first line runs 89 twips below the bottom of the first row, keeping its own
        // horizontal ends.
        lines[0]->SetPoints(lines[0]->X1(), first->TopTw() + first->HeightTw() + 89, lines[0]->X2(),
                            first->TopTw() + first->HeightTw() + 89);
        // Each further row copies element 0 in every day column and is stacked under the row above
        // by placeBelow.
        for (int i = 1; i < Kjs; ++i) {
            for (int d = 1; d <= school::kDaysOfWeek; ++d) {
                GridCell* c = newCell(kind, d, i);
                placeBelow(c, column(kind, d)[i - 1]);
            }
            GridCell* row = column(kind, 1)[i];
            QWidget* fra = cls ? FraBj : FraJs;
            auto* lab = new QLabel(QStringLiteral("第") + PeriodNumeral(i + 1) + QStringLiteral("节"), fra);
            lab->setObjectName((cls ? QStringLiteral("Lab(%1)") : QStringLiteral("LabJs(%1)")).arg(i));
            lab->setAlignment(Qt::AlignCenter);
            // The new period label takes element 0's colours and size, then moves down to the
            // middle of its row.
            lab->setPalette(labs[0]->palette());
            lab->setGeometry(labs[0]->geometry());
            const int top = row->TopTw() + row->HeightTw() / 2;
            lab->move(labs[0]->x(), ui::Tw(top));
            lab->setProperty("TopTw", top);
            lab->show();
            labs.push_back(lab);
            GridCell* prev = column(kind, 1)[i - 1];
            const int y = prev->TopTw() + prev->HeightTw() + 89;
            auto* line = new LineItem(fra, lines[0]->X1(), y, lines[0]->X2(), y, vcolor::WindowFrame);
            line->setObjectName((cls ? QStringLiteral("L(%1)") : QStringLiteral("LJs(%1)")).arg(i));
            line->show();
            lines.push_back(line);
        }
    }
    // the cells outside the model's week show so from the start
    PaintGrid(GridKind::Class, CellMark::Plain, QString(), Colour::Black);
    PaintGrid(GridKind::Teacher, CellMark::Plain, QString(), Colour::Black);
}

// Removes captions and keys from every cell of the grid but leaves their marks and colours.
void Verdalis::ClearGrid(GridKind kind) {
    for (int d = 1; d <= school::kDaysOfWeek; ++d)
        for (GridCell* c : column(kind, d)) {
            c->SetCaption(QString());
            c->SetKey({});
        }
}

// ---- binding ---------------------------------------------------------------------------
QVariant Verdalis::QvIni(db::Connection* conn, const QString& xn, const QString& xq, const QString& pkName,
                         QObject* form, qint16 dataType) {
    // Stores the binding; the connection must be open, otherwise nothing else is set and the
    // binding fails.
    S_DataType = dataType;
    DB_Conn = conn;
    S_Xn = xn;
    S_Xq = xq;
    S_PkName = pkName;
    if (!DB_Conn || !DB_Conn->IsOpen()) throw std::runtime_error("没有打开的数据库连接");
    // Taken before any read, so a write by someone else during the reads still counts as unseen
    // and triggers a later reload.
    seen_ = DB_Conn->Changes(); // before anything is read
    // A new binding may tell every restriction warning again.
    toldRules_.clear();
    // the model and its week as they are now. A model not found binds with
    // empty lists and grids (the host has told why before it opened); a week
    // that cannot be used is an error of the binding.
    const sys::Result<school::Model> model = school::FindModel(*DB_Conn, {S_Xn, S_Xq, S_PkName});
    // Without a model the id stays empty and the week stays default, so the grids end up with no
    // period rows.
    S_XnId = model ? model.value().id : QString();
    week_ = school::WeekShape{};
    if (model) {
        // A model whose week result failed throws that result's message.
        if (!model.value().week) throw std::runtime_error(model.value().week.message().toStdString());
        week_ = model.value().week.value();
    }
    // Out-of-week notices may be told again for every class and teacher after a new binding.
    toldOutside_.clear();
    // The host may be null, which makes lockHost and unlockHost do nothing; a non-null host must
    // be a widget.
    auto* host = qobject_cast<QWidget*>(form);
    if (form && !host) throw std::runtime_error("宿主对象不是窗口");
    S_Form = host;
    setupPlanColumns(lstBj);
    setupPlanColumns(lstJs);
    // Drags start armed, so the first cell pressed becomes the drag source.
    DragArmed = true;
    BuildGrids();
    // The level list comes first; the grade list is filled only when a level is picked, while the
    // class and teacher lists hold every row from the start.
    fillCombo(QStringLiteral("级别"), QStringLiteral("info_bj"), QStringLiteral(" 1=1 "), {}, cmbJb,
              school::NameOrderBy(QStringLiteral("级别")));
    fillCombo(QStringLiteral("id,班级"), QStringLiteral("info_bj"), QStringLiteral(" 1=1 "), {}, cmbBj,
              school::ClassOrderBy());
    fillCombo(QStringLiteral("id,简码,姓名"), QStringLiteral("info_js"), QStringLiteral(" 1=1 "), {}, cmbJs,
              school::NameOrderBy(QStringLiteral("姓名")));
    return QVariant();
}

// ---- host locking and errors ----------------------------------------------------------
void Verdalis::lockHost() {
    if (!S_Form) return;
    S_Form->setCursor(Qt::WaitCursor);
    S_Form->setEnabled(false);
}

void Verdalis::unlockHost() {
    if (!S_Form) return;
    S_Form->setEnabled(true);
    S_Form->unsetCursor();
}

// Runs f under ui::Guard, which reports an escaping error in an information box instead of letting
// it leave the Qt handler.
void Verdalis::trap(const std::function<void()>& f) {
    ui::Guard(f, ui::WarnTitle, ui::vbInformation);
}

// ---- selection -------------------------------------------------------------------------
void Verdalis::fillCombo(const QString& fields, const QString& table, const QString& condition,
                         const db::Params& params, QComboBox* box, const QString& orderBy) {
    // Signals are blocked while the box is refilled, so clearing and adding items run no handlers.
    db::Recordset rs = adjust::ComboRows(*DB_Conn, fields, table, condition, params, orderBy);
    const QSignalBlocker block(box);
    box->clear();
    const QString name = box->objectName();
    // The class box shows field 1 and keeps field 0, the id, in BjIds at the same index as its
    // item.
    if (name.compare(QStringLiteral("cmbBj"), Qt::CaseInsensitive) == 0) {
        BjIds.clear();
        for (; !rs.Eof(); rs.MoveNext()) {
            box->addItem(rs.Fields(1).toString());
            BjIds << rs.Fields(0).toString();
        }
    } else if (name.compare(QStringLiteral("cmbJs"), Qt::CaseInsensitive) == 0) {
        // The teacher box shows field 2; JsIds gets the id and JsJm the raw code, null values
        // included, so all three stay aligned by index.
        JsIds.clear();
        JsJm.clear();
        for (; !rs.Eof(); rs.MoveNext()) {
            box->addItem(rs.Fields(2).toString());
            JsIds << rs.Fields(0).toString();
            JsJm.push_back(rs.Fields(1).Value());
        }
    } else {
        // Boxes without id lists show field 0 and end with an empty item, which the pick handlers
        // read as "any".
        for (; !rs.Eof(); rs.MoveNext())
            box->addItem(rs.Fields(0).toString());
        box->addItem(QString());
    }
    // Nothing is selected after a refill, so selectedId throws until the user or selectItem picks
    // an item.
    box->setCurrentIndex(-1);
}

// Makes item index the selection of box; when that changes the selection, the
// box's own pick handling runs once. False when it was selected already.
bool Verdalis::selectItem(QComboBox* box, int index) {
    if (box->currentIndex() == index) return false;
    {
        // Signals stay blocked only for the index change; the handler is then called directly
        // below.
        const QSignalBlocker block(box);
        box->setCurrentIndex(index);
    }
    if (box == cmbBj)
        cmbBjClick();
    else if (box == cmbJs)
        cmbJsClick();
    else if (box == cmbJb)
        cmbJbClick();
    else if (box == cmbNj)
        cmbNjClick();
    return true;
}

// The empty item of the level box lists every grade; otherwise only the grades of the chosen level
// are shown.
void Verdalis::cmbJbClick() {
    const QString j = cmbJb->currentText();
    if (j.isEmpty())
        fillCombo(QStringLiteral("年级"), QStringLiteral("info_bj"), QStringLiteral(" 1=1 "), {}, cmbNj,
                  school::NameOrderBy(QStringLiteral("年级")));
    else
        fillCombo(QStringLiteral("年级"), QStringLiteral("info_bj"), QStringLiteral("级别=?"), {j}, cmbNj,
                  school::NameOrderBy(QStringLiteral("年级")));
}

// Adds one placeholder per non-empty choice and pushes the parameters in the same order; a level
// with no grade gives "级别=? and 1=1 " and one parameter.
void Verdalis::cmbNjClick() {
    const QString j = cmbJb->currentText(), n = cmbNj->currentText();
    QString cond = j.isEmpty() ? QStringLiteral(" 1=1 ") : QStringLiteral("级别=?");
    cond += n.isEmpty() ? QStringLiteral(" and 1=1 ") : QStringLiteral(" and 年级=?");
    db::Params params;
    if (!j.isEmpty()) params.push_back(j);
    if (!n.isEmpty()) params.push_back(n);
    fillCombo(QStringLiteral("id,班级"), QStringLiteral("info_bj"), cond, params, cmbBj,
              school::ClassOrderBy());
}

// The current index picks the id from the matching id list; no selection, or an index past the
// list, throws with a message naming what is missing.
QString Verdalis::selectedId(GridKind kind) const {
    const bool cls = kind == GridKind::Class;
    const QComboBox* box = cls ? cmbBj : cmbJs;
    const QStringList& ids = cls ? BjIds : JsIds;
    const int i = box->currentIndex();
    if (i < 0 || i >= ids.size()) throw std::out_of_range(cls ? "没有选择班级" : "没有选择教师");
    return ids[i];
}

// The grid is repainted plain before loading so marks of an earlier analysis are gone; selectedId
// in the plan-list load throws if the load found nothing selected.
void Verdalis::cmbBjClick() {
    PaintGrid(GridKind::Class, CellMark::Plain, QString(), Colour::Black);
    LoadTimetable(GridKind::Class);
    LoadPlanList(lstBj, selectedId(GridKind::Class));
}

void Verdalis::cmbJsClick() {
    PaintGrid(GridKind::Teacher, CellMark::Plain, QString(), Colour::Black);
    LoadTimetable(GridKind::Teacher);
    LoadPlanList(lstJs, selectedId(GridKind::Teacher));
}

// The first code equal to the typed text, ignoring case, selects its teacher; null codes are
// skipped and no match leaves the selection unchanged.
void Verdalis::txtJmEnter() {
    const QString code = txtJm->text();
    for (size_t i = 0; i < JsJm.size(); ++i) {
        if (JsJm[i].isNull()) continue;
        if (JsJm[i].toString().compare(code, Qt::CaseInsensitive) == 0) {
            selectItem(cmbJs, static_cast<int>(i));
            return;
        }
    }
}

// ---- loading and painting ---------------------------------------------------------------
void Verdalis::LoadTimetable(GridKind kind) {
    const bool cls = kind == GridKind::Class;
    // The host stays locked only while the guarded read runs; ui::Guard returns false when the
    // read threw, and the error has then already been shown.
    lockHost();
    int outside = 0;
    QString id;
    const bool loaded = ui::Guard(
        [&] {
            id = selectedId(kind);
            const std::vector<school::Lesson> lessons = school::ReadLessons(
                *DB_Conn, S_XnId, cls ? school::LessonFilter::Class(id) : school::LessonFilter::Teacher(id));
            // Cleared inside the guard, so a failing read leaves the old captions in place.
            ClearGrid(kind);
            const bool first = (cls ? chkJs : chkBj)->isChecked();
            const bool course = (cls ? chkKcBj : chkKcJs)->isChecked();
            for (const school::Lesson& l : lessons) {
                if (l.period < 1) continue;                // never shown
                if (!week_.Teaches(l.weekday, l.period)) { // the grids show the model's week only
                    ++outside;
                    continue;
                }
                QString cap;
                // The first caption line is the counterpart (teacher on the class grid, class on
                // the teacher grid), followed by the short course name.
                if (first) cap += (cls ? l.teacherName : l.className) + kCrLf;
                if (course) cap += l.courseShort;
                // Period p lands in row p − 1; week_.Teaches is what keeps the period inside the
                // rows BuildGrids made from the same week.
                GridCell* c = column(kind, l.weekday)[static_cast<size_t>(l.period - 1)];
                c->SetCaption(cap);
                c->SetKey({l.kcbId, l.bjId, l.jsId, l.kcId});
            }
        },
        ui::WarnTitle, ui::vbInformation);
    unlockHost();
    // told once per class or teacher while the control lives, not on every reload
    const QString who = (cls ? QStringLiteral("bj:") : QStringLiteral("js:")) + id;
    // A failed load tells nothing, since no count was made.
    if (loaded && outside > 0 && !toldOutside_.contains(who)) {
        toldOutside_.insert(who);
        ui::MsgBox(QStringLiteral("有 %1 节课排在本课表的上课时间之外（星期或课节超出范围），未能显示。")
                       .arg(outside),
                   ui::vbInformation, QStringLiteral("提示"));
    }
}

// Sets every cell's mark and tooltip from adjust::Painted for its slot and the requested
// background; the foreground gets markColour only on cells that hold a lesson whose marked id
// equals markId, so an empty markId marks none.
void Verdalis::PaintGrid(GridKind kind, CellMark back, const QString& markId, Colour markColour) {
    for (int d = 1; d <= school::kDaysOfWeek; ++d)
        for (GridCell* c : column(kind, d)) {
            const adjust::SlotVerdict painted = adjust::Painted(week_, c->Slot(), back);
            c->SetMark(painted.mark);
            const bool marked = c->HoldsLesson() && !markId.isEmpty() && c->Key().MarkedId(kind) == markId;
            c->SetFore(marked ? markColour : Colour::Black);
            c->setToolTip(painted.tip);
        }
}

// ---- plan lists ---------------------------------------------------------------------------
void Verdalis::setupPlanColumns(ui::ListView* list) {
    const QStringList headers = {QStringLiteral("课程名"),   QStringLiteral("班级"),
                                 QStringLiteral("教师姓名"), QStringLiteral("剩余课时"),
                                 QStringLiteral("教研组"),   QStringLiteral("级别"),
                                 QStringLiteral("年级"),     QStringLiteral("每周课时")};
    for (const QString& h : headers)
        list->AddColumn(h);
}

// Reads the key LoadPlanList stored in the item's tag.
adjust::LessonKey Verdalis::planKey(const ui::ListItem* it) {
    return ui::ListView::Tag(it).value<adjust::LessonKey>();
}

// Refills the list with the plan rows of one class or teacher, which one chosen by whether list is
// lstBj.
void Verdalis::LoadPlanList(ui::ListView* list, const QString& id) {
    db::Recordset rs = adjust::PlanRows(*DB_Conn, S_XnId, list == lstBj, id);
    list->ClearItems();
    for (; !rs.Eof(); rs.MoveNext()) {
        // Column 0 shows the course name; the item's tag keeps the plan id and the class, teacher
        // and course ids for later analysis and insertion.
        ui::ListItem* it = list->AddItem(rs.Fields(QStringLiteral("课程名")).toString());
        ui::ListView::SetTag(
            it, QVariant::fromValue(adjust::LessonKey{rs.Fields(QStringLiteral("id")).toString(),
                                                      rs.Fields(QStringLiteral("bj_id")).toString(),
                                                      rs.Fields(QStringLiteral("js_id")).toString(),
                                                      rs.Fields(QStringLiteral("kc_id")).toString()}));
        // The summary becomes the tooltip of every column, and planItemClick shows the tooltip of
        // column 0 in the help box.
        const QString tip = adjust::PlanSummary(rs);
        for (int c = 1; c < list->ColumnCount(); ++c)
            list->SetSubItem(it, c, rs.Fields(planKeys_.value(c)).toString());
        for (int c = 0; c < list->ColumnCount(); ++c)
            it->setToolTip(c, tip);
    }
}

void Verdalis::planItemClick(ui::ListView* list) {
    ui::ListItem* it = list->SelectedItem();
    // No selection, or no lessons left to place, does nothing.
    if (!it) return;
    if (db::Val(ui::ListView::SubItem(it, 3)) == 0) return;
    const bool cls = list == lstBj;
    // The help box is put 300 twips below the top of the group box holding the clicked list.
    const QRect fb = FrajxjhBj->geometry(), fj = Frajxjhjs->geometry();
    const int h = txtHelp->height();
    if (cls)
        txtHelp->setGeometry(fb.width(), fb.y() + ui::Tw(300), fb.width(), h);
    else
        txtHelp->setGeometry(fb.x(), fj.y() + ui::Tw(300), fj.width(), h);
    txtHelp->setPlainText(it->toolTip(0));
    txtHelp->show();
    txtHelp->raise();
    // Disarmed so the next cell press does not record a drag source.
    DragArmed = false;
    // No slot: the item is not placed yet, so the analysis judges every position of the week for
    // it.
    AnalyseLesson(planKey(it), std::nullopt, cls ? GridKind::Class : GridKind::Teacher);
}

// ---- position analysis ---------------------------------------------------------------------
// Gathers what the rules need (the blocking lessons and the three restriction
// texts), lets them decide, and paints the verdicts: the analysed grid with
// the lesson's pair in red, the other grid blocked with the pair in purple.
void Verdalis::AnalyseLesson(const adjust::LessonKey& key, const std::optional<adjust::Slot>& slot,
                             GridKind kind) {
    lockHost();
    QStringList warnings;
    ui::Guard(
        [&] {
            adjust::AnalysisFacts facts;
            facts.week = week_;
            facts.gridPeriods = Kjs;
            facts.analysed = slot;
            facts.blocking = adjust::BlockingLessons(*DB_Conn, S_XnId, key.classId, key.teacherId, slot);
            adjust::RuleOwners owners;
            // Ties each restriction kind to the key's id and to the fields that receive its text
            // and owner; a restriction not found leaves both unset.
            const struct {
                adjust::Restriction which;
                const QString& id;
                std::optional<QString>& text;
                QString& name;
            } rules[] = {
                {adjust::Restriction::Teacher, key.teacherId, facts.teacherRule, owners.teacher},
                {adjust::Restriction::Class, key.classId, facts.classRule, owners.cls},
                {adjust::Restriction::Course, key.courseId, facts.courseRule, owners.course},
            };
            for (const auto& r : rules)
                if (const auto row = adjust::ReadRestriction(*DB_Conn, r.which, r.id, S_XnId)) {
                    r.text = row->text;
                    r.name = row->owner;
                }
            const adjust::WeekVerdicts verdicts = adjust::Analyse(facts);

            // The grid is first painted usable with the lesson's pair in red, then each cell's
            // mark and tooltip are replaced by its verdict, as far as both the column and the
            // verdict list reach.
            PaintGrid(kind, CellMark::Usable, key.MarkedId(kind), Colour::Red);
            for (int d = 1; d <= school::kDaysOfWeek; ++d) {
                const std::vector<GridCell*>& col = column(kind, d);
                const std::vector<adjust::SlotVerdict>& v = verdicts[static_cast<size_t>(d - 1)];
                for (size_t i = 0; i < col.size() && i < v.size(); ++i) {
                    col[i]->SetMark(v[i].mark);
                    col[i]->setToolTip(v[i].tip);
                }
            }
            const GridKind other = adjust::OtherGrid(kind);
            PaintGrid(other, CellMark::Blocked, key.MarkedId(other), Colour::Purple);
            // Computed last inside the guard, so a failure anywhere above leaves no warnings to
            // tell.
            warnings = adjust::MalformedRuleWarnings(facts, owners);
        },
        ui::WarnTitle, ui::vbInformation);
    unlockHost();
    // each text is told once while the control lives
    for (const QString& w : warnings) {
        if (toldRules_.contains(w)) continue;
        toldRules_.insert(w);
        ui::MsgBox(w, ui::vbInformation, ui::WarnTitle);
    }
}

// ---- cell clicks and counterparts ----------------------------------------------------------------
void Verdalis::CellClick(GridCell* cell) {
    // Empty cells do nothing; a lesson cell is analysed at its own slot and its counterpart class
    // or teacher is selected in the other grid.
    if (!cell->HoldsLesson()) return;
    const GridKind kind = cell->Grid();
    AnalyseLesson(cell->Key(), cell->Slot(), kind);
    const GridKind other = adjust::OtherGrid(kind);
    trap([&] { SelectCounterpart(cell, other == GridKind::Teacher ? cmbJs : cmbBj, other); });
    // Re-armed so the next left press records a new drag source.
    DragArmed = true;
}

// Selects the class or teacher the cell's lesson belongs to and loads that grid; an id not in the
// list leaves the grid as it was.
void Verdalis::SelectCounterpart(GridCell* cell, QComboBox* combo, GridKind kind) {
    if (!cell || !cell->HoldsLesson()) return;
    if (kind == GridKind::Teacher) {
        const int k = JsIds.indexOf(cell->Key().teacherId);
        if (k < 0) return;
        selectItem(combo, k);
        // Loaded explicitly because selectItem runs nothing when the item was selected already.
        LoadTimetable(GridKind::Teacher);
        return;
    }
    const QString& id = cell->Key().classId;
    int k = BjIds.indexOf(id);
    // The class box may be narrowed by level and grade, so it is refilled with every class and
    // searched again.
    if (k < 0) {
        fillCombo(QStringLiteral("id,班级"), QStringLiteral("info_bj"), QStringLiteral(" 1=1 "), {}, cmbBj,
                  school::ClassOrderBy());
        k = BjIds.indexOf(id);
        if (k < 0) return; // the class row is gone: the class grid stays as it was
    }
    selectItem(combo, k);
    LoadTimetable(GridKind::Class);
}

// ---- drag and drop -----------------------------------------------------------------------------
void Verdalis::CellDragOver(GridCell* cell) {
    if (!DragArmed) return;
    DragSrc = cell;
    DragArmed = false;
}

void Verdalis::CellDragDrop(GridCell* cell) {
    HandleDrop(cell, cell->Grid());
}

void Verdalis::HandleDrop(GridCell* target, GridKind kind) {
    // Message boxes and the animation pauses run the event loop, which may destroy this control;
    // self tells whether members may still be touched.
    QPointer<Verdalis> self(this);
    lockHost();
    // Set for the whole drop so CatchUp, reached from events handled during the animation, does
    // not reload mid-drop.
    dropping_ = true;
    bool moving = false;
    try {
        adjust::DropFacts facts;
        // Describes target and source marks for adjust::DecideDrop, which picks one of four cases.
        facts.target = target->Mark();
        facts.hasSource = DragSrc != nullptr;
        if (DragSrc) {
            facts.sourceIsTarget = DragSrc == target;
            facts.source = DragSrc->Mark();
            facts.sourceInSameGrid = DragSrc->Grid() == kind;
            facts.sourceHoldsLesson = DragSrc->HoldsLesson();
        }
        switch (adjust::DecideDrop(facts)) {
        case adjust::DropCase::Insert:
            insertLesson(target, kind);
            break;
        case adjust::DropCase::Ignore:
            break;
        case adjust::DropCase::Release:
            DragArmed = true;
            DragSrc = nullptr;
            break;
        case adjust::DropCase::Move:
            moving = true;
            moveLesson(target, kind);
            break;
        }
    } catch (...) {
        // The text is taken before the self check so the error can be shown even though the
        // control may be gone.
        const QString text = ui::ExceptionText(std::current_exception());
        if (!self) return;
        dropping_ = false;
        // Every ghost is hidden, since an error may come in the middle of an animation.
        for (QPushButton* g : {cBj, eBj, CJs, eJs})
            g->hide();
        unlockHost();
        // After a failed move the grids may be half updated, so they are read back from the
        // database.
        if (moving) trap([&] { Reload(); });
        ui::MsgBox(text, ui::vbInformation, QStringLiteral("警告"));
        return;
    }
    if (!self) return;
    dropping_ = false;
    unlockHost();
}

// Waits ms milliseconds while handling events, so animation frames paint; false means the control
// was destroyed and the caller must stop at once.
bool Verdalis::pause(int ms) {
    QPointer<Verdalis> self(this);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
        if (!self) return false;
        // A one-millisecond sleep between passes keeps the wait from spinning a core.
        if (t.elapsed() < ms) QThread::msleep(1);
    }
    return true;
}

// Places the selected plan item at the target cell: the database insert comes first, then the cell
// and list update and a short animation.
void Verdalis::insertLesson(GridCell* target, GridKind kind) {
    const bool cls = kind == GridKind::Class;
    ui::ListView* list = cls ? lstBj : lstJs;
    QPushButton* ghost = cls ? cBj : CJs;
    ui::ListItem* it = list->SelectedItem();
    // An insert needs a selected plan item with a plan id.
    if (!it) throw std::runtime_error("没有选择要排入的教学计划");
    const QString ghostCaption = cls ? ui::ListView::SubItem(it, 2) + kCrLf + ui::ListView::SubItem(it, 1)
                                     : ui::ListView::Text(it) + kCrLf + ui::ListView::SubItem(it, 1);
    const adjust::LessonKey plan = planKey(it);
    if (plan.id.isEmpty()) throw std::runtime_error("教学计划的标识不完整");
    // Checked before the write, so ownWriteDone can tell whether anything besides this write
    // changed the data.
    const bool current = upToDate();
    const sys::Result<QString> inserted = adjust::InsertLesson(*DB_Conn, plan.id, target->Slot());
    // A refused insert re-arms the drag, reloads both grids and shows the reason.
    if (!inserted.ok()) {
        DragArmed = true; // a refused drop
        DragSrc = nullptr;
        refusedWrite(inserted.message());
        return;
    }
    ownWriteDone(current);
    target->SetKey({inserted.value(), plan.classId, plan.teacherId, plan.courseId});
    // the item's lessons left, lowered once the lesson is written
    list->SetSubItem(it, 3, db::NumberText(db::Val(ui::ListView::SubItem(it, 3)) - 1));

    QString shown = ghostCaption;
    ghost->setText(shown.remove(QChar('\r')));
    const int tl = target->LeftTw(), tt = target->TopTw(), tw = target->WidthTw(), th = target->HeightTw();
    ghost->show();
    ghost->raise();
    // s runs 5, 7, …, 19, so the ghost grows from a quarter to nineteen twentieths of the cell
    // height, centred on the cell; with th = 756 and s = 5 it is 189 twips high, 284 twips below
    // the cell top.
    for (int s = 5; s <= 20; s += 2) {
        const int h = th * s / 20;
        const int top = tt + th / 2 - (th / 2) * s / 20;
        ghost->setGeometry(ui::Tw(tl), ui::Tw(top), ui::Tw(tw), std::max(1, ui::Tw(h)));
        // The control was destroyed during the pause.
        if (!pause(20)) return;
    }
    // Marks of the analysis are cleared and only the new lesson is shown as changed.
    PaintGrid(kind, CellMark::Plain, QString(), Colour::Black);
    target->SetMark(CellMark::Changed);
    target->SetCaption(ghostCaption);
    // The counterpart grid is switched to the new lesson's teacher or class and its plan list
    // refreshed.
    if (cls) {
        SelectCounterpart(target, cmbJs, GridKind::Teacher);
        if (cmbJs->currentIndex() >= 0) LoadPlanList(lstJs, selectedId(GridKind::Teacher));
    } else {
        SelectCounterpart(target, cmbBj, GridKind::Class);
        if (cmbBj->currentIndex() >= 0) LoadPlanList(lstBj, selectedId(GridKind::Class));
    }
    DragArmed = true;
    ghost->hide();
}

// Swaps the lessons of the source and target cells: two ghosts dressed as the cells slide past
// each other, then the database write decides whether the cells change.
void Verdalis::moveLesson(GridCell* target, GridKind kind) {
    const bool cls = kind == GridKind::Class;
    GridCell* src = DragSrc;
    QPushButton* g1 = cls ? cBj : CJs;
    QPushButton* g2 = cls ? eBj : eJs;
    auto dress = [](QPushButton* g, GridCell* c) {
        g->setGeometry(c->geometry());
        QString t = c->Caption();
        g->setText(t.remove(QChar('\r')));
        g->show();
        g->raise();
    };
    dress(g1, src);
    dress(g2, target);
    const int sl = src->LeftTw(), st = src->TopTw(), dl = target->LeftTw(), dt = target->TopTw();
    // Twenty-one frames, s from 0 to 100 in steps of 5, each moving a ghost s percent of the way
    // between the two cells; at s = 50 both sit halfway.
    for (int s = 0; s <= 100; s += 5) {
        g1->move(ui::Tw(sl + (dl - sl) * s / 100), ui::Tw(st + (dt - st) * s / 100));
        g2->move(ui::Tw(dl + (sl - dl) * s / 100), ui::Tw(dt + (st - dt) * s / 100));
        if (!pause(10)) return;
    }
    g1->hide();
    g2->hide();
    const bool current = upToDate();
    // Both slots are passed with their lesson ids, so the adjust layer swaps the two positions.
    const sys::Status moved =
        adjust::MoveLessons(*DB_Conn, kind, {src->Slot(), src->Key().id}, {target->Slot(), target->Key().id});
    // A refused move re-arms the drag, forgets the source and reloads, so the grids show what the
    // database holds.
    if (!moved.ok()) {
        DragArmed = true; // a refused drop
        DragSrc = nullptr;
        refusedWrite(moved.message());
        return;
    }
    ownWriteDone(current);
    // Captions and keys are swapped in the cells only after the write succeeded.
    const QString cap = src->Caption();
    const adjust::LessonKey key = src->Key();
    src->SetCaption(target->Caption());
    target->SetCaption(cap);
    src->SetKey(target->Key());
    target->SetKey(key);
    PaintGrid(kind, CellMark::Plain, QString(), Colour::Black);
    src->SetMark(CellMark::Changed);
    target->SetMark(CellMark::Changed);
    // The other grid follows the lesson now at the target.
    if (cls)
        SelectCounterpart(target, cmbJs, GridKind::Teacher);
    else
        SelectCounterpart(target, cmbBj, GridKind::Class);
    DragArmed = true;
    DragSrc = nullptr;
}

// ---- catching up with the database ---------------------------------------------------------
void Verdalis::Reload() {
    // Taken first, like in QvIni, so changes made during the reload still count as unseen.
    seen_ = DB_Conn->Changes(); // before anything is read
    for (GridKind kind : {GridKind::Class, GridKind::Teacher}) {
        PaintGrid(kind, CellMark::Plain, QString(), Colour::Black);
        // A grid or plan list without a selection is only repainted, since loading it would throw
        // in selectedId.
        if ((kind == GridKind::Class ? cmbBj : cmbJs)->currentIndex() >= 0) LoadTimetable(kind);
    }
    if (cmbBj->currentIndex() >= 0) LoadPlanList(lstBj, selectedId(GridKind::Class));
    if (cmbJs->currentIndex() >= 0) LoadPlanList(lstJs, selectedId(GridKind::Teacher));
}

void Verdalis::CatchUp() {
    // Does nothing without an open connection, during a drop, or when nothing changed since the
    // last read.
    if (!DB_Conn || !DB_Conn->IsOpen() || dropping_ || upToDate()) return;
    trap([&] { Reload(); });
}

// Compares the connection's change count with the one seen at the last read or own write.
bool Verdalis::upToDate() {
    return DB_Conn->Changes() == seen_;
}

// Moves seen_ only when nothing else had changed before the write: seen 5, count 5, write → seen
// 6; with a count of 7 before the write seen_ stays 5 and the next CatchUp reloads.
void Verdalis::ownWriteDone(bool wasUpToDate) {
    if (wasUpToDate) seen_ = DB_Conn->Changes();
}

// The host is unlocked before the reload and message, which the reload's own lock and unlock then
// bracket.
void Verdalis::refusedWrite(const QString& why) {
    unlockHost();
    trap([&] { Reload(); });
    ui::MsgBox(why, ui::vbInformation, QStringLiteral("提示"));
}

bool Verdalis::event(QEvent* e) {
    // the host window brought forward: show what another program wrote meanwhile
    if (e->type() == QEvent::WindowActivate) CatchUp();
    return QWidget::event(e);
}

// Only shows asked for by the program catch up; spontaneous shows from the window system are left
// to the activation check.
void Verdalis::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!e->spontaneous()) CatchUp();
}

// ---- deletion ---------------------------------------------------------------------------------
void Verdalis::deleteAnalysed(GridKind kind) {
    // The first cell marked Analysed, searched day by day and top down, is the one deleted.
    GridCell* found = nullptr;
    for (int d = 1; d <= school::kDaysOfWeek && !found; ++d)
        for (GridCell* c : column(kind, d))
            if (c->Mark() == CellMark::Analysed) {
                found = c;
                break;
            }
    if (found) {
        const bool current = upToDate();
        // The delete removes the lesson at that slot with that id; a refusal reloads and shows the
        // reason.
        const sys::Status deleted = adjust::DeleteLesson(*DB_Conn, {found->Slot(), found->Key().id});
        if (!deleted.ok()) {
            refusedWrite(deleted.message());
            return;
        }
        ownWriteDone(current);
        found->SetKey({});
        found->SetCaption(QString());
        // The other grid is only cleared, not reloaded, because it may still show the deleted
        // lesson.
        ClearGrid(adjust::OtherGrid(kind));
        if (cmbJs->currentIndex() >= 0) LoadPlanList(lstJs, selectedId(GridKind::Teacher));
        if (cmbBj->currentIndex() >= 0) LoadPlanList(lstBj, selectedId(GridKind::Class));
    }
    // Runs whether or not a cell was found, so the analysis marks are cleared either way.
    PaintGrid(kind, CellMark::Plain, QString(), Colour::Black);
}

// ---- mouse and keys --------------------------------------------------------------------------------
GridCell* Verdalis::cellAt(const QPoint& globalPos) const {
    for (const auto& grid : cells_)
        for (const auto& col : grid)
            for (GridCell* c : col)
                if (c->isVisible() && c->rect().contains(c->mapFromGlobal(globalPos))) return c;
    return nullptr;
}

bool Verdalis::eventFilter(QObject* watched, QEvent* e) {
    if (txtJm && watched == txtJm && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter looks up the typed code; the key still reaches the box.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) trap([&] { txtJmEnter(); });
        return false; // the key goes on to the box
    }
    if (txtHelp && watched == txtHelp->viewport() && e->type() == QEvent::MouseButtonPress) {
        // A click anywhere in the help text hides it and is consumed.
        txtHelp->hide();
        return true;
    }
    auto* cell = qobject_cast<GridCell*>(watched);
    if (!cell) return QWidget::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        // A right click counts only if press and release happen on the same cell; the release
        // handles it.
        if (m->button() == Qt::RightButton) {
            rightPressed_ = cell;
        } else if (m->button() == Qt::LeftButton) {
            // a drag starts at once, with the source as the first cell passed over
            dragging_ = true;
            hover_ = cell;
            // The grab sends later moves and the release to this cell wherever the pointer goes;
            // the offscreen platform skips grabbing.
            if (QGuiApplication::platformName() != QLatin1String("offscreen"))
                cell->grabMouse(Qt::DragMoveCursor);
            trap([&] { CellDragOver(cell); });
        }
        return true;
    }
    case QEvent::MouseMove: {
        if (!dragging_) return false;
        auto* m = static_cast<QMouseEvent*>(e);
        // Under a grab the event comes from the pressed cell, so the cell under the pointer is
        // found from the global position.
        GridCell* over = cellAt(m->globalPosition().toPoint());
        if (over && over != hover_) {
            hover_ = over;
            trap([&] { CellDragOver(over); });
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::RightButton) {
            const bool same = rightPressed_ == cell;
            rightPressed_ = nullptr;
            if (same) trap([&] { CellClick(cell); });
            return true;
        }
        // Other buttons, and releases without a drag, are swallowed.
        if (m->button() != Qt::LeftButton || !dragging_) return true;
        dragging_ = false;
        if (QWidget* g = QWidget::mouseGrabber()) g->releaseMouse();
        GridCell* target = cellAt(m->globalPosition().toPoint());
        if (!target) return true; // released outside the cells: nothing is dropped
        // A drop on a cell not yet passed over is offered to CellDragOver first, which records it
        // only if the drag is still armed.
        if (target != hover_) trap([&] { CellDragOver(target); });
        hover_ = nullptr;
        // Called outside trap because HandleDrop catches and reports its own errors.
        CellDragDrop(target);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}
