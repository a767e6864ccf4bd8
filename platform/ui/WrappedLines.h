#pragma once
#include "ui/WindowsOnly.h"
// A list of long lines that wraps each line at the list's width, so that
// every line is read whole without scrolling sideways.
class QListView;

namespace ui {

// Wraps the list's lines at its width, with the scroll bar for up and down
// always shown so that the width stays as the lines come. A line's height
// follows from its text and font alone (a list of text lines, coloured or
// bold), and is worked out once, however many lines the list holds.
void WrapLines(QListView* list);

} // namespace ui
