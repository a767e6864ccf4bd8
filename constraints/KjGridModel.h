#pragma once
// The weekday-by-period check grid without widgets: which period boxes a
// model's weekly structure makes, their captions, part-of-day tags, ticks and
// positions in twips, the toggles that tick many boxes at once, the reset,
// and the encoding to / decoding from the forbidden-period text (Bpkj.h).
// A ticked box means that the period may be used.
#include "constraints/Bpkj.h"
#include "db/Connection.h"
#include "school/Week.h"

#include <QString>
#include <array>
#include <vector>

namespace kj {

enum class Part { Morning, Afternoon, Evening };
// "上午", "下午", "晚上"
QString PartTag(Part p);

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
};

// The twip geometry of one grid, relative to its frame; as it stands, the
// design of the restrictions window's grids.
struct Geometry {
    double frameWidth = 9675; // designed width of the frame
    int frameHeight = 3675;
    double morningLeft = 510 + 525 + 99; // Left of the first morning box (after the hidden template)
    double afternoonOffset = 497;        // first afternoon box at frameWidth / 2 - afternoonOffset
    double eveningOffset = 2076;         // first evening box at frameWidth - eveningOffset
    double rightMargin = 303;            // room right of the last designed evening box (three fit)
    int boxWidth = 525, boxHeight = 195, gap = 99;
    std::array<int, school::kDaysOfWeek> rowTop{720,  1155, 1590, 2025,
                                                2460, 2865, 3330}; // Top of weekday d's period boxes
    // Top of weekday d's row header (Left 240, 855 x 255)
    std::array<int, school::kDaysOfWeek> headerTop{690, 1125, 1560, 1995, 2430, 2865, 3300};
    std::array<int, 6> lineTop{990, 1410, 1890, 2280, 2730, 3180}; // the separator lines between the rows
    int lineLeft = 210;
    double lineWidth = 9225;
    // colour band and the four toggles
    Rect band{60, 330, 9525, 315}, zz{240, 390, 1035, 225}, sw{1470, 360, 1035, 225},
        xw{4620, 390, 1035, 225}, ws{8460, 420, 1035, 225};
    int templateLeft = 510; // the hidden template boxes (restriction grids)
};

// The three grids of the restrictions window and the plan-row grid.
Geometry SubjectGeometry();
Geometry TeacherGeometry();
Geometry ClassGeometry();
Geometry PlanGeometry();

// The laid-out grid.
class KjGridModel {
  public:
    explicit KjGridModel(Geometry g = SubjectGeometry(), bool wholeWeekTicked = false);

    const Geometry& Geo() const { return geo_; }

    // Removes every period box and makes the boxes of the given weekdays, all
    // ticked; rows whose day is not 1..7 make nothing. Headers and toggles
    // keep their states.
    void Build(const school::WeekShape& week);
    void Clear(); // removes every period box

    // ---- boxes (d = weekday 1..7, k = box 1..Count(d)) -----------------------------
    int Count(int d) const;
    QString Caption(int d, int k) const;
    QString Tag(int d, int k) const;
    double Left(int d, int k) const;
    int Top(int d) const { return geo_.rowTop[d - 1]; }
    bool Ticked(int d, int k) const;
    void SetTicked(int d, int k, bool on); // a click on a box flips that box alone

    // ---- headers and toggles ------------------------------------------------------------
    bool Header(int d) const { return grid_.header[d - 1]; }
    // Sets the header; when its state changes, every box of the row follows it.
    void SetHeader(int d, bool on);
    // The row toggle after a click on header d: the row takes the header's state.
    void RowToggle(int d);
    bool PartBox(Part p) const { return part_[static_cast<int>(p)]; }
    // The part-of-day box is set to on and every box of that part follows.
    void PartToggle(Part p, bool on);
    bool WholeWeek() const { return wholeWeek_; }
    // The whole-week box is set to on: every header, then every box follows.
    void WholeWeekToggle(bool on);

    // Ticks every header and every box; the four toggles keep their states.
    void Reset();

    // The forbidden-period text of the unticked boxes ("" when all are ticked).
    QString Encode() const;
    // Reset, then untick what the text forbids (as the scheduler reads it).
    void Decode(const QString& text);

    // ---- layout -----------------------------------------------------------------------
    // Left of the first box of each part of the day, the same on every row:
    // the designed column, moved right when more boxes stand before it than
    // the design holds, so no two boxes overlap.
    double AfternoonLeft() const { return afternoonLeft_; }
    double EveningLeft() const { return eveningLeft_; }
    // The frame's width: the designed width, or more when the boxes need it.
    double Width() const { return width_; }

  private:
    struct Place {
        QString tag;
        double left = 0;
    };
    void layout(const school::WeekShape& week);

    Geometry geo_;
    PeriodGrid grid_;
    std::array<std::vector<Place>, school::kDaysOfWeek> place_;
    std::array<bool, 3> part_{false, false, false};
    bool wholeWeek_ = false;
    double afternoonLeft_ = 0, eveningLeft_ = 0, width_ = 0;
};

} // namespace kj
