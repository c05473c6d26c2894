/*
 * Checks how runs of plus and minus signs in a typed formula fold to one sign and how spacing is
 * tidied. Each text goes through engine::Expand first and SecondCheck then works on its result, so
 * the expected strings show both steps together.
 */
#include "engine/normaliser.h"
#include "engine/signfolding.h"

#include <gtest/gtest.h>

using engine::SecondCheck;

TEST(SecondCheck, FoldsSignsAndTidiesSpacing)
{
    // Between two operands an odd number of minuses leaves a minus: the three in 5-+-+-3 give 5 -
    // 3.
    struct Case
    {
        const char *typed;
        const char *folded;
    } cases[] = {
        {"1--1", "1 + 1"},
        {"1+-1", "1 - 1"},
        {"1-+1", "1 - 1"},
        {"1++1", "1 + 1"},
        {"1-+-1", "1 + 1"},
        {"5-+-+-3", "5 - 3"},
        {"---3", "- 3"},
        {"--3", "+ 3"},
        {"+5", " 5"},
        {"+-5", " - 5"},
        {"-5+3", "- 5 + 3"},
        {"5--", "5 - -"},
        {"3*-+2", "3 * - 2"},
        {"2*(-1)", "2 * ( - 1 )"},
        {"(1--1)/(1+-1)", "( 1 + 1 ) / ( 1 - 1 )"},
        {"sin -1", "sin-1"},
        {"sin - 1", "sin-1"},
        {"sin-1 1", "sin-1 1"},
        {"tan-10", "tan-1 0"},
        {"sin -10", "sin-10"},
        {"  7  ", "7"},
        {"-", "-"},
        {"+", "+"},
        {"   ", ""},
        {"x^2+1", "X ^ 2 + 1"},
        // Folded a second time, the inverse names come out in upper case.
        {"1-+-sin-1 1", "1 + SIN-1 1"},
    };
    for (const auto &c : cases) {
        std::string formula = c.typed;
        EXPECT_EQ(SecondCheck(engine::Expand(formula, "0")), c.folded) << c.typed;
    }
}

TEST(SecondCheck, LongRunsOfSignsFoldToOne)
{
    // The count is odd, so one minus must remain; 100000 of them would give 1 + 1.
    std::string minuses(100001, '-');
    std::string formula = "1" + minuses + "1";
    EXPECT_EQ(SecondCheck(engine::Expand(formula, "0")), "1 - 1");
    std::string pluses = "1" + std::string(100000, '+') + "-1";
    EXPECT_EQ(SecondCheck(engine::Expand(pluses, "0")), "1 - 1");
}
