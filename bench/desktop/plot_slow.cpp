// A slow formula in the plot window, its work spread over the processors: how soon the curve
// first shows, when it is drawn whole and when its points are listed, against the bound of 1.3
// times the time its 1,000 columns take on the processors there are, each working out one
// point at a time, and against the same bound for the threads of the window's pool (one a
// processor), which do the work. The formula, of about 20 ms a point, is ten calls
// of a slot of calls, which round X to whole numbers and so make a staircase of 20 risers the
// refinement follows. Run it pinned to some processors: taskset -c 0-3 bench_plot_slow.
#include "calculator/calculator.h"
#include "quietcalculator.h"
#include "windows/frmplot.h"
#include "windows/plotchart.h"
#include "windows/plotpointstab.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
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

// The processor time this process has used so far, all its threads together.
double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// How many points the Points tab lists.
std::size_t pointsListed(FrmPlot &plot)
{
    std::size_t count = 0;
    for (const plotpoints::Group &group : plot.points().found().groups)
        count += group.listed.size();
    return count;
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
    double firstShown = 0, drawn = 0, processorMsDrawn = 0;
    const double processorMsBefore = processorMs();
    // Woken every few milliseconds to look, never spinning: the window's thread takes no
    // processor from the pool's.
    QTimer look;
    look.start(5);
    while (plot.busy() || plot.findingPoints()) {
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (firstShown == 0 && !plot.chart().drawnPoints().isEmpty())
            firstShown = clock.nsecsElapsed() / 1e6;
        if (drawn == 0 && !plot.busy()) {
            drawn = clock.nsecsElapsed() / 1e6;
            processorMsDrawn = processorMs();
        }
    }
    const double listed = clock.nsecsElapsed() / 1e6;
    const double processorMsListed = processorMs();
    const int threads = plot.pool().size();
    const double bound = 1.3 * double(columns) * perPoint / processors;
    const double threadsBound = 1.3 * double(columns) * perPoint / threads;
    std::printf("%s: %.1f ms a point at %zu columns on %d processors (pool of %d threads), "
                "bound 1.3 x %zu x %.1f ms / %d = %.0f ms, for %d threads %.0f ms\n",
                name, perPoint, columns, processors, threads, columns, perPoint, processors, bound,
                threads, threadsBound);
    auto against = [&](double ms) {
        return std::string(ms <= bound ? "within" : "beyond") + ", " +
               (ms <= threadsBound ? "within" : "beyond") + " for the threads";
    };
    std::printf("  first points drawn %7.0f ms\n", firstShown);
    std::printf("  curve drawn        %7.0f ms  %s  (%zu evaluations)\n", drawn,
                against(drawn).c_str(), plot.curve().evaluations);
    std::printf("  points listed      %7.0f ms  %s  (%zu points; %zu X looked at, %zu of them "
                "worked out)\n",
                listed, against(listed).c_str(), pointsListed(plot), plot.pointsLooked(),
                plot.pointsRefined());
    // How much of the pool's threads the work kept busy (the window's thread counted in).
    std::printf("  threads busy: %.0f %% while the curve was drawn, %.0f %% while the points were "
                "found\n",
                100 * (processorMsDrawn - processorMsBefore) / drawn / threads,
                100 * (processorMsListed - processorMsDrawn) / (listed - drawn) / threads);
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
