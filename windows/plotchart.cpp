/*
 * Draws curves, marks, zero lines and a readout dot on a Qt Charts chart. Curves are kept whole in
 * formula values by setCurve and mergeCurve; redrawCurve then clips them to a band around the
 * shown range, thins them to the pixel columns and refills a pool of line series, one for each
 * unbroken piece. showRange sets the axes first, because the clipping, the marks and the
 * conversions between values and pixels all read their range from them. A change of range or plot
 * area also chooses the ticks afresh and moves the zero lines and the dot. Marks must stay above
 * the curves, so a flag records when a curve series was added after them.
 */
#include "windows/plotchart.h"

#include "windows/plotaxes.h"
#include "windows/plotthinning.h"

#include <QCategoryAxis>
#include <QGraphicsEllipseItem>
#include <QGraphicsLayout>
#include <QGraphicsLineItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QScatterSeries>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// The first curve's colour, then the others' in turn.
const QColor kCurveColours[] = {{0, 70, 160},   {210, 90, 0},  {0, 140, 60},
                                {150, 30, 150}, {120, 100, 0}, {0, 140, 160}};
constexpr double kMarkSize = 9;
// Above the grid (2) and below the axes and the series (3, 4) in Qt Charts' own stacking.
constexpr double kZeroLineZ = 2.5;
constexpr double kMarkerZ = 100;

// The look of one kind of mark. The table below is indexed by the number of the MarkKind, so its
// rows must keep the order of that enum.
struct MarkStyle
{
    const char *name;
    QScatterSeries::MarkerShape shape;
    QColor colour;
};

// A shape and colour of its own for each kind, in MarkKind's order.
const MarkStyle kMarkStyles[kMarkKinds] = {
    {"zero", QScatterSeries::MarkerShapeCircle, {20, 140, 40}},
    {"minimum", QScatterSeries::MarkerShapeTriangle, {0, 110, 200}},
    {"maximum", QScatterSeries::MarkerShapeRotatedRectangle, {200, 60, 0}},
    {"pole", QScatterSeries::MarkerShapeStar, {170, 0, 120}},
    {"jump", QScatterSeries::MarkerShapeRectangle, {110, 70, 20}},
    {"gap", QScatterSeries::MarkerShapePentagon, {120, 120, 120}},
    {"crossing", QScatterSeries::MarkerShapeCircle, {0, 0, 0}},
};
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

// Chooses ticks for the axis's present range and a length in pixels: 600 pixels at 90 a tick allow
// 6 steps, and a very short axis still gets 2.
void setTicks(QCategoryAxis &axis, double pixels, double perTick)
{
    const int most = pixels > 0 ? std::max(2, int(pixels / perTick)) : kTicksBeforeLayout;
    // The old labels go first: append refuses a label the axis already has and a value not above
    // the last one.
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

// The axes come first, since attach ties each series to them. The first curve is added before the
// marks, so that the marks start out on top of it.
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
    addCurve(QString());
    for (const MarkStyle &style : kMarkStyles) {
        auto *series = new QScatterSeries;
        series->setName(QString::fromLatin1(style.name));
        series->setMarkerShape(style.shape);
        series->setMarkerSize(kMarkSize);
        // Hollow, so that the curve through a mark still shows.
        series->setColor(Qt::transparent);
        series->setPen(QPen(style.colour, 2));
        m_markSeries.push_back(series);
    }
    // Attached in the order of the style table, so that m_markSeries can be indexed by kind.
    for (QScatterSeries *series : m_markSeries)
        attach(series, false);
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

// A plain cast, right only while PointKind gives its kinds the same numbers as MarkKind does.
MarkKind markKindOf(calculator::PointKind kind)
{
    return MarkKind(int(kind));
}

namespace {

// n corners around the centre of a size x size square, every other one drawn in to inner of
// the radius for a star; the first points up.
QPolygonF cornersAround(double size, int n, double inner = 1)
{
    // For size 14 the radius is 6 and the first corner is (7, 1), y running downwards. With n 10
    // and inner 0.45 the corners alternate between radius 6 and 2.7; a star needs an even n so
    // that the last corner differs from the first.
    QPolygonF corners;
    const double radius = size / 2 - 1;
    for (int i = 0; i < n; ++i) {
        const double angle = -M_PI / 2 + 2 * M_PI * i / n;
        const double r = i % 2 ? radius * inner : radius;
        corners.append({size / 2 + r * std::cos(angle), size / 2 + r * std::sin(angle)});
    }
    return corners;
}

} // namespace

QIcon markIcon(MarkKind kind)
{
    constexpr int size = 14;
    const MarkStyle &style = kMarkStyles[int(kind)];
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(style.colour, 2));
    switch (style.shape) {
    case QScatterSeries::MarkerShapeCircle:
        painter.drawEllipse(QRectF(2, 2, size - 4, size - 4));
        break;
    case QScatterSeries::MarkerShapeRectangle:
        painter.drawRect(QRectF(2.5, 2.5, size - 5, size - 5));
        break;
    case QScatterSeries::MarkerShapeRotatedRectangle:
        painter.drawPolygon(cornersAround(size, 4));
        break;
    case QScatterSeries::MarkerShapeTriangle:
        painter.drawPolygon(cornersAround(size, 3));
        break;
    case QScatterSeries::MarkerShapeStar:
        painter.drawPolygon(cornersAround(size, 10, 0.45));
        break;
    default:
        painter.drawPolygon(cornersAround(size, 5));
    }
    painter.end();
    return QIcon(picture);
}

// The series must be in the chart before it can take the chart's axes, and its legend markers
// exist only from then on, so addSeries comes first. The chart owns the series afterwards.
void PlotChart::attach(QAbstractSeries *series, bool inLegend)
{
    addSeries(series);
    series->attachAxis(m_axisX);
    series->attachAxis(m_axisY);
    for (QLegendMarker *marker : legend()->markers(series))
        marker->setVisible(inLegend);
}

std::size_t PlotChart::addCurve(const QString &name)
{
    CurveLines curve;
    // The colours come round again after six: the curve of index 6 has the colour of index 0.
    curve.colour = kCurveColours[m_curves.size() % std::size(kCurveColours)];
    // A series without points, there only for its legend entry: the curve itself is drawn by a
    // changing number of series, each of which would otherwise be listed.
    curve.legendEntry = new QLineSeries;
    curve.legendEntry->setName(name.toHtmlEscaped());
    curve.legendEntry->setPen(QPen(curve.colour, 2));
    attach(curve.legendEntry, true);
    curve.dots = new QScatterSeries;
    curve.dots->setMarkerSize(4);
    curve.dots->setColor(curve.colour);
    curve.dots->setBorderColor(curve.colour);
    attach(curve.dots, false);
    m_curves.push_back(std::move(curve));
    // The dots just added lie above any marks already in the chart, so the next redrawMarks has to
    // raise those.
    m_marksBelowCurve = !m_markSeries.empty();
    legend()->setVisible(m_curves.size() > 1);
    return m_curves.size() - 1;
}

// The legend shows its labels as rich text; a formula is shown as typed.
void PlotChart::setCurveName(std::size_t curve, const QString &name)
{
    m_curves.at(curve).legendEntry->setName(name.toHtmlEscaped());
}

// The name is kept escaped in the legend entry, so it is read back as HTML: a&lt;b comes out as
// a<b.
QString PlotChart::curveName(std::size_t curve) const
{
    QTextDocument text;
    text.setHtml(m_curves.at(curve).legendEntry->name());
    return text.toPlainText();
}

QColor PlotChart::curveColour(std::size_t curve) const
{
    return m_curves.at(curve).colour;
}

// Replaces what is kept of the curve without drawing it; redrawCurve does that. A piece of a
// single point has no line to draw and is kept as a dot instead.
void PlotChart::setCurve(const std::vector<calculator::CurvePiece> &pieces, std::size_t index)
{
    CurveLines &curve = m_curves.at(index);
    curve.lines.clear();
    curve.points.clear();
    for (const calculator::CurvePiece &piece : pieces) {
        QList<QPointF> points;
        points.reserve(qsizetype(piece.size()));
        for (const calculator::CurvePoint &point : piece)
            points.append({point.x, point.y});
        if (points.size() == 1)
            curve.points.append(points.front());
        else
            curve.lines.push_back(std::move(points));
    }
}

// Lays the fresh pieces down first, then adds what the old curve had on either side. With a curve
// kept from -10 to 10 and fresh pieces from -2 to 3, the old parts from -10 to -2 and from 3 to 10
// are added. The lines are therefore not in order of x afterwards.
void PlotChart::mergeCurve(const std::vector<calculator::CurvePiece> &pieces, double from,
                           double to, std::size_t index)
{
    constexpr double far = std::numeric_limits<double>::max();
    CurveLines &curve = m_curves.at(index);
    // Taken out before setCurve, which clears both lists.
    const std::vector<QList<QPointF>> lines = std::move(curve.lines);
    const QList<QPointF> points = std::move(curve.points);
    setCurve(pieces, index);
    for (const ValueBand &outside :
         {ValueBand{-far, from, -far, far}, ValueBand{to, far, -far, far}}) {
        for (const QList<QPointF> &line : lines)
            for (QList<QPointF> &piece : clippedToBand(line, outside))
                curve.lines.push_back(std::move(piece));
        for (const QPointF &point : points)
            if (!clippedToBand({point}, outside).empty())
                curve.points.append(point);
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
QLineSeries *PlotChart::seriesFor(CurveLines &curve, qsizetype index)
{
    // Callers ask for indexes rising by one, so a call adds one series at most. A new series is
    // drawn above the marks, hence the flag.
    while (curve.series.size() <= index) {
        auto *series = new QLineSeries;
        series->setPen(QPen(curve.colour, 1.5));
        attach(series, false);
        curve.series.append(series);
        m_marksBelowCurve = true;
    }
    return curve.series[index];
}

int PlotChart::columns() const
{
    return std::max(kLeastColumns, int(plotArea().width()));
}

void PlotChart::redrawCurve()
{
    const double width = m_axisX->max() - m_axisX->min();
    const double height = m_axisY->max() - m_axisY->min();
    // For x from 0 to 10 and y from 0 to 5 the band runs from -5 to 15 across and from -10 to 15
    // upwards.
    const ValueBand band{
        m_axisX->min() - kBandSideReach * width, m_axisX->max() + kBandSideReach * width,
        m_axisY->min() - kBandReach * height, m_axisY->max() + kBandReach * height};
    const int thinnedTo = columns();
    for (CurveLines &curve : m_curves) {
        qsizetype used = 0;
        for (const QList<QPointF> &line : curve.lines)
            for (const QList<QPointF> &piece : clippedToBand(line, band))
                seriesFor(curve, used++)
                    ->replace(thinnedForColumns(piece, m_axisX->min(), m_axisX->max(), thinnedTo));
        // Series left over from a redraw with more pieces are emptied but kept for later;
        // otherwise their old lines would still show.
        for (qsizetype spare = used; spare < curve.series.size(); ++spare)
            if (curve.series[spare]->count() > 0)
                curve.series[spare]->clear();
        curve.used = used;
        QList<QPointF> dots;
        for (const QPointF &point : curve.points)
            if (!clippedToBand({point}, band).empty())
                dots.append(point);
        curve.dots->replace(dots);
    }
    // Comes last, since seriesFor may have put new series above the marks.
    redrawMarks();
}

// The series drawing the curve now: the pool only up to used, since the rest are empty, and the
// dots. The legend entry is left out.
QList<QAbstractSeries *> PlotChart::curveSeries(std::size_t index) const
{
    const CurveLines &curve = m_curves.at(index);
    QList<QAbstractSeries *> all;
    for (qsizetype i = 0; i < curve.used; ++i)
        all.append(curve.series[i]);
    all.append(curve.dots);
    return all;
}

QList<QAbstractSeries *> PlotChart::curveSeries() const
{
    QList<QAbstractSeries *> all;
    for (std::size_t i = 0; i < m_curves.size(); ++i)
        all += curveSeries(i);
    return all;
}

void PlotChart::setMarks(std::vector<Mark> marks)
{
    m_marks = std::move(marks);
    redrawMarks();
}

QScatterSeries *PlotChart::markSeries(MarkKind kind) const
{
    return m_markSeries.at(std::size_t(kind));
}

// A mark without a value sits at 0, or at the nearer edge when 0 is out of range: on a Y axis from
// 2 to 5 it lies at 2. redrawMarks places it by the same rule, so the two must change together.
QPointF PlotChart::markPosition(const Mark &mark) const
{
    if (mark.value)
        return positionOf({mark.x, *mark.value});
    const double onAxis = std::clamp(0.0, m_axisY->min(), m_axisY->max());
    return positionOf({mark.x, onAxis});
}

std::optional<std::size_t> PlotChart::markNear(QPointF position, double radius) const
{
    std::optional<std::size_t> nearest;
    // Distances are compared squared, which spares the root. A mark exactly on the radius counts,
    // and of two equally near the later one wins.
    double best = radius * radius;
    for (std::size_t i = 0; i < m_marks.size(); ++i) {
        const QPointF offset = markPosition(m_marks[i]) - position;
        const double distance = QPointF::dotProduct(offset, offset);
        if (distance <= best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

// Qt Charts draws series in the order they were added: the marks are added again whenever a
// curve's series came after them, so that they stay on top.
void PlotChart::raiseMarks()
{
    if (!m_marksBelowCurve)
        return;
    m_marksBelowCurve = false;
    for (QScatterSeries *series : m_markSeries) {
        // removeSeries hands the series back to the caller and drops its axes, so attach has to
        // tie them again and hide the new legend marker.
        removeSeries(series);
        attach(series, false);
    }
}

void PlotChart::redrawMarks()
{
    raiseMarks();
    std::vector<QList<QPointF>> byKind(m_markSeries.size());
    for (const Mark &mark : m_marks) {
        const double y = mark.value ? *mark.value : std::clamp(0.0, m_axisY->min(), m_axisY->max());
        byKind[std::size_t(mark.kind)].append({mark.x, y});
    }
    // Kinds without marks are refilled too, with an empty list, which removes their earlier marks.
    for (std::size_t kind = 0; kind < m_markSeries.size(); ++kind)
        m_markSeries[kind]->replace(byKind[kind]);
}

// Pixels count downwards and values upwards, so y is measured from the bottom. With x from 0 to 10
// and an area 500 wide starting at 50, the value 2 falls at pixel 150. Neither axis range may have
// zero width, as each is divided by.
QPointF PlotChart::positionOf(QPointF value) const
{
    const QRectF area = plotArea();
    const double x = (value.x() - m_axisX->min()) / (m_axisX->max() - m_axisX->min());
    const double y = (value.y() - m_axisY->min()) / (m_axisY->max() - m_axisY->min());
    return {area.left() + x * area.width(), area.bottom() - y * area.height()};
}

// The inverse of positionOf: pixel 150 in that example gives 2 again. It divides by the area's
// size, so the chart must have been laid out.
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
    // Kept as a value, not a pixel, so that placeGuides can put the dot back in its place after a
    // zoom or a resize.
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
    // m_zeroX is the upright line where x is 0, m_zeroY the level one where y is 0. Each shows
    // only while its axis's range includes 0, ends counted.
    m_zeroX->setLine(origin.x(), area.top(), origin.x(), area.bottom());
    m_zeroY->setLine(area.left(), origin.y(), area.right(), origin.y());
    m_zeroX->setVisible(xHasZero && area.width() > 0);
    m_zeroY->setVisible(yHasZero && area.height() > 0);
    const std::optional<QPointF> at =
        m_marker ? std::optional(positionOf(*m_marker)) : std::nullopt;
    // A marker outside the plot area is hidden but kept, and shows again once the range takes it
    // in. The dot is drawn around its own origin, so setPos puts its centre on the value.
    m_dot->setVisible(at && area.contains(*at));
    if (at)
        m_dot->setPos(*at);
}
