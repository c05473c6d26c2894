#include "windows/plotchart.h"

#include "windows/plotaxes.h"
#include "windows/plotthinning.h"

#include <QCategoryAxis>
#include <QGraphicsEllipseItem>
#include <QGraphicsLayout>
#include <QGraphicsLineItem>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>

#include <algorithm>
#include <limits>

namespace {

const QColor kCurveColour(0, 70, 160);
// Above the grid (2) and below the axes and the series (3, 4) in Qt Charts' own stacking.
constexpr double kZeroLineZ = 2.5;
constexpr double kMarkerZ = 100;
constexpr double kMarkerRadius = 4;
// The series get what lies within this many plot heights beyond the shown range, and this
// many widths to either side: enough for a drag until the points are worked out afresh.
constexpr double kBandReach = 2;
constexpr double kBandSideReach = 0.5;
// Room each tick label needs, in pixels, and the ticks before the chart is laid out.
constexpr double kPixelsPerXTick = 90;
constexpr double kPixelsPerYTick = 45;
constexpr int kTicksBeforeLayout = 8;
// Never thinned coarser than this many columns: before the window is laid out its plot area
// has no width yet.
constexpr int kLeastColumns = 1000;

QCategoryAxis *makeAxis(QChart &chart, Qt::Alignment alignment)
{
    auto *axis = new QCategoryAxis(&chart);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setGridLinePen(QPen(QColor(222, 222, 222), 1));
    axis->setLabelsColor(QColor(60, 60, 60));
    chart.addAxis(axis, alignment);
    return axis;
}

void setTicks(QCategoryAxis &axis, double pixels, double perTick)
{
    const int most = pixels > 0 ? std::max(2, int(pixels / perTick)) : kTicksBeforeLayout;
    for (const QString &label : axis.categoriesLabels())
        axis.remove(label);
    axis.setStartValue(axis.min());
    for (const plotaxes::Tick &tick : plotaxes::ticksFor(axis.min(), axis.max(), most))
        axis.append(tick.label, tick.value);
}

QGraphicsLineItem *zeroLine(QChart &chart)
{
    auto *line = new QGraphicsLineItem(&chart);
    line->setPen(QPen(QColor(90, 90, 90), 1.5));
    line->setZValue(kZeroLineZ);
    line->hide();
    return line;
}

} // namespace

PlotChart::PlotChart()
{
    legend()->hide();
    // White to the view's edge: the chart's layout leaves a margin of the view's grey otherwise.
    layout()->setContentsMargins(0, 0, 0, 0);
    setBackgroundRoundness(0);
    setBackgroundBrush(Qt::white);
    setBackgroundPen(Qt::NoPen);
    setDropShadowEnabled(false);
    m_axisX = makeAxis(*this, Qt::AlignBottom);
    m_axisY = makeAxis(*this, Qt::AlignLeft);
    m_axisX->setTitleText(QStringLiteral("X"));
    m_zeroX = zeroLine(*this);
    m_zeroY = zeroLine(*this);
    m_dot = new QGraphicsEllipseItem(-kMarkerRadius, -kMarkerRadius, 2 * kMarkerRadius,
                                     2 * kMarkerRadius, this);
    m_dot->setPen(QPen(QColor(200, 30, 30), 1.5));
    m_dot->setBrush(Qt::white);
    m_dot->setZValue(kMarkerZ);
    m_dot->hide();
    m_dotSeries = new QScatterSeries;
    m_dotSeries->setMarkerSize(4);
    m_dotSeries->setColor(kCurveColour);
    m_dotSeries->setBorderColor(kCurveColour);
    addSeries(m_dotSeries);
    m_dotSeries->attachAxis(m_axisX);
    m_dotSeries->attachAxis(m_axisY);
    for (QCategoryAxis *axis : {m_axisX, m_axisY})
        connect(axis, &QValueAxis::rangeChanged, this, [this] {
            relabel();
            placeGuides();
        });
    connect(this, &QChart::plotAreaChanged, this, [this] {
        relabel();
        placeGuides();
    });
}

void PlotChart::setValueTitle(const QString &formula)
{
    // The axis title is shown as rich text; a formula is shown as typed.
    m_axisY->setTitleText(formula.toHtmlEscaped());
}

void PlotChart::setCurve(const std::vector<calculator::CurvePiece> &pieces)
{
    m_lines.clear();
    m_points.clear();
    for (const calculator::CurvePiece &piece : pieces) {
        QList<QPointF> points;
        points.reserve(qsizetype(piece.size()));
        for (const calculator::CurvePoint &point : piece)
            points.append({point.x, point.y});
        if (points.size() == 1)
            m_points.append(points.front());
        else
            m_lines.push_back(std::move(points));
    }
}

void PlotChart::mergeCurve(const std::vector<calculator::CurvePiece> &pieces, double from,
                           double to)
{
    constexpr double far = std::numeric_limits<double>::max();
    const std::vector<QList<QPointF>> lines = std::move(m_lines);
    const QList<QPointF> points = std::move(m_points);
    setCurve(pieces);
    for (const ValueBand &outside :
         {ValueBand{-far, from, -far, far}, ValueBand{to, far, -far, far}}) {
        for (const QList<QPointF> &line : lines)
            for (QList<QPointF> &piece : clippedToBand(line, outside))
                m_lines.push_back(std::move(piece));
        for (const QPointF &point : points)
            if (!clippedToBand({point}, outside).empty())
                m_points.append(point);
    }
}

void PlotChart::showRange(double from, double to, double low, double high)
{
    m_axisX->setRange(from, to);
    m_axisY->setRange(low, high);
    redrawCurve();
}

// Series are kept and refilled: adding one to the chart makes its drawing items afresh, which
// costs more than the points.
QLineSeries *PlotChart::seriesFor(qsizetype index)
{
    while (m_lineSeries.size() <= index) {
        auto *series = new QLineSeries;
        series->setPen(QPen(kCurveColour, 1.5));
        addSeries(series);
        series->attachAxis(m_axisX);
        series->attachAxis(m_axisY);
        m_lineSeries.append(series);
    }
    return m_lineSeries[index];
}

void PlotChart::redrawCurve()
{
    const double width = m_axisX->max() - m_axisX->min();
    const double height = m_axisY->max() - m_axisY->min();
    const ValueBand band{
        m_axisX->min() - kBandSideReach * width, m_axisX->max() + kBandSideReach * width,
        m_axisY->min() - kBandReach * height, m_axisY->max() + kBandReach * height};
    const int columns = std::max(kLeastColumns, int(plotArea().width()));
    qsizetype used = 0;
    for (const QList<QPointF> &line : m_lines)
        for (const QList<QPointF> &piece : clippedToBand(line, band))
            seriesFor(used++)->replace(
                thinnedForColumns(piece, m_axisX->min(), m_axisX->max(), columns));
    for (qsizetype spare = used; spare < m_lineSeries.size(); ++spare)
        if (m_lineSeries[spare]->count() > 0)
            m_lineSeries[spare]->clear();
    m_usedSeries = used;
    QList<QPointF> dots;
    for (const QPointF &point : m_points)
        if (!clippedToBand({point}, band).empty())
            dots.append(point);
    m_dotSeries->replace(dots);
}

QList<QAbstractSeries *> PlotChart::curveSeries() const
{
    QList<QAbstractSeries *> all;
    for (qsizetype i = 0; i < m_usedSeries; ++i)
        all.append(m_lineSeries[i]);
    all.append(m_dotSeries);
    return all;
}

QPointF PlotChart::positionOf(QPointF value) const
{
    const QRectF area = plotArea();
    const double x = (value.x() - m_axisX->min()) / (m_axisX->max() - m_axisX->min());
    const double y = (value.y() - m_axisY->min()) / (m_axisY->max() - m_axisY->min());
    return {area.left() + x * area.width(), area.bottom() - y * area.height()};
}

QPointF PlotChart::valueAt(QPointF position) const
{
    const QRectF area = plotArea();
    const double x = (position.x() - area.left()) / area.width();
    const double y = (area.bottom() - position.y()) / area.height();
    return {m_axisX->min() + x * (m_axisX->max() - m_axisX->min()),
            m_axisY->min() + y * (m_axisY->max() - m_axisY->min())};
}

void PlotChart::showMarker(std::optional<QPointF> value)
{
    m_marker = value;
    placeGuides();
}

void PlotChart::relabel()
{
    setTicks(*m_axisX, plotArea().width(), kPixelsPerXTick);
    setTicks(*m_axisY, plotArea().height(), kPixelsPerYTick);
}

void PlotChart::placeGuides()
{
    const QRectF area = plotArea();
    const QPointF origin = positionOf({0, 0});
    const bool xHasZero = m_axisX->min() <= 0 && m_axisX->max() >= 0;
    const bool yHasZero = m_axisY->min() <= 0 && m_axisY->max() >= 0;
    m_zeroX->setLine(origin.x(), area.top(), origin.x(), area.bottom());
    m_zeroY->setLine(area.left(), origin.y(), area.right(), origin.y());
    m_zeroX->setVisible(xHasZero && area.width() > 0);
    m_zeroY->setVisible(yHasZero && area.height() > 0);
    const std::optional<QPointF> at =
        m_marker ? std::optional(positionOf(*m_marker)) : std::nullopt;
    m_dot->setVisible(at && area.contains(*at));
    if (at)
        m_dot->setPos(*at);
}
