/*
 * Reduces a curve to what a chart has to draw, in two independent ways. thinnedForColumns walks
 * the points once, gathers each run that falls in one pixel column and passes it to appendColumn
 * when the column changes. clippedToBand takes the line segment by segment, lets clipSegment find
 * the part within the band and joins parts that meet into one piece.
 */
#include "windows/plot/plotthinning.h"

#include <algorithm>
#include <cmath>

namespace {

// The four points a pixel column keeps, as indexes into the line.
struct Column
{
    qsizetype first;
    qsizetype lowest;
    qsizetype highest;
    qsizetype last;
};

void appendColumn(const QList<QPointF> &points, const Column &column, QList<QPointF> &out)
{
    // One point may hold several roles: indexes 5, 7, 5, 9 sort to 5, 5, 7, 9 and points 5, 7 and
    // 9 are appended, each once and in line order.
    qsizetype kept[] = {column.first, column.lowest, column.highest, column.last};
    std::sort(std::begin(kept), std::end(kept));
    for (qsizetype i = 0; i < 4; ++i)
        if (i == 0 || kept[i] != kept[i - 1])
            out.append(points[kept[i]]);
}

} // namespace

QList<QPointF> thinnedForColumns(const QList<QPointF> &points, double from, double to, int columns)
{
    // The negated comparison also turns away NaN bounds. A line of at most four points a column is
    // returned whole.
    if (columns <= 0 || !(to > from) || points.size() <= 4 * qsizetype(columns))
        return points;
    const double perColumn = columns / (to - from);
    QList<QPointF> out;
    out.reserve(4 * qsizetype(columns));
    double current = std::floor((points.front().x() - from) * perColumn);
    Column column{0, 0, 0, 0};
    for (qsizetype i = 1; i < points.size(); ++i) {
        const double at = std::floor((points[i].x() - from) * perColumn);
        // Only neighbouring points are compared, so the points must come ordered by X for a column
        // to be gathered once.
        if (at != current) {
            appendColumn(points, column, out);
            current = at;
            column = {i, i, i, i};
            continue;
        }
        column.last = i;
        if (points[i].y() < points[column.lowest].y())
            column.lowest = i;
        if (points[i].y() > points[column.highest].y())
            column.highest = i;
    }
    // No later point closes the last column, so it is written here.
    appendColumn(points, column, out);
    return out;
}

namespace {

// The part of the segment from a to b that lies within band, as the fractions of the way
// from a where it begins and ends (Liang and Barsky's clipping); false when none does.
bool clipSegment(QPointF a, QPointF b, const ValueBand &band, double &enter, double &leave)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    // For each side, the movement towards it and the room before it. From (0,0) to (10,0) with
    // left 2 and right 6, the left side gives -2 / -10 = 0.2 to enter, the right 6 / 10 = 0.6 to
    // leave.
    const double towards[] = {-dx, dx, -dy, dy};
    const double room[] = {a.x() - band.left, band.right - a.x(), a.y() - band.low,
                           band.high - a.y()};
    enter = 0;
    leave = 1;
    for (int side = 0; side < 4; ++side) {
        // Parallel to this side: the segment is wholly beyond it or not limited by it, and
        // dividing by zero is avoided.
        if (towards[side] == 0) {
            if (room[side] < 0)
                return false;
            continue;
        }
        const double t = room[side] / towards[side];
        if (towards[side] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    return enter <= leave;
}

QPointF along(QPointF a, QPointF b, double t)
{
    // The ends are returned exactly, free of rounding, so joined segments share the same point.
    if (t == 0)
        return a;
    if (t == 1)
        return b;
    return a + (b - a) * t;
}

bool inside(QPointF point, const ValueBand &band)
{
    return point.x() >= band.left && point.x() <= band.right && point.y() >= band.low &&
           point.y() <= band.high;
}

} // namespace

std::vector<QList<QPointF>> clippedToBand(const QList<QPointF> &points, const ValueBand &band)
{
    std::vector<QList<QPointF>> pieces;
    if (points.size() == 1 && inside(points.front(), band))
        pieces.push_back(points);
    // Whether the piece being built ends at the last point, still within the band.
    bool open = false;
    for (qsizetype i = 1; i < points.size(); ++i) {
        double enter = 0, leave = 0;
        if (!clipSegment(points[i - 1], points[i], band, enter, leave)) {
            open = false;
            continue;
        }
        // A piece begins after a gap or where the segment comes in from outside; otherwise its
        // start is already the last point of the open piece.
        if (!open || enter > 0)
            pieces.push_back({along(points[i - 1], points[i], enter)});
        pieces.back().append(along(points[i - 1], points[i], leave));
        open = leave == 1;
    }
    return pieces;
}
