#pragma once
// The splitter's rules, free of widgets: settings, the layout of its two panes
// with the gap between them, the drag steps of the bar and the stored
// settings. Every position and length is in twips. The control itself
// (Resizer) only supplies what it sees of itself and its panes through
// ResizerPanes and carries out what the rules decide.
#include <QMap>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace resizer {

struct Box {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Box& o) const = default;
};

enum class Pointer { Default, SizeNS, SizeWE };

// Mouse buttons as a bit mask, as the pointer events report them.
enum Buttons : int { NoButton = 0, LeftButton = 1, RightButton = 2, MiddleButton = 4 };

// What the rules see of the control and its contained controls. Index i is
// the contained order (0 = first contained control, 1 = second).
class ResizerPanes {
  public:
    virtual ~ResizerPanes() = default;
    virtual double Width() const = 0;       // W
    virtual double Height() const = 0;      // H
    virtual double InnerWidth() const = 0;  // CW
    virtual double InnerHeight() const = 0; // CH
    virtual int ContainedCount() const = 0;
    virtual Box Geometry(int i) const = 0;
    // Never called with a negative width or height: such a placement is skipped.
    virtual void Place(int i, const Box& b) = 0;
    virtual bool IsHidden(int i) const = 0;
    virtual void SetHidden(int i, bool hidden) = 0;
    virtual bool IsListView(int i) const = 0;
    virtual QString Name(int i) const = 0;
    virtual void SetName(int i, const QString& name) = 0;
    virtual void PlaceLabel(const Box& b) = 0;
    virtual void SetPointer(Pointer p) = 0;
    virtual void RaiseResizes() = 0;
    virtual void PropertyChanged(const QString& key) = 0;
};

class ResizerCore {
  public:
    static constexpr int kDefaultSeparator = 100;
    static constexpr int kDefaultOrientation = 1;
    static constexpr int kDefaultMinSize = 90;
    static constexpr int kMinSeparator = 15;
    static constexpr uint32_t kButtonFace = 0x8000000F;
    static constexpr int kListViewOffset = 15;

    explicit ResizerCore(ResizerPanes& panes) : p_(panes) {}

    // ---- properties (pane numbers are 1 and 2) ---------------------------------
    int SeparatorSize() const { return separator_; }
    void SetSeparatorSize(int v);
    int Orientation() const { return orientation_; }
    void SetOrientation(int v);
    bool InvertControls() const { return invert_; }
    void SetInvertControls(bool v);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int v);
    uint32_t BackColor() const { return backColor_; }
    void SetBackColor(uint32_t v);
    int Appearance() const { return appearance_; }
    void SetAppearance(int v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v); // the control applies it to itself and its contained controls

    QString ControlName(int pane) const;
    void SetControlName(int pane, const QString& name);
    int MinControlSize(int pane) const { return minSize_[Contained(pane)]; }
    void SetMinControlSize(int pane, int v);
    bool ControlVisible(int pane) const { return visible_[Contained(pane)]; }
    void SetControlVisible(int pane, bool v);
    int ControlSize(int pane) const;
    void SetControlSize(int pane, int v);

    // Contained index (0 or 1) of pane 1 or 2.
    int Contained(int pane) const { return ((pane == 1) != invert_) ? 0 : 1; }

    // ---- layout and dragging ------------------------------------------------------
    void Layout();
    void MouseDown(int buttons, double x, double y);
    void MouseMove(int buttons, double x, double y);
    float LastX() const { return lastX_; }
    float LastY() const { return lastY_; }

    // ---- stored settings ------------------------------------------------------------
    // Keys compare without regard to letter case; a missing key reads as its
    // default. Reading runs no layout.
    void ReadProperties(const QMap<QString, QVariant>& bag);
    // Every key whose value differs from its default.
    QMap<QString, QVariant> WriteProperties() const;

  private:
    bool Place(int i, const Box& b);
    void FillInner(int i);
    double PaneLength(int i) const;

    ResizerPanes& p_;
    int separator_ = kDefaultSeparator;
    int orientation_ = kDefaultOrientation;
    bool invert_ = false;
    int borderStyle_ = 1;
    uint32_t backColor_ = kButtonFace;
    int appearance_ = 1;
    bool enabled_ = true;
    QString storedName_[2];
    int minSize_[2] = {kDefaultMinSize, kDefaultMinSize};
    bool visible_[2] = {true, true};
    int storedSize_[2] = {0, 0};
    float lastX_ = 0, lastY_ = 0;
    bool busy_ = false;
};

// Rounds half to even, as the layout's whole-number steps do.
int RoundEven(double v);

} // namespace resizer
