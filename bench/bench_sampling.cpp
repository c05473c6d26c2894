// The plot's sampling and the console's table: how long a plot of 1,000 columns takes to
// sample, poles and gaps included, and what a point costs when it calls stored formulas.
#include "calculator/sampling.h"
#include "calculator/table.h"

#include "engine/reporter.h"

#include <benchmark/benchmark.h>

namespace {

class QuietReporter : public engine::Reporter
{
public:
    void show(const std::string &, bool) override { ++shown; }
    int shown = 0;
};

struct PlotCase
{
    const char *formula;
    double from, to;
};

void samplePlot(benchmark::State &state, PlotCase plot, const char *stored)
{
    QuietReporter reporter;
    calculator::Calculator calc{"not-used.dat", reporter};
    calc.store().FormulaSlots[1] = stored;
    calculator::PointEvaluator evaluator(calc, plot.formula, "0", "0");
    calculator::CurveRequest request;
    request.from = plot.from;
    request.to = plot.to;
    request.columns = int(state.range(0));
    calculator::Curve curve;
    for (auto _ : state)
        benchmark::DoNotOptimize(curve = calculator::sampleCurve(evaluator, request));
    state.counters["evaluations"] = double(curve.evaluations);
    state.counters["without_answer"] = double(curve.tally.withoutAnswer);
    state.counters["cut_short"] = double(curve.tally.cutShort);
    if (reporter.shown != 0)
        state.SkipWithError("a message went past the collector");
}

void BM_PlotTypical(benchmark::State &state)
{
    samplePlot(state, {"sin(X*20)*X^2/10+X", -10, 10}, "");
}
void BM_PlotParabola(benchmark::State &state)
{
    samplePlot(state, {"X^2-2", -10, 10}, "");
}
void BM_PlotTanPoles(benchmark::State &state)
{
    samplePlot(state, {"tan(X)", -180, 180}, "");
}
void BM_PlotLogGap(benchmark::State &state)
{
    samplePlot(state, {"LOG X", -10, 10}, "");
}
void BM_PlotStoredCall(benchmark::State &state)
{
    samplePlot(state, {"f(1,X)*2+1", -10, 10}, "x^3-x*y+1");
}
// Every point runs into the stored-formula work bound: the cost of one point at that bound.
void BM_PlotSelfCalling(benchmark::State &state)
{
    samplePlot(state, {"f(1,X)", -10, 10}, "f(1,x)+1");
}

BENCHMARK(BM_PlotTypical)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotParabola)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotTanPoles)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotLogGap)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotStoredCall)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotSelfCalling)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_ConsoleTable(benchmark::State &state)
{
    QuietReporter reporter;
    calculator::Calculator calc{"not-used.dat", reporter};
    const calculator::TableRange range{0, double(state.range(0) - 1), 1};
    for (auto _ : state)
        benchmark::DoNotOptimize(calculator::tabulate(calc, "X^2", range));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConsoleTable)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
