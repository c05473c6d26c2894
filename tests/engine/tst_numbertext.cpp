/*
 * Tests the conversions between numbers and their text: strict and lenient reading, writing with
 * 15 significant digits, rewriting of exponents, and rounding to 16 bits. Fixed tables pin single
 * texts, while larger sweeps compare numberText with the standard library's rounding. In those
 * sweeps both texts are read back with strictRead and compared as doubles, so the sweeps rely on
 * the reading tests above them. roundedAsWritten is held to the same values, as the shortcut for
 * writing a number and reading it again.
 */
#include "engine/numbertext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace engine;

TEST(NumericText, AcceptsDecimalFormsAndRefusesTheRest)
{
    // D works as an exponent letter like E, blanks round the number are allowed, and a point needs
    // digits on one side only.
    for (const char *text : {"12", "-0.5", ".5", "5.", "+3", "1.5E+20", "1e5", "2D-3", " 7 ", "-3"})
        EXPECT_TRUE(isNumericText(text)) << text;
    for (const char *text : {"", " ", ".", "-", "+", "1E", "1e+", "2X", "X", "-(", "1.2.3", "1 2",
                             "--3", "0x10", "1,5"})
        EXPECT_FALSE(isNumericText(text)) << text;
}

TEST(LenientReading, TakesTheLongestLeadingNumber)
{
    // What cannot be continued is left out and the part before it counts: "1E" has no exponent
    // digits and reads as 1, ".5.5" stops at the second point. With no number at the start the
    // value is 0.
    struct Case
    {
        const char *text;
        double value;
    } cases[] = {{"", 0},   {"X", 0},           {"12abc", 12}, {"1e5x", 1e5},
                 {"1E", 1}, {"-2.5E-1", -0.25}, {".5.5", 0.5}, {"SEC", 0},
                 {" 4", 4}, {"3-", 3}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(lenientRead(c.text), c.value) << c.text;
}

TEST(StrictReading, ReadsOnlyNumericText)
{
    EXPECT_EQ(strictRead("1.5E+20"), 1.5e20);
    EXPECT_EQ(strictRead("-3"), -3.0);
    EXPECT_FALSE(strictRead(""));
    EXPECT_FALSE(strictRead("!"));
    // The same text reads leniently as 12.
    EXPECT_FALSE(strictRead("12abc"));
}

TEST(StrictReading, ExponentsBeyondTheDoubleRangeGiveInfinityOrZero)
{
    EXPECT_EQ(strictRead("1E999"), std::numeric_limits<double>::infinity());
    // An exponent of twenty digits fits no built-in integer type, yet must still give infinity
    // with the sign kept.
    EXPECT_EQ(strictRead("-1E99999999999999999999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(strictRead("1E-999"), 0.0);
    // A zero stays zero whatever its exponent; the next but one row has a leading zero but a
    // nonzero digit, so it overflows.
    EXPECT_EQ(strictRead("0E999"), 0.0);
    EXPECT_EQ(strictRead("0.0001E999"), std::numeric_limits<double>::infinity());
}

TEST(NumberText, FifteenSignificantDigitsAndExponentForm)
{
    // The form is chosen after rounding: 999999999999999.9 needs 16 digits, rounds up to 10^15 and
    // so takes the exponent form, while 999999999999999 stays plain.
    struct Case
    {
        double value;
        const char *text;
    } cases[] = {
        {1.0 / 3, "0.333333333333333"},
        {12345678.0 * 123456789.0, "1.52415776390794E+15"},
        {0.00001, "1E-05"},
        {1e15, "1E+15"},
        {999999999999999, "999999999999999"},
        {0.0001, "0.0001"},
        {0.5, "0.5"},
        {-0.5, "-0.5"},
        {-0.0, "0"},
        {120, "120"},
        {1.0 / 3 / 100000, "3.33333333333333E-06"},
        {7.257415615307994e306, "7.25741561530799E+306"},
        {0.1 + 0.2, "0.3"},
        {6402373705728000, "6.402373705728E+15"},
        {999999999999999.9, "1E+15"},
        {123.45, "123.45"},
        {1e-300, "1E-300"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(numberText(c.value), c.text) << c.text;
}

namespace {

// The value the standard library's correctly rounded 15-digit writing of value reads back as.
double writtenWithFifteenDigits(double value)
{
    char buffer[40];
    // Precision 14 counts the digits after the point; with the one before it that makes 15.
    auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    // to_chars writes no terminating zero, so the length comes from the end pointer it returns.
    return *strictRead(std::string_view(buffer, written.ptr - buffer));
}

// Values of every magnitude, exact halfway cases between two 15-digit numbers, and the
// neighbours of powers of ten, where the first digit's place is easily misjudged.
std::vector<double> awkwardValues()
{
    std::vector<double> values{0.1 + 0.2,
                               1.0 / 3,
                               2.0 / 3,
                               24.0 / 7,
                               123456789012345.5,
                               123456789012344.5,
                               999999999999999.5,
                               0.30000000000000004,
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::denorm_min()};
    // For each power of ten, the power itself, its nearest doubles on both sides, and values just
    // under the next power and just above this one.
    for (int power = -30; power <= 30; ++power) {
        const double p = std::pow(10.0, power);
        values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300),
                                     p * 9.999999999999995, p * 1.0000000000000005});
    }
    // The fixed seed makes the generator give the same sequence in every run, so a failure can be
    // repeated.
    std::mt19937_64 random(20);
    std::uniform_int_distribution<int> exponent(-40, 40);
    std::uniform_real_distribution<double> mantissa(1, 10);
    // Exactly the whole numbers with 15 digits. They lie below 2^50, so a double holds the added
    // 0.5 exactly and the sum is a true tie between two 15-digit numbers.
    std::uniform_int_distribution<std::int64_t> fifteen(100'000'000'000'000, 999'999'999'999'999);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
        values.push_back(double(fifteen(random)) + 0.5);
        // Dividing by 1024 changes only the binary exponent, so the same bits are tried at another
        // decimal scale.
        values.push_back((double(fifteen(random)) + 0.5) / 1024);
    }
    return values;
}

} // namespace

TEST(NumberText, RoundsAsTheStandardLibrarysFifteenDigitWritingDoes)
{
    for (double magnitude : awkwardValues()) {
        for (double value : {magnitude, -magnitude}) {
            const double expected = writtenWithFifteenDigits(value);
            EXPECT_EQ(strictRead(numberText(value)), expected) << numberText(value);
            // Rounding can leave the double range: the largest double, about
            // 1.7976931348623157E+308, is written as 1.79769313486232E+308, which reads back as
            // infinity.
            if (std::isfinite(expected)) {
                EXPECT_EQ(roundedAsWritten(value), expected) << numberText(value);
            }
        }
    }
    EXPECT_EQ(roundedAsWritten(-0.0), 0.0);
    // -0.0 and 0.0 compare equal, so the line above cannot see the sign.
    EXPECT_FALSE(std::signbit(roundedAsWritten(-0.0)));
    EXPECT_EQ(roundedAsWritten(std::numeric_limits<double>::max()),
              std::numeric_limits<double>::infinity());
}

TEST(NumberText, TheEndsOfTheDoubleRange)
{
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kLeastNormal = std::numeric_limits<double>::min();
    constexpr double kLeast = std::numeric_limits<double>::denorm_min();
    // Trailing zeros are dropped at the ends of the range too: the least normal number rounds to
    // 2.22507385850720E-308 and loses its last 0. A carry can move the exponent, as when
    // 9.9999999999999995e-300 becomes 1E-299.
    struct Case
    {
        double value;
        const char *text;
    } cases[] = {
        {kMax, "1.79769313486232E+308"},
        {-kMax, "-1.79769313486232E+308"},
        {1.7956e308, "1.7956E+308"}, // X^2 at X = 1.34E+154
        {1e308, "1E+308"},
        {kLeastNormal, "2.2250738585072E-308"},
        {std::nextafter(kLeastNormal, 0.0), "2.2250738585072E-308"},
        {1e-310, "9.99999999999997E-311"}, // subnormals hold fewer than 15 digits
        {-1e-320, "-9.99988867182683E-321"},
        {kLeast, "4.94065645841247E-324"},
        {-kLeast, "-4.94065645841247E-324"},
        {0.0, "0"},
        {-0.0, "0"},
        {9.9999999999999995e-5, "0.0001"}, // the rounding leaves the exponent form
        {9.9999999999999995e14, "1E+15"},  // and enters it
        {9.9999999999999995e-300, "1E-299"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(numberText(c.value), c.text) << c.text;
}

namespace {

// The power of ten of the first digit of text's number, read off the text itself.
int firstDigitPower(const std::string &text)
{
    const std::size_t e = text.find('E');
    if (e != std::string::npos) {
        int power = 0;
        // from_chars accepts a minus but no plus, so a plus is stepped over: "1.5E+20" is read
        // from "20", "1E-05" from "-05".
        std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(),
                        power);
        return power;
    }
    // Without a point, the end of the text serves as its place.
    const std::size_t point = std::min(text.find('.'), text.size());
    const std::size_t first = text.find_first_of("123456789");
    // In "123.45" the point is at 3 and the first digit at 0, giving 2; in "0.0001" they are at 1
    // and 5, giving -4. The text needs a digit other than zero, which the caller ensures by
    // skipping zero values.
    return first < point ? int(point - first) - 1 : -int(first - point);
}

} // namespace

// Every decimal exponent a double has, from the smallest subnormal to the largest finite
// value, both signs: the text reads back as the correctly rounded 15 digits, and takes the
// exponent form exactly where the first digit's power is 15 or more, or -5 or less.
TEST(NumberText, EveryDecimalExponentOfTheDoubleRange)
{
    std::mt19937_64 random(24);
    std::uniform_real_distribution<double> mantissa(1, 10);
    for (int power = -324; power <= 308; ++power) {
        // 10^-324 is less than half the smallest subnormal and becomes 0 as a double. If long
        // double cannot hold it either, the smallest subnormal is used; otherwise p is 0 and its
        // upper neighbour below brings that value in.
        const double p = std::pow(10.0L, power) > 0 ? double(std::pow(10.0L, power))
                                                    : std::numeric_limits<double>::denorm_min();
        std::vector<double> magnitudes{p,       std::nextafter(p, 0.0), std::nextafter(p, 1e308),
                                       p * 1.5, p * 9.999999999999995,  p * 1.0000000000000005};
        for (int i = 0; i < 20; ++i)
            magnitudes.push_back(p * mantissa(random));
        for (const double magnitude : magnitudes) {
            // Drops the zeros met at the bottom of the range and the products that overflow at the
            // top, such as 10^308 times 9.99.
            if (!(magnitude > 0) || !std::isfinite(magnitude))
                continue;
            for (const double value : {magnitude, -magnitude}) {
                const std::string text = numberText(value);
                // Ends the test on a bad text, because the steps below take it apart as a number.
                ASSERT_TRUE(isNumericText(text)) << text;
                const double expected = writtenWithFifteenDigits(value);
                EXPECT_EQ(strictRead(text), expected) << text;
                EXPECT_EQ(text.front() == '-', value < 0) << text;
                const int first = firstDigitPower(text);
                // The limits lie between 999999999999999 (power 14) and 1E+15, and between 0.0001
                // (power -4) and 1E-05.
                EXPECT_EQ(text.find('E') != std::string::npos, first >= 15 || first <= -5) << text;
                const std::string digits = text.substr(0, text.find('E'));
                // Counting starts at the first digit that is not zero, since the leading zeros of
                // a text like 0.000123 are not significant.
                EXPECT_LE(std::count_if(digits.begin() + long(digits.find_first_of("123456789")),
                                        digits.end(), [](char c) { return c >= '0' && c <= '9'; }),
                          15)
                    << text;
                // Without a point a final zero carries value, as in 120, so the check is limited
                // to texts with one.
                if (digits.find('.') != std::string::npos) {
                    EXPECT_NE(digits.back(), '0') << text;
                }
                if (std::isfinite(expected)) {
                    EXPECT_EQ(roundedAsWritten(value), expected) << text;
                }
            }
        }
    }
}

// A plot's range arithmetic can overflow: what reaches the writing then is no number, and
// its text is none the readings would take for one.
TEST(NumberText, InfinitiesAndNaNAreWrittenAsNoNumber)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(numberText(kInfinity), "inf");
    EXPECT_EQ(numberText(-kInfinity), "-inf");
    EXPECT_EQ(numberText(std::nan("")), "nan");
    // The sign of a NaN is not written.
    EXPECT_EQ(numberText(-std::nan("")), "nan");
    for (const char *text : {"inf", "-inf", "nan"}) {
        EXPECT_FALSE(strictRead(text)) << text;
        EXPECT_EQ(lenientRead(text), 0) << text;
    }
    EXPECT_EQ(roundedAsWritten(kInfinity), kInfinity);
    EXPECT_EQ(roundedAsWritten(-kInfinity), -kInfinity);
    // NaN is unequal even to itself, so it cannot be checked with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(roundedAsWritten(std::nan(""))));
}

TEST(ExponentRewriting, AnswersLoseTheSignAfterTheirExponent)
{
    // The two rewritings differ for a signed positive exponent: one drops the plus, the other
    // keeps the text. Both write a negative exponent out, so 1E-05 moves the point five places to
    // give 0.00001.
    struct Case
    {
        const char *text;
        const char *sansSign;
        const char *decimal;
    } cases[] = {
        {"1.5E+20", "1.5E20", "1.5E+20"},
        {"1E-05", "0.00001", "0.00001"},
        {"1E-07", "0.0000001", "0.0000001"},
        {"-1.5E-06", "-0.0000015", "-0.0000015"},
        {"3.33333333333333E-06", "0.00000333333333333333", "0.00000333333333333333"},
        {"1.52415776390794E+15", "1.52415776390794E15", "1.52415776390794E+15"},
        {"1E5", "1E5", "1E5"},
        {"12", "12", "12"},
        {"5 COS", "5 COS", "5 COS"},
        {"", "", ""},
        {"-0.5E-3", "-0.0005", "-0.0005"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(withoutExponentSign(c.text), c.sansSign) << c.text;
        EXPECT_EQ(negativeExponentAsDecimal(c.text), c.decimal) << c.text;
    }
}

TEST(RoundToInt16, HalvesGoToTheEvenNeighbourAndTheRangeIsKept)
{
    EXPECT_EQ(roundToInt16(2.5), 2);
    EXPECT_EQ(roundToInt16(3.5), 4);
    EXPECT_EQ(roundToInt16(-2.5), -2);
    EXPECT_EQ(roundToInt16(1.6), 2);
    EXPECT_EQ(roundToInt16(32767.4), 32767);
    // The range is checked after rounding: -32768.5 goes to the even -32768 and fits, while
    // 32767.5 goes to 32768 and gives no value.
    EXPECT_EQ(roundToInt16(-32768.5), -32768);
    EXPECT_FALSE(roundToInt16(32767.5));
    EXPECT_FALSE(roundToInt16(-32769));
    EXPECT_FALSE(roundToInt16(std::nan("")));
}
