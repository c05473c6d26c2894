#pragma once

#include "windows/plotchart.h"

#include <QPointF>

// The chart of the plot window, moved by hand: the wheel zooms around the pointer, dragging
// pans, and the keys + - and the arrows do the same from the keyboard; Shift and an arrow
// moves the readout along the curve.
class PlotView : public PlotChart
{
    Q_OBJECT
public:
    explicit PlotView(QWidget *parent = nullptr);

    // Zooms both axes by factor (below 1 zooms in) keeping the value at pixel fixed.
    void zoomAround(QPointF pixel, double factor);
    void panBy(QPointF pixels);

signals:
    // Where the pointer is in the widget's pixels, as it moves over the chart.
    void pointerMoved(QPointF position);
    void pointerLeft();
    // Shift+Left and Shift+Right: the readout's marker one pixel column left (-1) or right.
    void traceStepped(int columns);
    // The shown ranges changed by zoom or pan.
    void viewMoved();
    // A left click that did not drag, where it was in the widget's pixels.
    void clicked(QPointF position);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPointF m_dragFrom;
    QPointF m_pressedAt;
    bool m_dragging = false;
};
