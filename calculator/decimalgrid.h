#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// The one check of a range's ends, for the plot and its table and for --points and --table:
// why X from and to (in either order, not equal) cannot be worked with, or nothing when they
// can. Either the distance between them passes the largest number, or they lie closer than
// X values can be told apart. The ends are named by fromText and toText, as the user typed
// them (blanks around them aside; as the calculator writes them when empty). A clause ("the
// range from 0 to 1e-310 is too narrow: ..."): the console puts it after "--points: ", the
// windows make a sentence of it (asSentence).
std::optional<std::string> rangeEndsProblem(double from, double to, std::string_view fromText,
                                            std::string_view toText);

// "the range is ..." -> "The range is ....".
std::string asSentence(std::string clause);

// Why from..to cannot be plotted (not finite, not increasing, or rangeEndsProblem), as a
// sentence, or nothing when it can. The ends are named as typed, or as the calculator
// writes them when no text is given.
std::optional<std::string> checkPlotRange(double from, double to);
std::optional<std::string> checkPlotRange(double from, double to, std::string_view fromText,
                                          std::string_view toText);

// The grid of a plot of from..to, which checkPlotRange must allow: its step is the 1-2-5
// step at or below (to - from) / columns, never below smallestDistinctStep, and its points
// are the multiples of that step from from to to.
DecimalGrid plotGrid(double from, double to, int columns);

} // namespace calculator
