// The plot's sampling and the console's table: how long a plot of 1,000 columns takes to
// sample, poles and gaps included, and what a point costs when it calls stored formulas.
// Every plot includes the second reading of each grid point with X as one number, (X), where
// the formula may read differently: Typical needs it for X < 0, ReadTwice everywhere. Goals:
// Typical within 25 ms at 1,000 columns and within 100 ms at 10,000.
#include "plot/sampling.h"
#include "plot/table.h"

#include "countingreporter.h"

#include <benchmark/benchmark.h>

namespace {

struct PlotCase
{
    const char *formula;
    double from, to;
};

// One plot of plot.formula sampled over state.range(0) columns; stored is slot 1.
void BM_Plot(benchmark::State &state, PlotCase plot, const char *stored)
{
    CountingReporter reporter;
    calculator::Calculator calc{reporter};
    calc.store().FormulaSlots[1] = stored;
    plot::PointEvaluator evaluator(calc, plot.formula, "0", "0");
    plot::CurveRequest request;
    request.from = plot.from;
    request.to = plot.to;
    request.columns = int(state.range(0));
    plot::Curve curve;
    for (auto _ : state)
        benchmark::DoNotOptimize(curve = plot::sampleCurve(evaluator, request));
    state.counters["evaluations"] = double(curve.evaluations);
    state.counters["without_answer"] = double(curve.tally.withoutAnswer);
    state.counters["cut_short"] = double(curve.tally.cutShort);
    state.counters["misread"] = double(curve.tally.misread);
    if (reporter.count != 0)
        state.SkipWithError("a message went past the collector");
}

// The last one runs every point into the stored-formula work bound: the cost of one point at
// that bound.
BENCHMARK_CAPTURE(BM_Plot, Typical, PlotCase{"sin(X*20)*X^2/10+X", -10, 10}, "")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plot, ReadTwice, PlotCase{"sin X*20+2X", -10, 10}, "")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
// Refinement at its budget all over the width.
BENCHMARK_CAPTURE(BM_Plot, Oscillation, PlotCase{"sin(X*3000)", -10, 10}, "")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plot, Staircase, PlotCase{"f(1,X)", -3, 3}, "x")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plot, Parabola, PlotCase{"X^2-2", -10, 10}, "")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plot, TanPoles, PlotCase{"tan(X)", -180, 180}, "")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plot, LogGap, PlotCase{"LOG X", -10, 10}, "")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plot, StoredCall, PlotCase{"f(1,X)*2+1", -10, 10}, "x^3-x*y+1")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plot, SelfCalling, PlotCase{"f(1,X)", -10, 10}, "f(1,x)+1")
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

// The console's table as it writes it, one row at a time.
void BM_ConsoleTable(benchmark::State &state)
{
    CountingReporter reporter;
    calculator::Calculator calc{reporter};
    const plot::TableRange range{0, double(state.range(0) - 1), 1};
    std::size_t bytes = 0;
    for (auto _ : state)
        plot::writeTable(calc, "X^2", range, [&bytes](const std::string &line) {
            bytes += line.size();
            return true;
        });
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConsoleTable)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
