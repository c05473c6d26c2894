// One typical formula through the driver, as the main window's Enter runs it.
#include "benchengine.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TypicalFormula(benchmark::State &state)
{
    BenchEngine engine;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.enter("sin30+2^3*(4-1)/7"));
    if (engine.messages() != 0)
        state.SkipWithError("the typical formula was refused");
}
BENCHMARK(BM_TypicalFormula);

} // namespace
