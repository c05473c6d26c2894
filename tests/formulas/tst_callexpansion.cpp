/*
 * Runs tables of formulas that call stored ones and compares the answers, the spliced text and the
 * reported failures. The fixture fills slots 1 to 19 with small formulas, most of which make the
 * values passed to them easy to read off the result. An input goes either through the whole
 * calculator or through the call stage alone, which takes text already spaced and folded. The
 * reporter gathers messages across runs, so loops that count them clear it before each formula.
 */
#include "callfixture.h"

#include <gtest/gtest.h>

namespace formulas {
namespace {

using testing::Case;
using testing::kMalformedCall;

// Slots that make the call values visible: slot 1 gives X, 2 gives 10 X, 3 gives Y, 4 gives Z.
class Calls : public testing::CallFixture
{
protected:
    Calls()
    {
        const char *slots[] = {
            // four to a row: slots 0 to 3, 4 to 7, and so on
            "",           "x",     "x*10",         "y",
            "z",          "-5",    "1/10000000",   "-1/10000000",
            "1/3/100000", "10^20", "x+y*10+z*100", "x^2+1",
            "2X",         "X+Y+Z", "f(15,X,Y)*2",  "x*10+y",
            "x+X",        "ans+x", "1/0",          "2**3",
        };
        // The position in the table is the slot number, so a formula inserted in the middle shifts
        // the later ones and breaks the calls that name them, slot 14's call of slot 15 included.
        for (int slot = 1; slot < static_cast<int>(std::size(slots)); ++slot)
            store.FormulaSlots[slot] = slots[slot];
    }

    void expectAll(const Case (&cases)[], std::size_t count, bool throughDriver)
    {
        for (std::size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(cases[i].input);
            const std::string got = throughDriver ? run(cases[i].input) : stage(cases[i].input);
            EXPECT_EQ(got, cases[i].expected);
        }
    }
};

TEST_F(Calls, FormulasWithCallsGiveTheirAnswers)
{
    // Slot numbers and values are rounded, halves to even: 2.5 gives 2, 3.5 gives 4 and slot 1.6
    // is slot 2. Values left out count as 0, so f(13,1) is 1+0+0. A value goes in as text, so 2X
    // with 3 reads 23. A minus sign starts a new value, which makes the Y of f(3,5-3) equal to -3.
    // For f(14,3,4), slot 15 gives 3*10+4 = 34 and slot 14 doubles it to 68.
    const Case cases[] = {
        {"f(50,2)", "0"}, // an empty slot
        {"f(0,7)", "0"},  // slot 0 always stays empty
        {"f(1,2)", "2"},
        {"F(1,2)", "2"},
        {"f(1,2.5)", "2"},
        {"f(1,3.5)", "4"},
        {"f(1,-2.5)", "-2"},
        {"f(1.6,3)", "30"},
        {"f(3,-3,-4,-4)", "-4"},
        {"f(4,-3,-4,-5)", "-5"},
        {"f(3,5-3)", "-3"},
        {"f(3,5,-3)", "-3"},
        {"f(1,x)", "0"},
        {"f(1,2)+f(2,3)", "32"},
        {"2*(f(1,3)+1)", "8"},
        {"3*f(5,2)", "-15"},
        {"f(11,3)", "10"},
        {"f(11,-3)", "10"},
        {"f(12,3)", "23"},
        {"f(13,1)", "1"},
        {"f(14,3,4)", "68"},
        {"f(16,2)", "4"},
        {"f(1,32767)", "32767"},
        {"f(1,-32768)", "-32768"},
        {"f(1,-32768.5)", "-32768"}, // halves go to the even neighbour
        {"f(100.5,1)", "0"},         // slot 100, which is empty
    };
    expectAll(cases, std::size(cases), true);
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(Calls, AnswersWithANegativeExponentAreSplicedInPlainDecimals)
{
    // A spliced 1E-07 would bring a minus sign into the formula, so the stage writes 0.0000001
    // instead. After an operator the sign of a negative result stands apart as "- 0.0000001"; at
    // the start it stays attached.
    const Case throughStage[] = {
        {"F( 6 0 )", "0.0000001"},
        {"3 * F( 6 0 )", "3 * 0.0000001"},
        {"F( 7 0 )", "-0.0000001"},
        {"2 * F( 7 0 )", "2 * - 0.0000001"},
        {"F( 8 0 )", "0.00000333333333333333"},
        {"F( 9 0 )", "1E+20"}, // a positive exponent passes as it is
    };
    expectAll(throughStage, std::size(throughStage), false);
    // Plain decimals are for splicing only: the final answer of f(6,0)*10 is still shown as 1E-06.
    const Case throughDriver[] = {
        {"f(6,0)+1", "1.0000001"},
        {"f(6,0)*10", "1E-06"},
        {"f(7,0)*2", "-2E-07"},
        {"f(9,0)*2", "2E+20"},
    };
    expectAll(throughDriver, std::size(throughDriver), true);
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(Calls, TheStageLeavesTextAroundTheCallsAsItWas)
{
    // Every value in the first three calls is read with its own sign: 2, -3 and 4.5, the last
    // rounding to 4. In the nested case the inner "F(" counts as 0 for X, with Y = 2 and Z = 3, so
    // slot 10 gives 0+20+300 = 320 and " 4 )" is left over.
    const Case cases[] = {
        {"F( 1 2 - 3 4.5 )", "2"},
        {"F( 3 2 - 3 4.5 )", "-3"},
        {"F( 4 2 - 3 4.5 )", "4"},
        {"F( 1 2 ) + F( 2 3 )", "2 + 30"},
        {"2 * ( F( 1 3 ) + 1 )", "2 * ( 3 + 1 )"},
        {"3 * F( 5 2 )", "3 * - 5"},
        // The inner "F(" is a value of the outer call, which ends at the first ")".
        {"F( 10 F( 2 3 ) 4 )", "320 4 )"},
        {"5 - 3", "5 - 3"},
        {"2 - 10 - 1", "2 - 10 - 1"},
        {" 5 - 3", "5 - 3"},
        {"- 5 + 3", "-5 + 3"},
        {"-", "-"},
        {"sin-1 0.5", "sin-1 0.5"},
        {"cos-1 - 0.5 + tan-1 1", "cos-1 - 0.5 + tan-1 1"},
        {"", ""},
    };
    expectAll(cases, std::size(cases), false);
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(Calls, AMalformedCallIsReportedAndGivesNoAnswer)
{
    // In turn: no value, four values, no closing bracket, nothing at all, and a good call followed
    // by a bad one, which must not leave a partial answer.
    const char *formulas[] = {"f(1)", "f(1,2,3,4,5)", "f(1,2", "f()", "f(1,2)+f(1)"};
    for (const char *formula : formulas) {
        SCOPED_TRACE(formula);
        reporter.messages.clear();
        EXPECT_EQ(run(formula), "");
        ASSERT_EQ(reporter.messages.size(), 1u);
        EXPECT_EQ(reporter.messages[0].text, kMalformedCall);
        EXPECT_FALSE(reporter.messages[0].informationIcon);
    }
}

TEST_F(Calls, NumbersOutsideTheirRangeAreReportedAndGiveNoAnswer)
{
    // The range is tested after rounding: 100.6 becomes 101 and is refused, though 100.5 passes as
    // 100, and 32767.5 becomes 32768. The message quotes the number as typed. A value is checked
    // even if the stored formula does not use it, as slot 1 with its third value.
    const Case cases[] = {
        {"f(101,1)", "no stored formula 101"},
        {"f(-1,1)", "no stored formula -1"},
        {"f(100.6,1)", "no stored formula 100.6"},
        {"f(40000,1)", "no stored formula 40000"},
        {"f(1,32768)", "value 32768"},
        {"f(1,-32769)", "value -32769"},
        {"f(1,32767.5)", "value 32767.5"},
        {"f(1,2,3,99999)", "value 99999"},
        {"f(1,2)+f(1,0,99999)", "value 99999"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.input);
        reporter.messages.clear();
        EXPECT_EQ(run(test.input), "");
        ASSERT_EQ(reporter.messages.size(), 1u);
        EXPECT_NE(reporter.messages[0].text.find(test.expected), std::string::npos)
            << reporter.messages[0].text;
        EXPECT_FALSE(reporter.messages[0].informationIcon);
    }
}

TEST_F(Calls, AStoredFormulaThatFailsReportsItselfOnce)
{
    EXPECT_EQ(run("f(18,0)+2"), ""); // the division stops the calling formula too
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0].text, "/ 0 Error");

    reporter.messages.clear();
    EXPECT_EQ(run("f(19,0)+3"), "3"); // the refused call drops out of the formula
    EXPECT_EQ(reporter.messages.size(), 1u);
}

// A call that comes after the division by zero must not make the formula whole again.
TEST_F(Calls, ANestedDivisionByZeroLeavesNoAnswerWhereverItStands)
{
    // The failing call stands first, last and before two good ones, so neither an earlier nor a
    // later good result may hide it.
    for (const char *formula : {"f(18,0)+f(17,3)", "f(17,3)+f(18,0)", "f(18,0)+f(1,2)+f(2,1)"}) {
        SCOPED_TRACE(formula);
        reporter.messages.clear();
        EXPECT_EQ(run(formula), "");
        ASSERT_EQ(reporter.messages.size(), 1u);
        EXPECT_EQ(reporter.messages[0].text, "/ 0 Error");
    }
    // The same calculator is used again, so a failure mark kept from the loop would leave this
    // answer empty.
    EXPECT_EQ(run("f(17,3)"), "3"); // the next formula starts afresh
}

// A formula tells what went wrong in it, nested calls included: each message shown, in the
// order shown, with its kind; nothing for one that worked.
TEST_F(Calls, AnEvaluationCarriesEveryMessageItShowedWithItsKind)
{
    using K = engine::FailureKind;
    struct Expected
    {
        const char *formula;
        std::vector<K> kinds;
    };
    // The third case shows that the later calls are still tried, and their failures still
    // reported, after a division by zero.
    const Expected cases[] = {
        {"f(1,2)+f(17,1)", {}},
        {"f(19,0)+f(18,0)", {K::MisplacedArithmetic, K::DividedByZero}},
        {"f(18,0)+f(19,0)+f(101,0)", {K::DividedByZero, K::MisplacedArithmetic, K::NoSuchFormula}},
        {"f(1)", {K::MalformedCall}},
        {"5/0", {K::DividedByZero}},
    };
    for (const Expected &c : cases) {
        SCOPED_TRACE(c.formula);
        reporter.messages.clear();
        const calculator::Evaluation result = calculator.evaluate(c.formula);
        std::vector<K> kinds;
        for (const engine::Failure &failure : result.failures)
            kinds.push_back(failure.kind);
        EXPECT_EQ(kinds, c.kinds);
        // Must hold before the loop below, which uses one index for both lists.
        ASSERT_EQ(reporter.messages.size(), result.failures.size());
        for (std::size_t i = 0; i < result.failures.size(); ++i)
            EXPECT_EQ(result.failures[i].message, reporter.messages[i].text);
    }
}

TEST_F(Calls, StoredFormulasSeeTheLastAnswerAndLeaveItAlone)
{
    calculator.setAns("7");
    EXPECT_EQ(run("f(17,1)"), "8");
    // 7*2 is 14; had the run before stored its answer 8 in Ans, this would give 16.
    EXPECT_EQ(run("ans*f(1,2)"), "14");
    EXPECT_EQ(calculator.ans(), "7");
}

} // namespace
} // namespace formulas
