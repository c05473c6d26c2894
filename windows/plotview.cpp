#include "windows/plotview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QValueAxis>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr double kWheelStepZoom = 0.8; // per notch of the wheel
constexpr double kKeyPanPixels = 40;
// A press and release this many pixels apart or less is a click, not a drag.
constexpr double kClickSlack = 3;

// Both axes of a chart that has one value axis each way.
QValueAxis *axisOf(QChart *chart, Qt::Orientation orientation)
{
    const QList<QAbstractAxis *> axes = chart->axes(orientation);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis *>(axes.front());
}

void scaleAxis(QValueAxis *axis, double around, double factor)
{
    const double low = around - (around - axis->min()) * factor;
    const double high = around + (axis->max() - around) * factor;
    // Far enough in, doubles stop telling the ends apart; stay there.
    if (high - low > 1e-12 * std::max(1.0, std::abs(around)) && std::isfinite(high - low))
        axis->setRange(low, high);
}

} // namespace

PlotView::PlotView(QChart *chart, QWidget *parent) : QChartView(chart, parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand);
}

void PlotView::zoomAround(QPointF pixel, double factor)
{
    QValueAxis *x = axisOf(chart(), Qt::Horizontal);
    QValueAxis *y = axisOf(chart(), Qt::Vertical);
    if (!x || !y)
        return;
    const QPointF value = chart()->mapToValue(pixel);
    scaleAxis(x, value.x(), factor);
    scaleAxis(y, value.y(), factor);
    emit viewMoved();
}

void PlotView::panBy(QPointF pixels)
{
    chart()->scroll(-pixels.x(), pixels.y());
    emit viewMoved();
}

void PlotView::wheelEvent(QWheelEvent *event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    zoomAround(chart()->mapFromScene(mapToScene(event->position().toPoint())),
               std::pow(kWheelStepZoom, notches));
    event->accept();
}

void PlotView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QChartView::mousePressEvent(event);
    m_dragFrom = event->position();
    m_pressedAt = event->position();
    m_dragging = true;
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void PlotView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        panBy(event->position() - m_dragFrom);
        m_dragFrom = event->position();
    }
    emit pointerMoved(chart()->mapFromScene(mapToScene(event->pos())));
    event->accept();
}

void PlotView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        unsetCursor();
        event->accept();
        if ((event->position() - m_pressedAt).manhattanLength() <= kClickSlack)
            emit clicked(chart()->mapFromScene(mapToScene(event->position().toPoint())));
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void PlotView::keyPressEvent(QKeyEvent *event)
{
    const QPointF centre = chart()->plotArea().center();
    if (event->modifiers() & Qt::ShiftModifier) {
        if (event->key() == Qt::Key_Left)
            return emit traceStepped(-1);
        if (event->key() == Qt::Key_Right)
            return emit traceStepped(1);
    }
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return zoomAround(centre, kWheelStepZoom);
    case Qt::Key_Minus:
        return zoomAround(centre, 1 / kWheelStepZoom);
    case Qt::Key_Left:
        return panBy({kKeyPanPixels, 0});
    case Qt::Key_Right:
        return panBy({-kKeyPanPixels, 0});
    case Qt::Key_Up:
        return panBy({0, kKeyPanPixels});
    case Qt::Key_Down:
        return panBy({0, -kKeyPanPixels});
    default:
        QChartView::keyPressEvent(event);
    }
}

void PlotView::leaveEvent(QEvent *event)
{
    emit pointerLeft();
    QChartView::leaveEvent(event);
}
