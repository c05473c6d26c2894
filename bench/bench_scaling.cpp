// How the cost of one formula grows with its length, from 10^3 to 10^6 characters, with the
// complexity that Google Benchmark fits to each series.
#include "benchengine.h"
#include "repeated.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace {

// Each builder gives a formula of about n characters.
std::string longSum(std::size_t n)
{
    return repeated("1+", n / 2) + "1";
}
std::string longProduct(std::size_t n)
{
    return repeated("1*", n / 2) + "1";
}
std::string signRun(std::size_t n)
{
    return "1" + repeated("-+", n / 2) + "-1";
}
std::string deepBrackets(std::size_t n)
{
    return repeated("(", n / 2) + "1" + repeated(")", n / 2);
}
std::string longNumber(std::size_t n)
{
    return "0." + repeated("1", n) + "*3";
}
// Slot 1 holds 'x'; the value is long enough that 10^6 characters stay within the number of
// stored-formula calls one formula may make.
std::string manyCalls(std::size_t n)
{
    return repeated("f(1,1234)+", n / 10) + "1";
}

// Not a goal series: each "pi" becomes 202 characters of digits before anything else is done,
// so this shows what that growth of the text costs.
std::string manyPi(std::size_t n)
{
    return repeated("pi+", n / 3) + "1";
}

void runSeries(benchmark::State &state, std::string (*build)(std::size_t))
{
    BenchEngine engine;
    engine.store().FormulaSlots[1] = "x";
    const std::string formula = build(static_cast<std::size_t>(state.range(0)));
    std::string answer;
    for (auto _ : state) {
        answer = engine.enter(formula);
        benchmark::DoNotOptimize(answer);
    }
    state.SetComplexityN(static_cast<int64_t>(formula.size()));
    state.SetLabel(answer.substr(0, 20));
    if (answer.empty() || engine.messages() != 0)
        state.SkipWithError("the formula gave no answer");
}

void lengths(benchmark::internal::Benchmark *series)
{
    for (const int64_t n : {1000, 3000, 10000, 30000, 100000, 300000, 1000000})
        series->Arg(n);
    series->Unit(benchmark::kMillisecond)->Complexity();
}

BENCHMARK_CAPTURE(runSeries, LongSum, longSum)->Apply(lengths);
BENCHMARK_CAPTURE(runSeries, LongProduct, longProduct)->Apply(lengths);
BENCHMARK_CAPTURE(runSeries, SignRun, signRun)->Apply(lengths);
BENCHMARK_CAPTURE(runSeries, DeepBrackets, deepBrackets)->Apply(lengths);
BENCHMARK_CAPTURE(runSeries, LongNumber, longNumber)->Apply(lengths);
BENCHMARK_CAPTURE(runSeries, ManyCalls, manyCalls)->Apply(lengths);
BENCHMARK_CAPTURE(runSeries, ManyPi, manyPi)->Apply(lengths);

// 'f(3,0)', where slot 3 makes 100 calls of slot 1, each of which makes 100 calls of slot 2,
// which holds a million characters that fold to '1 + 1'. Unbounded, that is 10^10 characters
// worked through; the work bound must stop it at once, with its message.
void BM_WorkBoundOnFoldedText(benchmark::State &state, const std::string &middle)
{
    BenchEngine engine;
    engine.store().FormulaSlots[1] = repeated("f(2,0)+", 99) + "f(2,0)";
    engine.store().FormulaSlots[2] = "1" + middle + "+1";
    engine.store().FormulaSlots[3] = repeated("f(1,0)+", 99) + "f(1,0)";
    std::string answer;
    for (auto _ : state) {
        answer = engine.enter("f(3,0)");
        benchmark::DoNotOptimize(answer);
    }
    if (!answer.empty() || engine.messages() != static_cast<long>(state.iterations()))
        state.SkipWithError("the work bound did not stop the formula");
}

BENCHMARK_CAPTURE(BM_WorkBoundOnFoldedText, Blanks, std::string(1000000, ' '))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WorkBoundOnFoldedText, Signs, repeated("+-", 500000))
    ->Unit(benchmark::kMillisecond);

} // namespace
