/*
 * Pins what Cacu makes of one flat stretch of spaced tokens: an answer text, or the kind of its
 * failure. The helper cacu turns each engine result into a local Result that holds division by
 * zero apart from the errors. Two table runners feed rows through it, one comparing answers and
 * the other failures, and name the stretch when a check fails. Later tests call cacu directly
 * where an exact text is the wrong thing to compare.
 */
#include "engine/flatevaluator.h"
#include "engine/numbertext.h"
#include "engine/slots.h"

#include <gtest/gtest.h>

#include <variant>

using engine::Cacu;
using engine::strictRead;

namespace {

using engine::FailureKind;

// What one stretch gave: its answer, or its failure (or the division by zero, with no error).
struct Result
{
    // Empty after a division by zero as well as after success, so it does not prove on its own
    // that there is an answer.
    std::optional<FailureKind> error;
    std::string answer;
    bool dividedByZero;
};

Result cacu(const std::string &stretch)
{
    engine::Result result = Cacu(stretch);
    // The failure is asked for once ok() has said no; the short circuit keeps that order.
    const bool divided = !result.ok() && result.failure() == FailureKind::DividedByZero;
    std::optional<FailureKind> error;
    if (!result.ok() && !divided)
        error = result.failure();
    // On failure the marker "untouched" takes the answer's place, so a row that expects a number
    // also fails on its text.
    return {error, result.ok() ? result.text() : "untouched", divided};
}

struct Case
{
    // A bare pointer, so the text must outlive the run of the table. A temporary such as (pi + " *
    // 2").c_str() does, because it lives until the end of the whole expectAnswers call.
    const char *stretch;
    const char *answer;
};

void expectAnswers(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        Result result = cacu(c.stretch);
        EXPECT_EQ(result.error, std::nullopt) << c.stretch;
        // This comparison catches an unexpected division by zero, which leaves error empty and
        // passes the check above.
        EXPECT_EQ(result.answer, c.answer) << c.stretch;
    }
}

// The error met: a code from 1 to 7 as the user sees it, or a kind that has no number.
struct CodeCase
{
    const char *stretch;
    std::variant<int, FailureKind> code;
};

void expectCodes(const std::vector<CodeCase> &cases)
{
    for (const CodeCase &c : cases) {
        Result result = cacu(c.stretch);
        // Stops the table at the first row without an error, because the lines below dereference
        // it. A division by zero stops here too.
        ASSERT_TRUE(result.error) << c.stretch;
        // A number is compared with the catalogue's number for the failure, a kind with the
        // failure itself.
        if (const int *number = std::get_if<int>(&c.code))
            EXPECT_EQ(engine::catalogueEntry(*result.error).number, *number) << c.stretch;
        else
            EXPECT_EQ(*result.error, std::get<FailureKind>(c.code)) << c.stretch;
        EXPECT_EQ(result.answer, "untouched") << "answer written on failure: " << c.stretch;
    }
}

} // namespace

TEST(Cacu, ArithmeticByPriorityAndTies)
{
    // Powers group from the right: 2 ^ 3 ^ 2 is 2 ^ 9 = 512, not 8 ^ 2 = 64. Minus groups from the
    // left: 10 - 4 - 3 is 6 - 3. A sign joined to its number belongs to the number, so -2 ^ 2 is
    // 4.
    expectAnswers({
        {"2 + 3 * 4", "14"},
        {"10 / 4 * 2", "5"},
        {"10 - 4 - 3", "3"},
        {"2 - 3 + 4", "3"},
        {"2 ^ 3 ^ 2", "512"},
        {"2 ^ 0.5 ^ 2", "1.18920711500272"},
        {"1 + 2 - 3 * 4 / 5", "0.6"},
        {"1 / 3", "0.333333333333333"},
        {"1 / 3 / 100000", "3.33333333333333E-06"},
        {"12345678 * 123456789", "1.52415776390794E+15"},
        {"0.1 + 0.2", "0.3"},
        {"0 / 5", "0"},
        {"2 ^ -1", "0.5"},
        {"-2 ^ 2", "4"},
        {" 3 + 4 ", "7"},
        {"-3 - -3", "0"},
    });
}

TEST(Cacu, InertTokensStayInTheAnswer)
{
    std::string pi =
        "3.14159265358979323846264338327950288419716939937510582097494459230781640628620"
        "8998628034825342117067982148086513282306647093844609550582231725359408128481"
        "11745028410270193852110555964462294895493038196";
    // With no operator to apply, the long pi comes back digit for digit; multiplied by 2 it is
    // read as a number and written with 15 digits.
    expectAnswers({
        {"2 3", "2 3"},
        {"5 COS", "5 COS"},
        {"^ 2", "^ 2"},
        {"+ 5", "+ 5"},
        {"2 + 3 )", "5 )"},
        {pi.c_str(), pi.c_str()},
        {(pi + " * 2").c_str(), "6.28318530717959"},
        {"X + 1", "X 1"}, // a "+" with no number before it is dropped
        {"5 + SEC", "5"}, // "+" reads its right operand leniently
        {"", ""},         // nothing to work out: no answer
        {"   ", ""},
    });
}

TEST(Cacu, FunctionOperators)
{
    // The mixed rows fix the priorities. LOG 10 ^ 3 is the logarithm of 1000, so 3, where taking
    // the logarithm first would give 1. 5 C 2 ! takes 2! first and stays 10. 5 C -2 equals 5! / 7!
    // = 120 / 5040, with the factorial for -2 counting as 1.
    expectAnswers({
        {"SIN 30", "0.5"},
        {"COS 60", "0.500000001036284"},
        {"TAN 45", "1"},
        {"COS 0", "1"},
        {"SEC 60", "1.99999999585486"},
        {"CSC 30", "2.00000000207257"},
        {"COT 45", "1.0000000017949"},
        {"sin-1 0.5", "30"},
        {"COS-1 0.5", "60"},
        {"COS-1 -0.5", "120"},
        {"TAN-1 1", "45.0000000054331"},
        {"COS-1 1", "0"},
        {"COS-1 -1", "180"},
        {"SIN-1 1", "90"},
        {"SIN-1 -1", "-90"},
        {"LOG 100", "2"},
        {"LOG 0.001", "-3"},
        {"SQRT 16", "4"},
        {"SQRT 0", "0"},
        {"5 !", "120"},
        {"0 !", "1"},
        {"13 !", "6227020800"},
        {"18 !", "6.402373705728E+15"},
        {"170 !", "7.25741561530799E+306"},
        {"5 C 2", "10"},
        {"10 C 3", "120"},
        {"3 C 3", "1"},
        {"5 C 0", "1"},
        {"5 C -2", "0.0238095238095238"},
        {"2 ^ SIN 30", "1.4142135623731"},
        {"SQRT 2 ^ 2", "2"},
        {"LOG 10 ^ 3", "3"},
        {"SIN COS 0", "0.0174524064372835"},
        {"SEC 5 !", "-2.00000000829027"},
        {"5 C 2 !", "10"},
        {"COS", "COS"},
        {"SEC", "SEC"},
        {"!", "!"},
    });
    // SEC 90 is refused with code 1, but 270 degrees gives a huge finite answer, so its size is
    // checked and not its digits.
    Result sec270 = cacu("SEC 270");
    EXPECT_EQ(sec270.error, std::nullopt);
    EXPECT_GT(std::abs(*strictRead(sec270.answer)), 1e7);
    Result sinSquare = cacu("SIN 30 ^ 2"); // the sine of 900 degrees
    EXPECT_EQ(sinSquare.error, std::nullopt);
    EXPECT_LT(std::abs(*strictRead(sinSquare.answer)), 1e-9);
}

TEST(Cacu, ErrorCodes)
{
    // 5.5 C 7 shows which check wins: the fraction gives code 5 before the larger right side could
    // give code 2.
    expectCodes({
        {"SEC 90", 1},  {"CSC 0", 1},   {"COT 0", 1},       {"5 C 6", 2},     {"LOG 0", 3},
        {"LOG -1", 3},  {"SQRT -1", 4}, {"-8 ^ 0.5", 4},    {"-2 ^ -1", 4},   {"-2 ^ 0", 4},
        {"5.5 C 2", 5}, {"5 C 2.5", 5}, {"5.5 C 7", 5},     {"COS-1 2", 6},   {"SIN-1 1.5", 6},
        {"-3 !", 7},    {"2.5 !", 7},   {"1 + SQRT -1", 4}, {"2 * LOG 0", 3},
    });
}

TEST(Cacu, CasesWithoutAnErrorCodeFailWithoutMakingUpANumber)
{
    // In 5 ! ^ 2 the power goes first and finds "!" on its left, which is no number. Minus refuses
    // X, where plus would read it leniently. SIN-1 -2 has no code, although SIN-1 1.5 has code 6.
    expectCodes({
        {"3 ! !", FailureKind::UnreadableOperand},
        {"5 ! ^ 2", FailureKind::UnreadableOperand},
        {"1 - X", FailureKind::UnreadableOperand},
        {"1E+200 * 1E+200", FailureKind::InfiniteResult},
        {"0 ^ -1", FailureKind::InfiniteResult},
        {"1E999 + 1", FailureKind::InfiniteResult},
        {"-8 ^ 1.5", FailureKind::NoRealValue},
        {"SIN-1 -2", FailureKind::NoRealValue},
        {"COS-1 -2", FailureKind::NoRealValue},
        {"171 !", FailureKind::FactorialTooLarge},
        {"200 C 1", FailureKind::FactorialTooLarge},
        {"1E300 !", FailureKind::FactorialTooLarge},
    });
}

// A division by zero comes back like every other failure, shown by whoever called: Cacu has
// nothing to report with.
TEST(Cacu, DivisionByZeroComesBackForTheCallerToShow)
{
    Result result = cacu("1 / 0");
    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_TRUE(result.dividedByZero);
    EXPECT_EQ(result.answer, "untouched");
    EXPECT_FALSE(cacu("0 / 5").dividedByZero);
    EXPECT_EQ(cacu("0 / 5").answer, "0");
}

TEST(Cacu, LongStretchesAreWorkedOut)
{
    std::string sum = "1";
    std::string product = "1";
    // Each round adds four characters to both texts, so they end at 800,001 characters with
    // 200,000 operators each.
    for (int i = 0; i < 200000; ++i) {
        sum += " + 1";
        product += " * 1";
    }
    expectAnswers({{sum.c_str(), "200001"}, {product.c_str(), "1"}});
}
