#pragma once
#include "ui/WindowsOnly.h"
// The period check grid as a control: the frame "选择可安排的课节" with its
// coloured band, the toggles 整周全排 / 上午全排 / 下午全排 / 晚上全排, one
// header per weekday and the period boxes of the model's weekly structure.
// Everything it knows is in its KjGridModel; the check boxes only show it
// and pass the user's clicks on.
#include "constraints/KjGridModel.h"
#include "school/Week.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <array>
#include <vector>

// The control names of one instance.
struct KjNames {
    QString frame;   // fraKj, Frajs, Frabj
    QString band;    // Label1, Label7, Label4
    QString headers; // chkXkxq, chkjsxq, chkBjxq, chkxq (element i = weekday i + 1)
    QString rows;    // chkXk, chkJs, chkBj, Chk: the box array of weekday d is rows + d
    QString zz, sw, xw, ws;
    QStringList lines; // the six separator lines
};

class KjGrid : public QGroupBox {
    Q_OBJECT
  public:
    KjGrid(const KjNames& names, const kj::Geometry& geo, bool wholeWeekTicked, QColor boxBack,
           QWidget* parent = nullptr);

    kj::KjGridModel& Model() { return model_; }
    const kj::KjGridModel& Model() const { return model_; }

    // Makes the period boxes of these weekdays (all ticked); the frame widens
    // when the boxes need more room than the design gives.
    void Build(const school::WeekShape& week);
    // Removes every period box.
    void ClearBoxes();
    // Ticks every header and every box (the toggles keep their states).
    void Reset();
    // The forbidden-period text of the unticked boxes.
    QString Encode() const { return model_.Encode(); }
    // Reset, then untick what the stored text forbids.
    void Decode(const QString& text);

    // ---- controls ----------------------------------------------------------------------
    QLabel* band() const { return band_; }
    QCheckBox* chkZZ() const { return zz_; }
    QCheckBox* chkPart(kj::Part p) const { return part_[static_cast<int>(p)]; }
    QCheckBox* Header(int d) const { return headers_[d - 1]; }
    // Box k (1-based) of weekday d, nullptr when there is none.
    QCheckBox* Box(int d, int k) const;
    int Count(int d) const { return model_.Count(d); }
    QFrame* Line(int i) const { return lines_[i]; }

    // Shows the model's states on the check boxes.
    void Sync();

  private:
    void layoutFixed();

    KjNames names_;
    kj::KjGridModel model_;
    QColor boxBack_;
    QLabel* band_;
    QCheckBox* zz_;
    std::array<QCheckBox*, 3> part_{};
    std::array<QCheckBox*, school::kDaysOfWeek> headers_{};
    std::array<QFrame*, 6> lines_{};
    std::array<std::vector<QCheckBox*>, school::kDaysOfWeek> boxes_;
};

// A grid in a scroll area of the designed size: a widened grid scrolls
// sideways instead of pushing the window off the screen.
QScrollArea* KjGridArea(KjGrid* grid, QWidget* parent);
