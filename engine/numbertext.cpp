#include "engine/numbertext.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

namespace {

// A nonzero value rounded to 15 significant digits: digits times 10^(exponent - 14), with
// 10^14 <= digits < 10^15, so that exponent is the power of ten of the first digit.
struct FifteenDigits
{
    std::uint64_t digits;
    int exponent;
};

constexpr std::uint64_t kLowest15 = 100'000'000'000'000;   // 10^14
constexpr std::uint64_t kBeyond15 = 1'000'000'000'000'000; // 10^15
constexpr int kMostExactPower = 22;                        // 10^22 is the largest exact double

constexpr std::array<std::uint64_t, kMostExactPower + 1> kPowersOfFive = [] {
    std::array<std::uint64_t, kMostExactPower + 1> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t &p : powers) {
        p = power;
        power *= 5;
    }
    return powers;
}();

constexpr std::array<double, kMostExactPower + 1> kPowersOfTen = [] {
    std::array<double, kMostExactPower + 1> powers{};
    double power = 1;
    for (double &p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// The common magnitudes, from the exact binary value in 128-bit arithmetic: magnitude times
// 10^p is f * 5^p * 2^(k + p), rounded to the nearest integer, ties to even as the standard
// library's 15-digit writing rounds them. Nothing for magnitudes it does not cover.
std::optional<FifteenDigits> fastFifteenDigits(double magnitude)
{
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    if (biased == 0)
        return std::nullopt; // subnormal
    const std::uint64_t f = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int k = biased - 1075; // magnitude is f * 2^k
    // floor(log10(2) * (k + 52)) is the first digit's power of ten, or one less than it.
    int exponent = ((k + 52) * 78913) >> 18;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int p = 14 - exponent;
        if (p < 0 || p > kMostExactPower)
            return std::nullopt;
        const unsigned __int128 n = static_cast<unsigned __int128>(f) * kPowersOfFive[p];
        const int shift = -(k + p);
        if (shift <= 0 || shift >= 127)
            return std::nullopt;
        std::uint64_t digits = static_cast<std::uint64_t>(n >> shift);
        if (digits < kLowest15) {
            --exponent; // log10 rounded across a power of ten
            continue;
        }
        if (digits >= kBeyond15) {
            ++exponent;
            continue;
        }
        const unsigned __int128 rest = n & ((static_cast<unsigned __int128>(1) << shift) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (rest > half || (rest == half && (digits & 1)))
            ++digits;
        if (digits == kBeyond15) {
            digits = kLowest15;
            ++exponent;
        }
        return FifteenDigits{digits, exponent};
    }
    return std::nullopt;
}

// Any finite nonzero magnitude, through the standard library's scientific writing.
FifteenDigits writtenFifteenDigits(double magnitude)
{
    char buffer[40];
    auto written =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
    std::string_view sci(buffer, static_cast<size_t>(written.ptr - buffer)); // d.ddd…e±x
    const size_t ePos = sci.find('e');
    int exponent = 0;
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+'), sci.data() + sci.size(),
                    exponent);
    std::uint64_t digits = static_cast<std::uint64_t>(sci[0] - '0');
    for (size_t i = 2; i < ePos; ++i)
        digits = digits * 10 + static_cast<std::uint64_t>(sci[i] - '0');
    return {digits, exponent};
}

// magnitude must be finite and above 0: the scientific writing of an infinity or NaN has
// no exponent to find.
FifteenDigits fifteenDigits(double magnitude)
{
    if (std::optional<FifteenDigits> fast = fastFifteenDigits(magnitude))
        return *fast;
    return writtenFifteenDigits(magnitude);
}

char *writeUnsigned(char *at, std::uint64_t value)
{
    return std::to_chars(at, at + 20, value).ptr;
}

} // namespace

std::string numberText(double value)
{
    if (value == 0)
        return "0";
    if (!std::isfinite(value)) // as std::to_chars spells them; no reading takes them for a number
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    char buffer[64];
    char *out = buffer;
    if (value < 0)
        *out++ = '-';
    const double magnitude = std::abs(value);
    if (magnitude < 1e15 && magnitude == std::trunc(magnitude)) {
        // Whole numbers of up to 15 digits are written as they are.
        out = writeUnsigned(out, static_cast<std::uint64_t>(magnitude));
        return std::string(buffer, out);
    }
    const auto [number, exponent] = fifteenDigits(magnitude);
    char digits[24] = {}; // written by writeUnsigned; set, so no compiler takes it for unread
    char *digitsEnd = writeUnsigned(digits, number);
    while (digitsEnd[-1] == '0')
        --digitsEnd; // no trailing zeros; the first digit is never 0
    const std::string_view significant(digits, static_cast<size_t>(digitsEnd - digits));
    auto append = [&out](std::string_view text) {
        for (char c : text)
            *out++ = c;
    };
    if (exponent >= 15 || exponent <= -5) {
        *out++ = significant[0];
        if (significant.size() > 1) {
            *out++ = '.';
            append(significant.substr(1));
        }
        *out++ = 'E';
        *out++ = exponent < 0 ? '-' : '+';
        const int shown = std::abs(exponent);
        if (shown < 10)
            *out++ = '0';
        out = writeUnsigned(out, static_cast<std::uint64_t>(shown));
    } else if (exponent < 0) {
        append("0.");
        for (int i = 0; i < -exponent - 1; ++i)
            *out++ = '0';
        append(significant);
    } else if (significant.size() <= static_cast<size_t>(exponent) + 1) {
        append(significant);
        for (size_t i = significant.size(); i < static_cast<size_t>(exponent) + 1; ++i)
            *out++ = '0';
    } else {
        append(significant.substr(0, static_cast<size_t>(exponent) + 1));
        *out++ = '.';
        append(significant.substr(static_cast<size_t>(exponent) + 1));
    }
    return std::string(buffer, out);
}

double roundedAsWritten(double value)
{
    if (value == 0)
        return 0; // the text is "0", whatever the sign
    if (!std::isfinite(value))
        return value;
    const double magnitude = std::abs(value);
    if (magnitude < 1e15 && magnitude == std::trunc(magnitude))
        return value; // written digit for digit
    const auto [number, exponent] = fifteenDigits(magnitude);
    // digits times a power of ten, both exact doubles: one correctly rounded operation gives
    // the double nearest the written number, as reading it would.
    const int scale = 14 - exponent;
    double read;
    if (scale >= 0 && scale <= kMostExactPower) {
        read = static_cast<double>(number) / kPowersOfTen[static_cast<size_t>(scale)];
    } else if (scale < 0 && -scale <= kMostExactPower) {
        read = static_cast<double>(number) * kPowersOfTen[static_cast<size_t>(-scale)];
    } else {
        char buffer[40];
        char *end = writeUnsigned(buffer, number);
        *end++ = 'e';
        end = std::to_chars(end, buffer + sizeof buffer, -scale).ptr;
        auto [ptr, ec] = std::from_chars(buffer, end, read);
        (void)ptr;
        if (ec == std::errc::result_out_of_range) // as the text would read: beyond either end
            read = magnitude > 1 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value < 0 ? -read : read;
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
