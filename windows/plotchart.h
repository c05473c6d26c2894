#pragma once

#include "calculator/pointfinder.h"
#include "calculator/sampling.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QStringList>
#include <qcustomplot.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

// The kinds of point a curve shows: the finder's, and where two curves cross.
enum class MarkKind { Zero, Minimum, Maximum, Pole, Jump, Gap, Crossing };
inline constexpr int kMarkKinds = 7;

MarkKind markKindOf(calculator::PointKind kind);
// The outline of the mark of kind around (0, 0), 6 units across, as the chart draws it.
QPainterPath markPath(MarkKind kind);
// A small picture of the mark of kind, as the chart draws it, for lists that name the kinds.
QIcon markIcon(MarkKind kind);

// The chart of the plot window, drawn by QCustomPlot: curves over axes ticked on 1-2-5 steps
// with labels that never touch, the zero lines, the holes of each curve, the marks of the points
// found on them and a marker for the readout. It keeps the whole of each curve and hands its
// graph only what lies near the shown range, thinned to its pixel columns, afresh whenever the
// range moves. The first curve is there from the start; with more, a legend above the plot
// names each. Positions are the widget's own pixels.
class PlotChart : public QCustomPlot
{
    Q_OBJECT
public:
    explicit PlotChart(QWidget *parent = nullptr);
    ~PlotChart() override;

    // The ranges shown, in the formula's own values. QCustomPlot keeps its axes within 1E+250
    // and no narrower than 1E-280, short of the calculator's numbers: where a range reaches
    // beyond, the chart's own coordinates are its values scaled by a power of ten, its labels
    // still their values.
    QCPRange xRange() const;
    QCPRange yRange() const;
    // Shows the ranges given without drawing the curves again.
    void setRanges(const QCPRange &x, const QCPRange &y);
    void setValueTitle(const QString &title);
    QString valueTitle() const { return yAxis->label(); }

    // Another curve, in a colour of its own, named in the legend; its index is returned.
    std::size_t addCurve(const QString &name);
    std::size_t curveCount() const { return m_curves.size(); }
    void setCurveName(std::size_t curve, const QString &name);
    QString curveName(std::size_t curve) const;
    QColor curveColour(std::size_t curve) const;
    // The names the legend shows, in its order; none while it is hidden.
    QStringList legendNames() const;

    // Keeps pieces as the curve to draw, and holes as the places on it without an answer;
    // nothing is drawn until the next redraw or range.
    void setCurve(const std::vector<calculator::CurvePiece> &pieces, std::size_t curve = 0,
                  const std::vector<calculator::CurvePoint> &holes = {});
    // Takes pieces worked out afresh from `from` to `to` in place of that stretch of the kept
    // curve; the rest is kept, so that a zoom out shows it at once. The holes found are added
    // to those known: a hole stays one at every zoom.
    void mergeCurve(const std::vector<calculator::CurvePiece> &pieces, double from, double to,
                    std::size_t curve = 0, const std::vector<calculator::CurvePoint> &holes = {});
    // Shows the kept curves over the given ranges.
    void showRange(double from, double to, double low, double high);
    // Draws the kept curves again for the shown range.
    void redrawCurve();
    // The pixel columns the curve is sampled and thinned for: the plot area's width, and never
    // fewer than a floor, since before the window is laid out the area has no width yet.
    int columns() const;
    // The value the kept curve runs through at x, between its points; none where it has none.
    std::optional<double> valueOnCurve(std::size_t curve, double x) const;
    // How many points of the kept curve lie from `from` to `to`.
    std::size_t pointsWithin(std::size_t curve, double from, double to) const;
    // The lines the curve's graph is handed now, each drawn unbroken, and its lone points.
    std::vector<QList<QPointF>> drawnLines(std::size_t curve) const;
    QList<QPointF> drawnDots(std::size_t curve) const;
    // Every point handed to the curves' graphs, lines and dots.
    QList<QPointF> drawnPoints() const;
    // The holes drawn on the curve, in view.
    QList<QPointF> drawnHoles(std::size_t curve) const;
    QCPGraph *curveGraph(std::size_t curve) const { return m_curves.at(curve).line; }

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
    // Where the marks of kind are drawn, in chart values.
    QList<QPointF> markPoints(MarkKind kind) const;
    // Where mark is shown, in the widget's pixels.
    QPointF markPosition(const Mark &mark) const;
    // The index of the mark within radius pixels of position, the nearest first; none there.
    std::optional<std::size_t> markNear(QPointF position, double radius) const;

    // The plot area, in the widget's pixels; where a value lies there, and the value at a place.
    QRectF plotArea() const;
    QPointF positionOf(QPointF value) const;
    QPointF valueAt(QPointF position) const;
    // A dot on the curve at value, or none.
    void showMarker(std::optional<QPointF> value);
    std::optional<QPointF> marker() const { return m_marker; }

    // Whether a replot is still to come, which may lay the chart out afresh.
    bool replotPending() const { return mReplotQueued; }
    // The tick labels of the axes as last laid out.
    QStringList xLabels() const;
    QStringList yLabels() const;
    // The values of the X axis's lines as last laid out.
    QList<double> xTicks() const;

private:
    // One curve: what is kept of it and the graphs that draw it.
    struct CurveLines
    {
        QColor colour;
        std::vector<QList<QPointF>> lines;
        QList<QPointF> points;    // lone points, drawn as dots
        QList<QPointF> holes;     // places without an answer the curve runs through
        QCPGraph *line = nullptr; // the lines, a NaN between two
        QCPGraph *dots = nullptr;
        QCPGraph *openCircles = nullptr;
    };

    // An axis's ticks, chosen for the length it had when last laid out.
    struct AxisTicks
    {
        QCPAxis *axis = nullptr;
        QSharedPointer<QCPAxisTickerText> ticker;
        double length = 0; // the length the ticks were chosen for
        double scale = 1;  // the values over the axis's own coordinates
    };

    void keepHoles(CurveLines &curve, const std::vector<calculator::CurvePoint> &holes);
    void placeLegend();
    void redrawMarks();
    void chooseTicks();
    static void setAxisRange(AxisTicks &ticks, const QCPRange &range);
    // A point of the formula's values in the chart's own coordinates, and back.
    QPointF toChart(QPointF value) const;
    QPointF fromChart(QPointF point) const;
    void fill(QCPGraph &graph, const QList<QPointF> &points) const;
    QList<QPointF> pointsOf(const QCPGraph &graph) const;
    void relayoutIfTicksMoved();

    AxisTicks m_xTicks;
    AxisTicks m_yTicks;
    QCPGraph *m_dot = nullptr;
    QCPLayer *m_marksLayer = nullptr;
    QCPLayer *m_readoutLayer = nullptr;
    std::optional<QPointF> m_marker;
    std::vector<CurveLines> m_curves;
    std::vector<Mark> m_marks;
    std::vector<QCPGraph *> m_markGraphs; // by kind
};
