#include "callfixture.h"
#include "engine/driver.h"
#include "repeated.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace formulas {
namespace {

class Nesting : public testing::CallFixture
{
protected:
    // Slots first to last - 1 each call the next one (twice when fanOut), the last gives X.
    void chain(int first, int last, bool fanOut)
    {
        for (int slot = first; slot < last; ++slot) {
            const std::string next = "f(" + std::to_string(slot + 1) + ",x)";
            store.FormulaSlots[slot] = fanOut ? next + "+" + next : next + "+1";
        }
        store.FormulaSlots[last] = "x";
    }

    void expectOneMessageContaining(const std::string &part)
    {
        ASSERT_EQ(reporter.messages.size(), 1u);
        EXPECT_NE(reporter.messages[0].text.find(part), std::string::npos)
            << reporter.messages[0].text;
        EXPECT_FALSE(reporter.messages[0].informationIcon);
    }
};

TEST_F(Nesting, AChainThroughAllHundredSlotsWorks)
{
    chain(1, 100, false);
    EXPECT_EQ(run("f(1,5)"), "104");
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(Nesting, CallsWithoutEndAreReportedOnceAndGiveNoAnswer)
{
    store.FormulaSlots[1] = "f(1,x)";
    store.FormulaSlots[2] = "f(3,x)+1";
    store.FormulaSlots[3] = "2*f(2,x)";
    for (const char *formula : {"f(1,5)", "5+f(1,0)", "f(2,1)", "f(50,1)+f(3,1)+f(1,1)"}) {
        SCOPED_TRACE(formula);
        reporter.messages.clear();
        EXPECT_EQ(run(formula), "");
        expectOneMessageContaining("levels deep");
    }
}

TEST_F(Nesting, ARunAfterAStoppedOneStartsAfresh)
{
    store.FormulaSlots[1] = "f(1,x)";
    store.FormulaSlots[2] = "x*2";
    EXPECT_EQ(run("f(1,0)"), "");
    reporter.messages.clear();
    EXPECT_EQ(run("f(2,4)"), "8");
    EXPECT_TRUE(reporter.messages.empty());
}

// Each of these once ran for many seconds or until memory ran out; now the bound on the work
// of stored formulas stops each with one message. How long they take is in the benchmarks.
TEST_F(Nesting, WorkWithoutEndIsStoppedByItsAmount)
{
    const std::string tenKilobytes = repeated("1+", 5000) + "x";
    const std::string callsOfThree = repeated("f(3,x)+", 1400) + "x";
    const std::string tenCallsOfTwo = repeated("f(2,x)+", 9) + "f(2,x)";
    struct Setting
    {
        const char *name;
        std::vector<std::pair<int, std::string>> slots;
    };
    const Setting settings[] = {
        {"ten calls of calls of 10 KB", {{1, tenCallsOfTwo}, {2, callsOfThree}, {3, tenKilobytes}}},
        {"calling itself with 1 MB", {{1, "f(1,x)+" + repeated("1+", 500000) + "x"}}},
    };
    for (const Setting &setting : settings) {
        SCOPED_TRACE(setting.name);
        for (const auto &[slot, text] : setting.slots)
            store.FormulaSlots[std::size_t(slot)] = text;
        reporter.messages.clear();
        EXPECT_EQ(run("f(1,1)"), "");
        expectOneMessageContaining("characters worked on");
    }
    reporter.messages.clear();
    chain(1, 100, true); // 2^100 runs, never more than 100 deep
    EXPECT_EQ(run("f(1,1)"), "");
    expectOneMessageContaining("characters worked on");

    reporter.messages.clear();
    chain(1, 14, true); // 16382 runs stay below the bound
    EXPECT_EQ(run("f(1,1)"), "8192");
    EXPECT_TRUE(reporter.messages.empty());
}

// Each run of slot 1 below costs its one character, "1", and FormulaCalls::kRunCost more.
TEST_F(Nesting, TheWorkBoundHoldsAtExactlyItsLimit)
{
    const long perRun = 1 + FormulaCalls::kRunCost;
    FormulaStore slots;
    slots.FormulaSlots[1] = "x";
    for (int calls : {4, 5}) {
        SCOPED_TRACE(calls);
        FormulaCalls bounded(slots, {500, 4 * perRun});
        engine::EngineState fresh;
        RecordingReporter recorded;
        engine::Run formulaRun{fresh, recorded, &bounded};
        const std::string formula = repeated("f(1,1)+", calls - 1) + "f(1,1)";
        const std::string answer = engine::ContinousV2(formulaRun, formula);
        EXPECT_EQ(answer, calls == 4 ? "4" : "");
        EXPECT_EQ(recorded.messages.size(), calls == 4 ? 0u : 1u);
        EXPECT_EQ(formulaRun.CallWork, calls * perRun);
    }
}

// The bounds a calculator is given hold for every formula it works out.
TEST_F(Nesting, ACalculatorKeepsTheBoundsItIsGiven)
{
    RecordingReporter recorded;
    calculator::Calculator bounded(recorded, {3, 2'000'000});
    chain(1, 5, false); // f(1,x) calls 2, 3, 4 and 5: four deep
    bounded.store().FormulaSlots = store.FormulaSlots;
    EXPECT_EQ(bounded.evaluate("f(3,1)").answer, "3");
    EXPECT_EQ(bounded.evaluate("f(1,1)").answer, "");
    EXPECT_EQ(bounded.evaluate("f(1,1)").cutShort, true);
    ASSERT_EQ(recorded.messages.size(), 2u);
    EXPECT_NE(recorded.messages[0].text.find("levels deep"), std::string::npos);
    EXPECT_EQ(run("f(1,1)"), "5"); // the default bounds let it through
}

// A run is charged for the text it works through: the stored formula with its values put in,
// blanks and sign runs included, though the first stages fold them to a few characters.
TEST_F(Nesting, TheWorkBoundChargesTheTextAsStoredWithItsValues)
{
    struct Setting
    {
        const char *name;
        std::string stored;
        const char *answer; // under a bound of 300 characters
    };
    const Setting settings[] = {
        {"a run of blanks", "1" + std::string(400, ' ') + "+1", ""},
        {"a run of signs", "1" + repeated("+-", 200) + "+1", ""},
        {"values longer than their letters", repeated("x+", 59) + "x", ""},
        {"the same blanks within the bound", "1" + std::string(200, ' ') + "+1", "2"},
    };
    for (const Setting &setting : settings) {
        SCOPED_TRACE(setting.name);
        RecordingReporter recorded;
        calculator::Calculator bounded(recorded, {500, 300});
        bounded.store().FormulaSlots[1] = setting.stored;
        const calculator::Evaluation result = bounded.evaluate("f(1,-32768)");
        EXPECT_EQ(result.answer, setting.answer);
        EXPECT_EQ(result.cutShort, !*setting.answer);
        EXPECT_EQ(recorded.messages.size(), *setting.answer ? 0u : 1u);
    }
}

// Every nested run costs stack. The deepest allowed run must stay far from the end of an
// 8 MiB main-thread stack, with room to spare even under AddressSanitizer.
TEST_F(Nesting, TheDeepestRunLeavesMostOfTheStackFree)
{
    class StackMeasuringReporter : public engine::Reporter
    {
    public:
        void show(const std::string &, bool) override
        {
            char here;
            deepest = reinterpret_cast<std::uintptr_t>(&here);
        }
        std::uintptr_t deepest = 0;
    };
    StackMeasuringReporter measuring;
    calculator::Calculator deep(measuring);
    deep.store().FormulaSlots[1] = "f(1,x)";
    char top;
    EXPECT_EQ(deep.evaluate("f(1,1)").answer, "");
    const std::uintptr_t used = reinterpret_cast<std::uintptr_t>(&top) - measuring.deepest;
    RecordProperty("StackBytesAtDepthLimit", std::to_string(used));
    std::printf("stack used at the depth limit: %zu bytes\n", static_cast<std::size_t>(used));
    EXPECT_LT(used, 2u * 1024 * 1024);
}

// How fast this goes is measured by the benchmarks; here only the answers are checked.
TEST_F(Nesting, AMillionCharactersWithManyCallsAreWorkedOut)
{
    store.FormulaSlots[1] = "x"; // every tenth call works out a stored formula, the rest are empty
    std::string folded;
    for (int call = 0; call < 90000; ++call)
        folded += call % 10 == 0 ? "F( 1 2 ) - " : "F( 9 2 ) - ";
    folded += "0";
    ASSERT_GT(folded.size(), 990000u);
    std::string answer = stage(folded);
    EXPECT_EQ(answer.substr(0, 12), "2 - 0 - 0 - ");
    EXPECT_EQ(answer.size(), 90000u * 4 + 1);
    EXPECT_TRUE(reporter.messages.empty());

    std::string unclosed = "F( 1";
    for (int value = 0; value < 200000; ++value)
        unclosed += " - 1";
    EXPECT_EQ(stage(unclosed), "");
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0].text, testing::kMalformedCall);
}

} // namespace
} // namespace formulas
