#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Evenly spaced values of X as decimals. Adding a step in binary drifts (0.1 is not a binary
// fraction, and -10 + 101 steps of 0.1 is 0.100000000000001), so every point is a whole
// number of decimal units, turned into the nearest double on its own.
namespace calculator {

// units * 10^exponent, rounded once to the nearest double.
double decimalValue(std::int64_t units, int exponent);

// The decimal exponent of the last of 15 significant digits of magnitude: X values closer
// than 10^that are written alike and so go into a formula alike. Never below -307, where
// doubles start to lose digits.
int lastDigitExponent(double magnitude);

// 10^lastDigitExponent(magnitude): the smallest step that gives distinct X values there.
double smallestDistinctStep(double magnitude);

// value in units of 10^exponent, rounded to the nearest whole unit; value / 10^exponent must
// lie well within the range of std::int64_t.
std::int64_t unitsOf(double value, int exponent);

// first + k * step for k from 0 to count - 1, all in units of 10^exponent.
struct DecimalGrid
{
    std::int64_t first = 0;
    std::int64_t step = 1;
    int exponent = 0;
    std::size_t count = 0;

    double at(std::size_t k) const
    {
        return decimalValue(first + std::int64_t(k) * step, exponent);
    }
};

// Why from..to cannot be plotted (not finite, not increasing, wider than the largest number,
// narrower than the smallest step that gives distinct X values), or nothing when it can.
std::optional<std::string> checkPlotRange(double from, double to);

// The grid of a plot of from..to, which checkPlotRange must allow: its step is the 1-2-5
// step at or below (to - from) / columns, never below smallestDistinctStep, and its points
// are the multiples of that step from from to to.
DecimalGrid plotGrid(double from, double to, int columns);

} // namespace calculator
