// Runs one typical formula many times with callgrind collecting only around the loop, through
// the calculator as the main window's Enter does, or through the floor. bench/count runs it
// under valgrind and divides the count by the runs: a figure a busy machine does not move.
// Usage: quorvane_count engine|floor FORMULA_INDEX RUNS
//        quorvane_count SERIES SIZE RUNS   (a series of bench/cliffformulas.h, through the
//                                           calculator)
#include "benchengine.h"
#include "cliffformulas.h"
#include "floorparser.h"
#include "typicalformulas.h"

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    std::string path = argv[1];
    const std::size_t index = std::strtoul(argv[2], nullptr, 10);
    const long runs = std::strtol(argv[3], nullptr, 10);
    std::string formula;
    for (const cliffs::Series &series : cliffs::kSeries)
        if (path == series.name)
            formula = series.build(index);
    if (!formula.empty()) {
        path = "engine";
    } else {
        if (index >= kTypical.size() || (path != "engine" && path != "floor"))
            return 2;
        formula = kTypical[index].quorvane;
    }
    if (runs < 1)
        return 2;
    BenchEngine engine;
    std::size_t written = 0;
    auto once = [&] {
        if (path == "engine")
            written += engine.enter(formula).size();
        else
            written += FloorParser::answer(formula).value_or("").size();
    };
    once(); // the first call binds the library functions it calls
    CALLGRIND_TOGGLE_COLLECT;
    for (long i = 0; i < runs; ++i)
        once();
    CALLGRIND_TOGGLE_COLLECT;
    std::printf("%zu\n", written);
    return engine.messages() == 0 ? 0 : 1;
}
