#include "windows/plot/plotchart.h"

#include "windows/plot/plotaxes.h"
#include "windows/plot/plotthinning.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// The first curve's colour, then the others' in turn.
const QColor kCurveColours[] = {{0, 70, 160},   {210, 90, 0},  {0, 140, 60},
                                {150, 30, 150}, {120, 100, 0}, {0, 140, 160}};
constexpr double kCurveWidth = 1.5;
constexpr double kMarkSize = 9;
constexpr double kMarkPenWidth = 2;
constexpr double kDotSize = 4;
constexpr double kHoleSize = 8;
constexpr double kMarkerSize = 8;
const QColor kGridColour(222, 222, 222);
const QColor kZeroLineColour(90, 90, 90);
const QColor kLabelColour(60, 60, 60);
// The graphs get what lies within this many plot heights beyond the shown range, and this many
// widths to either side: enough for a drag until the points are worked out afresh. Far beyond
// its pixels a line's coordinates lose their precision (the near-pole values of tan).
constexpr double kBandReach = 2;
constexpr double kBandSideReach = 0.5;
// Never thinned coarser than this many columns: before the window is laid out its plot area
// has no width yet.
constexpr int kLeastColumns = 1000;
// Labels along an axis keep at least this share of a line's height apart, besides their own
// room.
constexpr double kLabelGapLines = 0.6;

struct MarkStyle
{
    QColor colour;
    int corners;      // 0 for a circle
    double inner = 1; // every other corner drawn in to this share of the radius: a star
    double turn = 0;  // the first corner's angle from straight up, in turns
    bool square = false;
};

// A shape and colour of its own for each kind, in MarkKind's order.
const MarkStyle kMarkStyles[kMarkKinds] = {
    {{20, 140, 40}, 0},                 // zero: a circle
    {{0, 110, 200}, 3},                 // minimum: a triangle
    {{200, 60, 0}, 4},                  // maximum: a diamond
    {{170, 0, 120}, 10, 0.45},          // pole: a star
    {{110, 70, 20}, 4, 1, 0.125, true}, // jump: a square
    {{120, 120, 120}, 5},               // gap: a pentagon
    {{0, 0, 0}, 0},                     // crossing: a circle
};

} // namespace

QPainterPath markPath(MarkKind kind)
{
    const MarkStyle &style = kMarkStyles[int(kind)];
    constexpr double radius = 3;
    QPainterPath path;
    if (style.corners == 0) {
        path.addEllipse(QPointF(0, 0), radius, radius);
        return path;
    }
    // A square's corners lie further out, so that it looks as large as the others.
    const double outer = style.square ? radius * 0.9 * std::sqrt(2.0) : radius;
    QPolygonF corners;
    for (int i = 0; i < style.corners; ++i) {
        const double angle = 2 * M_PI * (style.turn + double(i) / style.corners) - M_PI / 2;
        const double r = i % 2 ? outer * style.inner : outer;
        corners.append({r * std::cos(angle), r * std::sin(angle)});
    }
    path.addPolygon(corners);
    path.closeSubpath();
    return path;
}

QIcon markIcon(MarkKind kind)
{
    constexpr int size = 14;
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(kMarkStyles[int(kind)].colour, kMarkPenWidth);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.translate(size / 2.0, size / 2.0);
    painter.scale((size - 4) / 6.0, (size - 4) / 6.0);
    painter.drawPath(markPath(kind));
    painter.end();
    return QIcon(picture);
}

MarkKind markKindOf(plot::PointKind kind)
{
    return MarkKind(int(kind));
}

namespace {

void styleAxis(QCPAxis &axis)
{
    const QPen line(kLabelColour, 1);
    axis.setBasePen(line);
    axis.setTickPen(line);
    axis.setSubTicks(false);
    axis.setTickLabelColor(kLabelColour);
    axis.setLabelColor(kLabelColour);
    QFont title = axis.labelFont();
    title.setBold(true);
    axis.setLabelFont(title);
    axis.grid()->setPen(QPen(kGridColour, 1));
    axis.grid()->setZeroLinePen(QPen(kZeroLineColour, 1.5));
}

QCPGraph *makeGraph(QCustomPlot &plot, QCPLayer *layer)
{
    QCPGraph *graph = plot.addGraph();
    graph->setAdaptiveSampling(false); // thinned by the chart, so that no break is lost
    graph->setLineStyle(QCPGraph::lsNone);
    graph->removeFromLegend();
    if (layer)
        graph->setLayer(layer);
    return graph;
}

bool within(QPointF point, const ValueBand &band)
{
    return point.x() >= band.left && point.x() <= band.right && point.y() >= band.low &&
           point.y() <= band.high;
}

} // namespace

PlotChart::PlotChart(QWidget *parent) : QCustomPlot(parent)
{
    setAutoAddPlottableToLegend(false);
    setBackground(Qt::white);
    setNoAntialiasingOnDrag(false);
    setPlottingHint(QCP::phCacheLabels, true);
    // On screen a curve is drawn a segment at a time: a whole polyline of some thousand points
    // costs the rasteriser ten times as much (30 ms against 3 at 800 pixels). Exports draw whole
    // lines.
    setPlottingHint(QCP::phFastPolylines, true);
    setAntialiasedElements(QCP::aePlottables | QCP::aeItems | QCP::aeScatters | QCP::aeLegendItems);
    for (AxisTicks *ticks : {&m_xTicks, &m_yTicks}) {
        ticks->axis = ticks == &m_xTicks ? xAxis : yAxis;
        styleAxis(*ticks->axis);
        // The chart chooses each axis's lines and writes their labels itself.
        ticks->ticker.reset(new QCPAxisTickerText);
        ticks->ticker->setSubTickCount(0);
        ticks->axis->setTicker(ticks->ticker);
    }
    xAxis->setLabel(QStringLiteral("X"));
    axisRect()->insetLayout()->take(legend);
    legend->setVisible(false);
    legend->setBorderPen(Qt::NoPen);
    legend->setBrush(Qt::NoBrush);
    legend->setTextColor(kLabelColour);
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    legend->setWrap(3);
    addLayer(QStringLiteral("marks"), layer(QStringLiteral("main")), limAbove);
    m_marksLayer = layer(QStringLiteral("marks"));
    // The points found come after the curve: their layer is redrawn alone.
    m_marksLayer->setMode(QCPLayer::lmBuffered);
    // The readout's marker follows the pointer: a layer of its own is redrawn alone.
    addLayer(QStringLiteral("readout"), m_marksLayer, limAbove);
    m_readoutLayer = layer(QStringLiteral("readout"));
    m_readoutLayer->setMode(QCPLayer::lmBuffered);
    for (int kind = 0; kind < kMarkKinds; ++kind) {
        QCPGraph *graph = makeGraph(*this, m_marksLayer);
        QPen pen(kMarkStyles[kind].colour, kMarkPenWidth);
        pen.setCosmetic(true);
        // Hollow, so that the curve through a mark still shows.
        graph->setScatterStyle(
            QCPScatterStyle(markPath(MarkKind(kind)), pen, Qt::NoBrush, kMarkSize));
        m_markGraphs.push_back(graph);
    }
    m_dot = makeGraph(*this, m_readoutLayer);
    // A filled dot, not to be taken for a hole's open circle.
    const QColor markerColour(200, 30, 30);
    m_dot->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::white, 1), markerColour, kMarkerSize));
    addCurve(QString());
    showRange(-10, 10, -1, 1);
    connect(this, &QCustomPlot::beforeReplot, this, &PlotChart::chooseTicks);
    connect(this, &QCustomPlot::afterLayout, this, &PlotChart::relayoutIfTicksMoved);
}

namespace {

double lengthOf(const QCPAxis &axis)
{
    const QRect area = axis.axisRect()->rect();
    return axis.orientation() == Qt::Horizontal ? area.width() : area.height();
}

} // namespace

// Each axis gets the finest 1-2-5 step at which its labels do not touch, for its length in
// pixels as the chart was last laid out.
void PlotChart::chooseTicks()
{
    for (AxisTicks *ticks : {&m_xTicks, &m_yTicks}) {
        const QCPAxis &axis = *ticks->axis;
        ticks->length = lengthOf(axis);
        const bool across = axis.orientation() == Qt::Horizontal;
        const QFontMetricsF metrics(axis.tickLabelFont());
        const auto extent = [&](const QString &label) {
            return across ? metrics.horizontalAdvance(label) : metrics.height();
        };
        // The lines fall on the values' own steps, placed in the axis's coordinates.
        const QCPRange range(axis.range().lower * ticks->scale, axis.range().upper * ticks->scale);
        QVector<double> values;
        QVector<QString> labels;
        for (const plotaxes::Tick &tick :
             plotaxes::ticksFitting(range.lower, range.upper, ticks->length, extent,
                                    kLabelGapLines * metrics.height())) {
            values.append(tick.value / ticks->scale);
            labels.append(tick.label);
        }
        ticks->ticker->setTicks(values, labels);
    }
}

PlotChart::~PlotChart() = default;

// The ticks are chosen before the layout that sets the axes' lengths: when a resize changed a
// length, they are chosen again for it.
void PlotChart::relayoutIfTicksMoved()
{
    for (const AxisTicks *ticks : {&m_xTicks, &m_yTicks})
        if (ticks->length != lengthOf(*ticks->axis)) {
            replot(rpQueuedReplot);
            return;
        }
}

void PlotChart::setValueTitle(const QString &title)
{
    yAxis->setLabel(title);
}

std::size_t PlotChart::addCurve(const QString &name)
{
    CurveLines curve;
    curve.colour = kCurveColours[m_curves.size() % std::size(kCurveColours)];
    curve.line = makeGraph(*this, nullptr);
    curve.line->setLineStyle(QCPGraph::lsLine);
    curve.line->setPen(QPen(curve.colour, kCurveWidth));
    curve.line->setName(name);
    curve.line->addToLegend(legend);
    curve.dots = makeGraph(*this, nullptr);
    curve.dots->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, curve.colour, kDotSize));
    // Open circles, as textbooks draw a hole: white inside, so the line stops at their edge.
    curve.openCircles = makeGraph(*this, m_marksLayer);
    curve.openCircles->setScatterStyle(QCPScatterStyle(
        QCPScatterStyle::ssCircle, QPen(curve.colour, kCurveWidth), Qt::white, kHoleSize));
    // Below the marks of the points, which may sit on a hole.
    for (QCPGraph *mark : m_markGraphs)
        mark->setLayer(m_marksLayer);
    m_curves.push_back(std::move(curve));
    placeLegend();
    return m_curves.size() - 1;
}

// With more than one curve the legend stands in a row of its own above the plot; with one it
// takes no room.
void PlotChart::placeLegend()
{
    const bool shown = m_curves.size() > 1;
    if (shown == legend->visible())
        return;
    legend->setVisible(shown);
    if (shown) {
        // Room either side of it, so that the legend stands in the middle above the plot.
        auto *row = new QCPLayoutGrid;
        plotLayout()->insertRow(0);
        plotLayout()->addElement(0, 0, row);
        plotLayout()->setRowStretchFactor(0, 0.001);
        row->addElement(0, 0, new QCPLayoutElement(this));
        row->addElement(0, 1, legend);
        row->addElement(0, 2, new QCPLayoutElement(this));
        row->setColumnStretchFactors({1, 0.001, 1});
    } else {
        legend->layout()->take(legend);
        plotLayout()->removeAt(0); // the row that held it
        plotLayout()->simplify();
    }
}

void PlotChart::setCurveName(std::size_t curve, const QString &name)
{
    m_curves.at(curve).line->setName(name);
}

QString PlotChart::curveName(std::size_t curve) const
{
    return m_curves.at(curve).line->name();
}

QColor PlotChart::curveColour(std::size_t curve) const
{
    return m_curves.at(curve).colour;
}

QStringList PlotChart::legendNames() const
{
    QStringList names;
    if (!legend->visible())
        return names;
    for (int i = 0; i < legend->itemCount(); ++i)
        if (auto *item = qobject_cast<QCPPlottableLegendItem *>(legend->item(i)))
            names.append(item->plottable()->name());
    return names;
}

void PlotChart::keepHoles(CurveLines &curve, const std::vector<plot::CurvePoint> &holes)
{
    for (const plot::CurvePoint &hole : holes) {
        const QPointF at(hole.x, hole.y);
        if (!curve.holes.contains(at))
            curve.holes.append(at);
    }
}

void PlotChart::setCurve(const std::vector<plot::CurvePiece> &pieces, std::size_t index,
                         const std::vector<plot::CurvePoint> &holes)
{
    CurveLines &curve = m_curves.at(index);
    curve.lines.clear();
    curve.points.clear();
    for (const plot::CurvePiece &piece : pieces) {
        QList<QPointF> points;
        points.reserve(qsizetype(piece.size()));
        for (const plot::CurvePoint &point : piece)
            points.append({point.x, point.y});
        if (points.size() == 1)
            curve.points.append(points.front());
        else
            curve.lines.push_back(std::move(points));
    }
    keepHoles(curve, holes);
}

void PlotChart::mergeCurve(const std::vector<plot::CurvePiece> &pieces, double from, double to,
                           std::size_t index, const std::vector<plot::CurvePoint> &holes)
{
    constexpr double endless = std::numeric_limits<double>::max();
    CurveLines &curve = m_curves.at(index);
    const std::vector<QList<QPointF>> lines = std::move(curve.lines);
    const QList<QPointF> points = std::move(curve.points);
    setCurve(pieces, index, holes);
    for (const ValueBand &outside : {ValueBand{-endless, from, -endless, endless},
                                     ValueBand{to, endless, -endless, endless}}) {
        for (const QList<QPointF> &line : lines)
            for (QList<QPointF> &piece : clippedToBand(line, outside))
                curve.lines.push_back(std::move(piece));
        for (const QPointF &point : points)
            if (within(point, outside))
                curve.points.append(point);
    }
    // The lines in X order, so that the graph is handed them as they lie.
    std::sort(curve.lines.begin(), curve.lines.end(),
              [](const QList<QPointF> &a, const QList<QPointF> &b) {
                  return a.front().x() < b.front().x();
              });
}

// Chosen so that the axis's own range lies well within QCustomPlot's: beyond 1E+200 the values
// are shown divided by 1E+100, and a range narrower than 1E-250 multiplied by as much.
void PlotChart::setAxisRange(AxisTicks &ticks, const QCPRange &range)
{
    const double farthest = std::max(std::abs(range.lower), std::abs(range.upper));
    ticks.scale = farthest > 1e200 ? 1e100 : range.upper - range.lower < 1e-250 ? 1e-100 : 1;
    ticks.axis->setRange(range.lower / ticks.scale, range.upper / ticks.scale);
}

QCPRange PlotChart::xRange() const
{
    const QCPRange own = xAxis->range();
    return {own.lower * m_xTicks.scale, own.upper * m_xTicks.scale};
}

QCPRange PlotChart::yRange() const
{
    const QCPRange own = yAxis->range();
    return {own.lower * m_yTicks.scale, own.upper * m_yTicks.scale};
}

void PlotChart::setRanges(const QCPRange &x, const QCPRange &y)
{
    setAxisRange(m_xTicks, x);
    setAxisRange(m_yTicks, y);
}

QPointF PlotChart::toChart(QPointF value) const
{
    return {value.x() / m_xTicks.scale, value.y() / m_yTicks.scale};
}

QPointF PlotChart::fromChart(QPointF point) const
{
    return {point.x() * m_xTicks.scale, point.y() * m_yTicks.scale};
}

void PlotChart::fill(QCPGraph &graph, const QList<QPointF> &points) const
{
    QVector<QCPGraphData> data;
    data.reserve(points.size());
    for (const QPointF &point : points) {
        const QPointF at = toChart(point);
        data.append({at.x(), at.y()});
    }
    graph.data()->set(data, false);
}

QList<QPointF> PlotChart::pointsOf(const QCPGraph &graph) const
{
    QList<QPointF> points;
    for (const QCPGraphData &data : *graph.data())
        if (!std::isnan(data.value))
            points.append(fromChart({data.key, data.value}));
    return points;
}

void PlotChart::showRange(double from, double to, double low, double high)
{
    setRanges({from, to}, {low, high});
    redrawCurve();
}

int PlotChart::columns() const
{
    return std::max(kLeastColumns, int(plotArea().width()));
}

void PlotChart::redrawCurve()
{
    const QCPRange x = xRange(), y = yRange();
    // Near the largest number the band ends there, a number still.
    constexpr double kLargest = std::numeric_limits<double>::max();
    const auto below = [&](double value) { return std::max(value, -kLargest); };
    const auto above = [&](double value) { return std::min(value, kLargest); };
    const ValueBand band{
        below(x.lower - kBandSideReach * x.size()), above(x.upper + kBandSideReach * x.size()),
        below(y.lower - kBandReach * y.size()), above(y.upper + kBandReach * y.size())};
    const int thinnedTo = columns();
    constexpr double gap = std::numeric_limits<double>::quiet_NaN();
    for (CurveLines &curve : m_curves) {
        QVector<QCPGraphData> data;
        for (const QList<QPointF> &line : curve.lines)
            for (const QList<QPointF> &piece : clippedToBand(line, band)) {
                const QList<QPointF> thinned =
                    thinnedForColumns(piece, x.lower, x.upper, thinnedTo);
                for (const QPointF &point : thinned) {
                    const QPointF at = toChart(point);
                    data.append({at.x(), at.y()});
                }
                // A NaN after each piece: the graph draws no line across it.
                data.append({toChart(thinned.back()).x(), gap});
            }
        curve.line->data()->set(data, true);
        QList<QPointF> dots, holes;
        for (const QPointF &point : curve.points)
            if (within(point, band))
                dots.append(point);
        for (const QPointF &point : curve.holes)
            if (within(point, band))
                holes.append(point);
        fill(*curve.dots, dots);
        fill(*curve.openCircles, holes);
    }
    redrawMarks();
    replot(rpQueuedReplot);
}

std::optional<double> PlotChart::valueOnCurve(std::size_t index, double x) const
{
    for (const QList<QPointF> &line : m_curves.at(index).lines) {
        if (x < line.front().x() || x > line.back().x())
            continue;
        const auto after = std::lower_bound(line.begin(), line.end(), x,
                                            [](const QPointF &p, double at) { return p.x() < at; });
        if (after == line.begin())
            return after->y();
        const QPointF a = *std::prev(after), b = *after;
        return b.x() > a.x() ? a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()) : b.y();
    }
    return std::nullopt;
}

std::size_t PlotChart::pointsWithin(std::size_t index, double from, double to) const
{
    std::size_t count = 0;
    const CurveLines &curve = m_curves.at(index);
    for (const QList<QPointF> &line : curve.lines)
        for (const QPointF &point : line)
            count += point.x() >= from && point.x() <= to;
    for (const QPointF &point : curve.points)
        count += point.x() >= from && point.x() <= to;
    return count;
}

std::vector<QList<QPointF>> PlotChart::drawnLines(std::size_t index) const
{
    std::vector<QList<QPointF>> lines(1);
    for (const QCPGraphData &data : *m_curves.at(index).line->data()) {
        if (std::isnan(data.value)) {
            lines.emplace_back();
            continue;
        }
        lines.back().append(fromChart({data.key, data.value}));
    }
    std::erase_if(lines, [](const QList<QPointF> &line) { return line.isEmpty(); });
    return lines;
}

QList<QPointF> PlotChart::drawnDots(std::size_t index) const
{
    return pointsOf(*m_curves.at(index).dots);
}

QList<QPointF> PlotChart::drawnPoints() const
{
    QList<QPointF> all;
    for (const CurveLines &curve : m_curves)
        all += pointsOf(*curve.line) + pointsOf(*curve.dots);
    return all;
}

QList<QPointF> PlotChart::drawnHoles(std::size_t index) const
{
    const QRectF area = plotArea();
    QList<QPointF> holes;
    for (const QPointF &hole : pointsOf(*m_curves.at(index).openCircles))
        if (area.contains(positionOf(hole)))
            holes.append(hole);
    return holes;
}

void PlotChart::setMarks(std::vector<Mark> marks)
{
    m_marks = std::move(marks);
    redrawMarks();
    // A replot to come draws them with the rest; otherwise their layer alone is drawn again.
    if (replotPending())
        return;
    m_marksLayer->replot();
}

QList<QPointF> PlotChart::markPoints(MarkKind kind) const
{
    return pointsOf(*m_markGraphs.at(std::size_t(kind)));
}

QPointF PlotChart::markPosition(const Mark &mark) const
{
    const QCPRange y = yRange();
    return positionOf({mark.x, mark.value ? *mark.value : std::clamp(0.0, y.lower, y.upper)});
}

std::optional<std::size_t> PlotChart::markNear(QPointF position, double radius) const
{
    std::optional<std::size_t> nearest;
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

void PlotChart::redrawMarks()
{
    const QCPRange y = yRange();
    std::vector<QList<QPointF>> byKind(m_markGraphs.size());
    for (const Mark &mark : m_marks)
        byKind[std::size_t(mark.kind)].append(
            {mark.x, mark.value ? *mark.value : std::clamp(0.0, y.lower, y.upper)});
    for (std::size_t kind = 0; kind < m_markGraphs.size(); ++kind)
        fill(*m_markGraphs[kind], byKind[kind]);
}

QRectF PlotChart::plotArea() const
{
    return QRectF(axisRect()->rect());
}

QPointF PlotChart::positionOf(QPointF value) const
{
    const QPointF at = toChart(value);
    return {xAxis->coordToPixel(at.x()), yAxis->coordToPixel(at.y())};
}

QPointF PlotChart::valueAt(QPointF position) const
{
    return fromChart({xAxis->pixelToCoord(position.x()), yAxis->pixelToCoord(position.y())});
}

void PlotChart::showMarker(std::optional<QPointF> value)
{
    m_marker = value;
    fill(*m_dot, value ? QList<QPointF>{*value} : QList<QPointF>{});
    m_readoutLayer->replot();
}

QStringList PlotChart::xLabels() const
{
    return xAxis->tickVectorLabels();
}

QStringList PlotChart::yLabels() const
{
    return yAxis->tickVectorLabels();
}

QList<double> PlotChart::xTicks() const
{
    QList<double> values;
    for (const double tick : xAxis->tickVector())
        values.append(tick * m_xTicks.scale);
    return values;
}
