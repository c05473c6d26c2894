#pragma once

#include "calculator/pointfinder.h"
#include "calculator/sampling.h"

#include <QChart>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPointF>

#include <cstddef>
#include <optional>
#include <vector>

class QCategoryAxis;
class QGraphicsEllipseItem;
class QGraphicsLineItem;
class QLineSeries;
class QScatterSeries;

// The chart of the plot window: curves over axes ticked on 1-2-5 steps, the zero lines, the
// marks of the points found on them and a marker for the readout. It keeps the whole of each
// curve and hands its series only what lies near the shown range, afresh whenever the range
// moves. The first curve is there from the start; with more, a legend names each.
// The kinds of point a curve shows: the finder's, and where two curves cross.
enum class MarkKind { Zero, Minimum, Maximum, Pole, Jump, Gap, Crossing };
inline constexpr int kMarkKinds = 7;

MarkKind markKindOf(calculator::PointKind kind);
// A small picture of the mark of kind, as the chart draws it, for lists that name the kinds.
QIcon markIcon(MarkKind kind);

class PlotChart : public QChart
{
    Q_OBJECT
public:
    PlotChart();

    QCategoryAxis *axisX() const { return m_axisX; }
    QCategoryAxis *axisY() const { return m_axisY; }
    void setValueTitle(const QString &formula);

    // Another curve, in a colour of its own, named in the legend; its index is returned.
    std::size_t addCurve(const QString &name);
    std::size_t curveCount() const { return m_curves.size(); }
    void setCurveName(std::size_t curve, const QString &name);
    QString curveName(std::size_t curve) const;
    QColor curveColour(std::size_t curve) const;

    // Keeps pieces as the curve to draw; nothing is drawn until the next redraw or range.
    void setCurve(const std::vector<calculator::CurvePiece> &pieces, std::size_t curve = 0);
    // Takes pieces worked out afresh from `from` to `to` in place of that stretch of the kept
    // curve; the rest is kept, so that a zoom out shows it at once.
    void mergeCurve(const std::vector<calculator::CurvePiece> &pieces, double from, double to,
                    std::size_t curve = 0);
    // Shows the kept curve over the given ranges; the axes are set first, so the series are
    // cut for the range they are drawn in.
    void showRange(double from, double to, double low, double high);
    // Draws the kept curve again for the shown range.
    void redrawCurve();
    // The pixel columns the curve is sampled and thinned for: the plot area's width, and never
    // fewer than a floor, since before the window is laid out the area has no width yet.
    int columns() const;
    // The series that draw the curves, not the marker nor the marks.
    QList<QAbstractSeries *> curveSeries() const;
    QList<QAbstractSeries *> curveSeries(std::size_t curve) const;

    // A point found on a curve: where it is marked and what kind it is. value is empty for a
    // point without an answer (a gap, most poles): such a mark sits on the X axis, or on the
    // edge of the view nearest it.
    struct Mark
    {
        double x;
        std::optional<double> value;
        MarkKind kind;
    };
    void setMarks(std::vector<Mark> marks);
    const std::vector<Mark> &marks() const { return m_marks; }
    // The series that draws the marks of kind.
    QScatterSeries *markSeries(MarkKind kind) const;
    // Where mark is shown, in the chart's own coordinates.
    QPointF markPosition(const Mark &mark) const;
    // The index of the mark within radius pixels of position, the nearest first; none there.
    std::optional<std::size_t> markNear(QPointF position, double radius) const;

    // Where a value lies in the chart's own coordinates, and the value at a place there.
    QPointF positionOf(QPointF value) const;
    QPointF valueAt(QPointF position) const;
    // A dot on the curve at value, or none.
    void showMarker(std::optional<QPointF> value);
    std::optional<QPointF> marker() const { return m_marker; }

private:
    // One curve: what is kept of it and the series that draw it.
    struct CurveLines
    {
        QColor colour;
        std::vector<QList<QPointF>> lines;
        QList<QPointF> points;       // lone points, drawn as dots
        QList<QLineSeries *> series; // the first `used` draw the curve, the rest are empty
        qsizetype used = 0;
        QScatterSeries *dots = nullptr;
        QLineSeries *legendEntry = nullptr; // empty: only names the curve in the legend
    };

    void relabel();
    void placeGuides();
    QLineSeries *seriesFor(CurveLines &curve, qsizetype index);
    void attach(QAbstractSeries *series, bool inLegend);
    void redrawMarks();
    void raiseMarks();

    QCategoryAxis *m_axisX = nullptr;
    QCategoryAxis *m_axisY = nullptr;
    QGraphicsLineItem *m_zeroX = nullptr; // the vertical line at X = 0
    QGraphicsLineItem *m_zeroY = nullptr; // the horizontal line at value 0
    QGraphicsEllipseItem *m_dot = nullptr;
    std::optional<QPointF> m_marker;
    std::vector<CurveLines> m_curves;
    std::vector<Mark> m_marks;
    std::vector<QScatterSeries *> m_markSeries; // by kind
    bool m_marksBelowCurve = false; // a series added since the marks' were, drawn over them
};
