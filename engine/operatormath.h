#pragma once

#include <cmath>

// The arithmetic of the operators, which the table of the language (engine/language.*) puts
// to each operator.
namespace engine {

inline constexpr double kCosineDegree = 0.0174532925; // the cosine family's shorter factor
inline constexpr double kDegree = 0.0174532925199433;
inline constexpr double kTanInverseFactor = 57.29577952;

// 170! is the largest factorial within the double range: m! is infinite for every whole m
// above it.
inline constexpr double kLargestFactorialBound = 170;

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

// n choose r, from n! worked out already (the callers refuse an infinite one first).
inline double choose(double nFactorial, double n, double r)
{
    return nFactorial / factorial(r) / factorial(n - r);
}

// The functions take their operand as the callers read it: the cosine family and the inverse
// tangent leniently, the others strictly.
inline double secant(double x)
{
    return 1 / std::cos(x * kCosineDegree);
}

inline double cosecant(double x)
{
    return 1 / std::sin(x * kCosineDegree);
}

inline double cotangent(double x)
{
    return 1 / std::tan(x * kCosineDegree);
}

inline double commonLogarithm(double x)
{
    return std::log(x) / std::log(10.0);
}

inline double squareRoot(double x)
{
    return std::pow(x, 0.5);
}

inline double cosine(double x)
{
    return std::cos(x * kCosineDegree);
}

inline double sine(double x)
{
    return std::sin(x * kDegree);
}

inline double tangent(double x)
{
    return std::tan(x * kDegree);
}

inline double inverseTangent(double x)
{
    return std::atan(x) * kTanInverseFactor;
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
