#include "formulas/substitution.h"

#include <gtest/gtest.h>

namespace formulas {
namespace {

// The work bound charges a call the length before the text is made: the two must agree for
// every text a call can pass, whatever the letters' case.
TEST(Substitution, TheCountedLengthIsTheLengthOfTheTextMade)
{
    struct Case
    {
        const char *formula;
        Variables values;
        const char *made;
    };
    const Case cases[] = {
        {"x+y*10+z*100", {"1", "-2", "32767"}, "1+-2*10+32767*100"},
        {"2X+x", {"-32768", "0", "0"}, "2-32768+-32768"},
        {"sin(z)+ans", {"0", "0", "45"}, "SIN(45)+ANS"},
        {"", {"1", "2", "3"}, ""},
        {"1  +  2", {"1", "2", "3"}, "1  +  2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula);
        const std::string made = substituteVariables(c.formula, c.values);
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(substitutedLength(c.formula, c.values), made.size());
    }
}

// The editor's Test puts the texts in as they stand, one letter after the other.
TEST(Substitution, LettersAreReplacedInTheOrderXYZ)
{
    EXPECT_EQ(substituteVariables("x+y", {"y", "Z", "7"}), "y+7");
}

} // namespace
} // namespace formulas
