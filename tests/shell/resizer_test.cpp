// The splitter: its numbers in twips (core, over plain panes) and the control
// itself over real widgets.
#include "shell/windows/Resizer.h"
#include "shell/ResizerCore.h"
#include "ui/ListView.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

using resizer::Box;
using resizer::ResizerCore;

namespace {

// Plain panes: what a control of the given size with two contained controls
// would report, and what was done to them.
struct PlainPanes : resizer::ResizerPanes {
    // Sizes are in twips. border is subtracted from both inner dimensions, so with the default 0
    // the inner area equals the control.
    double w = 6000, h = 3000, border = 0;
    int count = 2;
    // Indexes 0 and 1 are the first and second contained controls. Which of them is pane 1 depends
    // on inversion, as InvertedControlsSwapPanes shows.
    Box g[2];
    bool hidden[2] = {false, false};
    bool listView[2] = {false, false};
    QString names[2] = {"lstA", "lstB"};
    Box label;
    resizer::Pointer pointer = resizer::Pointer::Default;
    // places counts every Place call, so a test can prove that a setting ran no layout. resizes
    // counts RaiseResizes calls.
    int resizes = 0, places = 0;
    QStringList changed;

    double Width() const override { return w; }
    double Height() const override { return h; }
    double InnerWidth() const override { return w - border; }
    double InnerHeight() const override { return h - border; }
    int ContainedCount() const override { return count; }
    Box Geometry(int i) const override { return g[i]; }
    // A negative width or height fails the test. A layout that cannot fit a pane must therefore
    // skip placing it rather than pass a negative box.
    void Place(int i, const Box& b) override {
        EXPECT_GE(b.width, 0);
        EXPECT_GE(b.height, 0);
        g[i] = b;
        ++places;
    }
    bool IsHidden(int i) const override { return hidden[i]; }
    void SetHidden(int i, bool on) override { hidden[i] = on; }
    bool IsListView(int i) const override { return listView[i]; }
    QString Name(int i) const override { return names[i]; }
    void SetName(int i, const QString& n) override { names[i] = n; }
    void PlaceLabel(const Box& b) override { label = b; }
    void SetPointer(resizer::Pointer p) override { pointer = p; }
    void RaiseResizes() override { ++resizes; }
    void PropertyChanged(const QString& key) override { changed << key; }
};

// Side by side, pane 1 2000 wide, S 100, in a 6000 x 3000 control.
struct SideBySide : ::testing::Test {
    PlainPanes p;
    ResizerCore c{p};
    // Pane 2 starts at 2000 + 100 = 2100 and fills 6000 - 2100 = 3900. Layout runs once here, so
    // every test starts with the label and the pointer already set.
    void SetUp() override {
        p.g[0] = {0, 0, 2000, 3000};
        p.g[1] = {2100, 0, 3900, 3000};
        c.Layout();
    }
};

struct Stacked : ::testing::Test {
    PlainPanes p;
    ResizerCore c{p};
    // Pane 2 starts at 2000 + 100 and takes 5000 - 2100 = 2900. SetOrientation(0) runs the layout
    // itself, so no Layout call follows.
    void SetUp() override {
        p.w = 4000;
        p.h = 5000;
        p.g[0] = {0, 0, 4000, 2000};
        p.g[1] = {0, 2100, 4000, 2900};
        c.SetOrientation(0);
    }
};

} // namespace

TEST_F(SideBySide, LayoutPlacesPanesBesideTheGapAndCoversWithTheLabel) {
    EXPECT_EQ(p.label, (Box{0, 0, 6000, 3000}));
    EXPECT_EQ(p.g[0], (Box{0, 0, 2000, 3000}));
    EXPECT_EQ(p.g[1], (Box{2100, 0, 3900, 3000}));
    EXPECT_EQ(p.pointer, resizer::Pointer::SizeWE);
}

TEST_F(SideBySide, BarFollowsThePointerOnlyInsideItsBand) {
    // The press at 2050 lands in the gap between 2000 and 2100. Later moves are measured from the
    // last recorded x, not from this press.
    c.MouseDown(resizer::LeftButton, 2050, 500);
    c.MouseMove(resizer::LeftButton, 100, 500); // left of 180: nothing moves, no event
    EXPECT_EQ(p.g[0].width, 2000);
    EXPECT_EQ(p.resizes, 0);
    // The out-of-band move still clamps the recorded x to 180. That is why the next move shifts
    // the boundary by 120, not by 300 - 2050.
    EXPECT_EQ(c.LastX(), 180);
    c.MouseMove(resizer::LeftButton, 300, 500); // moves the boundary by 300 - 180
    // Pane 1 grows to 2000 + 120 = 2120. Pane 2 starts at 2100 + 120 = 2220 and narrows to 3900 -
    // 120 = 3780.
    EXPECT_EQ(p.g[0], (Box{0, 0, 2120, 3000}));
    EXPECT_EQ(p.g[1], (Box{2220, 0, 3780, 3000}));
    EXPECT_EQ(p.resizes, 1);
    c.MouseMove(resizer::LeftButton, 5600, 500); // beyond W - 500
    // Past the upper edge, x is clamped to 5500. The panes do not move and Resizes is not raised.
    EXPECT_EQ(c.LastX(), 5500);
    EXPECT_EQ(p.g[0].width, 2120);
    EXPECT_EQ(p.resizes, 1);
    c.MouseMove(resizer::LeftButton, 5500, 500); // on the edge of the band it still moves
    EXPECT_EQ(p.g[0].width, 2120);               // (last x was already 5500)
    // Exactly 5500 is inside the band, so the move counts as a drag step and raises Resizes, even
    // though its step is zero.
    EXPECT_EQ(p.resizes, 2);
}

TEST_F(SideBySide, DragStopsEachPaneAtItsMinimum) {
    // Pane 2 starts 900 wide, so with a 500 minimum it can give up at most 400.
    p.g[0] = {0, 0, 5000, 3000};
    p.g[1] = {5100, 0, 900, 3000};
    c.SetMinControlSize(2, 500);
    c.MouseDown(resizer::LeftButton, 5050, 10);
    c.MouseMove(resizer::LeftButton, 5450, 10); // would leave pane 2 at 500 - 0
    EXPECT_EQ(p.g[1].width, 500);
    EXPECT_EQ(p.g[0].width, 5400); // pane 1 grows only by what pane 2 gave up
    // Another 50 would take pane 2 below its minimum, so neither pane moves.
    c.MouseMove(resizer::LeftButton, 5500, 10);
    EXPECT_EQ(p.g[1].width, 500);
    EXPECT_EQ(p.g[0].width, 5400);

    // The new press records 5450, so the move to 200 asks pane 1 to shrink by 5250. Pane 1 can
    // lose only 5400 - 1000 = 4400, and pane 2 gains exactly that on its left edge and its width.
    c.SetMinControlSize(1, 1000);
    c.MouseDown(resizer::LeftButton, 5450, 10);
    c.MouseMove(resizer::LeftButton, 200, 10); // far left: pane 1 stops at its minimum
    EXPECT_EQ(p.g[0].width, 1000);
    EXPECT_EQ(p.g[1].left, 5500 - 4400);
    EXPECT_EQ(p.g[1].width, 500 + 4400);
}

TEST_F(SideBySide, EveryMovementWithoutALeftDragRaisesResizes) {
    // None of these button sets is the left button alone. Each move is therefore no drag: it
    // raises Resizes and moves nothing, giving 3 events for 3 moves.
    for (int b :
         {int(resizer::NoButton), int(resizer::RightButton), resizer::LeftButton | resizer::RightButton})
        c.MouseMove(b, 2050, 100);
    EXPECT_EQ(p.resizes, 3);
    EXPECT_EQ(p.g[0].width, 2000);
    // a right-button press records nothing
    c.MouseDown(resizer::RightButton, 900, 900);
    EXPECT_EQ(c.LastX(), 0);
}

TEST_F(SideBySide, OutOfRangeSettingsAreIgnoredButReported) {
    // places is reset so the check below sees only the effect of the rejected setting.
    p.places = 0;
    c.SetSeparatorSize(10);
    EXPECT_EQ(c.SeparatorSize(), 100);
    EXPECT_EQ(p.places, 0); // no layout
    // A minimum of 50 is rejected and the default 90 stays. Both rejections are still reported
    // through PropertyChanged, in call order.
    c.SetMinControlSize(1, 50);
    EXPECT_EQ(c.MinControlSize(1), 90);
    EXPECT_EQ(p.changed, (QStringList{"SeparatorSize", "MinControlSize1"}));
    // An accepted separator relays the panes at once: pane 2 moves to 2000 + 300 = 2300 and
    // narrows to 6000 - 2300 = 3700.
    c.SetSeparatorSize(300);
    EXPECT_EQ(p.g[1], (Box{2300, 0, 3700, 3000}));
}

TEST_F(SideBySide, HidingBothPanesKeepsTheOtherOneShownAndFilling) {
    // A hidden pane moves to left 6000, the control's width, and the other pane fills the whole
    // 6000 x 3000.
    c.SetControlVisible(2, false);
    EXPECT_TRUE(p.hidden[1]);
    EXPECT_EQ(p.g[1].left, 6000);
    EXPECT_EQ(p.g[0], (Box{0, 0, 6000, 3000}));
    // Hiding the other pane as well cannot leave nothing shown. Pane 2 is made visible again and
    // fills the control, and that forced change is the last one reported.
    c.SetControlVisible(1, false);
    EXPECT_TRUE(c.ControlVisible(2));
    EXPECT_TRUE(p.hidden[0]);
    EXPECT_EQ(p.g[0].left, 6000);
    EXPECT_FALSE(p.hidden[1]);
    EXPECT_EQ(p.g[1], (Box{0, 0, 6000, 3000}));
    EXPECT_TRUE(p.changed.endsWith("Control2Visible"));
}

TEST_F(SideBySide, ShowingBothAgainHalvesTheLengthLessTheGap) {
    // Hiding and reshowing splits the length evenly: (6000 - 100) / 2 = 2950 for each pane, with
    // pane 2 starting at 2950 + 100 = 3050.
    c.SetControlVisible(1, false);
    c.SetControlVisible(1, true);
    EXPECT_FALSE(p.hidden[0]);
    EXPECT_EQ(p.g[0], (Box{0, 0, 2950, 3000}));
    EXPECT_EQ(p.g[1], (Box{3050, 0, 2950, 3000}));
    // the minimums are enforced after the halving
    c.SetMinControlSize(2, 3500);
    c.SetControlVisible(2, false);
    c.SetControlVisible(2, true);
    // The halved 2950 is below pane 2's minimum of 3500. Pane 2 gets 3500, pane 1 gets 6000 - 100
    // - 3500 = 2400, and pane 2 starts at 2400 + 100 = 2500.
    EXPECT_EQ(p.g[0].width, 6000 - 100 - 3500);
    EXPECT_EQ(p.g[1], (Box{2500, 0, 3500, 3000}));
}

TEST_F(SideBySide, InvertedControlsSwapPanesAndCarryTheirSettings) {
    c.SetMinControlSize(2, 400); // second contained control while not inverted
    // The second contained control sits on the left, 1000 wide, and becomes pane 1 once the panes
    // are inverted.
    p.g[0] = {2100, 0, 3900, 3000};
    p.g[1] = {0, 0, 1000, 3000};
    c.SetInvertControls(true);
    // Minimums follow the contained controls: 400 now belongs to pane 1, and pane 2 shows the
    // default 90.
    EXPECT_EQ(c.MinControlSize(1), 400);
    EXPECT_EQ(c.MinControlSize(2), 90);
    EXPECT_EQ(p.g[1], (Box{0, 0, 1000, 3000})); // second contained control is pane 1, left
    // The first contained control, now pane 2, starts at 1000 + 100 = 1100 and fills 6000 - 1100 =
    // 4900.
    EXPECT_EQ(p.g[0], (Box{1100, 0, 4900, 3000}));
    EXPECT_EQ(c.ControlName(1), "lstB");
    c.SetMinControlSize(1, 600);
    const auto bag = c.WriteProperties();
    // Pane 1's minimum is stored under the second contained control's key. The other minimum
    // equals the default 90 and is left out.
    EXPECT_EQ(bag.value("MinControlSize2").toInt(), 600);
    EXPECT_FALSE(bag.contains("MinControlSize1"));
    EXPECT_TRUE(bag.value("InvertControls").toBool());
    EXPECT_EQ(c.ControlSize(1), 1000);
}

TEST(ResizerListViews, OffsetsPutTheListBordersOutside) {
    struct Case {
        int orientation;
        bool lv0, lv1;
        bool hideFirst;
        Box want0, want1;
    };
    // inner 6000 x 3000, S 100, pane 1 2000 (side by side) or 1000 (stacked) long
    const Case cases[] = {
        {1, false, true, false, {0, 0, 2000, 3000}, {2085, -15, 3900, 3030}},
        {1, true, false, false, {-15, -15, 2000, 3030}, {2070, 0, 3930, 3000}},
        {0, true, false, false, {-15, -15, 6030, 1000}, {0, 1070, 6000, 1930}},
        {0, false, true, false, {0, 0, 6000, 1000}, {-15, 1085, 6030, 1900}},
        {1, false, true, true, {6000, 0, 2000, 3000}, {-15, -15, 6030, 3030}},
        {1, true, false, true, {-15, -15, 6030, 3030}, {6000, 0, 3930, 3000}},
    };
    // A list-view pane is shifted out by 15 and enlarged by 30. In the first row, pane 2 starts at
    // 2100 - 15 = 2085 and is 3000 + 30 tall. When pane 1 is the list, pane 2 starts 30 earlier,
    // at 2070, and is 30 wider, 3930.
    for (const Case& k : cases) {
        PlainPanes p;
        ResizerCore c{p};
        p.listView[0] = k.lv0;
        p.listView[1] = k.lv1;
        // Pane 2's box starts empty, so its whole geometry comes from the layout that
        // SetOrientation runs.
        p.g[0] = k.orientation == 1 ? Box{0, 0, 2000, 3000} : Box{0, 0, 6000, 1000};
        p.g[1] = {};
        c.SetOrientation(k.orientation);
        // The hiding rows hide the non-list control, so the list fills the control as -15 and 6000
        // + 30 by 3000 + 30, while the hidden pane moves to left 6000.
        if (k.hideFirst) c.SetControlVisible(k.lv1 ? 1 : 2, false);
        EXPECT_EQ(p.g[0], k.want0) << k.orientation << k.lv0 << k.lv1;
        EXPECT_EQ(p.g[1], k.want1) << k.orientation << k.lv0 << k.lv1;
    }
}

TEST_F(Stacked, ControlSizeKeepsBothMinimums) {
    // Pane 2 gets exactly 1500. Pane 1 takes 5000 - 100 - 1500 = 3400, and pane 2 starts at 3400 +
    // 100 = 3500.
    c.SetControlSize(2, 1500);
    EXPECT_EQ(p.g[1].height, 1500);
    EXPECT_EQ(p.g[0].height, 3400);
    EXPECT_EQ(p.g[1].top, 3500);
    EXPECT_EQ(c.ControlSize(2), 1500);
    c.SetControlSize(1, 10);
    EXPECT_EQ(p.g[0].height, 90);
    // 4950 would leave pane 2 below 90, so pane 1 is capped at 4810.
    c.SetControlSize(1, 4950);
    EXPECT_EQ(p.g[0].height, 5000 - 100 - 90);
    EXPECT_EQ(p.g[1].height, 90);
    EXPECT_EQ(p.pointer, resizer::Pointer::SizeNS);
}

TEST_F(Stacked, LayoutClampsPaneOneToTheMinimums) {
    // A pane 1 of 40 is raised to 90. Pane 2 then starts at 90 + 100 = 190 and is 5000 - 190 =
    // 4810 tall.
    p.g[0].height = 40;
    c.Layout();
    EXPECT_EQ(p.g[0].height, 90);
    EXPECT_EQ(p.g[1], (Box{0, 190, 4000, 4810}));
    // 4900 would leave pane 2 below 90, so pane 1 drops to 4810 and pane 2 starts at 4910 with 90.
    p.g[0].height = 4900;
    c.Layout();
    EXPECT_EQ(p.g[0].height, 4810);
    EXPECT_EQ(p.g[1], (Box{0, 4910, 4000, 90}));
}

TEST_F(Stacked, DragUsesTheVerticalBand) {
    // Vertical moves are clamped to the band from 400 to 5000 - 700 = 4300. Clamped moves neither
    // move the panes nor raise Resizes.
    c.MouseDown(resizer::LeftButton, 10, 2050);
    c.MouseMove(resizer::LeftButton, 10, 300); // above 400
    EXPECT_EQ(c.LastY(), 400);
    EXPECT_EQ(p.resizes, 0);
    c.MouseMove(resizer::LeftButton, 10, 4400); // below H - 700
    EXPECT_EQ(c.LastY(), 4300);
    EXPECT_EQ(p.resizes, 0);
    // The step is measured from the last y: 4000 - 4300 = -300. Pane 1 shrinks to 1700, and pane 2
    // starts at 1800 and grows to 3200.
    c.MouseMove(resizer::LeftButton, 10, 4000);
    EXPECT_EQ(p.g[0], (Box{0, 0, 4000, 1700}));
    EXPECT_EQ(p.g[1], (Box{0, 1800, 4000, 3200}));
    EXPECT_EQ(p.resizes, 1);
}

TEST_F(Stacked, TooSmallControlSkipsWhatCannotBePlaced) {
    // Pane 1 is raised from 50 to 90, which leaves 150 - 90 - 100 = -40 for pane 2.
    p.h = 150;
    p.g[0] = {0, 0, 4000, 50};
    p.g[1] = {0, 150, 4000, 0};
    c.Layout(); // pane 2 would get a negative height: left as it was
    EXPECT_EQ(p.g[0].height, 90);
    EXPECT_EQ(p.g[1], (Box{0, 150, 4000, 0}));
}

TEST(ResizerPanesMissing, FewerThanTwoPanesMoveNothingAndEveryMovementRaises) {
    PlainPanes p;
    // With one contained control the label still covers the control, but the pane keeps its own
    // box and a left drag only raises Resizes.
    p.count = 1;
    p.g[0] = {5, 5, 100, 100};
    ResizerCore c{p};
    c.Layout();
    EXPECT_EQ(p.label, (Box{0, 0, 6000, 3000}));
    EXPECT_EQ(p.g[0], (Box{5, 5, 100, 100}));
    c.MouseDown(resizer::LeftButton, 300, 300);
    c.MouseMove(resizer::LeftButton, 400, 300);
    EXPECT_EQ(p.resizes, 1);
    // Queries about the missing pane 2 give 0 and an empty name.
    EXPECT_EQ(c.ControlSize(2), 0);
    EXPECT_EQ(c.ControlName(2), "");
}

TEST(ResizerOtherOrientation, PanesAreOnlyShownAndDragsMoveNothing) {
    PlainPanes p;
    p.g[0] = {1, 2, 300, 400};
    p.g[1] = {5, 6, 700, 800};
    // Orientation 2 is neither side by side nor stacked: it unhides pane 2 but places neither
    // pane.
    p.hidden[1] = true;
    ResizerCore c{p};
    c.SetOrientation(2);
    EXPECT_FALSE(p.hidden[1]);
    EXPECT_EQ(p.g[0], (Box{1, 2, 300, 400}));
    c.MouseDown(resizer::LeftButton, 500, 500);
    c.MouseMove(resizer::LeftButton, 900, 900);
    EXPECT_EQ(p.resizes, 1);
    EXPECT_EQ(p.g[1], (Box{5, 6, 700, 800}));
}

TEST(ResizerStoredSettings, KeysIgnoreCaseAndDefaultsAreLeftOut) {
    PlainPanes p;
    ResizerCore c{p};
    EXPECT_TRUE(c.WriteProperties().isEmpty()); // a new control stores nothing but defaults
    // Keys are matched regardless of letter case: lower, upper and mixed spellings are all read.
    c.ReadProperties({{"borderstyle", 0},
                      {"INVERTCONTROLS", true},
                      {"controlname1", "x"},
                      {"Control2Size", 77},
                      {"Control1Visible", false},
                      {"SeparatorSize", 100}});
    EXPECT_EQ(c.BorderStyle(), 0);
    EXPECT_TRUE(c.InvertControls());
    EXPECT_FALSE(c.ControlVisible(2)); // the first contained control is pane 2
    EXPECT_EQ(c.SeparatorSize(), 100);
    EXPECT_EQ(p.places, 0); // reading runs no layout
    const auto bag = c.WriteProperties();
    // Every key read is written back except SeparatorSize, whose value equals its default of 100,
    // which leaves five keys.
    EXPECT_EQ(bag.size(), 5);
    EXPECT_EQ(bag.value("BorderStyle").toInt(), 0);
    EXPECT_EQ(bag.value("ControlName1").toString(), "x");
    EXPECT_EQ(bag.value("Control2Size").toInt(), 77);
    EXPECT_FALSE(bag.value("Control1Visible").toBool());
    EXPECT_FALSE(bag.contains("SeparatorSize"));
    // renaming a pane does not change the stored name
    c.SetControlName(1, "lstNew");
    EXPECT_EQ(p.names[1], "lstNew");
    EXPECT_EQ(c.WriteProperties().value("ControlName1").toString(), "x");
}

// ---- the control over real widgets --------------------------------------------------

namespace {
void SendMouse(QWidget* w, QEvent::Type t, QPoint px, Qt::MouseButton b, Qt::MouseButtons bs) {
    // The global position is mapped from the same local point, so both positions in the event
    // agree.
    QMouseEvent e(t, QPointF(px), w->mapToGlobal(QPointF(px)), b, bs, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
} // namespace

TEST(ResizerWidget, ListViewPaneAndDragOverTheLabel) {
    QWidget host;
    Resizer r(&host);
    r.SetBorderStyle(0);
    // At 15 twips per pixel, the 400-pixel control is 6000 twips wide and the 90-twip separator is
    // 6 pixels.
    r.SetSeparatorSize(90);
    auto* left = new QWidget(&r);
    auto* list = new ui::ListView(&r);
    left->setGeometry(0, 0, 2100 / 15, 200);
    r.setGeometry(0, 0, 400, 200); // 6000 x 3000 twips
    host.resize(400, 200);
    host.show();
    EXPECT_EQ(r.Pane(1), left);
    EXPECT_EQ(r.Pane(2), list);
    EXPECT_EQ(r.ControlName1(), "");
    // The plain pane is 2100 / 15 = 140 pixels wide. The list starts at 2100 + 90 - 15 = 2175
    // twips, one pixel up, and is 6000 - 2190 = 3810 wide and 3000 + 30 tall.
    EXPECT_EQ(list->geometry(), QRect(2175 / 15, -1, 3810 / 15, 3030 / 15));
    EXPECT_EQ(r.lblResizer()->geometry(), QRect(0, 0, 400, 200));
    EXPECT_EQ(r.lblResizer()->cursor().shape(), Qt::SizeHorCursor);

    // a raised pane stays pane 1: the placing order counts, not the stacking
    left->raise();
    EXPECT_EQ(r.Pane(1), left);

    QSignalSpy spy(&r, &Resizer::Resizes);
    QLabel* bar = r.lblResizer();
    // Hovering with no button is not a drag, so it raises Resizes once.
    SendMouse(bar, QEvent::MouseMove, {143, 50}, Qt::NoButton, Qt::NoButton); // hovering
    EXPECT_EQ(spy.count(), 1);
    // The press at 143 is inside the gap from 140 to 146 pixels. The 20-pixel move equals 300
    // twips.
    SendMouse(bar, QEvent::MouseButtonPress, {143, 50}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseMove, {163, 50}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(left->width(), 2100 / 15 + 20);
    EXPECT_EQ(list->x(), 2175 / 15 + 20);
    // Pane 1's size reads 2100 + 300 = 2400 twips.
    EXPECT_EQ(r.Control1Size(), 2100 + 300);

    // Hiding pane 1 moves it to x 400, and the list fills the control pushed out one pixel on each
    // side: -1, and 400 + 2 by 200 + 2.
    r.SetControl1Visible(false);
    EXPECT_TRUE(left->isHidden());
    EXPECT_EQ(left->x(), 400);
    EXPECT_EQ(list->geometry(), QRect(-1, -1, 402, 202));
    r.SetEnabled(false);
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(r.Enabled());
}
