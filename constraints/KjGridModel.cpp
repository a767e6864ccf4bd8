/*
 * Lays out a weekday-by-period grid of tick boxes in twips and keeps its box ticks, headers and
 * toggle states. Build fills each weekday row from a week shape. It numbers captions through
 * morning, afternoon and evening, and places each part from columns that layout computes once for
 * all rows. The toggles write straight into the PeriodGrid that Encode and Decode hand to the Bpkj
 * text conversion.
 */
#include "constraints/KjGridModel.h"

#include "db/Recordset.h"
#include "school/Week.h"

#include <algorithm>

namespace kj {

QString PartTag(Part p) {
    switch (p) {
    case Part::Morning:
        return QStringLiteral("上午");
    case Part::Afternoon:
        return QStringLiteral("下午");
    case Part::Evening:
        break;
    }
    return QStringLiteral("晚上");
}

Geometry SubjectGeometry() {
    return Geometry{};
}
Geometry TeacherGeometry() {
    return Geometry{};
}
Geometry ClassGeometry() {
    Geometry g;
    // Index 4 is weekday 5; only that row's top differs from the default geometry.
    g.rowTop[4] = 2430; // the class grid's Friday row
    return g;
}

// The plan-row grid: wider, four evening boxes fit, no template boxes; its
// headers, lines and the first two toggles stand where the others' do.
Geometry PlanGeometry() {
    Geometry g;
    g.frameWidth = 12495;
    g.morningLeft = 1470;
    g.afternoonOffset = 697;
    g.eveningOffset = 2576;
    // With pitch 624, evening starts at 12495 - 2576 = 9919 and four boxes end at 9919 + 4 × 624 -
    // 99 = 12316, so the margin is 179 and four evening boxes fill exactly the designed width.
    g.rightMargin = 12495 - (12495 - 2576 + 4 * 624 - 99);
    g.rowTop = {750, 1140, 1590, 2010, 2460, 2910, 3330};
    g.lineWidth = 12075;
    g.band = {60, 330, 12315, 315};
    g.xw = {5520, 330, 1035, 225};
    g.ws = {10170, 390, 1035, 225};
    g.templateLeft = -1;
    return g;
}

KjGridModel::KjGridModel(Geometry g, bool wholeWeekTicked) : geo_(std::move(g)), wholeWeek_(wholeWeekTicked) {
    grid_.header.fill(false); // unticked until the first reset
    layout(school::WeekShape{});
}

void KjGridModel::Clear() {
    for (int d = 0; d < school::kDaysOfWeek; ++d) {
        grid_.days[d].clear();
        place_[d].clear();
    }
    layout(school::WeekShape{});
}

void KjGridModel::layout(const school::WeekShape& week) {
    const double pitch = geo_.boxWidth + geo_.gap;
    const int maxM = week.MaxMorning(), maxA = week.MaxAfternoon(), maxE = week.MaxEvening();
    // With the default geometry the designed afternoon column is 9675 / 2 - 497 = 4340.5; five
    // morning boxes end at 1134 + 5 × 624 = 4254 and keep it, while six reach 4878 and push it
    // right.
    afternoonLeft_ = std::max(geo_.frameWidth / 2 - geo_.afternoonOffset, geo_.morningLeft + maxM * pitch);
    eveningLeft_ = std::max(geo_.frameWidth - geo_.eveningOffset, afternoonLeft_ + maxA * pitch);
    // Three evening boxes from 7599 give 7599 + 1872 - 99 + 303 = 9675, the designed width; a
    // fourth widens the frame to 10299.
    width_ = std::max(geo_.frameWidth, eveningLeft_ + maxE * pitch - geo_.gap + geo_.rightMargin);
}

void KjGridModel::Build(const school::WeekShape& week) {
    // Clear lays out for a default week shape; the second layout replaces that with this week's
    // columns before any box is placed.
    Clear();
    layout(week);
    const double pitch = geo_.boxWidth + geo_.gap;
    for (int day = 1; day <= school::kDaysOfWeek; ++day) {
        const school::DayShape& d = week.Day(day);
        auto& boxes = grid_.days[day - 1];
        auto& places = place_[day - 1];
        const std::array<std::pair<int, double>, 3> parts{
            std::pair{d.morning, geo_.morningLeft}, {d.afternoon, afternoonLeft_}, {d.evening, eveningLeft_}};
        for (int p = 0; p < 3; ++p)
            for (int i = 0; i < parts[p].first; ++i) {
                // Captions run on through the day: 4 morning and 3 afternoon periods give morning
                // boxes 1–4 and afternoon boxes 5–7.
                boxes.push_back(PeriodBox{QString::number(boxes.size() + 1), true});
                places.push_back(Place{PartTag(static_cast<Part>(p)), parts[p].second + i * pitch});
            }
    }
}

// Only Count checks its weekday; the other accessors index d - 1 and k - 1 unchecked, so callers
// keep d in 1..7 and k in 1..Count(d).
int KjGridModel::Count(int d) const {
    return d >= 1 && d <= school::kDaysOfWeek ? static_cast<int>(grid_.days[d - 1].size()) : 0;
}
QString KjGridModel::Caption(int d, int k) const {
    return grid_.days[d - 1][k - 1].caption;
}
QString KjGridModel::Tag(int d, int k) const {
    return place_[d - 1][k - 1].tag;
}
double KjGridModel::Left(int d, int k) const {
    return place_[d - 1][k - 1].left;
}
bool KjGridModel::Ticked(int d, int k) const {
    return grid_.days[d - 1][k - 1].ticked;
}
void KjGridModel::SetTicked(int d, int k, bool on) {
    grid_.days[d - 1][k - 1].ticked = on;
}

void KjGridModel::SetHeader(int d, bool on) {
    // Only a change reaches RowToggle, so setting the current state keeps single-box clicks in
    // that row.
    if (grid_.header[d - 1] == on) return; // no change, no click
    grid_.header[d - 1] = on;
    RowToggle(d);
}

void KjGridModel::RowToggle(int d) {
    for (PeriodBox& b : grid_.days[d - 1])
        b.ticked = grid_.header[d - 1];
}

void KjGridModel::PartToggle(Part p, bool on) {
    part_[static_cast<int>(p)] = on;
    const QString tag = PartTag(p);
    // Boxes are matched by part tag on all seven weekdays; row headers keep their states.
    for (int d = 0; d < school::kDaysOfWeek; ++d)
        for (size_t k = 0; k < place_[d].size(); ++k)
            if (place_[d][k].tag == tag) grid_.days[d][k].ticked = on;
}

void KjGridModel::WholeWeekToggle(bool on) {
    wholeWeek_ = on;
    for (int d = 1; d <= school::kDaysOfWeek; ++d) {
        grid_.header[d - 1] = on;
        RowToggle(d);
    }
}

void KjGridModel::Reset() {
    grid_.TickAll();
}

QString KjGridModel::Encode() const {
    return ChkToBpkj(grid_);
}

void KjGridModel::Decode(const QString& text) {
    BpkjToChk(text, grid_);
}

} // namespace kj
