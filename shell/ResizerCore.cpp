/*
 * Lays out two contained controls on either side of a separator, stacked when orientation_ is 0
 * and side by side when it is 1, and lets a left-button drag move the separator. Setters store a
 * value, re-run Layout where the arrangement depends on it, and report the change through
 * PropertyChanged. Pane numbers 1 and 2 go through Contained to the index used for minSize_ and
 * visible_. Layout, SetControlSize and MouseMove place controls through Place, which drops boxes
 * with a negative or non-finite size. ReadProperties and WriteProperties move settings in and out
 * of a key-value bag that holds only non-default values.
 */
#include "shell/ResizerCore.h"

#include <cmath>

namespace resizer {

int RoundEven(double v) {
    // With the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
} // default mode: half to even

namespace {
QString PaneKey(const char* fmt, int pane) {
    // PaneKey("Control%1Size", 2) gives "Control2Size".
    return QString::fromLatin1(fmt).arg(pane);
}
} // namespace

// ---- properties ---------------------------------------------------------------------

void ResizerCore::SetSeparatorSize(int v) {
    // Sizes below kMinSeparator are ignored, but the change is still reported.
    if (v >= kMinSeparator) {
        separator_ = v;
        Layout();
    }
    p_.PropertyChanged(QStringLiteral("SeparatorSize"));
}

void ResizerCore::SetOrientation(int v) {
    orientation_ = v;
    Layout();
    p_.PropertyChanged(QStringLiteral("Orientation"));
}

void ResizerCore::SetInvertControls(bool v) {
    invert_ = v;
    Layout();
    p_.PropertyChanged(QStringLiteral("InvertControls"));
}

void ResizerCore::SetBorderStyle(int v) {
    borderStyle_ = v;
    p_.PropertyChanged(QStringLiteral("BorderStyle"));
}

void ResizerCore::SetBackColor(uint32_t v) {
    backColor_ = v;
    p_.PropertyChanged(QStringLiteral("BackColor"));
}

void ResizerCore::SetAppearance(int v) {
    appearance_ = v;
    p_.PropertyChanged(QStringLiteral("Appearance"));
}

void ResizerCore::SetEnabled(bool v) {
    enabled_ = v;
    p_.PropertyChanged(QStringLiteral("Enabled"));
}

QString ResizerCore::ControlName(int pane) const {
    const int i = Contained(pane);
    // With no control at that index the name is empty and nothing is stored.
    return i < p_.ContainedCount() ? p_.Name(i) : QString();
}

void ResizerCore::SetControlName(int pane, const QString& name) {
    const int i = Contained(pane);
    if (i < p_.ContainedCount()) p_.SetName(i, name);
    p_.PropertyChanged(PaneKey("ControlName%1", pane));
}

void ResizerCore::SetMinControlSize(int pane, int v) {
    // Values below kDefaultMinSize are dropped, and no layout follows, so a new minimum takes
    // effect at the next Layout, resize or drag.
    if (v >= kDefaultMinSize) minSize_[Contained(pane)] = v;
    p_.PropertyChanged(PaneKey("MinControlSize%1", pane));
}

void ResizerCore::SetControlVisible(int pane, bool v) {
    const int i = Contained(pane);
    visible_[i] = v;
    p_.PropertyChanged(PaneKey("Control%1Visible", pane));
    // Both panes may not stay hidden: hiding one while the other is hidden makes the other visible
    // again, and its change is reported too.
    if (!visible_[0] && !visible_[1]) {
        const int other = pane == 1 ? 2 : 1;
        visible_[Contained(other)] = true;
        p_.PropertyChanged(PaneKey("Control%1Visible", other));
    }
    Layout();
}

double ResizerCore::PaneLength(int i) const {
    const Box g = p_.Geometry(i);
    // Any orientation other than 0 measures width.
    return orientation_ == 0 ? g.height : g.width;
}

int ResizerCore::ControlSize(int pane) const {
    const int i = Contained(pane);
    if (i >= p_.ContainedCount()) return 0;
    // The length is a double rounded half to even, so 120.5 gives 120.
    return RoundEven(PaneLength(i));
}

void ResizerCore::SetControlSize(int pane, int v) {
    const int i = Contained(pane);
    const int o = 1 - i;
    p_.PropertyChanged(PaneKey("Control%1Size", pane));
    // Without the control there is nothing to size, but the layout is still refreshed.
    if (i >= p_.ContainedCount()) {
        Layout();
        return;
    }
    const bool stacked = orientation_ == 0;
    const double t = stacked ? p_.InnerHeight() : p_.InnerWidth();
    const double m = minSize_[i], mo = minSize_[o];
    // Clamped to at least this pane's minimum and at most what leaves the other its minimum: with
    // t 1000, separator 4 and both minimums 100, 950 becomes 896 and the other pane gets 100. The
    // minimum is applied first and wins when it exceeds the upper bound.
    double size = v;
    if (size < m)
        size = m;
    else if (size > t - separator_ - mo)
        size = t - separator_ - mo;
    Box g = p_.Geometry(i);
    (stacked ? g.height : g.width) = size;
    Place(i, g);
    // The other pane takes what is left of the inner length after the separator.
    if (o < p_.ContainedCount()) {
        Box go = p_.Geometry(o);
        (stacked ? go.height : go.width) = t - separator_ - size;
        Place(o, go);
    }
    // Layout then applies its own clamping to the new sizes.
    Layout();
}

// ---- layout ------------------------------------------------------------------------------

bool ResizerCore::Place(int i, const Box& b) {
    // a placement the control would refuse (negative size) is skipped
    if (b.width < 0 || b.height < 0 || !std::isfinite(b.width) || !std::isfinite(b.height)) return false;
    p_.Place(i, b);
    return true;
}

void ResizerCore::FillInner(int i) {
    const double cw = p_.InnerWidth(), ch = p_.InnerHeight();
    // A list view is placed kListViewOffset beyond the inner area on each side: with offset k, a
    // 300 by 200 area gives the box (-k, -k, 300+2k, 200+2k).
    if (p_.IsListView(i))
        Place(i, {-double(kListViewOffset), -double(kListViewOffset), cw + 2 * kListViewOffset,
                  ch + 2 * kListViewOffset});
    else
        Place(i, {0, 0, cw, ch});
}

void ResizerCore::Layout() {
    const double w = p_.Width(), h = p_.Height();
    // The label covers the whole control whatever the panes do.
    p_.PlaceLabel({0, 0, w, h});
    // With fewer than two controls only the label is placed.
    if (p_.ContainedCount() < 2) return;

    // Only the first invisible pane is handled: it is hidden and moved to the right edge, its
    // partner fills the inner area, and the layout stops there.
    for (int hidden = 0; hidden < 2; ++hidden) {
        if (visible_[hidden]) continue;
        const int other = 1 - hidden;
        p_.SetHidden(hidden, true);
        Box g = p_.Geometry(hidden);
        g.left = w;
        Place(hidden, g);
        // the partner is shown: it may have been hidden by an earlier layout
        p_.SetHidden(other, false);
        FillInner(other);
        return;
    }

    const double s = separator_;
    const int i1 = Contained(1), i2 = Contained(2);
    // Coming back from one-pane mode, both panes are shown and split evenly: height 501 with
    // separator 4 gives 497, halved by integer division to 248 each.
    if (p_.IsHidden(0) || p_.IsHidden(1)) {
        p_.SetHidden(0, false);
        p_.SetHidden(1, false);
        if (orientation_ == 0 || orientation_ == 1) {
            const bool stacked = orientation_ == 0;
            const double half = RoundEven((stacked ? h : w) - s) / 2; // remainder dropped
            for (int i = 0; i < 2; ++i) {
                Box g = p_.Geometry(i);
                (stacked ? g.height : g.width) = half;
                Place(i, g);
            }
        }
    }
    // Other orientations get no split arrangement.
    if (orientation_ != 0 && orientation_ != 1) return;

    const bool stacked = orientation_ == 0;
    const double cw = p_.InnerWidth(), ch = p_.InnerHeight();
    const double len = stacked ? ch : cw;
    const double m1 = minSize_[i1], m2 = minSize_[i2];
    const double off = kListViewOffset;
    p_.SetPointer(stacked ? Pointer::SizeNS : Pointer::SizeWE);

    // Pane 1 keeps its current length when it fits. With inner length 600, separator 4 and a pane
    // 2 minimum of 100, a length of 550 leaves 46 and is cut to 496. A length below pane 1's
    // minimum is raised to it.
    int p = RoundEven(PaneLength(i1));
    if (p < m1)
        p = int(m1);
    else if (len - p - s < m2)
        p = RoundEven(len - s - m2);

    const bool lv1 = p_.IsListView(i1), lv2 = p_.IsListView(i2);
    double b;
    if (stacked) {
        Place(i1, lv1 ? Box{-off, -off, cw + 2 * off, double(p)} : Box{0, 0, cw, double(p)});
        // The boundary is read back from the geometry pane 1 now has, less the list-view margin,
        // so pane 2 starts one separator after where pane 1 actually ends.
        b = p_.Geometry(i1).height - (lv1 ? 2 * off : 0);
        Place(i2, lv2 ? Box{-off, b + s - off, cw + 2 * off, ch - b - s} : Box{0, b + s, cw, ch - b - s});
    } else {
        Place(i1, lv1 ? Box{-off, -off, double(p), ch + 2 * off} : Box{0, 0, double(p), ch});
        b = p_.Geometry(i1).width - (lv1 ? 2 * off : 0);
        Place(i2, lv2 ? Box{b + s - off, -off, cw - b - s, ch + 2 * off} : Box{b + s, 0, cw - b - s, ch});
    }
}

// ---- dragging -----------------------------------------------------------------------------

void ResizerCore::MouseDown(int buttons, double x, double y) {
    // Only a press of the left button alone records the start point; any other press leaves the
    // last point as it was.
    if (buttons != LeftButton) return;
    lastX_ = float(x);
    lastY_ = float(y);
}

void ResizerCore::MouseMove(int buttons, double x, double y) {
    // busy_ keeps a second move from starting while one is still being applied.
    if (busy_) return;
    busy_ = true;
    // With another button, fewer than two controls or another orientation, nothing moves, but
    // RaiseResizes is still called.
    if (buttons != LeftButton || p_.ContainedCount() < 2 || (orientation_ != 0 && orientation_ != 1)) {
        busy_ = false;
        p_.RaiseResizes();
        return;
    }
    const bool stacked = orientation_ == 0;
    const float pos = float(stacked ? y : x);
    float& last = stacked ? lastY_ : lastX_;
    const float low = stacked ? 400.0f : 180.0f;
    const float high = float(stacked ? p_.Height() - 700 : p_.Width() - 500);
    // Outside the band of 400 to height minus 700 when stacked, or 180 to width minus 500 side by
    // side, the last point is pinned to the limit and nothing is placed or raised.
    if (pos < low) {
        last = low;
        busy_ = false;
        return;
    }
    if (pos > high) {
        last = high;
        busy_ = false;
        return;
    }
    const int i1 = Contained(1), i2 = Contained(2);
    Box g1 = p_.Geometry(i1), g2 = p_.Geometry(i2);
    const float m1 = float(minSize_[i1]), m2 = float(minSize_[i2]);
    const float len1 = float(stacked ? g1.height : g1.width);
    const float len2 = float(stacked ? g2.height : g2.width);
    // l is moved so neither pane falls below its minimum: length 300, minimum 200, last 500 and
    // position 350 give l 450 and a step of -100, leaving pane 1 at 200.
    float l = last;
    if (len1 + (pos - l) < m1) l = len1 + pos - m1;
    if (len2 - (pos - l) < m2) l = pos + m2 - len2;
    const float d = pos - l;
    // Pane 2 moves by the same step it shrinks by, so the two lengths together stay the same.
    if (stacked) {
        g1.height = len1 + d;
        g2.top = float(g2.top) + d;
        g2.height = len2 - d;
    } else {
        g1.width = len1 + d;
        g2.left = float(g2.left) + d;
        g2.width = len2 - d;
    }
    Place(i1, g1);
    Place(i2, g2);
    // The next move measures its step from this position.
    last = pos;
    busy_ = false;
    p_.RaiseResizes();
}

// ---- stored settings ------------------------------------------------------------------------

void ResizerCore::ReadProperties(const QMap<QString, QVariant>& bag) {
    // Keys are matched without regard to letter case; when two keys differ only in case, the one
    // later in the map's order wins.
    QMap<QString, QVariant> lower;
    for (auto it = bag.begin(); it != bag.end(); ++it)
        lower.insert(it.key().toLower(), it.value());
    auto get = [&](const char* key, const QVariant& def) {
        return lower.value(QString::fromLatin1(key).toLower(), def);
    };
    // Missing keys take the same defaults WriteProperties leaves out, and nothing is laid out
    // here.
    separator_ = get("SeparatorSize", kDefaultSeparator).toInt();
    orientation_ = get("Orientation", kDefaultOrientation).toInt();
    borderStyle_ = get("BorderStyle", 1).toInt();
    invert_ = get("InvertControls", false).toBool();
    backColor_ = uint32_t(get("BackColor", qlonglong(kButtonFace)).toLongLong());
    appearance_ = get("Appearance", 1).toInt();
    enabled_ = get("Enabled", true).toBool();
    // Names and sizes are kept as read in storedName_ and storedSize_, and WriteProperties writes
    // those values back.
    storedName_[0] = get("ControlName1", QString()).toString();
    storedName_[1] = get("ControlName2", QString()).toString();
    minSize_[0] = get("MinControlSize1", kDefaultMinSize).toInt();
    minSize_[1] = get("MinControlSize2", kDefaultMinSize).toInt();
    visible_[0] = get("Control1Visible", true).toBool();
    visible_[1] = get("Control2Visible", true).toBool();
    storedSize_[0] = get("Control1Size", 0).toInt();
    storedSize_[1] = get("Control2Size", 0).toInt();
}

QMap<QString, QVariant> ResizerCore::WriteProperties() const {
    QMap<QString, QVariant> bag;
    auto put = [&](const char* key, const QVariant& v, const QVariant& def) {
        // Only values that differ from their defaults are written, so a control with all defaults
        // yields an empty bag.
        if (v != def) bag.insert(QString::fromLatin1(key), v);
    };
    put("SeparatorSize", separator_, kDefaultSeparator);
    put("Orientation", orientation_, kDefaultOrientation);
    put("BorderStyle", borderStyle_, 1);
    put("InvertControls", invert_, false);
    put("BackColor", qlonglong(backColor_), qlonglong(kButtonFace));
    put("Appearance", appearance_, 1);
    put("Enabled", enabled_, true);
    put("ControlName1", storedName_[0], QString());
    put("ControlName2", storedName_[1], QString());
    put("MinControlSize1", minSize_[0], kDefaultMinSize);
    put("MinControlSize2", minSize_[1], kDefaultMinSize);
    put("Control1Visible", visible_[0], true);
    put("Control2Visible", visible_[1], true);
    put("Control1Size", storedSize_[0], 0);
    put("Control2Size", storedSize_[1], 0);
    return bag;
}

} // namespace resizer
