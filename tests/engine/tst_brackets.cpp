/*
 * Checks how calculate works out bracketed formulas whose symbols are set apart by spaces, by
 * fixed cases and against a simple second implementation. run() gives each formula a fresh state,
 * reporter and Run, and returns the answer together with the messages shown, so nothing passes
 * from one formula to the next. literalReduction() does the same work with engine::Cacu and plain
 * string splicing, and the random test holds the two against each other.
 */
#include "engine/brackets.h"
#include "engine/flatevaluator.h"

#include "recordingreporter.h"

#include <gtest/gtest.h>

#include <random>

using engine::calculate;

namespace {

const std::string kCodeOne =
    "Error during calculation ErrCode #1 Please right click on blank space of the main form for "
    "help";
const RecordingReporter::Message kNoClosing{"Error!\r\nNo \")\"", true};
const RecordingReporter::Message kDivision{"/ 0 Error", true};

struct Reduction
{
    std::string answer;
    std::vector<RecordingReporter::Message> messages;
};

// abortedBefore sets CalcAborted after the Run is built and before calculate sees it, as if the
// run had been stopped earlier.
Reduction run(const std::string &formula, bool abortedBefore = false)
{
    engine::EngineState state;
    RecordingReporter reporter;
    engine::Run formulaRun{state, reporter};
    formulaRun.CalcAborted = abortedBefore;
    std::string answer = calculate(formula, formulaRun).answer();
    return {answer, reporter.messages};
}

// The reduction as a plain loop over the whole text: the last "(", the first ")" after it,
// the answer spliced back. The real one must give the same answers and messages.
Reduction literalReduction(std::string text)
{
    RecordingReporter reporter;
    auto fail = [&](engine::FailureKind error) {
        reporter.show(engine::errorMessage(error), false);
        return Reduction{"", reporter.messages};
    };
    // Division by zero is kept apart from fail() because its answer depends on where it happens:
    // empty inside a bracket, "0" in the last stretch.
    auto dividedByZero = [&reporter](const engine::Result &result) {
        if (result.ok() || result.failure() != engine::FailureKind::DividedByZero)
            return false;
        reporter.show("/ 0 Error", true);
        return true;
    };
    // The text after the last "(" holds no other "(", so the part up to its ")" can go to Cacu as
    // it is. "2 * ( 3 + ( 4 - 1 ) )" becomes "2 * ( 3 + 3 )", then "2 * 6", and the loop ends with
    // no "(" left.
    for (size_t p = text.rfind('('); p != std::string::npos; p = text.rfind('(')) {
        size_t c = text.find(')', p + 1);
        if (c == std::string::npos) {
            reporter.show("Error!\r\nNo \")\"", true);
            return {"", reporter.messages};
        }
        engine::Result inner = engine::Cacu(text.substr(p + 1, c - p - 1));
        if (dividedByZero(inner))
            return {"", reporter.messages};
        if (!inner.ok())
            return fail(inner.failure());
        text = text.substr(0, p) + inner.text() + text.substr(c + 1);
    }
    engine::Result last = engine::Cacu(text);
    if (dividedByZero(last))
        return {"0", reporter.messages};
    if (!last.ok())
        return fail(last.failure());
    return {last.text(), reporter.messages};
}

} // namespace

TEST(Calculate, ReducesBracketsFromTheInnermostOutward)
{
    // A ")" without a partner is not refused at this level: "2 + 3 )" is worked out around it and
    // gives "5 )".
    struct Case
    {
        const char *formula;
        const char *answer;
    } cases[] = {
        {"( 2 + 3 ) * 4", "20"},         {"( 5 )", "5"},     {"2 * ( 3 + ( 4 - 1 ) )", "12"},
        {"( 2 + 3 ) * ( 4 - 1 )", "15"}, {"2 + 3 )", "5 )"}, {"7 + 1", "8"},
        {"SIN ( 15 + 15 )", "0.5"},
    };
    for (const auto &c : cases) {
        Reduction result = run(c.formula);
        EXPECT_EQ(result.answer, c.answer) << c.formula;
        EXPECT_TRUE(result.messages.empty()) << c.formula;
    }
}

TEST(Calculate, ReportsEachFailureOnceAndGivesNoAnswer)
{
    // The last bracket is reduced first, so "( LOG 0 ) + ( 1 / 0 )" stops at the division and LOG
    // 0 is not reported.
    struct Case
    {
        const char *formula;
        const char *answer;
        std::vector<RecordingReporter::Message> messages;
    } cases[] = {
        {"SEC ( 45 + 45 )", "", {{kCodeOne, false}}},
        {"( 1 / 0 ) + 2", "", {kDivision}},
        {"1 / 0", "0", {kDivision}},
        {"2 ) + ( 3", "", {kNoClosing}},
        {"2 + (", "", {kNoClosing}},
        {"( LOG 0 ) + ( 1 / 0 )", "", {kDivision}},
        {"( LOG 0 ) + 1",
         "",
         {{"Error during calculation ErrCode #3 Please right click on blank space of the main "
           "form for help",
           false}}},
    };
    for (const auto &c : cases) {
        Reduction result = run(c.formula);
        EXPECT_EQ(result.answer, c.answer) << c.formula;
        EXPECT_EQ(result.messages, c.messages) << c.formula;
    }
}

TEST(Calculate, AnAbortedRunStillWorksOutItsLastBracketButGivesNoAnswer)
{
    EXPECT_EQ(run("1 + 1", true).answer, "");
    Reduction bracket = run("( SEC 90 ) + 1", true);
    EXPECT_EQ(bracket.answer, "");
    EXPECT_EQ(bracket.messages, (std::vector<RecordingReporter::Message>{{kCodeOne, false}}));
}

TEST(Calculate, DeepBracketsAreReducedWithoutRescanningTheText)
{
    // Each level adds 1 to the 0 in the middle, so the answer equals the depth. The text is
    // 800,001 characters long, and copying it for each bracket would make the work grow with the
    // square of the depth.
    const int depth = 100000;
    std::string formula;
    for (int i = 0; i < depth; ++i)
        formula += "( 1 + ";
    formula += "0";
    for (int i = 0; i < depth; ++i)
        formula += " )";
    EXPECT_EQ(run(formula).answer, "100000");
}

TEST(Calculate, AgreesWithTheLiteralReductionOnRandomFormulas)
{
    const char *pieces[] = {"(", ")", "1", "2", "+", "-", "*", "/", "0", " ", "SQRT", "3 !", "^"};
    // The fixed seed and the plain % keep the 5000 formulas the same on each run, so a failure can
    // be repeated.
    std::mt19937 random(20261222);
    for (int n = 0; n < 5000; ++n) {
        std::string formula;
        int length = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) {
            if (!formula.empty())
                formula += ' ';
            formula += pieces[random() % std::size(pieces)];
        }
        Reduction fast = run(formula);
        Reduction literal = literalReduction(formula);
        ASSERT_EQ(fast.answer, literal.answer) << formula;
        // Only the count is compared, since literalReduction shows its failures through
        // errorMessage with a fixed icon flag.
        ASSERT_EQ(fast.messages.size(), literal.messages.size()) << formula;
    }
}
