#pragma once

#include "calculator/calculator.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace formulas::testing {

inline constexpr const char *kMalformedCall =
    "Syntax Error @ f(), Currently support up to 3 Variables only";

// A whole calculator whose call stage reads the store below; nothing touches a file.
class CallFixture : public ::testing::Test
{
protected:
    // The formula worked out whole, as the editor's Test does: Ans stays as it was.
    std::string run(const std::string &formula) { return m_calculator.evaluate(formula).answer; }
    // The call stage alone, on text in the form sign folding leaves it.
    std::string stage(const std::string &folded)
    {
        engine::EngineState startState;
        engine::Run formula(startState, reporter, &m_calls);
        return m_calls.CalculateFormula(folded, formula).answer();
    }

    RecordingReporter reporter;

private:
    calculator::Calculator m_calculator{reporter};

protected:
    calculator::Calculator &calculator = m_calculator;
    FormulaStore &store = m_calculator.store();

private:
    FormulaCalls m_calls{store};
};

struct Case
{
    const char *input;
    const char *expected;
};

} // namespace formulas::testing
