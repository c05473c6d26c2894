#pragma once

#include "calculator/sampling.h"

#include <QChart>
#include <QList>
#include <QPointF>

#include <optional>
#include <vector>

class QCategoryAxis;
class QGraphicsEllipseItem;
class QGraphicsLineItem;
class QLineSeries;
class QScatterSeries;

// The chart of the plot window: a curve over axes ticked on 1-2-5 steps, the zero lines,
// and a marker for the readout. It keeps the whole curve and hands its series only what lies
// near the shown range, afresh whenever the range moves.
class PlotChart : public QChart
{
    Q_OBJECT
public:
    PlotChart();

    QCategoryAxis *axisX() const { return m_axisX; }
    QCategoryAxis *axisY() const { return m_axisY; }
    void setValueTitle(const QString &formula);

    // Keeps pieces as the curve to draw; nothing is drawn until the next redraw or range.
    void setCurve(const std::vector<calculator::CurvePiece> &pieces);
    // Takes pieces worked out afresh from `from` to `to` in place of that stretch of the kept
    // curve; the rest is kept, so that a zoom out shows it at once.
    void mergeCurve(const std::vector<calculator::CurvePiece> &pieces, double from, double to);
    // Shows the kept curve over the given ranges; the axes are set first, so the series are
    // cut for the range they are drawn in.
    void showRange(double from, double to, double low, double high);
    // Draws the kept curve again for the shown range.
    void redrawCurve();
    // The series that draw the curve, not the marker.
    QList<QAbstractSeries *> curveSeries() const;

    // Where a value lies in the chart's own coordinates, and the value at a place there.
    QPointF positionOf(QPointF value) const;
    QPointF valueAt(QPointF position) const;
    // A dot on the curve at value, or none.
    void showMarker(std::optional<QPointF> value);
    std::optional<QPointF> marker() const { return m_marker; }

private:
    void relabel();
    void placeGuides();
    QLineSeries *seriesFor(qsizetype index);

    QCategoryAxis *m_axisX = nullptr;
    QCategoryAxis *m_axisY = nullptr;
    QGraphicsLineItem *m_zeroX = nullptr; // the vertical line at X = 0
    QGraphicsLineItem *m_zeroY = nullptr; // the horizontal line at value 0
    QGraphicsEllipseItem *m_dot = nullptr;
    std::optional<QPointF> m_marker;
    std::vector<QList<QPointF>> m_lines;
    QList<QPointF> m_points;           // lone points, drawn as dots
    QList<QLineSeries *> m_lineSeries; // the first m_usedSeries draw the curve, the rest are empty
    qsizetype m_usedSeries = 0;
    QScatterSeries *m_dotSeries = nullptr;
};
