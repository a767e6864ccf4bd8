#pragma once
#include "ui/WindowsOnly.h"
// Placing controls in twips the way the layout code of the windows does:
// every assignment stands alone, and a negative width or height is refused
// (the control keeps its previous size) without stopping the others.
#include <QWidget>

namespace layout {
void SetLeft(QWidget* w, int twips);
void SetTop(QWidget* w, int twips);
void SetWidth(QWidget* w, int twips);
void SetHeight(QWidget* w, int twips);
void SetBounds(QWidget* w, int left, int top, int width, int height);
inline int Left(const QWidget* w) {
    return w->x() * 15;
}
inline int Top(const QWidget* w) {
    return w->y() * 15;
}
inline int Width(const QWidget* w) {
    return w->width() * 15;
}
inline int Height(const QWidget* w) {
    return w->height() * 15;
}
} // namespace layout
