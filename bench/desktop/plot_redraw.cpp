// How long the plot takes to redraw a curve of 10,000 points after a zoom step or a pan step,
// as the wheel and a drag make them: the step, then a full repaint of the chart. The curve is
// handed to the chart as the plot window hands it (thinned to what its pixel columns show),
// and once whole for comparison. Prints the median and the slowest of several steps.
#include "windows/plotthinning.h"
#include "windows/plotview.h"

#include <QApplication>
#include <QChart>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kPoints = 10000;
constexpr int kSteps = 40;
constexpr int kWidth = 800;

// A curve with a bend every few pixels, so that the line is drawn in full.
QList<QPointF> wavyCurve()
{
    QList<QPointF> points;
    for (int i = 0; i < kPoints; ++i) {
        const double x = -10 + 20.0 * i / (kPoints - 1);
        points.append({x, std::sin(x * 7) * x});
    }
    return points;
}

struct Timings
{
    double median;
    double slowest;
};

Timings timeSteps(PlotView &view, const std::function<void(int)> &step)
{
    std::vector<double> ms;
    for (int i = 0; i < kSteps; ++i) {
        QElapsedTimer timer;
        timer.start();
        step(i);
        view.viewport()->repaint();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

void measure(const char *name, const QList<QPointF> &points)
{
    auto *chart = new QChart;
    auto *axisX = new QValueAxis;
    auto *axisY = new QValueAxis;
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    auto *series = new QLineSeries;
    series->setPen(QPen(QColor(0, 70, 160), 1.5));
    series->replace(points);
    chart->addSeries(series);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    axisX->setRange(-10, 10);
    axisY->setRange(-11, 11);
    chart->legend()->hide();

    PlotView view(chart);
    view.resize(kWidth, 500);
    view.show();
    QApplication::processEvents();
    const QPointF centre(kWidth / 2.0, 250);
    const Timings zoom =
        timeSteps(view, [&](int i) { view.zoomAround(centre, i < kSteps / 2 ? 0.9 : 1 / 0.9); });
    const Timings pan = timeSteps(
        view, [&](int i) { view.panBy(QPointF(i % 2 ? 25 : -25, i % 4 < 2 ? 10 : -10)); });
    std::printf("%-32s %6lld points  zoom median %5.1f ms, slowest %5.1f ms  "
                "pan median %5.1f ms, slowest %5.1f ms\n",
                name, static_cast<long long>(points.size()), zoom.median, zoom.slowest, pan.median,
                pan.slowest);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QList<QPointF> curve = wavyCurve();
    std::printf("A curve of %d points in a chart %d pixels wide, %d steps of each kind\n", kPoints,
                kWidth, kSteps);
    measure("as the plot window draws it", thinnedForColumns(curve, -10, 10, kWidth));
    measure("every point handed to the chart", curve);
    return 0;
}
