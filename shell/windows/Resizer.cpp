/*
 * A frame holding the child panes and a label that acts as the drag handle. core_ holds the
 * properties and rules and works in twips. Pixel sizes and positions are multiplied by
 * TwipsPerPixel for the core, and boxes coming back from it are divided and passed through
 * RoundEven. Presses and moves on the label reach core_; resizing and showing run core_.Layout.
 * The members in the last section give the core the frame's sizes and place the panes, the label
 * and the pointer.
 */
#include "shell/windows/Resizer.h"

#include "ui/Forms.h"
#include "ui/ListView.h"

#include <QChildEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

namespace {
constexpr double kTw = ui::TwipsPerPixel;
int Px(double twips) {
    return resizer::RoundEven(twips / kTw);
}

// Maps Qt buttons to resizer's bit flags; left and right held together give LeftButton |
// RightButton.
int ButtonMask(Qt::MouseButtons b) {
    int m = resizer::NoButton;
    if (b & Qt::LeftButton) m |= resizer::LeftButton;
    if (b & Qt::RightButton) m |= resizer::RightButton;
    if (b & Qt::MiddleButton) m |= resizer::MiddleButton;
    return m;
}
} // namespace

Resizer::Resizer(QWidget* parent) : QFrame(parent), core_(*this) {
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("lblResizer"));
    label_->setMouseTracking(true);
    label_->installEventFilter(this);
    ApplyFrame();
    ApplyBackColor();
}

Resizer::~Resizer() = default;

bool Resizer::event(QEvent* e) {
    // Every widget child added is recorded once, in the order it was added.
    if (e->type() == QEvent::ChildAdded) {
        QObject* c = static_cast<QChildEvent*>(e)->child();
        // the label is made before label_ is set; it is never a pane
        if (label_ && c != label_ && c->isWidgetType() && !added_.contains(c)) added_.append(c);
    }
    return QFrame::event(e);
}

// Counts only entries that still exist and are still children, so losing one shifts the later ones
// down. With added_ holding A, B and C and A deleted, index 0 is B.
QWidget* Resizer::ContainedWidget(int i) const {
    int k = 0;
    for (const auto& p : added_) {
        if (!p || p->parent() != this || !p->isWidgetType() || p == label_) continue;
        if (k == i) return static_cast<QWidget*>(p.data());
        ++k;
    }
    return nullptr;
}

void Resizer::ReadProperties(const QMap<QString, QVariant>& bag) {
    // core_ only stores the properties it reads; the frame, the colour and the enabled state are
    // applied to the widget afterwards.
    core_.ReadProperties(bag);
    ApplyFrame();
    ApplyBackColor();
    QWidget::setEnabled(core_.Enabled());
}

void Resizer::SetBorderStyle(int v) {
    core_.SetBorderStyle(v);
    ApplyFrame();
}

void Resizer::SetAppearance(int v) {
    core_.SetAppearance(v);
    ApplyFrame();
}

void Resizer::SetBackColor(uint32_t v) {
    core_.SetBackColor(v);
    ApplyBackColor();
}

void Resizer::SetEnabled(bool v) {
    core_.SetEnabled(v);
    QWidget::setEnabled(v);
    // Walks every contained pane until ContainedWidget returns null, not only the two that
    // ContainedCount reports.
    for (int i = 0;; ++i) {
        QWidget* w = ContainedWidget(i);
        if (!w) break;
        w->setEnabled(v);
    }
}

void Resizer::ApplyFrame() {
    // BorderStyle 0 gives no frame. Otherwise Appearance 0 gives a flat box and any other value a
    // sunken panel.
    if (core_.BorderStyle() == 0) {
        setFrameStyle(QFrame::NoFrame);
    } else {
        setFrameStyle(core_.Appearance() == 0 ? (QFrame::Box | QFrame::Plain)
                                              : (QFrame::Panel | QFrame::Sunken));
        setLineWidth(1);
    }
}

void Resizer::ApplyBackColor() {
    const uint32_t c = core_.BackColor();
    QPalette pal = palette();
    // A value with the top bit set becomes the palette's button colour. Otherwise the low three
    // bytes are red, green and blue: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    if (c & 0x80000000u) {
        pal = QPalette(); // a system colour: the standard button face
        pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    } else {
        pal.setColor(QPalette::Window, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    }
    setPalette(pal);
    // Without auto-fill the Window colour would not be painted behind the panes.
    setAutoFillBackground(true);
}

// ---- events ----------------------------------------------------------------------------

bool Resizer::eventFilter(QObject* watched, QEvent* e) {
    // Only the label's presses and moves are taken, in label coordinates converted to twips, and
    // consumed.
    if (watched == label_) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(e);
            core_.MouseDown(ButtonMask(me->buttons()), me->position().x() * kTw, me->position().y() * kTw);
            return true;
        }
        if (e->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(e);
            core_.MouseMove(ButtonMask(me->buttons()), me->position().x() * kTw, me->position().y() * kTw);
            return true;
        }
    }
    return QFrame::eventFilter(watched, e);
}

void Resizer::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    // Layout runs after the base handler, so width() and height() already hold the new size.
    core_.Layout();
}

void Resizer::showEvent(QShowEvent* e) {
    QFrame::showEvent(e);
    core_.Layout();
}

// ---- what the rules see -------------------------------------------------------------------

double Resizer::Width() const {
    return width() * kTw;
}
double Resizer::Height() const {
    return height() * kTw;
}
double Resizer::InnerWidth() const {
    return contentsRect().width() * kTw;
}
double Resizer::InnerHeight() const {
    return contentsRect().height() * kTw;
}

int Resizer::ContainedCount() const {
    int n = 0;
    // At most two panes are counted; a third child is left out of the rules.
    while (n < 2 && ContainedWidget(n))
        ++n;
    return n;
}

resizer::Box Resizer::Geometry(int i) const {
    QWidget* w = ContainedWidget(i);
    if (!w) return {};
    // Positions are relative to the contents rectangle, leaving out the frame line. With a
    // one-pixel line, a pane at x = 11 px reports 10 px times kTw.
    const QPoint o = contentsRect().topLeft();
    const QRect g = w->geometry();
    return {(g.x() - o.x()) * kTw, (g.y() - o.y()) * kTw, g.width() * kTw, g.height() * kTw};
}

void Resizer::Place(int i, const resizer::Box& b) {
    QWidget* w = ContainedWidget(i);
    if (!w) return;
    const QPoint o = contentsRect().topLeft();
    w->setGeometry(Px(b.left) + o.x(), Px(b.top) + o.y(), Px(b.width), Px(b.height));
}

bool Resizer::IsHidden(int i) const {
    QWidget* w = ContainedWidget(i);
    // A missing pane counts as not hidden.
    return w && w->isHidden();
}

void Resizer::SetHidden(int i, bool hidden) {
    if (QWidget* w = ContainedWidget(i)) w->setHidden(hidden);
}

bool Resizer::IsListView(int i) const {
    return qobject_cast<ui::ListView*>(ContainedWidget(i)) != nullptr;
}

QString Resizer::Name(int i) const {
    QWidget* w = ContainedWidget(i);
    return w ? w->objectName() : QString();
}

void Resizer::SetName(int i, const QString& name) {
    if (QWidget* w = ContainedWidget(i)) w->setObjectName(name);
}

void Resizer::PlaceLabel(const resizer::Box& b) {
    const QPoint o = contentsRect().topLeft();
    label_->setGeometry(Px(b.left) + o.x(), Px(b.top) + o.y(), Px(b.width), Px(b.height));
    // Lowered below the panes, the label gets the mouse only where no pane covers it.
    label_->lower();
}

void Resizer::SetPointer(resizer::Pointer p) {
    switch (p) {
    case resizer::Pointer::SizeNS:
        label_->setCursor(Qt::SizeVerCursor);
        break;
    case resizer::Pointer::SizeWE:
        label_->setCursor(Qt::SizeHorCursor);
        break;
    // Any other pointer restores the cursor the label inherits.
    default:
        label_->unsetCursor();
        break;
    }
}

void Resizer::RaiseResizes() {
    emit Resizes();
}

void Resizer::PropertyChanged(const QString& key) {
    emit PropertyChangedSignal(key);
}
