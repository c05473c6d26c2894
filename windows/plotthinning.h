#pragma once

#include <QList>
#include <QPointF>

// The points of a line that draw the same at a width of columns pixels over the X range from
// to to: in each pixel column its first, lowest, highest and last point, in their order. The
// chart's redraw grows with the points it holds, so a curve sampled finer than the screen is
// drawn at the cost of one a few points a pixel.
QList<QPointF> thinnedForColumns(const QList<QPointF> &points, double from, double to, int columns);
