#include "calculator/decimalgrid.h"

#include "calculator/nicestep.h"
#include "engine/numbertext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace calculator {

namespace {

// The powers of ten that doubles hold exactly.
constexpr std::array<double, 23> kExactPowers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr std::int64_t kExactIntegers = std::int64_t(1) << 53;

// Doubles below 1E-307 are subnormal or close to it and no longer hold 15 digits.
constexpr int kLeastDigitExponent = -307;

// The decimal exponent of magnitude's first digit.
int firstDigitExponent(double magnitude)
{
    int exponent = int(std::floor(std::log10(magnitude)));
    // log10 rounds: 999.9999999999999 may come out as 3.
    if (std::pow(10.0L, exponent) > magnitude)
        --exponent;
    else if (std::pow(10.0L, exponent + 1) <= magnitude)
        ++exponent;
    return exponent;
}

// Where the grid starts and ends, in steps: the multiples of step within a millionth of a step,
// or a few units of value's last binary digit, of from..to, so that a range given to fifteen
// digits keeps its decimal ends.
std::int64_t stepsTo(double value, long double step, bool up)
{
    const long double steps = value / step;
    const long double slack = 1e-6L + std::fabs(steps) * 1e-15L;
    return std::int64_t(up ? std::ceil(steps - slack) : std::floor(steps + slack));
}

} // namespace

double decimalValue(std::int64_t units, int exponent)
{
    if (units == 0)
        return 0;
    // Both factors exact, so the one division or product rounds once, as the text would.
    if (units > -kExactIntegers && units < kExactIntegers && std::abs(exponent) <= 22) {
        const double power = kExactPowers[std::size_t(std::abs(exponent))];
        return exponent < 0 ? double(units) / power : double(units) * power;
    }
    char text[48];
    char *end = std::to_chars(text, text + 24, units).ptr;
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, exponent).ptr;
    double value = 0;
    std::from_chars(text, end, value);
    return value;
}

int lastDigitExponent(double magnitude)
{
    if (!(magnitude > 0) || !std::isfinite(magnitude))
        return kLeastDigitExponent;
    return std::max(firstDigitExponent(magnitude) - 14, kLeastDigitExponent);
}

double smallestDistinctStep(double magnitude)
{
    return decimalValue(1, lastDigitExponent(magnitude));
}

std::int64_t unitsOf(double value, int exponent)
{
    return std::llround(static_cast<long double>(value) * std::pow(10.0L, -exponent));
}

namespace {

// text as typed, without the blanks a number may have around it; the number as the
// calculator writes it when there is no text.
std::string endText(std::string_view text, double value)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return engine::numberText(value);
    return std::string(text.substr(first, text.find_last_not_of(" \t") + 1 - first));
}

} // namespace

std::optional<std::string> rangeEndsProblem(double from, double to, std::string_view fromText,
                                            std::string_view toText)
{
    const std::string range =
        "the range from " + endText(fromText, from) + " to " + endText(toText, to);
    const double width = std::abs(to - from);
    if (!std::isfinite(width))
        return range + " is too wide: its width is beyond the largest number the calculator "
                       "holds (about 1.8E+308)";
    const double magnitude = std::max(std::abs(from), std::abs(to));
    const double least = smallestDistinctStep(magnitude);
    if (width >= least)
        return std::nullopt;
    if (firstDigitExponent(magnitude) - 14 < kLeastDigitExponent) // the step's floor
        return range + " is too narrow: X values closer than " + engine::numberText(least) +
               " cannot be told apart, as numbers below it keep fewer than 15 digits";
    return range + " is too narrow: X values closer than " + engine::numberText(least) +
           " are written alike, so they cannot be told apart";
}

std::string asSentence(std::string clause)
{
    if (!clause.empty() && clause[0] >= 'a' && clause[0] <= 'z')
        clause[0] = static_cast<char>(clause[0] - 'a' + 'A');
    return clause + ".";
}

std::optional<std::string> checkPlotRange(double from, double to)
{
    return checkPlotRange(from, to, {}, {});
}

std::optional<std::string> checkPlotRange(double from, double to, std::string_view fromText,
                                          std::string_view toText)
{
    if (!std::isfinite(from) || !std::isfinite(to))
        return "From and To must be finite numbers.";
    if (!(to > from))
        return "To must be greater than From.";
    if (std::optional<std::string> problem = rangeEndsProblem(from, to, fromText, toText))
        return asSentence(std::move(*problem));
    return std::nullopt;
}

DecimalGrid plotGrid(double from, double to, int columns)
{
    const double width = to - from;
    const int least = lastDigitExponent(std::max(std::abs(from), std::abs(to)));
    const double step = niceStepAtMost(width, std::max(1, columns));
    // step is 1, 2 or 5 times 10^exponent; below the last digit X would repeat itself.
    int exponent = int(std::floor(std::log10(step) + 1e-9));
    std::int64_t digit = std::llround(step / std::pow(10.0, exponent));
    if (exponent < least) {
        exponent = least;
        digit = 1;
    }
    const long double exactStep = digit * std::pow(10.0L, exponent);
    const std::int64_t first = stepsTo(from, exactStep, true);
    const std::int64_t last = stepsTo(to, exactStep, false);
    DecimalGrid grid;
    grid.first = first * digit;
    grid.step = digit;
    grid.exponent = exponent;
    grid.count = last >= first ? std::size_t(last - first + 1) : 0;
    return grid;
}

} // namespace calculator
