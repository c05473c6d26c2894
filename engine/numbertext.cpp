#include "engine/numbertext.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool isExponentLetter(char c)
{
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// Where the parts of a decimal number lie in a text: [begin, end) holds the whole number.
struct NumberParts
{
    size_t begin = 0;
    size_t end = 0;
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    bool exponentNegative = false;
    std::string_view exponentDigits; // empty when there is no exponent
};

// Reads the longest leading decimal number after any blanks; nothing when there is none.
std::optional<NumberParts> scanNumber(std::string_view text)
{
    NumberParts parts;
    size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    parts.begin = at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        parts.negative = text[at++] == '-';
    size_t digitsFrom = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    parts.integerDigits = text.substr(digitsFrom, at - digitsFrom);
    if (at < text.size() && text[at] == '.') {
        size_t fractionFrom = ++at;
        while (at < text.size() && isDigit(text[at]))
            ++at;
        parts.fractionDigits = text.substr(fractionFrom, at - fractionFrom);
    }
    if (parts.integerDigits.empty() && parts.fractionDigits.empty())
        return std::nullopt;
    parts.end = at;
    if (at < text.size() && isExponentLetter(text[at])) {
        size_t e = at + 1;
        bool negative = false;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            negative = text[e++] == '-';
        size_t expFrom = e;
        while (e < text.size() && isDigit(text[e]))
            ++e;
        if (e > expFrom) {
            parts.exponentNegative = negative;
            parts.exponentDigits = text.substr(expFrom, e - expFrom);
            parts.end = e;
        }
    }
    return parts;
}

// The exponent as a number, saturating far beyond any double's range.
long long exponentValue(const NumberParts &parts)
{
    long long value = 0;
    for (char c : parts.exponentDigits) {
        value = value * 10 + (c - '0');
        if (value > 1'000'000'000)
            break;
    }
    return parts.exponentNegative ? -value : value;
}

double outOfRange(const NumberParts &parts, long long exponent)
{
    // Too large or too small for a double: decide by the magnitude of the first digit.
    size_t leadingZeros = parts.integerDigits.find_first_not_of('0');
    long long magnitude = exponent;
    if (leadingZeros != std::string_view::npos)
        magnitude += static_cast<long long>(parts.integerDigits.size() - leadingZeros);
    else
        magnitude -= static_cast<long long>(parts.fractionDigits.find_first_not_of('0'));
    return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

double valueOf(std::string_view text, const NumberParts &parts)
{
    double value = 0;
    // from_chars reads the common forms as they stand; a leading "+" and the letter D need
    // the number written out again first.
    std::string_view number = text.substr(parts.begin, parts.end - parts.begin);
    bool plain = number.front() != '+' && number.find_first_of("Dd") == std::string_view::npos;
    std::string rewritten;
    if (!plain) {
        rewritten.append(parts.negative ? "-" : "");
        rewritten.append(parts.integerDigits.empty() ? "0" : parts.integerDigits);
        if (!parts.fractionDigits.empty())
            rewritten.append(".").append(parts.fractionDigits);
        if (!parts.exponentDigits.empty())
            rewritten.append(parts.exponentNegative ? "e-" : "e").append(parts.exponentDigits);
        number = rewritten;
    }
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range)
        return (parts.negative ? -1 : 1) * outOfRange(parts, exponentValue(parts));
    return value;
}

bool onlyBlanks(std::string_view text)
{
    for (char c : text)
        if (!isBlank(c))
            return false;
    return true;
}

} // namespace

bool isNumericText(std::string_view text)
{
    auto parts = scanNumber(text);
    return parts && onlyBlanks(text.substr(parts->end));
}

NumberReading readNumber(std::string_view text)
{
    NumberReading reading;
    auto parts = scanNumber(text);
    if (!parts)
        return reading;
    reading.lenient = valueOf(text, *parts);
    if (onlyBlanks(text.substr(parts->end)))
        reading.strict = reading.lenient;
    return reading;
}

double lenientRead(std::string_view text)
{
    auto parts = scanNumber(text);
    return parts ? valueOf(text, *parts) : 0.0;
}

std::optional<double> strictRead(std::string_view text)
{
    auto parts = scanNumber(text);
    if (!parts || !onlyBlanks(text.substr(parts->end)))
        return std::nullopt;
    return valueOf(text, *parts);
}

std::string numberText(double value)
{
    if (value == 0)
        return "0";
    char buffer[64];
    if (std::abs(value) < 1e15 && value == std::trunc(value)) {
        // Whole numbers of up to 15 digits are written as they are.
        auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
        return std::string(buffer, end.ptr);
    }
    // Scientific form with 15 significant digits, correctly rounded: d.dddddddddddddde±x.
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    std::string_view sci(buffer, static_cast<size_t>(result.ptr - buffer));
    bool negative = sci.front() == '-';
    if (negative)
        sci.remove_prefix(1);
    size_t ePos = sci.find('e');
    int exponent = 0;
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+'), sci.data() + sci.size(),
                    exponent);
    std::string digits;
    digits += sci[0];
    digits.append(sci.substr(2, ePos - 2));
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string out = negative ? "-" : "";
    if (exponent >= 15 || exponent <= -5) {
        out += digits[0];
        if (digits.size() > 1)
            out.append(".").append(digits, 1);
        std::string exp = std::to_string(std::abs(exponent));
        out.append(exponent < 0 ? "E-" : "E+");
        out.append(exp.size() < 2 ? "0" + exp : exp);
    } else if (exponent < 0) {
        out.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
    } else if (digits.size() <= static_cast<size_t>(exponent) + 1) {
        out.append(digits).append(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        out.append(digits, 0, exponent + 1).append(".").append(digits, exponent + 1);
    }
    return out;
}

double roundedAsWritten(double value)
{
    if (value == 0)
        return 0; // the text is "0", whatever the sign
    if (std::abs(value) < 1e15 && value == std::trunc(value))
        return value; // written digit for digit
    char buffer[32];
    auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    double read = 0;
    auto [ptr, ec] = std::from_chars(buffer, written.ptr, read);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) // as the text would read: beyond either end
        return std::copysign(std::abs(value) > 1 ? std::numeric_limits<double>::infinity() : 0.0,
                             value);
    return read;
}

std::string negativeExponentAsDecimal(const std::string &text)
{
    auto parts = scanNumber(text);
    if (!parts || !onlyBlanks(std::string_view(text).substr(parts->end)) ||
        parts->exponentDigits.empty() || !parts->exponentNegative)
        return text;
    long long shift = -exponentValue(*parts);
    // Answers never carry exponents beyond the double range; leave anything wilder alone.
    if (shift > 400)
        return text;
    std::string integer(parts->integerDigits);
    std::string fraction(parts->fractionDigits);
    if (static_cast<long long>(integer.size()) < shift)
        integer.insert(0, static_cast<size_t>(shift) - integer.size(), '0');
    fraction.insert(0, integer, integer.size() - static_cast<size_t>(shift));
    integer.erase(integer.size() - static_cast<size_t>(shift));
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    fraction.erase(fraction.find_last_not_of('0') + 1);
    std::string out = parts->negative ? "-" : "";
    out.append(integer.empty() ? "0" : integer);
    if (!fraction.empty())
        out.append(".").append(fraction);
    return out;
}

std::string withoutExponentSign(const std::string &text)
{
    auto parts = scanNumber(text);
    if (!parts || !onlyBlanks(std::string_view(text).substr(parts->end)) ||
        parts->exponentDigits.empty())
        return text;
    if (parts->exponentNegative)
        return negativeExponentAsDecimal(text);
    size_t signAt = static_cast<size_t>(parts->exponentDigits.data() - text.data()) - 1;
    if (text[signAt] != '+')
        return text;
    return text.substr(0, signAt) + text.substr(signAt + 1);
}

std::optional<int16_t> roundToInt16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    double rounded = std::nearbyint(value); // the default rounding sends halves to even
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return static_cast<int16_t>(rounded);
}

} // namespace engine
