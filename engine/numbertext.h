#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The one set of rules by which the engine turns text into numbers and numbers into text.
namespace engine {

// Whole text reads as a decimal number: optional sign, digits with at most one ".", an
// optional exponent (E or D, either case, optional sign, digits); blanks around are allowed.
bool isNumericText(std::string_view text);

// Value of the longest leading part that forms a decimal number; 0 when there is none.
double lenientRead(std::string_view text);

// The value of numeric text; nothing for any other text.
std::optional<double> strictRead(std::string_view text);

// Both readings of a text, from one scan of it.
struct NumberReading
{
    double lenient = 0;
    std::optional<double> strict;
};
NumberReading readNumber(std::string_view text);

// At most 15 significant digits; exponent form (1E-05, 1.5E+20) when the decimal exponent
// is 15 or more, or -5 or less. Infinities and NaN, which no answer holds, are written "inf",
// "-inf" and "nan", which no reading takes for a number.
std::string numberText(double value);

// What reading numberText(value) back gives, without writing the text: the value rounded to
// 15 significant digits. Infinite when the rounding leaves the double range; an infinity or
// NaN is returned as it is.
double roundedAsWritten(double value);

// Numeric text with a negative exponent written out in plain decimal notation
// ('1E-07' -> '0.0000001'); any other text is returned as is.
std::string negativeExponentAsDecimal(const std::string &text);

// Numeric text whose exponent has a sign, rewritten so that no sign follows the exponent
// letter: a positive exponent loses its "+" ('1.5E+20' -> '1.5E20'), a negative one is
// written out in plain decimal notation ('1E-05' -> '0.00001'). Other text is returned as is.
std::string withoutExponentSign(const std::string &text);

// Nearest 16-bit integer, halves to the even neighbour; nothing when out of range.
std::optional<int16_t> roundToInt16(double value);

} // namespace engine
