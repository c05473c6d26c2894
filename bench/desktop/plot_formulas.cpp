// The plot window with one formula and with three on the same axes: from Draw to every curve
// drawn, and on until the points of each (and the crossings of the three) are listed.
#include "calculator/calculator.h"
#include "engine/reporter.h"
#include "quietcalculator.h"
#include "windows/plot/frmplot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 9;

// measure() takes these from the front, so its count runs from 1 to 3 and both measurements share
// the first curve.
const char *const kFormulas[] = {"sin(X*20)*X^2/10+X", "cos(X*15)*X-2", "X^3/50-X"};

struct Times
{
    double drawn;
    double listed;
};

// Turns the event loop itself until the plot is neither busy nor finding points, so both times run
// from the same start and listed includes drawn.
Times drawOnce(FrmPlot &plot)
{
    QElapsedTimer clock;
    clock.start();
    plot.draw();
    double drawn = 0;
    while (plot.busy() || plot.findingPoints()) {
        QApplication::processEvents(QEventLoop::AllEvents);
        // Zero means the curve's end has not been seen yet; the test keeps later turns, which wait
        // only for the points, from overwriting the time.
        if (!plot.busy() && drawn == 0)
            drawn = clock.nsecsElapsed() / 1e6;
    }
    return {drawn, clock.nsecsElapsed() / 1e6};
}

// Sorts its own copy, so the caller's order stays. The list must not be empty; nine runs give
// index 4, the fifth smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Times measure(calculator::Calculator &calculator, int formulas)
{
    FrmPlot plot(calculator, kFormulas[0], {"X=", "Y=", "Z="}, 1);
    plot.setModal(false);
    plot.show();
    for (int i = 1; i < formulas; ++i)
        plot.addFormula(kFormulas[i]);
    // These times are dropped, so what only a first drawing costs stays out of the medians.
    drawOnce(plot); // warm up
    std::vector<double> drawn, listed;
    for (int run = 0; run < kRuns; ++run) {
        const Times times = drawOnce(plot);
        drawn.push_back(times.drawn);
        listed.push_back(times.listed);
    }
    // Each median is taken on its own, so the two may come from different runs.
    return {median(drawn), median(listed)};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QuietCalculator quiet;
    calculator::Calculator &calculator = quiet.calculator;
    std::printf("Draw in the plot window (1,000 columns), median of %d runs\n", kRuns);
    const Times one = measure(calculator, 1);
    const Times three = measure(calculator, 3);
    std::printf("one formula      curve drawn %6.1f ms, points listed %6.1f ms\n", one.drawn,
                one.listed);
    std::printf("three formulas   curve drawn %6.1f ms, points listed %6.1f ms (%.2f times one)\n",
                three.drawn, three.listed, three.listed / one.listed);
    return 0;
}
