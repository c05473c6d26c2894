/*
 * Thins a line to at most four points for each run that falls in one pixel column. One pass tracks
 * a run's points by index, and appendColumn() writes them out when the column changes.
 */
#include "windows/plotthinning.h"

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
    // Sorting the indexes restores the line's order and puts repeats side by side to be skipped:
    // 5, 9, 5, 9 gives 5, 9.
    qsizetype kept[] = {column.first, column.lowest, column.highest, column.last};
    std::sort(std::begin(kept), std::end(kept));
    for (qsizetype i = 0; i < 4; ++i)
        if (i == 0 || kept[i] != kept[i - 1])
            out.append(points[kept[i]]);
}

} // namespace

QList<QPointF> thinnedForColumns(const QList<QPointF> &points, double from, double to, int columns)
{
    if (columns <= 0 || !(to > from) || points.size() <= 4 * qsizetype(columns))
        return points;
    // Columns per unit of X: 100 columns over 0 to 10 give 10, so X 0.57 falls in column 5.
    const double perColumn = columns / (to - from);
    QList<QPointF> out;
    out.reserve(4 * qsizetype(columns));
    double current = std::floor((points.front().x() - from) * perColumn);
    Column column{0, 0, 0, 0};
    for (qsizetype i = 1; i < points.size(); ++i) {
        const double at = std::floor((points[i].x() - from) * perColumn);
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
    // No later point closes the last run, so it is written here.
    appendColumn(points, column, out);
    return out;
}
