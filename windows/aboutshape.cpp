/*
 * Computes the about box's window mask and its position during a drag, the latter in twips until a
 * final rounding to pixels.
 */
#include "windows/aboutshape.h"

#include "windows/dialogtools.h"

#include <QPainterPath>
#include <QPolygon>

#include <cmath>

namespace dialogs {

QRegion aboutOutline()
{
    QPainterPath path;
    // The radii are half the corner sizes, 10 and 12.5; dividing by 2.0 keeps the half.
    path.addRoundedRect(QRectF(0, 0, 300, 210), 20 / 2.0, 25 / 2.0);
    return QRegion(path.toFillPolygon().toPolygon());
}

QPoint draggedTopLeft(QPoint topLeft, float PressX, int16_t PressY, QPointF pointer)
{
    const double top = topLeft.y() * kTwipsPerPixel - (PressY - pointer.y());
    const double left = topLeft.x() * kTwipsPerPixel - (PressX - float(pointer.x()));
    return QPoint(int(std::lround(left / kTwipsPerPixel)), int(std::lround(top / kTwipsPerPixel)));
}

} // namespace dialogs
