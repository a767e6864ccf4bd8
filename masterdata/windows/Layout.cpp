/*
 * Moves and sizes widgets from twip values converted by ui::Tw. A null widget is ignored, and a
 * negative width or height keeps the old size.
 */
#include "masterdata/windows/Layout.h"

#include "ui/Forms.h"

namespace layout {
void SetLeft(QWidget* w, int twips) {
    if (w) w->move(ui::Tw(twips), w->y());
}
void SetTop(QWidget* w, int twips) {
    if (w) w->move(w->x(), ui::Tw(twips));
}
void SetWidth(QWidget* w, int twips) {
    if (w && twips >= 0) w->resize(ui::Tw(twips), w->height());
}
void SetHeight(QWidget* w, int twips) {
    if (w && twips >= 0) w->resize(w->width(), ui::Tw(twips));
}
void SetBounds(QWidget* w, int left, int top, int width, int height) {
    SetLeft(w, left);
    SetTop(w, top);
    SetWidth(w, width);
    SetHeight(w, height);
}
} // namespace layout
