// Input far deeper than anyone types: every case ends with an answer or a clear message,
// never with a blown stack. The sanitizer build runs these too, with its larger frames.
#include "calculator/calculator.h"
#include "recordingreporter.h"
#include "repeated.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

constexpr std::size_t kDeep = 100000;

std::string nestedBrackets(std::size_t depth, const std::string &inside)
{
    return repeated("(", depth) + inside + repeated(")", depth);
}

class DeepInput : public ::testing::Test
{
protected:
    std::string run(const std::string &formula) { return m_calculator.enter(formula); }

    RecordingReporter reporter;

private:
    calculator::Calculator m_calculator{reporter};

protected:
    formulas::FormulaStore &store = m_calculator.store();
};

struct DeepCase
{
    const char *name;
    std::string formula;
    const char *answer;
};

TEST_F(DeepInput, LongRunsOfBracketsAndSignsGiveTheirAnswer)
{
    const DeepCase cases[] = {
        {"nested brackets", nestedBrackets(kDeep, "1"), "1"},
        {"nested brackets around a sum", nestedBrackets(kDeep, "2+3") + "*2", "10"},
        {"minus signs in a row", "1" + repeated("-", kDeep) + "1", "2"},
        {"alternating signs", "1" + repeated("-+", kDeep / 2) + "-1", "0"},
        {"leading signs", repeated("-", kDeep + 1) + "4", "-4"},
        {"signs inside brackets", nestedBrackets(kDeep / 2, repeated("+-", kDeep / 2) + "3"), "3"},
    };
    for (const DeepCase &c : cases) {
        SCOPED_TRACE(c.name);
        reporter.messages.clear();
        EXPECT_EQ(run(c.formula), c.answer);
        EXPECT_TRUE(reporter.messages.empty());
    }
}

TEST_F(DeepInput, UnbalancedDeepBracketsAreRefusedWithOneMessage)
{
    EXPECT_EQ(run(repeated("(", kDeep) + "1"), "");
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0].text,
              "Wrong Format @ Not the same amount of open / close Brackets");
}

TEST_F(DeepInput, ASelfCallingFormulaStopsAtTheDepthLimitWithOneMessage)
{
    const std::string selfCalls[] = {
        "f(1,x)",
        "f(1,x+1)*2",
        nestedBrackets(300, "f(1,x)+1"),
    };
    for (const std::string &slot : selfCalls) {
        SCOPED_TRACE(slot.substr(0, 30));
        store.FormulaSlots[1] = slot;
        reporter.messages.clear();
        EXPECT_EQ(run("f(1,1)"), "");
        ASSERT_EQ(reporter.messages.size(), 1u);
        EXPECT_NE(reporter.messages[0].text.find(
                      std::to_string(formulas::FormulaCalls::Bounds{}.maxDepth)),
                  std::string::npos);
    }
}

// No cycle ends, so the deepest nesting that still answers is a chain through every slot;
// deep brackets at every level add to each level's frames.
TEST_F(DeepInput, AChainThroughEverySlotWithDeepBracketsAnswers)
{
    for (int slot = 1; slot < formulas::kStoredSlots; ++slot)
        store.FormulaSlots[slot] = nestedBrackets(1000, "f(" + std::to_string(slot + 1) + ",x)+1");
    store.FormulaSlots[formulas::kStoredSlots] = nestedBrackets(kDeep, "x");
    EXPECT_EQ(run("f(1,5)"), "104");
    EXPECT_TRUE(reporter.messages.empty());
}

} // namespace
