#include "windows/plotview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr double kWheelStepZoom = 0.8; // per notch of the wheel
constexpr double kKeyPanPixels = 40;
// A press and release this many pixels apart or less is a click, not a drag.
constexpr double kClickSlack = 3;

// Below this the calculator's numbers keep fewer than their 15 digits.
constexpr double kNarrowestRange = 1e-305;

// The range zoomed by factor around a value of it; the range as it was where doubles would no
// longer tell its ends apart, or it would pass the largest number.
QCPRange zoomed(const QCPRange &range, double around, double factor)
{
    const double low = around - (around - range.lower) * factor;
    const double high = around + (range.upper - around) * factor;
    const double width = high - low;
    if (width > 1e-12 * std::max(std::abs(low), std::abs(high)) && width > kNarrowestRange &&
        std::isfinite(width))
        return {low, high};
    return range;
}

QCPRange shifted(const QCPRange &range, double by)
{
    const QCPRange moved(range.lower + by, range.upper + by);
    return std::isfinite(moved.upper - moved.lower) ? moved : range;
}

} // namespace

PlotView::PlotView(QWidget *parent) : PlotChart(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PlotView::zoomAround(QPointF pixel, double factor)
{
    const QPointF value = valueAt(pixel);
    setRanges(zoomed(xRange(), value.x(), factor), zoomed(yRange(), value.y(), factor));
    emit viewMoved();
}

// The view follows the pixels, as if the plot were dragged along with them.
void PlotView::panBy(QPointF pixels)
{
    const QRectF area = plotArea();
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const QCPRange x = xRange(), y = yRange();
    setRanges(shifted(x, -pixels.x() * (x.upper - x.lower) / area.width()),
              shifted(y, pixels.y() * (y.upper - y.lower) / area.height()));
    emit viewMoved();
}

void PlotView::wheelEvent(QWheelEvent *event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    zoomAround(event->position(), std::pow(kWheelStepZoom, notches));
    event->accept();
}

void PlotView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return event->ignore();
    m_dragFrom = event->position();
    m_pressedAt = event->position();
    m_dragging = true;
    setCursor(Qt::ClosedHandCursor);
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void PlotView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        panBy(event->position() - m_dragFrom);
        m_dragFrom = event->position();
    }
    emit pointerMoved(event->position());
    event->accept();
}

void PlotView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return event->ignore();
    m_dragging = false;
    unsetCursor();
    event->accept();
    if ((event->position() - m_pressedAt).manhattanLength() <= kClickSlack)
        emit clicked(event->position());
}

void PlotView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A second press, as the first: the chart has no double click of its own.
    mousePressEvent(event);
}

void PlotView::keyPressEvent(QKeyEvent *event)
{
    const QPointF centre = plotArea().center();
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
        event->ignore();
    }
}

void PlotView::leaveEvent(QEvent *event)
{
    emit pointerLeft();
    PlotChart::leaveEvent(event);
}
