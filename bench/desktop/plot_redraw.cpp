// How long the plot takes to redraw a curve of 10,000 points after a zoom step or a pan step,
// as the wheel and a drag make them: the step, then a full replot and repaint of the chart. The
// chart is the plot window's own: it hands its graph only what lies near the shown range, thinned
// to what the pixel columns show, and labels its axes afresh; once with every point handed to a
// plain QCustomPlot graph for comparison. Prints the median and the slowest of several steps.
// Then the plot window over a slow formula (about 20 ms a point): how long the window waits
// when it opens, on a wheel notch, on two Ctrl+Tab to the other tabs and on Esc, and the
// longest pause of its event loop while the points are worked out. Last, over the same
// formula drawn whole, the same while the points of its curve are searched, and how soon Esc,
// a new Draw and closing the window stop that search.
#include "calculator/calculator.h"
#include "plot/sampling.h"
#include "quietcalculator.h"
#include "windows/plot/frmplot.h"
#include "windows/plot/plotchart.h"
#include "windows/plot/plotpointstab.h"
#include "windows/plot/plotview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kPoints = 10000;
constexpr int kSteps = 40;
constexpr int kWidth = 800;

// A curve with a bend every few pixels, so that the line is drawn in full.
std::vector<plot::CurvePiece> wavyCurve()
{
    plot::CurvePiece piece;
    for (int i = 0; i < kPoints; ++i) {
        const double x = -10 + 20.0 * i / (kPoints - 1);
        piece.push_back({x, std::sin(x * 7) * x});
    }
    return {piece};
}

struct Timings
{
    double median;
    double slowest;
};

Timings timeSteps(QCustomPlot &plot, const std::function<void(int)> &step)
{
    std::vector<double> ms;
    for (int i = 0; i < kSteps; ++i) {
        QElapsedTimer timer;
        timer.start();
        step(i);
        plot.replot(QCustomPlot::rpImmediateRefresh);
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

// zoom(factor) zooms around the middle, pan(pixels) moves the view.
void measure(const char *name, QCustomPlot &plot, const std::function<void(double)> &zoom,
             const std::function<void(QPointF)> &pan)
{
    plot.resize(kWidth, 500);
    plot.show();
    QApplication::processEvents();
    const Timings zooms = timeSteps(plot, [&](int i) { zoom(i < kSteps / 2 ? 0.9 : 1 / 0.9); });
    const Timings pans =
        timeSteps(plot, [&](int i) { pan(QPointF(i % 2 ? 25 : -25, i % 4 < 2 ? 10 : -10)); });
    std::printf("%-32s zoom median %5.1f ms, slowest %5.1f ms  "
                "pan median %5.1f ms, slowest %5.1f ms\n",
                name, zooms.median, zooms.slowest, pans.median, pans.slowest);
}

void measureRedraws()
{
    const std::vector<plot::CurvePiece> curve = wavyCurve();
    std::printf("A curve of %d points in a chart %d pixels wide, %d steps of each kind\n", kPoints,
                kWidth, kSteps);
    PlotView own;
    own.setCurve(curve);
    own.showRange(-10, 10, -11, 11);
    QObject::connect(&own, &PlotView::viewMoved, [&own] { own.redrawCurve(); });
    measure(
        "as the plot window draws it", own,
        [&](double factor) { own.zoomAround(own.plotArea().center(), factor); },
        [&](QPointF pixels) { own.panBy(pixels); });

    QCustomPlot plain;
    QCPGraph *graph = plain.addGraph();
    graph->setPen(QPen(QColor(0, 70, 160), 1.5));
    graph->setAntialiased(true);
    for (const plot::CurvePoint &point : curve.front())
        graph->addData(point.x, point.y);
    plain.xAxis->setRange(-10, 10);
    plain.yAxis->setRange(-11, 11);
    measure(
        "every point handed to the chart", plain,
        [&](double factor) {
            plain.xAxis->scaleRange(factor);
            plain.yAxis->scaleRange(factor);
        },
        [&](QPointF pixels) {
            plain.xAxis->moveRange(-pixels.x() * plain.xAxis->range().size() / kWidth);
            plain.yAxis->moveRange(pixels.y() * plain.yAxis->range().size() / 500);
        });
}

// The longest the event loop went without turning while `wait` ms passed.
double longestPause(int wait)
{
    QElapsedTimer clock;
    clock.start();
    double longest = 0;
    qint64 last = clock.nsecsElapsed();
    while (clock.elapsed() < wait) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, (now - last) / 1e6);
        last = now;
    }
    return longest;
}

double msOf(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return timer.nsecsElapsed() / 1e6;
}

std::string sumOf(const std::string &term, int count)
{
    std::string sum = term;
    for (int i = 1; i < count; ++i)
        sum += "+" + term;
    return sum;
}

// Ten calls of a slot of ten calls into calculator; the milliseconds one point takes.
double storeSlowFormula(calculator::Calculator &calculator, const std::string &formula)
{
    calculator.store().FormulaSlots[3] = sumOf("sin(X)*cos(X)", 60);
    calculator.store().FormulaSlots[2] = sumOf("f(3,X)", 10);
    QElapsedTimer per;
    per.start();
    calculator.evaluateWith(formula, {"1", "0", "0"});
    return per.nsecsElapsed() / 1e6;
}

// Ten calls of a slot of ten calls, the case that once froze the program for 36 s.
void measureSlowFormula()
{
    QuietCalculator quiet;
    calculator::Calculator &calculator = quiet.calculator;
    const std::string formula = sumOf("f(2,X)", 10);
    const double msAPoint = storeSlowFormula(calculator, formula);
    std::printf("\nThe plot of ten calls of a slot of ten calls (%.1f ms a point)\n", msAPoint);
    FrmPlot *plot = nullptr;
    const double open = msOf([&] {
        plot = new FrmPlot(calculator, formula, {"X=", "Y=", "Z="}, 1);
        plot->setModal(false);
        plot->show();
    });
    const double opening = longestPause(1000);
    QWheelEvent notch(QPointF(300, 200), plot->view().mapToGlobal(QPoint(300, 200)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    const double wheel = msOf([&] { QApplication::sendEvent(&plot->view(), &notch); });
    const double zoomed = longestPause(1000);
    // Ctrl+Tab twice, each drawn: to the table and on to the points.
    double tabs[2];
    for (double &tab : tabs)
        tab = msOf([&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
            QApplication::sendEvent(
                QApplication::focusWidget() ? QApplication::focusWidget() : &plot->view(), &press);
            plot->repaint();
        });
    const double tabbed = longestPause(500);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    const double esc = msOf([&] { QApplication::sendEvent(&plot->view(), &escape); });
    QElapsedTimer stopping;
    stopping.start();
    while (plot->busy())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("opening the window %6.1f ms, longest pause then %5.1f ms\n", open, opening);
    std::printf("a wheel notch      %6.1f ms, longest pause then %5.1f ms\n", wheel, zoomed);
    std::printf("Ctrl+Tab, Ctrl+Tab %6.1f ms, %5.1f ms drawn, longest pause then %5.1f ms\n",
                tabs[0], tabs[1], tabbed);
    std::printf("Esc                %6.1f ms, stopped after %5.1f ms: %s\n", esc,
                stopping.nsecsElapsed() / 1e6, qPrintable(plot->summary()));
    delete plot;
}

// A plot of formula left to draw its curve; the longest pause of its event loop meanwhile.
std::unique_ptr<FrmPlot> drawnPlot(calculator::Calculator &calculator, const std::string &formula,
                                   double &longest)
{
    auto plot =
        std::make_unique<FrmPlot>(calculator, formula, calculator::Variables{"X=", "Y=", "Z="}, 1);
    plot->setModal(false);
    plot->show();
    longest = 0;
    while (plot->busy())
        longest = std::max(longest, longestPause(50));
    return plot;
}

// The points of the slow formula, a staircase, being found.
void measureSlowPoints()
{
    QuietCalculator quiet;
    calculator::Calculator &calculator = quiet.calculator;
    const std::string formula = sumOf("f(2,X)", 10);
    const double msAPoint = storeSlowFormula(calculator, formula);
    std::printf("\nThe points of the same (%.1f ms a point) being found\n", msAPoint);
    auto stopping = [](FrmPlot &plot, const std::function<void()> &stop) {
        QElapsedTimer clock;
        clock.start();
        stop();
        while (plot.findingPoints())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return clock.nsecsElapsed() / 1e6;
    };
    double drawing = 0;
    std::unique_ptr<FrmPlot> plot = drawnPlot(calculator, formula, drawing);
    if (!plot->findingPoints()) {
        std::printf("the points were found before they could be timed\n");
        return;
    }
    const double finding = longestPause(1000);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    const double esc = stopping(*plot, [&] { QApplication::sendEvent(&plot->view(), &escape); });
    std::printf("curve drawn, longest pause    %5.1f ms\n", drawing);
    std::printf("points found, longest pause   %5.1f ms\n", finding);
    std::printf("Esc, points stopped after     %5.1f ms: %s\n", esc,
                qPrintable(plot->points().status()));
    // A new Draw drops the search and starts the curve afresh, which Esc then stops: the
    // time until no thread of the pool works on either.
    plot = drawnPlot(calculator, formula, drawing);
    longestPause(300);
    QElapsedTimer idle;
    idle.start();
    plot->draw();
    QApplication::sendEvent(&plot->view(), &escape);
    while (plot->pool().threads().activeThreadCount() > 0)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    std::printf("Draw and Esc, pool idle after %5.1f ms\n", idle.nsecsElapsed() / 1e6);
    plot = drawnPlot(calculator, formula, drawing);
    longestPause(300);
    QElapsedTimer closing;
    closing.start();
    plot->reject();
    std::printf("closing, threads done after   %5.1f ms\n", closing.nsecsElapsed() / 1e6);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    measureRedraws();
    measureSlowFormula();
    measureSlowPoints();
    return 0;
}
