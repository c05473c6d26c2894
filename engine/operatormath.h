#pragma once

#include <cmath>

// The arithmetic of the function operators, shared by the flat evaluator and the one-scan
// evaluator so that both compute each value the same way.
namespace engine {

inline constexpr double kCosineDegree = 0.0174532925; // the cosine family's shorter factor
inline constexpr double kDegree = 0.0174532925199433;
inline constexpr double kTanInverseFactor = 57.29577952;

// m! by repeated multiplication; 1 for bounds below 1. Stops once the product is infinite.
inline double factorial(double m)
{
    double product = 1;
    for (double k = 1; k <= m && std::isfinite(product); ++k)
        product *= k;
    return product;
}

inline bool isWhole(double value)
{
    return std::floor(value) == value;
}

inline double inverseCosine(double x)
{
    if (x == 1)
        return 0;
    if (x == -1)
        return 180;
    return 90 - std::atan(x / std::pow(1 - x * x, 0.5)) / kDegree;
}

// x read strictly, y the same operand read leniently.
inline double inverseSine(double x, double y)
{
    if (x == 1)
        return 90;
    if (x == -1)
        return -90;
    return std::atan(x / std::pow(1 - y * y, 0.5)) / kDegree;
}

} // namespace engine
