/*
 * Shows a KjGridModel as check boxes and passes the user's clicks to it. The constructor makes the
 * fixed parts (band, toggles, weekday headers, separator lines); Build adds one box per period of
 * a week shape. A click on a toggle or header changes the model, then Sync copies every model
 * state back onto the boxes, so the model holds all state. layoutFixed places everything again
 * whenever the model's width may have changed.
 */
#include "constraints/windows/KjGrid.h"

#include "school/Week.h"
#include "ui/WindowKit.h"

#include <QScrollBar>

namespace {

const QColor kBand(128, 128, 255);

// Without autoFillBackground the palette's Window colour is not painted behind the label or check
// box.
void bandColours(QWidget* w) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, kBand);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Button, kBand);
    p.setColor(QPalette::ButtonText, Qt::white);
    w->setPalette(p);
}

} // namespace

KjGrid::KjGrid(const KjNames& names, const kj::Geometry& geo, bool wholeWeekTicked, QColor boxBack,
               QWidget* parent)
    : QGroupBox(QStringLiteral("选择可安排的课节"), parent), names_(names), model_(geo, wholeWeekTicked),
      boxBack_(boxBack) {
    setObjectName(names.frame);
    band_ = new QLabel(this);
    band_->setObjectName(names.band);
    bandColours(band_);

    auto toggle = [this](const QString& name, const QString& caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(name);
        bandColours(c);
        return c;
    };
    zz_ = toggle(names.zz, QStringLiteral("整周全排"));
    part_[0] = toggle(names.sw, QStringLiteral("上午全排"));
    part_[1] = toggle(names.xw, QStringLiteral("下午全排"));
    part_[2] = toggle(names.ws, QStringLiteral("晚上全排"));
    // clicked is emitted only by user action, never by setChecked, so Sync's updates do not loop
    // back into the model.
    connect(zz_, &QCheckBox::clicked, this, [this](bool on) {
        model_.WholeWeekToggle(on);
        Sync();
    });
    for (int p = 0; p < 3; ++p)
        connect(part_[p], &QCheckBox::clicked, this, [this, p](bool on) {
            model_.PartToggle(static_cast<kj::Part>(p), on);
            Sync();
        });

    // All headers share one object name and are told apart by their Index property, 0 for weekday
    // 1.
    for (int i = 0; i < school::kDaysOfWeek; ++i) {
        auto* h = new QCheckBox(school::WeekdayName(i + 1), this);
        h->setObjectName(names.headers);
        h->setProperty("Index", i);
        headers_[i] = h;
        connect(h, &QCheckBox::clicked, this, [this, i](bool on) {
            model_.SetHeader(i + 1, on);
            Sync();
        });
    }
    for (int i = 0; i < 6; ++i) {
        auto* l = new QFrame(this);
        // When fewer than six names are given, the remaining lines get empty names.
        l->setObjectName(i < names.lines.size() ? names.lines[i] : QString());
        l->setFrameShape(QFrame::HLine);
        l->setFrameShadow(QFrame::Sunken);
        lines_[i] = l;
    }
    layoutFixed();
    Sync();
}

void KjGrid::layoutFixed() {
    const kj::Geometry& g = model_.Geo();
    // grow is how much wider the model needs the frame than its design; the band and the lines
    // stretch by it.
    const double grow = model_.Width() - g.frameWidth;
    setFixedSize(ui::Tw(static_cast<int>(model_.Width())), ui::Tw(static_cast<int>(g.frameHeight)));
    ui::Place(band_, nullptr, g.band.left, g.band.top, static_cast<int>(g.band.width + grow), g.band.height);
    ui::Place(zz_, nullptr, g.zz.left, g.zz.top, g.zz.width, g.zz.height);
    ui::Place(part_[0], nullptr, g.sw.left, g.sw.top, g.sw.width, g.sw.height);
    // the afternoon and evening toggles stay above their columns
    ui::Place(part_[1], nullptr,
              g.xw.left + (model_.AfternoonLeft() - (g.frameWidth / 2 - g.afternoonOffset)), g.xw.top,
              g.xw.width, g.xw.height);
    ui::Place(part_[2], nullptr, g.ws.left + (model_.EveningLeft() - (g.frameWidth - g.eveningOffset)),
              g.ws.top, g.ws.width, g.ws.height);
    for (int i = 0; i < school::kDaysOfWeek; ++i)
        ui::Place(headers_[i], nullptr, 240, g.headerTop[i], 855, 255);
    for (int i = 0; i < 6; ++i)
        ui::Place(lines_[i], nullptr, g.lineLeft, g.lineTop[i], static_cast<int>(g.lineWidth + grow), 30);
    // Raised so the filled band does not paint over the toggles placed on it.
    for (QWidget* w : {static_cast<QWidget*>(band_), static_cast<QWidget*>(zz_)})
        w->raise();
    for (QCheckBox* c : part_)
        c->raise();
}

// The vectors are cleared so Box and Sync see no deleted pointers; the layout is redone because
// the model's width may shrink.
void KjGrid::ClearBoxes() {
    for (auto& row : boxes_) {
        for (QCheckBox* c : row)
            delete c;
        row.clear();
    }
    model_.Clear();
    layoutFixed();
}

void KjGrid::Build(const school::WeekShape& week) {
    for (auto& row : boxes_) {
        for (QCheckBox* c : row)
            delete c;
        row.clear();
    }
    model_.Build(week);
    const kj::Geometry& g = model_.Geo();
    QFont small = font();
    small.setPixelSize(11);
    for (int d = 1; d <= school::kDaysOfWeek; ++d)
        for (int k = 1; k <= model_.Count(d); ++k) {
            // Each box of weekday d is named rows + d and carries Index k and the model's Tag. Its
            // clicks update only the model, without a Sync.
            auto* c = new QCheckBox(model_.Caption(d, k), this);
            c->setObjectName(names_.rows + QString::number(d));
            c->setProperty("Index", k);
            c->setProperty("Tag", model_.Tag(d, k));
            c->setFont(small);
            c->setAutoFillBackground(true);
            QPalette p = c->palette();
            p.setColor(QPalette::Window, boxBack_);
            p.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
            c->setPalette(p);
            ui::Place(c, nullptr, model_.Left(d, k), model_.Top(d), g.boxWidth, g.boxHeight);
            connect(c, &QCheckBox::clicked, this, [this, d, k](bool on) { model_.SetTicked(d, k, on); });
            // Children added after the grid is visible are not shown by Qt on their own.
            c->show();
            boxes_[d - 1].push_back(c);
        }
    layoutFixed();
    Sync();
}

QCheckBox* KjGrid::Box(int d, int k) const {
    // Weekday and position are both 1-based; anything outside 1..7 or beyond the day's boxes gives
    // nullptr.
    if (d < 1 || d > 7 || k < 1 || k > static_cast<int>(boxes_[d - 1].size())) return nullptr;
    return boxes_[d - 1][k - 1];
}

void KjGrid::Reset() {
    model_.Reset();
    Sync();
}

void KjGrid::Decode(const QString& text) {
    model_.Decode(text);
    Sync();
}

void KjGrid::Sync() {
    zz_->setChecked(model_.WholeWeek());
    for (int p = 0; p < 3; ++p)
        part_[p]->setChecked(model_.PartBox(static_cast<kj::Part>(p)));
    for (int d = 1; d <= school::kDaysOfWeek; ++d) {
        headers_[d - 1]->setChecked(model_.Header(d));
        // Only boxes that exist are walked, so Sync also works before Build.
        for (int k = 1; k <= static_cast<int>(boxes_[d - 1].size()); ++k)
            boxes_[d - 1][k - 1]->setChecked(model_.Ticked(d, k));
    }
}

QScrollArea* KjGridArea(KjGrid* grid, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setObjectName(grid->objectName() + QStringLiteral("Area"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With vertical scrolling off and no resizing, the grid keeps its fixed size and a widened
    // grid scrolls sideways only.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(false);
    area->setWidget(grid);
    return area;
}
