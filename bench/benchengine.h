#pragma once

#include "engine/driver.h"
#include "formulas/callexpansion.h"
#include "formulas/formulastore.h"

#include <string>

// A whole engine as the main window holds it, with stored formulas in memory and the
// messages counted instead of shown.
class BenchEngine
{
public:
    BenchEngine() { engine::InitializeVar(m_state); }

    std::string enter(const std::string &formula) { return engine::ContinousV2(m_engine, formula); }
    formulas::FormulaStore &store() { return m_store; }
    long messages() const { return m_reporter.count; }

private:
    class CountingReporter : public engine::Reporter
    {
    public:
        void show(const std::string &, bool) override { ++count; }
        long count = 0;
    };

    engine::EngineState m_state;
    CountingReporter m_reporter;
    formulas::FormulaStore m_store{"not-used.dat"};
    formulas::FormulaCalls m_calls{m_store};
    engine::Engine m_engine{m_state, m_reporter, &m_calls};
};
