/*
 * Pins the text Expand makes from a typed formula and the last answer: names and operators get
 * spaces round them, commas become spaces, and ans and pi are replaced by their digits. The table
 * compares whole texts, so the number of spaces counts too.
 */
#include "engine/normaliser.h"

#include <gtest/gtest.h>

using engine::Expand;

namespace {

struct Case
{
    // The last answer as text, put in wherever the formula says ans.
    const char *ans;
    const char *typed;
    const char *normalised;
};

// Replacement is purely textual: with 7 as the answer, "2ans" becomes 27, not a product. "sin-1"
// stays whole as the inverse, but the space in "sin -1" makes its minus an operator. Capitals are
// left as typed.
const Case kCases[] = {
    {"0", "sin30+2^3", " sin 30 + 2 ^ 3"},
    {"0", "5c2", "5 c 2"},
    {"0", "cos60", "  cos 60"},
    {"0", "sec60", " sec  60"},
    {"0", "csc30", "  csc  30"},
    {"0", "cot45", "  cot 45"},
    {"0", "sin-1 0.5", "  sin-1  0.5"},
    {"0", "cos-1 1", "   cos-1  1"},
    {"0", "tan-10", "  tan-1 0"},
    {"0", "sin -1", " sin   - 1"},
    {"0", "3!", "3 ! "},
    {"0", "log100", " log 100"},
    {"0", "f(1,2,3)", " f( 1 2 3 ) "},
    {"0", "f (1,2)", "f  ( 1 2 ) "},
    {"-5", "ans*2", " - 5 * 2"},
    {"", "ans+1", " + 1"},
    {"0", "2x", "2x"},
    {"0", "acos 1", "a  cos  1"},
    {"0", "1,000", "1 000"},
    // Names whose pieces overlap are put back together in a fixed order, which decides.
    {"0", "secot", "se  cot "},
    {"0", "secsc", " sec  s c "},
    {"0", "cscos", " c s  cos "},
    {"0", "cosec", "  cos e c "},
    {"0", "sqrtan", " sqrt an"},
    {"0", "SIN30", "SIN30"},
    {"0", "1e-5", "1e - 5"},
    {"0", "", ""},
    {"7", "2ans", "27"},
    // An answer in exponent form goes in with no sign after its E.
    {"1.5E+20", "ans", "1.5E20"},
    {"1E-05", "ans*2", "0.00001 * 2"},
    {"1.52415776390794E+15", "ans", "1.52415776390794E15"},
    {"-1E-05", "ans", " - 0.00001"},
};

} // namespace

TEST(Expand, NormalisesAsTheReplacementsGoInOrder)
{
    for (const Case &c : kCases) {
        EXPECT_EQ(Expand(c.typed, c.ans), c.normalised) << c.typed << " with Ans " << c.ans;
    }
}

TEST(Expand, PiBecomesTwoHundredPlacesThatJoinNeighbouringDigits)
{
    std::string pi = "pi";
    // 202 characters are the "3." and 200 decimal places.
    EXPECT_EQ(Expand(pi, "0").size(), 202u);
    std::string twoPi = "2pi";
    EXPECT_TRUE(Expand(twoPi, "0").starts_with("23.14159265358979"));
}
