#include "engine/language.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using engine::Symbol;

// Every spelling finds its own row, in either case; a word beside the language finds none.
TEST(Language, EachTokenFindsItsOperatorInEitherCase)
{
    for (const engine::Operator &op : engine::kLanguage) {
        std::string upper(op.spelling);
        for (char &c : upper)
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        EXPECT_EQ(engine::findOperator(op.spelling), &op) << op.spelling;
        EXPECT_EQ(engine::findOperator(upper), &op) << upper;
        EXPECT_EQ(engine::spelledAtStart(upper + "30"),
                  (op.spelling[0] >= 'a' && op.spelling[0] <= 'z') ? &op : nullptr)
            << upper;
    }
    for (const char *word : {"", "x", "sinh", "si", "(", "5", "-5", "ans", "pi", "SIN-10"})
        EXPECT_EQ(engine::findOperator(word), nullptr) << word;
}

// A text is read by the longest spelling it begins with.
TEST(Language, TheLongestSpellingAtTheStartWins)
{
    struct Case
    {
        const char *text;
        const engine::Operator *op;
    } cases[] = {
        {"sin-1 .5", &engine::operatorOf(Symbol::SinInverse)},
        {"Sin-", &engine::operatorOf(Symbol::Sin)},
        {"cSc30", &engine::operatorOf(Symbol::Csc)},
        {"cs", &engine::operatorOf(Symbol::Choose)},
        {"cosec", &engine::operatorOf(Symbol::Cos)},
        {"tan-1", &engine::operatorOf(Symbol::TanInverse)},
        {"sq", nullptr},
        {"\xC3\xA9sin", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(engine::spelledAtStart(c.text), c.op) << c.text;
    EXPECT_EQ(engine::inverseOf(engine::operatorOf(Symbol::Cos)),
              &engine::operatorOf(Symbol::CosInverse));
    EXPECT_EQ(engine::inverseOf(engine::operatorOf(Symbol::Sec)), nullptr);
}

// The bound the factorial guard uses is where the repeated product leaves the double range.
TEST(Language, FactorialsEndAtTheirBound)
{
    EXPECT_TRUE(std::isfinite(engine::factorial(engine::kLargestFactorialBound)));
    EXPECT_TRUE(std::isinf(engine::factorial(engine::kLargestFactorialBound + 1)));
}
