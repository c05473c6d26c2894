// A slow formula in the plot window, its work spread over the processors: how soon the curve
// first shows, when it is drawn whole and when its points are listed, against the bound of 1.3
// times the time its 1,000 columns take on the processors there are, each working out one
// point at a time. The formula, of about 20 ms a point, is ten calls of a slot of calls, which
// round X to whole numbers and so make a staircase of 20 risers the refinement follows.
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
#include <functional>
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

// made(terms) sets the formula up with that many terms and gives it; sized to kWantedMs.
void measure(const char *name, calculator::Calculator &calculator, int terms,
             const std::function<std::string(int)> &made)
{
    terms = std::max(1, int(terms * kWantedMs / msPerPoint(calculator, made(terms))));
    const std::string formula = made(terms);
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
    std::printf("%s: %.1f ms a point at %zu columns on %d processors (pool of %d threads), "
                "bound 1.3 x %zu x %.1f ms / %d = %.0f ms\n",
                name, perPoint, columns, processors, plot.pool().size(), columns, perPoint,
                processors, bound);
    std::printf("  first points drawn %7.0f ms\n", firstShown);
    std::printf("  curve drawn        %7.0f ms  %s  (%zu evaluations)\n", drawn,
                drawn <= bound ? "within" : "beyond", plot.curve().evaluations);
    std::printf("  points listed      %7.0f ms  %s\n", listed,
                listed <= bound ? "within" : "beyond");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QuietCalculator quiet;
    calculator::Calculator &calculator = quiet.calculator;
    calculator.store().FormulaSlots[2] = sumOf("f(3,X)", 10);
    measure("ten calls of a slot of calls", calculator, 60, [&](int terms) {
        calculator.store().FormulaSlots[3] = sumOf("sin(X)*cos(X)", terms);
        return sumOf("f(2,X)", 10);
    });
    return 0;
}
