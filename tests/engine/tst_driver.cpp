/*
 * Checks whole formulas as a user types them, from raw text to the answer and the messages shown.
 * Calculator keeps one state and one reporter over several enter() calls, so a test can follow Ans
 * from formula to formula, while each call gets its own Run. OneStoredFormula can be plugged in as
 * the call stage to start a nested run inside the outer one. The bool test parameter becomes
 * Run::fastPath, and both values must give the same answers and messages.
 */
#include "engine/driver.h"

#include "recordingreporter.h"

#include <gtest/gtest.h>

using engine::ContinousV2;

namespace {

// The calculator as the main window drives it: a run for each formula, and every answer
// becomes the next Ans. Each test runs twice: with well-formed formulas worked out in one
// scan, and through the stages only.
class Calculator
{
public:
    explicit Calculator(bool fastPath) : fastPath(fastPath) {}

    // The answer replaces AnsText even when it is empty, so a failed formula also wipes the
    // previous Ans. Messages are not cleared and pile up in the reporter over all calls.
    std::string enter(const std::string &formula)
    {
        engine::Run formulaRun{state, reporter, calls};
        formulaRun.fastPath = fastPath;
        std::string answer = ContinousV2(formulaRun, formula);
        state.AnsText = answer;
        return answer;
    }

    engine::EngineState state;
    RecordingReporter reporter;
    // Not owned. It is handed to the Run inside enter(), so it has to be set before that call and
    // the stage must still exist then.
    engine::CallStage *calls = nullptr;
    bool fastPath;
};

// Stands in for the stored-formula stage: the token "F" is worked out as a nested run of one
// fixed formula.
class OneStoredFormula : public engine::CallStage
{
public:
    explicit OneStoredFormula(std::string formula) : m_formula(std::move(formula)) {}

    // The search is for a capital F although the tests type "f+1", so it relies on the formula
    // being in upper case by the time it gets here. The nested formula works on the caller's own
    // Run, which is how a failure inside it can take away the outer answer.
    engine::Result CalculateFormula(std::string InputStr, engine::Run &formulaRun) override
    {
        if (InputStr.find('F') == std::string::npos)
            return InputStr;
        std::string answer = engine::Continous3(formulaRun, m_formula).answer();
        InputStr.replace(InputStr.find('F'), 1, answer);
        return InputStr;
    }

private:
    std::string m_formula;
};

class Driver : public ::testing::TestWithParam<bool>
{
};

} // namespace

TEST_P(Driver, WorksOutFormulasAsTyped)
{
    // Angles are in degrees, and a function takes only the number next to it: "Sin 2+3" is sin(2)
    // + 3. A "-1" straight after a function name means the inverse, so "tan-10" is the inverse
    // tangent of 0 and not the tangent of -10.
    struct Case
    {
        const char *formula;
        const char *answer;
    } cases[] = {
        {"sin30+2^3", "8.5"},
        {"SIN 30", "0.5"},
        {"sin 30", "0.5"},
        {"5c2", "10"},
        {"4C3", "4"},
        {"2*3", "6"},
        {"sqrt(9)", "3"},
        {"1/(4)", "0.25"},
        {"Sin 2+3", "3.0348994967025"},
        {"sin-1 0.5", "30"},
        {"sin -1 1", "90"},
        {"cos-1 1", "0"},
        {"tan-10", "0"},
        {"log100", "2"},
        {"3!", "6"},
        {"PI*2", "6.28318530717959"},
        {"  7  ", "7"},
        {"-5+3", "-2"},
        {"--3", "3"},
        {"2*-3", "-6"},
        {"1e5+1", "100001"},
    };
    for (const auto &c : cases) {
        Calculator calculator(GetParam());
        EXPECT_EQ(calculator.enter(c.formula), c.answer) << c.formula;
        EXPECT_TRUE(calculator.reporter.messages.empty()) << c.formula;
    }
}

TEST_P(Driver, NoAnswerWithoutAMessageForEmptyInput)
{
    for (const char *formula : {"", "   ", "+"}) {
        Calculator calculator(GetParam());
        EXPECT_EQ(calculator.enter(formula), "") << '"' << formula << '"';
        EXPECT_TRUE(calculator.reporter.messages.empty()) << '"' << formula << '"';
    }
}

TEST_P(Driver, AnsCarriesThePreviousAnswer)
{
    Calculator calculator(GetParam());
    EXPECT_EQ(calculator.enter("ans+1"), "1"); // "0" after start
    EXPECT_EQ(calculator.enter("2*3"), "6");
    EXPECT_EQ(calculator.enter("ans*ans"), "36");
    EXPECT_EQ(calculator.enter("Ans-1"), "35");
    EXPECT_EQ(calculator.enter(""), "");
    EXPECT_EQ(calculator.enter("ans+1"), "1"); // no answer: "ans" stands for nothing
}

TEST_P(Driver, AnAnswerInExponentFormIsUsableInTheNextFormula)
{
    Calculator calculator(GetParam());
    EXPECT_EQ(calculator.enter("12345678*123456789"), "1.52415776390794E+15");
    EXPECT_EQ(calculator.enter("ans"), "1.52415776390794E15");
    // The line above left Ans without the plus sign in its exponent, so the form with "E+15" is
    // put back by hand to test that one in a product too.
    calculator.state.AnsText = "1.52415776390794E+15";
    EXPECT_EQ(calculator.enter("ans*2"), "3.04831552781588E+15");
    EXPECT_EQ(calculator.enter("1/100000"), "1E-05");
    EXPECT_EQ(calculator.enter("ans*3"), "3E-05");
    EXPECT_EQ(calculator.enter("-1/100000"), "-1E-05");
    EXPECT_EQ(calculator.enter("ans*2"), "-2E-05");
    EXPECT_TRUE(calculator.reporter.messages.empty());
}

TEST_P(Driver, RefusalsAndFailuresLeaveNoAnswer)
{
    // A leading minus belongs to the number: "-8^1.5" raises -8 itself and so has no real value,
    // where negating 8^1.5 would have one. "1e200*1e200" would be 1E+400, beyond the largest
    // double of about 1.8E+308.
    struct Case
    {
        const char *formula;
        const char *message;
    } cases[] = {
        {"5 5", "Wrong Format @ 5, must be a symbol before numbers"},
        {"-(5)", "Wrong Format @ -(, must be a symbol before numbers"},
        {"2x", "Wrong Format @ 2X, must be a symbol before numbers"},
        {"5*-", "Wrong Format @ \"-\", must be a number after -"},
        {"-", "Wrong Format @ \"-\", must be a number after -"},
        {"sec(45+45)", "Error during calculation ErrCode #1 Please right click on blank space of "
                       "the main form for help"},
        {"(1/0)+2", "/ 0 Error"},
        {"3!!", "Error during calculation: an operator has no number to work on. Put a "
                "factorial that another operator follows in brackets, as in (3!)! or (5!)^2"},
        {"1e200*1e200",
         "Error during calculation: the result is infinite or too large for the calculator"},
        {"0^-1",
         "Error during calculation: the result is infinite or too large for the calculator"},
        {"-8^1.5", "Error during calculation: the result has no real value"},
        {"sin-1 -2", "Error during calculation: the result has no real value"},
        {"171!",
         "Error during calculation: factorials beyond 170! are too large for the calculator"},
    };
    for (const auto &c : cases) {
        Calculator calculator(GetParam());
        EXPECT_EQ(calculator.enter(c.formula), "") << c.formula;
        ASSERT_EQ(calculator.reporter.messages.size(), 1u) << c.formula;
        EXPECT_EQ(calculator.reporter.messages[0].text, c.message) << c.formula;
    }
}

TEST_P(Driver, DivisionByZeroInTheLastStretchGivesZero)
{
    Calculator calculator(GetParam());
    EXPECT_EQ(calculator.enter("1/0"), "0");
    // Both brackets work out without trouble, to 2 and 0. The division is left for the last
    // stretch and therefore gives "0", unlike "(1/0)+2", where it happens inside a bracket.
    EXPECT_EQ(calculator.enter("(1--1)/(1+-1)"), "0");
    EXPECT_EQ(calculator.reporter.messages,
              (std::vector<RecordingReporter::Message>{{"/ 0 Error", true}, {"/ 0 Error", true}}));
}

// Each formula typed in starts afresh: only the one that divided by zero is without an answer.
TEST_P(Driver, ADivisionByZeroStopsOnlyItsOwnFormula)
{
    Calculator calculator(GetParam());
    EXPECT_EQ(calculator.enter("(1/0)+2"), "");
    EXPECT_EQ(calculator.enter("2+2"), "4");
    EXPECT_EQ(calculator.reporter.messages,
              (std::vector<RecordingReporter::Message>{{"/ 0 Error", true}}));
}

TEST_P(Driver, ANestedDivisionByZeroLeavesTheCallingFormulaWithoutAnswer)
{
    Calculator calculator(GetParam());
    OneStoredFormula stored("1/0");
    calculator.calls = &stored;
    // Typed in directly, "1/0" answers "0". As a nested formula it must not pass that 0 on, or
    // "f+1" would give 1.
    calculator.state.AnsText = "4";
    EXPECT_EQ(calculator.enter("f+1"), "");
    EXPECT_EQ(calculator.reporter.messages,
              (std::vector<RecordingReporter::Message>{{"/ 0 Error", true}}));
}

TEST_P(Driver, ANestedRunReadsTheSameAnsAndLeavesItAlone)
{
    // The Run is built by hand because Calculator::enter would overwrite AnsText with the answer,
    // and the test needs to see that the 4 is still there. The nested formula gives 4 * 10 = 40,
    // and the outer one adds 1.
    engine::EngineState state;
    state.AnsText = "4";
    RecordingReporter reporter;
    OneStoredFormula stored("ans*10");
    engine::Run formulaRun{state, reporter, &stored};
    formulaRun.fastPath = GetParam();
    EXPECT_EQ(ContinousV2(formulaRun, "f+1"), "41");
    EXPECT_EQ(state.AnsText, "4");
    EXPECT_EQ(engine::Continous3(formulaRun, "f+1").answer(), "41");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, Driver, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             // GoogleTest puts this text into the test's name, where only letters,
                             // digits and underscores may stand.
                             return info.param ? "OneScan" : "StagesOnly";
                         });
