#pragma once

#include <array>

// The typical formulas of the benchmarks, each written as Quorvane takes it and as bc -l
// takes the same calculation.
struct SameFormula
{
    const char *quorvane;
    const char *bc; // angles in degrees through a(1) = pi/4
};

inline constexpr std::array<SameFormula, 5> kTypical{{
    {"sin30+2^3*(4-1)/7", "s(30*a(1)/45)+2^3*(4-1)/7"},
    {"12345*6789-1/3", "12345*6789-1/3"},
    {"sqrt16+log100*2", "sqrt(16)+l(100)/l(10)*2"},
    {"(1.5+2.25)*(3-0.5)^2", "(1.5+2.25)*(3-0.5)^2"},
    {"cos60-5c2/4", "c(60*a(1)/45)-(5*4/2)/4"},
}};
