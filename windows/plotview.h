#pragma once

#include <QChartView>
#include <QPointF>

// The chart of the plot window, moved by hand: the wheel zooms around the pointer, dragging
// pans, and the keys + - and the arrows do the same from the keyboard.
class PlotView : public QChartView
{
    Q_OBJECT
public:
    explicit PlotView(QChart *chart, QWidget *parent = nullptr);

    // Zooms both axes by factor (below 1 zooms in) keeping the value at pixel fixed.
    void zoomAround(QPointF pixel, double factor);
    void panBy(QPointF pixels);

signals:
    // The chart's coordinates under the pointer, as it moves.
    void pointerMoved(QPointF value);
    // The shown ranges changed by zoom or pan.
    void viewMoved();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointF m_dragFrom;
    bool m_dragging = false;
};
