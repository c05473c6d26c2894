#pragma once

#include <QPoint>
#include <QRegion>

#include <cstdint>

namespace dialogs {

// The about box's visible outline: a rounded rectangle from pixel (0, 0) to (300, 210) with
// corner ellipses 20 pixels wide and 25 high. The box's bottom rows below it stay hidden.
QRegion aboutOutline();

// Where the about box's top-left corner goes while it is dragged by its picture: the pointer
// was pressed at (PressX, PressY) and is now at `pointer`, all in twips relative to the
// picture, which moves with the box.
QPoint draggedTopLeft(QPoint topLeft, float PressX, int16_t PressY, QPointF pointer);

} // namespace dialogs
