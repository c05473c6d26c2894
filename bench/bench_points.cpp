// The points of a formula beyond its sampling: the grid of 1,000 columns is sampled once,
// then each iteration finds and refines its zeros, turns, breaks and gaps.
#include "calculator/pointfinder.h"

#include "countingreporter.h"

#include <benchmark/benchmark.h>

namespace {

struct PointsCase
{
    const char *formula;
    double from, to;
    const char *stored; // slot 1
};

// The counters come from the last iteration's result, since each pass overwrites found.
void BM_Points(benchmark::State &state, PointsCase points)
{
    CountingReporter reporter;
    calculator::Calculator calc{reporter};
    // Staircase's f(1,X) reads this slot, so it is filled before the grid is sampled.
    calc.store().FormulaSlots[1] = points.stored;
    calculator::PointEvaluator evaluator(calc, points.formula, "0", "0");
    // Kept outside the timed loop, so the time holds only the search, which starts from the same
    // grid in each iteration.
    const std::vector<calculator::GridPoint> grid = calculator::answersAt(
        evaluator, calculator::pointGrid(points.from, points.to, int(state.range(0))));
    calculator::FoundPoints found;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = calculator::findPoints(evaluator, grid));
    state.counters["grid"] = double(grid.size());
    state.counters["points"] = double(found.points.size());
    state.counters["evaluations"] = double(found.evaluations);
    // Checked after the loop, so a message from the sampling above fails the run too.
    if (reporter.count != 0)
        state.SkipWithError("a message went past the collector");
}

BENCHMARK_CAPTURE(BM_Points, Typical, PointsCase{"sin(X*20)*X^2/10+X", -10, 10, ""})
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
// Three zeros, in (-2,-1), (0,1) and (1,2), and two turns, at X = -1 (value 3) and X = 1 (value
// -1).
BENCHMARK_CAPTURE(BM_Points, Cubic, PointsCase{"X^3-3*X+1", -10, 10, ""})
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Points, TanPoles, PointsCase{"tan(X)", -360, 360, ""})
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Points, Staircase, PointsCase{"f(1,X)", -10, 10, "x"})
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Points, Wiggly, PointsCase{"sin(X*3000)", -10, 10, ""})
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
// Neighbouring columns lie about 2,000 apart (2*10^6 over 1,000), so the sine's operand jumps by
// about 2*10^9 between them, against about 60 in Wiggly.
BENCHMARK_CAPTURE(BM_Points, TooFast, PointsCase{"sin(X*10^6)", -1e6, 1e6, ""})
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

// The sampling of the same grid, for comparison.
void BM_PointGridSampling(benchmark::State &state)
{
    // Formula and range match Typical's, so the two times can be set side by side.
    CountingReporter reporter;
    calculator::Calculator calc{reporter};
    calculator::PointEvaluator evaluator(calc, "sin(X*20)*X^2/10+X", "0", "0");
    // Laid out before the loop, so only the evaluations are timed.
    const std::vector<double> xs = calculator::pointGrid(-10, 10, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(calculator::answersAt(evaluator, xs));
}
BENCHMARK(BM_PointGridSampling)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
