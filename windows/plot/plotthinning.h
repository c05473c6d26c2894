#pragma once

#include <QList>
#include <QPointF>

#include <vector>

// The points of a line that draw the same at a width of columns pixels over the X range from
// to to: in each pixel column its first, lowest, highest and last point, in their order. The
// chart's redraw grows with the points it holds, so a curve sampled finer than the screen is
// drawn at the cost of one a few points a pixel.
QList<QPointF> thinnedForColumns(const QList<QPointF> &points, double from, double to, int columns);

// A rectangle of the chart's values, left to right and low to high.
struct ValueBand
{
    double left;
    double right;
    double low;
    double high;
};

// The stretches of a line that lie within band, each cut where the line crosses the band's
// edge, the crossing found on the straight line between the points either side. The chart
// drops a path that runs far beyond its pixels (the near-pole values of tan), so it is handed
// only what lies near the shown range.
std::vector<QList<QPointF>> clippedToBand(const QList<QPointF> &points, const ValueBand &band);
