#pragma once
#include "ui/WindowsOnly.h"
// The splitter control: a container whose first two child widgets are its
// panes, laid out one above the other (Orientation 0) or side by side
// (Orientation 1) with a gap between them. The gap is the label lblResizer;
// dragging it with the left button moves the boundary. Every pointer movement
// over the gap raises Resizes. The rules live in ResizerCore; sizes in twips.
#include "shell/ResizerCore.h"

#include <QFrame>
#include <QList>
#include <QPointer>

class QLabel;

class Resizer : public QFrame, private resizer::ResizerPanes {
    Q_OBJECT
  public:
    explicit Resizer(QWidget* parent = nullptr);
    ~Resizer() override;

    // ---- properties -------------------------------------------------------------
    int SeparatorSize() const { return core_.SeparatorSize(); }
    void SetSeparatorSize(int v) { core_.SetSeparatorSize(v); }
    int Orientation() const { return core_.Orientation(); }
    void SetOrientation(int v) { core_.SetOrientation(v); }
    bool InvertControls() const { return core_.InvertControls(); }
    void SetInvertControls(bool v) { core_.SetInvertControls(v); }
    int BorderStyle() const { return core_.BorderStyle(); }
    void SetBorderStyle(int v);
    uint32_t BackColor() const { return core_.BackColor(); }
    void SetBackColor(uint32_t v);
    int Appearance() const { return core_.Appearance(); }
    void SetAppearance(int v);
    bool Enabled() const { return core_.Enabled(); }
    void SetEnabled(bool v);

    QString ControlName1() const { return core_.ControlName(1); }
    QString ControlName2() const { return core_.ControlName(2); }
    void SetControlName1(const QString& n) { core_.SetControlName(1, n); }
    void SetControlName2(const QString& n) { core_.SetControlName(2, n); }
    int MinControlSize1() const { return core_.MinControlSize(1); }
    int MinControlSize2() const { return core_.MinControlSize(2); }
    void SetMinControlSize1(int v) { core_.SetMinControlSize(1, v); }
    void SetMinControlSize2(int v) { core_.SetMinControlSize(2, v); }
    bool Control1Visible() const { return core_.ControlVisible(1); }
    bool Control2Visible() const { return core_.ControlVisible(2); }
    void SetControl1Visible(bool v) { core_.SetControlVisible(1, v); }
    void SetControl2Visible(bool v) { core_.SetControlVisible(2, v); }
    int Control1Size() const { return core_.ControlSize(1); }
    int Control2Size() const { return core_.ControlSize(2); }
    void SetControl1Size(int v) { core_.SetControlSize(1, v); }
    void SetControl2Size(int v) { core_.SetControlSize(2, v); }

    // Pane 1 or 2 as it stands now (nullptr when there is none).
    QWidget* Pane(int pane) const { return ContainedWidget(core_.Contained(pane)); }
    QLabel* lblResizer() const { return label_; }

    // ---- stored settings (the host window's description) ---------------------------
    void ReadProperties(const QMap<QString, QVariant>& bag);
    QMap<QString, QVariant> WriteProperties() const { return core_.WriteProperties(); }

    // Runs the layout now (it also runs when shown and on every resize).
    void Relayout() { core_.Layout(); }

  signals:
    void Resizes();
    void PropertyChangedSignal(const QString& key);

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    QWidget* ContainedWidget(int i) const;
    void ApplyFrame();
    void ApplyBackColor();

    // resizer::ResizerPanes
    double Width() const override;
    double Height() const override;
    double InnerWidth() const override;
    double InnerHeight() const override;
    int ContainedCount() const override;
    resizer::Box Geometry(int i) const override;
    void Place(int i, const resizer::Box& b) override;
    bool IsHidden(int i) const override;
    void SetHidden(int i, bool hidden) override;
    bool IsListView(int i) const override;
    QString Name(int i) const override;
    void SetName(int i, const QString& name) override;
    void PlaceLabel(const resizer::Box& b) override;
    void SetPointer(resizer::Pointer p) override;
    void RaiseResizes() override;
    void PropertyChanged(const QString& key) override;

    resizer::ResizerCore core_;
    QLabel* label_ = nullptr;
    QList<QPointer<QObject>> added_; // children in the order they were placed inside
};
