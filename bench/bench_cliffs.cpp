// The cost of one formula against its length (10 to 10^6 characters) and its depth (1 to 200
// levels of brackets, or of functions waiting for their operand), through the calculator as
// the main window's Enter runs it. The steps sit close around the sizes where the work could
// change hands, so that a jump from one formula to the next longer or deeper one shows.
#include "benchengine.h"
#include "repeated.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>

namespace {

// Typical terms joined by "+", the last number's digits making up exactly n characters.
std::string typicalTerms(std::size_t n)
{
    static constexpr std::array<const char *, 7> kTerms{
        "sin30", "2^3*(4-1)/7", "cos60", "5c2", "sqrt16", "log100*2", "(1.5+2.25)*(3-0.5)^2"};
    std::string formula;
    for (std::size_t i = 0;; ++i) {
        const std::string term = kTerms[i % kTerms.size()];
        const std::size_t joiner = formula.empty() ? 0 : 1;
        if (formula.size() + joiner + term.size() + 2 > n)
            break;
        if (joiner)
            formula += '+';
        formula += term;
    }
    if (!formula.empty())
        formula += '+';
    formula.append(n - formula.size(), '1');
    return formula;
}

std::string longSum(std::size_t n)
{
    return n % 2 ? repeated("1+", n / 2) + "1" : repeated("1+", n / 2 - 1) + "11";
}

// Depth d: "(1+(1+(...1)))".
std::string nestedSums(std::size_t d)
{
    return repeated("(1+", d) + "1" + repeated(")", d);
}

// Depth d: "sqrt sqrt ... 16", every function waiting for the value right of it.
std::string functionChain(std::size_t d)
{
    return repeated("sqrt", d) + "16";
}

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

BENCHMARK_CAPTURE(cost, ByLength_TypicalTerms, typicalTerms)->Apply(lengths);
BENCHMARK_CAPTURE(cost, ByLength_LongSum, longSum)->Apply(lengths);
BENCHMARK_CAPTURE(cost, ByDepth_NestedSums, nestedSums)->Apply(depths);
BENCHMARK_CAPTURE(cost, ByDepth_FunctionChain, functionChain)->Apply(depths);

} // namespace
