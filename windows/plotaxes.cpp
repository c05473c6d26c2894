#include "windows/plotaxes.h"

#include "calculator/nicestep.h"
#include "engine/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace plotaxes {

namespace {

constexpr int kLongestPlainLabel = 12;

// Powers of ten beyond this are no longer exact as doubles' divisors, and 10^-e overflows.
constexpr int kExactPowers = 300;

// value with decimals places after the point, or in exponent form with decimals after the
// first digit; "." as the point and "E" before the exponent, whatever the locale.
std::string printed(std::chars_format format, int decimals, double value)
{
    // Room for the 309 digits before the point of the largest double and every place asked.
    std::string text(std::size_t(330 + std::max(0, decimals)), '\0');
    text.resize(std::size_t(
        std::to_chars(text.data(), text.data() + text.size(), value, format, decimals).ptr -
        text.data()));
    for (char &c : text)
        if (c == 'e')
            c = 'E';
    return text;
}

// "2.50" -> "2.5", "3.000" -> "3"; "1.50E+21" -> "1.5E+21".
std::string withoutTrailingZeros(std::string text)
{
    const std::size_t exponent = text.find_first_of("Ee");
    std::string tail = exponent == std::string::npos ? "" : text.substr(exponent);
    std::string head = text.substr(0, exponent);
    if (head.find('.') != std::string::npos) {
        head.erase(head.find_last_not_of('0') + 1);
        if (head.back() == '.')
            head.pop_back();
    }
    return head + tail;
}

int decimalExponentOf(double value)
{
    return int(std::floor(std::log10(std::abs(value))));
}

} // namespace

double DecimalStep::times(double count) const
{
    const double whole = count * mantissa;
    if (exponent >= 0)
        return whole * std::pow(10.0, exponent);
    if (-exponent <= kExactPowers)
        return whole / std::pow(10.0, -exponent);
    return whole / std::pow(10.0, kExactPowers) / std::pow(10.0, -exponent - kExactPowers);
}

DecimalStep tickStep(double span, int most)
{
    const double step = calculator::niceStep(span, most);
    DecimalStep decimal;
    decimal.exponent = decimalExponentOf(step);
    decimal.mantissa = std::round(step / std::pow(10.0, decimal.exponent));
    if (decimal.mantissa >= 10) { // 10^k just below its double, say
        decimal.mantissa = 1;
        ++decimal.exponent;
    }
    return decimal;
}

std::vector<Tick> ticksFor(double low, double high, int most)
{
    std::vector<Tick> ticks;
    if (!(high > low) || !std::isfinite(high - low) || most < 1)
        return ticks;
    const DecimalStep step = tickStep(high - low, most);
    const double unit = step.value();
    for (double k = std::ceil(low / unit); k <= std::floor(high / unit); ++k) {
        const double value = step.times(k);
        if (value >= low && value <= high)
            ticks.push_back({value, decimalText(value, step)});
    }
    return ticks;
}

std::vector<Tick> ticksFitting(double low, double high, double pixels,
                               const std::function<double(const QString &label)> &extent,
                               double gap)
{
    constexpr int kTicksBeforeLayout = 8;
    if (!(pixels > 0))
        return ticksFor(low, high, kTicksBeforeLayout);
    const double perValue = pixels / (high - low);
    std::vector<Tick> ticks;
    // From fine steps to coarse: every 1-2-5 step once, each giving fewer lines than the last.
    for (int most = kMostLabels; most >= 1; --most) {
        std::vector<Tick> candidate = ticksFor(low, high, most);
        if (!ticks.empty() && candidate.size() >= ticks.size())
            continue;
        ticks = std::move(candidate);
        if (ticks.size() > std::size_t(kMostLabels))
            continue;
        bool apart = true;
        for (std::size_t i = 1; i < ticks.size() && apart; ++i)
            apart = (ticks[i].value - ticks[i - 1].value) * perValue >=
                    (extent(ticks[i].label) + extent(ticks[i - 1].label)) / 2 + gap;
        if (apart)
            break;
    }
    return ticks;
}

QString decimalText(double value, const DecimalStep &step)
{
    if (value == 0 || !std::isfinite(value))
        return QString::fromStdString(engine::numberText(value));
    const int decimals = std::max(0, -step.exponent);
    std::string text = withoutTrailingZeros(printed(std::chars_format::fixed, decimals, value));
    if (text == "-0")
        text = "0";
    if (text.size() > std::size_t(kLongestPlainLabel)) {
        // As many digits as the step tells: from the leading one down to the step's own.
        const int digits = std::max(1, decimalExponentOf(value) - step.exponent + 1);
        text = withoutTrailingZeros(printed(std::chars_format::scientific, digits - 1, value));
    }
    return QString::fromStdString(text);
}

DecimalStep pixelStep(double pixel)
{
    return {1, decimalExponentOf(pixel)};
}

double roundedTo(double value, const DecimalStep &step)
{
    return step.times(std::round(value / step.value()));
}

} // namespace plotaxes
