#pragma once
#include "ui/WindowsOnly.h"
// The mouse wheel sideways, as spreadsheet programs turn it: in the grids and
// in the lists, a turn up or down with Shift held, or over an area that has
// nothing to scroll up or down, scrolls the area to the left or right.
class QAbstractScrollArea;
class QWheelEvent;

namespace ui {

// Scrolls the area sideways when the turn goes sideways (Shift, or nothing to
// scroll up or down); true then, with the turn accepted when the area moved.
// False for a turn the area scrolls as usual.
bool TurnSideways(QAbstractScrollArea* area, QWheelEvent* e);

// Turns the wheel sideways as TurnSideways says over the area's rows and its
// headers.
void WheelSideways(QAbstractScrollArea* area);

} // namespace ui
