// The cost of one formula against its length (10 to 10^6 characters) and its depth (1 to 200
// levels of brackets, or of functions waiting for their operand), through the calculator as
// the main window's Enter runs it. The steps sit close around the sizes where the work could
// change hands, so that a jump from one formula to the next longer or deeper one shows.
#include "benchengine.h"
#include "cliffformulas.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace {

void cost(benchmark::State &state, std::string (*build)(std::size_t))
{
    BenchEngine engine;
    const std::string formula = build(static_cast<std::size_t>(state.range(0)));
    std::string answer;
    for (auto _ : state) {
        answer = engine.enter(formula);
        benchmark::DoNotOptimize(answer);
    }
    state.counters["chars"] = static_cast<double>(formula.size());
    state.SetLabel(answer.substr(0, 20));
    if (answer.empty() || engine.messages() != 0)
        state.SkipWithError("the formula gave no answer");
}

void lengths(benchmark::internal::Benchmark *series)
{
    for (const int64_t n :
         {10, 30, 100, 300, 1000, 3000, 9999, 10000, 10001, 10002, 30000, 100000, 300000, 1000000})
        series->Arg(n);
    series->Unit(benchmark::kMicrosecond);
}

void depths(benchmark::internal::Benchmark *series)
{
    for (const int64_t d : {1, 2, 4, 8, 16, 30, 31, 32, 33, 34, 63, 64, 65, 66, 100, 150, 200})
        series->Arg(d);
    series->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(cost, ByLength_TypicalTerms, cliffs::typicalTerms)->Apply(lengths);
BENCHMARK_CAPTURE(cost, ByLength_LongSum, cliffs::longSum)->Apply(lengths);
BENCHMARK_CAPTURE(cost, ByDepth_NestedSums, cliffs::nestedSums)->Apply(depths);
BENCHMARK_CAPTURE(cost, ByDepth_FunctionChain, cliffs::functionChain)->Apply(depths);

} // namespace
