#pragma once

// The formulas of the cost series: one of exactly n characters, or d levels deep. Shared by
// the benchmark (bench_cliffs.cpp) and the instruction counts (bench/count-cliffs).
#include "repeated.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cliffs {

// Typical terms joined by "+", the last number's digits making up exactly n characters.
inline std::string typicalTerms(std::size_t n)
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

inline std::string longSum(std::size_t n)
{
    return n % 2 ? repeated("1+", n / 2) + "1" : repeated("1+", n / 2 - 1) + "11";
}

// Depth d: "(1+(1+(...1)))".
inline std::string nestedSums(std::size_t d)
{
    return repeated("(1+", d) + "1" + repeated(")", d);
}

// Depth d: "sqrt sqrt ... 16", every function waiting for the value right of it.
inline std::string functionChain(std::size_t d)
{
    return repeated("sqrt", d) + "16";
}

struct Series
{
    std::string_view name;
    std::string (*build)(std::size_t);
};

inline constexpr std::array<Series, 4> kSeries{{
    {"ByLength_TypicalTerms", typicalTerms},
    {"ByLength_LongSum", longSum},
    {"ByDepth_NestedSums", nestedSums},
    {"ByDepth_FunctionChain", functionChain},
}};

} // namespace cliffs
