// A slow formula in the plot window, its work spread over the processors: how soon the curve
// first shows, when it is drawn whole and when its points are listed, against the bound of
// 1.3 times the time its 1,000 columns take on the processors there are, each working out one
// point at a time. The formula is ten calls of a slot of calls, sized to about 20 ms a point.
// Run it pinned to some processors: taskset -c 0-3 bench_plot_slow.
#include "calculator/calculator.h"
#include "quietcalculator.h"
#include "windows/frmplot.h"
#include "windows/plotchart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kWantedMs = 20;

std::string sumOf(const std::string &term, int count)
{
    std::string sum = term;
    for (int i = 1; i < count; ++i)
        sum += "+" + term;
    return sum;
}

// The median time of one point of formula, on this thread alone.
double msPerPoint(calculator::Calculator &calculator, const std::string &formula)
{
    std::vector<double> ms;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer timer;
        timer.start();
        calculator.evaluateWith(formula, {std::to_string(i - 3), "0", "0"});
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QuietCalculator quiet;
    calculator::Calculator &calculator = quiet.calculator;
    const std::string formula = sumOf("f(2,X)", 10);
    calculator.store().FormulaSlots[2] = sumOf("f(3,X)", 10);
    // The slot of terms sized so that a point takes about kWantedMs.
    int terms = 60;
    calculator.store().FormulaSlots[3] = sumOf("sin(X)*cos(X)", terms);
    terms = std::max(1, int(terms * kWantedMs / msPerPoint(calculator, formula)));
    calculator.store().FormulaSlots[3] = sumOf("sin(X)*cos(X)", terms);
    const double perPoint = msPerPoint(calculator, formula);
    const int processors = QThread::idealThreadCount();

    QElapsedTimer clock;
    clock.start();
    FrmPlot plot(calculator, formula, {"X=", "Y=", "Z="}, 1);
    plot.setModal(false);
    plot.show();
    const std::size_t columns = std::size_t(plot.chart().columns());
    double firstShown = 0, drawn = 0;
    while (plot.busy() || plot.findingPoints()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (firstShown == 0 && !plot.chart().drawnPoints().isEmpty())
            firstShown = clock.nsecsElapsed() / 1e6;
        if (drawn == 0 && !plot.busy())
            drawn = clock.nsecsElapsed() / 1e6;
    }
    const double listed = clock.nsecsElapsed() / 1e6;
    const double bound = 1.3 * double(columns) * perPoint / processors;
    std::printf(
        "A formula of %.1f ms a point at %zu columns on %d processors (pool of %d threads)\n",
        perPoint, columns, processors, plot.pool().size());
    std::printf("first points drawn   %8.0f ms\n", firstShown);
    std::printf("curve drawn          %8.0f ms  (%zu evaluations)\n", drawn,
                plot.curve().evaluations);
    std::printf("points listed        %8.0f ms  against 1.3 x %zu x %.1f ms / %d = %.0f ms: %s\n",
                listed, columns, perPoint, processors, bound,
                listed <= bound ? "within" : "beyond");
    return 0;
}
