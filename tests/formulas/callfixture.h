#pragma once

#include "engine/driver.h"
#include "formulas/callexpansion.h"
#include "formulas/formulastore.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace formulas::testing {

inline constexpr const char *kMalformedCall =
    "Syntax Error @ f(), Currently support up to 3 Variables only";

// A whole engine whose call stage reads the store below; nothing touches a file.
class CallFixture : public ::testing::Test
{
protected:
    // The formula as typed into the main window, through the driver.
    std::string run(const std::string &formula) { return engine::ContinousV2(m_engine, formula); }
    // The call stage alone, on text in the form sign folding leaves it.
    std::string stage(const std::string &folded)
    {
        return m_calls.CalculateFormula(folded, m_engine);
    }

    engine::EngineState state;
    RecordingReporter reporter;
    FormulaStore store{"not-used.dat"};

private:
    FormulaCalls m_calls{store};
    engine::Engine m_engine{state, reporter, &m_calls};
};

struct Case
{
    const char *input;
    const char *expected;
};

} // namespace formulas::testing
