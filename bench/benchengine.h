#pragma once

#include "calculator/calculator.h"
#include "countingreporter.h"

#include <string>

// A whole calculator as the main window holds it, with stored formulas in memory and the
// messages counted instead of shown.
class BenchEngine
{
public:
    std::string enter(const std::string &formula) { return m_calculator.enter(formula); }
    formulas::FormulaStore &store() { return m_calculator.store(); }
    long messages() const { return m_reporter.count; }

private:
    CountingReporter m_reporter;
    calculator::Calculator m_calculator{m_reporter};
};
