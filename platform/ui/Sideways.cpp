#include "ui/Sideways.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace ui {

// Qt hands a turn to the scroll bar of its direction; a turn that goes
// sideways here reaches the horizontal bar as a copy turned sideways, which
// Qt delivers to that bar alone (a copy is not spontaneous, so it does not
// climb back up to the area when the bar is at its end). Shift is left out of
// the copy: with Shift a bar would move by pages.
bool TurnSideways(QAbstractScrollArea* area, QWheelEvent* e) {
    const QPoint angle = e->angleDelta(), pixels = e->pixelDelta();
    const bool upOrDown = angle.x() == 0 && angle.y() != 0;
    const bool sideways =
        upOrDown && ((e->modifiers() & Qt::ShiftModifier) || area->verticalScrollBar()->maximum() <= 0);
    if (!sideways) return false;
    QWheelEvent copy(e->position(), e->globalPosition(), QPoint(pixels.y(), 0), QPoint(angle.y(), 0),
                     e->buttons(), e->modifiers() & ~Qt::ShiftModifier, e->phase(), e->inverted(),
                     e->source(), e->pointingDevice());
    QCoreApplication::sendEvent(area->horizontalScrollBar(), &copy);
    e->setAccepted(copy.isAccepted());
    return true;
}

namespace {
// Watches the area and its viewport: a turn over the rows comes to the
// viewport, one over a header climbs from the header to the area.
class SidewaysFilter : public QObject {
  public:
    explicit SidewaysFilter(QAbstractScrollArea* area) : QObject(area), area_(area) {}

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Wheel && (o == area_ || o == area_->viewport()))
            return TurnSideways(area_, static_cast<QWheelEvent*>(e));
        return false;
    }

  private:
    QAbstractScrollArea* area_;
};
} // namespace

void WheelSideways(QAbstractScrollArea* area) {
    auto* f = new SidewaysFilter(area);
    area->installEventFilter(f);
    area->viewport()->installEventFilter(f);
}

} // namespace ui
